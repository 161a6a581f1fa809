// E-mail task files as the notification engine writes them, and their sender: the exact file
// layout, what a failed write leaves (nothing), the owner-only folder and files, no clash between
// files of one millisecond; the sender (in process and as the sendrix program) against a real
// STARTTLS server: sent files deleted, unreadable ones moved aside with the reason in the log, those
// the relay cannot take now left to wait, no password anywhere in the log; against a relay without
// STARTTLS only a task without a password is sent; the sender program ends in order on each stop
// signal.

#include "folderprogramu.h"
#include "kodowanie.h"
#include "nadawcazadan.h"
#include "obslugasygnalow.h"
#include "serwersmtptestowy.h"
#include "wspolne.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <csignal>
#include <sys/stat.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
class ZadaniaEmailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        FolderProgramu::ustaw(dir_.path());
    }
    void TearDown() override {
        Zegar::systemowy();
        FolderProgramu::ustaw(QString());
    }
    QString folder() const { return dir_.path() + "/EMAIL_SENDER"; }
    QStringList pliki(const QString& podfolder = QString()) const {
        return QDir(folder() + podfolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray czytaj(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString log() const { return Kodowanie::zPliku(czytaj(dir_.path() + "/RaportEMAIL.txt")); }
    // One pass of the sender over the folder, the server checked against the test CA.
    WynikNadawcy wyslijZadania() const {
        UstawieniaNadawcy u;
        u.plikCA = CertyfikatyTestowe::wspolne().ca();
        return WyslijZadania(folder(), u);
    }
    KontoPoczty konto(int port = 25, bool ssl = false) const {
        KontoPoczty k;
        k.SerwerPoczty = "127.0.0.1";
        k.UserNadawcy = "nadawca";
        k.AdresNadawcy = "alarmy@chlodnia.test";
        k.HasloNadawcy = QString::fromUtf8("Sekret-Zażółć");
        k.PortPoczty = QString::number(port);
        k.jestSSL = ssl;
        return k;
    }
    QTemporaryDir dir_;
};

TEST_F(ZadaniaEmailTest, UkladPlikuZadania) {
    Zegar::ustaw(QDateTime(QDate(2026, 5, 4), QTime(9, 5, 7, 42)));
    KontoPoczty k = konto();
    k.PortPoczty = " 587";
    k.jestSSL = true;
    const QStringList tresc{QString::fromUtf8("Pierwsza linia ż"), "", "Trzecia"};
    const auto p = ZapiszZadanieEmail(k, "kierownik@chlodnia.test", QString::fromUtf8("Temat ł"), &tresc);
    ASSERT_TRUE(p);
    EXPECT_TRUE(QFileInfo(*p).fileName().startsWith("9_5_7_42_")) << p->toStdString();
    EXPECT_TRUE(QFileInfo(*p).fileName().endsWith(".emt"));
    const QByteArray b = czytaj(*p);
    const QList<QByteArray> l = b.split('\n');
    ASSERT_GE(l.size(), 14);
    EXPECT_EQ(l[0], "[task]\r");
    EXPECT_EQ(l[1], "host=127.0.0.1\r");
    EXPECT_EQ(l[2], "username=nadawca\r");
    EXPECT_EQ(l[3], "usermail=alarmy@chlodnia.test\r");
    // The password is scrambled in the file and comes back whole.
    EXPECT_FALSE(b.contains("Sekret"));
    EXPECT_EQ(OdkodujHaslo(Kodowanie::zCp1250(l[4].mid(9).chopped(1))), k.HasloNadawcy);
    EXPECT_EQ(l[5], Kodowanie::naCp1250(QString::fromUtf8("subject=Temat ł\r")));
    EXPECT_EQ(l[6], "to=kierownik@chlodnia.test\r");
    EXPECT_EQ(l[7], "port=587\r");
    EXPECT_EQ(l[8], "SSL=1\r");
    EXPECT_EQ(l[9], "repeatcount=2 \r");
    EXPECT_EQ(l[10], "[body]\r");
    EXPECT_TRUE(b.endsWith(Kodowanie::naCp1250(QString::fromUtf8("[body]\r\nPierwsza linia ż\r\n\r\nTrzecia\r\n\r\n"))));

    const auto z = CzytajZadanieEmail(b);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->password, k.HasloNadawcy);
    EXPECT_EQ(z->port, 587);
    EXPECT_TRUE(z->ssl);
    EXPECT_EQ(z->repeatcount, 2);
    EXPECT_EQ(z->subject, QString::fromUtf8("Temat ł"));
    EXPECT_EQ(z->body, QString::fromUtf8("Pierwsza linia ż\r\n\r\nTrzecia"));
}

TEST_F(ZadaniaEmailTest, BezTresciIZZalacznikiem) {
    const auto bez = ZapiszZadanieEmail(konto(), "a@b.test", "T", nullptr);
    ASSERT_TRUE(bez);
    EXPECT_TRUE(czytaj(*bez).endsWith("SSL=0\r\nrepeatcount=2 \r\n[body]\r\n"));
    const QStringList t{"x"};
    const auto z = ZapiszZadanieEmail(konto(), "a@b.test", "T", &t, "/tmp/raport.csv");
    ASSERT_TRUE(z);
    EXPECT_TRUE(czytaj(*z).endsWith("repeatcount=2 \r\n[attachement]\r\n/tmp/raport.csv\r\n[body]\r\nx\r\n\r\n"));
    EXPECT_EQ(CzytajZadanieEmail(czytaj(*z))->zalacznik, "/tmp/raport.csv");
}

TEST_F(ZadaniaEmailTest, NieudanyZapisNieZostawiaPliku) {
    KontoPoczty k = konto();
    k.PortPoczty = "dwadziescia";
    QString blad;
    EXPECT_FALSE(ZapiszZadanieEmail(k, "a@b.test", "T", nullptr, {}, &blad));
    EXPECT_FALSE(blad.isEmpty());
    // A file where the folder should be: nothing can be written.
    FolderProgramu::ustaw(dir_.path() + "/inny");
    QDir().mkpath(dir_.path() + "/inny");
    QFile zawada(dir_.path() + "/inny/EMAIL_SENDER");
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    EXPECT_FALSE(ZapiszZadanieEmail(konto(), "a@b.test", "T", nullptr, {}, &blad));
    FolderProgramu::ustaw(dir_.path());
    EXPECT_TRUE(pliki().isEmpty());
}

TEST_F(ZadaniaEmailTest, TylkoWlascicielCzytaIZadenPlikNieZnika) {
    Zegar::ustaw(QDateTime(QDate(2026, 5, 4), QTime(9, 5, 7, 42)));  // every file in one millisecond
    QSet<QString> nazwy;
    qint64 poprzedni = 0;
    for (int i = 0; i < 200; ++i) {
        const auto p = ZapiszZadanieEmail(konto(), QString("a%1@b.test").arg(i), "T", nullptr);
        ASSERT_TRUE(p);
        nazwy << *p;
        struct stat s {};
        ASSERT_EQ(::stat(QFile::encodeName(*p).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0600u);
        // Written in a row, far within one tick of the file system's clock, each is stamped later than
        // the one before: the sender's writing order does not rest on the random part of the name.
        const qint64 zmiana = qint64(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
        EXPECT_GT(zmiana, poprzedni) << i;
        poprzedni = zmiana;
    }
    EXPECT_EQ(nazwy.size(), 200);
    EXPECT_EQ(pliki().size(), 200);  // no temporary file left
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
}

TEST_F(ZadaniaEmailTest, NadawcaWysylaUsuwaOdkladaNieczytelneIZostawiaCzekajace) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", QString::fromUtf8("Sekret-Zażółć")));
    // A port nobody listens on.
    QTcpServer zajety;
    ASSERT_TRUE(zajety.listen(QHostAddress::LocalHost));
    const int martwy = zajety.serverPort();
    zajety.close();

    const QStringList t{"Linia 1", "Linia 2"};
    ASSERT_TRUE(ZapiszZadanieEmail(konto(s.port()), "jeden@chlodnia.test", "Pierwszy", &t));
    ASSERT_TRUE(ZapiszZadanieEmail(konto(martwy), "dwa@chlodnia.test", "Drugi", &t));
    QFile zly(folder() + "/zly.emt");
    ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
    zly.write("to nie jest zadanie\r\n");
    zly.close();

    const WynikNadawcy w = wyslijZadania();
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_EQ(w.nieudane, 1);
    EXPECT_EQ(w.czekajace, 1);
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), "Pierwszy");
    EXPECT_EQ(m[0]["tresc"].toString(), "Linia 1\nLinia 2");
    EXPECT_EQ(m[0]["login"].toString(), "nadawca");
    EXPECT_EQ(m[0]["nadawca"].toString(), "alarmy@chlodnia.test");

    // The one the relay could not take waits where it was, with its retry state beside it.
    QStringList zostaly = pliki();
    zostaly.removeAll(".sendrix.lock");
    ASSERT_EQ(zostaly.size(), 1) << zostaly.join(",").toStdString();
    EXPECT_EQ(CzytajZadanieEmail(czytaj(folder() + "/" + zostaly[0]))->to, "dwa@chlodnia.test");
    const auto stan = CzytajStanPonowien(folder(), zostaly[0]);
    ASSERT_TRUE(stan);
    EXPECT_EQ(stan->proby, 1);
    EXPECT_EQ(pliki("/nieudane"), QStringList({"zly.emt"}));
    const QString l = log();
    EXPECT_TRUE(l.contains("jeden@chlodnia.test")) << l.toStdString();
    EXPECT_TRUE(l.contains("do dwa@chlodnia.test czeka na ponowienie")) << l.toStdString();
    EXPECT_TRUE(l.contains("zly.emt")) << l.toStdString();
    EXPECT_FALSE(l.contains("Sekret")) << l.toStdString();
}

