#pragma once
// The log of changed readings: which span of which sensor's readings each committed transaction
// stored, changed or deleted, so that a window holding readings in memory (the sensor chart) reads
// again only what changed since it read it, whoever wrote it: the polling thread, a download, an
// import, or another workstation on the same database.
//
// The programs write the log themselves; the database has no trigger for it. Every statement that
// writes ODCZYTY notes on its transaction the sensor and the times it touched (Zanotuj...): a note
// costs no statement. The commit of that transaction first inserts one row per sensor into
// ZMIANY_ODCZYTOW (a transaction touching very many sensors writes the rest as one row for every
// sensor, NR_CZUJNIKA empty), each numbered from GEN_ZMIANY_ODCZYTOW, as its last statements. The log
// never costs a reading: a failing insert is logged once in the system log and the readings commit
// all the same (a failed statement does not end a Firebird transaction). Rows are only ever inserted
// by the writers; the log is kept to about its last ZachowaneZmiany rows by a trimming that runs now
// and then after a commit, in a transaction of its own that waits for no one.
//
// Rows written outside these programs (by hand, by another tool) leave no note: a reader sees them
// when it reads everything again.

#include <QDateTime>
#include <QSet>
#include <QVector>
#include <atomic>
#include <memory>

class PolaczenieBazy;
class TransakcjaBazy;
class ZapytanieBazy;

namespace ZmianyOdczytow {

// Rows the log keeps.
inline constexpr qint64 ZachowaneZmiany = 200000;
// Commits with notes of one process between two trimmings.
inline constexpr int CommityNaPrzyciecie = 1000;
// Sensors a transaction notes one by one; past them it notes one span for every sensor.
inline constexpr int CzujnikiTransakcji = 200;

// Creates the log's table, sequence and index where they are missing, each committed on its own, so
// that it may run again after a failure. Throws BladBazy.
void UtworzDziennik(PolaczenieBazy& baza);
// Drops the triggers that wrote the log in earlier versions of the schema, where present (the table
// and its rows stay). Throws BladBazy.
void UsunWyzwalacze(PolaczenieBazy& baza);

// Notes on `t` that sensor nr's readings changed at `czas`, from `od` to `do_` (both included), from
// `od` on, or at every time; or those of every sensor from `od` to `do_`. The commit of `t` writes
// them; a roll-back drops them.
void Zanotuj(TransakcjaBazy& t, int nr, const QDateTime& czas);
void Zanotuj(TransakcjaBazy& t, int nr, const QDateTime& od, const QDateTime& do_);
void ZanotujOd(TransakcjaBazy& t, int nr, const QDateTime& od);
void ZanotujCalosc(TransakcjaBazy& t, int nr);
void ZanotujWszystkie(TransakcjaBazy& t, const QDateTime& od, const QDateTime& do_);

// Deletes the rows more than ZachowaneZmiany below the sequence, in a no-wait transaction of its own
// on the connection: rows another transaction holds stay for the next time. Never throws; false when
// the database refused.
bool Przytnij(PolaczenieBazy& baza);

// The stores note their changes and the commits write the notes (on by default). Off, the stores
// gather and write no log at all: for the page stores' benchmark, which measures the log's own cost.
std::atomic<bool>& ZapisNotatek();

// What one reader of one sensor's readings learns from the log.
class Obserwator {
public:
    explicit Obserwator(int nrCzujnika);
    ~Obserwator();

    // A span of reading times, both ends included, in wall-clock milliseconds since 1970-01-01 00:00
    // counted as if the clock never changed (the stored date and time of day as they stand).
    struct Zmiana {
        qint64 od, do_;
    };
    struct Wynik {
        // Everything held is to be read again: a note may have been missed (a number taken and never
        // filled once every transaction that could fill it has ended, the sequence below this
        // reader's last look, the log cut past it), or the log cannot be read.
        bool wszystko = false;
        QVector<Zmiana> zmiany;
    };
    // Looks at the log in a read-committed transaction, before the reader reads readings. The first
    // look only marks where the reader stands (it reads everything anyway); each later one gives the
    // spans changed by the transactions committed since the look before, and those of numbers taken
    // before a look whose transactions ended after it.
    Wynik sprawdz(TransakcjaBazy& transakcja);

private:
    int nr_;
    bool pierwszy_ = true;
    qint64 znacznik_ = 0;
    // Numbers at or below the mark not yet filled.
    QSet<qint64> oczekujace_;
    std::unique_ptr<ZapytanieBazy> licznik_, wiersze_;
};

}  // namespace ZmianyOdczytow
