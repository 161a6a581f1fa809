#pragma once
// Files the programs found damaged at the start (a settings file that cannot be read or is empty, an
// SMS queue that is no queue): such a file is never written over, it is set aside under a new name
// beside it, for the user or the service to recover, and the start goes on as without it. Each one is
// said once: one line in the system log now, and a notice kept here until the notification panel
// takes it (the settings are read before the panel exists).

#include <QString>
#include <vector>

namespace PlikiOdlozone {

struct Odlozony {
    QString plik;       // the damaged file's name, as it was
    QString nowaNazwa;  // its name now (empty when it could not be renamed)
    QString powod;      // what is wrong with it
};

// Renames the file (or whatever stands in its place, a folder too) to "<name>.uszkodzony-<date>-<time>"
// beside it ("-2", "-3"... when that is taken), logs the line and keeps the notice. Returns the new
// path, empty when the rename failed (the file is then left as it is and the line says so).
QString odloz(const QString& sciezka, const QString& powod);

// The notices not yet taken, oldest first; they are taken with this call.
std::vector<Odlozony> odbierz();

// Every file set aside by this process, taken or not (a start that ends before the panel exists says
// them in its box).
std::vector<Odlozony> wszystkie();

}  // namespace PlikiOdlozone
