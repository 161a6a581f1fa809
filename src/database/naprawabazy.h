#pragma once
// The repair program's work ("mendwell"): the daily backup ("A") and the night optimisation ("O") of
// the main database, the one that direct mode opens (`Prefix` + `SciezkaDoPlikuBazy` of
// "ustawienia.ini"). Its settings and marks live in "naprawa.ini", section "Opcje"; every step and
// failure goes to the system log "RaportSystem.txt". Every time comes from the settable clock.
//
// Both run on the calling thread and may take long; a raised stop flag (a stop signal of the system)
// ends the running tool at once and the work is abandoned in order.

#include <QDateTime>
#include <QDeadlineTimer>
#include <QMap>
#include <QString>
#include <atomic>
#include <memory>

class PolaczenieBazy;

// The rows of every table of the database (system tables and views left out), by table name.
QMap<QString, qint64> LiczbyWierszy(PolaczenieBazy& baza);

// The daily backup: an online backup into a dated file "<database name>_yyyyMMdd_HHmmss.fbk" of the
// folder "kopie" beside the program, verified by a restore into a temporary database whose every
// table is read. Only a verified backup is kept; then the oldest backups beyond the number to keep
// are deleted (none while "naprawa.ini" cannot be read, which holds that number) and "LastCopy" gets
// today's day. A failure leaves the backups and "LastCopy" as they
// were, removes the half-made file and logs "Kopia bazy nieudana" with the reason, so the next run
// makes the backup. A server database that falls silent under the backup ends it after the bound of
// the server's calls ("CzasOdpowiedziSerwera", strazwywolan.h) without progress, once a fresh attach
// fails too; a slow server that answers is waited for.
class KopiaDzienna {
public:
    enum Wynik { Zrobiona = 0, Nieudana = 1, JuzJest = 2 };

    explicit KopiaDzienna(const std::atomic<bool>* stop = nullptr) : stop_(stop) {}

    // Nothing is done when "LastCopy" is today already (an hourly start while a backup of today
    // exists).
    Wynik Wykonaj();

    // The backup made by the last Wykonaj.
    QString plik() const { return plik_; }

    static QString Folder();
    // "CopiesToKeep" of "naprawa.ini", default 7, at least 1.
    static int IloscKopii();

private:
    // The backup into `tymczasowy` and its check; why it failed, empty when it worked.
    QString wykonaj(const QString& polaczenie, const QString& tymczasowy);
    const std::atomic<bool>* stop_;
    QString plik_;
};

// The night optimisation, started by the monitoring program's close with the program's path. It waits
// for the monitoring program to end (its process and its single-instance mark), asks the network
// clients in the process registry to disconnect (`ZAMYKANIE` of `PROCESY` in "datalog.gdb") and waits
// for their answer, then:
// - on the embedded engine rebuilds the database: backup, restore into a new file, the same number of
//   rows in every table, and a swap made only while nothing else is attached (the old file gets a
//   second name, a hard link, then is shut down for single use, counted again and kept under that
//   name until the new one opened);
// - on a server database (whose file belongs to the server's account) sweeps it and recomputes the
//   statistics of every index.
// Then it clears the request, writes "LastRestore" (after any failure too, so the restarted program
// does not close again the same night) and starts the monitoring program again with "U" and the
// user of "backParam", then "O" and the day of this optimisation (for a program that cannot read
// "LastRestore"), whatever failed once the program had ended. The whole run is bound so that
// the restart comes within the validity of the restart mark ("backParamCzas" + 10 minutes); a step
// that would not end in time is abandoned and the original file stays in use. A stop signal abandons
// the work the same way and restarts nothing.
class OptymalizacjaBazy {
public:
    OptymalizacjaBazy(const QString& programMonitorujacy, const std::atomic<bool>* stop = nullptr);

    // 0 optimised, 1 abandoned or failed (the cause is logged).
    int Wykonaj();

    // The monitoring program was started again.
    bool zrestartowano() const { return zrestartowano_; }

    // A rebuild stopped between the shutdown of the old file and the swap (the process killed, the
    // machine down) leaves the database shut down, with the hard link kept under the old file's work
    // name (PlikStarejBazy). Found by the next start of the repair program or of the monitoring
    // program: a swap not made brings the database online again; a swap made keeps the new file when
    // it opens (its rows were counted before the swap), else the old one goes back online. The work
    // files go and the log says what was done. The caller holds what keeps a running optimisation
    // out (the monitoring program's single-instance mark). The one attachment a shut-down database
    // admits may be someone else's for a moment: bringing it online is tried again for a minute.
    // True when something was mended; nothing for a server database or when no run was interrupted.
    static bool DokonczPrzerwana(const QString& polaczenie);
    // The same for the main database at a start of the daily backup, which runs beside the
    // monitoring program: only while nothing holds the program's mark (the program mends at its own
    // start, and an optimisation holds the mark until its restart).
    static bool DokonczPrzerwanaPrzedKopia();

    // Work files beside the database file. A database reached through a symbolic link is worked on
    // in its real file (the link resolved), the link staying as it is; both the rebuild and the heal
    // name these beside that file.
    static QString PlikKopiiRoboczej(const QString& sciezkaBazy);
    static QString PlikNowejBazy(const QString& sciezkaBazy);
    static QString PlikStarejBazy(const QString& sciezkaBazy);

    // Kept between the planned end of the work and the end of the restart mark's validity.
    static constexpr qint64 ZapasNaRestartMs = 90 * 1000;
    // The longest wait for the network clients to disconnect.
    static constexpr qint64 MaksCzekanieNaKlientowMs = 2 * 60 * 1000;
    // A client whose heartbeat is older is taken as gone.
    static constexpr qint64 WiekZywegoKlientaMs = 5 * 60 * 1000;

private:
    std::unique_ptr<class JedynaInstancja> czekajNaProgram();
    bool optymalizuj();
    bool przebuduj(const QString& sciezka);
    bool porzadkuj(const QString& polaczenie);
    bool przerwano() const;
    void restartuj();

    QString program_;
    const std::atomic<bool>* stop_;
    QDeadlineTimer termin_;
    bool zrestartowano_ = false;
    // The day recorded as the optimisation's, passed to the restarted program.
    int dzien_ = 0;
};
