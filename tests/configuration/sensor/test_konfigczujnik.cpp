// The sensor dialog over the database, without device exchanges: what loading shows, what OK stores
// (the interval arithmetic, reference sensor and time group, the PAVONA+ sibling interval, the
// counter row, a new sensor's channel), what it refuses, and network-client mode.

#include "stanowiskoczujnika.h"

#include "awariabazy.h"

#include <QLabel>

namespace {

using KonfiguracjaCzujnika = StanowiskoCzujnika;

// Loads a row, presses OK without touching a control and compares the stored columns before and
// after. A control that rounded, clamped or defaulted a value on the way in or out would show up
// as a difference.
TEST_F(KonfiguracjaCzujnika, WczytanyWierszWypelniaOknoIBezZmianZapisujeGoTakSamo) {
    // The arguments are sensor number, type, controller, position and interval. Controller 0 means
    // unattached, which is why the StronaBezCentralki page is expected below, and 45 minutes must
    // appear as 00:45.
    czujnik(5, 3, 0, 0, 45);
    TFkonfigCzujnik& o = otworz(5);
    EXPECT_EQ(o.EditNazwa->text(), "Czujnik 5");
    EXPECT_EQ(o.EditCzest->text(), "00:45");
    EXPECT_EQ(o.CoileRej, "00:45");
    EXPECT_EQ(o.ComboTyp->currentIndex(), 3);
    EXPECT_EQ(o.SpinAdres->value(), 7);
    EXPECT_EQ(o.ComboPredkosc->currentIndex(), 6);
    EXPECT_TRUE(o.Alarmy.T->isChecked());
    EXPECT_DOUBLE_EQ(o.Alarmy.Tmin->value(), -5);
    EXPECT_EQ(o.NotebookPolaczenie->currentWidget(), o.StronaBezCentralki);
    // Filling the controls is not a change of the user's.
    EXPECT_FALSE(o.bylZmienionyAlarm || o.bylaZmienionyCzest || o.bylazmianaNazwy);
    const QString kolumny = "select nazwa, typ_czujnika, nr_portu, predkosc_trans, coilerejestracja, adresrs485, "
                            "podldocentrli, aktywny, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, "
                            "alarm_h_min, alarm_h_max, czas_trwania_alarmu, jedn_temp, jedn_wilg from czujniki";
    // Taken before OK, so the later comparison is against what the database held and not against
    // what the window displayed.
    const QStringList przed = wiersze(kolumny);
    // The tile shown as inactive follows the stored row again.
    const QList<TOknoPodglad2*> k = kafelki();
    // Must be an ASSERT: k[0] is used right after it, and with no tile the index would be out of
    // range.
    ASSERT_EQ(k.size(), 1);
    k[0]->setAktywny(false);

    o.Button2Click();
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_EQ(komunikaty_, QStringList{"Dane zostały poprawnie wysłane do centrali"});
    EXPECT_EQ(wiersze(kolumny), przed);
    EXPECT_EQ(zdarzenia(9), 1);
    // Columns of a row are joined with a slash, so this reads as description "Czujnik 5" and user
    // 3.
    EXPECT_EQ(wiersze("select opis, nr_usera from zdarzenia"), QStringList{"Czujnik 5/3"});
    EXPECT_TRUE(k[0]->Aktywny());
}

// From four hours up only whole hours are kept: 05:30 is 330 minutes, but the field falls back to
// 05:00 and 300 is stored. 03:45 stays below the limit and is stored in full as 3 * 60 + 45 = 225,
// without a warning.
TEST_F(KonfiguracjaCzujnika, CzestotliwoscOdCzterechGodzinTraciMinuty) {
    czujnik(5, 3, 0, 0);
    struct Przypadek {
        const char* tekst;
        const char* pokazany;
        int minuty;
        bool ostrzezenie;
    };
    for (const Przypadek& p : {Przypadek{"05:30", "05:00", 300, true}, Przypadek{"03:45", "03:45", 225, false},
                               Przypadek{"00:01", "00:01", 1, false}}) {
        // Messages pile up across the loop, so without this the warning from 05:30 would still be
        // found when 03:45 is checked.
        komunikaty_.clear();
        otworz(5);
        czestotliwosc(p.tekst);
        EXPECT_EQ(okno->EditCzest->text(), p.pokazany) << p.tekst;
        EXPECT_EQ(komunikaty_.contains("UWAGA! Częstotliwość powyżej 4 godz. będzie przetwarzana z rozdzielczością 1 godz."),
                  p.ostrzezenie)
            << p.tekst;
        EXPECT_TRUE(okno->bylaZmienionyCzest);
        okno->Button2Click();
        EXPECT_EQ(pole(5, "coilerejestracja"), QString::number(p.minuty)) << p.tekst;
    }
}

// For this recorder the field holds minutes and seconds, yet the conversion is the same: 02:30
// gives 2 * 60 + 30 = 150, here meaning seconds instead of minutes.
TEST_F(KonfiguracjaCzujnika, SekundyRejestratoraTrzykanalowegoLiczaSieTakSamo) {
    centralka(2, 9, 4);
    czujnik(5, 19, 2, 1);
    TFkonfigCzujnik& o = otworz(5, 2);
    EXPECT_EQ(o.LabelCzest->text(), "MM:SS");
    o.EditCzest->setText("02:30");
    o.Button2Click();
    EXPECT_EQ(pole(5, "coilerejestracja"), "150");
}

// Both the reference sensor box and the time group force the interval to one minute. Clearing the
// reference box must bring back the interval loaded from the row, 00:30, and unlock the field.
TEST_F(KonfiguracjaCzujnika, CzujnikWzorcowyIGrupaGodzinowaUstawiajaJednaMinute) {
    sql("insert into grupy_czestotliwosci_nag (nr_grupy, nazwagr) values (4, 'Noc')");
    czujnik(5, 3, 0, 0, 30);
    TFkonfigCzujnik& o = otworz(5);
    o.CheckWzorcowy->setChecked(true);
    EXPECT_EQ(o.EditCzest->text(), "00:01");
    EXPECT_FALSE(o.EditCzest->isEnabled());
    o.CheckWzorcowy->setChecked(false);
    EXPECT_EQ(o.EditCzest->text(), "00:30");
    EXPECT_TRUE(o.EditCzest->isEnabled());

    o.CheckGrupaCzest->setChecked(true);
    // The entry is looked up by the group number kept as its item data, because its position in
    // the list need not equal the number.
    o.ComboGrupaCzest->setCurrentIndex(o.ComboGrupaCzest->findData(4));
    EXPECT_EQ(o.EditCzest->text(), "00:01");
    EXPECT_TRUE(o.ComboGrupaCzest->isEnabled());
    o.Button2Click();
    // The column uzywa_grupy_czest holds the number of the group, not a yes/no flag: 4 here, and 0
    // once the box is cleared and saved again below.
    EXPECT_EQ(wiersze("select coilerejestracja, uzywa_grupy_czest from czujniki"), QStringList{"1/4"});

    otworz(5);
    EXPECT_TRUE(okno->CheckGrupaCzest->isChecked());
    okno->CheckGrupaCzest->setChecked(false);
    okno->Button2Click();
    EXPECT_EQ(pole(5, "uzywa_grupy_czest"), "0");
}

TEST_F(KonfiguracjaCzujnika, OdmowaZapisuBezTypuLubBezCentralki) {
    // A door variant has no entry in the dialog's list: it counts as no type.
    czujnik(5, 105, 0, 0);
    czujnik(6, 12, 99, 1);
    // Both refusals are measured against this one snapshot of all columns, so a partial write by
    // either OK would be caught.
    const QStringList przed = wiersze("select * from czujniki");
    otworz(5).Button2Click();
    EXPECT_EQ(okno->ComboTyp->currentIndex(), 0);
    EXPECT_EQ(komunikaty_.last(), "Proszę wybrać typ urządzenia");
    EXPECT_NE(okno->result(), QDialog::Accepted);
    // Attached, and no controller row at all.
    otworz(6, 2).Button2Click();
    EXPECT_EQ(komunikaty_.last(), "Proszę wybrać centralkę");
    EXPECT_EQ(wiersze("select * from czujniki"), przed);
    EXPECT_EQ(zdarzenia(9), 0);
}

// Sets fields from several groups at once and reads them back from a single row, so a value
// landing in a neighbouring column is noticed. The thresholds differ from each other for the same
// reason.
TEST_F(KonfiguracjaCzujnika, ProgiPrealarmowIDrugiegoProguIGrupyTrafiajaDoWiersza) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (2, 'Serwis')");
    czujnik(5, 3, 0, 0);
    TFkonfigCzujnik& o = otworz(5, 2);
    o.Prealarmy.T->setChecked(true);
    o.Prealarmy.Tmin->setValue(-2.5);
    o.Prealarmy.Tmax->setValue(6);
    o.Prealarmy.czas->setValue(7);
    o.DeadAlarmy.H->setChecked(true);
    o.DeadAlarmy.Hmax->setValue(95);
    o.CheckGrupaAdr->setChecked(true);
    o.ComboGrupaAdr->setCurrentIndex(o.ComboGrupaAdr->findData(2));
    // The apostrophes and the semicolon must reach the column as plain text. If the name were
    // pasted into the statement, the save would fail or do something else.
    o.EditNazwaD1->setText("Wejście 'A'; drop table czujniki");
    o.Button2Click();
    EXPECT_EQ(wiersze("select prealarm_t_aktywny, prealarm_t_min, prealarm_t_max, czas_trwania_prealarmu, "
                      "dead_alarm_h_aktywny, dead_alarm_h_max, uzywa_grupy_adr, nazwa_d1 from czujniki"),
              QStringList{"1/-2.5/6/7/1/95/2/Wejście 'A'; drop table czujniki"});
}

