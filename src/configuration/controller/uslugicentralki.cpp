// The device services of the controller window: clock, reset, link test, firmware version, address and
// speed changes in the device, the memory image files and the Klempos synchronisation.

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "formatwyswietlania.h"
#include "komendyferox.h"
#include "komendyrnq020.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "konfcentralka.h"
#include "obrazyparametrow.h"
#include "obszarycentralki.h"
#include "oknopostepu.h"
#include "pomocnikcentralki.h"
#include "polaczeniebazy.h"
#include "ponow3kanaly.h"
#include "ponowferox.h"
#include "ponowidentyfikacja.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowqvdl.h"
#include "ponowradio.h"
#include "ponowrnq020.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "ponowztw.h"
#include "przerwaniewymiany.h"
#include "watekwymiany.h"
#include "zegar.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <array>
#include <memory>

using namespace PomocCentralki;

namespace {
// Turns six registers into a date and time: year less 2000, month, day, hour, minute, second.
// Registers 24, 3, 5, 14, 7, 30 give 2024-03-05 14:07:30. The order has to match case 7 of
// zapiszZegar, which sends the same six values. On false, czas is left as it was.
bool rnqNaCzas(const QByteArray& odp, QDateTime& czas) {
    std::vector<uint16_t> r;
    if (!DekodujRejestryRNQ020(odp, 6, r) || r.size() < 6) return false;
    const QDate d(2000 + r[0], r[1], r[2]);
    const QTime t(r[3], r[4], r[5]);
    // Registers can hold numbers that make no date, such as month 0 or hour 25; Qt then yields an
    // invalid QDate or QTime, and the answer is refused as a whole.
    if (!d.isValid() || !t.isValid()) return false;
    czas = QDateTime(d, t);
    return true;
}

// The controller clock by type (a the address edit's value, aRS the confirmed address); runs beside
// the window.
int czytajZegar(int typ, uint8_t a, uint8_t aRS, int nrSer, const TParamTrans& t, QDateTime& czas) {
    // Stays -1, and czas untouched, for a type that has no case here.
    int wynik = -1;
    switch (typ) {
        case 0: {
            QByteArray odp;
            wynik = OdczytajRejestryQVDLPonow(odp, a, t);
            // An answer that arrived but holds no readable date counts as a failure too, so the
            // caller needs to look only at the result code.
            if (wynik == Kod::OK && !DekodujDateUrzadzenia(czas, odp)) wynik = Kod::ZlyZegar;
            break;
        }
        case 1:
        case 8:
        case 12:
        case 14: wynik = OdczytajCzasCentralkiRadiowejPonow(czas, a, t); break;
        case 2: wynik = OdczytajCzasKlemposPonow(czas, a, t); break;
        case 3: {
            TDaneQVT d;
            TDaneQVSA sa;
            // This type's clock comes as one field of its full reading. czas is assigned whatever
            // the result, so it means something only together with an OK code.
            wynik = OdczytajQVSAPonow(d, sa, aRS, t, 1);
            czas = sa.DataCzas;
            break;
        }
        case 4: wynik = OdczytajCzasKRDPonow(czas, aRS, t, true); break;
        case 5:
        case 10: wynik = OdczytajCzasFEROX02Ponow(czas, aRS, t); break;
        case 6: wynik = OdczytajCzasZQPonow(czas, a, nrSer, t); break;
        case 7: {
            QByteArray odp;
            wynik = CzytajDaneRNQ020Ponow(odp, a, 32, 6, t);
            if (wynik == Kod::OK && !rnqNaCzas(odp, czas)) wynik = Kod::ZlyZegar;
            break;
        }
        case 9: wynik = OdczytajCzas3kanalyPonow(czas, aRS, t); break;
        case 11: wynik = OdczytajCzasZQTVPonow(czas, a, t); break;
        default: break;
    }
    return wynik;
}

// Sets the controller clock by type to the workstation's time, taken just before the command (czas
// is what was sent); runs beside the window. A radio controller's time follows its unlocked flash
// whatever a cancel.
int zapiszZegar(int typ, uint8_t a, int nrSer, const TParamTrans& t, QDateTime& czas) {
    czas = Zegar::teraz();
    int wynik = -1;
    switch (typ) {
        case 0: wynik = ZapiszCzasCentralkiQVDLPonow(czas, a, t); break;
        case 1:
            // A failed unlock leaves wynik at -1, and no time is sent to the controller.
            if (OdblokujFlashRadioPonow(a, t) != Kod::OK) break;
            WatekWymiany::bezPrzerwania([&] {
                // Taken again because the unlock, with its repeated tries, may have used up
                // noticeable time since the first reading of the clock.
                czas = Zegar::teraz();
                PrzerwanieWymiany::Czekaj(100);
                wynik = ZapiszCzasCentralkiRadiowejPonow(czas, a, t);
            });
            break;
        case 2: wynik = ZapiszCzasKlemposPonow(czas, a, t); break;
        case 3: wynik = ZapiszCzasCentralkiQVSAPonow(czas, a, t); break;
        case 4: wynik = ZapiszCzasKRDPonow(czas, a, t, true); break;
        case 5:
        case 10: wynik = ZapiszCzasFEROX02Ponow(czas, a, t); break;
        case 6: wynik = ZapiszCzasZQPonow(czas, a, nrSer, t); break;
        case 7: {
            // Reduces the year to what the register holds: 2024 gives 24, and a workstation clock
            // standing at 1999 gives 99 rather than a negative number.
            const int rok = czas.date().year() > 2000 ? czas.date().year() - 2000 : czas.date().year() % 100;
            QByteArray dane;
            // Each value goes out as a 16-bit register, high byte first, and the high byte is
            // always zero. 2024-03-05 14:07:30 becomes the twelve bytes 00 18 00 03 00 05 00 0E 00
            // 07 00 1E, which fill the six registers named in the call below.
            for (int v : {rok, czas.date().month(), czas.date().day(), czas.time().hour(), czas.time().minute(),
                          czas.time().second()})
                dane.append('\0').append(char(v));
            wynik = ZapiszDaneRNQ020Ponow(dane, a, 32, 6, t);
            break;
        }
        case 8:
            // A cancel during this pause leaves wynik at -1 with no command sent, so the caller
            // does not record a clock change.
            if (!PrzerwanieWymiany::Czekaj(100)) break;
            wynik = ZapiszCzasCentralkiRadiowejPonow(czas, a, t);
            break;
        case 9: wynik = ZapiszCzasCentralki3KanalyPonow(czas, a, t); break;
        case 11: wynik = ZapiszCzasZQTVPonow(czas, a, t); break;
        case 12:
        case 14:
            if (!PrzerwanieWymiany::Czekaj(100)) break;
            wynik = ZapiszCzasCentralkiOmniblocPonow(czas, a, t);
            break;
        default: break;
    }
    return wynik;
}

// The connection test's one read by type; runs beside the window.
bool testujPolaczenie(int typ, uint8_t a, int nrSer, const TParamTrans& t, const TParamTrans& tUDP) {
    // In most cases the answer's content is thrown away, since only the result code matters here.
    // Types 12 and 14 use the separate tUDP parameters; the others use t.
    QByteArray odp;
    switch (typ) {
        case 0: return OdczytajSetupQVDLPonow(odp, a, t) == Kod::OK;
        case 1: return OdczytajPamiecCentralkiRadiowejPonow(odp, 0, a, t) == Kod::OK;
        case 2: {
            TStronaKlempos s;
            return AktualnaStronaIProbkaKlemposPonow(s, a, t) == Kod::OK;
        }
        case 3: {
            TDaneQVT d;
            TDaneQVSA sa;
            return OdczytajQVSAPonow(d, sa, a, t, 1) == Kod::OK;
        }
        case 4: return OdczytajBiezaceKRDPonow(odp, a, t, true) == Kod::OK;
        case 5: {
            TDaneQVT d;
            return OdczytajBiezaceFEROXPonow(odp, d, 1, a, t) == Kod::OK;
        }
        case 6: {
            TStronaKlempos s;
            return AktualnaStronaIProbkaZQPonow(s, a, nrSer, t) == Kod::OK;
        }
        case 7: return CzytajDaneRNQ020Ponow(odp, a, 0, 2, t) == Kod::OK;
        case 8: {
            int32_t soft = 0;
            return SzukajCentralkeZigbitPonow(soft, a, t) == Kod::OK;
        }
        case 9: {
            QString soft;
            return SzukajCentralke3KanalyPonow(soft, a, t) == Kod::OK;
        }
        // An OK code is not enough for this type: the sixth byte of the answer must be the letter
        // F. The size is checked first so that index 5 exists.
        case 10: return CzytajDaneFEROXPonow(odp, a, t) == Kod::OK && odp.size() > 5 && odp[5] == 'F';
        case 11: return CzytajBiezaceZQTV16Ponow(odp, a, t) == Kod::OK;
        case 12:
        case 14: {
            uint32_t soft = 0, nr = 0;
            return OdczytajSoftOmniblocPonow(soft, nr, a, tUDP, typ) == Kod::OK;
        }
        default: return false;
    }
}
}  // namespace

