/*
 * Takes a vehicle record decoded from a page into the database: its four sensors, their readings
 * and the delivery it starts or ends. The decoding function passes the record to Importuj, which
 * first makes sure the sensors exist and then acts on the event. The steps share one browse
 * statement and one edit statement, so a step closes its query before the next text is set. A
 * failed step does not stop the later ones; the first reason is kept and the import as a whole
 * reports failure. A record may arrive more than once, and rows already stored are then accepted
 * as they are.
 */
#include "importpojazdow.h"

#include "dmbazy.h"
#include "numeracja.h"
#include "zmianyodczytow.h"

namespace {
// Limit on the rounds of choosing a key and inserting, for the case that another writer keeps
// taking the chosen key first.
constexpr int ProbWstawienia = 20;
constexpr int OdczytPominiety = -1000;  // readings at or below are skipped
// Must stay at or below OdczytPominiety, because the readings loop drops a channel without a value
// through that one comparison.
constexpr int OdczytBrak = -3000;

// Besides null and invalid values, a date of 30 December 1899, the zero day of Delphi and OLE
// dates, counts as empty, whatever its time of day.
bool PustaData(const QVariant& v) {
    if (v.isNull()) return true;
    const QDateTime t = v.toDateTime();
    return !t.isValid() || t.date() == QDate(1899, 12, 30);
}
}  // namespace

// The return value is the decoder's alone. A failed import shows only in bladPojazdu, which is
// cleared first, so an empty text means that no vehicle record was found or that its import
// succeeded.
int DekodujStroneOmnibloc(const QByteArray& tekst, TabelaDanych& memDane, TabelaDrzwi& tAlarmDrzwi, int jednostka,
                          int jednostka2, TDMwatek& dm, bool wyczysc, QString& bladPojazdu) {
    bladPojazdu.clear();
    std::optional<RejestracjaPojazdu> pojazd;
    const int wynik = DekodujRekordOmnibloc(tekst, memDane, tAlarmDrzwi, jednostka, jednostka2, wyczysc, pojazd);
    if (pojazd) {
        ImportPojazdow import(dm);
        if (!import.Importuj(*pojazd)) bladPojazdu = QStringLiteral("rejestracja pojazdu %1: %2").arg(pojazd->numer).arg(import.blad());
    }
    return wynik;
}

ImportPojazdow::ImportPojazdow(TDMwatek& dm)
    : dm_(dm), qtmp(dm.IBTransactionBrowse), qzapisztmp(dm.IBTransactionEdit) {}

// Keeps the first reason, since later failures often follow from it. The separate flag is needed
// because a reason can be an empty text.
void ImportPojazdow::nieudane(const QString& powod) {
    if (!nieudane_) blad_ = powod;
    nieudane_ = true;
}

// The result covers this call only, as flag and reason are reset at the start. Readings are stored
// even when the delivery step before them failed.
bool ImportPojazdow::Importuj(const RejestracjaPojazdu& p) {
    nieudane_ = false;
    blad_.clear();
    ZapewnijCzujniki(p.numer);
    switch (p.zdarzenie) {
    case 1:
    case 2: ZapiszOdczytyVostrum(p); break;
    case ZdarzeniePoczatekDostawy:
        OtworzDostawe(p);
        ZapiszOdczytyVostrum(p);
        break;
    case ZdarzenieKoniecDostawy:
        ZamknijDostawe(p);
        ZapiszOdczytyVostrum(p);
        break;
    default: break;  // 0xFF and unknown events: nothing
    }
    return !nieudane_;
}

