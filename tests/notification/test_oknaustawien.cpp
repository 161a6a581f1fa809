// The settings windows of the outgoing channels: the modem window's own dialogue with the modem
// simulator on a real pseudo-terminal (signal level, PIN state and entry, message centre, silence, a
// port that cannot be opened, and commands that cannot be broken by what is typed), its save and
// cancel; the e-mail window's port switch, save and test task file; and the chooser of networked
// recorders, reading the recorder's SMS settings image from the device simulator.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "modelomnibloc.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjigsmcentrali.h"
#include "oknoopcjipoczty.h"
#include "komunikacja.h"
#include "ponawianie.h"
#include "stanowiskopowiadomien.h"
#include "symulator.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "uslugipowiadomien.h"
#include "folderprogramu.h"
#include "zapiscalegopliku.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// Common ground for all the settings windows: texts of message boxes are collected in `info`
// instead of being shown, so a test can compare exactly what the user would be told.
class OknaUstawien : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        // Every box is answered "No" at once, so no test waits for a user.
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            info << tekst;
            return OdpowiedzNie;
        });
    }
    // The dialog hook, the service callbacks and the port map are global, and the hooks hold
    // references to one test's objects. They are put back before the base fixture goes, so that
    // the next test cannot call into them.
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UslugiPowiadomien::PrzywrocDomyslne();
        WyczyscMapePortow();
        StanowiskoPowiadomien::TearDown();
    }
    // Waits for a condition that timers and port traffic bring about. It returns false once msMax
    // milliseconds have passed, and the caller has to check that.
    bool czekaj(const std::function<bool()>& warunek, int msMax = 30000) { return czekajAz(warunek, msMax, 5); }
    QStringList info;
};

// ---- the modem window's dialogue ----

class OknoModemu : public OknaUstawien {
protected:
    void SetUp() override {
        OknaUstawien::SetUp();
        if (HasFatalFailure()) return;
        // The simulator's terminal is put behind port index 3 before the window is built from a
        // record with the same port, so the window's first command already finds it.
        UstawUrzadzeniePortu(3, sim.sciezkaPortu());
        d.port = 3;
        okno = std::make_unique<TFkonfigSMS>(d);
    }
    // The window goes first, while the simulator and the port map it uses still exist.
    void TearDown() override {
        okno.reset();
        OknaUstawien::TearDown();
    }
    // One button and the answer it ends with.
    QString krok(void (TFkonfigSMS::*przycisk)()) {
        // Cleared for each step, so the returned text holds this button's boxes alone. An empty
        // string means that the step ended without any.
        info.clear();
        (okno.get()->*przycisk)();
        // The button starts the dialogue and the answer comes later. trybPracy back at tgStop
        // marks its end, whether by an answer, an error or a timeout.
        EXPECT_TRUE(czekaj([this] { return okno->trybPracy == TTrybGSM::tgStop; }));
        return info.join(" | ");
    }
    modemsim::SymulatorGSM sim;
    TDaneGSM d;
    std::unique_ptr<TFkonfigSMS> okno;
};

// One way a modem line can behave: echoing commands or not, ending them with CR or CR LF, and
// giving its answers whole or in pieces.
struct LiniaModemu {
    const char* nazwa;
    bool echo;
    bool crlf;
    bool dziel;
};

class OknoModemuLinia : public OknoModemu, public ::testing::WithParamInterface<LiniaModemu> {};