// Reads the controller's clock through czytajZegar and shows it. Everything the command needs is
// copied out of the widgets first, because the lambda runs beside the window and must not touch
// them; the result goes to the fields and the label only after wymien has returned true.
void TFKonfCentralka::OdczytajCzasCentralki() {
    if (!WolnoUrzadzenie()) return;
    const int typ = Typ();
    // The same range as the cases of czytajZegar: 0 to 14 without 13.
    if (typ < 0 || typ > 14 || typ == 13) return;
    WstrzymaniePrzepytywania w;
    Klepsydra k;
    const TParamTrans t = TransUDP();
    const uint8_t a = u8(adres()), aRS = u8(AdresRS485);
    const int nrSer = IntEdit1->value();
    QDateTime czas;
    int wynik = -1;
    if (!wymien([&] { wynik = czytajZegar(typ, a, aRS, nrSer, t, czas); })) return;
    // The validity check matters for the types whose date czytajZegar passes on unchecked. When
    // either test fails, CzasCentralki and its flag keep their earlier values, and for types 2, 6
    // and 11 the label keeps its text as well.
    if (wynik == Kod::OK && czas.isValid()) {
        CzasCentralki = czas;
        jestOdczytanyCzascentr = true;
        LabelCzasCentralki->setText(QLocale().toString(czas, QLocale::ShortFormat));
    } else if (typ != 2 && typ != 6 && typ != 11) {
        LabelCzasCentralki->setText(QStringLiteral("."));
    }
}

