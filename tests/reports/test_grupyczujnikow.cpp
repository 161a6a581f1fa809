// The group printout's pages and PDF, the sensor group list, the automatic CSV reports on a driven
// clock, and the desktop printouts of sensors given by number.
#include "autoraportcsv.h"
#include "czaslokalny.h"
#include "dostepurzadzen.h"
#include "folderprogramu.h"
#include "grupyautomatyczne.h"
#include "grupyczujnikow.h"
#include "listaczujnikow.h"
#include "oknopostepu.h"
#include "plikini.h"
#include "stanowiskolist.h"
#include "strefaczasu.h"
#include "tekstrtf.h"
#include "wydrukgrupy.h"
#include "wydrukipulpitu.h"
#include "wyborwydruku.h"
#include "zadanieemail.h"
#include "zapiscalegopliku.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstring>

namespace {
QByteArray plik(const QString& p) {
    // A missing file reads as "<brak>", which a comparison can tell from an empty one.
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}
QDateTime t(const char* tekst) { return QDateTime::fromString(QString::fromLatin1(tekst), Qt::ISODate); }

// What a shown printout held: its pages, its first row band and column header, and a PDF of it.
struct Podglad {
    // The hook is lent the printout by reference for one call, so what the tests look at later is
    // copied out of it.
    QVector<StronaWydruku> strony;
    PasmoWydruku naglowek;
    PasmoWydruku pierwszyWiersz;
    QStringList teksty() const {
        QStringList t;
        for (const auto& s : strony) t << s.teksty();
        return t;
    }
};

class Grupy : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        // Replaces the preview window: each printout shown is laid out and appended to podglady_,
        // in the order of the commands. Setting pdf_ beforehand also writes the printout to that
        // file.
        UslugiRaportow::PokazPodglad = [this](const WydrukPasmowy& w) {
            Podglad p;
            p.strony = w.uloz();
            p.naglowek = w.naglowekKolumn;
            // The row callback may be asked just for rows that exist, so an empty printout leaves
            // this band blank.
            if (w.liczbaWierszy() > 0) p.pierwszyWiersz = w.wiersz(0);
            podglady_ << p;
            if (!pdf_.isEmpty()) {
                EXPECT_TRUE(w.zapiszPdf(pdf_));
            }
        };
    }
    // The hook captured this fixture, so it must be gone before the fixture is.
    void TearDown() override {
        UslugiRaportow::PokazPodglad = [](const WydrukPasmowy& w) { w.podglad(nullptr); };
        StanowiskoList::TearDown();
    }
    void czujnik(int nr, const QString& nazwa, int typ = 4) {
        Czujnik c;
        c.nr = nr;
        c.nazwa = nazwa;
        c.typ = typ;
        dodajCzujnik(c);
    }
    // An empty list gives a group without members, which the list tests use.
    void grupa(int nr, const QString& nazwa, const QVector<int>& czujniki) {
        sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (:g, :n)", {{"g", nr}, {"n", nazwa}});
        for (int c : czujniki) sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (:g, :c)", {{"g", nr}, {"c", c}});
    }
    // Sensors 1..n, each with one temperature reading at 10:00 (value: its number).
    QVector<int> czujnikiZOdczytem(int n) {
        // Names are padded to two digits (S01, S02, ... S20), so sorting by name and by number
        // gives the same order.
        QVector<int> nr;
        for (int i = 1; i <= n; ++i) {
            czujnik(i, QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
            dodajOdczyt(i, t("2026-03-05T10:00:00"), i, QVariant());
            nr << i;
        }
        return nr;
    }
    // Its fixed period, 08:00 to 12:00, takes in the 10:00 readings of czujnikiZOdczytem.
    void drukuj(const QVector<int>& czujniki, int tryb = 0) {
        DrukujRaport(SkladRaportu::Czujniki(czujniki), tryb, 15, " ", "Opis", t("2026-03-05T08:00:00"),
                     t("2026-03-05T12:00:00"));
    }
    // The dialog hook answering the print dialog with a period (and type 0), or cancelling it.
    void odpowiedzWydruku(const char* od, const char* do_, bool ok = true) {
        // The two time texts are captured as pointers, so callers have to pass literals or strings
        // that outlive the dialog.
        dialog_ = [this, od, do_, ok](QDialog& d) {
            auto* w = dynamic_cast<TFWybor1*>(&d);
            if (!w) return int(QDialog::Rejected);
            // Counted before the answer is chosen, so a cancelled dialog counts as asked too.
            ++pytaniaWydruku_;
            if (!ok) return int(QDialog::Rejected);
            // The period goes in before the confirming click, since that click closes the dialog
            // with whatever it holds.
            w->UstawZakres(t(od), t(do_));
            w->RadioGroup1->button(0)->click();
            w->Button3->click();
            return w->result();
        };
    }
    static QStringList linie(const PasmoWydruku& p) {
        QStringList l;
        for (const auto& pole : p.pola) l << pole.tekst;
        return l;
    }
    QVector<Podglad> podglady_;
    QString pdf_;
    int pytaniaWydruku_ = 0;
};

// ---- printout ----

