// The dialogs of the controller window's button bar: what each reads from the device first, which
// window it opens, and what it writes back into the window and the database when that returns.

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "gsmcentralki2.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "konfcentralka.h"
#include "obrazyparametrow.h"
#include "pomocnikcentralki.h"
#include "polaczeniebazy.h"
#include "ponowferox.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowqvdl.h"
#include "ponowrnq020.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "przerwaniewymiany.h"
#include "setupparametrow.h"
#include "danediagnostyczne.h"
#include "kalibracja.h"
#include "polaczeniacentr.h"
#include "ustawieniarnq.h"
#include "statuskabla.h"
#include "setupradia.h"
#include "gsmklempos.h"
#include "alarmywcentralce.h"
#include "zadaneferox.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <memory>
#include <optional>

using namespace PomocCentralki;

namespace {
// Speed index of a device speed code 0..4.
int IndeksKodu(int kod) {
    // The indices are not evenly spaced (7 and 10 are skipped), hence a table: code 2 gives 9,
    // code 3 gives 11. A code outside 0..4 gives -1, which the caller must test before it touches
    // the speed box.
    static const int indeksy[5] = {6, 8, 9, 11, 12};
    return kod >= 0 && kod < 5 ? indeksy[kod] : -1;
}
}  // namespace

// One exchange beside the window; a cancel counts as a failed exchange (the window is closed by then).
int TFKonfCentralka::wymienWynik(const std::function<int()>& praca) {
    // praca leaves its result in this local through the capture, so wymien must not return while
    // praca still runs. The callers' lambdas capture their buffers by reference under the same
    // condition.
    int wynik = -1;
    if (!wymien([&] { wynik = praca(); })) return -1;
    return wynik;
}

// Stores the recording interval for the sensors of this controller. A failure is reported but not
// returned, so the callers carry on with their remaining steps.
void TFKonfCentralka::zmienCzestotliwosc(int wartosc) {
    // The device has the interval: rows that do not take it are said, so the user can store it again.
    std::unique_ptr<BladBazy> blad;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZmienCzestotliwoscKlempos"));
        q.ustawParametr(QStringLiteral("COILEREJESTRACJA"), wartosc);
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), NumerWBazie);
        WykonajZapisZBledem(q, blad);
    } catch (const BladBazy& e) {
        // An exception from finding the query or setting its parameters lands in the same variable
        // that WykonajZapisZBledem gets, so the one message below serves both ways of failing.
        blad = std::make_unique<BladBazy>(e);
    }
    if (blad)
        PokazInfo(QStringLiteral("Nie udało się zapisać częstotliwości rejestracji czujników w bazie danych (%1)")
                      .arg(blad->komunikat()));
}

// The window's data is saved first, because the diagnostic window gets nothing but the database
// number; when the save fails it does not open.
void TFKonfCentralka::SpeedButton8Click() {
    if (ZapiszCentralke()) PokazDaneDiagnostyczne(NumerWBazie);
}

void TFKonfCentralka::SpeedButton9Click() {
    if (NumerWBazie > 0) PokazKalibracje(NumerWBazie, 0);
}

