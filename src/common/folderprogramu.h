#pragma once
// The program folder: every file the system keeps "beside the program" lives here. It is the
// executable's folder unless PAVONA_HOME names another (tests always set it).

#include <QString>

namespace FolderProgramu {
// Absolute path of the program folder, without a trailing separator. A relative PAVONA_HOME is taken
// against the working folder of the first look-up and kept: the working folder may change later.
QString sciezka();
// Overrides the folder for the rest of the run (tests); an empty text restores the default.
void ustaw(const QString& folder);
// A file name as stored by the system ("data\\5.txt", "c:\\x\\Y.INI") mapped to this platform:
// backslashes become slashes, a relative name is taken inside the program folder, and an existing
// file or folder is found without regard to case, part by part. A missing part keeps its spelling.
QString plik(const QString& nazwa);
}  // namespace FolderProgramu
