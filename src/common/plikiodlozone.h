#pragma once
// What the programs found wrong with their files at the start. A damaged file (a settings file the
// reader can take nothing from, an SMS queue that is no queue) is never written over: it is set aside
// under a new name beside it, for the user or the service to recover, and the start goes on as without
// it. A file that is there but cannot be read is left where it is (its reader keeps from writing it).
// Each is said once: one line in the system log now, and a notice kept here until the notification
// panel takes it (the settings are read before the panel exists); a caller may add notices of its own
// about such a file (the alarm notification that runs on defaults because of it).

#include <QString>
#include <vector>

namespace PlikiOdlozone {

struct Odlozony {
    enum class Rodzaj {
        Odlozony,     // damaged and set aside (or left when the rename failed)
        Nieczytelny,  // there but unreadable, left in place
        Uwaga,        // a notice of the caller's, with its own texts
    };
    QString plik;       // the file's name, as it was
    QString nowaNazwa;  // the name it was set aside as (empty when it could not be renamed or was not)
    QString powod;      // what is wrong with it
    Rodzaj rodzaj = Rodzaj::Odlozony;
    QString sciezka;    // the file's full path
    QString naglowek, opis;  // a notice's panel entry
};

// Renames the file (or whatever stands in its place, a folder too) to "<name>.uszkodzony-<date>-<time>"
// beside it ("-2", "-3"... when that is taken), logs the line and keeps the notice (also given in
// wpis, when asked). Returns the new path, empty when the rename failed (the file is then left as it
// is and the line says so).
QString odloz(const QString& sciezka, const QString& powod, Odlozony* wpis = nullptr);

// A file that is there but could not be read: left in place; logs the line and keeps the notice,
// which it returns.
Odlozony nieczytelny(const QString& sciezka, const QString& powod);

// A notice of the caller's about the file at sciezka (logged by the caller), shown in the panel as the
// entry naglowek / opis; returned as kept.
Odlozony uwaga(const QString& sciezka, const QString& naglowek, const QString& opis);

// The notices not yet taken, oldest first; they are taken with this call.
std::vector<Odlozony> odbierz();

}  // namespace PlikiOdlozone
