// The base list window and the readings list on a seeded embedded database: rows and colours of the
// period, column titles by sensor type, the alarm-values switch, re-query back to the current row,
// sorting by a title click, the search box, and the text export byte for byte (an earlier file kept on
// a full disk).
#include "listarejestracji.h"
#include "fposteprejestracji.h"
#include "czekanie.h"
#include "kodowanie.h"
#include "pelnydysk.h"
#include "stanowiskolist.h"
#include "strefaczasu.h"
#include "zakresdat.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QDateEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {
class ListaRejestracji : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        Czujnik c;
        c.nazwa = QStringLiteral("Chłodnia Ż");
        c.alarmH = 1;
        c.hMin = 40;
        c.hMax = 60;
        dodajCzujnik(c);
        Czujnik m;
        m.nr = 2;
        m.nazwa = QStringLiteral("Mroźnia");
        m.typ = 1;
        m.alarmT = 0;
        m.sort = 2;
        dodajCzujnik(m);
        dodajOdczyt(1, czas("2026-03-05T09:00:00"), 5, 45);   // before the period
        dodajOdczyt(1, czas("2026-03-05T10:00:00"), 5.5, 45);
        dodajOdczyt(1, czas("2026-03-05T10:01:00"), -100000, 50);
        dodajOdczyt(1, czas("2026-03-05T10:02:00"), -400, 0);  // no value at all: never listed
        dodajOdczyt(1, czas("2026-03-05T10:03:00"), 8, -400000);
        dodajOdczyt(1, czas("2026-03-05T10:04:00"), 2.25, 60.5);
        dodajOdczyt(2, czas("2026-03-05T10:00:30"), -18.1, -400000);
        dodajOdczyt(2, czas("2026-03-05T11:30:00"), -18, -400000);  // after the period
    }
    void otworz(TFRejestracje& okno, const QStringList& nr) {
        okno.Ustaw(nr, 0, false, czas("2026-03-05T10:00:00"), czas("2026-03-05T11:00:00"));
        okno.FormActivate();
    }
    static QStringList kolumna(TFRejestracje& okno, int k) {
        QStringList t;
        for (int i = 0; i < okno.qryGrid->rowCount(); ++i) t << okno.qryGrid->tekstKomorki(i, k);
        return t;
    }
    static QString kolor(TFRejestracje& okno, int w, int k) {
        return okno.qryGrid->data(okno.qryGrid->index(w, k), Qt::ForegroundRole).value<QColor>().name();
    }
    // The period dialog answered with a range.
    void zakres(const char* od, const char* do_) {
        const QDateTime o = czas(od), d = czas(do_);
        dialog_ = [o, d](QDialog& okno) {
            auto* w = dynamic_cast<TFWybor*>(&okno);
            if (!w) return int(QDialog::Rejected);
            w->UstawZakres(o, d);
            return int(QDialog::Accepted);
        };
    }
};

TEST_F(ListaRejestracji, ListsTheReadingsOfThePeriodWithValues) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    EXPECT_EQ(kolumna(okno, 0), (QStringList{"Chłodnia Ż", "Chłodnia Ż", "Chłodnia Ż", "Chłodnia Ż", "Mroźnia"}));
    EXPECT_EQ(kolumna(okno, 1).first(), "5.03.2026 10:00:00");
    EXPECT_EQ(kolumna(okno, 2), (QStringList{"5,5", "-100000,0", "8,0", "2,3", "-18,1"}));
    EXPECT_EQ(okno.windowTitle(), "Rejestracje   5.03.2026 10:00:00  :   5.03.2026 11:00:00");
    EXPECT_TRUE(okno.Panel2->isHidden());
}

TEST_F(ListaRejestracji, AnEmptySensorListShowsSensorZero) {
    TFRejestracje okno;
    otworz(okno, {});
    EXPECT_EQ(okno.Memolista, QStringList{"0"});
    EXPECT_EQ(okno.qryGrid->rowCount(), 0);
}

