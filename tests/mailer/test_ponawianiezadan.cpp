// The sender while the relay cannot take a message, on the settable clock, against a real STARTTLS
// server on loopback that is down and comes back on the same port: a waiting task is tried again only
// when its pause is over and is delivered once; the pause doubles from 10 s to 5 min and the task is
// given up a day after its first failure (a clock set back never holds it longer); a recipient or a
// message the relay refuses for good is given up at once while the others go, one refused for now
// waits alone; the tasks of a relay that was down go after its return in the order they were written,
// all in one pass; the pauses and the day hold where the retry state cannot be written; a temporary
// refusal never lets a later message to the same recipient overtake an earlier one (a sender refused
// for now holds the whole relay, a recipient or a message refused for now holds that recipient's
// later tasks for at most five minutes, and a task so held is tried when its hold lapses, before
// them); a task given up where "nieudane" cannot be made stays, is never sent again and is moved once
// it can be; a task sent whose file cannot be removed (a read-only folder, no right to delete it) is
// never sent again and its file goes once it can, its record kept in the user's state folder where
// nothing beside the task folder can be written, and an unreadable record said while the others are
// read; and the sendrix program, started again, delivers what an earlier start left waiting, once.

#include "folderprogramu.h"
#include "foldertylkodoodczytu.h"
#include "innyuzytkownik.h"
#include "kodowanie.h"
#include "nadawcazadan.h"
#include "serwersmtptestowy.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QProcess>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QDateTime T0(QDate(2026, 5, 4), QTime(9, 0, 0));

class PonawianieZadan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(stanUzytkownika_.isValid());
        FolderProgramu::ustaw(dir_.path());
        Zegar::ustaw(T0);
        // The user's state folder of this test (the sendrix program started by it too).
        stanPrzed_ = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(stanUzytkownika_.path()));
    }
    void TearDown() override {
        Zegar::systemowy();
        FolderProgramu::ustaw(QString());
        if (stanPrzed_.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stanPrzed_);
    }
    QString folder() const { return dir_.path() + "/EMAIL_SENDER"; }
    QStringList zadania(const QString& podfolder = QString()) const {
        return QDir(folder() + podfolder).entryList({"*.emt"}, QDir::Files, QDir::Name);
    }
    QString log() const {
        QFile f(dir_.path() + "/RaportEMAIL.txt");
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }
    WynikNadawcy przebieg() const {
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        return WyslijZadania(folder(), u);
    }
    // A loopback port nobody listens on now.
    static int wolnyPort() {
        QTcpServer s;
        if (!s.listen(QHostAddress::LocalHost)) return 0;
        return s.serverPort();
    }
    static KontoPoczty konto(int port) {
        KontoPoczty k;
        k.SerwerPoczty = "127.0.0.1";
        k.UserNadawcy = "nadawca";
        k.AdresNadawcy = "alarmy@chlodnia.test";
        k.HasloNadawcy = "Haslo-1";
        k.PortPoczty = QString::number(port);
        return k;
    }
    // The sendrix program's own settings: the test CA for the relay's certificate.
    bool ustawieniaSendrix() const {
        QFile ini(dir_.path() + "/ustawienia.ini");
        if (!ini.open(QIODevice::WriteOnly)) return false;
        return ini.write(("[Parametry]\r\nPlikCAPoczty=" + CertyfikatyTestowe::wspolne().ca() + "\r\n").toUtf8()) > 0;
    }
    bool zadanie(int port, const QString& do_, const QString& temat) {
        const QStringList t{"ALARM!", "Komora 1"};
        return ZapiszZadanieEmail(konto(port), do_, temat, &t).has_value();
    }
#ifdef PROGRAM_SENDRIX
    // One run of the sendrix program on this folder ("--raz"), from a forked child too (no Qt process
    // there); whether it ended with status 0.
    bool sendrix() const {
        const QByteArray dom = QFile::encodeName(dir_.path());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("PAVONA_HOME", dom.constData(), 1);
            ::execl(PROGRAM_SENDRIX, PROGRAM_SENDRIX, "--raz", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
#endif
    // A minute of passes every 5 s on one sender, as the program makes them: each task of `nazwy` (the
    // folder's) sent once and its file left. 0, or which check failed (for a forked child).
    int minutaBezUsuniecia(UstawieniaNadawcy& u, const QStringList& nazwy) const {
        NadawcaZadan nadawca(folder());
        int wyslane = 0;
        for (int t = 0; t <= 60; t += 5) {
            Zegar::ustaw(T0.addSecs(t));
            const WynikNadawcy w = nadawca.przebieg(u);
            u.wszystkieTeraz = false;
            wyslane += w.wyslane;
            if (w.nieusuniete != nazwy.size() || w.czekajace != 0 || w.nieudane != 0) return 1;
        }
        return wyslane == nazwy.size() && zadania() == nazwy ? 0 : 2;
    }
    // The lines of the log that hold `tekst`.
    QStringList linie(const QString& tekst) const { return log().split('\n').filter(tekst); }
    QTemporaryDir dir_;
    QTemporaryDir stanUzytkownika_;
    QByteArray stanPrzed_;
};

TEST_F(PonawianieZadan, PrzekaznikNiedostepnyZadanieCzekaNaPauzeIDocieraRazPoPowrocie) {
    const int port = wolnyPort();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(zadanie(port, "kierownik@chlodnia.test", "ALARM! Komora 1"));

    WynikNadawcy w = przebieg();
    EXPECT_EQ(w.czekajace, 1);
    EXPECT_EQ(w.wyslane + w.nieudane, 0);
    ASSERT_EQ(zadania().size(), 1);
    const auto stan = CzytajStanPonowien(folder(), zadania()[0]);
    ASSERT_TRUE(stan);
    EXPECT_EQ(stan->proby, 1);
    EXPECT_EQ(stan->pierwsza, T0);
    EXPECT_EQ(stan->nastepna, T0.addSecs(10));
    EXPECT_FALSE(stan->blad.isEmpty());

    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, port));
    // Back, but the pause is not over: not tried.
    Zegar::ustaw(T0.addSecs(9));
    w = przebieg();
    EXPECT_EQ(w.czekajace, 1);
    EXPECT_TRUE(s.wiadomosci().isEmpty());
    // The pause is over: sent, its state gone, and never again.
    Zegar::ustaw(T0.addSecs(10));
    w = przebieg();
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_TRUE(QDir(folder() + "/.ponowienia").entryList(QDir::Files).isEmpty());
    Zegar::ustaw(T0.addSecs(600));
    przebieg();
    const auto m = s.wiadomosci();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), "ALARM! Komora 1");
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "kierownik@chlodnia.test");
    EXPECT_TRUE(m[0]["tls"].toBool());
    const QString l = log();
    EXPECT_TRUE(l.contains(QString::fromUtf8("wysłany do kierownik@chlodnia.test po 1 nieudanych próbach"))) << l.toStdString();
    EXPECT_FALSE(l.contains("Haslo-1"));
    EXPECT_TRUE(zadania("/nieudane").isEmpty());
}