// A plant's own relay without STARTTLS: the task without a password is sent in clear (no login);
// the task with a password is not sent at all (it waits for a relay that offers STARTTLS), and the
// log says why.
TEST_F(ZadaniaEmailTest, PrzekaznikBezSTARTTLSDostajeTylkoZadanieBezHasla) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::Jawny));
    KontoPoczty bezHasla = konto(s.port());
    bezHasla.HasloNadawcy.clear();
    const QStringList t{"ALARM!"};
    ASSERT_TRUE(ZapiszZadanieEmail(bezHasla, "jawny@chlodnia.test", "Bez hasla", &t));
    ASSERT_TRUE(ZapiszZadanieEmail(konto(s.port()), "haslo@chlodnia.test", "Z haslem", &t));
    const WynikNadawcy w = wyslijZadania();
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_EQ(w.czekajace, 1);
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), "Bez hasla");
    EXPECT_EQ(m[0]["login"].toString(), "");
    EXPECT_FALSE(m[0]["tls"].toBool());
    EXPECT_EQ(QDir(folder()).entryList({"*.emt"}, QDir::Files).size(), 1);
    const QString l = log();
    EXPECT_TRUE(l.contains(QString::fromUtf8("do haslo@chlodnia.test czeka na ponowienie: serwer nie przyjmuje STARTTLS")))
        << l.toStdString();
    EXPECT_FALSE(l.contains("Sekret")) << l.toStdString();
}