// Rows 5 and 6 are two channels of one device: same controller, position 600 and text 4711. Saving
// 00:10 from row 6 must also write 10 to row 5, while row 7, with position 601 and text 4712,
// keeps 30.
TEST_F(KonfiguracjaCzujnika, PavonaPlusDrugiKanalZapisujeCzestotliwoscObuWierszy) {
    centralka(3, 14, 1);
    czujnik(5, 30, 3, 600, 30, "1", "4711");
    czujnik(6, 30, 3, 600, 30, "2", "4711");
    czujnik(7, 30, 3, 601, 30, "1", "4712");
    TFkonfigCzujnik& o = otworz(6, 2);
    EXPECT_TRUE(o.FDrugi);
    o.EditCzest->setText("00:10");
    o.Button2Click();
    EXPECT_EQ(wiersze("select nr_czujnika, coilerejestracja from czujniki order by 1"),
              (QStringList{"5/10", "6/10", "7/30"}));
}

// The first OK creates the counter row with 1/1/2. After the update, the reopened window must load
// 2.5 and 4 and write them back, and the one-element list also shows that the old row was replaced
// and not joined by a second.
TEST_F(KonfiguracjaCzujnika, LicznikRadiowyZastepujeWierszKonfiguracji) {
    centralka(3, 8, 1);
    czujnik(5, 21, 3, 2);
    otworz(5, 2).Button2Click();
    EXPECT_EQ(wiersze("select nr_czujnika, przel, jedn_stalej, jedn_wysw from konfig_licznik"), QStringList{"5/1/1/2"});
    sql("update konfig_licznik set przel = 2.5, jedn_wysw = 4");
    otworz(5, 2).Button2Click();
    EXPECT_EQ(wiersze("select nr_czujnika, przel, jedn_stalej, jedn_wysw from konfig_licznik"), QStringList{"5/2.5/1/4"});
}

