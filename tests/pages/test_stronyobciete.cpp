// Pages and records cut at every length: each page decoder refuses a page while it is too short and,
// from the length it accepts on, decodes exactly what the whole page gives; each record of a page of
// records is there exactly when its bytes are, and then as in the whole page. The debug build stops
// on any read past the end.

#include "alarmycentralki.h"
#include "blokgsmklempos.h"
#include "blokkrd.h"
#include "obciecia.h"
#include "rekordomnibloc.h"
#include "rekordysterownikow.h"
#include "stronaradio.h"
#include "stronavj.h"
#include "stronyrejestratorow.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

QByteArray Bajty(std::initializer_list<int> b) {
    QByteArray w;
    for (int v : b) w.append(char(uint8_t(v)));
    return w;
}

QString Wiersze(const TabelaDanych& t) {
    QStringList l;
    for (const WierszDanych& w : t)
        l << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(w.czas.toString(Qt::ISODate))
                 .arg(w.temp)
                 .arg(w.wilg)
                 .arg(w.adresrs.value_or(-1))
                 .arg(w.jednostka.value_or(-1))
                 .arg(w.alarm.value_or(-1));
    return l.join(QLatin1Char('|'));
}
QString Wiersze(const TabelaDrzwi& t) {
    QStringList l;
    for (const WierszDrzwi& w : t) l << w.data.toString(Qt::ISODate) + QString::number(w.drzwi);
    return l.join(QLatin1Char('|'));
}

// A page decoder with the usual result: 0 taken, anything else refused.
template <class F>
DekoderObciecia Strona(F f) {
    return [f](const QByteArray& t) -> std::optional<QString> {
        TabelaDanych tab;
        int interwal = -1;
        if (f(t, tab, interwal) != 0) return std::nullopt;
        return Wiersze(tab) + QString::number(interwal);
    };
}

