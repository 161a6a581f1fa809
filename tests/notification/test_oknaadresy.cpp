// Addresses, address groups and levels edited in their windows offscreen, and what the notification
// engine then orders: a group's address gets the alarm of a sensor that uses the group (and the
// sensor's own list does not), a level's delay edited in the level dialog decides when its addresses
// are told. Then the rules of the dialogs: default and hidden levels, numbering over all groups, no
// write without a change, the question before leaving, the refusal to delete a group in use, the
// export and the group tables the number-and-name dialog accepts.

#include "stanowiskookien.h"

#include "adresypowiadomien.h"
#include "edycjeliczbowe.h"
#include "klawiatura.h"
#include "kodowanie.h"
#include "poziomypowiadomien.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {
using OknaPowiadomien::TFNowyCzujnikN;

// The marker returned for a file that can't be opened differs from an empty result, so a
// comparison tells a missing file from an empty one.
QByteArray plik(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

// Each helper sets one `dialog_` hook for a whole chain of windows. A click handler called inside
// the hook opens the next dialog, which enters the same hook again, and `jako<T>` picks the block
// that fits the window at hand. The helpers store through the dialogs' own save handlers, so what
// the tests read from the tables was written by the windows.
class OknaAdresow : public StanowiskoOkien {
protected:
    // Drives the group window: a new group named `nazwa` with one address per (level, e-mail).
    void nowaGrupa(const QString& nazwa, const QList<QPair<int, QString>>& adresy) {
        dialog_ = [&](QDialog& d) -> int {
            // Local to each entry of the hook: the nested dialogs return their own result here,
            // while the group window ends as rejected although its group and addresses are already
            // stored.
            int wynik = QDialog::Rejected;
            jako<Tfgrupyadr>(d, [&](Tfgrupyadr& o) {
                o.FormActivate();
                o.NowaGrupaClick();
                // Addresses go to the current group, so the new one has to be made current before
                // the loop adds any.
                o.ustawBiezacyWiersz(o.qryGrid->znajdz("NAZWAGR", nazwa));
                for (int i = 0; i < adresy.size(); ++i) {
                    // Set before the click, because the click opens the address dialog and the
                    // nested hook call reads this member.
                    biezacyAdres_ = adresy[i];
                    o.DodajAdresClick();
                }
            });
            jako<TFNowyCzujnikN>(d, [&](TFNowyCzujnikN& o) {
                o.EditNazwa->setText(nazwa);
                o.ZapiszClick();
                wynik = o.result();
            });
            jako<TFNowyAdres>(d, [&](TFNowyAdres& o) {
                // A group address has a level to choose, unlike an address on the list of sensor
                // 0, where the box is hidden.
                EXPECT_FALSE(o.ComboPoziom->isHidden());
                o.EditMail->setText(biezacyAdres_.second);
                // The level is looked up by the number kept as item data, not by position, so the
                // helper does not depend on the order of the entries.
                o.ComboPoziom->setCurrentIndex(o.ComboPoziom->findData(biezacyAdres_.first));
                o.ZapiszClick();
                // The dialog's own result is passed on instead of a fixed Accepted, so a refused
                // save also reaches the opening window as refused.
                wynik = o.result();
            });
            return wynik;
        };
        PokazGrupyAdresow(true);
        // The hook holds references to the parameters of this call and must not outlive it.
        dialog_ = nullptr;
    }
    // Drives a sensor's address list: one new address (level, e-mail), the level left alone when 0.
    void nowyAdresCzujnika(int czujnik, int poziom, const QString& mail) {
        dialog_ = [&](QDialog& d) -> int {
            int wynik = QDialog::Rejected;
            jako<Tflistadlaczujnika>(d, [&](Tflistadlaczujnika& o) {
                o.FormActivate();
                o.DodajClick();
            });
            jako<TFNowyAdres>(d, [&](TFNowyAdres& o) {
                o.EditMail->setText(mail);
                // With 0 the box keeps what the dialog preselected, which lets a test read the
                // default level from the stored row.
                if (poziom > 0) o.ComboPoziom->setCurrentIndex(o.ComboPoziom->findData(poziom));
                o.ZapiszClick();
                wynik = o.result();
            });
            return wynik;
        };
        PokazAdresyCzujnika(czujnik);
        // Cleared for the same reason as in `nowaGrupa`: the lambda refers to this call's
        // parameters.
        dialog_ = nullptr;
    }
    // Drives the level list: edits level `nr` (delay and name).
    void edytujPoziom(int nr, const QString& opoznienie) {
        dialog_ = [&](QDialog& d) -> int {
            int wynik = QDialog::Rejected;
            jako<Tflistpozala>(d, [&](Tflistpozala& o) {
                o.FormActivate();
                // The edit handler works on the current row, so the level is selected first.
                o.ustawBiezacyWiersz(o.qryGrid->znajdz("NR_POZIOMU", nr));
                o.EdytujClick();
            });
            jako<TFnowypoziom>(d, [&](TFnowypoziom& o) {
                o.EditOpoznienie->setText(opoznienie);
                o.ZapiszClick();
                wynik = o.result();
            });
            return wynik;
        };
        PokazListePoziomow();
        dialog_ = nullptr;
    }
    // Carries one (level, e-mail) pair from the loop in the group window to the address dialog it
    // opens. Valid only between the assignment and the end of that click.
    QPair<int, QString> biezacyAdres_;
};

TEST_F(OknaAdresow, GroupAddressGetsTheAlarmOfASensorUsingTheGroup) {
    // The sensor's own level 1 address is there from the start, so its absence from the mails
    // below shows that the group replaces the own list and does not add to it.
    nowyAdresCzujnika(1, 1, "wlasny@chlodnia.test");
    nowaGrupa("Zmiana A", {{1, "grupa1@chlodnia.test"}, {2, "grupa2@chlodnia.test"}});
    ASSERT_EQ(wiersze("select nr_grupy, nazwagr from grupy_adresow"), QStringList{"1/Zmiana A"});
    // The column holds the number of the group used, here the 1 asserted above; 0 means the
    // sensor's own list.
    sql("update czujniki set uzywa_grupy_adr = 1 where nr_czujnika = 1");

    // The argument is the minute of the alarm. At 0 no delay has passed, so nothing is ordered
    // yet.
    wywolaj(0);
    EXPECT_EQ(maile(), QStringList());
    wywolaj(6);  // level 1 after its 5 minutes
    EXPECT_EQ(maile(), QStringList{"grupa1@chlodnia.test | poziom"});
    // Only the level 2 address is expected: level 1 was told at minute 6 and is not told again.
    wywolaj(21);  // level 2 after 20
    EXPECT_EQ(maile(), QStringList{"grupa2@chlodnia.test | poziom"});

    // Without the group the sensor's own list is used again.
    sql("update czujniki set uzywa_grupy_adr = 0 where nr_czujnika = 1");
    // With the recorded occurrences gone the levels can be told afresh. Minute 30 is past the
    // delays of both level 1 and level 2, but the own list has just a level 1 address, so one mail
    // is expected.
    sql("delete from wystapienia_alarmow");
    wywolaj(30);
    EXPECT_EQ(maile(), QStringList{"wlasny@chlodnia.test | poziom"});
}

TEST_F(OknaAdresow, LevelDelayEditedInTheDialogDecidesWhenItsAddressesAreTold) {
    nowyAdresCzujnika(1, 1, "operator@chlodnia.test");
    edytujPoziom(1, "12");
    // Checked in the table before the engine runs, so a failure to store the delay is not mistaken
    // for a failure to obey it.
    ASSERT_EQ(wiersze("select opoznienie from poziomy_alarmow where nr_poziomu = 1"), QStringList{"12"});
    wywolaj(0);
    wywolaj(6);  // past the shipped 5 minutes, before the edited 12
    EXPECT_EQ(maile(), QStringList());
    wywolaj(12);  // not before the delay has passed
    EXPECT_EQ(maile(), QStringList());
    // The delay has to be exceeded, not just reached: 12 of 12 minutes gave nothing, 13 does.
    wywolaj(13);
    EXPECT_EQ(maile(), QStringList{"operator@chlodnia.test | poziom"});
}

TEST_F(OknaAdresow, NewLevelIsProposedAfterTheLargestAndAnEmptyDelayIsZero) {
    int proponowany = 0;
    dialog_ = [&](QDialog& d) -> int {
        int wynik = QDialog::Rejected;
        jako<Tflistpozala>(d, [&](Tflistpozala& o) {
            o.FormActivate();
            o.DodajClick();
        });
        jako<TFnowypoziom>(d, [&](TFnowypoziom& o) {
            // Read before the save, as the proposal the user would see. The field is read-only, so
            // this is also the number that gets stored.
            proponowany = o.EditNr->text().toInt();
            EXPECT_TRUE(o.EditNr->isReadOnly());
            o.EditNazwa->setText("Serwis");
            // Cleared explicitly, so the 0 expected in the table comes from saving an empty field
            // and not from a value the dialog filled in.
            o.EditOpoznienie->clear();
            o.ZapiszClick();
            wynik = o.result();
        });
        return wynik;
    };
    PokazListePoziomow();
    // The shipped levels are 0 to 3, so the largest plus one is 4.
    EXPECT_EQ(proponowany, 4);
    EXPECT_EQ(wiersze("select nr_poziomu, nazwapoz, opoznienie from poziomy_alarmow order by nr_poziomu"),
              (QStringList{"0/Powiadomienia systemowe/0", "1/Operator/5", "2/Kierownik/20", "3/Właściciel/40",
                           "4/Serwis/0"}));
}

// A delay typed that is no whole number (past the integer range, or not a number at all) is refused by
// the save with a message naming the field and its range; the dialog stays open and nothing is stored,
// for an edited level and a new one alike. The user types and clicks the save button; closing then
// asks before leaving the unsaved edit.
TEST_F(OknaAdresow, ADelayThatIsNoWholeNumberIsRefusedAndNothingStored) {
    // The range in the message is that of a 32-bit signed integer. The quotation marks are written
    // as escapes, and the text goes through `fromUtf8` because it holds Polish letters.
    const QString komunikat = QString::fromUtf8("Pole \u201EPowiadomienie po (min)\u201D musi zawierać liczbę całkowitą "
                                                "od -2147483648 do 2147483647.");
    // The four shipped rows, expected untouched after each round; this catches both a changed
    // delay on level 1 and a stray fifth level.
    const QStringList poziomy{"0/Powiadomienia systemowe/0", "1/Operator/5", "2/Kierownik/20", "3/Właściciel/40"};
    // 99999999999 has only digits but exceeds 2147483647, while "1-2" and "-" are made of
    // characters the field lets through without forming a number. Each is tried on an existing and
    // on a new level, six rounds in all.
    for (const char* wpisane : {"99999999999", "1-2", "-"})
        for (const bool nowy : {false, true}) {
            SCOPED_TRACE(std::string(wpisane) + (nowy ? " new level" : " level 1"));
            // Messages pile up in the fixture, so each round starts from an empty list to compare
            // exactly its own two.
            komunikaty_.clear();
            bool otwarte = false;
            QString poZapisie;
            dialog_ = [&](QDialog& d) -> int {
                jako<Tflistpozala>(d, [&](Tflistpozala& o) {
                    o.FormActivate();
                    if (nowy) {
                        o.DodajClick();
                    } else {
                        o.ustawBiezacyWiersz(o.qryGrid->znajdz("NR_POZIOMU", 1));
                        o.EdytujClick();
                    }
                });
                jako<TFnowypoziom>(d, [&](TFnowypoziom& o) {
                    // The window has to be visible for focus, typed keys and the mouse click, and
                    // the `isVisible()` check below would mean nothing otherwise.
                    o.show();
                    o.EditNazwa->setText("Serwis");
                    o.EditOpoznienie->setFocus();
                    // The typed text must replace the present content; appended to the stored 5, a
                    // "-" would give a different input from the one under test.
                    o.EditOpoznienie->selectAll();
                    WpiszKlawiszami(o.EditOpoznienie, QString::fromLatin1(wpisane));
                    KliknijWPunkcie(o.btnZapisz, o.btnZapisz->rect().center());
                    // Taken right after the click and before the window is closed, since closing
                    // would hide it whatever the save did. A successful save would show as
                    // Accepted.
                    otwarte = o.isVisible() && o.result() != QDialog::Accepted;
                    poZapisie = o.EditOpoznienie->text();
                    o.btnZamknij->click();
                });
                return d.result();
            };
            PokazListePoziomow();
            dialog_ = nullptr;
            EXPECT_TRUE(otwarte);
            EXPECT_EQ(poZapisie, QString::fromLatin1(wpisane));
            // The order matters: the refusal comes from the save, the question from closing. The
            // question also proves that the dialog still counts its input as unsaved.
            EXPECT_EQ(komunikaty_, (QStringList{komunikat, "Czy chcesz wyjść z edycji bez zapisania zmian?"}));
            EXPECT_EQ(wiersze("select nr_poziomu, nazwapoz, opoznienie from poziomy_alarmow order by nr_poziomu"),
                      poziomy);
        }
}

TEST_F(OknaAdresow, LevelZeroOffersItsAddressListAndCannotBeEdited) {
    // The list is built directly and not through its show routine, so the hook below counts only
    // the windows this list opens.
    Tflistpozala okno;
    okno.FormActivate();
    int otwarte = 0;
    dialog_ = [&](QDialog& d) -> int {
        ++otwarte;
        // The addresses reached from level 0 are those kept under sensor number 0.
        jako<Tflistadlaczujnika>(d, [&](Tflistadlaczujnika& o) { EXPECT_EQ(o.nr_czujnika, 0); });
        return QDialog::Rejected;
    };
    // Level 0 comes up twice, the second time after level 2, so the button has to come back as
    // well as disappear.
    for (int nr : {0, 2, 0, 1}) {
        okno.ustawBiezacyWiersz(okno.qryGrid->znajdz("NR_POZIOMU", nr));
        EXPECT_EQ(okno.btnListaAdresow->isHidden(), nr != 0) << nr;
    }
    okno.ustawBiezacyWiersz(okno.qryGrid->znajdz("NR_POZIOMU", 0));
    // Called on level 0, the edit handler must open nothing; the counter stays at 0 until the
    // address list is asked for.
    okno.EdytujClick();
    EXPECT_EQ(otwarte, 0);
    okno.ListaAdresowClick();
    EXPECT_EQ(otwarte, 1);
}

TEST_F(OknaAdresow, SystemListHidesTheLevelAndSensorListStartsAtLevelOne) {
    // Sensor 0 with the level left alone: the row must end up with level 0, as the final
    // comparison shows.
    nowyAdresCzujnika(0, 0, "system@chlodnia.test");
    bool ukryty = false;
    dialog_ = [&](QDialog& d) -> int {
        int wynik = QDialog::Rejected;
        jako<Tflistadlaczujnika>(d, [&](Tflistadlaczujnika& o) {
            o.FormActivate();
            o.DodajClick();
        });
        jako<TFNowyAdres>(d, [&](TFNowyAdres& o) {
            // Copied out of the hook because the dialog is gone by the time the expectation is
            // checked.
            ukryty = o.ComboPoziom->isHidden();
            o.EditMail->setText("druga@chlodnia.test");
            o.ZapiszClick();
            wynik = o.result();
        });
        return wynik;
    };
    PokazAdresyCzujnika(0);
    EXPECT_TRUE(ukryty);
    // On a real sensor the untouched box gives level 1. Its key is 3 although it is this sensor's
    // first address, since the two rows of sensor 0 took 1 and 2.
    nowyAdresCzujnika(1, 0, "domyslny@chlodnia.test");
    // Keys follow the largest of the whole table; a new row has an empty phone number.
    EXPECT_EQ(wiersze("select nr_wew, nr_czujnika, poziom, adresmail, numergsm from adresy_poziomy order by nr_wew"),
              (QStringList{"1/0/0/system@chlodnia.test/", "2/0/0/druga@chlodnia.test/", "3/1/1/domyslny@chlodnia.test/"}));
}

// The largest address number, 7, sits in group 1 while the new address goes to group 2. Counted
// over all groups the next is 8; counted within group 2 alone it would be 4.
TEST_F(OknaAdresow, GroupAddressNumbersCountOverAllGroups) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (1, 'A')");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (2, 'B')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 7, 1, 'a@x.test', '')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (2, 3, 1, 'b@x.test', '')");
    EdytujAdres(-1, 2, false, true);  // no hook: the window is rejected
    dialog_ = [](QDialog& d) -> int {
        // The cast to a reference throws if another window turns up, so an unexpected dialog fails
        // the test, whereas `jako` would pass over it.
        auto& o = dynamic_cast<TFNowyAdres&>(d);
        o.EditMail->setText("nowy@x.test");
        o.ZapiszClick();
        return o.result();
    };
    // The same call as above, now saved. One new row with number 8 also shows that the rejected
    // window neither stored a row nor used up a number.
    EdytujAdres(-1, 2, false, true);
    EXPECT_EQ(wiersze("select nr_grupy, nr_adr, poziom, adresmail from adresy_w_gr order by nr_adr"),
              (QStringList{"2/3/1/b@x.test", "1/7/1/a@x.test", "2/8/1/nowy@x.test"}));
}

