// The controller window's loading and saving: a new controller's defaults and its first save with
// its event, a networked recorder's addressing both ways, the controls each type shows by work mode,
// the fixed sensor rows each family gets (only the missing ones), the active flag carried to the
// attached sensors, values stored as typed (bound, never spliced), and the deletion that removes a
// controller with its sensors and their data in one go.

#include "stanowiskocentralki.h"

#include "dmbazy.h"
#include "komendykrd.h"
#include "oknopodglad2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

using Okno = StanowiskoCentralki;

// Opens the window with -1 for a new controller, saves through Button2Click, then checks the
// stored row, the event and the main window's tile together. The sensor has no controller, so its
// tile can only change through a refresh of the desktop, not through the active flag being carried
// to attached sensors.
TEST_F(Okno, NowaCentralkaOtwieraSieJakoQVDLIZapisujeZeZdarzeniem) {
    // The main window's tile of a stored sensor, shown inactive: the desktop follows the rows again.
    sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (9, 'S9', 3, 1)");
    OknoGlowneWTrybie glowne(1);
    // The sensor row has to be stored before this call, because the tiles are made from the stored
    // sensors; the size check then guards the index 0 below.
    glowne.okno().UmiescNAPulpicieWszystkieCzujniki();
    ASSERT_EQ(glowne.okno().listaOkien.size(), 1);
    TOknoPodglad2* kafel = glowne.okno().listaOkien[0];
    // Puts the tile at odds with its row, which still says active = 1. Without this the final
    // Aktywny() check would pass even if the save left the desktop alone.
    kafel->setAktywny(false);
    auto o = okno(-1);
    EXPECT_EQ(o->ComboBoxTyp->currentText(), "QVDL");
    EXPECT_FALSE(o->ComboBoxTyp->isEnabled());
    EXPECT_EQ(o->RxSpinEditadres->value(), 246);
    EXPECT_EQ(o->ComboBox2->currentText(), "9600");
    EXPECT_EQ(o->AdresRS485, 246);
    o->EditNazwa->setText(QStringLiteral("Chłodnia 'A'; drop table centralki"));
    o->UstawPort(2);
    o->Button2Click();
    EXPECT_EQ(o->result(), QDialog::Accepted);
    // Read by column: number 1, the name unchanged with its apostrophe and semicolon, type 0, port
    // 2, speed 6, address 246, active 1. The speed column holds a code and not the baud rate: the
    // list showing 9600 is stored as 6.
    EXPECT_EQ(wiersze("select nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny from centralki"),
              QStringList{"1/Chłodnia 'A'; drop table centralki/0/2/6/246/1"});
    EXPECT_EQ(o->NumerWBazie, 1);
    // The event carries the controller's name as its description, and 3 is the user number that
    // the bench's SetUp puts in Wspolne::NrUzytkownika.
    EXPECT_EQ(zdarzenia(), QStringList{"8/Chłodnia 'A'; drop table centralki/3"});
    EXPECT_TRUE(kafel->Aktywny());
}

TEST_F(Okno, RejestratorSieciowyOtwieraSieZNumeremSeryjnymIZmieniaAdresowanie) {
    // For a network recorder the serial number 777123 is stored three times, as address, as speed
    // and as serial number, and PortSieciowy in the port column marks the row as networked.
    // TransUDP() below hands the same number out as its speed.
    centralka(4, 14, 777123, QStringLiteral("Pavona"), PortSieciowy, 777123, 1, 777123);
    auto o = okno(4);
    EXPECT_TRUE(o->FUDP);
    EXPECT_EQ(o->LabelPort->text(), "LAN");
    EXPECT_EQ(o->LabelAdres->text(), "Nr seryjny");
    EXPECT_TRUE(o->ComboBox1->isHidden());
    EXPECT_TRUE(o->ComboBox2->isHidden());
    EXPECT_EQ(o->RxSpinEditadres->value(), 777123);
    EXPECT_EQ(o->TransUDP().port, PortSieciowy);
    EXPECT_EQ(o->TransUDP().predkosc, 777123);

    // The button switches the addressing both ways. Going to serial gives address 1, a limit of
    // 255 and 115200; going back must bring 777123 again, so the limit of 255 may not cost the
    // window the serial number. No request reaches the simulator in either direction.
    o->Button4Click();
    EXPECT_FALSE(o->FUDP);
    EXPECT_EQ(o->LabelPort->text(), "Port COM:");
    EXPECT_EQ(o->RxSpinEditadres->value(), 1);
    EXPECT_EQ(o->RxSpinEditadres->maximum(), 255);
    EXPECT_EQ(o->ComboBox2->currentText(), "115200");
    o->Button4Click();
    EXPECT_TRUE(o->FUDP);
    EXPECT_EQ(o->RxSpinEditadres->value(), 777123);
    EXPECT_TRUE(sim.odebrane().empty());
}