// Sends the workstation's time through zapiszZegar, then logs the event and updates the window.
// The result code, not the return value of wymien, decides whether the device took the time; dalej
// only decides whether a failure is still worth a message.
void TFKonfCentralka::ZapiszCzasCentralki() {
    if (!WolnoUrzadzenie()) return;
    const int typ = Typ();
    if (typ < 0 || typ > 14 || typ == 13) return;
    WstrzymaniePrzepytywania w;
    Klepsydra k;
    const TParamTrans t = TransUDP();
    const uint8_t a = u8(adres());
    const int nrSer = IntEdit1->value();
    QDateTime czas;
    int wynik = -1;
    const bool dalej = wymien([&] { wynik = zapiszZegar(typ, a, nrSer, t, czas); });
    if (wynik != Kod::OK) {
        if (dalej) PokazInfo(QStringLiteral("Nie udało się ustawić czasu w centralce"));
        return;
    }
    // Recorded only once the device took the time; also when the window was closed meanwhile.
    ZapiszZdarzenieCentralki(5, EditNazwa->text());
    // This is the time that was sent, filled in by zapiszZegar; the device is not read back.
    CzasCentralki = czas;
    jestOdczytanyCzascentr = true;
    LabelCzasCentralki->setText(QLocale().toString(czas, QLocale::ShortFormat));
    // Only a controller that has a row in the database has a stored clock difference to clear.
    if (NumerWBazie > 0) ZerujRozniceCzasu(NumerWBazie);
}

// Resets the controller after a confirmation, using the command of its type. Types without such a
// command get a message and leave no event behind.
void TFKonfCentralka::SpeedButton5Click() {
    if (!WolnoUrzadzenie()) return;
    if (ZadajPytanie(QStringLiteral("UWAGA! Wykonanie tej operacji spowoduje utratę danych. Czy chcesz zresetować centralkę?")) !=
        OdpowiedzTak)
        return;
    // Checked a second time because the question may stay open for long, and another device
    // command may have begun meanwhile.
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    int wynik = Kod::OK;
    const int typ = Typ();
    // This list and the switch below must name the same types. wynik starts as OK, so a type
    // listed here but lacking a case would be logged and reported as reset although nothing was
    // sent.
    const bool jestKomenda = typ == 1 || typ == 2 || typ == 3 || typ == 4 || typ == 5 || typ == 6 || typ == 8 || typ == 9;
    bool dalej = true;
    if (jestKomenda) {
        Klepsydra k;
        const TParamTrans t = Trans();
        const uint8_t a = u8(adres());
        const int nrSer = IntEdit1->value();
        dalej = wymien([&] {
            // What follows the answer goes into the database: a close lets the try end.
            const ProbyDoKonca doKonca;
            switch (typ) {
                case 1: wynik = ResetujCentralkeRadioPonow(a, t); break;
                case 2: wynik = KasujRejestracjeKlemposPonow(a, t); break;
                case 3: wynik = ResetujQVSAPonow(a, t); break;
                case 4: wynik = ResetujKRDPonow(a, t, true); break;
                case 5: wynik = PotwierdzenieRejestryFEROX02Ponow(a, t); break;
                case 6: wynik = KasujRejestracjeZQPonow(a, nrSer, t); break;
                case 8: wynik = kasujCentralkeZigBeePonow(a, t); break;
                case 9: wynik = kasujCentralke3KanalyPonow(a, a, t); break;
                default: break;
            }
        });
        // The page bookkeeping starts again only when the device really cleared its pages (also when
        // the window was closed meanwhile).
        if ((typ == 2 || typ == 6) && wynik == Kod::OK && NumerWBazie > 0 && !DMbazy->KasujDaneCentralkiKLEMPOS(NumerWBazie))
            PokazInfo(QStringLiteral("Centralka została skasowana, ale nie udało się wyzerować jej stron w bazie danych"));
    }
    if (!jestKomenda) {
        // Nothing happened in the device, so nothing is recorded.
        PokazInfo(QStringLiteral("Ta centralka nie ma polecenia resetu."));
        return;
    }
    // A failure is not logged. If the window was closed during the command, it is not announced
    // either.
    if (wynik != Kod::OK) {
        if (dalej) PokazInfo(QStringLiteral("Błąd przy resetowaniu centralki"));
        return;
    }
    ZapiszZdarzenieCentralki(3, EditNazwa->text());
    if (dalej) PokazInfo(QStringLiteral("Centralka została zresetowana"));
}

// Tests the link with one read chosen by testujPolaczenie and reports success or the lack of
// communication.
void TFKonfCentralka::SpeedButton6Click() {
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    bool ok = false;
    {
        // The inner block ends the waiting state before the message box below is shown.
        Czekanie c;
        // A typed address is normally handled when the edit loses focus. With the focus still in
        // the edit that has not happened yet, so it is done here, before the type, parameters and
        // address are read for the test.
        if (RxSpinEditadres->hasFocus()) RxSpinEditadresChange();
        const int typ = Typ();
        if (typ < 0 || typ > 14 || typ == 13) return;
        const TParamTrans t = Trans(), tUDP = TransUDP();
        const uint8_t a = u8(adres());
        const int nrSer = IntEdit1->value();
        if (!wymien([&] { ok = testujPolaczenie(typ, a, nrSer, t, tUDP); })) return;
    }
    Czekaj(10);
    PokazInfo(ok ? QStringLiteral("Komunikacja z centralką zakończona powodzeniem") : TekstBrakuKomunikacji());
}