TEST_F(PonawianieZadan, PauzaRosnieDoPieciuMinutAPoDobieZadanieOdlozone) {
    const int port = wolnyPort();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(zadanie(port, "kierownik@chlodnia.test", "ALARM!"));
    przebieg();
    const QString nazwa = zadania().value(0);
    ASSERT_FALSE(nazwa.isEmpty());
    // Each try at the moment it falls due; the pause it leaves, in seconds.
    QList<qint64> pauzy;
    for (int i = 0; i < 8; ++i) {
        const auto s = CzytajStanPonowien(folder(), nazwa);
        ASSERT_TRUE(s);
        Zegar::ustaw(s->nastepna);
        przebieg();
        const auto po = CzytajStanPonowien(folder(), nazwa);
        ASSERT_TRUE(po);
        EXPECT_EQ(po->proby, s->proby + 1);
        pauzy << s->nastepna.secsTo(po->nastepna);
    }
    EXPECT_EQ(pauzy, (QList<qint64>{20, 40, 80, 160, 300, 300, 300, 300}));

    // A clock set back by an hour: the due time lies further ahead than any pause, so it is due now.
    const int przed = CzytajStanPonowien(folder(), nazwa)->proby;
    Zegar::przesun(-3600 * 1000);
    przebieg();
    EXPECT_EQ(CzytajStanPonowien(folder(), nazwa)->proby, przed + 1);

    // A second short of a day since the first failure it still waits; the next try, past the day,
    // fails once more and gives it up.
    Zegar::ustaw(T0.addSecs(24 * 3600 - 1));
    WynikNadawcy w = przebieg();
    EXPECT_EQ(w.czekajace, 1);
    ASSERT_EQ(zadania(), QStringList({nazwa}));
    Zegar::ustaw(CzytajStanPonowien(folder(), nazwa)->nastepna);
    w = przebieg();
    EXPECT_EQ(w.nieudane, 1);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_EQ(zadania("/nieudane"), QStringList({nazwa}));
    EXPECT_FALSE(CzytajStanPonowien(folder(), nazwa));
    const QString l = log();
    EXPECT_TRUE(l.contains(QString::fromUtf8("do kierownik@chlodnia.test nie wysłany przez dobę"))) << l.toStdString();
    // The first failure and the end are logged, not every try.
    EXPECT_EQ(l.count("czeka na ponowienie"), 1) << l.toStdString();
}

TEST_F(PonawianieZadan, OdmowaAdresataLubTresciOdkladaOdRazuAInneIdaDalej) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0,
                          {"nikt@chlodnia.test", "ZAKAZANY", {}}));
    ASSERT_TRUE(zadanie(s.port(), "nikt@chlodnia.test", "ALARM! Komora 1"));
    ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ZAKAZANY temat"));
    ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ALARM! Komora 2"));
    const WynikNadawcy w = przebieg();
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_EQ(w.nieudane, 2);
    EXPECT_EQ(w.czekajace, 0);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_EQ(zadania("/nieudane").size(), 2);
    const auto m = s.wiadomosci();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), "ALARM! Komora 2");
    const QString l = log();
    EXPECT_TRUE(l.contains("do nikt@chlodnia.test odrzucony przez serwer")) << l.toStdString();
    EXPECT_TRUE(l.contains("550")) << l.toStdString();
    EXPECT_TRUE(l.contains("do kierownik@chlodnia.test odrzucony przez serwer")) << l.toStdString();
    EXPECT_TRUE(l.contains("554")) << l.toStdString();
}

// The relay's outage holds every task of it, new ones too: after its return they go in the order
// they were written, all in the pass of the first delivery, the oldest first although it failed most.
TEST_F(PonawianieZadan, ZadaniaPrzekaznikaIdaPoPowrocieWKolejnosciZapisuWJednymPrzebiegu) {
    const int port = wolnyPort();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(zadanie(port, "lvl0@chlodnia.test", "ALARM! Komora 3"));
    EXPECT_EQ(przebieg().sprobowane, 1);
    Zegar::ustaw(T0.addSecs(10));
    EXPECT_EQ(przebieg().sprobowane, 1);
    // The relay's pause is now 20 s; two more tasks are written meanwhile, and are held with the first.
    Zegar::ustaw(T0.addSecs(15));
    ASSERT_TRUE(zadanie(port, "lvl0@chlodnia.test", "Koniec alarmu Komora 3"));
    ASSERT_TRUE(zadanie(port, "lvl1@chlodnia.test", "Koniec alarmu Komora 6"));
    WynikNadawcy w = przebieg();
    EXPECT_EQ(w.sprobowane, 0);
    EXPECT_EQ(w.czekajace, 3);
    // The relay is still down when the pause ends: the oldest is tried, and the turn ends there.
    Zegar::ustaw(T0.addSecs(30));
    w = przebieg();
    EXPECT_EQ(w.sprobowane, 1);
    EXPECT_EQ(w.czekajace, 3);

    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, port));
    // Back, but the relay's pause is not over: nothing goes, not even the tasks that never failed.
    Zegar::ustaw(T0.addSecs(60));
    EXPECT_EQ(przebieg().sprobowane, 0);
    EXPECT_TRUE(s.wiadomosci().isEmpty());
    Zegar::ustaw(T0.addSecs(70));
    w = przebieg();
    EXPECT_EQ(w.wyslane, 3);
    EXPECT_EQ(w.czekajace, 0);
    QStringList tematy;
    for (const QJsonObject& m : s.wiadomosci()) tematy << m["temat"].toString();
    EXPECT_EQ(tematy, QStringList({"ALARM! Komora 3", "Koniec alarmu Komora 3", "Koniec alarmu Komora 6"}));
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_TRUE(QDir(folder() + "/.ponowienia").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(folder() + "/.ponowienia/przekazniki").entryList(QDir::Files).isEmpty());
}