TEST_F(Grupy, HeaderAndRowsShowOnlyTheChannelsInUse) {
    struct Przypadek {
        int kanaly;
        QStringList naglowek;
        int wartosciWDrugiejLinii;
    };
    const QStringList k8{"Lp", "Czas", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"};
    QStringList k16 = k8;
    for (int i = 9; i <= 16; ++i) k16 << QStringLiteral("K%1").arg(i);
    const QVector<int> wszystkie = czujnikiZOdczytem(20);
    // The three cases sit on either side of the limits. 5 channels fill part of the first line, 9
    // push one value into the second, and 20 exceed the 16 columns, so K17 to K20 get no column
    // header.
    for (const auto& p : {Przypadek{5, k8.mid(0, 7), 0}, Przypadek{9, k8 + QStringList{"K9"}, 1}, Przypadek{20, k16, 8}}) {
        podglady_.clear();
        drukuj(wszystkie.mid(0, p.kanaly));
        ASSERT_EQ(podglady_.size(), 1);
        const Podglad& w = podglady_[0];
        EXPECT_EQ(linie(w.naglowek), p.naglowek) << p.kanaly;
        // Child5's line is printed whether or not the second title row is.
        EXPECT_EQ(w.naglowek.linie.size(), 2) << p.kanaly;
        // Lp, time, and the values: up to 8 in the first line, the rest (up to 16) in the second.
        int druga = 0;
        // A field placed below the band's top belongs to the second line.
        for (const auto& pole : w.pierwszyWiersz.pola)
            if (pole.prostokat.top() > 0) ++druga;
        // Number and time plus the values: 5 channels give 7 fields, 9 give 11, and 20 give 18
        // because values stop at 16.
        EXPECT_EQ(w.pierwszyWiersz.pola.size(), 2 + std::min(p.kanaly, 16)) << p.kanaly;
        EXPECT_EQ(druga, p.wartosciWDrugiejLinii) << p.kanaly;
        // The legend and the summary list every channel.
        const QStringList teksty = w.teksty();
        // The legend is a single text with one line per channel, so its line count is the number
        // of channels, including those beyond the sixteenth.
        const QString legenda = teksty.filter(QStringLiteral("K1 - S01")).value(0);
        EXPECT_EQ(legenda.split('\n').size(), p.kanaly);
        const QString czujniki = teksty.filter(QStringLiteral("S01\n")).value(0, QStringLiteral("S01"));
        EXPECT_EQ(czujniki.split('\n').size(), p.kanaly);
        // The footer text stands once on each page, hence the comparison with the page count.
        EXPECT_EQ(teksty.count("Wydrukowano z programu PAVONA-SOFT"), w.strony.size());
        EXPECT_TRUE(teksty.contains("Wykaz rejestracji w okresie    5.03.2026 08:00:00  -  5.03.2026 12:00:00"));
        EXPECT_TRUE(teksty.contains("Opis"));
    }
}

TEST_F(Grupy, ValuesBelowMinusHundredPrintEmptyAndSummaryFollowsThePatterns) {
    czujnik(1, "A");
    czujnik(2, "B");
    // A single humidity value is enough to give A a humidity channel, listed straight after its
    // temperature. The temperature of -150 leaves no field at all in the row, so the row has four
    // texts and not five.
    dodajOdczyt(1, t("2026-03-05T10:00:00"), -150, 55);
    dodajOdczyt(1, t("2026-03-05T10:05:00"), -90, QVariant());
    // Shown with one decimal and the Polish comma, 3.25 becomes "3,3".
    dodajOdczyt(2, t("2026-03-05T10:00:00"), 3.25, QVariant());
    drukuj({1, 2});
    ASSERT_EQ(podglady_.size(), 1);
    // Row 10:00: A -150 empty, A's humidity "55", B "3,3".
    EXPECT_EQ(linie(podglady_[0].pierwszyWiersz), (QStringList{"1", "5.03.2026 10:00:00", "55", "3,3"}));
    // From here on this list hides the helper t(), so no more times can be built with it in this
    // test.
    const QStringList t = podglady_[0].teksty();
    EXPECT_TRUE(t.contains("A\nA Wilgotność\nB")) << t.join('|').toStdString();
    // One line per channel in the order of the names above. A's mean is (-150 - 90) / 2 = -120,
    // below the limit, and so blank, while the maximum of -90 is printed.
    EXPECT_TRUE(t.contains(" \n55\n3,3"));      // mean of A: -120
    EXPECT_TRUE(t.contains("-90,0\n55\n3,3"));  // maximum
    EXPECT_TRUE(t.contains(" \n55\n3,3"));      // minimum -150
    // No stored header: a single blank.
    EXPECT_TRUE(t.contains(" "));
}

TEST_F(Grupy, StoredHeaderIsPrintedAndAPdfIsWrittenWithoutAPrinter) {
    czujnikiZOdczytem(3);
    // The writer escapes all that is not ASCII, so fromLatin1 loses nothing of the stored header.
    sql("insert into wydruki (nr, naglowek, stopka) values (1, :n, :s)",
        {{"n", QString::fromLatin1(TekstRtf::zapisz(QStringLiteral("Chłodnia Centralna")))}, {"s", QString()}});
    // Has to be set before printing, because the preview hook looks at it when the printout
    // arrives.
    pdf_ = sciezka("wydruk.pdf");
    drukuj({1, 2, 3});
    ASSERT_EQ(podglady_.size(), 1);
    EXPECT_TRUE(podglady_[0].teksty().contains("Chłodnia Centralna"));
    EXPECT_TRUE(plik(pdf_).startsWith("%PDF"));
}

TEST_F(Grupy, ManyRowsRunOverPagesWithTheHeaderOnEachAndTheSummaryAtTheEnd) {
    czujnik(1, "A");
    // One reading a minute from 08:00 to 10:29, all inside the period drukuj() asks for.
    for (int i = 0; i < 150; ++i) dodajOdczyt(1, t("2026-03-05T08:00:00").addSecs(60 * i), i, QVariant());
    drukuj({1});
    ASSERT_EQ(podglady_.size(), 1);
    const auto& strony = podglady_[0].strony;
    // At least three pages are required, so that a page between the first and the last is checked
    // for its header too.
    ASSERT_GE(strony.size(), 3);
    for (const auto& s : strony) EXPECT_TRUE(s.teksty().contains("Czas"));
    EXPECT_TRUE(strony.last().teksty().contains("Podsumowanie:"));
    EXPECT_FALSE(strony.first().teksty().contains("Podsumowanie:"));
}

TEST_F(Grupy, CancelledFillSaysNoData) {
    czujnikiZOdczytem(1);
    // A zero timer fires at the next pass through the event loop, that is, once the filling
    // started below processes events. Setting the flag directly would come before the fill has
    // begun.
    QTimer::singleShot(0, [] { PasekPostepu()->koniec = true; });
    drukuj({1});
    EXPECT_TRUE(podglady_.isEmpty());
    // The cancelled fill ends in the same box as a period without readings, and no preview is
    // shown.
    EXPECT_EQ(komunikaty_, QStringList{"Brak danych"});
}

// ---- the group list ----

class ListaGrup : public Grupy {
protected:
    void SetUp() override {
        // Must run before the rows below are added, as it opens the database they go into.
        Grupy::SetUp();
        czujnikiZOdczytem(3);
        grupa(1, "Mroźnie", {1, 2});
        // Sensor 3 stays outside both groups, so that a test has one to add.
        grupa(2, "Puste", {});
    }
    // Plays the window's opening by calling its handlers in turn without showing it; the row,
    // counted from 0, has to be chosen before its position is opened.
    std::unique_ptr<TFCustomForm2> okno(int wiersz = 0) {
        auto o = std::make_unique<TFCustomForm2>();
        o->FormShow();
        o->FormActivate();
        o->ustawBiezacyWiersz(wiersz);
        o->OtworzPozycje();
        return o;
    }
    static QStringList widoczne(TFCustomForm2& o) {
        QStringList w;
        // Asks isHidden, not isVisible: in a window that was never shown, isVisible is false for
        // each button.
        for (QToolButton* b : {o.SpeedButtonDrukold, o.SpeedButton5old, o.SpeedButton3old, o.SpeedButtonedycjaold,
                               o.SpeedButtonugrold, o.SpeedButton4old, o.SpeedButton1old, o.SpeedButtonusunold, o.Image1})
            if (!b->isHidden()) w << b->text();
        return w;
    }
};

TEST_F(ListaGrup, CommandsFollowTheUserAndTheArchiveCopy) {
    // User type 0 is offered just the three commands that read; editing and deleting are hidden.
    UslugiList::zastepczy().TypUzytkownika = 0;
    EXPECT_EQ(widoczne(*okno()), (QStringList{"Wydruk rejestracji", "Wykres", "Eksport do pliku tekstowego"}));
    UslugiList::zastepczy().TypUzytkownika = 1;
    // In the archive copy a user of type 1 gains the planned switch-offs but none of the commands
    // that change groups.
    Wspolne::TrybArchiwum = true;
    EXPECT_EQ(widoczne(*okno()),
              (QStringList{"Wydruk rejestracji", "Wykres", "Planowane wyłączenia", "Eksport do pliku tekstowego"}));
}

TEST_F(ListaGrup, AddingAMemberTwiceChangesNothingAndDeletingAGroupTakesItsPlanAlong) {
    // Both groups get a plan row, so that the check at the end can show that group 2's survives.
    sql("insert into plan_wyl_al (nr_wew, id_grupy, aktywny) values (1, 1, 1)");
    sql("insert into plan_wyl_al (nr_wew, id_grupy, aktywny) values (2, 2, 1)");
    auto o = okno();
    int wybor = 2;
    // Captures by reference, so changing wybor below makes the next opening of the list pick
    // another sensor.
    dialog_ = [&](QDialog& d) {
        // A cast to a reference throws std::bad_cast when some other dialog comes up, so the wrong
        // window cannot go unnoticed.
        auto& lista = dynamic_cast<TFListaCzujnikow&>(d);
        lista.FormShow();
        lista.FormActivate();
        lista.ustawBiezacyWiersz(lista.qryGrid->znajdz(QStringLiteral("NR_CZUJNIKA"), wybor));
        lista.WybierzCzujnik();
        return int(QDialog::Accepted);
    };
    // Sensor 2 is a member already; the click must neither add a second row nor raise a message.
    o->SpeedButton1oldClick();
    wybor = 3;
    o->SpeedButton1oldClick();
    EXPECT_EQ(wiersze("select nr_czujnika from czujnikiwgrupie where nr_grupy = 1 order by 1"), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(komunikaty_.isEmpty());

    // Answered No first, the question is recorded and the group stays for the second click, which
    // answers Yes.
    odpowiedz_ = OdpowiedzNie;
    o->SpeedButtonugroldClick();
    EXPECT_EQ(komunikaty_, QStringList{"Czy chcesz usunąć wybraną grupę?"});
    odpowiedz_ = OdpowiedzTak;
    o->SpeedButtonugroldClick();
    EXPECT_EQ(wiersze("select nr_grupy from grupy_czujnikow"), QStringList{"2"});
    EXPECT_EQ(wiersze("select count(*) from czujnikiwgrupie where nr_grupy = 1"), QStringList{"0"});
    EXPECT_EQ(wiersze("select nr_wew from plan_wyl_al"), QStringList{"2"});
}

TEST_F(ListaGrup, ADeletedGroupForgetsItsCSVReportDayAndItsNumberIsNotGivenAgain) {
    // The numbering has seen the groups stored here, as it sees those the program stores.
    ASSERT_TRUE(UstawNumeryPonadNajwieksze(DMbazy->IBDatabase1));
    PlikIni naprawa(FolderProgramu::plik(QStringLiteral("naprawa.ini")));
    // Both groups get a remembered day, so the test can tell that one key goes and the other
    // stays.
    naprawa.zapiszInt(QStringLiteral("Opcje"), QStringLiteral("LastCSV1"), 46082);
    naprawa.zapiszInt(QStringLiteral("Opcje"), QStringLiteral("LastCSV2"), 46082);
    // Group 2, the newest, deleted from the window.
    auto o = okno(1);
    // Guards the choice of row: were the list ordered differently, the wrong group would be
    // deleted.
    ASSERT_EQ(o->pole(QStringLiteral("NR_GRUPY")).toInt(), 2);
    // odpowiedz_ is still Yes, so this click deletes at once.
    o->SpeedButtonugroldClick();
    EXPECT_EQ(wiersze("select nr_grupy from grupy_czujnikow"), QStringList{"1"});
    EXPECT_FALSE(naprawa.maKlucz(QStringLiteral("Opcje"), QStringLiteral("LastCSV2")));
    EXPECT_EQ(naprawa.czytajInt(QStringLiteral("Opcje"), QStringLiteral("LastCSV1"), 0), 46082);
    // A group made next ("Grupuj" on the desktop) takes a number no group had.
    const int nowa = GrupyAutomatyczne::Zapisz(DMbazy->IBDatabase1, {1, 2});
    // Taking the highest stored number plus one would give 2 again here, since just group 1 is
    // left. A reused number would inherit whatever is kept under it, such as a report day.
    EXPECT_EQ(nowa, 3);
    EXPECT_FALSE(naprawa.maKlucz(QStringLiteral("Opcje"), QStringLiteral("LastCSV3")));
    // Ungrouping forgets the day too.
    naprawa.zapiszInt(QStringLiteral("Opcje"), QStringLiteral("LastCSV3"), 46082);
    EXPECT_TRUE(GrupyAutomatyczne::Usun(DMbazy->IBDatabase1, nowa));
    EXPECT_FALSE(naprawa.maKlucz(QStringLiteral("Opcje"), QStringLiteral("LastCSV3")));
    // Number 3 is free again after the removal and is passed over in the same way.
    EXPECT_EQ(GrupyAutomatyczne::Zapisz(DMbazy->IBDatabase1, {1}), 4);
}

TEST_F(ListaGrup, TextExportAsksTheFileThenThePeriodAndReportsOnlyAWrittenFile) {
    auto o = okno();
    // File dialog cancelled: nothing further.
    o->Image1Click();
    // plikZapisu_ is still empty, so the file dialog was cancelled and the period was not asked
    // for.
    EXPECT_EQ(pytaniaWydruku_, 0);
    // Period dialog cancelled: nothing written, nothing said.
    plikZapisu_ = sciezka("grupa.csv");
    odpowiedzWydruku("2026-03-05T08:00:00", "2026-03-05T12:00:00", false);
    o->Image1Click();
    EXPECT_EQ(pytaniaWydruku_, 1);
    EXPECT_FALSE(QFile::exists(plikZapisu_));
    EXPECT_TRUE(komunikaty_.isEmpty());
    odpowiedzWydruku("2026-03-05T08:00:00", "2026-03-05T12:00:00");
    o->Image1Click();
    // Fields are separated by tabs, with one more after the last value, and lines end in CR LF.
    // S03 is absent because it is no member of the group.
    EXPECT_EQ(plik(plikZapisu_), QByteArray("Czas\tS01\tS02\t\r\n5.03.2026 10:00:00\t1,0\t2,0\t\r\n"));
    EXPECT_EQ(komunikaty_, QStringList{"Eksport zakończony"});
    // The accepted period is remembered for later dialogs.
    EXPECT_EQ(UslugiList::ostatniaDataOD(), t("2026-03-05T08:00:00"));
}

// The group's text export on a full disk: the earlier file stays and the box names it with the reason.
TEST_F(ListaGrup, EksportNaPelnymDyskuZostawiaPlikIMowiDlaczego) {
    auto o = okno();
    plikZapisu_ = sciezka("grupa.csv");
    {
        // In its own block so that the file is flushed and closed before the export replaces it.
        QFile f(plikZapisu_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary\r\n");
    }
    odpowiedzWydruku("2026-03-05T08:00:00", "2026-03-05T12:00:00");
    // Fails at the synchronisation step with "no space left", which needs no full disk.
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Synchronizacja ? ENOSPC : 0;
    });
    o->Image1Click();
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_EQ(plik(plikZapisu_), QByteArray("stary\r\n"));
    // A single box: the failure must not be followed by "Eksport zakończony".
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie udało się zapisać pliku " + plikZapisu_ + ": ")) << komunikaty_[0].toStdString();
    EXPECT_TRUE(komunikaty_[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
}

TEST_F(ListaGrup, PrintoutProposesTheLastPeriodAndRunsChooseThePeriodWhenSwitchedOn) {
    // Differs from the whole period of the other tests, so the proposal checked in the dialog can
    // come from nowhere else.
    UslugiList::ustawOstatniZakres(t("2026-03-05T09:00:00"), t("2026-03-05T11:00:00"));
    auto o = okno();
    dialog_ = [&](QDialog& d) {
        auto& w = dynamic_cast<TFWybor1&>(d);
        EXPECT_EQ(w.Od(), t("2026-03-05T09:00:00"));
        w.Button3->click();
        return w.result();
    };
    o->SpeedButtonDrukoldClick();
    ASSERT_EQ(podglady_.size(), 1);

    // With processes switched on, the same button opens the process chooser in place of the period
    // dialog.
    UslugiList::zastepczy().SaProcesy = true;
    // The process belongs to sensor 2, a member of group 1, and its 09:30 to 10:30 is the period
    // the second printout must carry.
    sql("insert into procesy (nr_ser_czujnika, data_start, data_end) values (2, :s, :e)",
        {{"s", t("2026-03-05T09:30:00")}, {"e", t("2026-03-05T10:30:00")}});
    dialog_ = [](QDialog& d) {
        auto& w = dynamic_cast<Tfwyborprocesu&>(d);
        w.BitBtn1Click();
        return w.result();
    };
    o->SpeedButtonDrukoldClick();
    ASSERT_EQ(podglady_.size(), 2);
    EXPECT_TRUE(podglady_[1].teksty().contains("Wykaz rejestracji w okresie    5.03.2026 09:30:00  -  5.03.2026 10:30:00"));
    // An empty group asks nothing.
    auto pusta = okno(1);
    // Any dialog at all fails the test, though it is still rejected so that the command can
    // finish.
    dialog_ = [](QDialog&) -> int {
        ADD_FAILURE() << "asked";
        return QDialog::Rejected;
    };
    // Both commands are tried, the printout here and the chart below.
    pusta->SpeedButtonDrukoldClick();
    pusta->SpeedButton5oldClick();
}

TEST_F(ListaGrup, ChartTakesTheFirstThirtySixMembersInMemberOrder) {
    QVector<int> czlonkowie;
    // Forty members, four more than the chart takes.
    for (int i = 101; i <= 140; ++i) {
        czujnik(i, QStringLiteral("M%1").arg(i));
        czlonkowie << i;
    }
    grupa(3, "Duża", czlonkowie);
    auto o = okno(2);
    // Taken from the window and not from the inserted list, since the test is about the window's
    // own order, whatever that is.
    const QVector<int> kolejnosc = o->czlonkowie();
    QVector<int> wykres;
    // Stands in for the chart window and keeps the sensor numbers it would have been given.
    UslugiList::PokazWykresWspolny = [&](const QVector<int>& nr, const QStringList& nazwy, const QDateTime&, const QDateTime&) {
        wykres = nr;
        EXPECT_EQ(nazwy.size(), 36);
    };
    dialog_ = [](QDialog& d) {
        auto& w = dynamic_cast<TFWybor&>(d);
        EXPECT_EQ(w.windowTitle(), "Wybór zakresu");
        // Accepting without touching the fields leaves the period as proposed; the test looks at
        // the members alone.
        return int(QDialog::Accepted);
    };
    o->SpeedButton5oldClick();
    EXPECT_EQ(wykres, kolejnosc.mid(0, 36));
}

// ---- automatic CSV reports ----

class RaportyCSV : public Grupy {
protected:
    void SetUp() override {
        Grupy::SetUp();
        // Kept so that a test may put a failing sender in its place and TearDown can bring the
        // real one back.
        wysylka_ = UslugiRaportow::MySendMessageAtt;
        czujnikiZOdczytem(2);
        dodajOdczyt(1, t("2026-03-05T03:00:00"), 4.5, QVariant());
        dodajOdczyt(1, t("2026-03-04T23:00:00"), 9, QVariant());  // before the period
        // Three groups for three cases: 7 is due at 06:00 and looks 6 hours back, 8 is due at
        // 12:00 and looks 24 hours back, and 9 would be due at midnight but has blanks for an
        // address.
        grupa(7, "Mroźnie & co", {1, 2});
        grupa(8, "Druga", {2});
        grupa(9, "Bez adresu", {1});
        sql("update grupy_czujnikow set robic_rap = 1, od_ktorej = 6, ile_godzin = 6, email = 'a@example.com' where nr_grupy = 7");
        sql("update grupy_czujnikow set robic_rap = 1, od_ktorej = 12, ile_godzin = 24, email = 'b@example.com' where nr_grupy = 8");
        sql("update grupy_czujnikow set robic_rap = 1, od_ktorej = 0, ile_godzin = 24, email = '   ' where nr_grupy = 9");
    }
    void TearDown() override {
        UslugiRaportow::MySendMessageAtt = wysylka_;
        Grupy::TearDown();
    }
    QStringList zadania() const {
        // Lists the queue folder itself and not its subfolders, so a task moved to "nieudane" no
        // longer counts.
        return QDir(FolderProgramu::plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files, QDir::Name);
    }
    QList<ZadanieEmail> tresci() const {
        QList<ZadanieEmail> z;
        for (const QString& n : zadania()) {
            const auto zad = CzytajZadanieEmail(plik(FolderProgramu::plik("EMAIL_SENDER/" + n)));
            // A file that does not parse as a task is passed over, so this list can be shorter
            // than zadania().
            if (zad) z << *zad;
        }
        return z;
    }
    int ostatni(int grupa) const {
        // 0 means that no report day is stored for the group.
        return PlikIni(FolderProgramu::plik("naprawa.ini")).czytajInt("Opcje", QStringLiteral("LastCSV%1").arg(grupa), 0);
    }
    std::function<bool(const QString&, const QString&, const QString&, const QStringList&)> wysylka_;
};

TEST_F(RaportyCSV, OneTaskWithItsAttachmentPerGroupPerDayFromItsHour) {
    // Half an hour before group 7 is due, nothing may be queued yet.
    Zegar::ustaw(t("2026-03-05T05:30:00"));
    SprawdzAutomatyczneRaportyCSV();
    EXPECT_TRUE(zadania().isEmpty());

    // Due exactly at its hour. The six hours reach back to midnight, so they miss the 23:00
    // reading and the 10:00 ones, and sensor 2, with nothing in the period, gets no column.
    Zegar::ustaw(t("2026-03-05T06:00:00"));
    SprawdzAutomatyczneRaportyCSV();
    QList<ZadanieEmail> z = tresci();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].to, "a@example.com");
    EXPECT_EQ(z[0].subject, "Auto CSV. Grupa: Mroźnie & co");
    EXPECT_EQ(z[0].body.trimmed(), "Raport CSV. Grupa: Mroźnie & co");
    EXPECT_EQ(z[0].zalacznik, PlikRaportuCSV(7, QDate(2026, 3, 5)));
    // The readings from midnight to 06:00: the 03:00 one only.
    EXPECT_EQ(plik(z[0].zalacznik), QByteArray("Czas\tS01\t\r\n5.03.2026 03:00:00\t4,5\t\r\n"));
    // The remembered day is the whole-day number of the date, without the hour.
    EXPECT_EQ(ostatni(7), int(CzasDni::naDni(t("2026-03-05T00:00:00"))));

    // Later that day only group 8 becomes due; group 9 never (no address).
    Zegar::ustaw(t("2026-03-05T14:00:00"));
    // Checked twice in a row: the second call must find both days done and queue nothing more.
    SprawdzAutomatyczneRaportyCSV();
    SprawdzAutomatyczneRaportyCSV();
    z = tresci();
    ASSERT_EQ(z.size(), 2);
    // Tasks come sorted by file name, which says nothing about the address, so the addresses are
    // sorted before comparing.
    QStringList adresy{z[0].to, z[1].to};
    adresy.sort();
    EXPECT_EQ(adresy, (QStringList{"a@example.com", "b@example.com"}));
    EXPECT_EQ(ostatni(9), 0);

    // The next day: group 7 again, with an attachment of the day's own.
    Zegar::ustaw(t("2026-03-06T07:00:00"));
    SprawdzAutomatyczneRaportyCSV();
    // One more and not two, because at 07:00 group 8's hour of 12 has not come yet.
    EXPECT_EQ(tresci().size(), 3);
    EXPECT_TRUE(QFile::exists(PlikRaportuCSV(7, QDate(2026, 3, 6))));
}

// The daily report counts its hours back on the wall clock: made every day around the changes of the
// clock in Warsaw (29.03.2026 02:00 -> 03:00, 25.10.2026 03:00 -> 02:00), with 24 hours back, a
// reading every wall hour at half past is in exactly one report, also for a due hour in the gap.
TEST_F(RaportyCSV, WithTwentyFourHoursEveryWallHourIsInExactlyOneDailyReport) {
    // Must stay alive for the whole test, since the local times below are worked out in this zone.
    StrefaCzasu strefa("Europe/Warsaw");
    // No report settings are stored for it, as the test passes hour, length and address to the
    // check directly.
    grupa(10, "Zmiana czasu", {2});
    const struct {
        const char* opis;
        QDate pierwszy;  // the first day a report is made
        int godzina;
    } przypadki[] = {
        {"wiosna_o_szostej", QDate(2026, 3, 27), 6},
        {"wiosna_o_drugiej", QDate(2026, 3, 27), 2},
        {"jesien_o_szostej", QDate(2026, 10, 23), 6},
        {"jesien_o_drugiej", QDate(2026, 10, 23), 2},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case starts from its own readings. The remembered day is dropped as well, because
        // both cases of a season use the same dates and the second would find its reports already
        // made.
        sql("delete from odczyty where nr_czujnika = 2");
        QFile::remove(FolderProgramu::plik("naprawa.ini"));
        // Every wall hour that exists, from two days before the first report to a day after the last.
        QStringList oczekiwane;
        // UTC serves here as a plain calendar without jumps; the fields of these values are read
        // as wall-clock time and not as moments in UTC.
        const QDateTime od(p.pierwszy, QTime(p.godzina, 0), Qt::UTC), do_ = od.addDays(4);
        for (QDateTime w = od.addDays(-2).addSecs(30 * 60); w < do_.addDays(1); w = w.addSecs(3600)) {
            // In spring 29.03 02:30 does not exist on the wall clock, so no reading is stored or
            // expected for it.
            if (PolaWLuce(w.date(), w.time())) continue;
            // The time is written into the statement as text, so the digits are stored just as the
            // loop has them and no zone conversion can shift them.
            sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (2, '%1', 1)")
                    .arg(w.toString("yyyy-MM-dd hh:mm:ss")));
            // The start is included and the end is not. Four days of 24 hours make 96 readings in
            // autumn, where the repeated hour is stored once, and 95 in spring.
            if (w >= od && w < do_) oczekiwane << w.toString("d.MM.yyyy hh:mm:ss");
        }
        QStringList wRaportach;
        // Four reports, on the four days after pierwszy; the first looks back to pierwszy itself
        // at the due hour.
        for (QDate dzien = p.pierwszy.addDays(1); dzien <= p.pierwszy.addDays(4); dzien = dzien.addDays(1)) {
            // Five minutes past the due hour. On 29.03 with hour 2 these fields fall in the gap,
            // and the report still has to be made.
            Zegar::ustaw(CzasLokalnyZPol(dzien, QTime(p.godzina, 5)));
            SprawdzCzyRobiCraportCSV(10, p.godzina, 24, "c@example.com", "Zmiana czasu");
            const QStringList linie = QString::fromLatin1(plik(PlikRaportuCSV(10, dzien))).split("\r\n", Qt::SkipEmptyParts);
            ASSERT_FALSE(linie.isEmpty()) << dzien.toString(Qt::ISODate).toStdString();
            // Skips the column header and keeps the time, which is the first field of each line.
            for (const QString& l : linie.mid(1)) wRaportach << l.section('\t', 0, 0);
        }
        // Comparing whole ordered lists finds both faults: a reading in two reports would appear
        // twice, and one between two reports would be missing.
        EXPECT_EQ(wRaportach, oczekiwane);
    }
}

