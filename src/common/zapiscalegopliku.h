#pragma once
// The one writer of every whole file the programs rewrite (settings, desktop, queues, backups, page
// files, exports, dumps, printouts to a file). The content goes to a temporary beside the file; every
// write, the fsync and the close are checked, then the temporary is renamed over the file. On any
// failure the temporary is removed and the old file stays exactly as it was: a reader meets either
// the old bytes or the whole new content, never an empty or cut file. QSaveFile is not used: on a full
// disk it renames an empty temporary over a small file and reports success.
//
// A file its process could not open for writing in place is not replaced (a read-only file, another
// user's file; for root only a read-only mount or an immutable file), so a lock an administrator put
// on a file holds. A replaced file keeps its mode, and its owner and group where the system allows
// (always for root: a maintenance run as root leaves no file the user's program must refuse). A
// symbolic link, or a chain of them, is followed to the real file, which is the one replaced; the
// links stay. It keeps the old file's access ACL and its "user." extended attributes where the file
// system has them (a mode the caller chooses is not widened by the old ACL); one that cannot be
// carried over fails the write. A file with several hard links is replaced by a new one under this
// name alone: the other names keep the old content.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ZapisCalegoPliku {

// The steps of one write, as the failure seam names them.
enum class Krok { Otwarcie, Zapis, Synchronizacja, Zamkniecie, Zamiana, Atrybuty };

// Writes tresc as the whole new content of sciezka (see above for links, owner and rights). A new file
// gets the mode an ordinary creation would (0666 less the umask), an existing one keeps its mode;
// uprawnienia, when given, sets the mode instead (e.g. 0600 for a file that holds a secret; the
// temporary never has a wider one). Returns false with the system's reason in powod (with the step
// that failed) when the file was not replaced.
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

// For content that another writer puts into a file by its name (the print engine writes a printout
// itself): the temporary beside the real file, made empty with the new file's mode, owner and group,
// is handed to that writer; zakoncz() then syncs it, checks it, and renames it over the file. A
// temporary not finished (or whose finish failed) is removed with this object; the file stays as it
// was.
class Tymczasowy {
public:
    explicit Tymczasowy(const QString& sciezka);
    ~Tymczasowy();
    Tymczasowy(const Tymczasowy&) = delete;
    Tymczasowy& operator=(const Tymczasowy&) = delete;

    // Why the file may not be replaced or no temporary could be made; a success when the temporary is
    // ready.
    const Wynik& przygotowanie() const { return przygotowanie_; }
    // The temporary's path (empty when none was made).
    QString sciezka() const { return tymczasowy_; }
    // sprawdz, when given, reads the finished temporary and says what is wrong with its content (empty
    // when nothing is); a failure of it keeps the old file like any other.
    Wynik zakoncz(const std::function<QString(const QString& tymczasowy)>& sprawdz = {});

private:
    QString docelowy_;
    QString tymczasowy_;
    Wynik przygotowanie_;
    bool zakonczony_ = false;
};

// Failure seam for tests: called before each step with the file's path; a non-zero answer makes that
// step fail with this error number as if the system had given it. An empty function removes it.
using Awaria = std::function<int(Krok, const QString& sciezka)>;
void ustawAwarie(Awaria awaria);

}  // namespace ZapisCalegoPliku