// For types other than 8 the diagram is opened from the database number alone. Type 8 reads its
// node table from the device, then asks for the nodes one by one and collects them in
// memCzujnikiR. A failed table read still opens the diagram, with the list emptied here; a failed
// node read ends with the message and no diagram.
void TFKonfCentralka::SpeedButton7Click() {
    if (Typ() != 8) {
        PokazSchematZTablicy(QString(), QString(), QString(), NumerWBazie, QString());
        return;
    }
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    QByteArray tabela;
    memCzujnikiR.clear();
    const uint8_t a = u8(adres());
    const TParamTrans t = Trans();
    const int odczyt = wymienWynik([&] { return OdczytajPamiecCentralkiZigBitPonow(tabela, a, t); });
    // Tested before the result, because a cancelled exchange also comes back as a failure, and a
    // window being closed should not put up a message about a silent device.
    if (zamykane()) return;
    if (odczyt != Kod::OK) {
        Czekaj(10);
        PokazInfo(TekstBrakuKomunikacji());
        PokazSchematPolaczen(memCzujnikiR, NumerWBazie);
        return;
    }
    // Node numbers two bytes each, high first, from the sixth byte up to the 163rd.
    for (int p = 5; p + 1 <= 162 && p + 1 < tabela.size(); p += 2) {
        // QByteArray holds plain char, which may be signed; without the cast 0xFF could become -1
        // and would neither match the empty-slot test nor combine into a number.
        const uint8_t hi = static_cast<uint8_t>(tabela[p]);
        const uint8_t lo = static_cast<uint8_t>(tabela[p + 1]);
        // A pair 00 00 or FF FF is an unused slot. It is skipped and does not end the loop, so
        // nodes stored behind a gap are still read.
        if ((hi == 0 && lo == 0) || (hi == 0xFF && lo == 0xFF)) continue;
        const int nr = hi << 8 | lo;
        QByteArray r;
        TDaneQVT d;
        const int wynik = wymienWynik([&] {
            // The pause runs within the exchange and can be cut short; a false result skips the
            // read. The table holds up to 79 pairs (p from 5 to 161), so the pauses alone can add
            // up to 7.9 s.
            if (!PrzerwanieWymiany::Czekaj(100)) return -1;
            return odczytRadioZIGBEEPonow(r, d, a, nr, nr, t, false);
        });
        if (zamykane()) return;
        if (wynik != Kod::OK) {
            PokazInfo(TekstBrakuKomunikacji());
            return;
        }
        WezelCzujnikaR wezel;
        wezel.nr_czujnika = nr;
        // The top bit of the node number separates sensors from other nodes: 0x0105 is a sensor,
        // 0x8105 (33029) is not. The number itself keeps that bit, also in the read request above.
        wezel.czujnik = (hi & 0x80) == 0;
        wezel.przodek = d.nadrzedny;
        wezel.zasieg = d.sygnal;
        wezel.bateria = d.bateria;
        memCzujnikiR << wezel;
    }
    PokazSchematPolaczen(memCzujnikiR, NumerWBazie);
}

// The type is looked at after the save, so for a type outside this list the button still saves the
// window and then opens nothing.
void TFKonfCentralka::SpeedButton10Click() {
    if (!ZapiszCentralke()) return;
    const int typ = Typ();
    if (typ != 0 && typ != 3 && typ != 4 && typ != 5 && typ != 10) return;
    PokazPobranieRejestracji(NumerWBazie, false, typ, false);
}