// A group's earlier files go when its next report is made, but never one that a task waiting in the
// mail queue, or put aside in its failed folder, is still to send.
TEST_F(RaportyCSV, EarlierFilesStayWhileATaskInTheQueueNamesThem) {
    const QString kolejka = FolderProgramu::plik("EMAIL_SENDER");
    // Finds a task by the attachment it names, because its own file name does not tell the day; an
    // empty string means there is none.
    const auto zadanieZ = [&](const QDate& dzien) {
        for (const QString& n : zadania()) {
            const auto z = CzytajZadanieEmail(plik(kolejka + "/" + n));
            if (z && z->zalacznik == PlikRaportuCSV(7, dzien)) return kolejka + "/" + n;
        }
        return QString();
    };
    const auto raport = [&](const char* kiedy) {
        Zegar::ustaw(t(kiedy));
        SprawdzAutomatyczneRaportyCSV();
    };
    // Gives back those of the asked days whose report file still exists.
    const auto sa = [](std::initializer_list<int> dni) {
        QList<int> wynik;
        for (int d : dni)
            if (QFile::exists(PlikRaportuCSV(7, QDate(2026, 3, d)))) wynik << d;
        return wynik;
    };

    raport("2026-03-05T06:00:00");
    // The relay is down: the first day's task still waits when the second day's report is made.
    raport("2026-03-06T06:00:00");
    // Neither task has left the queue, so both files are needed.
    EXPECT_EQ(sa({5, 6}), (QList<int>{5, 6}));

    // The first day's task failed and was put aside; the second day's went.
    const QString piaty = zadanieZ(QDate(2026, 3, 5));
    ASSERT_FALSE(piaty.isEmpty());
    // The folder has to exist before the rename, which does not create it.
    ASSERT_TRUE(QDir(kolejka).mkpath("nieudane"));
    ASSERT_TRUE(QFile::rename(piaty, kolejka + "/nieudane/" + QFileInfo(piaty).fileName()));
    // Removing the task file stands for a message that was sent.
    ASSERT_TRUE(QFile::remove(zadanieZ(QDate(2026, 3, 6))));
    raport("2026-03-07T06:00:00");
    // The 5th is still named by the task put aside, the 6th by none, and the 7th has just been
    // made.
    EXPECT_EQ(sa({5, 6, 7}), (QList<int>{5, 7}));

    // The failed task cleared away: its file goes with the next report, the waiting one's stays.
    ASSERT_TRUE(QFile::remove(kolejka + "/nieudane/" + QFileInfo(piaty).fileName()));
    raport("2026-03-08T06:00:00");
    // Now no task names the 5th; the 7th still waits in the queue beside the new 8th.
    EXPECT_EQ(sa({5, 6, 7, 8}), (QList<int>{7, 8}));
}

