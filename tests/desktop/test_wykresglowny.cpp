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
    EXPECT_EQ(o.wykres->ostatniaProbka[1], Teraz.addSecs(30));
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

// The axis labels with KrokOsiCzasu's step, or the next wider step whose labels (and 12 px between
// them) fit on the axis; a month or more apart they may be three days nearer than the step.
TEST_F(Wykres, KrokOsiCzasuPoszerzonyDoMieszczacychSieEtykiet) {
    constexpr double h = 3600, d = 86400, m = WykresGlowny::MiesiacOsi;
    const struct {
        qint64 sekundy;
        int os, etykieta;
        double krok;
    } przypadki[] = {
        {86400, 2000, 100, 2 * h},        // 12 labels of 167 px: the span's own step
        {86400, 1000, 100, 3 * h},        // every 2 h is 83 px
        {86400, 500, 100, 6 * h},         // every 3 h is 62 px
        {86400, 300, 100, 12 * h},        // every 6 h is 75 px
        {3600, 370, 100, 30 * 60},        // every 15 min is 92 px
        {86400, 0, 100, 2 * h},           // not laid out yet
        {5 * 60, 600, 100, 60},           // 120 px
        {5 * 60, 500, 100, 5 * 60},       // every minute is 100 px
        {20 * 86400, 560, 100, 7 * d},    // every 2 days is 56 px
        {200 * 86400, 2000, 100, m},      // a month, 274 px at the shortest
        {200 * 86400, 560, 100, 2 * m},   // a month is 77 px at the shortest
        {3 * 365 * 86400, 100, 100, 48 * m},  // beyond a year: years, doubled
        {30 * 86400, 359, 100, m},                 // every week is 84 px
        {7 * 86400 + 12 * 3600, 371, 100, 7 * d},  // every 2 days is 99 px
        {2 * 86400, 200, 100, 2 * d},              // every day is 100 px
        {200 * 86400, 120, 100, 12 * m},           // half a year is 108 px at the shortest; no New Year inside
    };
    for (const auto& p : przypadki) {
        const double krok = WykresGlowny::KrokOsiCzasu(Teraz, Teraz.addSecs(p.sekundy), p.os, p.etykieta);
        EXPECT_DOUBLE_EQ(krok, p.krok) << p.sekundy << " s on " << p.os << " px";
        // The ticks of that step leave a label whole on an axis wider than one, and none runs into the next.
        if (p.os <= p.etykieta) continue;
        const double od = WykresGlowny::klucz(Teraz), do_ = od + double(p.sekundy), naPiksel = p.sekundy / double(p.os);
        const double pol = (p.etykieta / 2.0 + 1) * naPiksel;
        QVector<double> widac;
        const QVector<double> ticki = WykresGlowny::TickiOsiCzasu(od, do_, krok, od + pol, do_ - pol);
        for (double t : ticki)
            if (t >= od + pol && t <= do_ - pol) widac << t;
        EXPECT_GE(widac.size(), 1) << p.sekundy << " s on " << p.os << " px: no label whole";
        for (int i = 1; i < ticki.size(); ++i)
            EXPECT_GE((ticki[i] - ticki[i - 1]) / naPiksel, p.etykieta + 12) << p.sekundy << " s on " << p.os << " px";
    }
}

