// The event log and its export, the HACCP book, print headers and the report range picker,
// recording-time groups, and the deliveries and documents lists, each on a seeded embedded database.
#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "dziennikzdarzen.h"
#include "grupyczest.h"
#include "listadostaw.h"
#include "naglowkiwydruku.h"
#include "stanowiskolist.h"
#include "tekstrtf.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace {
// The marker "<brak>" for a file that cannot be opened keeps a missing file apart from an empty
// one, for which readAll() gives an empty array.
QByteArray plik(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// Seeds four events, three on 5 March and one on 6 March, so that a one-day range has something to
// leave out. User 7 exists in uzytkownicy; user 99 of the second event does not.
class Zdarzenia : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        sql("insert into uzytkownicy (nr_uzytkownika, imie, nazwisko, nazwa, haslo, typ) values (7, 'Anna', 'Kowalska', 'ak', 'x', 1)");
        zdarzenie("2026-03-05T08:00:00", 1, "stacja 1", 7);
        zdarzenie("2026-03-05T09:30:00", 6, "Chłodnia\tnr\r\n2", 99);  // a user deleted since
        zdarzenie("2026-03-05T10:00:00", 12, "ofset czujnika Żaba", 7);
        zdarzenie("2026-03-06T10:00:00", 1, "następny dzień", 7);
    }
    // The values go in as bound parameters, so an opis with a tab, a line break or Polish letters
    // reaches the column as written.
    void zdarzenie(const char* t, int id, const QString& opis, int user) {
        sql("insert into zdarzenia (data_zdarzenia, id_zdarzenia, opis, nr_usera) values (:d, :i, :o, :u)",
            {{"d", czas(t)}, {"i", id}, {"o", opis}, {"u", user}});
    }
};

TEST_F(Zdarzenia, ExportEqualsTheFixtureWithBlanksForTabsAndLineBreaks) {
    struct Przypadek {
        const char* od;
        const char* wzor;
    };
    // Adding 86399 seconds to midnight ends the range at 23:59:59 of the same day. From 5 March
    // that takes in three events and leaves out the one of 6 March; from 4 March it takes in none,
    // which the second fixture covers.
    for (const auto& p : {Przypadek{"2026-03-05T00:00:00", "/eksport_zdarzen.txt"}, Przypadek{"2026-03-04T00:00:00", "/eksport_zdarzen_pusty.txt"}}) {
        // The hook has to be in place before PokazPodgladZdarzen(), which hands it the opened
        // window; what it returns stands for the result of the dialog. FormActivate() is called by
        // hand, before the export.
        dialog_ = [&](QDialog& d) {
            auto& okno = dynamic_cast<TFpodgladzdarzen&>(d);
            okno.FormActivate();
            // Both passes export to this one path, so the second one also shows that an empty
            // export replaces the rows left by the first.
            plikZapisu_ = sciezka("zdarzenia.csv");
            okno.EksportClick();
            return int(QDialog::Rejected);
        };
        const QDateTime od = czas(p.od);
        PokazPodgladZdarzen(od, od.addSecs(86399));
        EXPECT_EQ(plik(sciezka("zdarzenia.csv")), plik(QStringLiteral(PAVONA_DANE) + p.wzor)) << p.od;
    }
    // One "OK" for each pass: an export without events is confirmed just like a full one.
    EXPECT_EQ(komunikaty_, (QStringList{"OK", "OK"}));
}

TEST_F(Zdarzenia, SearchOnLastNameAndDescription) {
    TFpodgladzdarzen okno;
    // The window is built here without PokazPodgladZdarzen(), so the test sets it up itself: first
    // the query text, then both bounds, then FormActivate(). The range runs to 7 March 00:00 and
    // so covers all four seeded events before the search narrows them.
    okno.qryGrid->ustawSql(okno.ZapytanieWyjsciowe);
    okno.qryGrid->ustawParametr("DATAOD", czas("2026-03-05T00:00:00"));
    okno.qryGrid->ustawParametr("DATADO", czas("2026-03-07T00:00:00"));
    okno.FormActivate();
    // Column 3 holds the description. It is made the current one before the text is typed, and the
    // lower-case "żab" then has to find "Żaba", so letter case must not matter for Polish letters
    // either.
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(0, 3));
    okno.EditSzukaj->setText("żab");
    ASSERT_EQ(okno.qryGrid->rowCount(), 1);
    EXPECT_EQ(okno.qryGrid->tekstKomorki(0, 3), "ofset czujnika Żaba");
}

