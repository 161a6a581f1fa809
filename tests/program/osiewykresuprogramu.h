#pragma once
// The main chart's axes as the assembled program draws them, on the views a user picks with the range
// bar in summer and in winter: the time axis's ticks of a day or more at midnight of their day (a
// month's on the first), each label the wall-clock time of its key, at least one label drawn whole and
// none running into the next, on the chart and on its overview; the value axis's labels apart. A day's
// view on the days of both changes of the clock, zoomed in to the night, ticks whole hours, 02:00 too.
// The same views on the time axis of the sensor chart, the common chart and the signal chart, opened
// by their commands, under zones with whole-hour, half-hour and midnight changes of the clock.
//
// Only the labels the chart library draws count: those lying whole inside the chart. Each one's extent
// is measured with the font metrics the axis draws it with, centred on its tick.

#include "uzytkownikprogramu.h"

#include "dmbazy.h"
#include "strefaczasu.h"
#include "wykres.h"
#include "wykresglowny.h"
#include "wykressyg.h"
#include "wykreswspolny.h"

#include <QTest>
#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

class OsieWykresuProgramu : public UzytkownikProgramu {
protected:
    struct Etykieta {
        int od, do_;  // pixels along the axis
        QString tekst;
        double klucz;
    };

    // Readings of a sensor every 6 hours from od to do_, from -25 to -12.5 and back each fortnight.
    void odczytyCodzienne(int nr, const QDate& od, const QDate& do_) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values "
                                       "(:NR, :CZAS, :T, -200000)"));
        try {
            ZmianyBazy zmiany(q.transakcja());
            int i = 0;
            for (QDateTime t(od, QTime(6, 0)); t.date() < do_; t = t.addSecs(6 * 3600), ++i) {
                q.ustawParametr(QStringLiteral("NR"), nr);
                q.ustawParametr(QStringLiteral("CZAS"), t);
                q.ustawParametr(QStringLiteral("T"), -25 + std::abs(i % 104 - 52) * 0.25);
                q.wykonaj();
            }
            zmiany.zatwierdz();
        } catch (const BladBazy& b) {
            FAIL() << b.komunikat().toStdString();
        }
    }

    // The main window as big as the screen lets it be, the chart under the tiles in sight.
    void pokazWykres() {
        o_->setWindowState(Qt::WindowNoState);
        o_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
        const QRect obszar = QGuiApplication::primaryScreen()->availableGeometry();
        o_->resize(obszar.size() - (o_->frameGeometry().size() - o_->size()));
        o_->move(obszar.topLeft());
        QCoreApplication::processEvents();
        if (o_->FrameWykres->isHidden()) QTest::mouseClick(o_->ImgWykresonoff, Qt::LeftButton);
        ASSERT_TRUE(o_->FrameWykres->isVisible());
        QCoreApplication::processEvents();
        ASSERT_TRUE(o_->wykres->Chart1->isVisible());
    }

    // The labels of an axis that the chart draws, in order along it; on the overview those the band's
    // handles do not cover.
    static std::vector<Etykieta> rysowane(QCustomPlot& w, QCPAxis* os) {
        std::vector<QRect> zakryte;
        if (auto* wykres = qobject_cast<WykresGlowny*>(w.parentWidget()); wykres && &w == wykres->ChartCaly)
            for (QWidget* u : {wykres->JvSplitter1, wykres->JvSplitter2}) zakryte.push_back(u->geometry());
        const QFontMetrics fm(os->tickLabelFont());
        const QVector<double> ticki = os->tickVector();
        const QVector<QString> teksty = os->tickVectorLabels();
        EXPECT_EQ(ticki.size(), teksty.size());
        const bool pozioma = os->orientation() == Qt::Horizontal;
        const int dlugosc = pozioma ? w.width() : w.height();
        std::vector<Etykieta> e;
        for (int i = 0; i < std::min(ticki.size(), teksty.size()); ++i) {
            if (!os->range().contains(ticki[i])) continue;
            const int x = int(std::lround(os->coordToPixel(ticki[i])));
            const int rozmiar = pozioma ? fm.horizontalAdvance(teksty[i]) : fm.height();
            const int od = x - rozmiar / 2;
            if (od < 0 || od + rozmiar > dlugosc) continue;
            if (pozioma && std::any_of(zakryte.begin(), zakryte.end(), [&](const QRect& z) {
                    return z.isValid() && od <= z.right() && od + rozmiar > z.left();
                }))
                continue;
            e.push_back({od, od + rozmiar, teksty[i], ticki[i]});
        }
        std::sort(e.begin(), e.end(), [](const Etykieta& a, const Etykieta& b) { return a.od < b.od; });
        return e;
    }

    static void bezNakladania(const std::vector<Etykieta>& e, const std::string& opis) {
        for (size_t i = 1; i < e.size(); ++i)
            EXPECT_LT(e[i - 1].do_, e[i].od) << opis << ": labels " << e[i - 1].tekst.toStdString() << " and "
                                             << e[i].tekst.toStdString() << " overlap";
    }

    // The main chart's label format, and the chart windows'.
    static inline const QString FormatGlowny = QStringLiteral("yyyy/MM/dd hh:mm");
    static inline const QString FormatOkien = QStringLiteral("yyyy-MM-dd hh:mm");

    // The time axis of a chart as drawn now (the second replot lays the ticks out with the margins of
    // the first).
    static void sprawdzOsCzasu(QCustomPlot& w, const std::string& widok, const QString& format = FormatGlowny) {
        w.replot();
        w.replot();
        const std::string opis = widok + " on " + w.objectName().toStdString() + " (" +
                                 std::to_string(w.xAxis->axisRect()->width()) + " px)";
        QCPAxis* os = w.xAxis;
        const QVector<double> ticki = os->tickVector();
        const QVector<QString> teksty = os->tickVectorLabels();
        ASSERT_EQ(ticki.size(), teksty.size()) << opis;
        for (int i = 0; i < ticki.size(); ++i) {
            // The label is the key's wall-clock time as it stands: read without a zone, so that 02:00 of
            // the day the clock skips it reads as itself.
            const QDateTime czas(QDate::fromString(teksty[i].left(10), format.left(10)),
                                 QTime::fromString(teksty[i].mid(11), QStringLiteral("hh:mm")), Qt::UTC);
            ASSERT_TRUE(czas.isValid() && teksty[i].size() == 16) << opis << ": " << teksty[i].toStdString();
            EXPECT_DOUBLE_EQ(WykresGlowny::klucz(czas), ticki[i]) << opis << ": " << teksty[i].toStdString();
            // A day or more apart: midnight; a month or more: the first of the month.
            const double krok = ticki.size() > 1 ? ticki[i == 0 ? 1 : i] - ticki[i == 0 ? 0 : i - 1] : 0;
            if (krok >= 86400)
                EXPECT_TRUE(teksty[i].endsWith(QLatin1String(" 00:00"))) << opis << ": " << teksty[i].toStdString();
            if (krok >= 28 * 86400)
                EXPECT_EQ(teksty[i].mid(8, 2), QStringLiteral("01")) << opis << ": " << teksty[i].toStdString();
        }
        const std::vector<Etykieta> e = rysowane(w, os);
        EXPECT_GE(e.size(), 1u) << opis << ": no label drawn";
        bezNakladania(e, opis);
    }

    // The value axes' labels as drawn now: apart, and on the chart (not on the overview, whose band
    // covers them) at least one.
    static void sprawdzOsWartosci(QCustomPlot& w, const std::string& widok, bool chocJedna) {
        w.replot();
        w.replot();
        for (QCPAxis* os : {w.yAxis, w.yAxis2}) {
            if (!os->visible()) continue;
            const std::string opis = widok + " on the value axis of " + w.objectName().toStdString() + " (" +
                                     std::to_string(os->axisRect()->height()) + " px)";
            const std::vector<Etykieta> e = rysowane(w, os);
            if (chocJedna) EXPECT_GE(e.size(), 1u) << opis << ": no label drawn";
            bezNakladania(e, opis);
        }
    }

    // Ticks an hour or two apart on the keys' whole hours, 02:00 of the day (or the hour given) among
    // them and its label drawn: the keys are wall-clock time, so the hour the clock skips keeps its
    // place and the repeated one is there once.
    static void sprawdzGodziny(QCustomPlot& w, const QDate& dzien, const std::string& opis,
                               const QString& format = FormatGlowny, const QTime& godzina = QTime(2, 0)) {
        const QVector<double> t = w.xAxis->tickVector();
        ASSERT_GE(t.size(), 2) << opis;
        const double krok = t[1] - t[0];
        EXPECT_TRUE(krok == 3600 || krok == 7200) << opis << ": ticks " << krok << " s apart";
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(std::fmod(t[i], 3600), 0) << opis << ": a tick off the whole hour at " << t[i];
            if (i > 0) EXPECT_EQ(t[i] - t[i - 1], krok) << opis << ": ticks unevenly apart at " << t[i];
        }
        const QString druga = QDateTime(dzien, godzina, Qt::UTC).toString(format);
        EXPECT_TRUE(std::find(t.begin(), t.end(), WykresGlowny::klucz(QDateTime(dzien, godzina, Qt::UTC))) !=
                    t.end())
            << opis << ": no tick at " << druga.toStdString();
        const std::vector<Etykieta> e = rysowane(w, w.xAxis);
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [&](const Etykieta& x) { return x.tekst == druga; }))
            << opis << ": " << druga.toStdString() << " not drawn";
    }

    // A rectangle drawn over the chart from the key od to the key do_: to the right it zooms in on them,
    // to the left it undoes the zoom.
    void prostokat(double od, double do_) {
        QCustomPlot& c = *o_->wykres->Chart1;
        const int y = c.axisRect()->center().y();
        QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, QPoint(int(std::lround(c.xAxis->coordToPixel(od))), y));
        QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, QPoint(int(std::lround(c.xAxis->coordToPixel(do_))), y));
        QCoreApplication::processEvents();
    }

    // The range bar as a user works it: the range's check picture, then its up arrow until the count.
    void wybierzZakres(int indeks, int ile) {
        WykresGlowny& w = *o_->wykres;
        QTest::mouseClick(w.FZakresyDat[indeks].Obrazek, Qt::LeftButton);
        while (w.FZakresyDat[indeks].Ilosc != ile) QTest::mouseClick(w.FZakresyDat[indeks].Gora, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The custom range, its dates as the calendar sets them.
    void wybierzDaty(const QDate& od, const QDate& do_) {
        WykresGlowny& w = *o_->wykres;
        QTest::mouseClick(w.FZakresyDat[4].Obrazek, Qt::LeftButton);
        w.dateeditDo->setDate(do_);
        w.dateeditOd->setDate(od);
        QCoreApplication::processEvents();
    }

    // Every view from a week to six months, loaded in summer and in winter under the zone (the Polish
    // one unless told), and custom ranges in both seasons and across both changes of the clock: both
    // time axes checked, and the value axis of the chart.
    void sprawdzWidoki(const char* nazwaStrefy = "Europe/Warsaw") {
        const StrefaCzasu strefa(nazwaStrefy);
        WykresGlowny& w = *o_->wykres;
        const auto sprawdz = [&](const std::string& widok) {
            const std::string opis = widok + " in " + nazwaStrefy;
            sprawdzOsCzasu(*w.Chart1, opis);
            sprawdzOsCzasu(*w.ChartCaly, opis);
            sprawdzOsWartosci(*w.Chart1, opis, true);
            sprawdzOsWartosci(*w.ChartCaly, opis, false);
            // The overview's curve lies within its value axis.
            bool sa = false;
            const QCPRange krzywa = w.ChartCaly->graph(0)->getValueRange(sa);
            EXPECT_TRUE(sa) << opis;
            EXPECT_LE(w.ChartCaly->yAxis->range().lower, krzywa.lower) << opis;
            EXPECT_GE(w.ChartCaly->yAxis->range().upper, krzywa.upper) << opis;
        };
        for (const QDateTime& teraz : {QDateTime(QDate(2026, 7, 8), QTime(12, 0)),
                                       QDateTime(QDate(2026, 2, 15), QTime(12, 0))}) {
            Zegar::ustaw(teraz);
            const std::string kiedy = teraz.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            for (int n = 1; n <= 4; ++n) {
                wybierzZakres(2, n);
                sprawdz(std::to_string(n) + " weeks to " + kiedy);
            }
            for (int n = 1; n <= 6; ++n) {
                wybierzZakres(3, n);
                sprawdz(std::to_string(n) + " months to " + kiedy);
            }
        }
        Zegar::ustaw(QDateTime(QDate(2026, 11, 20), QTime(12, 0)));
        const struct {
            QDate od, do_;
        } Daty[] = {{QDate(2026, 7, 1), QDate(2026, 7, 31)},  {QDate(2026, 7, 1), QDate(2026, 7, 8)},
                    {QDate(2026, 10, 10), QDate(2026, 10, 17)}, {QDate(2026, 1, 10), QDate(2026, 4, 20)},
                    {QDate(2026, 5, 1), QDate(2026, 11, 1)},    {QDate(2026, 10, 20), QDate(2026, 10, 30)}};
        for (const auto& d : Daty) {
            wybierzDaty(d.od, d.do_);
            ASSERT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, WykresGlowny::klucz(QDateTime(d.od, QTime(0, 0))));
            sprawdz(d.od.toString(Qt::ISODate).toStdString() + " to " + d.do_.toString(Qt::ISODate).toStdString());
        }
        // A day's view on the days of both changes of the clock, then zoomed in to the night around them.
        for (const QDate& dzien : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
            Zegar::ustaw(QDateTime(dzien, QTime(12, 0)));
            wybierzZakres(1, 1);
            const std::string widok = "1 day to " + dzien.toString(Qt::ISODate).toStdString();
            ASSERT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, WykresGlowny::klucz(QDateTime(dzien.addDays(-1), QTime(0, 0))));
            sprawdz(widok);
            // Hours around 02:00, as many as leave an hour some 150 px of the axis.
            const double druga = WykresGlowny::klucz(QDateTime(dzien, QTime(2, 0), Qt::UTC));
            const double pol = std::clamp(w.Chart1->axisRect()->width() / 150.0, 2.0, 11.0) * 1800;
            prostokat(druga - pol, druga + pol);
            ASSERT_TRUE(w.FDaneWykresu.FbyloWybrane) << widok << ": not zoomed";
            const std::string noc = widok + " zoomed to " + std::to_string(int(pol / 60)) + " min either side of 02:00";
            sprawdz(noc);
            sprawdzGodziny(*w.Chart1, dzien, noc + " in " + nazwaStrefy);
            // Undone: the day's view with the band over it whole, as the views after it start from.
            prostokat(druga + pol, druga - pol);
            ASSERT_FALSE(w.FDaneWykresu.FbyloWybrane) << widok << ": the zoom not undone";
        }
    }

    // The views of sprawdzWidoki as spans of a time axis (keys), and those around São Paulo's skipped
    // midnight of 2018; a day's view on a change of the clock also zoomed in to the night around the
    // hour it changes at, as many hours as leave an hour some 150 px of an axis `szerokosc` px wide.
    struct Widok {
        std::string opis;
        double od, do_;
        QDate dzien;     // valid for the night's view: whole hours, `godzina` among them
        QTime godzina;
    };
    static std::vector<Widok> widokiOsi(int szerokosc) {
        const auto k = [](const QDate& d, const QTime& t = QTime(0, 0)) { return WykresGlowny::klucz(QDateTime(d, t, Qt::UTC)); };
        const auto data = [](const QDate& d) { return d.toString(Qt::ISODate).toStdString(); };
        std::vector<Widok> v;
        for (const QDate& dzien : {QDate(2026, 7, 8), QDate(2026, 2, 15)}) {
            const double teraz = k(dzien, QTime(12, 0));
            for (int n = 1; n <= 4; ++n) v.push_back({std::to_string(n) + " weeks to " + data(dzien), k(dzien.addDays(-7 * n)), teraz});
            for (int n = 1; n <= 6; ++n) {
                const QDate m = QDate(dzien.year(), dzien.month(), 1).addMonths(-n);
                v.push_back({std::to_string(n) + " months to " + data(dzien), k(m), teraz});
            }
        }
        const struct {
            QDate od, do_;
        } Daty[] = {{QDate(2026, 7, 1), QDate(2026, 7, 31)},  {QDate(2026, 7, 1), QDate(2026, 7, 8)},
                    {QDate(2026, 10, 10), QDate(2026, 10, 17)}, {QDate(2026, 1, 10), QDate(2026, 4, 20)},
                    {QDate(2026, 5, 1), QDate(2026, 11, 1)},    {QDate(2026, 10, 20), QDate(2026, 10, 30)},
                    {QDate(2018, 10, 20), QDate(2018, 12, 20)}, {QDate(2018, 11, 1), QDate(2018, 11, 8)}};
        for (const auto& d : Daty) v.push_back({data(d.od) + " to " + data(d.do_), k(d.od), k(d.do_)});
        const double pol = std::clamp(szerokosc / 150.0, 2.0, 11.0) * 1800;
        const struct {
            QDate dzien;
            QTime godzina;
        } Zmiany[] = {{QDate(2026, 3, 29), QTime(2, 0)}, {QDate(2026, 10, 25), QTime(2, 0)}, {QDate(2018, 11, 4), QTime(0, 0)}};
        for (const auto& z : Zmiany) {
            v.push_back({"1 day to " + data(z.dzien), k(z.dzien.addDays(-1)), k(z.dzien, QTime(12, 0))});
            const double srodek = k(z.dzien, z.godzina);
            v.push_back({"the night of " + data(z.dzien), srodek - pol, srodek + pol, z.dzien, z.godzina});
        }
        return v;
    }

    // The time axis of a chart window over every view of widokiOsi under each zone.
    static void sprawdzOsOkna(QCustomPlot& w, const std::string& okno) {
        w.replot();
        const std::vector<Widok> widoki = widokiOsi(w.xAxis->axisRect()->width());
        for (const char* nazwa : {"Europe/Warsaw", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe",
                                  "America/Sao_Paulo"}) {
            const StrefaCzasu strefa(nazwa);
            for (const Widok& v : widoki) {
                w.xAxis->setRange(v.od, v.do_);
                const std::string opis = okno + ", " + v.opis + " in " + nazwa;
                sprawdzOsCzasu(w, opis, FormatOkien);
                if (v.dzien.isValid()) sprawdzGodziny(w, v.dzien, opis, FormatOkien, v.godzina);
            }
        }
    }

    // The sensor chart (a tile's "Wykres"), the common chart ("Wykres wspólny z pulpitu") and the
    // signal chart (the chart button of a radio sensor's signal-level list), each opened once by its
    // command over its proposed period, their time axes checked by sprawdzOsOkna.
    void sprawdzOknaWykresow() {
        {
            // A radio sensor's signal levels of the last hours.
            ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                            QStringLiteral("insert into SYGNALY (NR_CZUJNIKA, CZAS_ODCZYTU, SYGNAL) values (5, :CZAS, :S)"));
            ZmianyBazy zmiany(q.transakcja());
            for (int m = 1; m <= 5; ++m) {
                q.ustawParametr(QStringLiteral("CZAS"), Zegar::teraz().addSecs(-600 * m));
                q.ustawParametr(QStringLiteral("S"), 40 + m);
                q.wykonaj();
            }
            zmiany.zatwierdz();
        }
        QStringList sprawdzone;
        const auto odpowiedzPrzed = odpowiedzDialogu;
        odpowiedzDialogu = [&](QDialog& d) {
            QCustomPlot* wykres = nullptr;
            if (auto* w = qobject_cast<TFWykres*>(&d)) wykres = w->DBChart1;
            if (auto* w = qobject_cast<Tfwykreswspolny*>(&d)) wykres = w->DBChart1;
            if (auto* w = qobject_cast<TFWykressyg*>(&d)) wykres = w->DBChart1;
            if (wykres) {
                d.show();
                QCoreApplication::processEvents();
                sprawdzone << QString::fromLatin1(d.metaObject()->className());
                sprawdzOsOkna(*wykres, d.metaObject()->className());
                return int(QDialog::Rejected);
            }
            if (auto* lista = qobject_cast<TFlistapoziomow*>(&d)) {
                QCoreApplication::processEvents();
                lista->WykresClick();
                return int(QDialog::Rejected);
            }
            return odpowiedzPrzed(d);
        };
        const auto polecenie = [&](QMenu* menu, const QString& tekst, TOknoPodglad2* k) {
            QList<QAction*> akcje;
            polecenia(menu, akcje);
            for (QAction* a : akcje)
                if (a->text() == tekst) {
                    o_->kafelMenu = k;
                    a->trigger();
                    return;
                }
            ADD_FAILURE() << "no command " << tekst.toStdString();
        };
        o_->PopupMenuCzujnikiPopup(kafel(1));
        polecenie(o_->PopupMenuCzujnik, QStringLiteral("Wykres"), kafel(1));
        polecenie(o_->PopupMenuGlowne, QString::fromUtf8("Wykres wspólny z pulpitu"), nullptr);
        // The main window's signal-level list, as the sensor list's command opens it.
        o_->PokazListesygnalow(5);
        odpowiedzDialogu = odpowiedzPrzed;
        EXPECT_EQ(sprawdzone, (QStringList{QStringLiteral("TFWykres"), QStringLiteral("Tfwykreswspolny"),
                                            QStringLiteral("TFWykressyg")}));
    }
};