TEST_F(ListaRejestracji, ValuesAtOrBeyondTheLimitsAreColouredAndNonValuesHidden) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    const QString tlo = okno.RxDBGrid1->palette().color(QPalette::Base).name();
    // Row 0: 5.5 inside 2..8, humidity 45 inside 40..60.
    EXPECT_EQ(kolor(okno, 0, 2), "#000000");
    EXPECT_EQ(kolor(okno, 0, 3), "#000000");
    // Row 1: no temperature (hidden), row 2: 8 equals the upper limit, row 3: 60.5 above 60.
    EXPECT_EQ(kolor(okno, 1, 2), tlo);
    EXPECT_EQ(kolor(okno, 2, 2), "#ff0000");
    EXPECT_EQ(kolor(okno, 2, 3), tlo);
    EXPECT_EQ(kolor(okno, 3, 3), "#ff0000");
    // Sensor 2 has the temperature alarm off: default colour whatever the value.
    EXPECT_EQ(kolor(okno, 4, 2), "#000000");
    EXPECT_TRUE(okno.qryGrid->data(okno.qryGrid->index(0, 2), Qt::FontRole).value<QFont>().bold());
}

// A hidden value stays hidden in every state of its cell, as drawn: selected, current with the
// keyboard focus, on a plain and on an alternate row; the value beside it shows in the same states.
TEST_F(ListaRejestracji, AHiddenValueStaysHiddenInEveryStateOfItsCell) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    QTableView* siatka = okno.RxDBGrid1;
    siatka->setAlternatingRowColors(true);
    okno.resize(900, 400);
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(czekajAz([&] { return okno.isActiveWindow(); }, 5000));
    // Nothing written in the cell: one colour throughout, away from its borders and the focus frame.
    const auto pusta = [&](int w, int k) {
        const QRect r = siatka->visualRect(okno.qryGrid->index(w, k)).adjusted(3, 3, -3, -3);
        const QImage obraz = siatka->viewport()->grab(r).toImage();
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                if (obraz.pixelColor(x, y) != obraz.pixelColor(0, 0)) return false;
        return true;
    };
    struct Przypadek {
        int wiersz;   // 1: an alternate row, 2: a plain one
        int ukryta;   // the column of the hidden value (-100000 temperature, -400000 humidity)
        int widoczna;
    };
    for (const Przypadek& p : {Przypadek{1, 2, 3}, Przypadek{2, 3, 2}}) {
        for (bool zaznaczony : {false, true}) {
            SCOPED_TRACE(std::to_string(p.wiersz) + (zaznaczony ? " selected" : ""));
            siatka->clearSelection();
            if (zaznaczony) {
                siatka->setFocus();
                siatka->setCurrentIndex(okno.qryGrid->index(p.wiersz, p.ukryta));
                siatka->selectRow(p.wiersz);
                ASSERT_TRUE(siatka->hasFocus());
            }
            ASSERT_EQ(siatka->selectionModel()->isRowSelected(p.wiersz), zaznaczony);
            EXPECT_TRUE(pusta(p.wiersz, p.ukryta));
            EXPECT_FALSE(pusta(p.wiersz, p.widoczna));
        }
    }
}

TEST_F(ListaRejestracji, HumidityAbove120IsHiddenExceptForCounters) {
    struct Przypadek {
        int typ;
        bool widoczna;
    };
    for (const auto& p : {Przypadek{4, false}, Przypadek{21, true}}) {
        sql("update czujniki set typ_czujnika = :t, alarm_h_aktywny = 0 where nr_czujnika = 2", {{"t", p.typ}});
        sql("update odczyty set wilgotnosc = 150 where nr_czujnika = 2");
        TFRejestracje okno;
        otworz(okno, {"2"});
        ASSERT_EQ(okno.qryGrid->rowCount(), 1);
        EXPECT_EQ(kolor(okno, 0, 3) == okno.RxDBGrid1->palette().color(QPalette::Base).name(), !p.widoczna) << p.typ;
    }
}

