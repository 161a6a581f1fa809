#pragma once
// The one rule of every reader of a whole file the programs keep: a file that is not there is
// "missing" (a reader takes its defaults or skips it), while a file that is there but cannot be read
// (no right to read it, a folder or a device in its place, a link to a file that is not there, a read
// that fails) is a failure with its reason, never "missing" or "empty": what it holds may be alarm
// switches, recipients or orders still waiting.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct OdczytPliku {
    enum class Stan { Brak, Nieczytelny, Odczytany };
    // The file as a read found it (its inode, size and modification time): a reader that keeps what it
    // decoded reads again only when it changed (a replacing write makes a new inode).
    struct Wersja {
        quint64 inode = 0;
        qint64 rozmiar = -1;
        qint64 czas = 0;
        bool operator==(const Wersja&) const = default;
    };

    Stan stan = Stan::Brak;
    QByteArray bajty;  // Odczytany: the whole file
    QString powod;     // Nieczytelny: why, in the system's words
    Wersja wersja;     // Odczytany (and after sprawdz, a file that can be opened)

    // Looks at the file without reading it: Brak, Nieczytelny with the reason, or Odczytany with the
    // version alone (a regular file; whether it opens is for czytaj to say).
    static OdczytPliku sprawdz(const QString& sciezka);
    // Reads the whole file.
    static OdczytPliku czytaj(const QString& sciezka);
};