// Tasks an earlier version wrote with the maker's password (the built-in one, or the installation's in
// its place) for the login of a plant's STARTTLS relay: the relay gets the messages without a login.
TEST_F(ZadaniaEmailTest, HasloProducentaNieTrafiaDoInnegoSerwera) {
    QFile ini(dir_.path() + "/ustawienia.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Parametry]\r\nDomyslneHasloNadawcy=Instalacji-1\r\n");
    ini.close();
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS));
    ASSERT_TRUE(QDir().mkpath(FolderZadanEmail()));
    const char* const hasla[] = {"quarbenvitex", "Instalacji-1"};
    for (int i = 0; i < 2; ++i) {
        const QString tresc = QStringLiteral("[task]\r\nhost=127.0.0.1\r\nusername=sundrel\r\nusermail=alarmy@chlodnia.test"
                                             "\r\npassword=%1\r\nsubject=Zadanie %2\r\nto=x@chlodnia.test\r\nport=%3\r\n"
                                             "SSL=0\r\nrepeatcount=2 \r\n[body]\r\nALARM!\r\n\r\n")
                                  .arg(ZakodujHaslo(QString::fromLatin1(hasla[i])))
                                  .arg(i)
                                  .arg(s.port());
        QFile f(folder() + QStringLiteral("/1_2_3_%1_5.emt").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Kodowanie::naCp1250(tresc));
    }
    const WynikNadawcy w = wyslijZadania();
    EXPECT_EQ(w.wyslane, 2);
    const auto m = s.czekajNa(2);
    ASSERT_EQ(m.size(), 2);
    for (const auto& wiadomosc : m) {
        EXPECT_EQ(wiadomosc["login"].toString(), "");
        EXPECT_TRUE(wiadomosc["tls"].toBool());
    }
    // The maker's own account still gets its password.
    EXPECT_EQ(HasloDlaSerwera("mail.pavona.pl", "sundrel", "Instalacji-1"), "Instalacji-1");
    EXPECT_EQ(HasloDlaSerwera("127.0.0.1", "sundrel", "inne"), "inne");
}