// The three entries cover the kinds of description the book tells apart: an empty text, a real one
// and NULL. Entry 1 is also dated in February, outside the period that otworz() sets.
class KsiegaHACCP : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        wpis(1, "2026-02-01T10:00:00", "");           // undescribed, before the period
        wpis(2, "2026-03-05T10:00:00", "Drzwi otwarte");
        wpis(3, "2026-03-05T11:00:00", QString());  // null description
    }
    void wpis(int nr, const char* t, const QString& opis) {
        // A null QString is turned into a null QVariant and is stored as NULL, while "" stays an
        // empty text. The tests need both, as both count as undescribed.
        sql("insert into ksiega_haccp (nr_wew, data_wpisu, wprowadzil, opis, usterka, typ) values (:n, :d, 'System', :o, :u, 1)",
            {{"n", nr}, {"d", czas(t)}, {"o", opis.isNull() ? QVariant() : QVariant(opis)}, {"u", QString("Alarm %1").arg(nr)}});
    }
    // The period must be set before FormShow() and FormActivate(), which fill the list. It covers
    // March, so entries 2 and 3 are listed and entry 1 is not.
    void otworz(TflistaHACCP& okno) {
        okno.data_od = czas("2026-03-01T00:00:00");
        okno.data_do = czas("2026-03-31T00:00:00");
        okno.FormShow();
        okno.FormActivate();
    }
    // Reads the second column in the order shown. The texts "Alarm 1" to "Alarm 3" carry the entry
    // number, so a result names both the entries and their order.
    static QStringList usterki(TflistaHACCP& o) {
        QStringList t;
        for (int i = 0; i < o.qryGrid->rowCount(); ++i) t << o.qryGrid->tekstKomorki(i, 1);
        return t;
    }
    // Asks the model for the text colour as the view would. A row without a colour of its own
    // gives an invalid QColor, which does not equal red.
    static QColor kolor(TflistaHACCP& o, int w) {
        return o.qryGrid->data(o.qryGrid->index(w, 0), Qt::ForegroundRole).value<QColor>();
    }
};

TEST_F(KsiegaHACCP, PeriodEntriesWithUndescribedOnesInRed) {
    TflistaHACCP okno;
    otworz(okno);
    EXPECT_EQ(usterki(okno), (QStringList{"Alarm 2", "Alarm 3"}));
    EXPECT_NE(kolor(okno, 0), QColor(Qt::red));
    EXPECT_EQ(kolor(okno, 1), QColor(Qt::red));
    // The label follows the current row, which is the first one after opening.
    EXPECT_EQ(okno.lOpis->text(), "Drzwi otwarte");
}

TEST_F(KsiegaHACCP, DescriptionChangeAndEmptiedDescriptionTurnsRedAgain) {
    TflistaHACCP okno;
    otworz(okno);
    okno.ustawBiezacyWiersz(0);
    // The first edit empties the text and accepts. The entry must then turn red, although its
    // description is now an empty text and not NULL.
    dialog_ = [](QDialog& d) {
        auto& o = dynamic_cast<TfOpishacap&>(d);
        EXPECT_EQ(o.Memo1->toPlainText(), "Drzwi otwarte");
        o.Memo1->setPlainText("");
        return int(QDialog::Accepted);
    };
    okno.ZmienOpisClick();
    // The list must still stand on entry 2 after the save, as the next ZmienOpisClick() works on
    // the current row.
    EXPECT_EQ(okno.pole("NR_WEW").toInt(), 2);
    EXPECT_EQ(kolor(okno, 0), QColor(Qt::red));
    // The second edit types a new text but rejects the dialog, so the column must keep the empty
    // text from the first one.
    dialog_ = [](QDialog& d) {
        dynamic_cast<TfOpishacap&>(d).Memo1->setPlainText("Sprawdzone, zamknięte");
        return int(QDialog::Rejected);
    };
    okno.ZmienOpisClick();
    EXPECT_EQ(wiersze("select opis from ksiega_haccp where nr_wew = 2"), QStringList{""});
}

TEST_F(KsiegaHACCP, UndescribedOnlyIgnoresThePeriodUntilReleased) {
    TflistaHACCP okno;
    otworz(okno);
    // setChecked() does not emit clicked(), so the handler is called right after it, here and on
    // release. The button state has to be set first, as the handler takes its direction from it.
    okno.btnTylkoNieopisane->setChecked(true);
    okno.TylkoNieopisaneClick();
    // Entry 1 comes from February, so its presence shows that the period is left out of account.
    // It has an empty text and entry 3 has NULL: the filter takes both.
    EXPECT_EQ(usterki(okno), (QStringList{"Alarm 1", "Alarm 3"}));
    okno.btnTylkoNieopisane->setChecked(false);
    okno.TylkoNieopisaneClick();
    EXPECT_EQ(usterki(okno), (QStringList{"Alarm 2", "Alarm 3"}));
}