// An existing row: saved unchanged it is not written; changed, only the edited fields change and the
// stored phone number stays, for a sensor row and a group row alike.
TEST_F(OknaAdresow, ExistingAddressWrittenOnlyAfterAChangeAndKeepsItsPhone) {
    sql("insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail, numergsm) values (5, 1, 1, 'stary@x.test', '500600700')");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (1, 'A')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 4, 2, 'g@x.test', '500111222')");
    // One case per table the dialog can write to. `czuj` is the sensor number for a sensor row and
    // the group number for a group row, following `grupa`.
    struct Przypadek {
        bool grupa;
        int nr, czuj;
        const char* select;
        const char* obok;  // a write behind the dialog's back
    };
    for (const Przypadek& p : {Przypadek{false, 5, 1, "select poziom, adresmail, numergsm from adresy_poziomy",
                                         "update adresy_poziomy set adresmail = 'obok@x.test'"},
                               Przypadek{true, 4, 1, "select poziom, adresmail, numergsm from adresy_w_gr",
                                         "update adresy_w_gr set adresmail = 'obok@x.test'"}}) {
        dialog_ = [&](QDialog& d) -> int {
            auto& o = dynamic_cast<TFNowyAdres&>(d);
            EXPECT_EQ(o.EditMail->text(), p.grupa ? "g@x.test" : "stary@x.test");
            sql(p.obok);
            o.ZapiszClick();
            return o.result();
        };
        EdytujAdres(p.nr, p.czuj, false, p.grupa);
        EXPECT_EQ(wiersze(p.select), QStringList{QString(p.grupa ? "2" : "1") + "/obok@x.test/" + (p.grupa ? "500111222" : "500600700")});
        dialog_ = [&](QDialog& d) -> int {
            auto& o = dynamic_cast<TFNowyAdres&>(d);
            o.EditMail->setText("nowy@x.test");
            // The level changes along with the e-mail, so the expected row is level 3 in both
            // cases, whatever it was before.
            o.ComboPoziom->setCurrentIndex(o.ComboPoziom->findData(3));
            o.ZapiszClick();
            return o.result();
        };
        EdytujAdres(p.nr, p.czuj, false, p.grupa);
        // The phone number in this row was never entered in the dialog; it has to survive the save
        // from the stored row.
        EXPECT_EQ(wiersze(p.select), QStringList{QString("3/nowy@x.test/") + (p.grupa ? "500111222" : "500600700")});
    }
}