// The order of writing: the file's modification time, then the numbers of the name as numbers
// ("9_59_59" before "10_0_0", which a text order reverses).
TEST_F(PonawianieZadan, KolejnoscZapisuCzasZmianyPlikuPotemLiczbyNazwy) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1"));
    const QDateTime zmiana = QDateTime::currentDateTime().addSecs(-60);
    struct Przypadek {
        const char* opis;
        int zmianaPierwszegoS;  // the first file's modification time against the second's
        QStringList tematy;     // in the order sent
    };
    const Przypadek przypadki[] = {
        {"ten sam czas zmiany: liczby nazwy", 0, {"pierwszy", "drugi"}},
        {"drugi zmieniony wcześniej: czas zmiany", 1, {"drugi", "pierwszy"}},
    };
    int przed = 0;
    for (const Przypadek& p : przypadki) {
        Zegar::ustaw(QDateTime(T0.date(), QTime(9, 59, 59)));
        ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "pierwszy"));
        Zegar::ustaw(QDateTime(T0.date(), QTime(10, 0, 0)));
        ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "drugi"));
        for (const QString& n : zadania()) {
            QFile f(folder() + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const bool pierwszy = n.startsWith("9_");
            ASSERT_TRUE(f.setFileTime(zmiana.addSecs(pierwszy ? p.zmianaPierwszegoS : 0), QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(przebieg().wyslane, 2) << p.opis;
        const auto m = s.czekajNa(przed + 2);
        QStringList tematy;
        for (int i = przed; i < m.size(); ++i) tematy << m[i]["temat"].toString();
        EXPECT_EQ(tematy, p.tematy) << p.opis;
        przed = int(m.size());
    }
}

// A recipient the relay refuses for now waits alone, for a pause of its own; the relay's other tasks
// go in the same pass, and it is tried again when its own pause is over.
TEST_F(PonawianieZadan, ChwilowaOdmowaAdresataDotyczyTylkoJegoZadania) {
    SerwerSMTPTestowy s;
    SerwerSMTPTestowy::Odmowy odmowy;
    odmowy.adresatChwilowo = "pelna@chlodnia.test";
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0, odmowy));
    ASSERT_TRUE(zadanie(s.port(), "pelna@chlodnia.test", "ALARM! Komora 1"));
    ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ALARM! Komora 2"));
    ASSERT_TRUE(zadanie(s.port(), "zmiana@chlodnia.test", "ALARM! Komora 3"));
    WynikNadawcy w = przebieg();
    EXPECT_EQ(w.wyslane, 2);
    EXPECT_EQ(w.czekajace, 1);
    EXPECT_EQ(w.nieudane, 0);
    ASSERT_EQ(zadania().size(), 1);
    const auto stan = CzytajStanPonowien(folder(), zadania()[0]);
    ASSERT_TRUE(stan);
    EXPECT_TRUE(stan->wlasna);
    EXPECT_TRUE(stan->blad.contains("450")) << stan->blad.toStdString();
    EXPECT_EQ(stan->nastepna, T0.addSecs(10));

    // Another task to the relay goes at once, past the one that waits for its own pause.
    Zegar::ustaw(T0.addSecs(5));
    ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ALARM! Komora 4"));
    w = przebieg();
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_EQ(w.sprobowane, 1);
    Zegar::ustaw(T0.addSecs(10));
    w = przebieg();
    EXPECT_EQ(w.sprobowane, 1);
    EXPECT_EQ(w.czekajace, 1);
    EXPECT_EQ(CzytajStanPonowien(folder(), zadania().value(0))->proby, 2);
    EXPECT_EQ(s.wiadomosci().size(), 3);
}

// The retry state cannot be written (a plain file where its folder should be): the pauses still grow
// and the day still ends, from memory, and the log says it once.
TEST_F(PonawianieZadan, StanNiezapisywalnyPauzaRosnieIDobaMijaZJednaLiniaLogu) {
    const int port = wolnyPort();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        QFile zwykly(folder() + "/.ponowienia");
        ASSERT_TRUE(zwykly.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(zadanie(port, "kierownik@chlodnia.test", "ALARM! Komora 1"));
    UstawieniaNadawcy u;
    u.plikCA = CertyfikatyTestowe::wspolne().ca();
    NadawcaZadan nadawca(folder());
    // A pass every 5 s for two minutes: tried at 0, 10, 30 and 70 s (pauses of 10, 20 and 40 s).
    QList<int> proby;
    for (int t = 0; t < 120; t += 5) {
        Zegar::ustaw(T0.addSecs(t));
        if (nadawca.przebieg(u).sprobowane > 0) proby << t;
    }
    EXPECT_EQ(proby, QList<int>({0, 10, 30, 70}));
    ASSERT_EQ(zadania().size(), 1);
    // A day after its first failure, its next try gives it up.
    Zegar::ustaw(T0.addSecs(24 * 3600));
    const WynikNadawcy w = nadawca.przebieg(u);
    EXPECT_EQ(w.nieudane, 1);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_EQ(zadania("/nieudane").size(), 1);
    const QString l = log();
    EXPECT_EQ(l.count(QString::fromUtf8("nie zapisano stanu ponowień")), 1) << l.toStdString();
    EXPECT_EQ(l.count("czeka na ponowienie"), 1) << l.toStdString();
    EXPECT_TRUE(l.contains(QString::fromUtf8("nie wysłany przez dobę"))) << l.toStdString();
    EXPECT_TRUE(QFileInfo(folder() + "/.ponowienia").isFile());
}

// The alarm notices of two recipients meet a temporary refusal; the end notices are written five
// seconds later, when the relay takes everything again. Each recipient gets its alarm notice first,
// each message once: a sender refused for now (4xx to MAIL FROM) holds the whole relay for its pause;
// a recipient or a message refused for now (4xx to RCPT, 4xx after the data) holds that recipient's
// end notice behind its alarm notice, while the other recipient's messages go at once.
TEST_F(PonawianieZadan, ChwilowaOdmowaNieDajeKoncowiWyprzedzicAlarmu) {
    using C = SerwerSMTPTestowy::Chwilowa;
    struct Przypadek {
        const char* opis;
        C rodzaj;
        bool przekaznika;  // the refusal is the relay's: nothing goes before its pause ends
        const char* odmowa;
    };
    const Przypadek przypadki[] = {
        {"451 do MAIL FROM", C::Nadawca, true, "451 MAIL"},
        {"450 do RCPT jednego adresata", C::Adresat, false, "450 RCPT"},
        {"451 po danych jednego adresata", C::PoDanych, false, "451 DATA"},
    };
    const QString x = "kierownik@chlodnia.test", y = "zmiana@chlodnia.test";
    int godzina = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QDateTime t0 = T0.addSecs(3600 * godzina++);
        SerwerSMTPTestowy s;
        SerwerSMTPTestowy::Odmowy o;
        o.sterowane = true;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0, o));
        ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, x));
        const auto tematy = [&](const QString& adresat) {
            QStringList t;
            for (const QJsonObject& m : s.wiadomosci())
                if (m["do"].toArray().first().toString() == adresat) t << m["temat"].toString();
            return t;
        };
        Zegar::ustaw(t0);
        ASSERT_TRUE(zadanie(s.port(), x, "ALARM! Komora 1"));
        ASSERT_TRUE(zadanie(s.port(), y, "ALARM! Komora 2"));
        WynikNadawcy w = przebieg();
        EXPECT_EQ(w.czekajace, p.przekaznika ? 2 : 1);
        EXPECT_EQ(tematy(y), p.przekaznika ? QStringList() : QStringList({"ALARM! Komora 2"}));
        ASSERT_EQ(s.odmowy().size(), 1) << s.odmowy().join(", ").toStdString();
        EXPECT_TRUE(s.odmowy()[0].startsWith(p.odmowa)) << s.odmowy()[0].toStdString();

        // The end notices, written once the relay takes everything again, before the alarm notice's
        // pause is over.
        Zegar::ustaw(t0.addSecs(5));
        ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, x, false));
        ASSERT_TRUE(zadanie(s.port(), x, "Koniec alarmu Komora 1"));
        ASSERT_TRUE(zadanie(s.port(), y, "Koniec alarmu Komora 2"));
        w = przebieg();
        EXPECT_TRUE(tematy(x).isEmpty());
        // Another recipient is not held by a refusal of one recipient.
        EXPECT_EQ(tematy(y), p.przekaznika ? QStringList() : QStringList({"ALARM! Komora 2", "Koniec alarmu Komora 2"}));

        Zegar::ustaw(t0.addSecs(10));
        w = przebieg();
        EXPECT_EQ(w.czekajace, 0);
        Zegar::ustaw(t0.addSecs(600));
        przebieg();
        EXPECT_EQ(tematy(x), QStringList({"ALARM! Komora 1", "Koniec alarmu Komora 1"}));
        EXPECT_EQ(tematy(y), QStringList({"ALARM! Komora 2", "Koniec alarmu Komora 2"}));
        EXPECT_EQ(s.wiadomosci().size(), 4);
        EXPECT_TRUE(zadania().isEmpty());
        EXPECT_TRUE(zadania("/nieudane").isEmpty());
    }
}

