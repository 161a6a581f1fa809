#pragma once
// The program's side of the database maintenance: the hourly check of a direct-mode workstation that
// starts the monthly archive ("Hoardkit"), the daily backup ("Mendwell A") and, at night, closes the
// program for the optimisation by the repair program; and the wait of a network client while the
// server is optimised (the process registry asks it to disconnect).
//
// Sibling programs are started through ProgramyPomocnicze. Every time comes from the settable clock.

#include "programypomocnicze.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TDMbazy;

// How long the restart mark of a close for an optimisation ("backParamCzas" in "naprawa.ini") stays
// valid: the repair program starts the monitoring program again within this time.
inline constexpr qint64 WaznoscZnacznikaRestartuMs = 10 * 60 * 1000;

// The main database as direct mode opens it: `Prefix` (default "localhost:") followed by
// `SciezkaDoPlikuBazy` (default "DATAnew.gdb" in the program folder) of "ustawienia.ini".
QString NazwaBazyTrybuBezposredniego();

class Konserwacja {
public:
    // The time the main window was created: the backup and the archive wait 45 minutes after it.
    QDateTime startOkna;
    // "PierwszyStartPoinstalacji" (not 0: nothing runs) and "SkipAutomaticRepair".
    int PierwszyStartPoinstalacji = 1;
    bool SkipAutomaticRepair = false;
    // The main window's close for an optimisation (the repair program is started by the close).
    std::function<void()> zamknijDlaOptymalizacji;
    // The prompt that the database has not been optimised (kind 1), shown when `pokaz`.
    std::function<void(int rodzaj, bool pokaz)> pokazPytanieOptymalizacji;
    // "naprawa.ini" could not be read (`trwa`, with the file and the system's reason), or can be read
    // again: for the panel's entry, which lasts as long as that.
    std::function<void(bool trwa, const QString& plik, const QString& powod)> nieczytelnyPlikNaprawy;

    // The days this run started the daily backup and closed for the optimisation (or, for the latter,
    // the day the restart after it carried): the check takes the later of these and the file's
    // "LastCopy" and "LastRestore", so each job starts at most once a day whatever the file does.
    int dzienKopii = 0;
    int dzienOptymalizacji = 0;

    // Once an hour on a direct-mode workstation; true when the program is closing for an optimisation.
    bool ObslugaKopiiIArchiwum();
    // Starts the archiving program when the monthly archive is due; true when started.
    bool UruchomAutomatyczneArchiwum();
    // Removes files of the folder "data" older than 30 days, sparing the text files (the page files
    // and the configuration backup) and archive export sets.
    void CzyscKatalogDanych();

    // The programs this object started, as "name arg arg" (what the log shows a technician).
    QStringList uruchomione;

    // Whole day numbers counted from 30 December 1899.
    static int NumerDnia(const QDateTime& chwila);

    // The repair program's restart after an optimisation names the day it optimised: "O" and the day
    // number among the program's arguments. That day, 0 when there is none or it is not a day up to
    // `dzis` (a later one would keep the optimisation off).
    static int DzienOptymalizacjiZArgumentow(const QStringList& argumenty, int dzis);

private:
    // Says the first failed read of the run in the system log, and each change to the panel.
    void zglosOdczyt(const class PlikIni& ini);
    bool nieczytelny_ = false;
    bool zgloszono_ = false;

    bool dzialaOd45Minut() const;
    bool uruchom(const QString& nazwa, const QStringList& argumenty = {});
};

// The wait of a network client while the server optimises the database. Start (200 ms after the wait
// window shows) closes the main connection and answers 2 in the registry; Sprawdz (every 2 seconds)
// ends the wait when the request is gone, reconnecting; an unreachable registry counts as "keep
// waiting". After 10 minutes the client gives up: it reconnects and resets its own row to 0.
class OczekiwanieOptymalizacji {
public:
    explicit OczekiwanieOptymalizacji(TDMbazy& dm);

    static constexpr qint64 MaksCzekanieMs = 10 * 60 * 1000;

    void Start();
    // True when the wait has ended (the window may close).
    bool Sprawdz();
    void KoniecCzekania();
    bool wychodzenie = false;

private:
    // 1 a close is still asked, 0 it is not, -1 the registry cannot be read.
    int stanRejestru();
    void ustawStatus(int wartosc);

    TDMbazy& dm_;
    QString nazwaBazy_;
    QDateTime poczatek_;
};