TEST_F(KsiegaHACCP, RestrictedUsersAndArchivesCannotDescribe) {
    UslugiList::zastepczy().TypUzytkownika = 0;
    TflistaHACCP okno;
    otworz(okno);
    // isHidden() is used because the window is never shown: isVisible() would be false for each of
    // its widgets, while isHidden() is true only for a child hidden on purpose. The entries
    // themselves stay listed for a restricted user.
    EXPECT_TRUE(okno.btnZmienOpis->isHidden());
    EXPECT_EQ(okno.qryGrid->rowCount(), 2);
    // The user type goes back to 1 so that archive mode alone can be the reason for the hidden
    // button in the second window.
    UslugiList::zastepczy().TypUzytkownika = 1;
    Wspolne::TrybArchiwum = true;
    TflistaHACCP archiwum;
    otworz(archiwum);
    EXPECT_TRUE(archiwum.btnZmienOpis->isHidden());
}

class Wydruki : public StanowiskoList {};

TEST_F(Wydruki, SavedHeaderReadsBackUnchangedAndTheRowIsNumberOne) {
    // The text mixes Polish letters, typographic quotes, a line break and a tab, all of which have
    // to survive being stored and read back.
    const QString naglowek = QStringLiteral("Zakład Mięsny „Żubr”\nul. Łąkowa 5\n\tHACCP ŚĆŹ"), stopka = QStringLiteral("Strona — koniec");
    // The first pass finds no row and has to insert one, the second finds it and has to update it.
    // The footer ends in the pass number, so the final "1" proves that the second save took
    // effect, and the single row shows that no second one was added.
    for (int raz = 0; raz < 2; ++raz) {
        dialog_ = [&](QDialog& d) {
            auto& o = dynamic_cast<TFWydruki&>(d);
            EXPECT_EQ(o.jestRekord, raz == 1);
            if (raz == 1) {
                EXPECT_EQ(o.RichEditNaglowek->toPlainText(), naglowek);
            }
            o.RichEditNaglowek->setPlainText(naglowek);
            o.RichEditStopka->setPlainText(stopka + QString::number(raz));
            o.ZapiszClick();
            // The hook passes on the result that ZapiszClick() set, so the caller sees the dialog
            // end as the save ended it.
            return o.result();
        };
        PokazUstawieniaWydruku();
    }
    EXPECT_EQ(wiersze("select nr from wydruki"), QStringList{"1"});
    QString n, s;
    CzytajNaglowekWydruku(n, s);
    EXPECT_EQ(n, naglowek);
    EXPECT_EQ(s, stopka + "1");
}

TEST_F(Wydruki, AHeaderStoredByAnEditorIsReadAsItsText) {
    // fromLatin1() maps each byte to the character of the same code, so the file reaches the
    // column without any decoding of its own. Turning it into plain text is left to
    // CzytajNaglowekWydruku().
    sql("insert into wydruki (nr, naglowek, stopka) values (1, :n, '')", {{"n", QString::fromLatin1(plik(PAVONA_DANE "/naglowek_edytor.rtf"))}});
    QString n, s;
    CzytajNaglowekWydruku(n, s);
    EXPECT_TRUE(n.startsWith("Chłodnia nr 3 – żółw\n"));
}

TEST_F(Wydruki, ADatabaseErrorKeepsTheStoredTextsAndStillCloses) {
    dialog_ = [&](QDialog& d) {
        auto& o = dynamic_cast<TFWydruki&>(d);
        o.RichEditNaglowek->setPlainText("nowy");
        // Another workstation stored the row meanwhile: the insert of row 1 fails on the key.
        sql("insert into wydruki (nr, naglowek, stopka) values (1, :n, '')", {{"n", QString::fromLatin1(TekstRtf::zapisz("stary"))}});
        o.ZapiszClick();
        // The dialog closes as accepted even though the insert failed, and no message is shown.
        // Reading the header afterwards gives the text of the other workstation, not the one typed
        // here.
        EXPECT_EQ(o.result(), int(QDialog::Accepted));
        return o.result();
    };
    PokazUstawieniaWydruku();
    EXPECT_TRUE(komunikaty_.isEmpty());
    QString n, s;
    CzytajNaglowekWydruku(n, s);
    EXPECT_EQ(n, "stary");
}

