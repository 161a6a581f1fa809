// A window a person opens while the program tells an alarm's people, in the assembled program: sensors
// on one simulated line, e-mail through the sender program the program starts to a loopback relay.
// A sensor goes into alarm with many addresses on its first level, so the call that tells them pauses
// after each one; at moments spread over that call a person opens "Ustawienia > Poziomy alarmów" with
// the mouse, or presses F1, whose box says there is no help. The click and the key travel through the
// window system's queue, as a person's do. While the window stands open, another sensor of the line
// goes into alarm: its person gets the e-mail and the line keeps being polled, as with no window open.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "kodowanie.h"
#include "modelprzewodowe.h"
#include "przepytywanieokna.h"
#include "serwersmtptestowy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wejscieprzezsystem.h"
#include "zastepczyprogram.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {
constexpr int AdresowPierwszego = 12;  // level-0 addresses of each first sensor: the call pauses after each

// What a person does, and when: a menu entry chosen with the mouse (or, without a menu, the main
// window's close button) after the given address of the first sensor's call was handed over.
struct Moment {
    const char* menu;
    const char* polecenie;
    const char* okno;  // the class of the window it opens
    int poAdresie;
    const char* opis;
    // The window lets polling run, and stands while another sensor goes into alarm. The close's
    // question holds polling by design while it stands: it is answered at once.
    bool stoi = true;
};
// "Optymalizacja bazy danych" finds no repair program beside the program and says so in a box.
const Moment Momenty[] = {
    {"Ustawienia", "Poziomy alarmów", "Tflistpozala", 1, "levels window at the call's start"},
    {"Ustawienia", "Poziomy alarmów", "Tflistpozala", 6, "levels window in the call's middle"},
    {"Ustawienia", "Poziomy alarmów", "Tflistpozala", 11, "levels window near the call's end"},
    {"Opcje serwisowe", "Optymalizacja bazy danych", "TMymessageDlg", 1, "box at the call's start"},
    {"Opcje serwisowe", "Optymalizacja bazy danych", "TMymessageDlg", 6, "box in the call's middle"},
    // The close's question, answered "Nie".
    {nullptr, nullptr, "TFMyMessageDLG", 6, "close question in the call's middle", false},
};
constexpr int Prob = int(std::size(Momenty));

class OknaWTrakciePowiadomien : public StanowiskoProgramu {
protected:
    void SetUp() override {
#ifndef PROGRAM_SENDRIX
        GTEST_SKIP() << "sender not built";
#else
        ASSERT_TRUE(przekaznik.uruchom(SerwerSMTPTestowy::Tryb::Jawny));
        // COM1 is the simulator's line.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CzasOdpowiedzi(1200));
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        // Boxes are windows like any other here: the dialog hook sees them.
        UstawHakOkien(nullptr);
        ASSERT_TRUE(QDir().mkpath(plik("EMAIL_SENDER")));
        ASSERT_TRUE(QFile::copy(PROGRAM_SENDRIX, plik("EMAIL_SENDER/sendrix")));
        zapisz("Kerrowin.ini", "[Parametry]\r\nWysylacPocztaAlarmy=1\r\nWysylacGSM=0\r\nSerwerPoczty=127.0.0.1\r\n"
                               "PortPoczty=" + QByteArray::number(przekaznik.port()) + "\r\n");
        QStringList sql{"delete from ADRESY_POZIOMY", "delete from POZIOMY_ALARMOW",
                        "insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (0, 'Zmiana', 0)"};
        int wiersz = 0;
        // Per trial a first sensor with many addresses and a second one with one; all on COM1, alarm
        // above 30 degrees at once.
        for (int p = 0; p < Prob; ++p)
            for (const int nr : {pierwszy(p), drugi(p)}) {
                sql << QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                      "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                                      "CZAS_TRWANIA_ALARMU) values (%1, 'Komora %1', 1, 0, 6, %1, 0, 1, 1, -30, 30, 0)")
                           .arg(nr);
                const int adresow = nr == pierwszy(p) ? AdresowPierwszego : 1;
                for (int a = 1; a <= adresow; ++a)
                    sql << QStringLiteral("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL) values "
                                          "(%1, %2, 0, '%3')")
                               .arg(++wiersz)
                               .arg(nr)
                               .arg(adres(nr, a));
                przewodowe->dodaj(nr, devsim::RodzajPrzewodowy::QVT);
                temperatura(nr, 50);
            }
        zapiszWBazie(sql);
        if (HasFatalFailure()) return;
        sim.ustawModel(przewodowe);
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        o_->resize(1000, 700);
        o_->show();
        o_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o_));
        // Polling from the program's own timers, as after start-up.
        o_->TimerPierwszyOdczytTimer();
