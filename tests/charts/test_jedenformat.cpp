// One value, one text: stored values whose decimal is a half (binary just below it) and computed
// means with three and more decimals go through every group report type, the text and XML exports,
// the printout's rows and summary, the chart's statistics line, the common chart's legend and the
// lists, and each shows the text of one rounding from its exact decimal, half away from zero.

#include "listaczujnikow.h"
#include "listarejestracji.h"
#include "stanowiskolist.h"
#include "wydrukgrupy.h"
#include "wykres.h"
#include "wykreswspolny.h"

#include <QLabel>
#include <qcustomplot.h>

namespace {
class JedenFormat : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        // A: temperature and humidity; B and C: the same thousandths half, positive and negative;
        // D: two decimals (unit 18).
        const char* nazwy[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            Czujnik c;
            c.nr = i + 1;
            c.nazwa = QString::fromLatin1(nazwy[i]);
            c.sort = i + 1;
            c.ostT = 4.35;
            dodajCzujnik(c);
        }
        sql("update czujniki set jedn_temp = 18 where nr_czujnika = 4");
        const double t[4][3] = {{4.35, 4.05, 3.15}, {4.25, 4.24, 4.25}, {-4.25, -4.24, -4.25}, {4.25, 4.24, 4.25}};
        const QVariant h[3] = {45.5, 44.5, 46.5};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) dodajOdczyt(i + 1, chwila(k), t[i][k], i == 0 ? h[k] : QVariant());
    }
    // 08:01, 08:03 and 08:05: one step of 15 minutes from 08:00.
    static QDateTime chwila(int k) { return QDateTime(QDate(2026, 3, 10), QTime(8, 1 + 2 * k)); }
    static QDateTime od() { return QDateTime(QDate(2026, 3, 10), QTime(8, 0)); }
    static QDateTime do_() { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); }

    TFwydrukGrupy grupa(int tryb) {
        TFwydrukGrupy f;
        EXPECT_TRUE(f.WypelnijDanymi(SkladRaportu::Czujniki({1, 2, 3, 4}), od(), do_(), tryb, 15));
        f.RxMemoryData1.sortuj();
        return f;
    }
    // The value texts of each XML record, channels joined by blanks.
    static QStringList xml(const TFwydrukGrupy& f) {
        QStringList w;
        QString r;
        for (const QString& l : QString::fromLatin1(f.XmlEksportu()).split(QStringLiteral("\r\n"))) {
            if (l == QLatin1String("<pomiary>")) r.clear();
            if (l.startsWith(QLatin1String("<wartosc>"))) r += (r.isEmpty() ? "" : " ") + l.mid(9, l.size() - 19);
            if (l == QLatin1String("</pomiary>")) w << r;
        }
        return w;
    }
    // The text export's value lines without the time, channels joined by blanks.
    static QStringList tekst(const TFwydrukGrupy& f) {
        QStringList w = QString::fromLatin1(f.TekstEksportu()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
        for (QString& l : w) l = l.section(QLatin1Char('\t'), 1, -2).replace(QLatin1Char('\t'), QLatin1Char(' '));
        return w;
    }
    // The printout's value fields of each row.
    static QStringList wydruk(const TFwydrukGrupy& f) {
        const WydrukPasmowy w = f.Wydruk();
        QStringList wynik;
        for (int i = 0; i < w.liczbaWierszy(); ++i) {
            QStringList pola;
            for (const PoleWydruku& p : w.wiersz(i).pola.mid(2)) pola << p.tekst;
            wynik << pola.join(QLatin1Char(' '));
        }
        return wynik;
    }
    static QString podsumowanie(const TFwydrukGrupy& f) {
        return f.zmiennaWydruku(QStringLiteral("WS")).replace('\n', ' ') + " | " +
               f.zmiennaWydruku(QStringLiteral("WMAX")).replace('\n', ' ') + " | " +
               f.zmiennaWydruku(QStringLiteral("WMIN")).replace('\n', ' ');
    }
};
}  // namespace