std::vector<PrzypadekObciecia> Strony() {
    std::vector<PrzypadekObciecia> p;
    // ZQ and Klempos: header at 7, 4-byte entries from 15, channel 0 ends the page.
    QByteArray zq(15 + 4 * 64 + 2, '\x11');
    zq.replace(7, 7, Bajty({24, 6, 10, 8, 0, 5, 0}));
    zq.replace(15, 20, Bajty({3, 0, 215, 45, 0x84, 0xFF, 0xCC, 0xB2, 3, 0, 216, 46, 0x4B, 0, 1, 0, 0, 0, 0, 0}));
    p.push_back({"ZQ page", zq, Strona(DekodujStroneZQ)});
    p.push_back({"Klempos page", zq, Strona(DekodujStroneKlempo)});
    QByteArray pelnaZQ = zq;  // no end mark: all 64 entries
    for (int k = 0; k < 64; ++k) pelnaZQ.replace(15 + 4 * k, 4, Bajty({1 + k % 20, 0, 100 + k, 40}));
    p.push_back({"ZQ page without an end mark", pelnaZQ, Strona(DekodujStroneZQ)});
    QByteArray zqtv(15 + 48 * 5 + 2, '\0');
    zqtv.replace(7, 8, Bajty({24, 6, 10, 8, 0, 0, 0, 5}));
    for (int j = 0; j < 80; j += 3) zqtv.replace(15 + 3 * j, 3, Bajty({1, 0, 200 + j}));
    p.push_back({"ZQTV page", zqtv, Strona(DekodujStroneZQTV)});
    QByteArray dw(14 + 3 * 81 + 2, '\0');
    dw.replace(5, 8, Bajty({24, 6, 10, 8, 0, 0, 0, 60}));
    for (int j = 0; j < 81; ++j) dw.replace(14 + 3 * j, 3, Bajty({215 + j, 0, 45}));
    p.push_back({"data logger page", dw, Strona(DekodujStroneDW)});

    // Sensor pages of types 18, 21 and 23.
    QByteArray vj(80, '\0');
    vj.replace(21, 6, Bajty({24, 6, 0x8A, 8, 0, 5}));
    QByteArray sloty = vj;
    sloty.replace(27, 21, Bajty({0, 0xD7, 45, 0, 0x1E, 0x81, 0xFF, 0xCC, 101, 0xFF, 0xFF, 0xFF, 1, 0x2C, 0x82, 0xF4, 0x48,
                                  50, 0, 0x10, 20}));
    QByteArray licznik = vj;
    licznik[9] = char(RodzajStronyLicznik);
    for (int i = 0; i < 13; ++i) licznik.replace(27 + 4 * i, 4, Bajty({0, 0, 1, i * 10}));
    for (const QByteArray& s : {sloty, licznik})
        p.push_back({"VJ page", s, [](const QByteArray& t) -> std::optional<QString> {
                         TabelaDanych tab;
                         TabelaDrzwi drzwi;
                         int interwal = -1;
                         if (DekodujStroneVJ(t, tab, drzwi, interwal, 26, 24) != 0) return std::nullopt;
                         return Wiersze(tab) + Wiersze(drzwi) + QString::number(interwal);
                     }});

    // Radio flash pages, new and old header, inside a device answer.
    QByteArray radio(PoczatekStronyWOdpowiedzi + DlugoscStronyRadio + 2, '\0');
    radio.replace(PoczatekStronyWOdpowiedzi, 14,
                  Bajty({0, 24, 0x65, 0x20, 0, 0x80 | 45, 0, 215, 1, 2, 0x41, 0x82, 0xC3, 0x05}));
    QByteArray stary = radio;
    stary.replace(PoczatekStronyWOdpowiedzi, 14, Bajty({8, 10, 6, 24, 0, 45, 215, 0, 1, 2, 0x41, 0x82, 0xC3, 0x05}));
    for (const QByteArray& s : {radio, stary})
        p.push_back({"radio page", s, [](const QByteArray& t) -> std::optional<QString> {
                         TabelaDanych tab;
                         InfoStronyRadio info;
                         if (DekodujStroneRadio(t, &tab, PoczatekStronyWOdpowiedzi, info, 5, -5, false) != 0)
                             return std::nullopt;
                         return Wiersze(tab) + QStringLiteral(" %1 %2").arg(info.nr_strony).arg(info.format);
                     }});

    // Controller alarm table in both layouts; a table too short leaves every entry empty.
    QByteArray alarmy(DlugoscTabeliAlarmowCentralki, '\0');
    for (int k = 0; k < IloscAlarmowCentralki; ++k)
        alarmy.replace(DlugoscWpisuAlarmuCentralki * k, DlugoscWpisuAlarmuCentralki,
                       Bajty({0, 60 + k, 1, 0, 0xD7, 0xFF, 0x38, 1, 3, 0x57, 1, 0x31, k + 1}));
    for (bool calkowite : {false, true})
        p.push_back({"alarm table", alarmy, [calkowite](const QByteArray& t) -> std::optional<QString> {
                         TUstawieniaAlarmowCentralki tab{};
                         calkowite ? DekodujUstawieniaAlarmowInt(t, tab) : DekodujUstawieniaAlarmow(t, tab);
                         QStringList l;
                         for (const WpisAlarmuCentralki& w : tab)
                             l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                                      .arg(w.nr_czujnika)
                                      .arg(w.opoznienie)
                                      .arg(w.alarmT)
                                      .arg(w.alarmH)
                                      .arg(w.tMax)
                                      .arg(w.tMin)
                                      .arg(w.hMax)
                                      .arg(w.hMin);
                         if (tab[0].opoznienie == 0) return std::nullopt;
                         return l.join(QLatin1Char('|'));
                     }});

    // The Klempos GSM block; too short a block leaves the record as it was.
    EdycjaGSMKlempos e;
    e.wysylac = true;
    e.pin = "1234";
    e.centrum = "+48601000111";
    e.maxSMS = 20;
    // The ninth line stands for the settings, and the tenth number stays empty: a 140-byte block (one
    // short) is taken with that slot cut.
    e.telefony = {"+48600100200", "600300400", "", "", "", "", "", "+48600999888"};
    e.raporty = true;
    e.tryb = 1;
    e.godzina = 8;
    QByteArray blok;
    EXPECT_TRUE(ZbudujBlokGSMKlempos(blok, e));
    p.push_back({"Klempos GSM block", blok, [](const QByteArray& t) -> std::optional<QString> {
                     TDaneGSMKLEMPOS d;
                     d.PIN = QStringLiteral("untouched");
                     DekodujDaneGSMCentralki(t, d);
                     if (d.PIN == QLatin1String("untouched")) return std::nullopt;
                     QStringList l{d.typ, d.PIN, d.centrum};
                     for (const QString& n : d.telefony) l << n;
                     return l.join(QLatin1Char('|')) + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9")
                                                             .arg(d.ilosc_czujnikow)
                                                             .arg(d.wysylacGSM)
                                                             .arg(d.maxSMS)
                                                             .arg(d.tryb_powiadomien)
                                                             .arg(d.godzina_wyslania)
                                                             .arg(d.poczatek_zakresu)
                                                             .arg(d.koniec_zakresu)
                                                             .arg(d.co_ile_godzin)
                                                             .arg(d.power_off_info);
                 }});
    return p;
}

TEST(StronyObciete, DekoderOdrzucaKrotkaStroneIOdSwojejDlugosciDajeToCoCala) { SprawdzObciecia(Strony()); }