// The alarm notice refused for now all the time, at RCPT (its recipient) or after its data (its
// message): the end notice to the same recipient waits behind it for five minutes from its first
// refusal, not a moment less; then the alarm notice is tried once more, before it, and refused again
// it keeps waiting on its own pauses (shown as not yet delivered: its file stays) while the end notice
// is handed to the relay in the same pass.
TEST_F(PonawianieZadan, WstrzymanyAdresatDostajeNastepnyPoPieciuMinutach) {
    using C = SerwerSMTPTestowy::Chwilowa;
    const QString x = "kierownik@chlodnia.test";
    struct Przypadek {
        const char* opis;
        C rodzaj;
        QString czego;
        bool koniecDociera;  // the end notice is taken when its turn comes
    };
    const Przypadek przypadki[] = {
        {"450 do RCPT", C::Adresat, x, false},
        {"451 po danych alarmu", C::Temat, "ALARM!", true},
    };
    int godzina = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QDateTime t0 = T0.addSecs(3600 * godzina++);
        QDir(folder()).removeRecursively();
        SerwerSMTPTestowy s;
        SerwerSMTPTestowy::Odmowy o;
        o.sterowane = true;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0, o));
        ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, p.czego));
        Zegar::ustaw(t0);
        ASSERT_TRUE(zadanie(s.port(), x, "ALARM! Komora 1"));
        const QString alarm = zadania().value(0);
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        NadawcaZadan nadawca(folder());
        nadawca.przebieg(u);
        Zegar::ustaw(t0.addSecs(5));
        ASSERT_TRUE(zadanie(s.port(), x, "Koniec alarmu Komora 1"));
        // A pass every 5 s, as the program makes them; the end notice is handed over once the relay
        // has met more than the alarm notice's tries.
        int podanyW = -1;
        for (int t = 5; t <= 305 && podanyW < 0; t += 5) {
            Zegar::ustaw(t0.addSecs(t));
            nadawca.przebieg(u);
            const auto stan = CzytajStanPonowien(folder(), alarm);
            ASSERT_TRUE(stan) << t;
            if (s.odmowy().size() + s.wiadomosci().size() > stan->proby) podanyW = t;
        }
        EXPECT_EQ(podanyW, 300);
        QStringList tematy;
        for (const QJsonObject& m : s.wiadomosci()) tematy << m["temat"].toString();
        EXPECT_EQ(tematy, p.koniecDociera ? QStringList({"Koniec alarmu Komora 1"}) : QStringList());
        EXPECT_TRUE(zadania().contains(alarm));
        const auto stan = CzytajStanPonowien(folder(), alarm);
        ASSERT_TRUE(stan);
        EXPECT_TRUE(stan->wlasna);
        EXPECT_FALSE(stan->porzucony);
        EXPECT_EQ(stan->wlasnaOd, t0);
        // Tried at 0, 10, 30, 70 and 150 s on its own pauses, never held by anything, and at 300 s
        // when its hold lapsed; its pauses go on from there.
        EXPECT_EQ(stan->proby, 6);
        EXPECT_EQ(stan->ostatnia, t0.addSecs(300));
        EXPECT_EQ(stan->nastepna, t0.addSecs(600));
        // Mended: it goes at its next due time.
        ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, p.czego, false));
        Zegar::ustaw(stan->nastepna);
        nadawca.przebieg(u);
        EXPECT_TRUE(zadania().isEmpty());
        EXPECT_EQ(s.wiadomosci().size(), 2);
    }
}

// A recipient refused for now for a while, as a greylisting relay does (451 to RCPT) or after its
// message's data (451), its end notice written 5 s after its alarm notice, a pass every 5 s as the
// program makes them. Refused for up to 5 minutes, the person gets the alarm notice first and then the
// end notice, each once: on its own pauses (tries at 0, 10, 30, 70 and 150 s) while the relay took it
// by then, else at 300 s, when its hold over the end notice lapses, tried before it in the same pass.
// Refused longer, the alarm notice is refused once more at 300 s and the end notice is no longer held
// by it: it goes first, the alarm notice on its own next pause (600 s). Another recipient is never
// held.
TEST_F(PonawianieZadan, OdmowaDoPieciuMinutAlarmDocieraPrzedKoncem) {
    using C = SerwerSMTPTestowy::Chwilowa;
    const QString x = "kierownik@chlodnia.test", y = "zmiana@chlodnia.test";
    struct Przypadek {
        C rodzaj;
        int odmowaS;     // refused from 0 s until this moment
        int alarmW;      // when x's alarm notice reaches the relay
        int koniecW;     // when x's end notice does
        int odmow;       // refusals in all
    };
    // Refused for 400 s the alarm notice is tried at 0, 10, 30, 70, 150 and 300 s, its pause then 5
    // minutes; the end notice at 300 s, refused, and on its own pauses at 310, 330, 370 and 450 s.
    const Przypadek przypadki[] = {
        {C::SzaraLista, 150, 150, 150, 4}, {C::SzaraLista, 200, 300, 300, 5}, {C::SzaraLista, 250, 300, 300, 5},
        {C::SzaraLista, 290, 300, 300, 5}, {C::SzaraLista, 400, 600, 450, 10}, {C::PoDanych, 150, 150, 150, 4},
        {C::PoDanych, 200, 300, 300, 5},   {C::PoDanych, 250, 300, 300, 5},   {C::PoDanych, 290, 300, 300, 5},
        {C::PoDanych, 400, 600, 450, 10},
    };
    const QString alarm = "ALARM! Komora 1", koniec = "Koniec alarmu Komora 1";
    int godzina = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QString("%1 przez %2 s").arg(p.rodzaj == C::SzaraLista ? "451 do RCPT" : "451 po danych").arg(p.odmowaS).toStdString());
        const QDateTime t0 = T0.addSecs(3600 * godzina++);
        QDir(folder()).removeRecursively();
        SerwerSMTPTestowy s;
        SerwerSMTPTestowy::Odmowy o;
        o.sterowane = true;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0, o));
        ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, x));
        const auto tematy = [&](const QString& adresat) {
            QStringList t;
            for (const QJsonObject& m : s.wiadomosci())
                if (m["do"].toArray().first().toString() == adresat) t << m["temat"].toString();
            return t;
        };
        Zegar::ustaw(t0);
        ASSERT_TRUE(zadanie(s.port(), x, alarm));
        ASSERT_TRUE(zadanie(s.port(), y, "ALARM! Komora 2"));
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        u.wszystkieTeraz = true;
        NadawcaZadan nadawca(folder());
        // When each of x's messages reached the relay, and when y had both of its.
        std::map<QString, int> dotarl;
        int yOba = -1;
        for (int t = 0; t <= 700; t += 5) {
            Zegar::ustaw(t0.addSecs(t));
            if (t == p.odmowaS) ASSERT_TRUE(s.wlaczOdmowe(p.rodzaj, x, false));
            if (t == 5) {
                ASSERT_TRUE(zadanie(s.port(), x, koniec));
                ASSERT_TRUE(zadanie(s.port(), y, "Koniec alarmu Komora 2"));
            }
            nadawca.przebieg(u);
            u.wszystkieTeraz = false;
            for (const QString& m : tematy(x)) dotarl.emplace(m, t);
            if (yOba < 0 && tematy(y).size() == 2) yOba = t;
        }
        EXPECT_EQ(tematy(x).join(" | ").toStdString(),
                  (p.alarmW <= p.koniecW ? QStringList({alarm, koniec}) : QStringList({koniec, alarm})).join(" | ").toStdString());
        EXPECT_EQ(dotarl[alarm], p.alarmW);
        EXPECT_EQ(dotarl[koniec], p.koniecW);
        EXPECT_EQ(tematy(y), QStringList({"ALARM! Komora 2", "Koniec alarmu Komora 2"}));
        EXPECT_EQ(yOba, 5);
        EXPECT_TRUE(zadania().isEmpty());
        EXPECT_TRUE(zadania("/nieudane").isEmpty());
        // Every refusal was x's.
        const QStringList odmowy = s.odmowy();
        const QString kod = p.rodzaj == C::SzaraLista ? "451 RCPT " : "451 DATA ";
        EXPECT_EQ(odmowy.count(kod + x), odmowy.size()) << odmowy.join(", ").toStdString();
        EXPECT_EQ(odmowy.size(), p.odmow) << odmowy.join(", ").toStdString();
    }
}