TEST_F(OknaAdresow, LeavingAfterAChangeAsksAndStaysOnNo) {
    TFNowyAdres okno;
    // Filling comes first: the state it leaves is what a later close is compared with, so this
    // close must not ask.
    okno.Wypelnij(false);
    okno.show();
    okno.ZamknijClick();  // unchanged: closes without a question
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(okno.result(), QDialog::Rejected);
    EXPECT_FALSE(okno.isVisible());

    okno.show();
    okno.EditMail->setText("x@x.test");
    // The answer is set before closing, because the question is asked and answered within the
    // call.
    odpowiedz_ = OdpowiedzNie;
    okno.ZamknijClick();
    EXPECT_EQ(komunikaty_, QStringList{"Czy chcesz wyjść z edycji bez zapisania zmian?"});
    EXPECT_TRUE(okno.isVisible());
    odpowiedz_ = OdpowiedzTak;
    // Goes straight to `reject()` and not through the button's handler, and still must ask: the
    // message count rises from 1 to 2.
    okno.reject();  // the window's own close button asks the same
    EXPECT_EQ(komunikaty_.size(), 2);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(wiersze("select count(*) from adresy_poziomy"), QStringList{"0"});
}

TEST_F(OknaAdresow, FailedWriteKeepsTheDialogOpenWithItsInput) {
    // A name longer than the column holds: the insert fails and is rolled back.
    TFnowypoziom okno;
    okno.Wypelnij();
    okno.show();
    // The field's own limit is lifted so that the 200 characters reach the database and the insert
    // fails there, not in the input field.
    okno.EditNazwa->setMaxLength(500);
    okno.EditNazwa->setText(QString(200, 'x'));
    okno.ZapiszClick();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(okno.EditNazwa->text(), QString(200, 'x'));
    // Only the four shipped levels remain, so nothing of the failed insert was kept.
    EXPECT_EQ(wiersze("select count(*) from poziomy_alarmow"), QStringList{"4"});
}

