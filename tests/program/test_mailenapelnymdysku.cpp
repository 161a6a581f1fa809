// Alarm e-mails of the assembled program while its folder is full: the program folder lies on a small
// tmpfs in a namespace of its own (a holder process keeps it mounted, the test and the program reach it
// through /proc), the databases beside it, the alarm SMS through the program's modem driver to a
// simulated GSM modem. An alarm that starts and ends while the folder is full, with e-mail and SMS on
// the same level, and the hourly status e-mail in between: each e-mail is handed over once (its
// register row), the SMS goes out meanwhile, the polls add no line and no row, the system log says it
// once and the panel shows it; once space returns the program's own retry writes every e-mail in
// writing order, the alarm notices before the status and the end notices, and each alarm e-mail is
// confirmed as it is written.

#include "awariazapisu.h"
#include "czasodpowiedzi.h"
#include "kodowanie.h"
#include "komoraalarmu.h"
#include "modemgsmokna.h"
#include "nadzordoreczen.h"
#include "pelnydysk.h"
#include "polaczeniebazy.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "sterownikgsm.h"
#include "sygnalizacjaalarmow.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"

#include <QTimerEvent>
#include <algorithm>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(9, 58, 0));

class MaileNaPelnymDysku : public StanowiskoKomory {
protected:
    void SetUp() override {
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
        ASSERT_TRUE(bazy_.isValid());
        // COM2: the modem. The databases lie beside the program folder, on a disk with room.
        ustawienia_ = ustawieniaZModemem("SciezkaDoPlikuBazy=" + QFile::encodeName(bazy_.filePath("DATAnew.gdb")) + "\r\n");
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        for (const char* n : {"DATAnew.gdb", "datalog.gdb"}) ASSERT_TRUE(QFile::rename(plik(n), bazy_.filePath(n))) << n;
        Zegar::ustaw(T0);
        // The workstation's regional settings of the texts.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        zapisz("Kerrowin.ini", "[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=100\r\nWysylacPocztaAlarmy=1\r\n"
                               "SerwerPoczty=127.0.0.1\r\nPingujDzialanie=1\r\nPingujOdKtorej=1\r\nPingujCoIle=1\r\n"
                               "LastPingDay=2\r\nLastPingHour=9\r\n");
        zapisz("EmailA.txt", "lista@chlodnia.test\r\n");
        PrzygotujKomoreAlarmu(bazy_.filePath("DATAnew.gdb"), "600100200");
        if (HasFatalFailure()) return;

        // The program folder on its own small tmpfs, with room for what it holds and a little more.
        qint64 zajete = 0;
        for (const QByteArray& p : PelnyDysk::pliki(sciezka_)) zajete += p.size();
        const PelnyDysk::Polecenie p = PelnyDysk::polecenie(
            sciezka_, zajete + 2 * 1024 * 1024, QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("touch \"$0/.tmpfs\" && exec sleep 600"), sciezka_});
        trzymacz_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trzymacz_.start(p.program, p.argumenty);
        ASSERT_TRUE(trzymacz_.waitForStarted(10000));
        widok_ = PelnyDysk::widok(trzymacz_.processId(), sciezka_);
        ASSERT_TRUE(czekajAz([&] { return QFileInfo::exists(widok_ + "/.tmpfs"); }, 30000));
        sciezka_ = widok_;
        FolderProgramu::ustaw(widok_);
    }
    void TearDown() override {
        if (o_) {
            program->przepytywanie().WylaczPrzepytywanie();
            EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek && !o_->TimerKoniecWatku->isActive(); }, 60000));
        }
        odczyt_.reset();
        StanowiskoProgramu::TearDown();
        QLocale::setDefault(QLocale::c());
        WyczyscMapePortow();
        if (trzymacz_.state() != QProcess::NotRunning) {
            trzymacz_.terminate();
            if (!trzymacz_.waitForFinished(30000)) trzymacz_.kill();
        }
    }

    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // The log gets room for some lines within the page it already holds (a tmpfs counts whole pages).
    void miejsceWLogu(const QString& nazwa) {
        QFile log(plik(nazwa));
        ASSERT_TRUE(log.open(QIODevice::Append));
        const qint64 doStrony = 4096 - log.size() % 4096;
        ASSERT_EQ(log.write(QByteArray(doStrony, ' ') + "\r\n"), doStrony + 2);
    }
    QStringList wiersze(const QString& tekst) {
        if (!odczyt_) {
            odczyt_ = std::make_unique<PolaczenieBazy>();
            odczyt_->otworz(QStringLiteral("embedded:") + bazy_.filePath("DATAnew.gdb"));
        }
        odczyt_->przegladanie().commit();
        return WierszeZapytania(odczyt_->przegladanie(), tekst, "hh:mm");
    }
    QStringList rejestr() { return wiersze("select typ_wpisu, adresat, poziom, status from rejestr_pow order by nr_wew"); }
    // The panel's entry of this type, "first line|second line", or nothing.
    QString wpis(int typ) const {
        for (const WpisPowiadomienia& w : program->powiadomienia().sygnalizacja().wpisy())
            if (w.typ_alarmu == typ) return w.komunikat1 + "|" + w.komunikat2;
        return QString();
    }
    int wpisow(int typ) const {
        const auto& w = program->powiadomienia().sygnalizacja().wpisy();
        return int(std::count_if(w.begin(), w.end(), [typ](const WpisPowiadomienia& x) { return x.typ_alarmu == typ; }));
    }
    // The task files in the order the sender takes them (their stamps), as "to | subject".
    QStringList zadania() const { return zadaniafolderu::PoKolei(QDir(sciezka_).filePath("EMAIL_SENDER")); }

    QTemporaryDir bazy_;
    QProcess trzymacz_;
    QString widok_;
    std::unique_ptr<PolaczenieBazy> odczyt_;
};

