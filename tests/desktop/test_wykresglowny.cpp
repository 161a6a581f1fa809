// The main chart: the selected tiles' series with their axis and alarm limit lines, the appends that
// keep a start per series (an idle sensor does not hold the others back, no point is added twice),
// the selection rules of tile clicks, the time-axis step, wall-clock times across a daylight-saving
// change, the legend panels, and the printout through its preview with the print header.

#include "stanowiskopulpitu.h"

#include "oknainnychczesci.h"
#include "strefaczasu.h"
#include "wykresglowny.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QMessageBox>
#include <qcustomplot.h>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ctime>

namespace {
const QDateTime Teraz(QDate(2026, 3, 10), QTime(12, 0));

class Wykres : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(Teraz);
        OknaInnychCzesci::PrzywrocDomyslne();
    }
    void TearDown() override {
        OknaInnychCzesci::PrzywrocDomyslne();
        StanowiskoPulpitu::TearDown();
    }
    void odczyt(int nr, const QDateTime& czas, double t, double h = -400000) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values "
                                       "(:NR, :CZAS, :T, :H)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("CZAS"), czas);
        q.ustawParametr(QStringLiteral("T"), t);
        q.ustawParametr(QStringLiteral("H"), h);
        ASSERT_TRUE(WykonajZapis(q));
    }
    TFMain& stanowisko(int ile) {
        for (int nr = 1; nr <= ile; ++nr) czujnik(nr, QStringLiteral("K%1").arg(nr));
        TFMain& o = uruchom(1200);
        for (int nr = 1; nr <= ile; ++nr) o.DodajOknoCzujnika(nr, 1, QStringLiteral("K%1").arg(nr), 0, 0, false);
        return o;
    }
    void wybierz(TFMain& o, QList<int> numery) {
        for (TOknoPodglad2* k : o.listaOkien) k->setWybrany(numery.contains(k->nr_czujnika));
    }
    static int punkty(TFMain& o, int seria) { return o.wykres->seria(seria)->data()->size(); }
};
}  // namespace

TEST_F(Wykres, DwaKafleDwieSerieOsIProgi) {
    TFMain& o = stanowisko(3);
    sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = 2, ALARM_T_MAX = 8 where NR_CZUJNIKA = 1");
    for (int i = 0; i < 3; ++i) odczyt(1, Teraz.addSecs(-3600 + i * 60), 4 + i);
    odczyt(1, Teraz.addSecs(-30), -100000);  // no communication: not drawn
    odczyt(2, Teraz.addSecs(-600), 5, 0);
    odczyt(2, Teraz.addSecs(-540), 5, 0.5);
    odczyt(2, Teraz.addSecs(-480), 5, 99.5);
    odczyt(2, Teraz.addSecs(-420), 5, 100);
    odczyt(3, Teraz.addSecs(-420), 7);
    wybierz(o, {1, 2});
    o.WczytajWykresCzujnika();
    WykresGlowny& w = *o.wykres;
    EXPECT_EQ(punkty(o, 0), 3);
    EXPECT_EQ(punkty(o, 1), 4);
    EXPECT_EQ(punkty(o, 9), 2);  // 0.5 and 99.5 only
    EXPECT_FALSE(w.seria(2)->visible());
    EXPECT_EQ(w.nrSerii[0], 1);
    EXPECT_EQ(w.nrSerii[1], 2);
    EXPECT_TRUE(w.Chart1->yAxis2->visible());
    // Limits 2 and 8 with readings 4 to 6: the axis runs from 1 to 9.
    EXPECT_DOUBLE_EQ(w.Chart1->yAxis->range().lower, 1);
    EXPECT_DOUBLE_EQ(w.Chart1->yAxis->range().upper, 9);
    EXPECT_TRUE(w.FProgiAlarmowe[0].AlarmAktywny);
    EXPECT_FALSE(w.FProgiAlarmowe[1].AlarmAktywny);
    EXPECT_EQ(w.ChartCaly->graph(0)->data()->size(), 3);
    EXPECT_FALSE(w.legenda[0]->isHidden());
    EXPECT_EQ(w.legenda[0]->height(), 80);
    EXPECT_EQ(w.legenda[1]->height(), 98);
    EXPECT_TRUE(w.legenda[2]->isHidden());
    // Each panel names its sensor and shows the series' colours.
    EXPECT_EQ(w.nazwaLegendy[0]->text(), QStringLiteral("K1"));
    EXPECT_EQ(w.nazwaLegendy[1]->text(), QStringLiteral("K2"));
    const auto kolor = [&](int ix, const char* obiekt, QPalette::ColorRole rola) {
        return w.legenda[ix]->findChild<QWidget*>(QLatin1String(obiekt))->palette().color(rola);
    };
    EXPECT_EQ(kolor(1, "kreskaTemperatury", QPalette::Window), QColor(0, 198, 0));
    EXPECT_EQ(kolor(1, "alarmTemperatury", QPalette::WindowText), QColor(0, 198, 0));
    EXPECT_EQ(kolor(1, "kreskaWilgotnosci", QPalette::Window), QColor(0, 198, 0));
    EXPECT_EQ(kolor(0, "kreskaTemperatury", QPalette::Window), QColor(0, 128, 255));
    EXPECT_DOUBLE_EQ(w.Chart1->xAxis->range().upper, WykresGlowny::klucz(Teraz));
}