TEST_F(OknaAdresow, GroupInUseIsNotDeletedAndTheMessageNamesItsSensors) {
    // A second sensor using group 1, next to the fixture's "Komora", so that the message has to
    // list more than one name.
    sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, uzywa_grupy_adr) values (2, 'Mroźnia', 1, 1, 1)");
    sql("update czujniki set uzywa_grupy_adr = 1 where nr_czujnika = 1");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (1, 'Używana')");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (2, 'Wolna')");
    // Both groups get an address: the refused deletion has to leave its address in place, and the
    // successful one has to take its address along.
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 1, 1, 'a@x.test', '')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (2, 2, 1, 'b@x.test', '')");
    Tfgrupyadr okno;
    okno.FormActivate();
    okno.ustawBiezacyWiersz(okno.qryGrid->znajdz("NR_GRUPY", 1));
    okno.UsunGrupeClick();
    EXPECT_EQ(komunikaty_, QStringList{"Grupa jest używana przez czujniki: Komora, Mroźnia. Nie można jej usunąć."});
    // Group 2 is free even though both sensors use a group, so the refusal depends on the group's
    // number and not on the mere use of groups.
    okno.ustawBiezacyWiersz(okno.qryGrid->znajdz("NR_GRUPY", 2));
    okno.UsunGrupeClick();
    EXPECT_EQ(komunikaty_.size(), 1);  // deletions are not confirmed
    EXPECT_EQ(wiersze("select nr_grupy from grupy_adresow"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_grupy, adresmail from adresy_w_gr"), QStringList{"1/a@x.test"});
}

TEST_F(OknaAdresow, GroupZeroIsNeitherDeletedEditedNorGivenAddresses) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (0, 'Zero')");
    Tfgrupyadr okno;
    okno.FormActivate();
    ASSERT_EQ(okno.pole("NR_GRUPY").toInt(), 0);
    int otwarte = 0;
    // Counts windows only. Neither the group dialog nor the address dialog may open on group 0,
    // and the row count below shows that the deletion did nothing.
    dialog_ = [&](QDialog&) {
        ++otwarte;
        return int(QDialog::Rejected);
    };
    okno.UsunGrupeClick();
    okno.EdytujGrupeClick();
    okno.DodajAdresClick();
    EXPECT_EQ(otwarte, 0);
    EXPECT_EQ(wiersze("select count(*) from grupy_adresow"), QStringList{"1"});
}