// Runs the same dialogue over each kind of line. The order of the steps matters, since the raw
// bytes are compared at the end.
TEST_P(OknoModemuLinia, SygnalPINICentrumZeSymulatora) {
    const LiniaModemu p = GetParam();
    sim.ustawEcho(p.echo);
    modemsim::Usterki u;
    // Split answers make the window collect a reply from several reads, so it cannot rely on a
    // whole line arriving at once.
    u.dzielOdpowiedzi = p.dziel;
    sim.ustawUsterki(u);
    // Index 1 is the CR LF choice and index 0 plain CR, the same split as in `kon` below.
    okno->RadioZatwierdzenie[p.crlf ? 1 : 0]->setChecked(true);

    sim.ustawSygnal(17);
    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzSygnalClick), "");
    EXPECT_EQ(okno->PasekSygnalu->value(), 17);

    sim.ustawCentrum("+48601000310");
    // An old text is put in first, so the number found afterwards must have come from the modem.
    okno->EditCentrum->setText("stary");
    krok(&TFkonfigSMS::OdczytajCentrumClick);
    EXPECT_EQ(okno->EditCentrum->text(), "+48601000310");

    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzPINClick), QString::fromUtf8("Kod PIN jest już wprowadzony"));
    // The simulator now asks for a PIN and accepts 4321. The steps go through being asked, a wrong
    // code, the right one and the state after it.
    sim.ustawPin("SIM PIN", "4321");
    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzPINClick), QString::fromUtf8("Proszę wprowadzić kod PIN i wysłać do urządzenia"));
    okno->EditPin->setText("1111");
    EXPECT_EQ(krok(&TFkonfigSMS::WprowadzPINClick), QString::fromUtf8("UWAGA!!! Wprowadzony kod PIN nie jest poprawny"));
    okno->EditPin->setText("4321");
    EXPECT_EQ(krok(&TFkonfigSMS::WprowadzPINClick), QString::fromUtf8("Kod PIN został pomyślnie wprowadzony"));
    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzPINClick), QString::fromUtf8("Kod PIN jest już wprowadzony"));

    const QByteArray kon = p.crlf ? "\r\n" : "\r";
    // The first three commands must be on the wire in the order of the clicks, each sent once with
    // the chosen ending. A prefix is compared because the PIN steps send more after them.
    EXPECT_TRUE(sim.odebraneBajty().startsWith("AT+CSQ" + kon + "AT+CSCA?" + kon + "AT+CPIN?" + kon));
}

// GoogleTest allows just letters, digits and underscores in these names, hence "echo_CR" and the
// like.
INSTANTIATE_TEST_SUITE_P(Modem, OknoModemuLinia,
                         ::testing::Values(LiniaModemu{"echo_CR", true, false, false},
                                           LiniaModemu{"bez_echa_CR_LF", false, true, false},
                                           LiniaModemu{"odpowiedzi_po_bajcie", true, false, true}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

TEST_F(OknoModemu, ZapisCentrumIPoziomSygnaluPozaSkala) {
    okno->EditCentrum->setText("+48 601 000 999");
    // Spaces typed for legibility are dropped: "+48 601 000 999" goes out as +48601000999 inside
    // the quotes.
    EXPECT_EQ(krok(&TFkonfigSMS::ZapiszCentrumClick), QString::fromUtf8("Numer centrum wiadomości został zapisany"));
    EXPECT_EQ(sim.komendy().back(), "AT+CSCA=\"+48601000999\"");
    // The field is emptied so that the number read back can only be the one the simulator stored.
    okno->EditCentrum->clear();
    krok(&TFkonfigSMS::OdczytajCentrumClick);
    EXPECT_EQ(okno->EditCentrum->text(), "+48601000999");

    // 99 stands for an unknown level: the gauge shows 0.
    sim.ustawSygnal(25);
    // A valid 25 comes first, so the 0 expected later must be set by the reading of 99 and is not
    // just the gauge's starting value.
    krok(&TFkonfigSMS::SprawdzSygnalClick);
    sim.ustawSygnal(99);
    krok(&TFkonfigSMS::SprawdzSygnalClick);
    EXPECT_EQ(okno->PasekSygnalu->value(), 0);
}

TEST_F(OknoModemu, WpisaneZnakiNiePrzerywajaKomendy) {
    // A quote would close the quoted parameter, CR would end the command early, a letter is no PIN
    // digit, and the empty text is no PIN at all.
    for (const char* pin : {"12\"3", "1\r2", "12a", ""}) {
        SCOPED_TRACE(pin);
        okno->EditPin->setText(QString::fromLatin1(pin));
        EXPECT_EQ(krok(&TFkonfigSMS::WprowadzPINClick), QString::fromUtf8("UWAGA!!! Wprowadzony kod PIN nie jest poprawny"));
    }
    // The middle number would carry a second command, AT+CMGD=1, behind its line break. The first
    // would close the quotes, and an empty number has nothing to store.
    for (const char* nr : {"+48601\"", "601\r\nAT+CMGD=1", ""}) {
        SCOPED_TRACE(nr);
        okno->EditCentrum->setText(QString::fromLatin1(nr));
        EXPECT_EQ(krok(&TFkonfigSMS::ZapiszCentrumClick),
                  QString::fromUtf8("UWAGA! Błąd przy zapisie numeru centrum wiadomości"));
    }
    // All refusals come before anything is sent: the simulator has not received a single byte. The
    // check covers both loops.
    EXPECT_TRUE(sim.odebraneBajty().isEmpty());
}

TEST_F(OknoModemu, CiszaIPortNiedostepny) {
    // A lower limit, so the step ends soon although the modem never answers.
    okno->limitSygnalu = 300;
    modemsim::Usterki u;
    u.cisza = true;
    sim.ustawUsterki(u);
    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzSygnalClick), "Brak komunikacji");
    okno->ComboPort->setCurrentIndex(78);  // COM79: no device behind it
    // The index is mapped to a path that does not exist, so opening fails. The message must differ
    // from the one for a modem that is silent.
    UstawUrzadzeniePortu(78, sciezka("brak-urzadzenia"));
    EXPECT_EQ(krok(&TFkonfigSMS::SprawdzPINClick), QString::fromUtf8("Nie można otworzyć wybranego portu"));
}