// A case reads the device, takes the wait notice down and opens its window. For types 3, 4, 5, 10
// and 6 a true result means f holds the settings to follow: address and speed go back into this
// window (not for type 6) and the recording interval goes to the database.
void TFKonfCentralka::SpeedButton11Click() {
    if (!WolnoUrzadzenie()) return;
    // Lives until the handler returns, so it also spans the set-up window opened below, which
    // talks to the device with the same address and parameters.
    WstrzymaniePrzepytywania w;
    Czekanie c;
    // Parameters and address are copied before the exchange starts, so that the work running
    // beside the window does not reach into its fields.
    const TParamTrans t = Trans();
    const uint8_t a = u8(AdresRS485);
    switch (Typ()) {
        case 7: {
            QByteArray odp;
            if (wymienWynik([&] { return CzytajDaneRNQ020Ponow(odp, a, 0, 2, t); }) != Kod::OK) {
                if (zamykane()) return;
                c.zamknij();
                PokazInfo(TekstBrakuKomunikacji());
                return;
            }
            c.zamknij();
            PokazUstawieniaRNQ(AdresRS485, ComboBox2->currentIndex(), NrPortu(), false, NumerWBazie);
            break;
        }
        case 0: {
            QByteArray odp;
            if (wymienWynik([&] { return OdczytajRejestryQVDLPonow(odp, a, t); }) != Kod::OK) {
                if (zamykane()) return;
                c.zamknij();
                PokazInfo(TekstBrakuKomunikacji());
                return;
            }
            c.zamknij();
            PokazStatusKabla(odp);
            break;
        }
        case 3: {
            QByteArray odp;
            if (wymienWynik([&] { return OdczytajSetupQVSAPonow(odp, a, t); }) != Kod::OK) return;
            TFunkcjeQVSA f;
            DekodujFunkcjeQVSA(odp, f);
            c.zamknij();
            if (!PokazSetupXju(f, AdresRS485, t)) return;
            ustawAdresBezZdarzen(f.F[0]);
            // A speed code that IndeksKodu does not know leaves the speed box as it was; code 3
            // would select index 11.
            if (const int i = IndeksKodu(f.F[1]); i >= 0) ustawPredkoscBezZdarzen(i);
            zmienCzestotliwosc(f.F[51]);
            // The || runs the second update only after the first succeeded, and one message covers
            // both. The temperature limits are held in tenths, so 85 is stored as 8.5; dividing by
            // 10.0 keeps the fraction. They go to sensor 1 of the controller, while alarm time and
            // unit go to all its sensors.
            if (!uniwersalne(QStringLiteral("update CZUJNIKI set CZAS_TRWANIA_ALARMU = :CZAS, JEDN_TEMP = :JEDN where NR_CENTRALKI = :NR"),
                             {{"CZAS", int(f.F[14])}, {"JEDN", int(f.F[11])}, {"NR", NumerWBazie}}) ||
                !uniwersalne(QStringLiteral("update CZUJNIKI set ALARM_T_MAX = :TMAX, ALARM_T_MIN = :TMIN where NR_W_CENTRALCE=1 and "
                                            "NR_CENTRALKI = :NR"),
                             {{"TMAX", f.F[12] / 10.0}, {"TMIN", f.F[13] / 10.0}, {"NR", NumerWBazie}}))
                PokazInfo(QStringLiteral("Nie udało się zapisać ustawień czujników w bazie danych"));
            break;
        }
        case 4: {
            QByteArray odp;
            if (wymienWynik([&] { return OdczytajSetupKRDPonow(odp, a, t, true); }) != Kod::OK) return;
            TFunkcjeKRD f{};
            DekodujFunkcjeKRD(odp, f);
            c.zamknij();
            if (!PokazSetupKRD(f, AdresRS485, t)) return;
            ustawAdresBezZdarzen(f.F[0]);
            // Just two speed codes are mapped here, 0 to index 6 and 1 to index 8; with another
            // value the speed box keeps its setting.
            if (f.F[83] == 0) ustawPredkoscBezZdarzen(6);
            else if (f.F[83] == 1) ustawPredkoscBezZdarzen(8);
            zmienCzestotliwosc(f.F[6]);
            break;
        }
        case 5:
        case 10: {
            QByteArray odp;
            // The length test protects the read of odp[5] on the next line: the sixth byte is the
            // subtype, which the decoding and the set-up window both depend on.
            if (wymienWynik([&] { return OdczytajSetupFEROXPonow(odp, a, t); }) != Kod::OK || odp.size() < 6) return;
            const int podtyp = static_cast<uint8_t>(odp[5]);
            TFunkcjeFEROX f;
            DekodujFunkcjeFEROX(odp, podtyp, f);
            c.zamknij();
            if (!PokazSetupFerox(f, AdresRS485, t, podtyp)) return;
            ustawAdresBezZdarzen(f.F[0]);
            if (f.F[1] == 0) ustawPredkoscBezZdarzen(6);
            else if (f.F[1] == 1) ustawPredkoscBezZdarzen(8);
            // The place of the interval depends on the subtype: F[42] for 2, F[49] for 50. For
            // other subtypes the interval in the database stays as it is.
            if (podtyp == 2) zmienCzestotliwosc(f.F[42]);
            else if (podtyp == 50) zmienCzestotliwosc(f.F[49]);
            break;
        }
        case 6: {
            const int nrSer = IntEdit1->value();
            QByteArray odp;
            TOpisyZQ opisy;
            // Three reads share one exchange, so one cancel stops them together. The first alone
            // decides the result; headings and names are extras, and the window opens even if the
            // device did not deliver them.
            const int wynik = wymienWynik([&] {
                const int w = OdczytajSetupZQPonow(odp, a, nrSer, t);
                if (w != Kod::OK) return w;
                if (PrzerwanieWymiany::Czekaj(100)) CzytajNaglowkiZQPonow(opisy, a, nrSer, t);
                if (PrzerwanieWymiany::Czekaj(100)) CzytajNazwyZQPonow(opisy, a, nrSer, t);
                return w;
            });
            // After a cancel the set-up window does not open on half-read descriptions.
            if (wynik != Kod::OK || zamykane()) return;
            TFunkcjeZQ f{};
            DekodujFunkcjeZQ(odp, f);
            c.zamknij();
            if (!PokazSetupZQ(f, opisy, AdresRS485, t, nrSer)) return;
            TKonfigZQ konfig;
            // The settings are read back from the device after the window closed, and the sensor
            // rows are updated from that answer. When the read fails the rows are left alone, but
            // the interval is still stored, since it comes from f.
            if (wymienWynik([&] { return CzytajSetupZQPonow(konfig, a, nrSer, t); }) == Kod::OK)
                zapiszCzujnikiZQ(konfig, f);
            zmienCzestotliwosc(f.F[1]);
            break;
        }
        default: break;
    }
}