#ifdef PROGRAM_SENDRIX
TEST_F(ZadaniaEmailTest, ProgramSendrixWysylaZadaniaZFolderuProgramu) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::SMTPS));
    QFile ini(dir_.path() + "/ustawienia.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Parametry]\r\nPlikCAPoczty=" + CertyfikatyTestowe::wspolne().ca() + "\r\n").toUtf8());
    ini.close();
    KontoPoczty k = konto(s.port(), true);
    k.HasloNadawcy.clear();
    const QStringList t{"Tresc"};
    ASSERT_TRUE(ZapiszZadanieEmail(k, "x@chlodnia.test", "Z programu", &t));
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("PAVONA_HOME", dir_.path());
    p.setProcessEnvironment(e);
    p.start(PROGRAM_SENDRIX, {"--raz"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), "Z programu");
    EXPECT_TRUE(QDir(folder()).entryList({"*.emt"}, QDir::Files).isEmpty());
}

// The sender that keeps looking at its folder ends in order on each stop signal, SIGHUP too, and
// leaves no lock behind; a second sender started beside a running one ends at once.
TEST_F(ZadaniaEmailTest, ProgramSendrixKonczySieNaSygnalZatrzymania) {
    for (int sygnal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sygnal);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PAVONA_HOME", dir_.path());
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(PROGRAM_SENDRIX, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(CzekajNaObslugeSygnalow(p.processId()));
        QProcess drugi;
        drugi.setProcessEnvironment(e);
        drugi.start(PROGRAM_SENDRIX, {});
        ASSERT_TRUE(drugi.waitForFinished(60000));
        EXPECT_EQ(drugi.exitCode(), 0);
        ASSERT_EQ(p.state(), QProcess::Running);
        ASSERT_EQ(::kill(p.processId(), sygnal), 0);
        const bool skonczony = p.waitForFinished(60000);  // a bound against a hang only
        if (!skonczony) p.kill();
        ASSERT_TRUE(skonczony);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(folder() + "/.sendrix.lock"));
    }
}
#endif
}  // namespace