// Pages of records: record j is there exactly when its bytes are, and then as in the whole page.
TEST(StronyObciete, RekordJestGdyJegoBajtySaWStronie) {
    QByteArray strona(9 + 11 * 24 + 2, '\0');
    for (int i = 0; i < strona.size(); ++i) strona[i] = char(1 + (i * 7) % 250);
    const struct {
        const char* opis;
        int poczatek, dlugosc, ile;
        std::function<std::optional<QString>(const QByteArray&, int)> dekoduj;
    } rodzaje[] = {
        {"QVDL", 10, 8, RekordowQVDLNaStronie,
         [](const QByteArray& t, int j) -> std::optional<QString> {
             RekordQVDL r;
             if (!DekodujRekordQVDL(t, j, 8, 2, 1, r)) return std::nullopt;
             return QStringLiteral("%1 %2 %3 %4 %5").arg(r.pominiety).arg(r.drzwi).arg(r.czas.toString()).arg(r.temp).arg(r.wilg);
         }},
        {"QVSA", 9, 11, RekordowQVSANaStronie,
         [](const QByteArray& t, int j) -> std::optional<QString> {
             RekordQVSA r;
             if (!DekodujRekordQVSA(t, j, true, r)) return std::nullopt;
             return QStringLiteral("%1 %2 %3 %4 %5").arg(r.czas.toString()).arg(r.temp1).arg(r.wilg1).arg(r.temp2).arg(r.wartosc2);
         }},
        {"FEROX", 9, 11, RekordowFEROXNaStronie,
         [](const QByteArray& t, int j) -> std::optional<QString> {
             RekordFEROX r;
             if (!DekodujRekordFEROX(t, j, r)) return std::nullopt;
             return QStringLiteral("%1 %2 %3 %4 %5").arg(r.pominiety).arg(r.czas.toString()).arg(r.kanal[0]).arg(r.kanal[2]).arg(r.stan);
         }},
        {"FEROX-70", 9, 11, RekordowFEROXNaStronie,
         [](const QByteArray& t, int j) -> std::optional<QString> {
             RekordFEROX r;
             if (!DekodujRekordFEROX70(t, j, r)) return std::nullopt;
             return QStringLiteral("%1 %2 %3 %4 %5").arg(r.pominiety).arg(r.czas.toString()).arg(r.kanal[0]).arg(r.kanal[1]).arg(r.stan);
         }},
    };
    for (const auto& r : rodzaje) {
        SCOPED_TRACE(r.opis);
        for (int n = 0; n <= strona.size(); ++n) {
            const QByteArray obcieta = strona.left(n);
            for (int j = 0; j <= r.ile + 1; ++j) {
                const std::optional<QString> w = r.dekoduj(obcieta, j);
                const bool jest = j >= 1 && r.poczatek + r.dlugosc * j <= n;
                ASSERT_EQ(w.has_value(), jest) << "record " << j << " of " << n << " bytes";
                if (jest) EXPECT_EQ(w, r.dekoduj(strona, j)) << "record " << j << " of " << n << " bytes";
            }
        }
    }
}

// The decoders that read what there is (an Omnibloc record pads a short text, a KRD block decodes
// its whole records): a cut of every length is read without a byte past its end, and the whole
// record decodes as before.
TEST(StronyObciete, DekoderCzesciowyCzytaTylkoBajtyStrony) {
    QByteArray rekord(DlugoscRekorduStronyOmnibloc, '\0');
    rekord.replace(0, 19, Bajty({1, 0, 30, 8, 10, 6, 24, 1, 0xD7, 0, 0xC7, 1, 0, 0, 1, 0, 0xD7, 0, 0xC7}));
    for (int n = 0; n <= rekord.size(); ++n) {
        TabelaDanych dane;
        TabelaDrzwi drzwi;
        std::optional<RejestracjaPojazdu> pojazd;
        const int wynik = DekodujRekordOmnibloc(rekord.left(n), dane, drzwi, 0, 2, true, pojazd);
        if (n == rekord.size()) {
            EXPECT_EQ(wynik, 0) << "the whole wired record";
            EXPECT_EQ(dane.size(), 1u);
        }
    }

    const QByteArray krd = Bajty({0x20, 0x20, 0xCA, 0x98, 5, 0, 0x80, 215, 0xC0, 52, 0xBF, 0, 0x80, 0, 0, 0, 0x80, 10});
    TFunkcjeKRD f;
    for (int n = 0; n <= krd.size(); ++n) {
        TabelaKanalow tab;
        DekodujStroneKRD(krd.left(n), tab, f, nullptr, 1);
        EXPECT_LE(tab.size(), size_t(n / 2)) << n;
    }
}

}  // namespace