// The time axis's ticks stand on the wall clock's whole steps of the keys, whatever the zone: midnight
// for days (weeks on Mondays), the first of a month for months (quarters from January, years on New
// Year's day), whole hours also inside the hour the spring change skips. When none of them lies where
// a label is drawn whole, the steps start from the first whole month, day, hour or minute there.
TEST_F(Wykres, TickiOsiCzasuNaPelnychKrokachZegara) {
    const auto k = [](int r, int m, int d, int g = 0, int min = 0) {
        return WykresGlowny::klucz(QDateTime(QDate(r, m, d), QTime(g, min), Qt::UTC));
    };
    constexpr double h = 3600, d = 86400, m = WykresGlowny::MiesiacOsi;
    const double bez = std::numeric_limits<double>::quiet_NaN();  // labels drawn anywhere on the axis
    const struct {
        const char* opis;
        double od, do_, krok, widacOd, widacDo;
        QVector<double> ticki;  // those within od..do_
    } przypadki[] = {
        {"summer week by days", k(2026, 7, 1), k(2026, 7, 3, 12), d, bez, bez,
         {k(2026, 7, 1), k(2026, 7, 2), k(2026, 7, 3)}},
        {"a skipped midnight", k(2018, 10, 20, 10), k(2018, 12, 20), m, bez, bez, {k(2018, 11, 1), k(2018, 12, 1)}},
        {"anchored on a skipped midnight", k(2018, 10, 20), k(2018, 11, 20), m, k(2018, 11, 3, 12), k(2018, 11, 10),
         {k(2018, 11, 4)}},
        {"weeks on Mondays", k(2026, 6, 10), k(2026, 7, 8, 12), 7 * d, bez, bez,
         {k(2026, 6, 15), k(2026, 6, 22), k(2026, 6, 29), k(2026, 7, 6)}},
        {"two days", k(2026, 10, 20, 5), k(2026, 10, 26), 2 * d, bez, bez,
         {k(2026, 10, 22), k(2026, 10, 24), k(2026, 10, 26)}},
        {"months", k(2026, 1, 10), k(2026, 4, 20), m, bez, bez, {k(2026, 2, 1), k(2026, 3, 1), k(2026, 4, 1)}},
        {"quarters from January", k(2026, 5, 1), k(2026, 11, 1), 3 * m, bez, bez, {k(2026, 7, 1), k(2026, 10, 1)}},
        {"years from the date field's minimum", k(1752, 9, 14), k(1762, 3, 10), 48 * m, bez, bez,
         {k(1754, 1, 1), k(1758, 1, 1), k(1762, 1, 1)}},
        {"hours through the spring gap", k(2026, 3, 29, 0, 30), k(2026, 3, 29, 4), h, bez, bez,
         {k(2026, 3, 29, 1), k(2026, 3, 29, 2), k(2026, 3, 29, 3), k(2026, 3, 29, 4)}},
        {"three hours", k(2026, 10, 25, 1), k(2026, 10, 25, 11), 3 * h, bez, bez,
         {k(2026, 10, 25, 3), k(2026, 10, 25, 6), k(2026, 10, 25, 9)}},
        {"quarter hours", k(2026, 7, 1, 10, 5), k(2026, 7, 1, 10, 50), 15 * 60, bez, bez,
         {k(2026, 7, 1, 10, 15), k(2026, 7, 1, 10, 30), k(2026, 7, 1, 10, 45)}},
        // The first of July under the left border, the first of August past the end.
        {"month anchored on a day", k(2026, 7, 1), k(2026, 7, 31), m, k(2026, 7, 2, 12), k(2026, 7, 29),
         {k(2026, 7, 3)}},
        {"month anchored on its first", k(2026, 6, 20), k(2026, 8, 10), 3 * m, k(2026, 6, 25), k(2026, 8, 5),
         {k(2026, 7, 1)}},
        {"week anchored on a day", k(2026, 7, 1), k(2026, 7, 8), 7 * d, k(2026, 7, 1, 10), k(2026, 7, 5, 20),
         {k(2026, 7, 2)}},
        {"day anchored on an hour", k(2026, 7, 1), k(2026, 7, 2, 6), d, k(2026, 7, 1, 10, 20), k(2026, 7, 1, 20),
         {k(2026, 7, 1, 11)}},
        {"hours anchored on a minute", k(2026, 7, 1, 10), k(2026, 7, 1, 11), 2 * h, k(2026, 7, 1, 10, 10) + 30,
         k(2026, 7, 1, 10, 40), {k(2026, 7, 1, 10, 11)}},
        // The step's own ticks where labels are drawn: no anchoring.
        {"own ticks kept", k(2026, 7, 1), k(2026, 7, 31), m, k(2026, 7, 1), k(2026, 7, 29), {k(2026, 7, 1)}},
    };
    // Also where the clock skips midnight itself (São Paulo in November 2018).
    for (const char* strefa : {"Europe/Warsaw", "Asia/Kolkata", "America/New_York", "America/Sao_Paulo"}) {
        const StrefaCzasu s(strefa);
        for (const auto& p : przypadki) {
            const double widacOd = std::isnan(p.widacOd) ? p.od : p.widacOd;
            const double widacDo = std::isnan(p.widacDo) ? p.do_ : p.widacDo;
            QVector<double> w;
            for (double t : WykresGlowny::TickiOsiCzasu(p.od, p.do_, p.krok, widacOd, widacDo))
                if (t >= p.od && t <= p.do_) w << t;
            QStringList opis;
            for (double t : w) opis << WykresGlowny::NaZegarze(t).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
            EXPECT_EQ(w, p.ticki) << p.opis << " in " << strefa << ": " << opis.join(QStringLiteral(", ")).toStdString();
        }
    }
    EXPECT_EQ(WykresGlowny::NaZegarze(k(2026, 3, 29, 2, 30)).toString(QStringLiteral("yyyy/MM/dd hh:mm")),
              QStringLiteral("2026/03/29 02:30"));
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