// Creates the vehicle's four sensors when it has none. One existing sensor of the vehicle type is
// enough to leave everything alone, so a single deleted sensor is not put back.
void ImportPojazdow::ZapewnijCzujniki(int pojazd) {
    for (int proba = 0; proba < ProbWstawienia; ++proba) {
        int pierwszy = 1;
        try {
            qtmp.ustawSql(QStringLiteral("select NR_CZUJNIKA from CZUJNIKI where TYP_CZUJNIKA = :TYP_CZUJNIKA "
                                         "and NR_CENTRALKI = :NR_CENTRALKI"));
            qtmp.ustawParametr(QStringLiteral("TYP_CZUJNIKA"), TypCzujnikaPojazdu);
            qtmp.ustawParametr(QStringLiteral("NR_CENTRALKI"), pojazd);
            qtmp.otworz();
            const bool sa = !qtmp.eof();
            qtmp.zamknij();
            if (sa) return;
            // Four numbers no sensor ever had.
            pierwszy = NowyNumer(dm_.IBDatabase1, Numeracja::Czujniki, 4);
        } catch (const BladBazy& e) {
            nieudane(e.komunikat());
            return;
        }

        // A transaction of its own: the four rows come or go together, and a rollback never takes
        // writes of the caller pending in the edit transaction with it.
        TransakcjaBazy t(dm_.IBDatabase1, TransakcjaBazy::Rodzaj::Edycja);
        try {
            ZapytanieBazy q(t, QStringLiteral(
                "insert into CZUJNIKI (JEDN_WILG, NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, ADRESRS485, PODLDOCENTRLI, "
                "NR_CENTRALKI, AKTYWNY, NR_W_CENTRALCE) values (2, :NR_CZUJNIKA, :NAZWA, :TYP_CZUJNIKA, "
                ":ADRESRS485, 1, :NR_CENTRALKI, 1, :NR_W_CENTRALCE)"));
            // The rows take consecutive numbers: with pierwszy 101 they are 101 to 104, while the
            // address and the place in the controller run from 1 to 4. ZapiszOdczytyVostrum later
            // finds a channel's sensor by that address.
            for (int j = 1; j <= 4; ++j) {
                q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), pierwszy + j - 1);
                q.ustawParametr(QStringLiteral("NAZWA"), QStringLiteral("Vostrum %1/%2").arg(pojazd).arg(j));
                q.ustawParametr(QStringLiteral("TYP_CZUJNIKA"), TypCzujnikaPojazdu);
                q.ustawParametr(QStringLiteral("ADRESRS485"), j);
                q.ustawParametr(QStringLiteral("NR_CENTRALKI"), pojazd);
                q.ustawParametr(QStringLiteral("NR_W_CENTRALCE"), j);
                q.wykonaj();
            }
            t.commit();
            return;
        } catch (const BladBazy& e) {
            // The rollback comes before the decision to retry, so no part of the four rows
            // remains. Only a duplicate key leads to another round, which looks for existing
            // sensors again and takes fresh numbers.
            t.wycofajPoBledzie();
            if (!JestBledemDuplikatu(e)) return nieudane(e.komunikat());
        }
    }
    nieudane(QStringLiteral("brak wolnych numerów czujników"));
}

