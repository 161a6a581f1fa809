#pragma once
// The archive inside the main database: numbered copies of everything recorded in one period (the
// configuration of every sensor at the moment of archiving, the alarm rows, the readings and the
// alarm areas of the period), optionally removed from the live tables.
//
// Creating an archive is one transaction: the copy, the removal of the copied alarm rows and areas and
// of the period's gaps either all happen or none. The removal of the copied readings is a second
// transaction, started before the copy: it sees exactly the readings that the copy saw or fewer, so it
// deletes only readings present in the archive, and a reading stored by another connection while the
// archive is made stays. It is all-or-nothing too; when it fails the archive itself stays.
//
// The module works on the connection it is given; the archive window runs the creation on a worker
// with a connection of its own.

#include <QDateTime>
#include <QString>
#include <functional>

class PolaczenieBazy;

class Tdmarchiwum {
public:
    // Stage ("Czujniki", "Alarmy", "odczyty", "obszary alarmowe"), position and maximum.
    using Postep = std::function<void(const QString& etap, int pozycja, int maksimum)>;

    explicit Tdmarchiwum(PolaczenieBazy& baza);

    Postep postep;

    // Creates the archive of [od_daty, do_daty] (both ends included); with usun also removes the
    // copied live rows. A failure is written to the system log; its message goes to `blad`.
    bool TworzArchiwum(const QDateTime& od_daty, const QDateTime& do_daty, bool usun, QString* blad = nullptr);
    // Deletes archive nr from all five archive tables, all or nothing.
    bool usunArchiwum(int nr, QString* blad = nullptr);
    // An archive with exactly this start and end exists.
    bool JestJuzArchiwum(const QDateTime& d_od, const QDateTime& d_do);
    // The largest archive number plus one (1 for none).
    int WezNowyNrArchiwum();
    // The end of the newest archive, or date-time 0 when there is none: the default start of the next.
    QDateTime KoniecOstatniegoArchiwum();

    // The number of the archive created last by TworzArchiwum (0 before).
    int ostatniNumer() const { return ostatniNumer_; }

private:
    PolaczenieBazy& baza_;
    int ostatniNumer_ = 0;
};