// Which top-bar buttons a type shows in direct mode; the clock page and test follow the mode.
struct PrzyciskiTypu {
    int typ;
    // Tooltips of the buttons expected in mode 1. Their order here is free, since both lists are
    // sorted before they are compared.
    QStringList widoczne;
};

TEST_F(Okno, PrzyciskiPaskaWedlugTypuIZadenWTrybieKlienta) {
    const QList<PrzyciskiTypu> tabela = {
        {0, {"Dodawanie czujników", "Odczyt rejestracji", "Setup centralki"}},
        {1, {"Dodawanie czujników", "Wczytanie ustawień z centralki", "Przywrócenie ustawień centralki", "Reset centralki",
             "Schemat połączeń czujników i repeaterów", "Tworzenie danych diagnostycznych", "Setup"}},
        {2, {"Dodawanie czujników", "Wczytanie ustawień z centralki", "Przywrócenie ustawień centralki", "Reset centralki",
             "Kalibracja czujników KLEMPOS", "Ustawienia GSM", "Ustawienia alarmów w centralce"}},
        {3, {"Reset centralki", "Odczyt rejestracji", "Setup centralki"}},
        {4, {"Reset centralki", "Odczyt rejestracji", "Setup centralki"}},
        {5, {"Reset centralki", "Odczyt rejestracji", "Setup centralki", "Parametry zadane"}},
        {6, {"Dodawanie czujników", "Reset centralki", "Setup centralki"}},
        {7, {"Setup centralki"}},
        {8, {"Dodawanie czujników", "Reset centralki", "Schemat połączeń czujników i repeaterów", "Ustawienia GSM",
             "Ustawienia alarmów w centralce"}},
        {9, {"Reset centralki"}},
        {10, {"Reset centralki", "Odczyt rejestracji", "Setup centralki", "Parametry zadane"}},
        {11, {}},
        {12, {"Ustawienia GSM"}},
        {13, {"Ustawienia GSM"}},
        {14, {"Ustawienia GSM"}},
    };
    // User type 1 hides SpeedButton12 on a type 1 controller, as the next test shows, so the table
    // is checked with user type 2.
    UslugiList::zastepczy().TypUzytkownika = 2;
    for (const PrzyciskiTypu& p : tabela) {
        SCOPED_TRACE(p.typ);
        // The offset gives each type its own row number, from 20 for type 0 to 34 for type 14;
        // both modes then open the same row.
        centralka(20 + p.typ, p.typ, 3);
        for (uint8_t tryb : {1, 2}) {
            auto o = okno(20 + p.typ, tryb);
            QStringList widoczne;
            // okno() does not call show() on the window, so isVisible() could not tell the buttons
            // apart; isHidden() reports those hidden themselves. For the same reason mode 2
            // expects an empty list on top of the hidden panel: each button must be hidden too.
            for (QToolButton* b : o->Panel3->findChildren<QToolButton*>())
                if (!b->isHidden()) widoczne << b->toolTip();
            widoczne.sort();
            QStringList oczekiwane = tryb == 1 ? p.widoczne : QStringList();
            oczekiwane.sort();
            EXPECT_EQ(widoczne, oczekiwane);
            EXPECT_EQ(o->Panel3->isHidden(), tryb == 2);
            const bool czas = o->PageControl1->isTabVisible(o->PageControl1->indexOf(o->TabCzas));
            // Type 13 has no clock page even in direct mode.
            EXPECT_EQ(czas, tryb == 1 && p.typ != 13);
            EXPECT_EQ(o->SpeedButton6->isHidden(), tryb == 2);
        }
    }
}