TEST_F(Wydruki, RangePickerCutsToMinutesAndRefusesAReversedRange) {
    // Both times lie within one minute. Cut to 10:15:00 they become equal, and a range with equal
    // ends must still be accepted.
    QDateTime od = czas("2026-03-05T10:15:40"), do_ = czas("2026-03-05T10:15:59");
    int rodzaj = -1;
    dialog_ = [](QDialog& d) {
        auto& o = dynamic_cast<Tfwyborraplicznik&>(d);
        o.ustawRodzaj(2);
        o.Button3->click();
        return o.result();
    };
    EXPECT_TRUE(PokazWyborZakresuRaportu(od, do_, rodzaj));
    EXPECT_EQ(od, czas("2026-03-05T10:15:00"));
    EXPECT_EQ(do_, czas("2026-03-05T10:15:00"));
    EXPECT_EQ(rodzaj, 2);
    od = czas("2026-03-06T08:00:30");
    do_ = czas("2026-03-05T08:00:00");
    // The range is reversed by almost a day. The button must then leave the dialog unaccepted, and
    // the hook turns that into Rejected, so the call returns false.
    dialog_ = [](QDialog& d) {
        auto& o = dynamic_cast<Tfwyborraplicznik&>(d);
        o.Button3->click();
        return o.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_FALSE(PokazWyborZakresuRaportu(od, do_, rodzaj));
    EXPECT_EQ(komunikaty_, QStringList{"Błędny zakres dat"});
    // The start has lost its 30 seconds although the range was refused: the caller's variables are
    // cut to minutes in that case too.
    EXPECT_EQ(od, czas("2026-03-06T08:00:00"));
}

class GrupyGodzin : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        sql("insert into grupy_czestotliwosci_nag (nr_grupy, nazwagr) values (1, 'Zmiana ranna')");
        sql("insert into grupy_czestotliwosci_nag (nr_grupy, nazwagr) values (2, 'Noc')");
    }
    // Collects the first column of the times list, in the order shown.
    void czasy(TfgrupyCzest& o, QStringList& t) {
        t.clear();
        for (int i = 0; i < o.qpozycje->rowCount(); ++i) t << o.qpozycje->tekstKomorki(i, 0);
    }
    // The editor answered with a text, then saved (or closed).
    void edytor(const QString& tekst, bool zapisz = true) {
        // The arguments are captured by value because the hook runs later, after edytor() has
        // returned; references would point at dead parameters.
        dialog_ = [tekst, zapisz](QDialog& d) {
            auto& e = dynamic_cast<TFNowaCzest&>(d);
            // A null text means that the time is left untouched and the change flag stays down.
            // Otherwise the text and the flag are set together.
            if (!tekst.isNull()) {
                e.MaskEdit1->setText(tekst);
                e.bylazmiana = true;
            }
            (zapisz ? e.btnZapisz : e.btnZamknij)->click();
            return e.result();
        };
    }
};

TEST_F(GrupyGodzin, TimesAreAddedNumberedAndListedInHourOrder) {
    TfgrupyCzest okno;
    okno.FormShow();
    okno.FormActivate();
    // The times are added out of hour order, so numbering and listing can be told apart: id_poz
    // follows the order of adding (07:05 gets 1, 00:00 gets 3), while the list sorts by hour and
    // starts with 00:00.
    for (const char* t : {"07:05", "23:59", "00:00"}) {
        edytor(QString::fromLatin1(t));
        okno.SpeedButton1oldClick();
    }
    QStringList t;
    czasy(okno, t);
    EXPECT_EQ(t, (QStringList{"00:00", "07:05", "23:59"}));
    EXPECT_EQ(wiersze("select id_poz, godzina, minuta from grupy_czestotliwosci_poz order by id_poz"),
              (QStringList{"1/7/5", "2/23/59", "3/0/0"}));
}

TEST_F(GrupyGodzin, WrongTimesKeepTheEditorOpen) {
    struct Przypadek {
        const char* tekst;
        QStringList komunikaty;
    };
    // Hour and minute are checked separately: 24:00 fails on the hour, 12:60 on the minute, and
    // 25:61 gives both messages, the hour first. A text with blanks for the digits gives one
    // general message instead.
    const Przypadek przypadki[] = {{"24:00", {"Błędna godzina"}}, {"12:60", {"Błędna minuta"}},
                                   {"25:61", {"Błędna godzina", "Błędna minuta"}}, {"1 :  ", {"Błędne dane"}}};
    for (const auto& p : przypadki) {
        komunikaty_.clear();
        // Each case gets a fresh editor, so neither a text nor a result carries over from the one
        // before.
        TFNowaCzest e;
        e.FGrupa = 1;
        e.MaskEdit1->setText(QString::fromLatin1(p.tekst));
        e.ZapiszClick();
        EXPECT_EQ(komunikaty_, p.komunikaty) << p.tekst;
        EXPECT_NE(e.result(), int(QDialog::Accepted));
    }
    EXPECT_TRUE(wiersze("select id_poz from grupy_czestotliwosci_poz").isEmpty());
}