TEST_F(KonfiguracjaCzujnika, NowyCzujnikDostajeNumerIKanalUrzadzenia) {
    // Number -1 opens the window for a sensor that has no row yet; OK gives it a number and leaves
    // that in NumerWBazie.
    TFkonfigCzujnik& o = otworz(-1, 2);
    EXPECT_FALSE(o.EditKanal->isReadOnly());
    o.EditNazwa->setText("Nowy");
    o.ComboTyp->setCurrentIndex(3);
    o.EditKanal->setText("2");
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted);
    EXPECT_GT(o.NumerWBazie, 0);
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, numer_urzadzenia from czujniki"), QStringList{"Nowy/3/2"});
}

TEST_F(KonfiguracjaCzujnika, NowyCzujnikPoUsunietymWczytujeDomyslneUstawieniaLicznika) {
    centralka(3, 8, 1);
    czujnik(4, 21, 3, 1);
    czujnik(5, 21, 3, 2);
    sql("insert into konfig_licznik (nr_czujnika, przel, jedn_stalej, jedn_wysw) values (5, 12.5, 3, 4)");
    // The numbering has seen the sensors stored here, as it sees those the program stores.
    ASSERT_TRUE(UstawNumeryPonadNajwieksze(DMbazy->IBDatabase1));
    {
        const TDaneKonfigLicznikRadio stary = otworz(5, 2).FdaneLicznika;
        EXPECT_EQ(stary.przel, 12.5);
        EXPECT_EQ(stary.jednstalejLicz, 3);
        EXPECT_EQ(stary.jednwys, 4);
    }
    // What the sensor list's delete does, then a new counter through this dialog.
    DMbazy->KasujDaneCzujnika(5);
    DMbazy->usunCzujnik(5);
    TFkonfigCzujnik& o = otworz(-1, 2);
    o.EditNazwa->setText("Nowy licznik");
    o.ComboTyp->setCurrentIndex(3);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted);
    const int nowy = o.NumerWBazie;
    EXPECT_EQ(nowy, 6);
    const TDaneKonfigLicznikRadio d = otworz(nowy, 2).FdaneLicznika;
    // The expected values come from a default-constructed struct, so the test follows the defaults
    // if they change.
    const TDaneKonfigLicznikRadio domyslne;
    EXPECT_EQ(d.przel, domyslne.przel);
    EXPECT_EQ(d.jednstalejLicz, domyslne.jednstalejLicz);
    EXPECT_EQ(d.jednwys, domyslne.jednwys);
}