TEST_F(Wykres, BezWybranychKafliPustaOsZeroDwadziescia) {
    TFMain& o = stanowisko(1);
    wybierz(o, {});
    o.WczytajWykresCzujnika();
    for (int i = 0; i < WykresGlowny::Serii; ++i) EXPECT_FALSE(o.wykres->seria(i)->visible()) << i;
    EXPECT_FALSE(o.wykres->JestAutomatycznaSkala);
    EXPECT_DOUBLE_EQ(o.wykres->Chart1->yAxis->range().lower, 0);
    EXPECT_DOUBLE_EQ(o.wykres->Chart1->yAxis->range().upper, 20);
}

TEST_F(Wykres, DopisywanieNiePrzerywaSieNaBezczynnymCzujnikuINieDublujePunktow) {
    TFMain& o = stanowisko(2);
    odczyt(1, Teraz.addSecs(-120), 3);
    odczyt(2, Teraz.addSecs(-60), 4);
    wybierz(o, {1, 2});
    o.WczytajWykresCzujnika();
    ASSERT_EQ(punkty(o, 0), 1);
    ASSERT_EQ(punkty(o, 1), 1);
    // A minute later only the second sensor has a reading.
    Zegar::ustaw(Teraz.addSecs(60));
    odczyt(2, Teraz.addSecs(30), 5);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_EQ(punkty(o, 0), 1);
    EXPECT_EQ(punkty(o, 1), 2);
    EXPECT_DOUBLE_EQ(o.wykres->ostatniaProbka[1], WykresGlowny::klucz(Teraz.addSecs(30)));
    EXPECT_DOUBLE_EQ(o.wykres->ChartCaly->xAxis->range().upper, WykresGlowny::klucz(Teraz.addSecs(30)));
    // Nothing new: nothing added again.
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_EQ(punkty(o, 1), 2);
    // Then the first sensor's reading, stored late, still arrives.
    Zegar::ustaw(Teraz.addSecs(120));
    odczyt(1, Teraz.addSecs(90), 6);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_EQ(punkty(o, 0), 2);
    EXPECT_EQ(punkty(o, 1), 2);
    // Recordings downloaded from an earlier time are fetched from there.
    odczyt(2, Teraz.addSecs(-30), 4.5);
    o.DodajDaneDoWykresu(Teraz.addSecs(-40));
    EXPECT_EQ(punkty(o, 1), 3);
}

TEST_F(Wykres, KlikniecieWybieraCzujnikiIGrupy) {
    TFMain& o = stanowisko(9);
    QStringList wiadomosci;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        wiadomosci << tekst;
        return int(QMessageBox::Ok);
    });
    const auto klik = [&](int nr, bool ctrl) {
        TOknoPodglad2* k = kafel(o, nr);
        k->WybranyZCtrl = ctrl;
        o.KlikniecieWCzujnik(k);
        k->WybranyZCtrl = false;
    };
    const auto wybrane = [&] {
        QList<int> n;
        for (TOknoPodglad2* k : o.listaOkien)
            if (k->Wybrany()) n << k->nr_czujnika;
        return n;
    };
    klik(3, false);
    EXPECT_EQ(wybrane(), QList<int>{3});
    // Ctrl on the only selected tile keeps it.
    klik(3, true);
    EXPECT_EQ(wybrane(), QList<int>{3});
    for (int nr : {1, 2, 4, 5, 6, 7, 8}) klik(nr, true);
    EXPECT_EQ(wybrane().size(), 8);
    EXPECT_EQ(o.wykres->nrSerii[7], 8);
    klik(9, true);
    EXPECT_EQ(wiadomosci, QStringList{QString::fromUtf8("Maksymalnie można wybrać 8 czujników jednocześnie")});
    EXPECT_EQ(wybrane().size(), 8);
    klik(8, true);
    EXPECT_EQ(wybrane().size(), 7);
    // A click on a member of a group selects the group; Ctrl cannot add to it.
    wybierz(o, {4, 5});
    o.DodajGrupe();
    klik(1, false);
    klik(5, false);
    EXPECT_EQ(wybrane(), (QList<int>{4, 5}));
    klik(6, true);
    EXPECT_EQ(wybrane(), (QList<int>{4, 5}));
    UstawHakOkien(nullptr);
}