// "nieudane" cannot be made (a plain file of that name): a task refused for good stays where it is,
// given up, is never handed to the relay again (also by a sender started anew, while its state can be
// written), and is moved aside at the first pass after the folder can be made. Where its state cannot
// be written either, the sender keeps it in memory and says so once.
TEST_F(PonawianieZadan, ZaniechanyBezFolderuNieudanychZostajeINieIdziePonownie) {
    for (const bool stanZapisywalny : {true, false}) {
        SCOPED_TRACE(stanZapisywalny ? "stan zapisany" : "stan w pamięci");
        QDir(folder()).removeRecursively();
        QFile::remove(dir_.path() + "/RaportEMAIL.txt");
        ASSERT_TRUE(QDir().mkpath(folder()));
        for (const QString& n : stanZapisywalny ? QStringList{"nieudane"} : QStringList{"nieudane", ".ponowienia"}) {
            QFile zwykly(folder() + "/" + n);
            ASSERT_TRUE(zwykly.open(QIODevice::WriteOnly));
        }
        SerwerSMTPTestowy s;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, 0,
                              {"nikt@chlodnia.test", {}, {}}));
        ASSERT_TRUE(zadanie(s.port(), "nikt@chlodnia.test", "ALARM! Komora 1"));
        const QString nazwa = zadania().value(0);
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        {
            NadawcaZadan nadawca(folder());
            Zegar::ustaw(T0);
            WynikNadawcy w = nadawca.przebieg(u);
            EXPECT_EQ(w.nieudane, 1);
            EXPECT_EQ(zadania(), QStringList({nazwa}));
            const auto stan = CzytajStanPonowien(folder(), nazwa);
            EXPECT_EQ(stan && stan->porzucony, stanZapisywalny);
            for (int t = 5; t <= 24 * 3600; t *= 3) {
                Zegar::ustaw(T0.addSecs(t));
                w = nadawca.przebieg(u);
                EXPECT_EQ(w.sprobowane, 0) << t;
                EXPECT_EQ(w.nieudane, 0) << t;
            }
            EXPECT_EQ(zadania(), QStringList({nazwa}));
        }
        if (stanZapisywalny) {
            // A sender started anew tries every waiting task at once: not this one.
            u.wszystkieTeraz = true;
            EXPECT_EQ(NadawcaZadan(folder()).przebieg(u).sprobowane, 0);
            u.wszystkieTeraz = false;
        }
        EXPECT_EQ(s.odmowy(), QStringList({"550 RCPT nikt@chlodnia.test"}));
        const QString l = log();
        EXPECT_EQ(l.count("zostaje w folderze jako zaniechany"), 1) << l.toStdString();
        EXPECT_TRUE(l.contains("nie można utworzyć folderu")) << l.toStdString();
        EXPECT_EQ(l.count(QString::fromUtf8("nie zapisano stanu ponowień")), stanZapisywalny ? 0 : 1) << l.toStdString();

        if (stanZapisywalny) {
            // The folder can be made now: moved at the next pass, its state gone.
            ASSERT_TRUE(QFile::remove(folder() + "/nieudane"));
            EXPECT_EQ(NadawcaZadan(folder()).przebieg(u).sprobowane, 0);
            EXPECT_TRUE(zadania().isEmpty());
            EXPECT_EQ(zadania("/nieudane"), QStringList({nazwa}));
            EXPECT_FALSE(CzytajStanPonowien(folder(), nazwa));
            EXPECT_EQ(s.odmowy().size(), 1);
        }
    }
}