TEST_F(ListaRejestracji, ColumnTitlesFollowTheSensorType) {
    struct Przypadek {
        int typ;
        QString t3, t4;
    };
    const Przypadek przypadki[] = {{4, "Temperatura", "Wilgotność"}, {8, "Temperatura °C", "Wilgotność"},
                                   {15, "Temperatura °C", "Wilgotność %"}, {21, "Chwilowy", "Całkowity"},
                                   {22, "%", ""}, {31, "Drzwi", ""}};
    for (const auto& p : przypadki) {
        sql("update czujniki set typ_czujnika = :t where nr_czujnika = 1", {{"t", p.typ}});
        TFRejestracje okno;
        otworz(okno, {"1"});
        EXPECT_EQ(okno.qryGrid->headerData(2, Qt::Horizontal).toString(), p.t3) << p.typ;
        EXPECT_EQ(okno.qryGrid->headerData(3, Qt::Horizontal).toString(), p.t4) << p.typ;
    }
}

TEST_F(ListaRejestracji, AlarmValuesOnlyDropsRowsInsideLimitsAndSensorsWithoutAlarms) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    okno.btnTylkoAlarmowe->setChecked(true);
    okno.TylkoAlarmoweClick();
    // A missing temperature (-100000) counts as below the minimum.
    EXPECT_EQ(kolumna(okno, 1), (QStringList{"5.03.2026 10:01:00", "5.03.2026 10:03:00", "5.03.2026 10:04:00"}));
    okno.btnTylkoAlarmowe->setChecked(false);
    okno.TylkoAlarmoweClick();
    EXPECT_EQ(okno.qryGrid->rowCount(), 5);
}

TEST_F(ListaRejestracji, ProgressButtonOnlyForRadioAndKlemposRows) {
    sql("update czujniki set typ_czujnika = 6 where nr_czujnika = 2");
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    EXPECT_TRUE(okno.btnPostep->isHidden());
    okno.ustawBiezacyWiersz(4);
    EXPECT_FALSE(okno.btnPostep->isHidden());
    int otwarty = 0;
    dialog_ = [&](QDialog& d) {
        if (auto* p = qobject_cast<TFPostepRejestracje*>(&d)) otwarty = p->nr_czujnika;
        return int(QDialog::Rejected);
    };
    okno.PostepClick();
    EXPECT_EQ(otwarty, 2);
}

TEST_F(ListaRejestracji, ExportEqualsTheFixtureByteForByte) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    zakres("2026-03-05T10:00:00", "2026-03-05T11:00:00");
    plikZapisu_ = sciezka("eksport.txt");
    okno.EksportClick();
    EXPECT_EQ(komunikaty_, QStringList{"Eksport zakończony"});
    QFile wynik(plikZapisu_), wzor(QStringLiteral(PAVONA_DANE "/eksport_rejestracji.txt"));
    ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik.readAll(), wzor.readAll());
}