// Shows the window twice for one record: the first round stores record and file, the second
// changes the fields, cancels and must find the results of the first.
TEST_F(OknoModemu, ZapiszKopiujeDoRekorduIPlikuAnulujNic) {
    plik("SMSn.txt", {"600100200"});
    TDaneGSM r;
    r.iledzien = 10;
    UstawHakDialogow([](QDialog& o) {
        // The static cast relies on the call below opening this very window, since nothing checks
        // the type.
        auto& k = static_cast<TFkonfigSMS&>(o);
        EXPECT_EQ(k.MemoNumery->toPlainText(), "600100200");
        // isVisibleTo asks whether the panel would show if its window did, so the check works for
        // a window that is not on screen.
        EXPECT_FALSE(k.PanelStatusu->isVisibleTo(&k));
        k.SpinIleDzien->setValue(3);
        k.ComboPort->setCurrentIndex(4);
        k.ComboPredkosc->setCurrentIndex(12);
        k.RadioPrzeplyw[2]->setChecked(true);
        k.RadioZatwierdzenie[1]->setChecked(true);
        k.CheckWysylac->setChecked(true);
        k.SpinOdGodziny->setValue(8);  // hidden, yet stored
        k.SpinCoIle->setValue(4);
        k.EditNumerAlarmowej->setText("600999000");
        // Each line of the field becomes a line of SMSn.txt exactly as typed. The spaces stay
        // here, unlike in the message centre number sent to the modem.
        k.MemoNumery->setPlainText("600100200\n+48 600 100 201");
        k.ButtonZapisz->click();
        return o.result();
    });
    ASSERT_TRUE(PokazKonfiguracjeGSM(r));
    EXPECT_EQ(r.iledzien, 3);
    // The combo boxes store their zero-based index and not the text shown, and the radio buttons
    // the place of the checked one: RadioPrzeplyw[2] gives 2.
    EXPECT_EQ(r.port, 4);
    EXPECT_EQ(r.baudrate, 12);
    EXPECT_EQ(r.sterowanie, 2);
    EXPECT_EQ(r.Dodac13GSM, 1);
    EXPECT_TRUE(r.wysylac);
    EXPECT_EQ(r.PingujOdKtorej, 8);
    EXPECT_EQ(r.PingujCoIle, 4);
    EXPECT_EQ(r.numeralarmowej, "600999000");
    EXPECT_EQ(CzytajListeOdbiorcow("SMSn.txt").linie, QStringList({"600100200", "+48 600 100 201"}));

    UstawHakDialogow([](QDialog& o) {
        auto& k = static_cast<TFkonfigSMS&>(o);
        k.SpinIleDzien->setValue(99);
        // An emptied list is the harshest case for Cancel: if it were written, all the numbers
        // would be lost.
        k.MemoNumery->setPlainText("");
        k.ButtonAnuluj->click();
        return o.result();
    });
    EXPECT_FALSE(PokazKonfiguracjeGSM(r));
    EXPECT_EQ(r.iledzien, 3);
    EXPECT_EQ(CzytajListeOdbiorcow("SMSn.txt").linie, QStringList({"600100200", "+48 600 100 201"}));
}

