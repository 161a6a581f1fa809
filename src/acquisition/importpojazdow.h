#pragma once
// Omnibloc records into the reading store: the pure decoder's rows, and for a vehicle registration
// the vehicle's four sensors (created on first sight), its readings and its deliveries, written
// through the store's own connection.

#include "dmwatek.h"
#include "rekordomnibloc.h"

// Decodes one record into the tables and stores a vehicle registration. Same result as
// DekodujRekordOmnibloc. bladPojazdu gets the reason when the registration could not be stored (empty
// otherwise): the record is then not stored, and its caller reads it again later.
int DekodujStroneOmnibloc(const QByteArray& tekst, TabelaDanych& memDane, TabelaDrzwi& tAlarmDrzwi, int jednostka,
                          int jednostka2, TDMwatek& dm, bool wyczysc, QString& bladPojazdu);

// The database side of a vehicle registration. Every value is a bound parameter. A failed read or
// write is never taken for "nothing there": the steps after it still run, and Importuj gives false
// with the first reason (blad()). Storing the same registration again is harmless (a reading already
// there counts as stored), so a record that failed is simply stored again.
class ImportPojazdow {
public:
    explicit ImportPojazdow(TDMwatek& dm);

    bool Importuj(const RejestracjaPojazdu& p);
    QString blad() const { return blad_; }

    // The vehicle's four sensors (type 29, its number as their controller), inserted together when
    // it has none; a sensor number taken meanwhile by another writer is retried with the next free
    // ones.
    void ZapewnijCzujniki(int pojazd);
    void ZapiszOdczytyVostrum(const RejestracjaPojazdu& p);
    void OtworzDostawe(const RejestracjaPojazdu& p);
    void ZamknijDostawe(const RejestracjaPojazdu& p);

private:
    // The newest delivery of the vehicle that started before the moment: its key and whether it is
    // still open. False when there is none, and when it could not be read (then noted).
    bool OstatniaDostawa(int pojazd, const QDateTime& przed, int& id, bool& otwarta);
    void UstawKoniecDostawy(int id, const QDateTime& koniec);
    // Notes a failed step; the first reason is kept.
    void nieudane(const QString& powod);

    TDMwatek& dm_;
    ZapytanieBazy qtmp;        // reading, browse transaction
    ZapytanieBazy qzapisztmp;  // writing, edit transaction
    bool nieudane_ = false;
    QString blad_;
};