// An export over an earlier file that cannot be written (the disk full): the earlier file stays, the box
// names the file and the reason, and no "Eksport zakończony" is said.
TEST_F(ListaRejestracji, EksportNaPelnymDyskuZostawiaPlikIMowiDlaczego) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    zakres("2026-03-05T10:00:00", "2026-03-05T11:00:00");
    plikZapisu_ = sciezka("eksport.txt");
    {
        QFile f(plikZapisu_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("wczesniejszy eksport\r\n");
    }
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    okno.EksportClick();
    ZapisCalegoPliku::ustawAwarie({});
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie udało się zapisać pliku " + plikZapisu_ + ": ")) << komunikaty_[0].toStdString();
    EXPECT_TRUE(komunikaty_[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    QFile wynik(plikZapisu_);
    ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik.readAll(), QByteArray("wczesniejszy eksport\r\n"));
}

// The readings printout printed from its preview to a PDF file ("Print to File (PDF)") over an earlier
// printout, on a real full disk: the print engine reports no failed write, yet the earlier file stays
// whole, no temporary is left, and a box names the file and the reason. With room the same print
// replaces the file with a whole PDF and says nothing.
TEST_F(ListaRejestracji, PrintToAPdfFileOnAFullDiskKeepsTheEarlierFileAndSaysWhy) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    // The printout as the command makes it, its rows taken now: the child on the full disk must not
    // wait for the database engine's threads.
    std::optional<WydrukPasmowy> wydruk;
    dialog_ = [](QDialog& d) {
        auto* w = qobject_cast<TFWybor1*>(&d);
        if (!w) return int(QDialog::Rejected);
        w->RadioGroup1->button(0)->click();
        w->Button3->click();
        return w->result();
    };
    UslugiRaportow::PokazPodglad = [&wydruk](const WydrukPasmowy& w) {
        wydruk = w;
        QVector<PasmoWydruku> wiersze;
        for (int i = 0; i < w.liczbaWierszy(); ++i) wiersze << w.wiersz(i);
        wydruk->liczbaWierszy = [n = int(wiersze.size())] { return n; };
        wydruk->wiersz = [wiersze](int i) { return wiersze[i]; };
    };
    okno.WydrukClick();
    UslugiRaportow::PokazPodglad = [](const WydrukPasmowy& w) { w.podglad(nullptr); };
    ASSERT_TRUE(wydruk.has_value());
    ASSERT_GT(wydruk->liczbaWierszy(), 0);

    const QString folder = sciezka("wydruki");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + "/rejestracje.pdf";
    ASSERT_TRUE(wydruk->zapiszPdf(pdf));
    const QByteArray wczesniejszy = PelnyDysk::pliki(folder).value("rejestracje.pdf");
    ASSERT_TRUE(wczesniejszy.trimmed().endsWith("%%EOF"));
    // The preview's print, to the file the print dialog named.
    dialog_ = [&pdf](QDialog& d) {
        auto* p = qobject_cast<QPrintPreviewDialog*>(&d);
        if (!p) return int(QDialog::Rejected);
        p->printer()->setOutputFormat(QPrinter::PdfFormat);
        p->printer()->setOutputFileName(pdf);
        p->findChild<QPrintPreviewWidget*>()->print();
        return int(QDialog::Accepted);
    };
    const QString raport = sciezka("boksy.txt");
    komunikaty_.clear();
    const int wynik = PelnyDysk::wDziecku(folder, wczesniejszy.size() + 256 * 1024, [&] {
        PelnyDysk::zapelnij(folder);
        wydruk->podglad(nullptr);
        QFile r(raport);
        if (!r.open(QIODevice::WriteOnly) || r.write(komunikaty_.join('|').toUtf8()) < 0 || !r.flush()) return 1;
        return 0;
    });
    ASSERT_EQ(wynik, 0) << "the child could not mount its tmpfs or write its report";
    QFile r(raport);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString boksy = QString::fromUtf8(r.readAll());
    EXPECT_TRUE(boksy.startsWith(QString::fromUtf8("Nie udało się zapisać wydruku do pliku ") + pdf + ": ")) << boksy.toStdString();
    EXPECT_TRUE(boksy.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << boksy.toStdString();
    EXPECT_FALSE(boksy.contains('|')) << "one box";
    const QMap<QString, QByteArray> po = PelnyDysk::pliki(folder);
    EXPECT_EQ(po.keys(), QStringList{"rejestracje.pdf"});
    EXPECT_EQ(po.value("rejestracje.pdf"), wczesniejszy);

    // With room: a whole new PDF in its place, nothing said.
    komunikaty_.clear();
    wydruk->podglad(nullptr);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    const QByteArray nowy = PelnyDysk::pliki(folder).value("rejestracje.pdf");
    EXPECT_TRUE(nowy.startsWith("%PDF-"));
    EXPECT_TRUE(nowy.trimmed().endsWith("%%EOF"));
    EXPECT_NE(nowy, wczesniejszy);
    EXPECT_EQ(PelnyDysk::pliki(folder).keys(), QStringList{"rejestracje.pdf"});
}

TEST_F(ListaRejestracji, ExportOfAnEmptyPeriodHoldsOnlyTheHeader) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    zakres("2026-04-01T00:00:00", "2026-04-02T00:00:00");
    plikZapisu_ = sciezka("pusty.txt");
    okno.EksportClick();
    QFile wynik(plikZapisu_), wzor(QStringLiteral(PAVONA_DANE "/eksport_rejestracji_pusty.txt"));
    ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik.readAll(), wzor.readAll());
    EXPECT_TRUE(okno.windowTitle().endsWith("1.04.2026 00:00:00  :   2.04.2026 00:00:00"));
}

