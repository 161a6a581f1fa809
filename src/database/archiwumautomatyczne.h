#pragma once
// The monthly archive without its window ("hoardkit"): the archive routine of the archive window, with
// the period and the removal that the window asks taken from the settings of "hoardkit.ini", section
// "opcje". The monitoring program starts it when the archive is due and never writes "LastArchive";
// a run that archived records itself there, and a failed run its day under "LastFailedArchive", so
// that the archive is tried again the next day rather than every hour or only the next period.

#include <QDateTime>
#include <QString>
#include <atomic>

class PolaczenieBazy;

namespace ArchiwumAutomatyczne {

struct Ustawienia {
    bool aktywne = false;   // "AutomaticArchiveActive"
    int ostatnie = 0;       // "LastArchive": day number of the last run, 0 none
    int miesiace = 1;       // "monthArchive": months between archives; what is older is archived
    int dzien = 15;         // "ArchiveDay": the earliest day of the month
    int nieudane = 0;       // "LastFailedArchive": day number of the last failed run, 0 none
    // Why the file is there but cannot be read (empty when it was read or is missing): the settings
    // are then the defaults, the archive off, and the file is never written from them.
    QString nieczytelny;

    static Ustawienia czytaj();
    // The file's full path.
    static QString sciezka();
    // The four keys of the settings window in one rewrite ("LastFailedArchive" stays as it is);
    // false, with the reason in powod, when the file cannot be written.
    bool zapisz(QString* powod = nullptr) const;
};

// Due when switched on, on or after the first day of the month "monthArchive" months after the month
// of "LastArchive", on a day of the month not before "ArchiveDay", and not on the day of a failed run.
// After a failed run of that period it is due again from the next day on, whatever day of the month
// (also before "ArchiveDay" of the next month), until a run succeeds.
bool Nalezne(const Ustawienia& u, const QDateTime& teraz);

// The end of the period to archive: the last moment before the month that lies `miesiace` months
// before the current one, so that the current month and the `miesiace` before it stay live.
QDateTime KoniecOkresu(const QDateTime& teraz, int miesiace);

enum Wynik { Zrobione = 0, Nieudane = 1, NieNalezne = 2, Przerwane = 3 };

// One run on the given connection (opened on the main database): when due, archives from the end of
// the newest archive to KoniecOkresu, removing the archived rows from the live tables, and writes
// today's day to "LastArchive"; a failure is logged and recorded with OdnotujNieudane. A stop raised
// while it runs (with PolaczenieBazy::przerwij on the connection) rolls the archive back and records
// nothing, so the next hourly check starts it again.
Wynik Wykonaj(PolaczenieBazy& baza, const std::atomic<bool>* stop = nullptr);

// Logs why a run failed ("Archiwum automatyczne nieudane: " and the reason) and writes today's day
// to "LastFailedArchive".
void OdnotujNieudane(const QString& powod);

}  // namespace ArchiwumAutomatyczne