TEST_F(RaportyCSV, NoTaskMeansTheDayIsNotDoneAndAClientMakesNoReports) {
    Zegar::ustaw(t("2026-03-05T06:00:00"));
    // The sender refuses, so no task arises. The day must stay unmarked, or the report would be
    // lost until tomorrow.
    UslugiRaportow::MySendMessageAtt = [](const QString&, const QString&, const QString&, const QStringList&) { return false; };
    SprawdzAutomatyczneRaportyCSV();
    EXPECT_EQ(ostatni(7), 0);
    UslugiRaportow::MySendMessageAtt = wysylka_;
    // In mode 2 the check has to return without a report, although the sender works again and
    // group 7 is still due.
    DostepDoUrzadzen::UstawTrybPracyBezOkna(2);
    SprawdzAutomatyczneRaportyCSV();
    DostepDoUrzadzen::UstawTrybPracyBezOkna(1);
    EXPECT_EQ(ostatni(7), 0);
    EXPECT_TRUE(zadania().isEmpty());
}

// A naprawa.ini that refuses the day (here a link to a missing target, unreadable for every user) is
// left as it is: the day is kept for the rest of the run, so checks after the hour make one task a
// day, not one a minute, and the refusal is said once.
TEST_F(RaportyCSV, ADayTheFileRefusesIsKeptForTheRunAndSaidOnce) {
    const QString naprawa = FolderProgramu::plik("naprawa.ini");
    // The link's target folder is missing, so the file can be neither read nor created through it.
    ASSERT_TRUE(QFile::link(FolderProgramu::plik("offline/naprawa.ini"), naprawa));
    // All three checks come before group 8's hour, and group 9 has no address, so the one task can
    // only be group 7's.
    for (const char* kiedy : {"2026-03-05T06:00:00", "2026-03-05T06:01:00", "2026-03-05T07:00:00"}) {
        Zegar::ustaw(t(kiedy));
        SprawdzAutomatyczneRaportyCSV();
    }
    EXPECT_EQ(zadania().size(), 1);
    Zegar::ustaw(t("2026-03-06T06:00:00"));
    SprawdzAutomatyczneRaportyCSV();
    SprawdzAutomatyczneRaportyCSV();
    // A new day makes one more task, and the repeated check does not make another.
    EXPECT_EQ(zadania().size(), 2);
    // The link itself must survive: it was not replaced by a real file. The next check follows the
    // link and so finds nothing.
    EXPECT_TRUE(QFileInfo(naprawa).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(naprawa));
    const QString log = QString::fromLatin1(plik(FolderProgramu::plik("RaportSystem.txt")));
    // The refusal came on both days, yet the log holds a single line about it.
    EXPECT_EQ(log.count("Raport CSV: nie zapisano LastCSV7 w pliku " + naprawa + ": "), 1) << log.toStdString();
}