// Periods and rows at the changes of the clock in Warsaw (29.03.2026 02:00 -> 03:00, 25.10.2026 03:00 ->
// 02:00): a period typed from a skipped time covers the stored wall times from there, and no row is
// exported without its time. A row another writer stored at 02:30 on the spring day is exported at
// its stored 02:30, before the row of 03:00.
TEST_F(ListaRejestracji, ExportAtTheClockChangesWritesEveryRowsTime) {
    StrefaCzasu strefa("Europe/Warsaw");
    for (const char* c : {"2026-03-29 01:59:00", "2026-03-29 02:30:00", "2026-03-29 03:00:00", "2026-10-25 01:59:00",
                          "2026-10-25 02:30:00", "2026-10-25 02:50:00", "2026-10-25 03:00:00"})
        sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, '%1', 5, 45)")
                .arg(QLatin1String(c)));
    const struct {
        const char* opis;
        QDate dzien;
        QTime od, do_;
        QStringList czasy;
        QString tytul;
    } przypadki[] = {
        {"wiosna", QDate(2026, 3, 29), QTime(2, 0), QTime(2, 59), {"29.03.2026 02:30:00"},
         "29.03.2026 02:00:00  :   29.03.2026 02:59:00"},
        {"wiosna_do_trzeciej", QDate(2026, 3, 29), QTime(2, 30), QTime(3, 0), {"29.03.2026 02:30:00", "29.03.2026 03:00:00"},
         "29.03.2026 02:30:00  :   29.03.2026 03:00:00"},
        {"jesien", QDate(2026, 10, 25), QTime(2, 0), QTime(2, 59), {"25.10.2026 02:30:00", "25.10.2026 02:50:00"},
         "25.10.2026 02:00:00  :   25.10.2026 02:59:00"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFRejestracje okno;
        otworz(okno, {"1"});
        dialog_ = [&p](QDialog& d) {
            auto* w = dynamic_cast<TFWybor*>(&d);
            if (!w) return int(QDialog::Rejected);
            w->DateEdit1->setDate(p.dzien);
            w->DateTimePicker1->setTime(p.od);
            w->DateEdit2->setDate(p.dzien);
            w->DateTimePicker2->setTime(p.do_);
            return int(QDialog::Accepted);
        };
        plikZapisu_ = sciezka(QStringLiteral("%1.txt").arg(QLatin1String(p.opis)));
        okno.EksportClick();
        QFile wynik(plikZapisu_);
        ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
        QStringList czasy;
        for (const QString& l : Kodowanie::zPliku(wynik.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(1))
            czasy << l.section(';', 1, 1);
        EXPECT_EQ(czasy, p.czasy);
        EXPECT_TRUE(okno.windowTitle().endsWith(p.tytul)) << okno.windowTitle().toStdString();
    }
}

TEST_F(ListaRejestracji, CancelledPeriodOrFileWritesNothing) {
    TFRejestracje okno;
    otworz(okno, {"1"});
    plikZapisu_ = sciezka("x.txt");
    okno.EksportClick();  // period dialog cancelled
    zakres("2026-03-05T10:00:00", "2026-03-05T11:00:00");
    plikZapisu_.clear();
    okno.EksportClick();  // save dialog cancelled
    EXPECT_FALSE(QFile::exists(sciezka("x.txt")));
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(ListaRejestracji, RowCommandsPassTheRowsSensorAndThePeriod) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    okno.ustawBiezacyWiersz(4);
    QString wywolania;
    UslugiList::PokazOknoWykresu = [&](int nr, int drugi, int arch, const QDateTime& od, const QDateTime& d, bool czy) {
        wywolania += QStringLiteral("wykres %1 %2 %3 %4 %5 %6;").arg(nr).arg(drugi).arg(arch).arg(od.toString("hh:mm"), d.toString("hh:mm")).arg(czy);
    };
    UslugiList::PokazObszaryAlarmowe = [&](const QStringList& nr, int, bool, const QDateTime&, const QDateTime&) {
        wywolania += QStringLiteral("obszary %1;").arg(nr.join(","));
    };
    okno.WykresClick();
    // The readings printout of the row's sensor (2, "Mroźnia") over the list's period.
    const Wydruk w = wydrukPolecenia([&] { okno.WydrukClick(); });
    wywolania += QStringLiteral("druk %1 %2;")
                     .arg(w.teksty.contains(QStringLiteral("Mroźnia")) && !w.teksty.contains(QStringLiteral("Chłodnia Ż")) ? 2 : 0)
                     .arg(w.od.toString("hh:mm"));
    okno.ObszaryClick();
    EXPECT_EQ(wywolania, "wykres 2 0 0 10:00 11:00 0;druk 2 10:00;obszary 2;");
}

TEST_F(ListaRejestracji, ArchivedDataShowsOneSensorPerTab) {
    sql("insert into archiwum (id_archiwum) values (7)");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa, typ_czujnika, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny) "
        "values (7, 1, 'A1', 4, 1, 0, 5, 0)");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa, typ_czujnika, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny) "
        "values (7, 2, 'A2', 4, 1, 0, 5, 0)");
    for (int nr : {1, 2})
        for (int m = 0; m < 3; ++m)
            sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp, wilgotnosc, jedn_temp) values (7, :n, :c, :t, 0, 0)",
                {{"n", nr}, {"c", czas("2026-03-05T10:00:00").addSecs(60 * m)}, {"t", nr * 10 + m}});
    TFRejestracje okno;
    okno.Ustaw({"2", "1"}, 7, true, czas("2026-03-05T10:00:00"), czas("2026-03-05T11:00:00"));
    okno.FormActivate();
    ASSERT_EQ(okno.TabSet1->count(), 2);
    EXPECT_EQ(okno.TabSet1->tabText(0), "A2");
    EXPECT_EQ(kolumna(okno, 2), (QStringList{"20,0", "21,0", "22,0"}));
    okno.btnTylkoAlarmowe->setChecked(true);
    okno.TylkoAlarmoweClick();
    okno.TabSet1->setCurrentIndex(1);
    // Sensor 1 with the toggle still on: 10, 11, 12 are all above the limit 5.
    EXPECT_EQ(kolumna(okno, 2), (QStringList{"10,0", "11,0", "12,0"}));
    sql("update odczyty_arch set temp = 3 where nr_czujnika = 1 and czas_odczytu = :c", {{"c", czas("2026-03-05T10:01:00")}});
    okno.OdswiezSQl();
    EXPECT_EQ(kolumna(okno, 2), (QStringList{"10,0", "12,0"}));
}