// ---- the e-mail window ----

TEST_F(OknaUstawien, OknoPocztyPortSSLZapisIListaAdresow) {
    // Walks through the port switch, the status panel, the save and the cancel of the e-mail
    // window; the list of addresses goes to its own file and not into the record.
    plik("EmailA.txt", {"jan@chlodnia.test"});
    UstawieniaPoczty u;
    u.SerwerPoczty = "poczta.chlodnia.test";
    u.PortPoczty = "587";
    u.JestModem = true;
    u.NazwaPolaczeniaModemowego = "dial";
    UstawHakDialogow([](QDialog& o) {
        auto& k = static_cast<TFOpcje&>(o);
        EXPECT_EQ(k.EditPort->text(), "587");
        EXPECT_EQ(k.MemoAdresy->toPlainText(), "jan@chlodnia.test");
        k.CheckSSL->click();  // the port typed before is lost
        EXPECT_EQ(k.EditPort->text(), "465");
        // The switch sets the usual port for either state: 465 with SSL, 25 without. The 587
        // loaded at the start does not return. A third click leaves SSL on, as the saved record
        // must show.
        k.CheckSSL->click();
        EXPECT_EQ(k.EditPort->text(), "25");
        k.CheckSSL->click();
        k.EditHaslo->setText(QString::fromUtf8("tajne hasło"));
        k.CheckStatus->setChecked(true);
        // Ticking the status box brings the panel up, and the hour set in it is stored with the
        // rest.
        EXPECT_TRUE(k.PanelStatusu->isVisibleTo(&k));
        k.SpinOdGodziny->setValue(7);
        k.MemoAdresy->setPlainText("jan@chlodnia.test\newa@chlodnia.test");
        k.ButtonZapisz->click();
        return o.result();
    });
    ASSERT_TRUE(PokazOpcjePowiadamiania(u));
    EXPECT_EQ(u.PortPoczty, "465");
    EXPECT_TRUE(u.jestSSL);
    EXPECT_EQ(u.HasloNadawcy, QString::fromUtf8("tajne hasło"));
    EXPECT_TRUE(u.PingujDzialanie);
    EXPECT_EQ(u.PingujOdKtorej, 7);
    EXPECT_TRUE(u.JestModem);  // kept as loaded
    EXPECT_EQ(u.NazwaPolaczeniaModemowego, "dial");
    EXPECT_EQ(CzytajListeOdbiorcow("EmailA.txt").linie, QStringList({"jan@chlodnia.test", "ewa@chlodnia.test"}));

    // The second round types another server and cancels; the record must keep the server it had.
    UstawHakDialogow([](QDialog& o) {
        static_cast<TFOpcje&>(o).EditSerwer->setText("inny");
        static_cast<TFOpcje&>(o).ButtonAnuluj->click();
        return o.result();
    });
    EXPECT_FALSE(PokazOpcjePowiadamiania(u));
    EXPECT_EQ(u.SerwerPoczty, "poczta.chlodnia.test");
}

