#pragma once
// The log of changed readings: which span of which sensor's readings each committed transaction
// stored, changed or deleted, so that a window holding readings in memory (the sensor chart) reads
// again only what changed since it read it, whoever wrote it: the polling thread, a download, an
// import, or another workstation on the same database.
//
// The database keeps the log itself. Triggers on ODCZYTY note, per transaction and sensor, the first
// and the last reading time it touched, in the transaction's context variables only: a store adds no
// row and no look-up per reading. When the transaction commits, a database trigger writes one row
// per sensor into ZMIANY_ODCZYTOW (a transaction touching very many sensors writes the rest as one
// row for every sensor, NR_CZUJNIKA empty). Rows are only ever inserted, with numbers taken at the
// commit, so two writers never meet on a row; the row numbered ZachowaneZmiany below the new one is
// deleted by that commit alone, which keeps the log to its last ZachowaneZmiany rows without a
// cleaner and without two transactions ever deleting the same row. ODCZYTY and what the stores
// write stay as they were.

#include <QSet>
#include <QVector>
#include <memory>

class PolaczenieBazy;
class TransakcjaBazy;
class ZapytanieBazy;

namespace ZmianyOdczytow {

// Rows the log keeps.
inline constexpr qint64 ZachowaneZmiany = 200000;

// Creates the log's table, sequence, index and triggers where they are missing, each committed on
// its own, so that it may run again after a failure. Throws BladBazy.
void UtworzDziennik(PolaczenieBazy& baza);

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
        // Everything held is to be read again: the log was cut past this reader's last look, or it
        // cannot be read.
        bool wszystko = false;
        QVector<Zmiana> zmiany;
    };
    // Looks at the log in a read-committed transaction, before the reader reads readings. The first
    // look only marks where the reader stands (it reads everything anyway); each later one gives the
    // spans changed by the transactions committed since the look before, also those whose commit
    // was still under way then.
    Wynik sprawdz(TransakcjaBazy& transakcja);

private:
    int nr_;
    bool pierwszy_ = true;
    qint64 znacznik_ = 0;
    QSet<qint64> widziane_;
    std::unique_ptr<ZapytanieBazy> licznik_, wiersze_;
};

}  // namespace ZmianyOdczytow
