#pragma once
// Databases made from the shipped scripts once per build and copied for each test. Every test case
// runs in a process of its own, and making (and checking) the schema costs seconds where copying the
// file costs milliseconds. The template's file name carries a key of the script and of the database
// library it was made with, so a changed schema or a changed check makes a new one; a lock file keeps
// test processes started side by side from making it twice.

#include <QProcessEnvironment>
#include <QString>

namespace WzorzecBazy {

// Makes `nazwa` in `folder` from `skrypt`, with the schema check run on it when `sprawdz`.
void utworz(const QString& folder, const QString& nazwa, const QString& skrypt, bool sprawdz);

// The path of a template of `nazwa` made from `skrypt` (checked when `sprawdz`), made first if it
// does not exist yet. Without the build's template folder it is made once per process.
QString sciezka(const QString& nazwa, const QString& skrypt, bool sprawdz);

// For a test case run again as another user (innyuzytkownik.h), who may not read the build's templates:
// copies of the templates made so far in `folder`, given to that user, and the environment entry that
// makes the child take its templates from there.
void udostepnij(const QString& folder, unsigned uid, unsigned gid, QProcessEnvironment& srodowisko);

// A copy of the template at `cel`; false when the copy failed.
bool kopiuj(const QString& nazwa, const QString& skrypt, bool sprawdz, const QString& cel);

}  // namespace WzorzecBazy