TEST_F(JedenFormat, EveryReportTypeRoundsEachCellAndSummaryOnceInEveryOutput) {
    // Channels: A, A humidity ("%0.0f"), B, C, D ("%2.2f"). The text export writes "%1.1f" throughout.
    struct Przypadek {
        int tryb;
        QStringList komorki;   // XML and printout, by each channel's pattern
        QStringList tekst;     // text export
        const char* podsumowanie;
    };
    const Przypadek przypadki[] = {
        {0, {"4,4 46 4,3 -4,3 4,25", "4,1 45 4,2 -4,2 4,24", "3,2 47 4,3 -4,3 4,25"},
         {"4,4 45,5 4,3 -4,3 4,3", "4,1 44,5 4,2 -4,2 4,2", "3,2 46,5 4,3 -4,3 4,3"},
         "3,9 46 4,2 -4,2 4,25 | 4,4 47 4,3 -4,2 4,25 | 3,2 45 4,2 -4,3 4,24"},
        // Means 3.85 (a half exactly), 45.5 and 4.24666...: never through hundredths (4.25 would give
        // 4,3). The summary is that of the readings, as for every sample.
        {1, {"3,9 46 4,2 -4,2 4,25"}, {"3,9 45,5 4,2 -4,2 4,2"},
         "3,9 46 4,2 -4,2 4,25 | 4,4 47 4,3 -4,2 4,25 | 3,2 45 4,2 -4,3 4,24"},
        {2, {"3,2 45 4,2 -4,3 4,24"}, {"3,2 44,5 4,2 -4,3 4,2"},
         "3,9 45 4,2 -4,3 4,24 | 4,4 46 4,3 -4,3 4,25 | 3,2 45 4,2 -4,3 4,24"},
        {3, {"4,4 47 4,3 -4,2 4,25"}, {"4,4 46,5 4,3 -4,2 4,3"},
         "4,4 46 4,3 -4,2 4,25 | 4,4 47 4,3 -4,2 4,25 | 4,4 46 4,3 -4,3 4,25"},
        {4, {"4,4 46 4,3 -4,3 4,25"}, {"4,4 45,5 4,3 -4,3 4,3"},
         "4,4 46 4,3 -4,3 4,25 | 4,4 46 4,3 -4,3 4,25 | 4,4 46 4,3 -4,3 4,25"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        const TFwydrukGrupy f = grupa(p.tryb);
        ASSERT_EQ(f.RxMemoryData1.iloscKanalow, 5);
        EXPECT_EQ(xml(f), p.komorki);
        EXPECT_EQ(wydruk(f), p.komorki);
        EXPECT_EQ(tekst(f), p.tekst);
        EXPECT_EQ(podsumowanie(f), QString::fromLatin1(p.podsumowanie));
    }
}

TEST_F(JedenFormat, AStoredHalfReadsTheSameInTheChartTheLegendTheListsAndTheReports) {
    // A's stored 4.35 (the binary 4.3499...), 4.05 and 3.15; their mean 3.85; humidity 44.5 and 46.5.
    QString statystyka, legenda;
    dialog_ = [&](QDialog& d) {
        if (auto* o = qobject_cast<TFWykres*>(&d)) statystyka = o->LabelMaxsrednie->text();
        if (auto* o = qobject_cast<Tfwykreswspolny*>(&d)) legenda = o->serie[0]->name();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(PokazOknoWykresu(1, 0, 0, od(), do_(), false));
    EXPECT_EQ(statystyka, "Min temp: 3,2     Max temp: 4,4     Średnia temp: 3,9 Min wilg: 45     Max wilg: 47     Średnia wilg: 46 ");
    PokazWykresWspolny({1}, 1, od(), do_(), {"A"});
    EXPECT_EQ(legenda, "A Max: 4,4 Min: 3,2  Avg: 3,9 ");

    TFRejestracje rejestracje;
    rejestracje.Ustaw({"1"}, 0, false, od(), do_());
    rejestracje.FormActivate();
    QStringList lista;
    for (int i = 0; i < rejestracje.qryGrid->rowCount(); ++i) lista << rejestracje.qryGrid->tekstKomorki(i, 2);
    EXPECT_EQ(lista, (QStringList{"4,4", "4,1", "3,2"}));

    TFListaCzujnikow czujniki;
    FListaCzujnikow = &czujniki;
    czujniki.UstawUzytkownika(1);
    czujniki.FormShow();
    czujniki.FormActivate();
    EXPECT_EQ(czujniki.qryGrid->tekstKomorki(0, 3), "4,4");  // the stored last value 4.35
    FListaCzujnikow = nullptr;

    const TFwydrukGrupy f = grupa(0);
    EXPECT_EQ(f.zmiennaWydruku(QStringLiteral("WMAX")).section('\n', 0, 0), "4,4");
    EXPECT_EQ(f.zmiennaWydruku(QStringLiteral("WS")).section('\n', 0, 0), "3,9");
}