// The task folder turns read-only with three alarm e-mails waiting (a file system remounted so after an
// I/O error): alone, and with the whole program folder, so that no state, no list beside the folder
// and no log line can be written there either. A pass every 5 s for a minute: each e-mail reaches the
// relay once, its file cannot be removed and that is said once per task (in the log, or on standard
// error where the log cannot be written), and the task is skipped from then on. What was sent is
// recorded in the list beside the folder, or where that cannot be written in the user's state folder:
// the monitoring program reads it there, and the sendrix program started twice meanwhile sends none
// of them again. Once the folder is writable again its first start removes the files and sends
// nothing, and no record is left; a task written later under one of those names goes.
TEST_F(PonawianieZadan, FolderTylkoDoOdczytuKazdyMailRazAPlikiIdaGdyZapisywalny) {
    if (const QString powod = FolderTylkoDoOdczytu::niedostepny(); !powod.isEmpty()) GTEST_SKIP() << powod.toStdString();
    const QStringList adresaci{"kierownik@chlodnia.test", "zmiana@chlodnia.test", "brygadzista@chlodnia.test"};
    for (const bool calyFolder : {false, true}) {
        SCOPED_TRACE(calyFolder ? "folder programu tylko do odczytu" : "folder zadań tylko do odczytu");
        QDir(folder()).removeRecursively();
        QFile::remove(dir_.path() + "/RaportEMAIL.txt");
        ASSERT_TRUE(ustawieniaSendrix());
        SerwerSMTPTestowy s;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1"));
        Zegar::ustaw(T0);
        for (const QString& a : adresaci) ASSERT_TRUE(zadanie(s.port(), a, "ALARM! " + a));
        const QStringList nazwy = zadania();
        ASSERT_EQ(nazwy.size(), 3);
        QFile pierwsze(folder() + "/" + nazwy[0]);
        ASSERT_TRUE(pierwsze.open(QIODevice::ReadOnly));
        const QByteArray trescPierwszego = pierwsze.readAll();
        pierwsze.close();
        QTemporaryDir wyjscie;
        ASSERT_TRUE(wyjscie.isValid());
        const QByteArray bledy = QFile::encodeName(wyjscie.filePath("stderr.txt"));
        const QString tylkoDoOdczytu = calyFolder ? dir_.path() : folder();
        // Checked in the child: a number says which check failed.
        const int kod = FolderTylkoDoOdczytu::wDziecku(tylkoDoOdczytu, [&]() -> int {
            const int fd = ::open(bledy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || ::dup2(fd, 2) < 0) return 1;
            UstawieniaNadawcy u;
            u.plikCA = CertyfikatyTestowe::wspolne().ca();
            u.wszystkieTeraz = true;
            if (const int minuta = minutaBezUsuniecia(u, nazwy); minuta != 0) return 1 + minuta;
            // What the monitoring program reads: the list beside the folder, or the user's.
            QStringList lista = WyslaneNieusuniete(folder());
            lista.sort();
            if (lista != nazwy) return 9;
            if (QFileInfo::exists(PlikWyslanychPozaFolderem(folder())) != calyFolder) return 10;
#ifdef PROGRAM_SENDRIX
            // Two starts of the program meanwhile read what was sent: nothing goes again.
            if (!sendrix() || !sendrix()) return 5;
#else
            u.wszystkieTeraz = true;
            if (NadawcaZadan(folder()).przebieg(u).sprobowane != 0) return 5;
#endif
            if (!FolderTylkoDoOdczytu::ustaw(tylkoDoOdczytu, false)) return 6;
            Zegar::ustaw(T0.addSecs(65));
#ifdef PROGRAM_SENDRIX
            return sendrix() ? 0 : 7;
#else
            const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
            return w.sprobowane == 0 && w.nieusuniete == 0 ? 0 : 8;
#endif
        });
        EXPECT_EQ(kod, 0);
        EXPECT_TRUE(zadania().isEmpty());
        QStringList tematy;
        for (const QJsonObject& m : s.wiadomosci()) tematy << m["temat"].toString();
        tematy.sort();
        QStringList oczekiwane;
        for (const QString& a : adresaci) oczekiwane << "ALARM! " + a;
        oczekiwane.sort();
        EXPECT_EQ(tematy, oczekiwane);
        QFile f(QString::fromLocal8Bit(bledy));
        const QString naBledy = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
        // The failure said where it could be: the log, or standard error.
        const QString l = log(), gdzie = calyFolder ? naBledy : l;
        for (const QString& n : nazwy) {
            EXPECT_EQ(gdzie.count(n + QString::fromUtf8(" wysłany do")), 1) << gdzie.toStdString();
            EXPECT_EQ(l.count(n + QString::fromUtf8(" (wysłany wcześniej) usunięty")), 1) << l.toStdString();
        }
        EXPECT_EQ(gdzie.count(QString::fromUtf8("nie można usunąć pliku")), 3) << gdzie.toStdString();
        EXPECT_EQ(gdzie.count(QString::fromUtf8("zadanie nie zostanie wysłane ponownie")), 3) << gdzie.toStdString();
        EXPECT_EQ(gdzie.count(QString::fromUtf8("nie zapisano stanu ponowień")), 1) << gdzie.toStdString();
        // The list beside the folder that could not be written, once; the starts after it found every
        // task recorded and wrote nothing.
        EXPECT_EQ(gdzie.count(QString::fromUtf8("nie zapisano listy wysłanych zadań ") + PlikWyslanychNieusunietych(folder())),
                  calyFolder ? 1 : 0)
            << gdzie.toStdString();
        if (!calyFolder) EXPECT_TRUE(naBledy.isEmpty()) << naBledy.toStdString();
        // Nothing of the records is left.
        EXPECT_FALSE(QFile::exists(PlikWyslanychNieusunietych(folder())));
        EXPECT_FALSE(QFile::exists(PlikWyslanychPozaFolderem(folder())));
        EXPECT_TRUE(QDir(folder() + "/.ponowienia").entryList(QDir::Files).isEmpty());

        // A later task under a name sent before is a task of its own: it goes.
        {
            QFile nowe(folder() + "/" + nazwy[0]);
            ASSERT_TRUE(nowe.open(QIODevice::WriteOnly));
            nowe.write(trescPierwszego);
        }
        Zegar::ustaw(T0.addSecs(3600));
#ifdef PROGRAM_SENDRIX
        ASSERT_TRUE(sendrix());
#else
        przebieg();
#endif
        EXPECT_EQ(s.wiadomosci().size(), 4);
        EXPECT_TRUE(zadania().isEmpty());
    }
}