#endif
    }
    void TearDown() override {
        if (o_) {
            program->przepytywanie().WylaczPrzepytywanie();
            EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek; }, 60000));
        }
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
        for (const qint64 pid : ProcesyPliku(plik("EMAIL_SENDER/sendrix"))) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    static int pierwszy(int proba) { return 2 * proba + 1; }
    static int drugi(int proba) { return 2 * proba + 2; }
    static QString adres(int nr, int a) { return QStringLiteral("k%1-%2@chlodnia.test").arg(nr).arg(a, 2, 10, QLatin1Char('0')); }

    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // Tenths of a degree.
    void temperatura(int nr, int dziesiate) {
        przewodowe->zmien(nr, [dziesiate](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = int16_t(dziesiate); });
    }
    size_t zapytaniaDo(int adresRs) const {
        size_t n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (!z.isEmpty() && uint8_t(z[0]) == adresRs) ++n;
        return n;
    }
    // The address was handed its e-mail (the e-mail log's line), read from `od` on (moved past what was
    // read).
    bool przekazano(const QString& a, qint64& od) const {
        QFile f(plik(QStringLiteral("RaportEMAIL.txt")));
        if (!f.open(QIODevice::ReadOnly) || !f.seek(od)) return false;
        const QByteArray nowe = f.readAll();
        const qsizetype koniecLinii = nowe.lastIndexOf('\n');
        if (koniecLinii < 0) return false;
        od += koniecLinii + 1;
        return Kodowanie::zPliku(nowe.left(koniecLinii + 1)).contains(QStringLiteral(": -> ") + a);
    }
    bool dostarczono(const QString& a) const {
        for (const QJsonObject& m : przekaznik.wiadomosci())
            if (m[QStringLiteral("do")].toArray().contains(a)) return true;
        return false;
    }
    QMenu* menu(const char* tytul) const { return o_->menuBar()->findChild<QMenu*>(QString::fromUtf8(tytul)); }

    // One trial: the first sensor goes into alarm; when its call has handed over the moment's address,
    // the person acts; the window that opens stands until the second sensor's person has the e-mail and
    // the line has been polled a few times more, or for a minute.
    struct Wynik {
        bool otwarte = false;          // the window opened
        bool poWywolaniu = false;      // when it opened, the call had told all the first sensor's people
        qint64 doPowiadomienia = -1;   // from the second sensor's crossing to its e-mail at the relay, the window open
        size_t zapytaniaPrzyOtwarciu = 0, zapytaniaPrzyZamknieciu = 0;  // to the second sensor
    };
    Wynik proba(int p) {
        const Moment& m = Momenty[p];
        const int nr1 = pierwszy(p), nr2 = drugi(p);
        const char* const klasa = m.okno;
        Wynik w;
        // The person acts from a timer that watches the e-mail log, within the call's pauses.
        bool dzialal = false, drugiKlik = false;
        qint64 przeczytane = QFileInfo(plik(QStringLiteral("RaportEMAIL.txt"))).size();
        QTimer osoba;
        osoba.setInterval(5);
        QObject::connect(&osoba, &QTimer::timeout, [&] {
            QMenu* rozwiniete = m.menu ? menu(m.menu) : nullptr;
            if (!dzialal) {
                if (!przekazano(adres(nr1, m.poAdresie), przeczytane)) return;
                dzialal = true;
                if (!rozwiniete) {
                    EXPECT_TRUE(ZamknijPrzezSystem(o_->windowHandle()));
                    return;
                }
                QMenuBar* pasek = o_->menuBar();
                EXPECT_TRUE(KliknijPrzezSystem(pasek, pasek->actionGeometry(rozwiniete->menuAction()).center()));
                return;
            }
            // The menu is open: the person clicks its entry.
            if (rozwiniete && !drugiKlik && rozwiniete->isVisible())
                for (QAction* a : rozwiniete->actions())
                    if (a->text() == QString::fromUtf8(m.polecenie)) {
                        drugiKlik = KliknijPrzezSystem(rozwiniete, rozwiniete->actionGeometry(a).center());
                        break;
                    }
        });
        odpowiedzDialogu = [&](QDialog& d) {
            if (w.otwarte || QLatin1String(d.metaObject()->className()) != QLatin1String(klasa)) return int(QDialog::Rejected);
            w.otwarte = true;
            osoba.stop();
            qint64 odPoczatku = 0;
            w.poWywolaniu = przekazano(adres(nr1, AdresowPierwszego), odPoczatku);
            if (!m.stoi) return int(QDialog::Rejected);
            // While the window's own loop runs: the second sensor crosses its limit.
            QTimer::singleShot(0, &d, [&] {
                w.zapytaniaPrzyOtwarciu = zapytaniaDo(nr2);
                QElapsedTimer t;
                t.start();
                temperatura(nr2, 355);
                if (czekajAz([&] { return dostarczono(adres(nr2, 1)); }, 60000)) w.doPowiadomienia = t.elapsed();
                czekajAz([&] { return zapytaniaDo(nr2) >= w.zapytaniaPrzyOtwarciu + 3; }, 30000);
                w.zapytaniaPrzyZamknieciu = zapytaniaDo(nr2);
                d.reject();
            });
            return d.exec();
        };
        osoba.start();
        temperatura(nr1, 355);
        EXPECT_TRUE(czekajAz([&] { return w.otwarte; }, 60000)) << m.opis << ": the window did not open";
        osoba.stop();
        // Both sensors back in range for the trials after this one.
        temperatura(nr1, 50);
        temperatura(nr2, 50);
        odpowiedzDialogu = nullptr;
        return w;
    }

    SerwerSMTPTestowy przekaznik;
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> przewodowe = std::make_shared<devsim::ModelPrzewodowe>();
    TFMain* o_ = nullptr;
};

