// The sensor dialog's live reading: one read of the device's current values every 2000 ms while
// "Czytaj automatycznie" is ticked, shown and never stored. Reads never overlap: the timer is single
// shot and re-armed after each read. The read runs beside the window; its turn is skipped while a
// command of the window talks to the device.

#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komendyferox.h"
#include "komendykrd.h"
#include "komendyqvdl.h"
#include "konfigczujnik.h"
#include "polaczeniebazy.h"
#include "ponow3kanaly.h"
#include "ponowferox.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowqvdl.h"
#include "ponowqvt.h"
#include "ponowrnq020.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "ponowztw.h"
#include "typyurzadzen.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

namespace {
// Strictly greater: the BrakKomunikacji marker itself, which zBazy puts in for a null temperature,
// does not count as a reading.
bool jestWartosc(double v) { return v > Wartosci::BrakKomunikacji; }

// "%.1f" with the workstation's decimal separator.
QString f1(double v) { return FormatWyswietlania::liczba(v, 1); }

// Both bounds are exclusive, so 0 gives dashes as well. A null humidity from the database arrives
// here as 0 and is shown the same way.
QString wilgotnosc(double h) { return h > 0 && h < 110 ? f1(h) + QStringLiteral(" %") : QStringLiteral("- -"); }
}  // namespace

void TFkonfigCzujnik::OdczytajBiezaceDane() { wykonajOdczyt(); }