// The list beside the task folder cannot be written while the sender cannot remove what it sent
// (nor write a state beside it): a folder in the list's place with the task folder read-only, or a
// sender user that may write nowhere in the program folder. Three e-mails over a minute of passes:
// each reaches the relay once; the list's failure is said once (a list that cannot be read is said
// as such and never replaced); what was sent is kept in the user's state folder, so a sender started
// anew sends nothing; once the sender may write, the files and that record go.
TEST_F(PonawianieZadan, ListaObokNiezapisywalnaLiniaRazZapisUUzytkownika) {
    if (const QString powod = FolderTylkoDoOdczytu::niedostepny(); !powod.isEmpty()) GTEST_SKIP() << powod.toStdString();
    if (const QString powod = InnyUzytkownik::niedostepny(); !powod.isEmpty()) GTEST_SKIP() << powod.toStdString();
    enum class Przeszkoda { FolderWMiejscuListy, UzytkownikBezZapisu };
    for (const Przeszkoda p : {Przeszkoda::FolderWMiejscuListy, Przeszkoda::UzytkownikBezZapisu}) {
        const bool folderListy = p == Przeszkoda::FolderWMiejscuListy;
        SCOPED_TRACE(folderListy ? "folder w miejscu listy" : "użytkownik bez prawa zapisu");
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
        QDir(folder()).removeRecursively();
        QDir().rmdir(PlikWyslanychNieusunietych(folder()));
        // The user's folders as a first run of the sender finds them: not there.
        QDir(stanUzytkownika_.path() + "/pavona").removeRecursively();
        QFile::remove(dir_.path() + "/RaportEMAIL.txt");
        SerwerSMTPTestowy s;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1"));
        Zegar::ustaw(T0);
        for (const char* a : {"kierownik@chlodnia.test", "zmiana@chlodnia.test", "brygadzista@chlodnia.test"})
            ASSERT_TRUE(zadanie(s.port(), a, QString("ALARM! ") + a));
        const QStringList nazwy = zadania();
        ASSERT_EQ(nazwy.size(), 3);
        // The CA and the log where the sender's user may read and write them.
        const QString ca = dir_.path() + "/ca.pem";
        QFile::remove(ca);
        ASSERT_TRUE(QFile::copy(CertyfikatyTestowe::wspolne().ca(), ca));
        ASSERT_EQ(::chmod(QFile::encodeName(ca).constData(), 0644), 0);
        {
            QFile l(dir_.path() + "/RaportEMAIL.txt");
            ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path() + "/RaportEMAIL.txt").constData(), 0666), 0);
        UstawieniaNadawcy u;
        u.plikCA = ca;
        u.wszystkieTeraz = true;
        const auto minuta = [&]() -> int {
            if (const int k = minutaBezUsuniecia(u, nazwy); k != 0) return k;
            QStringList poza = WyslaneNieusuniete(folder());
            poza.sort();
            if (poza != nazwy || !QFileInfo::exists(PlikWyslanychPozaFolderem(folder()))) return 3;
            // Started anew: nothing goes.
            u.wszystkieTeraz = true;
            const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
            return w.sprobowane == 0 && w.nieusuniete == 3 ? 0 : 4;
        };
        int kod = -1;
        if (folderListy) {
            ASSERT_TRUE(QDir().mkpath(PlikWyslanychNieusunietych(folder())));
            kod = FolderTylkoDoOdczytu::wDziecku(folder(), minuta);
        } else {
            for (const QString& n : nazwy) ASSERT_EQ(::chmod(QFile::encodeName(folder() + "/" + n).constData(), 0644), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);
            kod = InnyUzytkownik::wDziecku(stanUzytkownika_.path(), minuta);
            ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0700), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
        }
        EXPECT_EQ(kod, 0);
        EXPECT_EQ(s.wiadomosci().size(), 3);
        const QString lista = PlikWyslanychNieusunietych(folder());
        // Said once: as a list that cannot be written, or as one that cannot be read (and so is never
        // written over).
        EXPECT_EQ(linie(QString::fromUtf8("nie zapisano listy wysłanych zadań ") + lista).size(), folderListy ? 0 : 1)
            << log().toStdString();
        if (folderListy) {
            // Said by each start: the minute's and the one after it.
            EXPECT_EQ(linie(QString::fromUtf8("nie można odczytać zapisu stanu zadań: ") + lista).size(), 2) << log().toStdString();
        }
        EXPECT_EQ(linie(QString::fromUtf8("zadanie nie zostanie wysłane ponownie")).size(), 3) << log().toStdString();

        // Writable again (as this test's user): the files and the record outside the folder go.
        Zegar::ustaw(T0.addSecs(65));
        u.wszystkieTeraz = true;
        const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
        EXPECT_EQ(w.sprobowane, 0);
        EXPECT_TRUE(zadania().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(PlikWyslanychPozaFolderem(folder())));
        EXPECT_EQ(s.wiadomosci().size(), 3);
        QDir().rmdir(lista);
    }
}

// A task sent whose file cannot be removed, its own state and the list beside the folder there but
// unreadable (a folder in their place, a link to nothing), the task folder read-only: the first pass
// sends it once and keeps that in the user's state folder; each start after it reads that record,
// sends nothing and says on one line which records it could not read. Only when that record cannot be
// read either is the task sent again, and its lines say so: that it may have gone before, and that
// nothing could record it this time.
TEST_F(PonawianieZadan, NieczytelneZapisyWyslanegoInneCzytane) {
    if (const QString powod = FolderTylkoDoOdczytu::niedostepny(); !powod.isEmpty()) GTEST_SKIP() << powod.toStdString();
    for (const bool dowiazanie : {false, true}) {
        SCOPED_TRACE(dowiazanie ? "dowiązanie donikąd" : "folder w miejscu pliku");
        QDir(folder()).removeRecursively();
        QDir(PlikWyslanychNieusunietych(folder())).removeRecursively();
        QFile::remove(PlikWyslanychNieusunietych(folder()));
        QDir(PlikWyslanychPozaFolderem(folder())).removeRecursively();
        QFile::remove(PlikWyslanychPozaFolderem(folder()));
        QFile::remove(dir_.path() + "/RaportEMAIL.txt");
        // Unreadable in its place: nothing can be written there either.
        const auto nieczytelny = [&](const QString& plik) {
            if (dowiazanie) return QFile::link(dir_.path() + "/offline/" + QFileInfo(plik).fileName(), plik);
            return QDir().mkpath(plik);
        };
        SerwerSMTPTestowy s;
        ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1"));
        Zegar::ustaw(T0);
        ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ALARM! Komora 1"));
        const QString nazwa = zadania().value(0);
        const QString stan = folder() + "/.ponowienia/" + nazwa, lista = PlikWyslanychNieusunietych(folder()),
                      poza = PlikWyslanychPozaFolderem(folder());
        ASSERT_TRUE(nieczytelny(lista));
        ASSERT_TRUE(QDir().mkpath(folder() + "/.ponowienia"));
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        u.wszystkieTeraz = true;
        const int kod = FolderTylkoDoOdczytu::wDziecku(folder(), [&]() -> int {
            // Sent once; the list cannot be read, no state can be written: the record is the user's.
            if (NadawcaZadan(folder()).przebieg(u).wyslane != 1) return 1;
            if (!QFileInfo::exists(poza) || WyslaneNieusuniete(folder()) != QStringList{nazwa}) return 2;
            // Its state turns unreadable too.
            if (!FolderTylkoDoOdczytu::ustaw(folder(), false) || !nieczytelny(stan) ||
                !FolderTylkoDoOdczytu::ustaw(folder(), true))
                return 3;
            // Two starts: nothing goes again.
            for (int start = 0; start < 2; ++start) {
                Zegar::ustaw(T0.addSecs(60 * (start + 1)));
                const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
                if (w.sprobowane != 0 || w.nieusuniete != 1) return 4;
            }
            // No record can be read: it is sent again.
            if (!QFile::remove(poza) || !nieczytelny(poza)) return 5;
            Zegar::ustaw(T0.addSecs(300));
            return NadawcaZadan(folder()).przebieg(u).wyslane == 1 ? 0 : 6;
        });
        EXPECT_EQ(kod, 0);
        EXPECT_EQ(s.wiadomosci().size(), 2);

        const QStringList nieczytelne = linie(QString::fromUtf8("nie można odczytać zapisu stanu zadań: "));
        ASSERT_EQ(nieczytelne.size(), 4) << log().toStdString();
        // The first start: the list alone. The next two: the task's state and the list, on one line.
        // The last: all three.
        EXPECT_TRUE(nieczytelne[0].contains(lista) && !nieczytelne[0].contains(stan)) << nieczytelne[0].toStdString();
        for (int i : {1, 2})
            EXPECT_TRUE(nieczytelne[i].contains(lista) && nieczytelne[i].contains(stan) && !nieczytelne[i].contains(poza))
                << nieczytelne[i].toStdString();
        EXPECT_TRUE(nieczytelne[3].contains(lista) && nieczytelne[3].contains(stan) && nieczytelne[3].contains(poza))
            << nieczytelne[3].toStdString();
        const QStringList wyslane = linie(nazwa + QString::fromUtf8(" wysłany do"));
        ASSERT_EQ(wyslane.size(), 2) << log().toStdString();
        EXPECT_TRUE(wyslane[0].contains(QString::fromUtf8("zadanie nie zostanie wysłane ponownie"))) << wyslane[0].toStdString();
        EXPECT_TRUE(wyslane[1].contains(QString::fromUtf8("mógł już zostać wysłany wcześniej: nie można odczytać")) &&
                    wyslane[1].contains(poza))
            << wyslane[1].toStdString();
        EXPECT_TRUE(wyslane[1].contains(QString::fromUtf8("ponowne uruchomienie programu wyśle je ponownie")) &&
                    !wyslane[1].contains(QString::fromUtf8("nie zostanie wysłane ponownie")))
            << wyslane[1].toStdString();
        QDir(lista).removeRecursively();
        QFile::remove(lista);
        QDir(poza).removeRecursively();
        QFile::remove(poza);
    }
}