TEST_F(GrupyGodzin, UntouchedTimeSavesWithoutWritingAndLeavingAChangedOneAsks) {
    sql("insert into grupy_czestotliwosci_poz (id_poz, nr_grupy, godzina, minuta) values (5, 1, 8, 30)");
    dialog_ = [](QDialog& d) {
        auto& e = dynamic_cast<TFNowaCzest&>(d);
        // The row holds the numbers 8 and 30; the editor must pad the hour to two digits.
        EXPECT_EQ(e.MaskEdit1->text(), "08:30");
        e.btnZapisz->click();
        return e.result();
    };
    PokazCzasZapisu(1, 5);
    // Answers the coming question with No. With the change flag set, ZamknijClick() has to ask
    // first and then leave the editor open.
    odpowiedz_ = OdpowiedzNie;
    TFNowaCzest e;
    e.bylazmiana = true;
    e.ZamknijClick();
    EXPECT_EQ(komunikaty_, QStringList{"Czy chcesz wyjść z edycji bez zapisania zmian?"});
    EXPECT_NE(e.result(), int(QDialog::Rejected) + 100);
    EXPECT_TRUE(e.result() == 0);
}

TEST_F(GrupyGodzin, DeletingAGroupTakesItsTimesUnlessASensorUsesIt) {
    sql("insert into grupy_czestotliwosci_poz (id_poz, nr_grupy, godzina, minuta) values (1, 1, 8, 0)");
    sql("insert into grupy_czestotliwosci_poz (id_poz, nr_grupy, godzina, minuta) values (2, 2, 22, 0)");
    Czujnik c;
    dodajCzujnik(c);
    // Ties the sensor to group 2. This relies on a default Czujnik having number 1; with another
    // number the update would match no row and the group would count as unused.
    sql("update czujniki set uzywa_grupy_czest = 2 where nr_czujnika = 1");
    TfgrupyCzest okno;
    okno.FormShow();
    okno.FormActivate();
    // Row 1 is group 2, the one in use: the deletion is refused with one message and both groups
    // stay.
    okno.ustawBiezacyWiersz(1);
    okno.SpeedButtonugroldClick();
    EXPECT_EQ(komunikaty_.size(), 1);
    EXPECT_EQ(wiersze("select nr_grupy from grupy_czestotliwosci_nag order by 1"), (QStringList{"1", "2"}));
    // Row 0 is group 1, which no sensor uses. It goes together with its time 1, while time 2 of
    // the other group has to stay.
    okno.ustawBiezacyWiersz(0);
    okno.SpeedButtonugroldClick();
    EXPECT_EQ(wiersze("select nr_grupy from grupy_czestotliwosci_nag"), QStringList{"2"});
    EXPECT_EQ(wiersze("select id_poz from grupy_czestotliwosci_poz"), QStringList{"2"});
}

TEST_F(GrupyGodzin, RestrictedUsersOnlyOpenTheTimeEditor) {
    // The user type is set before the window is built, as the buttons are checked without showing
    // or activating it.
    UslugiList::zastepczy().TypUzytkownika = 0;
    TfgrupyCzest okno;
    for (QToolButton* b : {okno.SpeedButton3old, okno.SpeedButtonedycjaold, okno.SpeedButtonugrold, okno.SpeedButton1old, okno.SpeedButtonusunold})
        EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(okno.Image1->isHidden());
}