// ---- the base list window ----

TEST_F(ListaRejestracji, TitleClicksSortAscendingThenDescendingAndCalculatedColumnsNot) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    okno.RxDBGrid1TitleBtnClick(2);
    EXPECT_EQ(okno.frazaorder, " order by o.temp");
    EXPECT_EQ(kolumna(okno, 2).first(), "-100000,0");
    EXPECT_EQ(okno.ZnacznikSortowania(2), 1);
    okno.RxDBGrid1TitleBtnClick(2);
    EXPECT_EQ(okno.frazaorder, " order by o.temp desc");
    EXPECT_EQ(kolumna(okno, 2).first(), "8,0");
    EXPECT_EQ(okno.ZnacznikSortowania(2), 2);
    EXPECT_EQ(okno.ZnacznikSortowania(0), 0);
    okno.RxDBGrid1TitleBtnClick(0);
    EXPECT_EQ(okno.frazaorder, " order by c.nazwa");
    okno.RxDBGrid1TitleBtnClick(2);
    EXPECT_EQ(okno.frazaorder, " order by o.temp");
    // A calculated column changes neither the order nor the markers.
    okno.qryGrid->kolumna(1).zrodlo.clear();
    okno.RxDBGrid1TitleBtnClick(1);
    EXPECT_EQ(okno.frazaorder, " order by o.temp");
    EXPECT_EQ(okno.ZnacznikSortowania(2), 1);
}