TEST_F(MaileNaPelnymDysku, AlarmIKoniecZPelnegoFolderuZapisaneWKolejnosciPoZwolnieniuMiejsca) {
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    odczyt(T0, -20);
    ASSERT_TRUE(rejestr().isEmpty());

    // The folder is filled; the logs keep room for their lines.
    miejsceWLogu("RaportSystem.txt");
    miejsceWLogu("RaportEMAIL.txt");
    PelnyDysk::zapelnij(widok_);

    // The alarm at 9:58:10; its SMS of level 0 goes out.
    odczyt(T0.addSecs(10), -10);
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() == 1 && program->powiadomienia().kolejka().rozkazy().empty(); }, 60000));
    EXPECT_EQ(modem.wyslane()[0].numer, "600100200");
    // Polls every 10 s: the hourly status at 10:00, the end at 10:00:40, then the alarm e-mails' five
    // minutes pass.
    for (int s = 20; s <= 360; s += 10) odczyt(T0.addSecs(s), s < 160 ? -10 : -20);

    const QStringList wKolejnosci{"lista@chlodnia.test | PAVONASoft ALARM! Komora 3  2.03.2026 09:58:10",
                                  "zmiana@chlodnia.test | PAVONASoft ALARM!: Komora 3  2.03.2026 09:58:10",
                                  "lista@chlodnia.test | PAVONA-SOFT",
                                  "lista@chlodnia.test | PavonaSOFT Koniec alarmu Komora 3 2.03.2026 10:00:40",
                                  "zmiana@chlodnia.test | PavonaSOFT Koniec alarmu Komora 3 2.03.2026 10:00:40"};
    QStringList czekajace;
    for (const auto& z : program->powiadomienia().silnik().maile.wstrzymane()) czekajace << z.adresat + " | " + z.temat;
    EXPECT_EQ(czekajace, wKolejnosci);
    EXPECT_TRUE(zadania().isEmpty()) << zadania().join('\n').toStdString();
    // Each e-mail handed over once and confirmed only once written, the SMS confirmed; no row of a
    // failure, none per poll.
    const QStringList wierszeRejestru{"0/lista@chlodnia.test/0/0", "0/zmiana@chlodnia.test/0/0", "1/600100200/0/0",
                                      "1//0/2"};
    EXPECT_EQ(rejestr(), wierszeRejestru);
    EXPECT_EQ(wiersze("select count(*) from wystapienia_alarmow"), QStringList({"0"}));
    // One pair of e-mail log lines per e-mail, not per poll.
    const QStringList email = linie("RaportEMAIL.txt");
    EXPECT_EQ(email.filter(": -> ").size(), 5) << email.join('\n').toStdString();
    EXPECT_EQ(email.filter(": ERROR ").size(), 5) << email.join('\n').toStdString();
    // Said once in the system log and by one panel entry; the watch counts the two alarm e-mails as
    // waiting, their sender not running.
    QStringList log = linie("RaportSystem.txt").filter("Zadania e-mail");
    ASSERT_EQ(log.size(), 1) << linie("RaportSystem.txt").join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith("2026-03-02 09:58:10: Zadania e-mail: nie zapisano zadania do lista@chlodnia.test"))
        << log[0].toStdString();
    EXPECT_EQ(wpisow(WpisyAwarii::ZapisZadanEmail), 1);
    EXPECT_TRUE(wpis(WpisyAwarii::ZapisZadanEmail)
                    .startsWith(QString::fromUtf8("Nie zapisano powiadomień e-mail|w pamięci: 5, zamknięcie programu je utraci")))
        << wpis(WpisyAwarii::ZapisZadanEmail).toStdString();
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailCzeka),
              QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 2 odbiorców - niewysyłane"));

    // Space again: the program's retry writes them all, in writing order.
    ASSERT_TRUE(QFile::remove(widok_ + "/" + PelnyDysk::kPlikZapelnienia));
    odczyt(T0.addSecs(370), -20);
    EXPECT_EQ(zadania(), wKolejnosci);
    EXPECT_TRUE(program->powiadomienia().silnik().maile.wstrzymane().empty());
    EXPECT_EQ(wpisow(WpisyAwarii::ZapisZadanEmail), 0);
    log = linie("RaportSystem.txt").filter("Zadania e-mail");
    ASSERT_EQ(log.size(), 2) << linie("RaportSystem.txt").join('\n').toStdString();
    EXPECT_TRUE(log[1].startsWith("2026-03-02 10:04:10: Zadania e-mail: zapis w folderze ")) << log[1].toStdString();
    EXPECT_TRUE(log[1].endsWith(QString::fromUtf8("zapisano 5 wiadomości z pamięci"))) << log[1].toStdString();
    EXPECT_EQ(linie("RaportEMAIL.txt").filter(": OK ").size(), 5);
    // The alarm's row is gone: the confirmations are register rows alone.
    EXPECT_EQ(rejestr(), wierszeRejestru + QStringList({"0//0/2", "0//0/2"}));
    // Still waiting for the sender, counted from when they were handed over: said once each.
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailCzeka),
              QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 2 odbiorców - niewysyłane"));
    EXPECT_EQ(linie("RaportSystem.txt").filter(QString::fromUtf8("Nie wysłano powiadomienia e-mail")).size(), 2);
    EXPECT_EQ(modem.wyslane().size(), 1u);
}

}  // namespace