// A list of recipients that cannot be written (the disk full) keeps the list the file held and is said
// with the file and the reason: the modem window then stores nothing (numbers and settings go
// together), the e-mail window still stores its settings, as before.
TEST_F(OknaUstawien, ListaOdbiorcowNaPelnymDyskuZostajeIJestPowiedziana) {
    // One window with its list file, the line the file holds, the action that saves it, and
    // whether that action must report success when the list cannot be written.
    struct Przypadek {
        const char* plik;
        const char* stara;
        std::function<bool()> zapisz;
        bool zapisane;
    };
    // Both records live outside the cases and are captured by reference, so after the loop they
    // show what each window really stored.
    TDaneGSM gsm;
    gsm.iledzien = 10;
    UstawieniaPoczty poczta;
    const Przypadek przypadki[] = {
        {"SMSn.txt", "600100200",
         [&] {
             UstawHakDialogow([](QDialog& o) {
                 auto& k = static_cast<TFkonfigSMS&>(o);
                 k.SpinIleDzien->setValue(3);
                 k.MemoNumery->setPlainText("600100200\n600100201");
                 k.ButtonZapisz->click();
                 return o.result();
             });
             return PokazKonfiguracjeGSM(gsm);
         },
         false},
        {"EmailA.txt", "jan@chlodnia.test",
         [&] {
             UstawHakDialogow([](QDialog& o) {
                 auto& k = static_cast<TFOpcje&>(o);
                 k.EditSerwer->setText("nowy.chlodnia.test");
                 k.MemoAdresy->setPlainText("jan@chlodnia.test\newa@chlodnia.test");
                 k.ButtonZapisz->click();
                 return o.result();
             });
             return PokazOpcjePowiadamiania(poczta);
         },
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.plik);
        plik(p.plik, {p.stara});
        info.clear();
        // Makes the write step fail with ENOSPC as a full disk would; 0 lets the other steps go
        // on.
        ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
            return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
        });
        EXPECT_EQ(p.zapisz(), p.zapisane);
        // Removed before anything else happens, because the next round's plik() has to write its
        // file again.
        ZapisCalegoPliku::ustawAwarie({});
        // The window tried to save two lines, yet the file holds its single old one: a failed
        // write must not leave it cut short or empty.
        EXPECT_EQ(CzytajListeOdbiorcow(p.plik).linie, QStringList{p.stara});
        ASSERT_EQ(info.size(), 1) << info.join('|').toStdString();
        EXPECT_TRUE(info[0].startsWith("Nie udało się zapisać pliku " + FolderProgramu::plik(p.plik) + ": "))
            << info[0].toStdString();
        // The system's own text for ENOSPC must be in the message, decoded from the local 8-bit
        // encoding, so the user learns the reason and not just the file.
        EXPECT_TRUE(info[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << info[0].toStdString();
    }
    // The modem window had 3 in its field and the record still says 10, while the e-mail window's
    // new server was stored although its list was not.
    EXPECT_EQ(gsm.iledzien, 10);
    EXPECT_EQ(poczta.SerwerPoczty, "nowy.chlodnia.test");
}

// A list that is there but cannot be read (a folder in its place, a link to nothing) is said in its
// window above an empty, read-only list and never saved over: the e-mail window and the modem window
// store their settings and leave the file's place as it was.
TEST_F(OknaUstawien, NieczytelnaListaPowiedzianaINiezapisana) {
    TDaneGSM gsm;
    gsm.iledzien = 10;
    UstawieniaPoczty poczta;
    struct Przypadek {
        const char* plik;
        bool folder;
    };
    // Two obstacles for each of the two files. The order matters little, as each round first
    // clears the place.
    for (const Przypadek p : {Przypadek{"EmailA.txt", true}, Przypadek{"EmailA.txt", false}, Przypadek{"SMSn.txt", true},
                              Przypadek{"SMSn.txt", false}}) {
        SCOPED_TRACE(std::string(p.plik) + (p.folder ? " folder" : " link"));
        const QString sciezkaListy = sciezka(p.plik);
        // remove() takes away a file or a link and rmdir() an empty folder, so together they clear
        // what the base fixture or the previous round left. Whichever does not apply fails without
        // effect.
        QFile::remove(sciezkaListy);
        QDir().rmdir(sciezkaListy);
        if (p.folder) ASSERT_TRUE(QDir().mkdir(sciezkaListy));
        else ASSERT_TRUE(QFile::link(sciezka("udzial/lista.txt"), sciezkaListy));
        info.clear();
        QString etykieta;
        bool tylkoDoOdczytu = false;
        // Notes what the user would see. A hidden label counts as no text, and the field must be
        // empty and read-only at once, since an editable one could be saved over a list nobody has
        // seen.
        const auto sprawdz = [&](QLabel* e, QPlainTextEdit* m) {
            etykieta = e->isHidden() ? QString() : e->text();
            tylkoDoOdczytu = m->isReadOnly() && m->toPlainText().isEmpty();
        };
        if (QString(p.plik) == "SMSn.txt") {
            UstawHakDialogow([&](QDialog& o) {
                auto& k = static_cast<TFkonfigSMS&>(o);
                sprawdz(k.EtykietaListy, k.MemoNumery);
                k.SpinIleDzien->setValue(3);
                k.ButtonZapisz->click();
                return o.result();
            });
            EXPECT_TRUE(PokazKonfiguracjeGSM(gsm));
            EXPECT_EQ(gsm.iledzien, 3);
            // Put back to 10 so that the second SMSn.txt round again proves that 3 was stored by
            // its own save.
            gsm.iledzien = 10;
        } else {
            UstawHakDialogow([&](QDialog& o) {
                auto& k = static_cast<TFOpcje&>(o);
                sprawdz(k.EtykietaListy, k.MemoAdresy);
                k.EditSerwer->setText("nowy.chlodnia.test");
                k.ButtonZapisz->click();
                return o.result();
            });
            EXPECT_TRUE(PokazOpcjePowiadamiania(poczta));
            EXPECT_EQ(poczta.SerwerPoczty, "nowy.chlodnia.test");
        }
        // The reason follows in brackets and is not compared, as it differs between a folder and a
        // broken link.
        EXPECT_TRUE(etykieta.startsWith(QString::fromUtf8("Nie można odczytać pliku %1 (").arg(p.plik)))
            << etykieta.toStdString();
        EXPECT_TRUE(tylkoDoOdczytu);
        // No box on top of that: the label in the window is the one place where it is said, on
        // loading and on saving.
        EXPECT_TRUE(info.isEmpty()) << info.join('|').toStdString();
        // The file's place as it was.
        if (p.folder) EXPECT_TRUE(QFileInfo(sciezkaListy).isDir());
        else EXPECT_EQ(QFile::symLinkTarget(sciezkaListy), sciezka("udzial/lista.txt"));
        // Read again after the save: still unreadable and not merely missing, so the two states
        // are kept apart.
        EXPECT_EQ(CzytajListeOdbiorcow(p.plik).stan, ListaOdbiorcow::Stan::Nieczytelna);
    }
}

