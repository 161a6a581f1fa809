// Alarm SMS of the assembled program whose queue file cannot be read (a folder in its place): an alarm's
// SMS to the general list and to its level-0 address wait for a simulated modem whose SIM asks for its
// PIN, while the alarm e-mails are written and tell the level. The program closes as it closes on a
// stop signal and starts again, the alarm still on, the SIM ready. Where the folder has room the close
// keeps the orders beside the file and the start sends each once. Where not even that can be written
// (a folder in that file's place too), the close's line names each order lost, and the start sends
// each once all the same: the level's from the register (its row counts the level told by its e-mail),
// the list's by the first notification.
#include "komoraalarmu.h"

#include "kolejkasms.h"
#include "modemgsmokna.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "sterownikgsm.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "zadaniafolderu.h"

#include <QTimerEvent>
#include <algorithm>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(9, 58, 0));

class SMSPrzyZamknieciu : public StanowiskoKomory, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ustawienia_ = ustawieniaZModemem();
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(T0);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        zapisz("Kerrowin.ini", "[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=100\r\nWysylacPocztaAlarmy=1\r\n"
                               "SerwerPoczty=127.0.0.1\r\n");
        zapisz("EmailA.txt", "lista@chlodnia.test\r\n");
        zapisz("SMSn.txt", "600000009\r\n");
        PrzygotujKomoreAlarmu(plik("DATAnew.gdb"), "600000000");
        if (HasFatalFailure()) return;
        // The queue's file cannot be read; nor, in the second case, the one a close would write beside it.
        zapisz("KolejkaSMS.json/punkt/stare", "");
        if (GetParam()) zapisz("KolejkaSMS.json.zamkniecie/punkt/stare", "");
        modem.ustawPin("SIM PIN");
    }
    void TearDown() override {
        zakoncz(false);
        StanowiskoProgramu::TearDown();
        QLocale::setDefault(QLocale::c());
        WyczyscMapePortow();
    }

    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(plik(nazwa)).path()));
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // The program ends: polling stopped, then the main window's close as a stop signal runs it (no
    // question), and the objects go.
    void zakoncz(bool zamkniecie = true) {
        if (!o_) return;
        program->przepytywanie().WylaczPrzepytywanie();
        EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek && !o_->TimerKoniecWatku->isActive(); }, 60000));
        if (zamkniecie) o_->ZamknijCicho();
        program.reset();
        o_ = nullptr;
    }
    QStringList wyslane() const {
        QStringList w;
        for (const auto& s : modem.wyslane()) w << s.numer;
        w.sort();
        return w;
    }
    int odczytanKarty() const {
        const auto k = modem.komendy();
        return int(std::count(k.begin(), k.end(), QByteArray("AT+CMGR=1")));
    }
};

TEST_P(SMSPrzyZamknieciu, ListaIPoziomPoStarcieRaz) {
    const bool obokZablokowany = GetParam();
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    odczyt(T0, -20);
    odczyt(T0.addSecs(10), -10);
    // Both SMS wait: the modem refuses them while its SIM asks for the PIN.
    ASSERT_TRUE(czekajAz([&] {
        const auto k = modem.komendy();
        return std::count(k.begin(), k.end(), QByteArray("AT+CMGS=\"600000009\"")) > 0;
    }, 60000));
    EXPECT_EQ(program->powiadomienia().kolejka().rozkazy().size(), 2u);
    EXPECT_EQ(zadaniafolderu::Pobierz(plik("EMAIL_SENDER"), true),
              QStringList({"lista@chlodnia.test | lista", "zmiana@chlodnia.test | poziom"}));
    zakoncz();
    EXPECT_TRUE(modem.wyslane().empty());

    const QStringList log = linie("RaportSystem.txt");
    const QStringList utracone = log.filter("Kolejka SMS: zamknięcie programu, utracony niezapisany SMS");
    const QStringList zachowane = log.filter("czekających SMS zapisano w pliku " + plik("KolejkaSMS.json.zamkniecie"));
    if (obokZablokowany) {
        EXPECT_TRUE(zachowane.isEmpty());
        ASSERT_EQ(utracone.size(), 2) << log.join('\n').toStdString();
        for (const char* numer : {"600000009", "600000000"}) {
            const QStringList l = utracone.filter(QString("SMS do %1 (czujnik 1, poziom 0)").arg(numer));
            ASSERT_EQ(l.size(), 1) << numer << "\n" << utracone.join('\n').toStdString();
            EXPECT_TRUE(l[0].endsWith("; zostanie wysłany ponownie po starcie programu")) << l[0].toStdString();
        }
    } else {
        EXPECT_TRUE(utracone.isEmpty()) << utracone.join('\n').toStdString();
        EXPECT_EQ(zachowane.size(), 1) << log.join('\n').toStdString();
    }

    // The start, the SIM ready, the alarm still on: each SMS once, no other e-mail.
    modem.ustawPin("READY");
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    odczyt(T0.addSecs(70), -10);
    KolejkaSMS& kolejka = program->powiadomienia().kolejka();
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() >= 2 && kolejka.rozkazy().empty(); }, 60000))
        << wyslane().join(' ').toStdString();
    // Further readings while the alarm lasts, and the pump's next turns: nothing more.
    odczyt(T0.addSecs(130), -10);
    odczyt(T0.addSecs(190), -10);
    const int odczytow = odczytanKarty();
    ASSERT_TRUE(czekajAz([&] { return odczytanKarty() >= odczytow + 2; }, 60000));
    EXPECT_EQ(wyslane(), QStringList({"600000000", "600000009"}));
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(zadaniafolderu::Pobierz(plik("EMAIL_SENDER"), true), QStringList());
    EXPECT_EQ(QFileInfo(plik("KolejkaSMS.json.zamkniecie")).isDir(), obokZablokowany);
    if (obokZablokowany)
        EXPECT_EQ(linie("RaportSystem.txt").filter("ponowione powiadomienia o alarmie utracone").filter("SMS do 600000000").size(), 1)
            << linie("RaportSystem.txt").join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kolejka, SMSPrzyZamknieciu, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "obok_nic_sie_nie_zapisze" : "zachowana_obok"); });
}  // namespace