// Where the record kept outside the program folder goes: under $XDG_STATE_HOME when that is an
// absolute path, else under the home folder's ".local/state"; one file per program folder, the same
// however the folder is reached (a link to it), another for another folder.
TEST_F(PonawianieZadan, ZapisPozaFolderemWFolderzeStanuUzytkownika) {
    QTemporaryDir dom;
    ASSERT_TRUE(dom.isValid());
    const QByteArray domPrzed = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dom.path()));
    struct Przypadek {
        const char* xdg;  // nullptr: not set
        QString folder;
    };
    const Przypadek przypadki[] = {{"", dom.path() + "/.local/state"},
                                   {nullptr, dom.path() + "/.local/state"},
                                   {"wzgledny/stan", dom.path() + "/.local/state"},
                                   {"abs", stanUzytkownika_.path()}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.xdg ? p.xdg : "(unset)");
        if (!p.xdg)
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", QByteArray(p.xdg) == "abs" ? QFile::encodeName(stanUzytkownika_.path()) : QByteArray(p.xdg));
        EXPECT_EQ(FolderStanuUzytkownika(), p.folder);
        EXPECT_TRUE(PlikWyslanychPozaFolderem(folder()).startsWith(p.folder + "/pavona/sendrix/"))
            << PlikWyslanychPozaFolderem(folder()).toStdString();
    }
    ASSERT_TRUE(QFile::link(dir_.path(), dom.path() + "/program"));
    QTemporaryDir inny;
    ASSERT_TRUE(inny.isValid());
    EXPECT_EQ(PlikWyslanychPozaFolderem(dom.path() + "/program/EMAIL_SENDER"), PlikWyslanychPozaFolderem(folder()));
    EXPECT_NE(PlikWyslanychPozaFolderem(inny.path() + "/EMAIL_SENDER"), PlikWyslanychPozaFolderem(folder()));
    qputenv("HOME", domPrzed);
}

// The sender runs as a user that may read the task files but not delete them (their folder is not its
// to write, nor is a retry state there): each e-mail reaches the relay once over a minute of passes,
// the failure is said once per task, and a sender started anew reads from the list beside the folder
// what was sent and sends nothing. Once the folder is the sender's to write, the files go at the next
// pass, none sent.
TEST_F(PonawianieZadan, BezPrawaUsunieciaKazdyMailRazAPlikiIdaGdyWolno) {
    if (const QString powod = InnyUzytkownik::niedostepny(); !powod.isEmpty()) GTEST_SKIP() << powod.toStdString();
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1"));
    Zegar::ustaw(T0);
    ASSERT_TRUE(zadanie(s.port(), "kierownik@chlodnia.test", "ALARM! Komora 1"));
    ASSERT_TRUE(zadanie(s.port(), "zmiana@chlodnia.test", "ALARM! Komora 2"));
    const QStringList nazwy = zadania();
    ASSERT_EQ(nazwy.size(), 2);
    // Readable by the sender's user; the CA where it may read it.
    const QString ca = dir_.path() + "/ca.pem";
    ASSERT_TRUE(QFile::copy(CertyfikatyTestowe::wspolne().ca(), ca));
    for (const QString& n : nazwy) ASSERT_EQ(::chmod(QFile::encodeName(folder() + "/" + n).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ca).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
    UstawieniaNadawcy u;
    u.plikCA = ca;
    u.wszystkieTeraz = true;
    // Checked in the child: a number says which check failed.
    int kod = InnyUzytkownik::wDziecku(dir_.path(), [&]() -> int {
        if (const int minuta = minutaBezUsuniecia(u, nazwy); minuta != 0) return minuta;
        u.wszystkieTeraz = true;
        const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
        return w.sprobowane == 0 && w.nieusuniete == 2 ? 0 : 3;
    });
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(s.wiadomosci().size(), 2);

    if (InnyUzytkownik::jestRoot())
        ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), InnyUzytkownik::Uid, InnyUzytkownik::Gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    kod = InnyUzytkownik::wDziecku(dir_.path(), [&]() -> int {
        Zegar::ustaw(T0.addSecs(65));
        const WynikNadawcy w = NadawcaZadan(folder()).przebieg(u);
        return w.sprobowane == 0 && w.nieusuniete == 0 && zadania().isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(s.wiadomosci().size(), 2);
    EXPECT_TRUE(zadania().isEmpty());
    const QString l = log();
    for (const QString& n : nazwy) {
        EXPECT_EQ(l.count(n + QString::fromUtf8(" wysłany do")), 1) << l.toStdString();
        EXPECT_EQ(l.count(n + QString::fromUtf8(" (wysłany wcześniej) usunięty")), 1) << l.toStdString();
    }
    EXPECT_EQ(l.count(QString::fromUtf8("nie można usunąć pliku")), 2) << l.toStdString();
    EXPECT_FALSE(QFile::exists(PlikWyslanychNieusunietych(folder())));
}

#ifdef PROGRAM_SENDRIX
// The sender program started while the relay is down leaves the task waiting; started again after
// the relay is back, it delivers it at once, once.
TEST_F(PonawianieZadan, ProgramSendrixUruchomionyPonownieDoreczaCzekajaceRaz) {
    Zegar::systemowy();
    const int port = wolnyPort();
    ASSERT_GT(port, 0);
    {
        QFile ini(dir_.path() + "/ustawienia.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Parametry]\r\nPlikCAPoczty=" + CertyfikatyTestowe::wspolne().ca() + "\r\n").toUtf8());
    }
    ASSERT_TRUE(zadanie(port, "kierownik@chlodnia.test", "ALARM! Komora 1"));
    const auto sendrix = [&] {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PAVONA_HOME", dir_.path());
        p.setProcessEnvironment(e);
        p.start(PROGRAM_SENDRIX, {"--raz"});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    ASSERT_TRUE(sendrix());
    ASSERT_EQ(zadania().size(), 1);
    ASSERT_TRUE(CzytajStanPonowien(folder(), zadania()[0]));

    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", "Haslo-1", false, port));
    ASSERT_TRUE(sendrix());
    ASSERT_TRUE(sendrix());
    EXPECT_EQ(s.wiadomosci().size(), 1);
    EXPECT_TRUE(zadania().isEmpty());
    EXPECT_TRUE(zadania("/nieudane").isEmpty());
}
#endif
}  // namespace