// Collects address, channel and line parameters first, then picks the exchange by sensor type and
// writes the answer to the labels. A failed exchange in most branches leaves the labels as they
// were, so the last good values stay visible; types 15 and 22 show dashes instead.
void TFkonfigCzujnik::wykonajOdczyt() {
    // A read stopped by a close shows nothing more and is not followed by another.
    bool stop = false;
    // Re-arms the timer in its destructor, so every way out of the method, the early refusals
    // included, leads to the next turn. It holds stop by reference and so sees the value at exit,
    // not the one at construction.
    struct Ponownie {
        TFkonfigCzujnik& o;
        const bool& stop;
        ~Ponownie() {
            if (!stop && o.CheckCzytaj->isChecked()) o.TimerOdczytu->start();
        }
    } ponownie{*this, stop};
    // Cancels a shot still pending when the method is called directly; otherwise it could fire
    // while this read waits for its exchange.
    TimerOdczytu->stop();
    // This workstation does not own the line in network-client mode. A position its controller's frame
    // cannot carry would read another sensor.
    if (!bezposredni() || !pozycjaMiesciSie()) return;
    // The turn is dropped, not queued: ponownie starts the timer again and the next shot tries
    // anew.
    if (polecenieTrwa_ || wymienia()) return;
    // One exchange beside the window, without the wait notice (the read repeats every 2 s): its code.
    const auto odczyt = [&](const std::function<int()>& praca) {
        // Stays -1 when the work never ran, which callers treat like any other failed read.
        int w = -1;
        // Matters where one reading needs two exchanges, as for type 11: after a close the second
        // one is not started.
        if (stop) return w;
        // Set for just the time of the wait, so that a command started meanwhile can tell that a
        // live read holds the line and wait for it.
        odczytTrwa_ = true;
        stop = !wymienBezKomunikatu([&] { w = praca(); });
        odczytTrwa_ = false;
        // A result that arrived along with a close is thrown away: callers get -1 even if the
        // device answered.
        return stop ? -1 : w;
    };

    const int typ = ComboTyp->currentIndex();
    const Centralka c = centralka();
    // An attached sensor is reached through its controller's address, one on its own line through
    // adresRS485. Both are cut to their low byte, so 257 would go out as 1.
    uint8_t adres;
    TParamTrans t;
    if (podlaczony()) {
        // With no controller chosen, centralka() is an empty row with address 0; leaving here
        // keeps a frame from going out to that address.
        if (ComboCentralka->currentIndex() < 0) return;
        adres = uint8_t(c.adres & 0xFF);
        t = transCentralki();
    } else {
        adres = uint8_t(adresRS485);
        t = transWlasna();
    }
    // Taken once, before the wait, so the answer is decoded for the channel that was asked for
    // even if the field is edited meanwhile.
    const int k = kanal();
    // The exchange works on copies only.
    const int32_t nr = NumerWBazie;
    const uint8_t adres485 = uint8_t(adresRS485);
    const bool drugi = FDrugi;
    // The exchanges fill this and the other local buffers by reference, so odczyt must not return
    // while its work is still running.
    TDaneQVT d;
    d.status = 0;
    QString jednostka;
    // Codes other than 0 and 1 give an empty text, and the value then stands without a unit.
    // Without zeSpacja Fahrenheit joins the number: "70.5F" beside "21.4 C".
    auto jednostkaKodu = [](int kod, bool zeSpacja) {
        if (kod == 0) return QStringLiteral(" C");
        if (kod == 1) return zeSpacja ? QStringLiteral(" F") : QStringLiteral("F");
        return QString();
    };
    // An unknown mode code clears the label, so that the mode of an earlier reading does not
    // linger.
    auto tryb = [&](const TDaneQVT& x) {
        switch (x.tryb_pracy) {
        case 1: LabelTryb->setText(QStringLiteral("Tryb: Normalny")); break;
        case 7: LabelTryb->setText(QStringLiteral("Tryb: Serwisowy")); break;
        case 255: LabelTryb->setText(QStringLiteral("Tryb: Awaryjny")); break;
        default: LabelTryb->setText(QString()); break;
        }
    };
    // A missing value leaves the previous text in place instead of blanking it.
    auto pierwsza = [&](double v, const QString& j) {
        if (jestWartosc(v)) LabelWartosc1->setText(f1(v) + j);
    };
    // Rows of the wired sensors and the Klempo: units by the reading's codes.
    auto przewodowe = [&](TDaneQVT& x) {
        int kod = x.typ_jednostki;
        int kod2 = x.typ_jednostki2;
        // These two types override the reported codes. 18 and 19 are unknown to jednostkaKodu, so
        // the first value gets no unit; for type 16 the second is then shown in C.
        if (typ == 16) {
            kod = 18;
            kod2 = 0;
        } else if (typ == 17) {
            kod = 19;
        }
        // For types 1 and 2 any code but 0 means Fahrenheit; the other types go through
        // jednostkaKodu.
        QString j = (typ == 1 || typ == 2) ? (kod != 0 ? QStringLiteral(" F") : QStringLiteral(" C")) : jednostkaKodu(kod, false);
        double v1 = x.temperatura;
        // The unit comes from the row's jedn1, not from the reading. Channel "1" shows the
        // reading's wilg field as the first value, every other channel its temperatura.
        if (typ == 8) {
            j = NazwaJednostki(int(jedn1), true);
            if (EditKanal->text() == QLatin1String("1")) v1 = x.wilg;
        }
        pierwsza(v1, j);
        if (typ == 1 || typ == 2) {
            LabelWartosc2->setText(QStringLiteral("- -"));
        } else {
            // The second value has its own unit code; a code other than 0, 1 or 2 falls back to
            // the first value's unit.
            if (x.wilg <= 0)
                LabelWartosc2->setText(QStringLiteral("---"));
            else if (kod2 == 0)
                LabelWartosc2->setText(f1(x.wilg) + QStringLiteral(" C"));
            else if (kod2 == 1)
                LabelWartosc2->setText(f1(x.wilg) + QStringLiteral("F"));
            else if (kod2 == 2)
                LabelWartosc2->setText(f1(x.wilg) + QStringLiteral(" %"));
            else
                LabelWartosc2->setText(f1(x.wilg) + j);
        }
        tryb(x);
    };
    // The controller answers with one register block for its channels; the exchange only fetches
    // it, and channel k is picked out afterwards. If either step fails, the labels stay untouched.
    auto blokQVDL = [&]() {
        QByteArray blok;
        if (odczyt([&] { return int(OdczytajRejestryQVDLPonow(blok, adres, t)); }) != 0) return;
        if (DekodujOdczytZCentralkiKablowej(k, d, blok, typ) != 0) return;
        przewodowe(d);
    };
    // Shows the last values stored in the sensor's row, with no exchange on the line. For a door,
    // 1 means open and any other real value closed. A database error is swallowed, since the next
    // turn tries again.
    auto zBazy = [&](bool drzwi) {
        // A new sensor has no row yet, hence nothing to show.
        if (!DMbazy || NumerWBazie <= 0) return;
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select OSTATNIA_T, OSTATNIA_H from czujniki where nr_czujnika = :nr"));
            q.ustawParametr(QStringLiteral("nr"), NumerWBazie);
            q.otworz();
            if (!q.eof()) {
                const double tt = q.pole(0).isNull() ? Wartosci::BrakKomunikacji : q.pole(0).toDouble();
                const double hh = q.pole(1).toDouble();
                if (drzwi) {
                    if (jestWartosc(tt)) LabelWartosc1->setText(tt == 1 ? QStringLiteral("OPEN") : QStringLiteral("CLOSE"));
                    LabelWartosc2->setText(QString());
                } else {
                    if (jestWartosc(tt)) LabelWartosc1->setText(f1(tt));
                    LabelWartosc2->setText(wilgotnosc(hh));
                }
            }
            q.zamknij();
        } catch (const BladBazy&) {
        }
    };
    // Sensors of such a recorder are not asked over the line; the branches that test this flag
    // take the stored values through zBazy.
    const bool zdalna = podlaczony() && c.typ == TypyUrzadzen::OmniblocRemote;

    switch (typ) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 16:
    case 17:
        // An attached sensor is read from its controller's block; on its own line types 1 and 2
        // use the QVT read, the rest the QVTH read, told apart by the flags for 16 and 17.
        if (podlaczony()) {
            blokQVDL();
        } else if (typ <= 2) {
            if (odczyt([&] { return int(OdczytajCzujnikQVTPonow(d, adres, nr, t, false)); }) == 0) przewodowe(d);
        } else {
            if (odczyt([&] { return int(OdczytajCzujnikQVTHPonow(d, adres, nr, t, false, typ == 16, typ == 17)); }) == 0) przewodowe(d);
        }
        break;
    case 8:
        if (podlaczony()) {
            blokQVDL();
        } else if (odczyt([&] { return int(OdczytQVADCPonow(d, adres, nr, t, false)); }) == 0) {
            przewodowe(d);
        }
        break;
    case 7:
        if (odczyt([&] { return int(OdczytajCzujnikKLEMPOSPonow(d, adres, adres485, uint8_t(k), t)); }) == 0) {
            przewodowe(d);
            // The status byte in hexadecimal, at least two digits: 10 shows as "S: 0a".
            LabelStatus->setText(QString::asprintf("S: %.2x", d.status));
        }
        break;
    case 5:
    case 6: {
        QByteArray r;
        // Offsets travel in tenths, rounded to the nearest: 1.26 goes as 13, where a plain cast
        // would give 12. They are read here because the exchange must not touch the controls.
        const int32_t ofT = int32_t(std::lround(EditOfsetT->value() * 10));
        const int32_t ofH = int32_t(std::lround(EditOfsetH->value() * 10));
        if (odczyt([&] { return int(OdczytajCzujnikQVTHRPonow(r, d, adres, nr, k, t, ofT, ofH, false)); }) != 0) break;
        double v = d.temperatura;
        // 20 becomes 68. Values of -1000 and below are left unconverted. The other branches that
        // take their unit from jedn1 print the value as it was read.
        if (jedn1 == 1 && v > -1000) v = v * 1.8 + 32;
        pierwsza(v, jedn1 != 0 ? QStringLiteral(" F") : QStringLiteral(" C"));
        LabelWartosc2->setText(d.wilg > 0 ? f1(d.wilg) + QStringLiteral(" %") : QStringLiteral("- -"));
        break;
    }
    case 9: {
        TDaneQVSA sa;
        if (odczyt([&] { return int(OdczytajQVSAPonow(d, sa, adres, t, k)); }) != 0) break;
        pierwsza(d.temperatura, jedn1 != 0 ? QStringLiteral(" F") : QStringLiteral(" C"));
        // The second quantity depends on the channel: percent on channel 1, bar on the others.
        if (d.wilg > 0)
            LabelWartosc2->setText(k == 1 ? f1(d.wilg) + QStringLiteral(" %") : f1(d.wilg) + QStringLiteral(" bar"));
        else
            LabelWartosc2->setText(QStringLiteral("- -"));
        break;
    }
    case 10: {
        QByteArray odp;
        if (odczyt([&] { return int(OdczytajBiezaceKRDPonow(odp, adres, t, true)); }) != 0) break;
        if (DekodujOdczytKRD(k, d, odp, typ) != 0) break;
        pierwsza(d.temperatura, QString());
        break;
    }
    case 11: {
        QByteArray r;
        if (odczyt([&] { return int(OdczytajBiezaceFEROXPonow(r, d, k, adres, t)); }) != 0) break;
        TDaneFerox f;
        QByteArray ramka;
        // A second exchange fetches the set values. Its frame is decoded only if it arrived, and
        // status records whether both steps succeeded.
        const bool status = odczyt([&] { return int(CzytajDaneFEROXPonow(ramka, adres, t)); }) == 0 && DekodujDaneFerox(f, ramka) == 0;
        if (k == 4) {
            int minuty = f.planowanyczasEndsek;
            // With time base 0 the field counts seconds, rounded up to whole minutes: 3601 gives
            // 61, shown as "01:01". With any other base it is already taken as minutes.
            if (f.podstawa_czasu == 0) minuty = (f.planowanyczasEndsek + 59) / 60;
            LabelWartosc1->setText(QString::asprintf("%.2d:%.2d", minuty / 60, minuty % 60));
            if (status) LabelWartosc2->setText(QString::asprintf("%.2d:%.2d", f.ZadanaGodzina, f.ZadanaMinuta));
        } else {
            pierwsza(d.temperatura, QString());
            // Channels 1 to 3 map to indexes 0 to 2. On another channel, or without the second
            // answer, the value from the first exchange stands in, and the index never leaves that
            // range.
            const double zadana = status && k >= 1 && k <= 3 ? f.zadane[size_t(k - 1)] : d.wilg;
            LabelWartosc2->setText(f1(zadana));
        }
        break;
    }
    case 12:
    case 13:
    case 14:
        if (odczyt([&] { return int(OdczytajCzujnikZQPonow(d, adres, uint8_t(k), c.nrSeryjny, t)); }) != 0) break;
        // Codes 0 and 1 are temperatures with one decimal and a unit; anything else is shown as a
        // bare whole number.
        if (d.typ_jednostki == 0 || d.typ_jednostki == 1)
            pierwsza(d.temperatura, jednostkaKodu(d.typ_jednostki, false));
        else if (jestWartosc(d.temperatura))
            LabelWartosc1->setText(QString::number(FormatWyswietlania::zaokraglona(d.temperatura)));
        LabelStatus->setText(QString::asprintf("S: %.2x", d.status));
        break;
    case 15: {
        // The controller's registers: the dialog's own address becomes the controller's.
        adresRS485 = adres;
        QByteArray r;
        if (odczyt([&] { return int(CzytajDaneRNQ020Ponow(r, adres, 0, 14, t)); }) != 0) {
            LabelWartosc1->setText(QStringLiteral("--"));
            break;
        }
        // The answer frame: address, function, byte count, then the registers big-endian.
        const int poz = 3 + 2 * (k == 1 ? 0 : 8 + k);
        // Channel 1 sits in register 0, channel k in register 8 + k: channel 2 is register 10,
        // offset 23, and needs 25 bytes. A shorter answer would be read past its end.
        if (r.size() < poz + 2) {
            LabelWartosc1->setText(QStringLiteral("--"));
            break;
        }
        // The casts stop bytes of 0x80 and above from being sign-extended where char is signed.
        // Bytes 01 2C give 300, shown as 30.0 on channels other than 1.
        const int w = (uint8_t(r[poz]) << 8) | uint8_t(r[poz + 1]);
        // Channel 1 is a whole number shown unscaled; the others are in tenths, and 2000 or more
        // counts as no value.
        if (k == 1)
            LabelWartosc1->setText(QString::asprintf("%d ", w));
        else if (w >= 2000)
            LabelWartosc1->setText(QStringLiteral("--"));
        else
            LabelWartosc1->setText(FormatWyswietlania::liczba(w / 10.0, 1));
        break;
    }
    case 18:
    case 21:
    case 23: {
        QByteArray r;
        if (odczyt([&] { return int(odczytRadioZIGBEEPonow(r, d, adres, nr, k, t, false)); }) != 0) break;
        pierwsza(d.temperatura, jedn1 != 0 ? QStringLiteral(" F") : QStringLiteral(" C"));
        LabelWartosc2->setText(wilgotnosc(d.wilg));
        break;
    }
    case 19: {
        // Cleared beforehand because the status label prints it after a successful read.
        d.sygnal = 0;
        if (odczyt([&] { return int(OdczytajCzujnik3KanalyPonow(d, adres, uint8_t(k), t)); }) != 0) break;
        if (d.typ_jednostki == 0 || d.typ_jednostki == 1)
            pierwsza(d.temperatura, jednostkaKodu(d.typ_jednostki, false));
        else if (jestWartosc(d.temperatura))
            LabelWartosc1->setText(QString::number(FormatWyswietlania::zaokraglona(d.temperatura)));
        // Narrower than wilgotnosc: 100 already shows dashes, and the value is printed without
        // decimals.
        LabelWartosc2->setText(d.wilg > 0 && d.wilg < 100 ? QString::number(FormatWyswietlania::calosc(d.wilg)) + QStringLiteral("%")
                                                          : QStringLiteral("--"));
        LabelStatus->setText(QString::number(d.sygnal));
        break;
    }
    case 22:
        if (odczyt([&] { return int(OdczytajCzujnikZTWPonow(d, adres, uint8_t(k), t)); }) != 0) {
            LabelWartosc1->setText(QStringLiteral("--"));
            break;
        }
        LabelWartosc1->setText(FormatWyswietlania::liczba(d.temperatura, 1) + QStringLiteral("%"));
        break;
    case 24:
    case 25:
    case 26:
    case 27:
        // The direct read below numbers channels from zero, hence k - 1: channel 1 is asked for as
        // 0.
        if (zdalna) {
            zBazy(false);
        } else if (odczyt([&] { return int(OdczytajCzujnikOmniblocPonow(d, adres, k - 1, t)); }) == 0) {
            pierwsza(d.temperatura, QString());
            LabelWartosc2->setText(wilgotnosc(d.wilg));
        }
        break;
    case 28:
    case 30:
        if (zdalna) {
            zBazy(false);
        } else {
            QByteArray r;
            // The second-channel flag is passed for type 30 only; for type 28 it is false whatever
            // drugi holds.
            if (odczyt([&] { return int(odczytRadioOmniblocPonow(r, d, adres, nr, k, t, false, typ == 30 && drugi, nullptr)); }) != 0) break;
            pierwsza(d.temperatura, jedn1 != 0 ? QStringLiteral(" F") : QStringLiteral(" C"));
            LabelWartosc2->setText(wilgotnosc(d.wilg));
        }
        break;
    case 31:
        if (zdalna) {
            zBazy(true);
        } else {
            QByteArray r;
            if (odczyt([&] { return int(odczytRadioOmniblocPonow(r, d, adres, nr, k, t, false, false, nullptr)); }) != 0) break;
            // Door state: exactly 1 is open, any other real value closed, and a missing one keeps
            // the previous text.
            if (jestWartosc(d.temperatura))
                LabelWartosc1->setText(d.temperatura == 1 ? QStringLiteral("OPEN") : QStringLiteral("CLOSE"));
            LabelWartosc2->setText(QString());
        }
        break;
    // No type selected (index -1) or a type without a live read: nothing is sent, yet the timer is
    // still re-armed on exit.
    default:
        break;
    }
}