TEST_F(ListaRejestracji, RequeryReturnsToTheKeyedRowOrTheFirst) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    okno.Editpolekluczowe = QStringLiteral("czas_odczytu");
    okno.ustawBiezacyWiersz(3);
    sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, :c, 4, 50)", {{"c", czas("2026-03-05T10:00:10")}});
    okno.FormActivate();
    EXPECT_EQ(okno.biezacyWiersz(), 4);
    EXPECT_EQ(okno.pole("CZAS_ODCZYTU").toDateTime(), czas("2026-03-05T10:04:00"));
    sql("delete from odczyty where czas_odczytu = :c", {{"c", czas("2026-03-05T10:04:00")}});
    okno.OdswiezSQl();
    EXPECT_EQ(okno.biezacyWiersz(), 0);
    okno.Editpolekluczowe.clear();
    okno.ustawBiezacyWiersz(2);
    okno.OdswiezSQl();
    EXPECT_EQ(okno.biezacyWiersz(), 0);
}

TEST_F(ListaRejestracji, SearchBoxFiltersOnTheSelectedSearchColumn) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    okno.Panel2->show();
    okno.MemoPolaDoWyszukiwania = {QStringLiteral("nazwa")};
    // Not a search column: nothing changes.
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(0, 2));
    okno.EditSzukaj->setText(QStringLiteral("xyz"));
    EXPECT_EQ(okno.qryGrid->rowCount(), 5);
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(0, 0));
    for (const char* t : {"ROź", "  roź  "}) {
        okno.EditSzukaj->setText(QString::fromUtf8(t));
        EXPECT_EQ(kolumna(okno, 0), QStringList{"Mroźnia"}) << t;
    }
    // The filter stays on for rows read by a re-query.
    okno.OdswiezSQl();
    EXPECT_EQ(okno.qryGrid->rowCount(), 1);
    // Down in the search box empties it, shows every row again and moves the grid.
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(0, 0));
    QKeyEvent dol(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(okno.EditSzukaj, &dol);
    EXPECT_EQ(okno.EditSzukaj->text(), "");
    EXPECT_EQ(okno.qryGrid->rowCount(), 5);
    EXPECT_EQ(okno.biezacyWiersz(), 1);
    // Typing in the grid goes to the search box.
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    QApplication::sendEvent(okno.RxDBGrid1, &m);
    EXPECT_EQ(okno.EditSzukaj->text(), "m");
    EXPECT_EQ(okno.qryGrid->rowCount(), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(okno.EditSzukaj, &esc);
    EXPECT_EQ(okno.EditSzukaj->text(), "");
}

TEST_F(ListaRejestracji, WithTheSearchStripHiddenTypingInTheGridDoesNothing) {
    TFRejestracje okno;
    otworz(okno, {"1", "2"});
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    QApplication::sendEvent(okno.RxDBGrid1, &m);
    EXPECT_EQ(okno.EditSzukaj->text(), "");
    EXPECT_EQ(okno.qryGrid->rowCount(), 5);
}

TEST_F(ListaRejestracji, ADatabaseErrorInACommandIsShownNotThrown) {
    TFRejestracje okno;
    otworz(okno, {"1"});
    okno.frazaWhere = QStringLiteral(" and no_such_column = 1 ");
    EXPECT_NO_THROW(TFCustomForm1::Chron([&] { okno.OdswiezSQl(); }));
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].contains("NO_SUCH_COLUMN", Qt::CaseInsensitive));
}

TEST_F(ListaRejestracji, ModelReadsRowsAsTheViewNeedsThem) {
    for (int i = 0; i < 450; ++i) dodajOdczyt(2, czas("2026-03-05T10:05:00").addSecs(i), 1, 0);
    TFRejestracje okno;
    otworz(okno, {"2"});
    EXPECT_EQ(okno.qryGrid->rowCount(), ModelListy::Porcja);
    EXPECT_TRUE(okno.qryGrid->canFetchMore(QModelIndex()));
    okno.qryGrid->fetchMore(QModelIndex());
    EXPECT_EQ(okno.qryGrid->rowCount(), 2 * ModelListy::Porcja);
    okno.qryGrid->pobierzWszystko();
    EXPECT_EQ(okno.qryGrid->rowCount(), 451);
    EXPECT_FALSE(okno.qryGrid->canFetchMore(QModelIndex()));
}
}  // namespace
