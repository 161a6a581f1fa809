#pragma once
// The sibling programs of this system (the user administration, the e-mail sender, the repair and
// backup program, the archiver, the updater), started from the program folder with an argument
// list, never a command line to be split or cut, so a long folder or connection string reaches the
// program whole. A program is found there without regard to case and without ".exe"
// ("EMAIL_SENDER\sendrix.exe" finds "EMAIL_SENDER/sendrix").

#include <QString>
#include <QStringList>

namespace ProgramyPomocnicze {
// The executable, or an empty text when the program folder has none.
QString Sciezka(const QString& nazwa);
// The file name looked for, as the box and the log name it ("wardhall").
QString NazwaPliku(const QString& nazwa);
// Starts it detached in the program folder, inheriting none of this program's descriptors
// (procesypotomne.h); false when it is missing or did not start (logged, or,
// when powod is given, said there instead, for a caller that logs it once). pid (may be null) gets the
// started process's id.
bool Uruchom(const QString& nazwa, const QStringList& argumenty = {}, qint64* pid = nullptr, QString* powod = nullptr);
// The texts of a missing program and of one that did not start.
QString TekstBrakuProgramu(const QString& nazwa);
QString TekstNieUruchomiono(const QString& nazwa);
}  // namespace ProgramyPomocnicze