TEST_F(KonfiguracjaCzujnika, ZmianaNazwyOdswiezaKafelkiOdRazu) {
    czujnik(5, 3, 0, 0);
    const QList<TOknoPodglad2*> k = kafelki();
    ASSERT_EQ(k.size(), 1);
    TFkonfigCzujnik& o = otworz(5);
    EXPECT_EQ(k[0]->NazwaCzujnika(), "Czujnik 5");
    o.EditNazwa->setText("Czujnik 5X");
    // In Qt setText does not emit textEdited, which is reserved for typing by the user, so the
    // signal is sent by hand. The tile must change now, before any OK.
    emit o.EditNazwa->textEdited(o.EditNazwa->text());
    EXPECT_TRUE(o.bylazmianaNazwy);
    EXPECT_EQ(k[0]->NazwaCzujnika(), "Czujnik 5X");
}

TEST_F(KonfiguracjaCzujnika, TrybKlientaBlokujeEdycjeINieSzukaUrzadzenia) {
    centralka(3, 2, 1);
    czujnik(5, 7, 3, 1);
    TFkonfigCzujnik& o = otworz(5, 2);
    // The element type is spelled out because the controls have different pointer types, from
    // which the list type could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{o.EditNazwa, o.EditCzest, o.Alarmy.Tmin, o.Alarmy.T, o.Prealarmy.czas,
                                                     o.CheckWzorcowy, o.CheckCzytaj})
        EXPECT_FALSE(w->isEnabled());
    o.CheckCzytaj->setChecked(true);  // through its label
    o.OdczytajBiezaceDane();
    o.WyslijOfsety();
    o.Button2Click();
    // OK is still accepted and logs its event in this mode; what must not happen is a message or a
    // frame, and the frame count of 0 covers the read and the offsets command as well.
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(Fkomunikacja->IloscWszystkichRamek.load(), 0);
    EXPECT_EQ(zdarzenia(9), 1);
}