TEST_F(Okno, UzytkownikBezUprawnienNieWidziSetupuRadia) {
    UslugiList::zastepczy().TypUzytkownika = 1;
    centralka(2, 1, 1);
    auto o = okno(2);
    EXPECT_TRUE(o->SpeedButton12->isHidden());
    // Another button of the same bar stays, which shows that the user type removes a single button
    // and not the whole bar.
    EXPECT_FALSE(o->SpeedButton8->isHidden());
}

TEST_F(Okno, StaleWierszeCzujnikowTylkoBrakujace) {
    // KRD80 with slot 3 already stored: the other seven, with the unit and interval read from it.
    centralka(5, 4, 9);
    czujnik(50, 5, 3, 10);
    // The simulated recorder must sit at address 9, the address in the controller's row, and have
    // its parameters set before the window opens. The values 1 and 10 written here come back in
    // the new rows as temperature unit 1 and interval 10.
    krd->dodaj(9);
    krd->zmien(9, [](devsim::RejestratorKRD& r) {
        r.pamiec[AdresParametruKRD(24)] = 1;
        r.pamiec[AdresParametruKRD(6)] = 10;
    });
    auto o = okno(5);
    o->Button2Click();
    const QStringList krdRows = wiersze("select nr_w_centralce, nazwa, typ_czujnika, podldocentrli, aktywny, "
                                        "coilerejestracja, jedn_temp, jedn_wilg from czujniki where nr_centralki = 5 order by nr_w_centralce");
    ASSERT_EQ(krdRows.size(), 8);
    EXPECT_EQ(krdRows[0], "1/KRD 5 1/10/1/1/10/1/2");
    // The row stored beforehand keeps its own name and its three empty columns: the save adds
    // missing slots but does not fill in existing ones.
    EXPECT_EQ(krdRows[2], "3/S50/10/1/1///");
    EXPECT_EQ(krdRows[7], "8/KRD 5 8/10/1/1/10/1/2");

    // QVSA with any sensor row gets no QVSA1/QVSA2 rows.
    centralka(6, 3, 4);
    // The stored sensor sits in slot 9, so it is the presence of a row, not a clash of slots, that
    // stops the fixed rows here.
    czujnik(60, 6, 9, 9);
    okno(6)->Button2Click();
    EXPECT_EQ(wiersze("select count(*) from czujniki where nr_centralki = 6"), QStringList{"1"});

    // RNQ-020: four rows, slot 1 with unit 9.
    centralka(7, 7, 5);
    okno(7)->Button2Click();
    EXPECT_EQ(wiersze("select nr_w_centralce, nazwa, coilerejestracja, jedn_temp from czujniki where nr_centralki = 7 "
                      "order by nr_w_centralce"),
              (QStringList{"1/RNQ020 7 1/15/9", "2/RNQ020 7 2/15/0", "3/RNQ020 7 3/15/0", "4/RNQ020 7 4/15/0"}));

    // ZQTV-16: sixteen rows; a second save adds none.
    centralka(8, 11, 6);
    okno(8)->Button2Click();
    // A second window loads the controller afresh, so it has to find the sixteen rows in the
    // database rather than remember having added them.
    okno(8)->Button2Click();
    EXPECT_EQ(wiersze("select count(*), min(coilerejestracja), max(nr_w_centralce) from czujniki where nr_centralki = 8"),
              QStringList{"16/1/16"});
}

TEST_F(Okno, FeroxBezOdpowiedziTrzyWierszeZOdpowiedziaCztery) {
    // No recorder is simulated at address 21, so the save must cope with silence and still store
    // three rows. At address 22 one answers as FEROX02, and the fourth row appears with unit 17 in
    // both columns.
    centralka(3, 5, 21);
    okno(3)->Button2Click();
    EXPECT_EQ(wiersze("select count(*) from czujniki where nr_centralki = 3"), QStringList{"3"});

    centralka(4, 5, 22);
    rej->dodaj(22, devsim::RodzajRejestratora::FEROX02);
    okno(4)->Button2Click();
    EXPECT_EQ(wiersze("select nr_w_centralce, jedn_temp, jedn_wilg from czujniki where nr_centralki = 4 order by 1"),
              (QStringList{"1/0/0", "2/0/0", "3/0/0", "4/17/17"}));
}

