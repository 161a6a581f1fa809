#pragma once
// The one writer of every whole file the programs rewrite (settings, desktop, queues, backups, page
// files, exports, dumps). The content goes to a temporary beside the file; every write, the fsync and
// the close are checked, then the temporary is renamed over the file. On any failure the temporary is
// removed and the old file stays exactly as it was: a reader meets either the old bytes or the whole
// new content, never an empty or cut file. QSaveFile is not used: on a full disk it renames an empty
// temporary over a small file and reports success.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ZapisCalegoPliku {

// The steps of one write, as the failure seam names them.
enum class Krok { Otwarcie, Zapis, Synchronizacja, Zamkniecie, Zamiana };

// Writes tresc as the whole new content of sciezka (a symbolic link is followed, so the file it names
// is replaced). A new file gets the mode an ordinary creation would (0666 less the umask), an existing
// one keeps its mode; uprawnienia, when given, sets the mode instead (e.g. 0600 for a file that holds
// a secret; the temporary never has a wider one). Returns false with the system's reason in powod
// (with the step that failed) when the file was not replaced.
bool zapisz(const QString& sciezka, const QByteArray& tresc, QString* powod = nullptr,
            std::optional<unsigned> uprawnienia = std::nullopt);

// The same, keeping the system's error number of a failure (0 after success), for callers that tell
// a full disk from other reasons.
struct Wynik {
    bool udany = false;
    int blad = 0;
    QString powod;
    explicit operator bool() const { return udany; }
};
Wynik zapiszZWynikiem(const QString& sciezka, const QByteArray& tresc,
                      std::optional<unsigned> uprawnienia = std::nullopt);

// Failure seam for tests: called before each step with the file's path; a non-zero answer makes that
// step fail with this error number as if the system had given it. An empty function removes it.
using Awaria = std::function<int(Krok, const QString& sciezka)>;
void ustawAwarie(Awaria awaria);

}  // namespace ZapisCalegoPliku