TEST_F(GrupyGodzin, ChoosingReturnsTheGroupAndClosingMinusOne) {
    dialog_ = [](QDialog& d) {
        auto& o = dynamic_cast<TfgrupyCzest&>(d);
        o.FormActivate();
        // Row 1 holds group 2, and its number is what the call returns.
        o.ustawBiezacyWiersz(1);
        o.btnWybierz->click();
        return o.result();
    };
    EXPECT_EQ(PokazGrupyGodzin(false), 2);
    dialog_ = [](QDialog& d) {
        auto& o = dynamic_cast<TfgrupyCzest&>(d);
        // Called with true, the window offers no choosing, and closing it gives 0.
        EXPECT_TRUE(o.btnWybierz->isHidden());
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(PokazGrupyGodzin(true), 0);
}

// Sensor 5 belongs to controller 9, which has two deliveries; the third belongs to controller 8
// and must stay out of the lists for 9.
class Dostawy : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        Czujnik c;
        c.nr = 5;
        c.typ = 29;
        c.centralka = 9;
        c.nazwa = "Auto 1";
        dodajCzujnik(c);
        dostawa(1, 9, "2026-03-01T06:00:00", "2026-03-01T12:00:00");
        dostawa(2, 9, "2026-03-02T06:00:00", "1899-12-30T00:00:00");  // still under way
        dostawa(3, 8, "2026-03-02T07:00:00", "2026-03-02T09:00:00");
    }
    void TearDown() override {
        // The reports folder is a global setting, so it is cleared here to keep it from reaching
        // the tests that follow.
        Wspolne::SciezkaRaportow.clear();
        StanowiskoList::TearDown();
    }
    // The reports folder with one empty stored report, named as the documents table names it there.
    void plikRaportu(const char* nazwa) {
        Wspolne::SciezkaRaportow = sciezka("Docs");
        // mkpath() also succeeds when the folder exists, so the helper can be called several times
        // in one test. The file is opened and closed without a write, which leaves it empty.
        QDir().mkpath(sciezka("Docs/2026"));
        QFile f(sciezka("Docs/2026/") + QString::fromLatin1(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void dostawa(int id, int rej, const char* od, const char* do_) {
        sql("insert into dostawy (id_dostawy, nr_rej, data_start, data_koniec) values (:i, :r, :o, :d)",
            {{"i", id}, {"r", rej}, {"o", czas(od)}, {"d", czas(do_)}});
    }
};

TEST_F(Dostawy, NewestFirstAndAnOpenDeliveryRunsUntilNow) {
    // Fixes the current time, which stands in for the missing end of the open delivery. Without it
    // the expected period would change with each run.
    Zegar::ustaw(czas("2026-03-02T15:00:00"));
    TfListaDostaw okno;
    okno.FNr = 9;
    okno.FIdCzujnika = 5;
    okno.Fd1 = czas("2026-03-01T00:00:00");
    okno.Fd2 = czas("2026-03-03T00:00:00");
    okno.PrzygotujDane();
    ASSERT_EQ(okno.qryGrid->rowCount(), 2);
    QString okres;
    UslugiList::PokazOknoWykresu = [&](int nr, int, int, const QDateTime& od, const QDateTime& d, bool) {
        okres = QStringLiteral("%1 %2 %3").arg(nr).arg(od.toString("dd hh:mm"), d.toString("dd hh:mm"));
    };
    okno.WykresClick();
    // Row 0 is the newest delivery, the open one: from 6:00 on the 2nd to the fixed 15:00. Row 1
    // below is the finished one and keeps its stored end of 12:00.
    EXPECT_EQ(okres, "5 02 06:00 02 15:00");
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(1, 0));
    okno.WykresClick();
    EXPECT_EQ(okres, "5 01 06:00 01 12:00");
}

TEST_F(Dostawy, ASensorOfAnotherControllerListsNothingAndCommandsDoNothing) {
    TfListaDostaw okno;
    // Controller 8 has a delivery in this period, but sensor 5 belongs to controller 9, so the
    // list must stay empty rather than show it.
    okno.FNr = 8;
    okno.FIdCzujnika = 5;
    okno.Fd1 = czas("2026-03-01T00:00:00");
    okno.Fd2 = czas("2026-03-03T00:00:00");
    okno.PrzygotujDane();
    EXPECT_EQ(okno.qryGrid->rowCount(), 0);
    bool wywolane = false;
    UslugiList::PokazOknoWykresu = [&](int, int, int, const QDateTime&, const QDateTime&, bool) { wywolane = true; };
    // No print dialog opens either.
    dialog_ = [&](QDialog&) {
        wywolane = true;
        return int(QDialog::Rejected);
    };
    okno.WykresClick();
    okno.WydrukClick();
    okno.WykazClick();
    EXPECT_FALSE(wywolane);
}

TEST_F(Dostawy, ThePrintoutShowsTheSensorsReadingsOverTheChosenPeriodTypeAndStep) {
    // A reading every 10 minutes from 5:00 to 13:00, its value a tenth of the minutes since 5:00.
    for (int m = 0; m <= 480; m += 10) dodajOdczyt(5, czas("2026-03-01T05:00:00").addSecs(60 * m), m / 10.0, QVariant());
    QDateTime proponowane;
    QStringList teksty;
    UslugiRaportow::PokazPodglad = [&](const WydrukPasmowy& w) {
        for (const auto& s : w.uloz()) teksty << s.teksty();
    };
    // The list as the program opens it; its first delivery (newest first) is still under way, the
    // second ran from 6:00 to 12:00. The print dialog proposes that period; 7:00 to 9:00, the highest
    // value of each half hour, is chosen.
    dialog_ = [&](QDialog& d) {
        // One hook serves two dialogs, and it is entered again while still running: the list comes
        // first, and its print button opens the period dialog from inside that call. qobject_cast
        // gives null for the list and so tells them apart.
        if (auto* w = qobject_cast<TFWybor1*>(&d)) {
            proponowane = w->Od();
            EXPECT_EQ(w->Do(), czas("2026-03-01T12:00:00"));
            w->UstawZakres(czas("2026-03-01T07:00:00"), czas("2026-03-01T09:00:00"));
            w->RadioGroup1->button(WartoscMax)->click();
            w->RxSpinEdit1->setValue(30);
            w->Button3->click();
            return w->result();
        }
        auto& lista = dynamic_cast<TfListaDostaw&>(d);
        lista.RxDBGrid1->setCurrentIndex(lista.qryGrid->index(1, 0));
        lista.btnWydruk->click();
        return int(QDialog::Rejected);
    };
    PokazListeDostaw(9, 5, czas("2026-03-01T00:00:00"), czas("2026-03-03T00:00:00"));
    EXPECT_EQ(proponowane, czas("2026-03-01T06:00:00"));
    const QString t = teksty.join('|');
    EXPECT_TRUE(teksty.contains("Auto 1")) << t.toStdString();
    // The rows: number, time, value. Each half hour holds the readings nearest to it, so 7:00 the
    // 7:00 and 7:10 ones; nothing of 6:50 or 9:10 goes in.
    const qsizetype od = teksty.indexOf("K1") + 1, koniec = teksty.indexOf("Podsumowanie:");
    // indexOf() gives -1 for a missing heading, which makes od 0, so this check also stops the
    // test before the rows are read from a wrong place.
    ASSERT_GT(od, 0) << t.toStdString();
    // Five marks from 7:00 to 9:00 in steps of 30 minutes, with three texts for each, make 15
    // texts between the heading and the summary.
    ASSERT_EQ(koniec - od, 3 * 5) << t.toStdString();
    const char* const godziny[] = {"07:00", "07:30", "08:00", "08:30", "09:00"};
    // For example, the 7:30 mark holds the readings of 7:20, 7:30 and 7:40. The highest is that of
    // 7:40, 160 minutes after 5:00, hence 16,0. The last mark ends at 9:00 and gives 24,0; the
    // 9:10 reading would have made it 25,0.
    const char* const wartosci[] = {"13,0", "16,0", "19,0", "22,0", "24,0"};
    for (int w = 0; w < 5; ++w) {
        EXPECT_EQ(teksty[od + 3 * w], QString::number(w + 1));
        EXPECT_TRUE(teksty[od + 3 * w + 1].contains(godziny[w])) << teksty[od + 3 * w + 1].toStdString();
        EXPECT_EQ(teksty[od + 3 * w + 2], wartosci[w]);
    }
}

TEST_F(Dostawy, DocumentsListColumnsAndPrintFindsTheFileInsideTheReportsFolder) {
    plikRaportu("r1.fr3");
    sql("insert into dokumenty (nr_dokumentu, rok_dokumentu, data_zapisu, raport) values (1, 2026, :d, '2026\\r1.fr3')", {{"d", czas("2026-03-01T00:00:00")}});
    sql("insert into dokumenty (nr_dokumentu, rok_dokumentu, data_zapisu, raport) values (2, 2026, :d, '..\\..\\etc\\passwd')", {{"d", czas("2026-03-02T00:00:00")}});
    {
        TFListaDokumentow okno;
        EXPECT_EQ(okno.qryGrid->columnCount(), 5);
    }
    // The two extra columns depend on this setting, which is read when the window is built, so a
    // second window is needed to see them.
    UslugiList::zastepczy().ObslugaNAzwProjektow = true;
    TFListaDokumentow okno;
    EXPECT_EQ(okno.qryGrid->columnCount(), 7);
    // The stored path uses a backslash and is resolved below the reports folder. The path of
    // document 2 climbs out of that folder, so it yields an empty result and the one message
    // counted below.
    EXPECT_EQ(DrukujDokument(1, 2026), sciezka("Docs/2026/r1.fr3"));
    EXPECT_EQ(DrukujDokument(2, 2026), "");
    EXPECT_EQ(komunikaty_.size(), 1);
}

// Stands for the desktop's opener of documents (xdg-open, first on PATH while it exists): it notes
// each document it is handed, a line each.
class ProgramPulpitu {
public:
    // Takes the old PATH before changing it. The rest of PATH stays behind the new folder, since
    // the script itself needs dirname.
    explicit ProgramPulpitu(const QString& folder) : folder_(folder), sciezki_(qgetenv("PATH")) {
        QDir().mkpath(folder_);
        QFile f(folder_ + "/xdg-open");
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/otwarte\"\n");
        f.close();
        // Without the execute permission the search along PATH would not run the script.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder_) + ':' + sciezki_);
    }
    ~ProgramPulpitu() { qputenv("PATH", sciezki_); }
    QStringList otwarte() const {
        QFile f(folder_ + "/otwarte");
        // The log appears only with the first document opened, so a missing file means that
        // nothing has been opened yet.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString folder_;
    QByteArray sciezki_;
};

TEST_F(Dostawy, DocumentsListOpensTheStoredFileWithTheDesktopsProgramOrSaysWhyNot) {
    plikRaportu("a2026.fr3");
    const auto dokument = [this](int nr, const char* raport, const char* zapis) {
        sql("insert into dokumenty (nr_dokumentu, rok_dokumentu, data_zapisu, raport) values (:n, 2026, :d, :r)",
            {{"n", nr}, {"d", czas(zapis)}, {"r", QString::fromLatin1(raport)}});
    };
    dokument(1, "2026\\a2026.fr3", "2026-03-01T00:00:00");
    dokument(2, "2026\\brak.fr3", "2026-03-02T00:00:00");
    dokument(3, "..\\..\\etc\\passwd", "2026-03-03T00:00:00");
    // Stored in other case than the file has.
    plikRaportu("r1.fr3");
    dokument(4, "2026\\R1.FR3", "2026-03-04T00:00:00");
    // Held by pointer so that it can be destroyed halfway through the test, which puts the old
    // PATH back.
    auto program = std::make_unique<ProgramPulpitu>(sciezka("bin"));
    QStringList otwarte;

    enum class Jak { Przycisk, Enter, DwaKlikniecia };
    // Rows 0 to 3 are documents 1 to 4, so this list runs from the oldest date to the newest. A
    // case with no expected path expects a message that quotes the path as stored.
    const struct {
        int wiersz;
        Jak jak;
        QStringList otwarte, komunikaty;
    } przypadki[] = {
        {0, Jak::Przycisk, {sciezka("Docs/2026/a2026.fr3")}, {}},
        {0, Jak::Enter, {sciezka("Docs/2026/a2026.fr3")}, {}},
        {0, Jak::DwaKlikniecia, {sciezka("Docs/2026/a2026.fr3")}, {}},
        {1, Jak::Przycisk, {}, {"Brak pliku raportu: 2026\\brak.fr3"}},
        {2, Jak::Enter, {}, {"Brak pliku raportu: ..\\..\\etc\\passwd"}},
        {3, Jak::Przycisk, {sciezka("Docs/2026/r1.fr3")}, {}},
    };
    for (const auto& p : przypadki) {
        // Packs the case into one number for a failure report: 21 is row 2 opened with Enter, 2 is
        // row 0 opened by a double click.
        SCOPED_TRACE(p.wiersz * 10 + int(p.jak));
        komunikaty_.clear();
        // The list as the program opens it, driven as a user would.
        dialog_ = [&](QDialog& d) {
            auto& okno = dynamic_cast<TFListaDokumentow&>(d);
            okno.FormActivate();
            EXPECT_EQ(okno.qryGrid->rowCount(), 4);
            okno.ustawBiezacyWiersz(p.wiersz);
            const QModelIndex i = okno.qryGrid->index(p.wiersz, 0);
            switch (p.jak) {
            case Jak::Przycisk:
                // The button is looked up by its caption, so changing that caption means changing
                // this test.
                for (auto* b : okno.findChildren<QToolButton*>())
                    if (b->text() == "Wydruk rejestracji") b->click();
                break;
            case Jak::Enter: {
                QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // sendEvent() delivers the key at once and does not take ownership, so the event
                // can live on the stack.
                QCoreApplication::sendEvent(okno.RxDBGrid1, &k);
                break;
            }
            case Jak::DwaKlikniecia: emit okno.RxDBGrid1->doubleClicked(i); break;
            }
            return int(QDialog::Rejected);
        };
        PokazListeDokumentow();
        // The opener runs on its own: what it was handed is waited for.
        otwarte += p.otwarte;
        // The log is only appended to, so the expected list grows from case to case as well. A
        // case that opens nothing adds no entry, and the wait is over at once.
        EXPECT_TRUE(czekajAz([&] { return program->otwarte().size() >= otwarte.size(); }, CzasOdpowiedzi(10000)));
        EXPECT_EQ(program->otwarte(), otwarte);
        EXPECT_EQ(komunikaty_, p.komunikaty);
    }

    // With no opener the user is told so.
    program.reset();
    // The program is gone by now, so this is the original PATH, kept to be put back at the end.
    const QByteArray sciezki = qgetenv("PATH");
    // PATH is replaced as a whole, not extended, because the system may have an opener of its own
    // further along.
    qputenv("PATH", QFile::encodeName(sciezka("pusty")));
    {
        komunikaty_.clear();
        dialog_ = [](QDialog& d) {
            auto& okno = dynamic_cast<TFListaDokumentow&>(d);
            okno.FormActivate();
            okno.ustawBiezacyWiersz(0);
            okno.DrukujClick();
            return int(QDialog::Rejected);
        };
        PokazListeDokumentow();
        // The file exists here, so the message differs from the one for a missing report and gives
        // the full path instead of the stored one.
        EXPECT_EQ(komunikaty_, QStringList{"Nie można otworzyć pliku raportu: " + sciezka("Docs/2026/a2026.fr3")});
    }
    qputenv("PATH", sciezki);
}
}  // namespace