TEST_F(Okno, WylaczenieAktywnosciDotyczyPodlaczonychCzujnikow) {
    centralka(2, 9, 5);
    czujnik(21, 2, 1);
    czujnik(22, 2, 2);
    // Written directly because czujnik() sets podldocentrli to 1. This sensor names controller 2
    // but has 0 there, so it does not count as attached and stays active.
    sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, podldocentrli, aktywny) values (23, 'x', 7, 2, 0, 1)");
    auto o = okno(2);
    o->CheckBoxAktywny->setChecked(false);
    o->Button2Click();
    EXPECT_EQ(wiersze("select nr_czujnika, aktywny from czujniki order by 1"), (QStringList{"21/0", "22/0", "23/1"}));
    EXPECT_EQ(wiersze("select aktywny from centralki where nr_centralki = 2"), QStringList{"0"});
}

TEST_F(Okno, WTrybieKlientaZapisujeTylkoWierszBezUrzadzenia) {
    centralka(3, 5, 21);
    // The recorder is present and would answer, which in direct mode gives a fourth row. Three
    // rows therefore confirm that client mode did not ask it.
    rej->dodaj(21, devsim::RodzajRejestratora::FEROX02);
    auto o = okno(3, 2);
    o->Button2Click();
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select count(*) from czujniki where nr_centralki = 3"), QStringList{"3"});
    // The button is hidden in client mode, so the handler is called directly: it must refuse by
    // itself, with the refusal text as the last message and nothing sent.
    o->SpeedButton6Click();
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(komunikaty_.last(), DostepDoUrzadzen::TekstOdmowy());
}

TEST_F(Okno, UsuniecieCentralkiUsuwaJejCzujnikiIDanePozaLicznikami) {
    centralka(1, 0, 3);
    centralka(2, 0, 4);
    czujnik(11, 1, 1);
    // Type 29 is the exception under test: the sensor's row goes with controller 1, but its
    // readings and alarms stay. Sensor 11, of type 7, loses both, and sensor 21 belongs to
    // controller 2 and is untouched.
    czujnik(12, 1, 2, 29);
    czujnik(21, 2, 1);
    for (int c : {11, 12, 21}) {
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (:n, :c, 1)", {{"n", c}, {"c", teraz}});
        sql("insert into alarmy (nr_czujnika, czas_alarmu) values (:n, :c)", {{"n", c}, {"c", teraz}});
    }
    dm_->KasujCentralke(1);
    EXPECT_EQ(wiersze("select nr_centralki from centralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki"), QStringList{"21"});
    EXPECT_EQ(wiersze("select nr_czujnika from odczyty order by 1"), (QStringList{"12", "21"}));
    EXPECT_EQ(wiersze("select nr_czujnika from alarmy order by 1"), (QStringList{"12", "21"}));
}

TEST_F(Okno, UsuniecieKtoreSiePrzerwieNieZostawiaPolowy) {
    centralka(2, 0, 4);
    czujnik(21, 2, 1);
    sql("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (21, :c, 1)", {{"c", teraz}});
    // The controller's own row cannot go: everything deleted before it must come back.
    sql("create exception NIE_WOLNO 'zablokowane'");
    // The trigger names the exception, so the exception is created first. It fires before the
    // controller's row is deleted and makes that statement fail.
    sql("create trigger BLOKADA_CENTRALEK for centralki before delete as begin exception NIE_WOLNO; end");
    // The failure must not escape as a C++ exception, since nothing here catches one. The sensor
    // and its reading can both be present afterwards only if no part of the deletion was kept.
    dm_->KasujCentralke(2);
    EXPECT_EQ(wiersze("select nr_centralki from centralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki"), QStringList{"21"});
    EXPECT_EQ(wiersze("select nr_czujnika from odczyty"), QStringList{"21"});
}

}  // namespace
