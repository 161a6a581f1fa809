#pragma once
// Omnibloc records into the reading store: the pure decoder's rows, and for a vehicle registration
// the vehicle's four sensors (created on first sight), its readings and its deliveries, written
// through the store's own connection.

#include "dmwatek.h"
#include "rekordomnibloc.h"

// Decodes one record into the tables and stores a vehicle registration. Same result as
// DekodujRekordOmnibloc.
int DekodujStroneOmnibloc(const QByteArray& tekst, TabelaDanych& memDane, TabelaDrzwi& tAlarmDrzwi, int jednostka,
                          int jednostka2, TDMwatek& dm, bool wyczysc);

// The database side of a vehicle registration. Every value is a bound parameter; a failed write is
// rolled back and the next step goes on.
class ImportPojazdow {
public:
    explicit ImportPojazdow(TDMwatek& dm);

    void Importuj(const RejestracjaPojazdu& p);

    // The vehicle's four sensors (type 29, its number as their controller), inserted together when
    // it has none; a sensor number taken meanwhile by another writer is retried with the next free
    // ones.
    void ZapewnijCzujniki(int pojazd);
    void ZapiszOdczytyVostrum(const RejestracjaPojazdu& p);
    void OtworzDostawe(const RejestracjaPojazdu& p);
    void ZamknijDostawe(const RejestracjaPojazdu& p);

private:
    // The newest delivery of the vehicle that started before the moment: its key and whether it is
    // still open.
    bool OstatniaDostawa(int pojazd, const QDateTime& przed, int& id, bool& otwarta);
    void UstawKoniecDostawy(int id, const QDateTime& koniec);

    TDMwatek& dm_;
    ZapytanieBazy qtmp;        // reading, browse transaction
    ZapytanieBazy qzapisztmp;  // writing, edit transaction
};