// Reads the firmware version and puts it in Label11. Each type delivers it differently, so each
// case turns its own answer into tekst and sets ok; the label is written afterwards, outside the
// exchange.
void TFKonfCentralka::SpeedButton13Click() {
    if (!WolnoUrzadzenie()) return;
    const int typ = Typ();
    // Types 4, 7, 11 and 13 have no case in the switch below, so the click does nothing for them.
    if (typ != 0 && typ != 1 && typ != 2 && typ != 3 && typ != 5 && typ != 6 && typ != 8 && typ != 9 && typ != 10 &&
        typ != 12 && typ != 14)
        return;
    WstrzymaniePrzepytywania w;
    const TParamTrans t = Trans(), tUDP = TransUDP();
    // Two addresses are kept because the cases differ: types 5, 10, 12 and 14 use the value in the
    // edit, the others the confirmed address.
    const uint8_t a = u8(AdresRS485), aEdycji = u8(adres());
    const int nrSer = IntEdit1->value();
    if (typ == 6) nr_seryjny_centralki = nrSer;
    QString tekst;
    bool ok = false;
    {
        Klepsydra k;
        if (!wymien([&] {
                switch (typ) {
                    case 0: {
                        QByteArray odp;
                        // Byte 17 is read below, so at least 18 bytes are required.
                        ok = OdczytajRejestryQVDLPonow(odp, a, t) == Kod::OK && odp.size() >= 18;
                        // The version is stored in hundredths in one byte: 215 is shown as 2.15.
                        // Without the cast to uint8_t, values above 127 could come out negative
                        // where char is signed.
                        if (ok) tekst = FormatWyswietlania::liczba(static_cast<uint8_t>(odp[17]) / 100.0, 2);
                        break;
                    }
                    case 1: {
                        QByteArray odp;
                        ok = RejestryErrorStatusPonow(odp, a, t) == Kod::OK && odp.size() >= 3;
                        // The version is the third byte from the end, which is why the check above
                        // asks for at least three bytes.
                        if (ok) tekst = QString::number(static_cast<uint8_t>(odp[odp.size() - 3]));
                        break;
                    }
                    case 2: {
                        TKonfigKLEMPOS kk;
                        ok = CzytajSetupKlemposPonow(kk, a, t) == Kod::OK;
                        tekst = kk.wersja;
                        break;
                    }
                    case 3: {
                        TDaneQVT d;
                        TDaneQVSA sa;
                        ok = OdczytajQVSAPonow(d, sa, a, t, 1) == Kod::OK;
                        tekst = QString::number(sa.Wersja);
                        break;
                    }
                    case 5:
                    case 10: {
                        QByteArray odp;
                        TDaneFerox fx;
                        // Reading and decoding must both succeed; the decoder runs only on an
                        // answer that was received.
                        ok = CzytajDaneFEROXPonow(odp, aEdycji, t) == Kod::OK && DekodujDaneFerox(fx, odp) == Kod::OK;
                        tekst = fx.wersja;
                        break;
                    }
                    case 6: {
                        TKonfigZQ kz;
                        ok = CzytajSetupZQPonow(kz, a, nrSer, t) == Kod::OK;
                        tekst = kz.wersja;
                        break;
                    }
                    case 8: {
                        int32_t soft = 0;
                        ok = SzukajCentralkeZigbitPonow(soft, a, t) == Kod::OK;
                        tekst = QString::asprintf("%d", soft);
                        break;
                    }
                    case 9: ok = SzukajCentralke3KanalyPonow(tekst, a, t) == Kod::OK; break;
                    case 12:
                    case 14: {
                        uint32_t soft = 0, nr = 0;
                        ok = OdczytajSoftOmniblocPonow(soft, nr, aEdycji, tUDP, typ) == Kod::OK;
                        tekst = QString::number(soft);
                        break;
                    }
                    default: break;
                }
            }))
            return;
    }
    // Some cases fill tekst even when the read failed, so ok is tested before the label is
    // touched. On failure the earlier version stays on view.
    if (!ok) return;
    Label11->setText(tekst);
    // Called only now because it follows a finished exchange and a successful version read.
    if (typ == 12 || typ == 14) OdczytajInfoLAN();
}