TEST_F(OknaAdresow, EditingButtonsFollowUserTypeAndArchive) {
    struct Przypadek {
        int typ;
        bool archiwum;
        bool widoczne;
    };
    // Type 1 on live data may edit and type 0 may not. In archive mode the buttons are hidden,
    // shown here with type 3.
    for (const Przypadek& p : {Przypadek{1, false, true}, Przypadek{0, false, false}, Przypadek{3, true, false}}) {
        // Both globals are set before the window is built, because the buttons are checked right
        // after construction without `FormActivate()`.
        UslugiList::zastepczy().TypUzytkownika = p.typ;
        Wspolne::TrybArchiwum = p.archiwum;
        Tfgrupyadr okno;
        // `isHidden()` is asked because the window is never shown: `isVisible()` would be false
        // for every button, permitted or not.
        for (QToolButton* b : {okno.btnNowaGrupa, okno.btnEdytujGrupe, okno.btnUsunGrupe, okno.btnDodajAdres, okno.btnUsunAdres})
            EXPECT_EQ(!b->isHidden(), p.widoczne) << p.typ << " " << b->text().toStdString();
        // Opening an address and exporting stay available in all three cases, including the
        // archive.
        EXPECT_FALSE(okno.btnEdytujAdres->isHidden());
        EXPECT_FALSE(okno.btnEksport->isHidden());
    }
}