TEST_F(OknaWTrakciePowiadomien, OknoOtwarteWTrakcieWywolaniaNieWstrzymujeAlarmowInnegoCzujnika) {
    for (int p = 0; p < Prob; ++p) {
        SCOPED_TRACE(Momenty[p].opis);
        const Wynik w = proba(p);
        ASSERT_TRUE(w.otwarte);
        // The click waited for the call: the window opened after it, never inside it.
        EXPECT_TRUE(w.poWywolaniu) << "the window opened inside the call that tells the first sensor's people";
        // The close question was answered "Nie": the program goes on.
        EXPECT_TRUE(o_->isVisible());
        if (!Momenty[p].stoi) continue;
        // The fault held the e-mail for as long as the window stood (a minute here, or until the test's
        // end); a cycle of the line, the call and the sender's pass take a few seconds, more on a busy
        // machine.
        EXPECT_GE(w.doPowiadomienia, 0) << "the second sensor's person got no e-mail while the window stood";
        EXPECT_LT(w.doPowiadomienia, 30000 * SkalaCzasuTestow());
        EXPECT_GE(w.zapytaniaPrzyZamknieciu, w.zapytaniaPrzyOtwarciu + 3) << "the line was not polled while the window stood";
        // The first sensor's people were all told.
        EXPECT_TRUE(czekajAz([&] { return dostarczono(adres(pierwszy(p), AdresowPierwszego)); }, 60000));
        // A window that held the line spoils the trials after it.
        if (HasFailure()) return;
    }
}
}  // namespace