TEST_F(Wykres, KrokOsiCzasu) {
    const struct {
        qint64 sekundy;
        double krok;
    } przypadki[] = {{45 * 60, 15 * 60}, {3 * 86400, 12 * 3600}, {200 * 86400, 30 * 86400}, {5 * 60, 60},
                     {7 * 3600, 3600},   {20 * 86400, 2 * 86400}};
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(WykresGlowny::KrokOsiCzasu(Teraz, Teraz.addSecs(p.sekundy)), p.krok) << p.sekundy;
}

TEST_F(Wykres, CzasZeganNieZaginaSiePrzyZmianieCzasu) {
    const QByteArray poprzednia = qgetenv("TZ");
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    // 29 March 2026: the clock jumps from 2:00 to 3:00; 25 October: from 3:00 back to 2:00.
    const QDate wiosna(2026, 3, 29), jesien(2026, 10, 25);
    EXPECT_DOUBLE_EQ(WykresGlowny::klucz(QDateTime(wiosna, QTime(3, 0))) - WykresGlowny::klucz(QDateTime(wiosna, QTime(1, 0))),
                     7200);
    EXPECT_DOUBLE_EQ(WykresGlowny::klucz(QDateTime(jesien, QTime(3, 0))) - WykresGlowny::klucz(QDateTime(jesien, QTime(1, 0))),
                     7200);
    // Back from a key: the repeated hour's first pass, the skipped hour's end, whatever the C library
    // converted last.
    const auto utc = [](const QDate& d, const QTime& t) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
    };
    const auto klucz = [](const QDate& d, const QTime& t) { return WykresGlowny::klucz(QDateTime(d, t, Qt::UTC)); };
    for (const QDateTime& przed : {utc(jesien, QTime(0, 30)), utc(jesien, QTime(1, 30))}) {
        (void)przed.toMSecsSinceEpoch();
        EXPECT_EQ(WykresGlowny::czasKlucza(klucz(jesien, QTime(2, 30))), utc(jesien, QTime(0, 30)));
        EXPECT_EQ(WykresGlowny::czasKlucza(klucz(wiosna, QTime(2, 30))), utc(wiosna, QTime(1, 0)));
        EXPECT_EQ(WykresGlowny::czasKlucza(klucz(wiosna, QTime(3, 0))), utc(wiosna, QTime(1, 0)));
        EXPECT_EQ(WykresGlowny::czasKlucza(klucz(wiosna, QTime(1, 59))), utc(wiosna, QTime(0, 59)));
    }
    if (poprzednia.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", poprzednia);
    tzset();
}

TEST_F(Wykres, DrukujWykresZapisujePdfZNaglowkiem) {
    TFMain& o = stanowisko(1);
    odczyt(1, Teraz.addSecs(-60), 4);
    wybierz(o, {1});
    o.WczytajWykresCzujnika();
    const QString pdf = plik("wykres.pdf");
    // The printout opens in the preview; printing from it to a PDF file.
    bool podglad = false;
    UstawHakDialogow([&](QDialog& d) {
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(&d)) {
            podglad = true;
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(pdf);
            p->findChild<QPrintPreviewWidget*>()->print();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    OknaInnychCzesci::TekstNaglowkaWydruku = [] { return QStringLiteral("Chlodnia nr 1"); };
    o.findChild<QToolButton*>(QStringLiteral("imgWydruk"))->click();
    EXPECT_TRUE(podglad);
    const QByteArray b = tresc(pdf);
    ASSERT_TRUE(b.startsWith("%PDF"));
    // The header is the document's title.
    QByteArray utf16;
    for (QChar c : QStringLiteral("Chlodnia nr 1")) utf16.append(char(0)).append(char(c.unicode()));
    EXPECT_TRUE(b.contains(utf16) || b.contains("Chlodnia nr 1"));
    EXPECT_TRUE(informacje_.isEmpty());
}