// Handles a new address in the edit. Depending on the type and the user's answer it is only taken
// over by the program, or also written into the device; AdresRS485 is the address the device is
// believed to answer at, and it moves only when that belief changes.
void TFKonfCentralka::RxSpinEditadresChange() {
    // During a device command the change waits for the edit's next focus loss.
    if (ladowanie || wymiana_.trwa() || RxSpinEditadres->value() == AdresRS485) return;
    const int nowy = RxSpinEditadres->value();
    const int typ = Typ();
    const bool pyta = typ == 0 || typ == 2 || typ == 3 || typ == 4 || typ == 9 || typ == 11;
    // For these types the program just starts using the new address; nothing is sent. Types
    // outside both groups leave AdresRS485 as it is.
    if (typ == 5 || typ == 10) {
        AdresRS485 = nowy;
        return;
    }
    if (!pyta) return;
    // Without the required mode, or when the user declines, the device keeps its address and only
    // the program switches to the new one.
    if (TrybPr != 1 || ZadajPytanie(QStringLiteral("Czy zmienić adres w urządzeniu?")) != OdpowiedzTak) {
        AdresRS485 = nowy;
        return;
    }
    // A command may have started while the question was open. AdresRS485 is unchanged, so it still
    // differs from the edit and the next call comes back to the question.
    if (wymiana_.trwa()) return;
    WstrzymaniePrzepytywania w;
    const TParamTrans t = Trans();
    // Every command below is sent to the old address, because the device listens there until the
    // change has been carried out.
    const uint8_t stary = u8(AdresRS485);
    // The commands of types 2 and 9 set speed and address together, so the current speed is passed
    // along to keep it unchanged.
    const int kod = KodPredkosci(ComboBox2->currentIndex());
    bool odczytano = true;
    int wynik = Kod::OK;
    bool dalej = true;
    {
        Klepsydra k;
        // The read, then the write of the changed image: a cancel may come between them, not after.
        dalej = wymien([&] {
            switch (typ) {
                case 0: {
                    QByteArray odp;
                    // Bytes 5 and 6 are replaced below, so a shorter image is refused before
                    // anything is written back.
                    if (OdczytajSetupQVDLPonow(odp, stary, t) != Kod::OK || odp.size() < 7) {
                        odczytano = false;
                        return;
                    }
                    // The address takes two bytes, high byte first: 17 becomes 0 and 17. The rest
                    // of the image goes back exactly as it was read, so the other settings
                    // survive.
                    odp[5] = char(nowy >> 8);
                    odp[6] = char(nowy & 0xFF);
                    wynik = ZapiszSetupQVDLPonow(odp, stary, t);
                    break;
                }
                case 3: {
                    QByteArray odp;
                    if (OdczytajSetupQVSAPonow(odp, stary, t) != Kod::OK) {
                        odczytano = false;
                        return;
                    }
                    // The image is decoded, only function 0, the address, is replaced, and the
                    // whole is encoded again. Starting from the device's own settings keeps the
                    // remaining functions as they were.
                    TFunkcjeQVSA f;
                    DekodujFunkcjeQVSA(odp, f);
                    f.F[0] = int16_t(nowy);
                    wynik = ZapiszSetupQVSAPonow(KodujFunkcjeQVSA(f), stary, t);
                    break;
                }
                case 4: {
                    QByteArray odp;
                    if (OdczytajSetupKRDPonow(odp, stary, t, true) != Kod::OK) {
                        odczytano = false;
                        return;
                    }
                    TFunkcjeKRD f{};
                    DekodujFunkcjeKRD(odp, f);
                    f.F[0] = int16_t(nowy);
                    wynik = ZapiszSetupKRDPonow(KodujFunkcjeKRD(f), stary, t, true);
                    break;
                }
                case 2: wynik = ZapiszPredkoscTransKLEMPOPonow(u8(kod), stary, u8(nowy), t); break;
                case 9: wynik = ZapiszPredkoscTrans3KanalyPonow(kod, stary, nowy, t); break;
                case 11: {
                    QByteArray dane;
                    // Of these six bytes only the third, the new address, varies.
                    dane.append('\x00').append('\x01').append(char(nowy)).append('\x02').append('\x05').append('\x01');
                    wynik = ZapiszPAramTransVRTSPonow(dane, stary, t);
                    break;
                }
                default: break;
            }
        });
    }
    // The setup could not be read, so no write was attempted and AdresRS485 still holds the
    // address the device uses.
    if (!odczytano) {
        if (dalej) PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    if (wynik != Kod::OK) {
        if (!dalej) return;
        PokazInfo(QStringLiteral("UWAGA! Nie udało się zmienić adresu w urządzeniu"));
        // While ladowanie is true the change handlers return at once, so putting the old address
        // back does not raise the question again. The previous value is restored afterwards, not
        // simply false.
        const bool b = ladowanie;
        ladowanie = true;
        RxSpinEditadres->setValue(AdresRS485);
        ladowanie = b;
        return;
    }
    // The device answers at its new address from now on, also when the window was closed meanwhile.
    AdresRS485 = nowy;
    if (dalej) PokazInfo(QStringLiteral("Zmiana adresu w urządzeniu zakończona"));
}

// Handles a new transmission speed for types 0 and 2. PredkoscTR is the index of the speed in use;
// the list is set back to it whenever a change is refused or fails while the window stays open.
void TFKonfCentralka::ComboBox2Change() {
    const int typ = Typ();
    const int nowy = ComboBox2->currentIndex();
    if (ladowanie || (typ != 0 && typ != 2) || nowy == PredkoscTR) return;
    // Setting the index may call this very method again, so ladowanie is raised around it to make
    // that call return at once.
    const auto wroc = [this] {
        const bool b = ladowanie;
        ladowanie = true;
        ComboBox2->setCurrentIndex(PredkoscTR);
        ladowanie = b;
    };
    // No second device command while one is under way.
    if (wymiana_.trwa()) {
        wroc();
        return;
    }
    const int kod = KodPredkosci(nowy);
    // KodPredkosci answers 100 for a speed the controller cannot use; this is caught before the
    // user is asked anything.
    if (kod == 100) {
        PokazInfo(QStringLiteral("Centralka nie obsługuje tej prędkości transmisji"));
        wroc();
        return;
    }
    // Here too only the program's own speed changes, and the device is left alone.
    if (TrybPr != 1 || ZadajPytanie(QStringLiteral("Czy zmienić prędkość transmisji w urządzeniu?")) != OdpowiedzTak) {
        PredkoscTR = nowy;
        return;
    }
    if (wymiana_.trwa()) {
        wroc();
        return;
    }
    WstrzymaniePrzepytywania w;
    TParamTrans t = Trans();
    // The list already shows the new speed, but the device still listens at the old one, so the
    // command has to go out at PredkoscTR.
    t.predkosc = PredkoscTR;
    const uint8_t a = u8(adres()), aRS = u8(AdresRS485);
    bool odczytano = true;
    int wynik = Kod::OK;
    bool dalej = true;
    {
        Klepsydra k;
        dalej = wymien([&] {
            if (typ == 2) {
                // The same command as in the address change, this time with the old and the new
                // address equal, so that only the speed is altered.
                wynik = ZapiszPredkoscTransKLEMPOPonow(u8(kod), a, a, t);
                return;
            }
            QByteArray odp;
            // Bytes 7 and 8 are replaced below, hence the minimum of nine.
            if (OdczytajSetupQVDLPonow(odp, aRS, t) != Kod::OK || odp.size() < 9) {
                odczytano = false;
                return;
            }
            // The speed code is stored high byte first: a code of 300 would become 1 and 44.
            odp[7] = char(kod >> 8);
            odp[8] = char(kod & 0xFF);
            wynik = ZapiszSetupQVDLPonow(odp, a, t);
        });
    }
    if (!odczytano) {
        // With the window closed there is neither anyone to tell nor a list worth setting back.
        if (!dalej) return;
        PokazInfo(TekstBrakuKomunikacji());
        wroc();
        return;
    }
    if (wynik != Kod::OK) {
        if (!dalej) return;
        PokazInfo(QStringLiteral("UWAGA! Nie udało się zmienić prędkość transmisji w urządzeniu"));
        wroc();
        return;
    }
    // The device talks at the new speed from now on, also when the window was closed meanwhile.
    PredkoscTR = nowy;
    if (dalej) PokazInfo(QStringLiteral("Zmiana prędkość transmisji w urządzeniu zakończona"));
}

namespace {
// Reads the four areas (Klempos commands for type 2, radio commands otherwise), beside the window;
// false at the first failure. `poObszarze` (areas 0 to 2) is handed to the window's thread.
bool czytajObszary(int typ, uint8_t a, const TParamTrans& t, std::array<QByteArray, 4>& o,
                   const std::function<void(int)>& poObszarze = {}) {
    // Areas are read in order 0 to 3. After a failure the earlier entries of o may already be
    // filled, so callers must use o only when the result is true.
    for (int i = 0; i < 4; ++i) {
        QByteArray odp;
        if (typ == 2) {
            // The area's data start after six leading bytes, so an answer must hold those and at
            // least 88 more; a shorter one would yield a truncated area.
            if (CzytajKonfiguracjeKlemposPonow(odp, u8(i), a, t) != Kod::OK || odp.size() < 6 + 88) return false;
            o[i] = odp.mid(6, ObszaryCentralki::DlugoscKlempos);
        } else {
            if (OdczytajPamiecCentralkiRadiowejPonow(odp, u8(i), a, t) != Kod::OK || odp.size() < 6 + 512) return false;
            o[i] = odp.mid(6, ObszaryCentralki::DlugoscRadio);
        }
        // The pause and the progress report come between areas, so three times in all and not
        // after the last. A cancel during a pause ends the whole read as failed.
        if (i < 3) {
            if (!PrzerwanieWymiany::Czekaj(200)) return false;
            // The queued call runs later in the thread of qApp, as widgets require. The lambda
            // holds its own copies of poObszarze and i, because this function may have gone on or
            // returned by then.
            if (poObszarze) QMetaObject::invokeMethod(qApp, [poObszarze, i] { poObszarze(i); }, Qt::QueuedConnection);
        }
    }
    return true;
}
}  // namespace

// Saves the controller's memory to a file: the file is chosen first, then the four areas are read,
// stored in the database and written out.
void TFKonfCentralka::SpeedButton3Click() {
    if (!WolnoUrzadzenie()) return;
    const QString plik = PlikObrazuDoZapisu();
    if (plik.isEmpty()) return;
    if (!ZapiszCentralke()) return;
    // The file dialog and the saving above may have taken a while, so the device has to be free
    // again at this point.
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    std::array<QByteArray, 4> o;
    bool ok = false;
    {
        Klepsydra k;
        Czekanie c;
        const int typ = Typ();
        const uint8_t a = u8(adres());
        const TParamTrans t = Trans();
        if (!wymien([&] { ok = czytajObszary(typ, a, t, o); })) return;
    }
    if (!ok) {
        PokazInfo(QStringLiteral("Nie udało się odczytać konfiguracji centralki"));
        return;
    }
    // What the controller holds now is also what its schemes and the calibration read back.
    DMbazy->ZapiszDoBazyDaneCentr(NumerWBazie, o);
    QApplication::processEvents();
    QString powod;
    // The condition is evaluated before either text is built, so powod already holds the reason
    // when the failure message uses it.
    PokazInfo(ZapiszObszaryCentralki(plik, o[0], o[1], o[2], o[3], &powod)
                  ? QStringLiteral("Konfiguracja centralki została zapisana")
                  : QStringLiteral("Nie udało się zapisać konfiguracji centralki do pliku %1: %2").arg(plik, powod));
}

// Writes a saved memory image back into the controller. The file is loaded completely before
// anything is sent, so an unreadable file leaves the device untouched.
void TFKonfCentralka::SpeedButton4Click() {
    if (!WolnoUrzadzenie()) return;
    const QString plik = PlikObrazuDoOdczytu();
    if (plik.isEmpty()) return;
    if (ZadajPytanie(QStringLiteral("Czy chcesz przywrócić zapisaną konfigurację centralki?")) != OdpowiedzTak) return;
    if (!ZapiszCentralke()) return;
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    bool blad = false;
    bool dalej = true;
    {
        Klepsydra k;
        Czekanie c;
        std::array<QByteArray, 4> o;
        const int typ = Typ();
        // The expected length of each area depends on the type, radio for type 1 and Klempos
        // otherwise, matching the choice of write command further down.
        if (!WczytajObszaryCentralki(plik, o[0], o[1], o[2], o[3],
                                     typ == 1 ? ObszaryCentralki::DlugoscRadio : ObszaryCentralki::DlugoscKlempos)) {
            ZamknijKomunikatNiemodalny();
            PokazInfo(QStringLiteral("Brak zapisanej konfiguracji czujnika"));
            return;
        }
        ZapiszZdarzenieCentralki(4, EditNazwa->text());
        const TParamTrans t = Trans();
        const uint8_t a = u8(adres());
        // Tells a cancel in the first pause, when nothing was sent, from a write that has begun.
        // Only in the second case may the database take over the areas from the file.
        bool zaczete = false;
        dalej = wymien([&] {
            // A cancel still counts in the pause before anything is sent; once the controller's memory
            // is being written, every area is written.
            if (!PrzerwanieWymiany::Czekaj(1000)) return;
            zaczete = true;
            WatekWymiany::bezPrzerwania([&] {
                if (typ == 1) {
                    OdblokujFlashRadioPonow(a, t);
                    PrzerwanieWymiany::Czekaj(1000);
                }
                // A failed area does not stop the loop; blad remembers it for the message at the
                // end.
                for (int i = 0; i < 4; ++i) {
                    // No pause before area 0: the wait before the start, or the one after the
                    // unlock, has just passed.
                    if (i > 0) PrzerwanieWymiany::Czekaj(1000);
                    const int wynik = typ == 1 ? ZapiszPamiecCentralkiRadiowejPonow(o[i], u8(i), a, t)
                                               : ZapiszKonfiguracjeKlemposPonow(o[i], u8(i), a, t);
                    if (wynik != Kod::OK) blad = true;
                }
            });
        });
        if (zaczete) DMbazy->ZapiszDoBazyDaneCentr(NumerWBazie, o);
    }
    if (!dalej) return;
    PokazInfo(blad ? QStringLiteral("Nie udało się zapisać konfiguracji centralki")
                   : QStringLiteral("Konfiguracja została wprowadzona do centralki"));
}

// Reads the four areas from the device with a progress bar and hands them to
// SynchronizujCzujnikiKlempos, which brings the sensor rows in line.
void TFKonfCentralka::OdczytajKonfiguracjeKlempos() {
    if (!ZapiszCentralke()) return;
    if (!WolnoUrzadzenie()) return;
    WstrzymaniePrzepytywania w;
    Klepsydra k;
    // The bar starts at 1 of 5, and the callback below moves it to 2, 3 and 4 after areas 0, 1 and
    // 2.
    UstawPostep(1, 5, QString());
    // Its destructor hides the bar on every way out of the method, the early returns included.
    struct Ukryj {
        ~Ukryj() { PasekPostepu()->hide(); }
    } ukryj;
    std::array<QByteArray, 4> o;
    bool ok = false;
    const uint8_t a = u8(adres());
    const TParamTrans t = Trans();
    if (!wymien([&] { ok = czytajObszary(2, a, t, o, [](int i) { UstawPostep(i + 2, 5, QString()); }); })) return;
    if (!ok) {
        PokazInfo(QStringLiteral("Nie udało się odczytać konfiguracji centralki"));
        return;
    }
    // The areas are joined in the order 0 to 3, giving one block from which the sensor table is
    // taken.
    SynchronizujCzujnikiKlempos(o[0] + o[1] + o[2] + o[3], NumerWBazie, Trans());
    UstawAktywnoscPulpitu();
}

// Matches the sensor rows of controller nr with the table in its memory. All its rows are first
// made inactive, then each sensor in the table is added or updated and made active again, so rows
// of sensors no longer in the table end up inactive but are not deleted.
void TFKonfCentralka::SynchronizujCzujnikiKlempos(const QByteArray& obszary, int nr, TParamTrans t) {
    TKonfigKLEMPOS kk;
    const uint8_t a = u8(adres());
    int wynik = -1;
    // Without the firmware version it is unknown how the rows are to be numbered, so nothing in
    // the database is changed.
    if (!wymien([&] { wynik = CzytajSetupKlemposPonow(kk, a, t); }) || wynik != Kod::OK) return;
    bool liczba = false;
    // A version that is not a whole number, such as an empty text or "1.6", counts as 0 and so as
    // the older kind; " 16 " is trimmed and counts as the newer one.
    int wersja = kk.wersja.trimmed().toInt(&liczba);
    if (!liczba) wersja = 0;
    const bool nowe = wersja >= 16;
    // The rows follow the controller as far as the database takes them; what it did not take is said,
    // with the first reason, and the next read of the configuration brings the rest in line. A sensor
    // whose row cannot be read gets no new one, which might duplicate it.
    QString blad;
    // Keeps only the first reason; an empty one is replaced by a general text, so blad is
    // non-empty exactly when something failed.
    const auto nieudane = [&blad](const QString& powod) {
        if (blad.isEmpty()) blad = powod.isEmpty() ? QStringLiteral("błąd zapisu") : powod;
    };
    // The error object may stay null even though the write failed, hence the check before its text
    // is taken.
    const auto zapis = [&](ZapytanieBazy& q) {
        std::unique_ptr<BladBazy> b;
        if (!WykonajZapisZBledem(q, b)) nieudane(b ? b->komunikat() : QString());
    };
    // The second update runs only for newer firmware and only if the first succeeded. It sets the
    // old positions to -1 before the table's positions are assigned, so a sensor that is gone does
    // not keep a position another one now holds. If either update fails, the loop is not started.
    if (!uniwersalne(QStringLiteral("update czujniki set AKTYWNY=0 where PODLDOCENTRLI=1 and NR_CENTRALKI= :NR"), {{"NR", nr}}) ||
        (nowe && !uniwersalne(QStringLiteral("update czujniki set NR_W_CENTRALCE=-1 where PODLDOCENTRLI=1 and NR_CENTRALKI= :NR"),
                              {{"NR", nr}}))) {
        PokazInfo(QStringLiteral("Nie udało się zapisać czujników centralki w bazie danych."));
        return;
    }
    for (const WpisKlempos& e : TabelaKlempos(obszary)) {
        QString powod;
        // Three outcomes: no value when the lookup failed, -1 when the sensor has no row yet,
        // otherwise the number of its row.
        const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr, e.nrSeryjny, nowe, &powod);
        if (!jest) {
            nieudane(powod);
            continue;
        }
        int nrCzujnika = *jest;
        if (*jest == -1) {
            // After a cancel the rows are still brought in line, with the interval of a failed read.
            int32_t c = 15;
            // No further exchange is started once one has been cancelled; the default set above is
            // used.
            if (!wymiana_.przerwany()) {
                wymien([&] {
                    // A cancelled pause skips the read. The default is assigned again because a
                    // failed read may have changed c.
                    if (!PrzerwanieWymiany::Czekaj(100) || OdczytCzestotliwosciKlemposPonow(c, a, t) != Kod::OK) c = 15;
                });
            }
            TDaneCzujnika d;
            // No row number exists yet; zapiszCzujnik returns the one given to the new row.
            d.nr_czujnika = -1;
            d.nazwa = QStringLiteral("Czujnik %1").arg(e.nrSeryjny);
            d.typ_czujnika = 7;
            d.port = NrPortu();
            d.trans = ComboBox2->currentIndex();
            d.coilerej = c;
            d.DoCentrli = 1;
            d.Nr_centr = nr;
            d.aktywny = 1;
            d.jedn1 = 0;
            d.jedn2 = 2;
            // The two kinds of firmware fill these columns differently. For address 5 and serial
            // number 12345, the newer one gets 0 here and 5 in NR_W_CENTRALCE, the older one gets
            // 5 here and 12345 there.
            d.adresRS = nowe ? 0 : e.adres;
            d.NR_W_CENTRALCE = nowe ? e.adres : e.nrSeryjny;
            nrCzujnika = DMbazy->zapiszCzujnik(d);
            // Without a row number neither the parameters nor the activation below could be tied
            // to a sensor, so the loop goes on to the next entry.
            if (nrCzujnika <= 0) {
                nieudane(QStringLiteral("nie dodano czujnika %1").arg(e.nrSeryjny));
                continue;
            }
            // A database error is noted and caught for this one sensor, so the remaining entries
            // of the table are still processed.
            try {
                ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZapiszParametry"));
                q.ustawParametr(QStringLiteral("DATA_PRODUKCJI"), QString());
                q.ustawParametr(QStringLiteral("NUMER_URZADZENIA"), QString());
                q.ustawParametr(QStringLiteral("NUMER_SERYJNY"), QString::number(e.nrSeryjny));
                q.ustawParametr(QStringLiteral("WERSJA_PROGRAMU"), QString());
                q.ustawParametr(QStringLiteral("nr_czujnika"), nrCzujnika);
                zapis(q);
            } catch (const BladBazy& b) {
                nieudane(b.komunikat());
            }
        } else {
            if (!DMbazy->UstawAktywny(nr, e.nrSeryjny, nowe)) nieudane(QString());
            try {
                // The query depends on the firmware kind, since the address from the table belongs
                // in a different column for each, as with a new row above.
                ZapytanieBazy& q =
                    DMbazy->zapytanie(nowe ? QStringLiteral("qUstawAdresRSKlemposNowy") : QStringLiteral("qUstawAdresRSKlempos"));
                q.ustawParametr(QStringLiteral("adres"), e.adres);
                q.ustawParametr(QStringLiteral("nr"), *jest);
                zapis(q);
            } catch (const BladBazy& b) {
                nieudane(b.komunikat());
            }
        }
        // Undoes the deactivation from the start for this row, found by its own number. It serves
        // both new and existing rows, and runs even if storing the parameters or the address
        // failed.
        if (!uniwersalne(QStringLiteral("update czujniki set AKTYWNY=1 where NR_CZUJNIKA= :NR"), {{"NR", nrCzujnika}}))
            nieudane(QString());
    }
    // Failures are reported once, after the whole table has been gone through, rather than with a
    // message for each sensor.
    if (!blad.isEmpty())
        PokazInfo(QStringLiteral("Nie udało się zapisać w bazie danych wszystkich czujników centralki (%1). Proszę "
                                 "ponownie odczytać konfigurację.")
                      .arg(blad));
}