TEST_F(OknaAdresow, ChoiceResultAndAddressDeletion) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (3, 'C')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (3, 1, 1, 'a@x.test', '')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (3, 2, 2, 'b@x.test', '')");
    bool wybierzUkryty = false;
    dialog_ = [&](QDialog& d) {
        auto& o = dynamic_cast<Tfgrupyadr&>(d);
        wybierzUkryty = o.btnWybierz->isHidden();
        o.FormActivate();
        EXPECT_EQ(o.qAdresy->rowCount(), 2);
        o.GridAdresy->setCurrentIndex(o.qAdresy->index(1, 0));
        o.UsunAdresClick();
        EXPECT_EQ(o.qAdresy->rowCount(), 1);
        // The choice goes through the button itself, and its accepted result makes the show
        // routine return the current group's number, 3.
        o.btnWybierz->click();
        return o.result();
    };
    EXPECT_EQ(PokazGrupyAdresow(false), 3);
    EXPECT_FALSE(wybierzUkryty);
    EXPECT_EQ(wiersze("select adresmail from adresy_w_gr"), QStringList{"a@x.test"});
    dialog_ = [&](QDialog& d) {
        wybierzUkryty = dynamic_cast<Tfgrupyadr&>(d).btnWybierz->isHidden();
        return int(QDialog::Rejected);
    };
    // Opened with true, the window is for editing only: it has no choose button and the routine
    // returns 0 for no group.
    EXPECT_EQ(PokazGrupyAdresow(true), 0);
    EXPECT_TRUE(wybierzUkryty);
}