TEST_F(RaportyCSV, SettingsWindowReadsAndStoresTheGroupRow) {
    dialog_ = [](QDialog& d) {
        auto& w = dynamic_cast<TfUstawAutoCSV&>(d);
        EXPECT_TRUE(w.CheckBox1->isChecked());
        EXPECT_EQ(w.SpinOd->value(), 6);
        EXPECT_EQ(w.EditMail->text(), "a@example.com");
        // Two fields are changed and two left alone, so the stored row shows that the untouched
        // hour and address are written back as they were read.
        w.CheckBox1->setChecked(false);
        w.SpinIle->setValue(48);
        w.btnZapisz->click();
        return w.result();
    };
    PokazUstawieniaAutoCSV(7);
    EXPECT_EQ(wiersze("select robic_rap, od_ktorej, ile_godzin, email from grupy_czujnikow where nr_grupy = 7"),
              QStringList{"0/6/48/a@example.com"});
}

// ---- desktop and one-sensor printouts ----

TEST_F(Grupy, DesktopJobsUseTheirOwnSensorsAndWriteNoGroup) {
    // Sensor 3 is left out of the desktop job on purpose: it belongs to the stored group 100000,
    // and its name would betray that group being used.
    czujnikiZOdczytem(3);
    // Another workstation's job holds the shared number meanwhile.
    grupa(100000, "Pulpit", {3});
    odpowiedzWydruku("2026-03-05T08:00:00", "2026-03-05T12:00:00");
    // The repeated 2 is printed once, and the sensors come out as S01, S02 despite the order
    // given.
    DrukujRaportZPulpitu({2, 1, 2});
    ASSERT_EQ(podglady_.size(), 1);
    const QStringList teksty = podglady_[0].teksty();
    EXPECT_TRUE(teksty.contains("S01\nS02"));
    // The other job's members are untouched, so printing did not borrow the shared group.
    EXPECT_EQ(wiersze("select nr_czujnika from czujnikiwgrupie where nr_grupy = 100000"), QStringList{"3"});
    EXPECT_EQ(UslugiList::ostatniaDataOD(), t("2026-03-05T08:00:00"));

    // The readings printout of one sensor over the caller's period.
    dialog_ = [&](QDialog& d) {
        auto& w = dynamic_cast<TFWybor1&>(d);
        // The proposed end is the caller's 11:00 and not the 12:00 remembered from the job before.
        EXPECT_EQ(w.Do(), t("2026-03-05T11:00:00"));
        w.RadioGroup1->button(0)->click();
        w.Button3->click();
        return w.result();
    };
    DrukujRaportCzujnika(3, t("2026-03-05T09:00:00"), t("2026-03-05T11:00:00"));
    ASSERT_EQ(podglady_.size(), 2);
    EXPECT_TRUE(podglady_[1].teksty().contains("S03"));
}