// Stores up to four channel readings under the record's local time. Each channel stands alone: an
// error is noted and the loop goes on to the next one.
void ImportPojazdow::ZapiszOdczytyVostrum(const RejestracjaPojazdu& p) {
    const QDateTime czas = p.czas().lokalny();
    for (int c = 1; c <= 4; ++c) {
        int odczyt = p.odczyty[c - 1];
        // Channel c owns bit c - 1 of bezOdczytu, so channel 3 is tested by bit 2. A zero
        // description also means that the channel has no reading.
        if (p.opisy[c - 1] == 0 || (p.bezOdczytu >> (c - 1)) & 1) odczyt = OdczytBrak;
        if (odczyt <= OdczytPominiety) continue;
        const bool wilgotnosc = p.kanalWilgotnosci(c);

        int czujnik = 0;
        QVariant ostatni;
        try {
            // Type 29 only: a wired sensor of a controller with the vehicle's number is not the vehicle's.
            qtmp.ustawSql(QStringLiteral("select NR_CZUJNIKA, DATA_OST_ODCZ from CZUJNIKI where NR_CENTRALKI = "
                                         ":NR_CENTRALKI and ADRESRS485 = :ADRESRS485 and TYP_CZUJNIKA = :TYP_CZUJNIKA"));
            qtmp.ustawParametr(QStringLiteral("NR_CENTRALKI"), p.numer);
            qtmp.ustawParametr(QStringLiteral("ADRESRS485"), c);
            qtmp.ustawParametr(QStringLiteral("TYP_CZUJNIKA"), TypCzujnikaPojazdu);
            qtmp.otworz();
            const bool jest = !qtmp.eof();
            if (jest) {
                czujnik = qtmp.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
                ostatni = qtmp.pole(QStringLiteral("DATA_OST_ODCZ"));
            }
            qtmp.zamknij();
            // A sensor deleted by the user is not recreated for a reading.
            if (!jest) continue;
        } catch (const BladBazy& e) {
            nieudane(e.komunikat());
            continue;
        }

        // Temperatures arrive in tenths and humidity in whole units: 235 is stored as 23.5 on a
        // temperature channel, 55 as 55 on a humidity one.
        const QVariant wartosc = wilgotnosc ? QVariant(double(odczyt)) : QVariant(odczyt / 10.0);
        qzapisztmp.ustawSql(wilgotnosc ? QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, WILGOTNOSC) "
                                                        "values (:NR_CZUJNIKA, :CZAS_ODCZYTU, :WILGOTNOSC)")
                                       : QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) "
                                                        "values (:NR_CZUJNIKA, :CZAS_ODCZYTU, :TEMP)"));
        qzapisztmp.ustawParametr(QStringLiteral("NR_CZUJNIKA"), czujnik);
        qzapisztmp.ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        qzapisztmp.ustawParametr(wilgotnosc ? QStringLiteral("WILGOTNOSC") : QStringLiteral("TEMP"), wartosc);
        std::unique_ptr<BladBazy> blad;
        try {
            // The change is noted in the transaction of the insert that follows, so the two are
            // not committed apart. On an error the rollback is needed because the next channel
            // uses the same transaction and would otherwise find the unfinished work in it.
            ZmianyOdczytow::Zanotuj(qzapisztmp.transakcja(), czujnik, czas);
        } catch (const BladBazy& e) {
            qzapisztmp.transakcja().wycofajPoBledzie();
            nieudane(e.komunikat());
            continue;
        }
        // The same record stored before (read again after a later step failed) has its reading there.
        if (!WykonajZapisZBledem(qzapisztmp, blad) && !(blad && JestBledemDuplikatu(*blad))) {
            nieudane(blad ? blad->komunikat() : QString());
            continue;
        }

        // Pages can bring old records, so the last values move only forward in time: with 10:00
        // stored, a record of 09:30 adds its reading and leaves the sensor row alone. A duplicate
        // reading also gets here, which makes up for an update that failed the first time.
        if (ostatni.isNull() || czas > ostatni.toDateTime()) {
            if (wilgotnosc) {
                qzapisztmp.ustawSql(QStringLiteral("update CZUJNIKI set DATA_OST_ODCZ = :DATA_OST_ODCZ, OSTATNIA_H = "
                                                   ":OSTATNIA_H, OSTATNIA_T = :OSTATNIA_T where NR_CZUJNIKA = :NR_CZUJNIKA"));
                qzapisztmp.ustawParametr(QStringLiteral("OSTATNIA_H"), wartosc);
                qzapisztmp.ustawParametr(QStringLiteral("OSTATNIA_T"), -200000.0);
            } else {
                qzapisztmp.ustawSql(QStringLiteral("update CZUJNIKI set DATA_OST_ODCZ = :DATA_OST_ODCZ, OSTATNIA_T = "
                                                   ":OSTATNIA_T where NR_CZUJNIKA = :NR_CZUJNIKA"));
                qzapisztmp.ustawParametr(QStringLiteral("OSTATNIA_T"), wartosc);
            }
            qzapisztmp.ustawParametr(QStringLiteral("DATA_OST_ODCZ"), czas);
            qzapisztmp.ustawParametr(QStringLiteral("NR_CZUJNIKA"), czujnik);
            if (!WykonajZapisZBledem(qzapisztmp, blad)) nieudane(blad ? blad->komunikat() : QString());
        }
    }
}

// Finds the vehicle's latest delivery that started strictly before przed; one starting at that
// very moment does not count, so a start read again cannot close its own delivery. id and otwarta
// are set only when the result is true. False means none found or an error, and only the error is
// noted as a failure.
bool ImportPojazdow::OstatniaDostawa(int pojazd, const QDateTime& przed, int& id, bool& otwarta) {
    try {
        qtmp.ustawSql(QStringLiteral("select ID_DOSTAWY, DATA_KONIEC from DOSTAWY where DATA_START < :DATA and "
                                     "NR_REJ = :NR_REJ order by DATA_START desc"));
        qtmp.ustawParametr(QStringLiteral("DATA"), przed);
        qtmp.ustawParametr(QStringLiteral("NR_REJ"), pojazd);
        qtmp.otworz();
        const bool jest = !qtmp.eof();
        if (jest) {
            id = qtmp.pole(QStringLiteral("ID_DOSTAWY")).toInt();
            otwarta = PustaData(qtmp.pole(QStringLiteral("DATA_KONIEC")));
        }
        qtmp.zamknij();
        return jest;
    } catch (const BladBazy& e) {
        nieudane(e.komunikat());
        return false;
    }
}