// The test message uses what is in the fields at that moment, not what was loaded or saved. The
// window is built directly, without a dialog hook.
TEST_F(OknaUstawien, TestowaWiadomoscDoNadawcyZWartosciamiOkna) {
    UstawieniaPoczty u;
    TFOpcje okno(u);
    okno.EditSerwer->setText("smtp.chlodnia.test");
    okno.EditAdres->setText("system@chlodnia.test");
    okno.EditUzytkownik->setText("system");
    okno.EditHaslo->setText(QString::fromUtf8("Hasło 1"));
    okno.EditPort->setText("465");
    okno.CheckSSL->setChecked(true);
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)));
    const QString plikTestu = okno.TestujClick();
    EXPECT_EQ(info, QStringList({QString::fromUtf8("Wysłanie wiadomości zakończone powodzeniem")}));
    // The name is hour, minute and second without leading zeros: 09:05:07 gives 9_5_7.emt.
    EXPECT_TRUE(plikTestu.endsWith("EMAIL_SENDER/9_5_7.emt")) << plikTestu.toStdString();
    const auto z = zadania();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].to, "system@chlodnia.test");
    EXPECT_EQ(z[0].subject, "Subject");
    EXPECT_EQ(z[0].host, "smtp.chlodnia.test");
    EXPECT_EQ(z[0].password, QString::fromUtf8("Hasło 1"));
    EXPECT_EQ(z[0].port, 465);
    EXPECT_TRUE(z[0].ssl);
    // The task file holds the mailbox password, so neither the group nor others may have read
    // permission.
    EXPECT_EQ(QFile(plikTestu).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // The same second replaces the file; the settings were never stored.
    okno.EditAdres->setText("inny@chlodnia.test");
    // The clock has not moved, so the name is the same. One task with the new address means the
    // file was replaced, not added to.
    okno.TestujClick();
    ASSERT_EQ(zadania().size(), 1u);
    EXPECT_EQ(zadania()[0].to, "inny@chlodnia.test");
    // The record passed to the window stays empty: sending a test does not save the settings.
    EXPECT_TRUE(u.SerwerPoczty.isEmpty());

    info.clear();
    okno.EditPort->setText("abc");
    // One second on, so a task written despite the bad port would get a name of its own and raise
    // the count to 2.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 8)));
    // An empty path tells the caller that no task file was made.
    EXPECT_TRUE(okno.TestujClick().isEmpty());
    ASSERT_EQ(info.size(), 1);
    EXPECT_TRUE(info[0].startsWith(QString::fromUtf8("UWAGA! Błąd wysłania wiadomości ")));
    EXPECT_EQ(zadania().size(), 1u);
}