TEST_F(Grupy, NoSensorsAskNothingAndACancelKeepsTheLastPeriod) {
    czujnikiZOdczytem(1);
    UslugiList::ustawOstatniZakres(t("2026-03-05T08:00:00"), t("2026-03-05T10:00:00"));
    // Prepared to cancel, with a period far from the remembered one, so that taking it over by
    // mistake would show.
    odpowiedzWydruku("2026-03-01T00:00:00", "2026-03-02T00:00:00", false);
    // An empty list ends both commands before any dialog, which the count below confirms.
    DrukujTabeleZWybranych({}, Zegar::teraz().addDays(-1), Zegar::teraz());
    EksportuXMLzWybranych({}, Zegar::teraz().addDays(-1), Zegar::teraz());
    EXPECT_EQ(pytaniaWydruku_, 0);
    // With a sensor the dialog does appear; it is cancelled, so nothing is printed and the
    // remembered period stays at 08:00 to 10:00.
    DrukujRaportZPulpitu({1});
    EXPECT_EQ(pytaniaWydruku_, 1);
    EXPECT_TRUE(podglady_.isEmpty());
    EXPECT_EQ(UslugiList::ostatniaDataOD(), t("2026-03-05T08:00:00"));
    EXPECT_EQ(UslugiList::ostatniaDataDO(), t("2026-03-05T10:00:00"));
}
}  // namespace
