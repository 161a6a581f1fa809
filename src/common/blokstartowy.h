#pragma once
// The monitoring program's entry: the diagnostic switches of the command line and the start-up
// trace. The single running copy and the stop signals are StrazProgramu's (strazprogramu.h).

#include <QString>
#include <QStringList>

// Reads the first argument after the program name: "/D" turns the frame log on, "/K" the start-up
// trace (and deletes the old "LogStart.txt"). Case and surrounding blanks do not matter; only the
// first argument counts, so the two exclude each other.
void UstawPrzelacznikiStartu(const QStringList& argumenty);

// One line of the start-up trace ("date time : text"), written only while it is on.
void SladStartu(const QString& tekst);