void TFKonfCentralka::SpeedButton12Click() {
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    TSetupRadio setup{};
    if (!PokazSetupRadia(setup, adres(), Trans())) return;
    // Ordinary setters, unlike the BezZdarzen ones used above: a changed value sends the boxes'
    // change signals.
    ComboBox2->setCurrentIndex(setup.Predkosc);
    RxSpinEditadres->setValue(setup.Nr_modbus);
}

// Type 13 is served before the access check because it needs no exchange here, just the database
// and serial numbers. Types 12 and 14 are read with TransUDP(), types 2 and 8 with Trans(); the
// flag passed to the window tells the two types of a pair apart.
void TFKonfCentralka::SpeedButtonGSMoldClick() {
    const int typ = Typ();
    if (typ == 13) {
        PokazPowiadomieniaSMS(NumerWBazie, static_cast<uint32_t>(Fnrser), false);
        return;
    }
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    if (typ == 12 || typ == 14) {
        Czekanie c;
        QByteArray odp;
        const uint8_t a = u8(adres());
        const TParamTrans t = TransUDP();
        if (wymienWynik([&] { return OdczytajGSMOmniblocPonow(odp, a, t); }) != Kod::OK) return;
        c.zamknij();
        PokazPowiadomieniaSMSBezposrednio(NumerWBazie, odp, TransUDP(), typ == 14, adres());
    } else if (typ == 2 || typ == 8) {
        Czekanie c;
        QByteArray blok;
        const uint8_t a = u8(adres());
        const TParamTrans t = Trans();
        if (wymienWynik([&] { return CzytajGSMKlemposPonow(blok, a, t); }) != Kod::OK) return;
        c.zamknij();
        PokazUstawieniaGSMKlempos(blok, adres(), Trans(), typ == 8);
    }
}

void TFKonfCentralka::SpeedButtonAlarmyClick() {
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    Czekanie c;
    QByteArray s0, s1;
    const uint8_t a = u8(adres());
    const TParamTrans t = Trans();
    // Both alarm blocks are read in one exchange, the second only after the first succeeded. The
    // window therefore gets s0 + s1 complete and in that order, or does not open.
    if (wymienWynik([&] {
            const int w = CzytajAlarmyKlemposPonow(s0, 0, a, t);
            return w != Kod::OK ? w : CzytajAlarmyKlemposPonow(s1, 1, a, t);
        }) != Kod::OK)
        return;
    c.zamknij();
    PokazAlarmyWCentralce(s0 + s1, NumerWBazie, Typ() == 8);
}

void TFKonfCentralka::SpeedButton14Click() {
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    Czekanie c;
    QByteArray blok;
    const uint8_t a = u8(adres());
    const TParamTrans t = Trans();
    // On this early return the notice goes with the scope of c; on success it is closed by hand,
    // so that it does not stand over the window opened next.
    if (wymienWynik([&] { return OdczytajZadaneFEROXPonow(blok, a, t); }) != Kod::OK) return;
    c.zamknij();
    PokazZadaneFerox(blok, Trans(), adres());
}

void TFKonfCentralka::OdczytajInfoLAN() {
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    // Optional, so that the notice can be ended in mid-function, before the message or the labels.
    std::optional<Czekanie> c;
    c.emplace();
    // An address still being edited is taken over first, because adres() is read just below.
    if (RxSpinEditadres->hasFocus()) RxSpinEditadresChange();
    eth_config_t eth{};
    int wynik = -1;
    const uint8_t a = u8(adres());
    const TParamTrans t = TransUDP();
    // wymien is called directly to keep two outcomes apart: a stopped exchange returns silently,
    // while a device that failed to answer gets the message below.
    if (!wymien([&] { wynik = OdczytajETHPavonaPonow(eth, a, t); })) return;
    c.reset();
    // Lets the removal of the notice be painted before a message box can open.
    QApplication::processEvents();
    if (wynik != Kod::OK) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    LabelPANID->setText(QStringLiteral("PANID: %1").arg(eth.pan_id_radio));
    LabelVPin->setText(QStringLiteral("V PIN: %1").arg(eth.vostrum_pin));
}
