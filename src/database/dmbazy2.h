#pragma once
// The second data module: the statements of alarm intervals, radio signal history, users and their
// desktops, printout texts, notification occurrences and levels, planned switch-offs, the HACCP book
// and stored documents. It has no connection of its own: every statement runs on the main data
// module's connection and transactions, and every write goes through its WykonajZapis.

#include "polaczeniebazy.h"
#include "rekordy.h"

#include <QDateTime>
#include <QObject>
#include <map>
#include <memory>

class TDMbazy;

class Tdmbazy2 : public QObject {
    Q_OBJECT
public:
    explicit Tdmbazy2(TDMbazy& dm, QObject* rodzic = nullptr);
    ~Tdmbazy2() override;

    // A named statement of this module (case ignored). Throws BladBazy for an unknown name.
    ZapytanieBazy& zapytanie(const QString& nazwa);

    // The alarm interval around `punkt`, stored in OBSZARYAL (a second call updates its end).
    TDaneObszaru StworzPrzedzial(int nr_czujnika, const QDateTime& punkt);
    // Every alarm interval of the sensor that starts within the period.
    void StworzObszary(int nr_czujnika, const QDateTime& start, const QDateTime& koniec);
    // The sensor's signal level at that moment. A level stored for that moment already stays and counts
    // as stored; false, with the database's words in blad, when the row is not stored.
    bool DodajSygnal(int nr, int sygnal, const QDateTime& czas, QString* blad = nullptr);
    // Inserts or updates a HACCP book entry (nr_wew -1: by type and start time, else a new number).
    // False, with the reason in blad, when the entry is not stored.
    bool ZapiszKsiegeHACCP(const TDaneKsiegaHACCP& d, QString* blad = nullptr);

private:
    TDMbazy& dm_;
    std::map<QString, std::unique_ptr<ZapytanieBazy>> zapytania_;
};

// The program's instance (created by the start-up block right after DMbazy).
extern Tdmbazy2* dmbazy2;