// "Pobierz domyślne z OE": no mail client keeps an account here; a box says so, and neither the fields
// nor the stored settings change.
TEST_F(OknaUstawien, PobierzDomyslneMowiZeNieMaKontaINicNieZmienia) {
    UstawieniaPoczty u;
    u.SerwerPoczty = "poczta.chlodnia.test";
    u.PortPoczty = "587";
    u.UserNadawcy = "system@chlodnia.test";
    QStringList przed, po;
    UstawHakDialogow([&](QDialog& o) {
        auto& k = static_cast<TFOpcje&>(o);
        // Reads the four fields the button could fill. Taken before and after the click, the two
        // lists must be equal.
        const auto pola = [&k] {
            return QStringList{k.EditSerwer->text(), k.EditPort->text(), k.EditAdres->text(), k.EditUzytkownik->text()};
        };
        przed = pola();
        k.ButtonDomyslne->click();
        po = pola();
        // Saved after the click, so the checks on `u` below also cover what the window would hand
        // over, not just what it shows.
        k.ButtonZapisz->click();
        return o.result();
    });
    ASSERT_TRUE(PokazOpcjePowiadamiania(u));
    EXPECT_EQ(info, QStringList{TekstBrakuKontaPoczty()});
    EXPECT_EQ(po, przed);
    EXPECT_EQ(u.SerwerPoczty, "poczta.chlodnia.test");
    EXPECT_EQ(u.PortPoczty, "587");
}

// ---- the chooser of networked recorders ----

class WyborRejestratora : public OknaUstawien {
protected:
    void SetUp() override {
        OknaUstawien::SetUp();
        if (HasFatalFailure()) return;
        // These protocol settings are global. They are shortened before the communication object
        // takes them over in UstawParametry, and TearDown puts other values back for the tests
        // that follow.
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 20;
        kom = std::make_unique<TFkomunikacja>();
        kom->UstawParametry();
        UstawUrzadzeniePortu(0, devsim.sciezkaPortu());
        // The 3 here, and port index 0 above, must agree with adresrs485 and nr_portu in
        // rejestrator(), or the reads would go unanswered.
        omni = std::make_shared<devsim::ModelOmnibloc>(3);
        omni->zmien([](devsim::StanOmnibloc& s) {
            s.typ = 14;
            // A pattern that changes from byte to byte and wraps at 256: byte 37 holds 259 - 256 =
            // 3. An image shifted by one position would therefore not match.
            for (int i = 0; i < 512; ++i) s.gsm[i] = char(i * 7);
        });
        devsim.ustawModel(omni);
        UslugiPowiadomien::PokazPowiadomieniaSMSBezposrednio = [this](int nr, const QByteArray& odp, TParamTrans& t,
                                                                     bool plus, uint8_t adres) {
            pokazane << QString("%1/%2/%3/%4").arg(nr).arg(t.port).arg(plus).arg(adres);
            // The settings image starts after the first 5 bytes of the answer and is 512 bytes
            // long.
            obraz = odp.mid(5, 512);
        };
    }
    // The communication object is dropped first, before its settings change and the port map is
    // cleared.
    void TearDown() override {
        kom.reset();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
        OknaUstawien::TearDown();
    }
    // Adds an active recorder on the simulator's port. The default type 14 is the one the
    // simulator reports; another type lets a test add a recorder that the chooser must pass over.
    void rejestrator(int nr, const QString& nazwa, int typ = 14) {
        sql(QString("insert into centralki (nr_centralki, nazwa, typ_centralki, aktywny, nr_portu, predkosc_trans, "
                    "adresrs485) values (%1, '%2', %3, 1, 0, 6, 3)").arg(nr).arg(nazwa).arg(typ));
    }
    // Shows the chooser; the hook waits until it ends and may act on it first.
    int pokaz(std::function<int()> watki, std::function<void(TfopcjaGSMcentrali&)> akcja = nullptr) {
        // Stays -1 if the chooser never opened, which no expected tick count can match.
        int tiki = -1;
        UstawHakDialogow([&](QDialog& o) {
            auto& k = static_cast<TfopcjaGSMcentrali&>(o);
            // The action runs before the wait, so it can choose or close. Without one the chooser
            // has to finish by itself.
            if (akcja) akcja(k);
            EXPECT_TRUE(czekaj([&] { return k.zamkniete; }, 60000));
            // The tick count is read inside the hook, while the window still exists.
            tiki = k.Timer1Tag;
            return k.result();
        });
        PokazOpcjeGSMCentrali(*dm, std::move(watki));
        return tiki;
    }

