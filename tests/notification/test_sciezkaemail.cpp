// The whole e-mail path: a simulated QVT sensor polled by the real thread and intake crosses its upper
// limit; the engine writes task files for the general list at once, for the level-1 address after the
// level's minute and for both again when the temperature is back; the sendrix program delivers them
// to a loopback SMTP server over verified TLS with a login. With a CA that did not sign the server's
// certificate nothing is delivered, the tasks wait, and the log says why. An alarm e-mail written
// while the server is down waits, shows in the notification panel once its first minutes are over,
// and is delivered once by the sender started again after the server is back.

#include "stanowiskoprzyjecia.h"

#include "czekanie.h"
#include "nadawcazadan.h"
#include "nadzordoreczen.h"
#include "serwersmtptestowy.h"
#include "silnikpowiadomien.h"
#include "sygnalizacjaalarmow.h"
#include "wierszebazy.h"

#include <QLocale>
#include <QProcess>
#include <QTcpServer>

using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {
class SciezkaEmail : public StanowiskoPrzyjecia, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        StanowiskoPrzyjecia::SetUp();
        if (HasFatalFailure()) return;
        silnik = std::make_unique<SilnikPowiadomien>(*dm, *dm2, kolejka);
    }
    void TearDown() override {
        silnik.reset();
        QLocale::setDefault(QLocale::c());
        StanowiskoPrzyjecia::TearDown();
    }
    OtoczeniePrzyjecia otoczenie() override {
        OtoczeniePrzyjecia o;
        o.sprawdzPowiadomienia = [this](const ArgumentyPowiadomien& a) {
            silnik->SprawdzPowiadomieniaOAlarmach(a.nr, a.n.A1n, a.n.A2n, a.n.DRZn, a.n.TRn, a.czasOdczytu, a.d,
                                                  a.n.P1n, a.n.P2n, a.n.D1n, a.n.D2n);
        };
        return o;
    }
    bool cykl(const QDateTime& czas) {
        Zegar::ustaw(czas);
        bool koniec = false;
        TMyThread::Uruchom(true, 1, 0, polaczenie(QStringLiteral("DATAnew.gdb")), *odbiorDb, *most, stan,
                           [&] { koniec = true; });
        czekajAz([&] { return koniec; }, 30000, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return koniec;
    }
    // One pass of the sender program over the task folder.
    void sendrix() {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PAVONA_HOME", folder_.path());
        p.setProcessEnvironment(e);
        p.start(PROGRAM_SENDRIX, {"--raz"});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0);
    }
    QStringList wiersze(const QString& tekst) {
        const QStringList w = WierszeZapytania(baza.przegladanie(), tekst);
        baza.przegladanie().commit();
        return w;
    }
    QString plik(const QString& n) {
        QFile f(sciezka(n));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The sender's CA file and the general list of one address.
    void ustawieniaPoczty(const QString& ca) {
        QFile ini(sciezka("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Parametry]\r\nPlikCAPoczty=" + ca + "\r\n").toUtf8());
        QFile lista(sciezka("EmailA.txt"));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        lista.write("lista@chlodnia.test\r\n");
    }

    KolejkaSMS kolejka;
    std::unique_ptr<SilnikPowiadomien> silnik;
};