TEST_F(OknaAdresow, ExportListsEveryGroupAddressWithItsLevel) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (2, 'Nocna zmiana')");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (1, 'Dzień')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (2, 1, 2, 'k@x.test', '')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 2, 3, 'w@x.test', '')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 3, 1, 'o@x.test', '')");
    // Level 9 does not exist in `poziomy_alarmow`, and the address is missing from the expected
    // file: only addresses with a known level are exported.
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 4, 9, 'bez@x.test', '')");
    Tfgrupyadr okno;
    // Set before the export, which takes this path as the file chosen for saving.
    plikZapisu_ = sciezka("grupy.txt");
    okno.EksportClick();
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
    // Compared byte for byte: semicolons between fields, CRLF after each line including the last,
    // and Polish letters in code page 1250.
    EXPECT_EQ(plik(plikZapisu_), Kodowanie::naCp1250("nr_grupy;nazwa grupy;adres mail;poziom;nazwa poziomu;opoznienie\r\n"
                                                      "1;Dzień;o@x.test;1;Operator;5\r\n"
                                                      "1;Dzień;w@x.test;3;Właściciel;40\r\n"
                                                      "2;Nocna zmiana;k@x.test;2;Kierownik;20\r\n"));
}

TEST_F(OknaAdresow, NumberAndNameDialogWorksOnTheGroupTablesOnly) {
    sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (4, 'Mroźnie')");
    int otwarte = 0;
    QString numer;
    dialog_ = [&](QDialog& d) -> int {
        ++otwarte;
        auto& o = dynamic_cast<TFNowyCzujnikN&>(d);
        numer = o.EditNr->text();
        // A new group starts with an empty name and so becomes " II", while an edited one keeps
        // its text in front. The stored names thus show which of the two took place.
        o.EditNazwa->setText(o.EditNazwa->text() + " II");
        o.ZapiszClick();
        return o.result();
    };
    // -1 asks for a new group. The largest number present is 4, so 5 is proposed.
    EXPECT_TRUE(OknaPowiadomien::EdytujGrupe(-1, "grupy_czujnikow"));
    EXPECT_EQ(numer, "5");
    // The table name is accepted in either case, and an existing number is shown as it is.
    EXPECT_TRUE(OknaPowiadomien::EdytujGrupe(4, "GRUPY_CZUJNIKOW"));
    EXPECT_EQ(numer, "4");
    // In an empty table the numbering starts at 1.
    EXPECT_TRUE(OknaPowiadomien::EdytujGrupe(-1, "GRUPY_CZESTOTLIWOSCI_NAG"));
    EXPECT_EQ(numer, "1");
    // The name must match a group table exactly: another table, an added condition, a trailing
    // semicolon and an empty name are each refused before a window opens, so the counter stays at
    // 3.
    for (const char* obca : {"UZYTKOWNICY", "grupy_czujnikow where 1=1", "GRUPY_ADRESOW;", ""})
        EXPECT_FALSE(OknaPowiadomien::EdytujGrupe(-1, obca)) << obca;
    EXPECT_EQ(otwarte, 3);
    EXPECT_EQ(wiersze("select nr_grupy, nazwagr from grupy_czujnikow order by nr_grupy"),
              (QStringList{"4/Mroźnie II", "5/ II"}));
    EXPECT_EQ(wiersze("select nr_grupy, nazwagr from grupy_czestotliwosci_nag"), QStringList{"1/ II"});
    // The newest sensor group deleted: the next one still takes a number no group had.
    sql("delete from grupy_czujnikow where nr_grupy = 5");
    // After the deletion the largest number left is 4, yet 6 is expected: 5 was given out once and
    // is not used again, so the next number can't come from the remaining rows alone.
    EXPECT_TRUE(OknaPowiadomien::EdytujGrupe(-1, "grupy_czujnikow"));
    EXPECT_EQ(numer, "6");
}
}  // namespace