    devsim::Symulator devsim;
    std::shared_ptr<devsim::ModelOmnibloc> omni;
    std::unique_ptr<TFkomunikacja> kom;
    QStringList pokazane;
    QByteArray obraz;
};

// Recorder 6 is of type 12 and does not count, so a single choice is left and the read starts
// without asking the user.
TEST_F(WyborRejestratora, JedenRejestratorCzytanyOdRazuIObrazDoOknaUstawien) {
    rejestrator(5, "Hala PLUS");
    rejestrator(6, "Inny typ", 12);
    EXPECT_EQ(pokaz([] { return 0; }), 1);
    EXPECT_EQ(pokazane, QStringList({"5/0/1/3"}));
    ASSERT_EQ(obraz.size(), 512);
    EXPECT_EQ(obraz[1], char(7));
    // The last byte proves that the whole image arrived: 511 * 7 = 3577, which is 249 in one byte.
    EXPECT_EQ(obraz[511], char(511 * 7));
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(WyborRejestratora, CzekaNaKoniecCykluNajwyzejCzteryTiki) {
    rejestrator(5, "Hala PLUS");
    // A polling cycle that does not end: the read starts at the fourth tick.
    EXPECT_EQ(pokaz([] { return 1; }), 4);
    EXPECT_EQ(pokazane.size(), 1);
    // One that ends after two ticks.
    int tik = 0;
    pokazane.clear();
    // The counter returns 1 on the first tick and 0 on the second, so the read starts at tick 2
    // and does not wait for the limit of four.
    EXPECT_EQ(pokaz([&] { return ++tik < 2 ? 1 : 0; }), 2);
    EXPECT_EQ(pokazane.size(), 1);
}

// First an empty database, then two recorders behind a device that does not answer.
TEST_F(WyborRejestratora, BezRejestratoraIUrzadzenieMilczy) {
    pokaz([] { return 0; }, [](TfopcjaGSMcentrali& k) {
        EXPECT_EQ(k.Strony->currentIndex(), 0);
        k.DalejClick();
        // With no recorder to read, the window would stay open. It is closed here, so the wait in
        // pokaz() ends.
        k.reject();
    });
    EXPECT_EQ(info, QStringList({QString::fromUtf8("Proszę wybrać centralkę")}));

    info.clear();
    rejestrator(5, "Hala PLUS");
    rejestrator(7, "Hala PLUS 2");
    // Enough silent answers to outlast any repeats, so that a late reply cannot rescue the read.
    devsim.nastepneOdpowiedzi(100, [](devsim::Odpowiedz& o) { o.cisza = true; });
    Ustawienia().timeoutStand = 200;  // silence costs little
    pokaz([] { return 0; }, [](TfopcjaGSMcentrali& k) {
        EXPECT_EQ(k.Strony->currentIndex(), 0);  // two recorders: the user chooses
        // The second entry must lead to number 7 in the database, so the list position and the
        // recorder's number are not mixed up.
        k.ListaRejestratorow->setCurrentIndex(1);
        k.DalejClick();
        EXPECT_EQ(k.nrWBazie, 7);
    });
    // One message in all, however many attempts were made, and the settings window is not opened
    // without an image.
    EXPECT_EQ(info, QStringList({"Brak komunikacji"}));
    EXPECT_TRUE(pokazane.isEmpty());
}

}  // namespace