// Writes the end without looking at the old one, so the caller decides whether an existing end may
// be replaced.
void ImportPojazdow::UstawKoniecDostawy(int id, const QDateTime& koniec) {
    qzapisztmp.ustawSql(QStringLiteral("update DOSTAWY set DATA_KONIEC = :DK where ID_DOSTAWY = :ID_DOSTAWY"));
    qzapisztmp.ustawParametr(QStringLiteral("DK"), koniec);
    qzapisztmp.ustawParametr(QStringLiteral("ID_DOSTAWY"), id);
    std::unique_ptr<BladBazy> blad;
    if (!WykonajZapisZBledem(qzapisztmp, blad)) nieudane(blad ? blad->komunikat() : QString());
}

// Ends a delivery still open, then inserts the new one unless its start is already stored. A
// failure to end the old one is noted but does not keep the new one from being opened.
void ImportPojazdow::OtworzDostawe(const RejestracjaPojazdu& p) {
    const QDateTime czas = p.czas().lokalny();
    int id = 0;
    bool otwarta = false;
    // An open earlier delivery of the vehicle ends where the new one starts.
    if (OstatniaDostawa(p.numer, czas, id, otwarta) && otwarta) UstawKoniecDostawy(id, czas);

    for (int proba = 0; proba < ProbWstawienia; ++proba) {
        int klucz = 1;
        try {
            // A start read again (the page downloaded twice) opens nothing new.
            qtmp.ustawSql(QStringLiteral("select ID_DOSTAWY from DOSTAWY where NR_REJ = :NR_REJ and DATA_START = :DATA_START"));
            qtmp.ustawParametr(QStringLiteral("NR_REJ"), p.numer);
            qtmp.ustawParametr(QStringLiteral("DATA_START"), czas);
            qtmp.otworz();
            const bool jest = !qtmp.eof();
            qtmp.zamknij();
            if (jest) return;
            qtmp.ustawSql(QStringLiteral("select max(ID_DOSTAWY) as maxd from DOSTAWY"));
            qtmp.otworz();
            // In an empty table the maximum is null and reads as 0, so the first key is 1; after
            // 41 comes 42.
            klucz = qtmp.pole(QStringLiteral("maxd")).toInt() + 1;
            qtmp.zamknij();

            qzapisztmp.ustawSql(QStringLiteral("insert into DOSTAWY (ID_DOSTAWY, NR_REJ, DATA_START, NR_DOSTAWY_DRUK, "
                                               "NR_TRASY) values (:ID_DOSTAWY, :NR_REJ, :DATA_START, :NR_DOSTAWY_DRUK, 0)"));
            qzapisztmp.ustawParametr(QStringLiteral("ID_DOSTAWY"), klucz);
            qzapisztmp.ustawParametr(QStringLiteral("NR_REJ"), p.numer);
            qzapisztmp.ustawParametr(QStringLiteral("DATA_START"), czas);
            qzapisztmp.ustawParametr(QStringLiteral("NR_DOSTAWY_DRUK"), int(p.nrDruku));
            std::unique_ptr<BladBazy> blad;
            if (WykonajZapisZBledem(qzapisztmp, blad)) return;
            // A duplicate means the key was taken between the select and the insert: the next
            // round checks for the start again and reads the new maximum. Other errors end the
            // attempt.
            if (!blad || !JestBledemDuplikatu(*blad)) return nieudane(blad ? blad->komunikat() : QString());
        } catch (const BladBazy& e) {
            return nieudane(e.komunikat());
        }
    }
    nieudane(QStringLiteral("brak wolnego numeru dostawy"));
}

// The end goes to the latest delivery started before it, even if that one already has an end. With
// starts at 08:00 and 12:00, an end of 11:00 read late still reaches the 08:00 delivery. Without
// an earlier delivery nothing is written.
void ImportPojazdow::ZamknijDostawe(const RejestracjaPojazdu& p) {
    const QDateTime czas = p.czas().lokalny();
    int id = 0;
    bool otwarta = false;
    if (OstatniaDostawa(p.numer, czas, id, otwarta)) UstawKoniecDostawy(id, czas);
}