TEST_F(KonfiguracjaCzujnika, UkladWedlugTypu) {
    centralka(1, 12, 1);
    centralka(2, 11, 1);
    czujnik(5, 7, 0, 0);   // a Klempo without a controller
    czujnik(6, 31, 1, 70);
    czujnik(7, 16, 0, 0);
    czujnik(8, 22, 2, 1);
    // The list position is not the type number: type 7 sits at index 4.
    EXPECT_EQ(otworz(5).ComboTyp->currentIndex(), 4);
    TFkonfigCzujnik& d = otworz(6);
    // isHidden tells whether the widget itself was hidden, so the check does not depend on the
    // window being on screen.
    EXPECT_TRUE(d.Alarmy.grupaT->isHidden());
    EXPECT_TRUE(d.ButtonJednostka->isHidden());
    EXPECT_FALSE(d.Notebook->isTabVisible(d.Notebook->indexOf(d.StronaOfsety)));
    TFkonfigCzujnik& l = otworz(7);
    EXPECT_FALSE(l.ButtonKonfigLicznik->isHidden());
    EXPECT_FALSE(l.GroupJednostka->isHidden());
    EXPECT_TRUE(l.ButtonJednostka->isHidden());
    TFkonfigCzujnik& z = otworz(8);
    EXPECT_TRUE(z.ButtonJednostka->isHidden());
    EXPECT_TRUE(z.ButtonChrono->isHidden());
}

TEST_F(KonfiguracjaCzujnika, PokazWczytujeWierszZTypemZWierszaIKonczyOdczyt) {
    czujnik(5, 3, 0, 0);
    // Starting at -1, a value no loaded row gives here, makes a hook that never ran visible in the
    // checks below.
    int typ = -1, tryb = -1;
    TFkonfigCzujnik* widziane = nullptr;
    UstawHakKonfiguracjiCzujnika([&](TFkonfigCzujnik& o) {
        widziane = &o;
        typ = o.ComboTyp->currentIndex();
        tryb = o.TrybPr;
        o.CheckCzytaj->setChecked(true);
        EXPECT_TRUE(o.TimerOdczytu->isActive());
    });
    // The type passed here, 12, deliberately disagrees with the row, which holds 3; the window
    // must show the row's.
    PokazKonfiguracjeCzujnika(12, 5, 2);
    // The hook captures local variables by reference, so it has to be removed before they go out
    // of scope.
    UstawHakKonfiguracjiCzujnika(nullptr);
    EXPECT_NE(widziane, nullptr);
    EXPECT_EQ(typ, 3);
    EXPECT_EQ(tryb, 2);
}

// A window of a sensor whose rows cannot be read would show defaults as its settings, and its OK send them
// to the device: it is not shown, and the box says why. Once the database is back the window shows the
// stored row.
TEST_F(KonfiguracjaCzujnika, NieodczytanyWierszNieOtwieraOknaZDomyslnymi) {
    czujnik(5, 3, 0, 0);
    int pokazane = 0;
    // Differs from the stored limit of -5, so the final check passes only if the window really
    // loaded the row.
    double tmin = 0;
    UstawHakKonfiguracjiCzujnika([&](TFkonfigCzujnik& o) {
        ++pokazane;
        tmin = o.Alarmy.Tmin->value();
    });
    const QString plikBazy = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    PokazKonfiguracjeCzujnika(3, 5, 1);
    // The database is brought back before anything is checked, and the result is only kept for
    // later, since a failing ASSERT leaves the test and would otherwise leave the database
    // switched off.
    const bool wlaczona = awariabazy::WlaczBaze(plikBazy, &wyjscie);
    EXPECT_EQ(pokazane, 0);
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith(QString::fromUtf8("Nie można odczytać ustawień czujnika z bazy danych (")))
        << komunikaty_[0].toStdString();

    ASSERT_TRUE(wlaczona) << wyjscie.toStdString();
    // The connection has to be set up again after the outage, before the second attempt can read
    // the row; 0 means success.
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    komunikaty_.clear();
    PokazKonfiguracjeCzujnika(3, 5, 1);
    UstawHakKonfiguracjiCzujnika(nullptr);
    EXPECT_EQ(pokazane, 1);
    EXPECT_EQ(tmin, -5) << "the stored limit";
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}
}  // namespace
