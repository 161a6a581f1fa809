#pragma once
// The "done today" marks of daily jobs (a day number under a key of a settings file). A job reads its
// mark at every check; when the file refuses the mark (it could not be read, the disk is full, no
// right), the job would run again at every check. So a refused mark is kept in memory for the rest of
// the run and said once in the system log, with the file and the reason; a read takes the later of
// the file's day and the one kept.

#include <QString>

namespace ZnacznikDnia {

// The day of the mark: the file's (domyslny when it has none) or the day kept for this run, whichever
// is later.
int czytaj(const QString& plik, const QString& sekcja, const QString& klucz, int domyslny = 0);

// Writes the day to the file. When the file refuses it, the day is kept for this run instead and the
// first refusal of this key is logged as "<kto>: nie zapisano <klucz> w pliku <path>: <reason>...".
// True when the file took it.
bool zapisz(const QString& plik, const QString& sekcja, const QString& klucz, int dzien, const QString& kto);

}  // namespace ZnacznikDnia