TEST_P(SciezkaEmail, AlarmPoziomIKoniecPrzezSerwerSMTP) {
    const bool dobreCA = GetParam();
    SerwerSMTPTestowy serwer;
    ASSERT_TRUE(serwer.uruchom(SerwerSMTPTestowy::Tryb::SMTPS, "nadawca", "Haslo!Poczty"));
    const auto& c = CertyfikatyTestowe::wspolne();
    ustawieniaPoczty(dobreCA ? c.ca() : c.obceCa());
    ASSERT_FALSE(HasFatalFailure());
    UstawieniaPowiadomien& u = silnik->ustawienia;
    u.WysylacPocztaAlarmy = true;
    u.konto.SerwerPoczty = "127.0.0.1";
    u.konto.PortPoczty = QString::number(serwer.port());
    u.konto.jestSSL = true;
    u.konto.UserNadawcy = "nadawca";
    u.konto.HasloNadawcy = "Haslo!Poczty";
    u.konto.AdresNadawcy = "alarmy@chlodnia.test";

    model->dodaj(1, RodzajPrzewodowy::QVT);
    czujnik(1, 1, 1);
    sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -5, ALARM_T_MAX = 26, COILEREJESTRACJA = 2, "
        "CZAS_TRWANIA_ALARMU = 1, ALARM1 = 0, BLEDNY_ZAPIS = 0, OSTATNIA_T = 20 where NR_CZUJNIKA = 1");
    sql("update POZIOMY_ALARMOW set OPOZNIENIE = 1 where NR_POZIOMU = 1");
    sql("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
        "(1, 1, 1, 'operator@chlodnia.test', '')");

    const QDateTime t0(QDate(2024, 6, 10), QTime(9, 0, 20));
    const int temperatury[] = {250, 265, 270, 272, 271, 250};  // tenths; 26.0 crossed at 09:01:20
    const int doreczone[] = {0, 0, 1, 1, 2, 4};                // messages the server holds after each cycle
    for (int i = 0; i < 6; ++i) {
        model->zmien(1, [&](UrzadzeniePrzewodowe& d) { d.slowa[0] = temperatury[i]; });
        ASSERT_TRUE(cykl(t0.addSecs(60 * i)));
        sendrix();
        if (dobreCA) {
            EXPECT_EQ(serwer.wiadomosci().size(), doreczone[i]) << "cycle " << i;
        }
        if (i == 3) {
            EXPECT_EQ(wiersze("select alarm, powiadomienie from wystapienia_alarmow"), QStringList({"2/0"}));
        }
    }
    // Handed over means written for the sender, whatever the sender then achieves.
    EXPECT_EQ(wiersze("select typ_wpisu, adresat, poziom, status from rejestr_pow order by nr_wew"),
              QStringList({"0/lista@chlodnia.test/0/0", "0//0/2", "0/operator@chlodnia.test/1/0", "0//1/2"}));
    EXPECT_EQ(wiersze("select count(*) from wystapienia_alarmow"), QStringList({"0"}));

    const QString log = plik("RaportEMAIL.txt");
    EXPECT_FALSE(log.contains("Haslo!Poczty"));
    if (!dobreCA) {
        // A server that cannot be trusted takes nothing; the tasks wait for it to be set right.
        EXPECT_TRUE(serwer.wiadomosci().isEmpty());
        EXPECT_EQ(QDir(sciezka("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files).size(), 4);
        EXPECT_TRUE(QDir(sciezka("EMAIL_SENDER/nieudane")).entryList({"*.emt"}, QDir::Files).isEmpty());
        EXPECT_TRUE(log.contains("certificate", Qt::CaseInsensitive)) << log.toStdString();
        return;
    }
    const auto m = serwer.wiadomosci();
    ASSERT_EQ(m.size(), 4);
    for (const auto& w : m) {
        EXPECT_TRUE(w["tls"].toBool());
        EXPECT_EQ(w["login"].toString(), "nadawca");
        EXPECT_EQ(w["od"].toString(), "alarmy@chlodnia.test");
    }
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "lista@chlodnia.test");
    EXPECT_EQ(m[0]["temat"].toString(), "PAVONASoft ALARM! c1  10.06.2024 09:02:20");
    EXPECT_EQ(m[0]["tresc"].toString(),
              "ALARM!\nTemperatura - przekroczenie\nALARM TEMPERATURY : \nLokalizacja: \nData: 10.06.2024\n"
              "Czas: 09:02:20\nCzujnik: c1 (Adres:0)\nAktualna temperatura: 27,0\nProg alarmowy: 26,0\n"
              "Przekroczony prog gorny");
    EXPECT_EQ(m[1]["do"].toArray().first().toString(), "operator@chlodnia.test");
    EXPECT_EQ(m[1]["temat"].toString(), "PAVONASoft ALARM!: c1  10.06.2024 09:04:20");
    // The level e-mail's block is dated with the alarm's start.
    EXPECT_TRUE(m[1]["tresc"].toString().contains("Czas: 09:02:20\nCzujnik: c1")) << m[1]["tresc"].toString().toStdString();
    QStringList konce{m[2]["do"].toArray().first().toString(), m[3]["do"].toArray().first().toString()};
    konce.sort();
    EXPECT_EQ(konce, QStringList({"lista@chlodnia.test", "operator@chlodnia.test"}));
    EXPECT_EQ(m[2]["temat"].toString(), "PavonaSOFT Koniec alarmu c1 10.06.2024 09:05:20");
    EXPECT_TRUE(m[2]["tresc"].toString().startsWith("Koniec alarmu\nALARM TEMPERATURY  \n\nLokalizacja: \n"))
        << m[2]["tresc"].toString().toStdString();
    EXPECT_TRUE(m[2]["tresc"].toString().contains("Aktualna temperatura: 25,0\n"));
    EXPECT_TRUE(QDir(sciezka("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files).isEmpty());
}

using SciezkaEmailPrzerwy = SciezkaEmail;

TEST_F(SciezkaEmailPrzerwy, MailAlarmuZPrzerwySerweraDoreczonyRazPoPowrocie) {
    int port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        port = s.serverPort();
    }
    ustawieniaPoczty(CertyfikatyTestowe::wspolne().ca());
    ASSERT_FALSE(HasFatalFailure());
    UstawieniaPowiadomien& u = silnik->ustawienia;
    u.WysylacPocztaAlarmy = true;
    u.konto.SerwerPoczty = "127.0.0.1";
    u.konto.PortPoczty = QString::number(port);
    u.konto.jestSSL = true;
    u.konto.AdresNadawcy = "alarmy@chlodnia.test";
    model->dodaj(1, RodzajPrzewodowy::QVT);
    czujnik(1, 1, 1);
    sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -5, ALARM_T_MAX = 26, COILEREJESTRACJA = 2, "
        "CZAS_TRWANIA_ALARMU = 0, ALARM1 = 0, BLEDNY_ZAPIS = 0, OSTATNIA_T = 20 where NR_CZUJNIKA = 1");
    SygnalizacjaAlarmow panel;
    NadzorDoreczen nadzor(kolejka, panel);

    // The alarm while the server is down: its task file waits for the sender.
    const QDateTime t0(QDate(2024, 6, 10), QTime(9, 0, 20));
    model->zmien(1, [](UrzadzeniePrzewodowe& d) { d.slowa[0] = 280; });
    ASSERT_TRUE(cykl(t0));
    ASSERT_TRUE(cykl(t0.addSecs(60)));
    const QStringList zadania = QDir(sciezka("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files);
    ASSERT_EQ(zadania.size(), 1);
    sendrix();
    ASSERT_EQ(QDir(sciezka("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files), zadania);
    ASSERT_TRUE(CzytajStanPonowien(sciezka("EMAIL_SENDER"), zadania[0]));
    nadzor.sprawdz();
    EXPECT_TRUE(panel.wpisy().isEmpty());
    Zegar::ustaw(t0.addSecs(60 + 5 * 60));
    nadzor.sprawdz();
    ASSERT_EQ(panel.wpisy().size(), 1);
    EXPECT_EQ(panel.wpisy()[0].komunikat1, QString::fromUtf8("Nie wysłano powiadomienia e-mail"));
    EXPECT_EQ(panel.wpisy()[0].komunikat2, "do 1 odbiorcy - ponawiane");

    // The server is back; the sender started again delivers it, once.
    SerwerSMTPTestowy serwer;
    ASSERT_TRUE(serwer.uruchom(SerwerSMTPTestowy::Tryb::SMTPS, QString(), QString(), false, port));
    sendrix();
    sendrix();
    const auto m = serwer.wiadomosci();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "lista@chlodnia.test");
    EXPECT_TRUE(m[0]["temat"].toString().startsWith("PAVONASoft ALARM! c1")) << m[0]["temat"].toString().toStdString();
    EXPECT_TRUE(QDir(sciezka("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files).isEmpty());
    nadzor.sprawdz();
    EXPECT_TRUE(panel.wpisy().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CA, SciezkaEmail, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "zaufane" : "obce"); });
}  // namespace
