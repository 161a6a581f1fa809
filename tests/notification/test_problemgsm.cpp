// The modem-failure notice sent in process by SMTP to the system address list over STARTTLS with a
// login, verified against the CA named in the settings; to a relay without STARTTLS only without a
// password; the switches that keep it from being sent;
// and the whole road from a SIM that is not ready on the simulated modem to the server, on a worker
// thread that leaves the GUI thread free.

#include "czekanie.h"
#include "problemgsm.h"
#include "serwersmtptestowy.h"
#include "stanowiskopowiadomien.h"
#include "sterownikgsm.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"


namespace {
class ProblemGSMTest : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(serwer.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS, "nadawca", QString::fromUtf8("Hasło 1")));
        QFile ini(sciezka("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Parametry]\r\nPlikCAPoczty=" + CertyfikatyTestowe::wspolne().ca() + "\r\n").toUtf8());
        ini.close();
        UstawieniaPowiadomien& u = silnik->ustawienia;
        u.konto.PortPoczty = QString::number(serwer.port());
        u.konto.UserNadawcy = "nadawca";
        u.konto.HasloNadawcy = QString::fromUtf8("Hasło 1");
        adres(1, 0, 0, "sys1@x.test");
        adres(2, 0, 2, "sys2@x.test");
        adres(3, 0, 9, "bezpoziomu@x.test");  // level 9 does not exist
        adres(4, 1, 0, "czujnik@x.test");     // not the system list
    }
    SerwerSMTPTestowy serwer;
};

TEST_F(ProblemGSMTest, DoListySystemowejPrzezSMTP) {
    Zegar::ustaw(T0);
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 2);
    const auto m = serwer.czekajNa(2);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "sys1@x.test");
    EXPECT_EQ(m[1]["do"].toArray().first().toString(), "sys2@x.test");
    EXPECT_EQ(m[0]["temat"].toString(), "ALARM!: Brak komunikacji z modulem GSM  2.03.2026 08:00:00");
    EXPECT_EQ(m[0]["tresc"].toString(), "Brak komunikacji z modulem GSM   : ");
    EXPECT_EQ(m[0]["login"].toString(), "nadawca");
    EXPECT_TRUE(m[0]["tls"].toBool());
    QFile log(sciezka("RaportEMAIL.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString l = QString::fromUtf8(log.readAll());
    EXPECT_EQ(l.count(": OK "), 2);
    EXPECT_FALSE(l.contains(QString::fromUtf8("Hasło")));
}

// A relay without STARTTLS: with the sender's password nothing is sent and the log says why;
// without a password the notice goes in clear, with no login, the login name left as shipped too (the
// built-in password is the maker's server's alone).
TEST_F(ProblemGSMTest, PrzekaznikBezSTARTTLSTylkoBezHasla) {
    Zegar::ustaw(T0);
    SerwerSMTPTestowy jawny;
    ASSERT_TRUE(jawny.uruchom(SerwerSMTPTestowy::Tryb::Jawny));
    silnik->ustawienia.konto.PortPoczty = QString::number(jawny.port());
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 0);
    EXPECT_TRUE(jawny.wiadomosci().isEmpty());
    {
        QFile log(sciezka("RaportEMAIL.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString l = QString::fromUtf8(log.readAll());
        EXPECT_EQ(l.count(": ERROR serwer nie przyjmuje STARTTLS"), 2) << l.toStdString();
        EXPECT_FALSE(l.contains(QString::fromUtf8("Hasło"))) << l.toStdString();
    }
    silnik->ustawienia.konto.HasloNadawcy.clear();
    silnik->ustawienia.konto.UserNadawcy = DomyslnyUzytkownikPoczty();
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 2);
    const auto m = jawny.czekajNa(2);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0]["temat"].toString(), "ALARM!: Brak komunikacji z modulem GSM  2.03.2026 08:00:00");
    EXPECT_EQ(m[0]["login"].toString(), "");
    EXPECT_FALSE(m[0]["tls"].toBool());
}

TEST_F(ProblemGSMTest, PrzelacznikiWstrzymuja) {
    silnik->ustawienia.JestModem = true;
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 0);
    silnik->ustawienia.JestModem = false;
    silnik->ustawienia.WysylacPocztaAlarmy = false;
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 0);
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
}
TEST_F(ProblemGSMTest, SIMBezREADYWysylaPowiadomienieZWatkuRoboczego) {
    modemsim::SymulatorGSM sim;
    sim.ustawPin("SIM PIN");
    UstawUrzadzeniePortu(0, sim.sciezkaPortu());
    TForm3 gsm(*dm, kolejka);
    gsm.interwaly.pompa = 3600000;
    gsm.interwaly.problem = 10;
    WysylkaProblemuGSM wysylka;
    bool rozpoczeta = false, trwaPoPowrocie = false;
    gsm.ProblemGSM = [&] {
        rozpoczeta = wysylka.wyslij(*dm, silnik->ustawienia, silnik->teksty);
        // The pause after every address keeps the worker busy: the call came back before the end.
        trwaPoPowrocie = wysylka.trwa();
    };
    gsm.SprawdzPin();
    ASSERT_TRUE(czekajAz([&] { return rozpoczeta; }, 30000));
    EXPECT_TRUE(trwaPoPowrocie);
    EXPECT_EQ(sim.komendy(), std::vector<QByteArray>({"AT+CPIN?"}));
    // A second failure while the first notice is on its way sends nothing more.
    EXPECT_FALSE(wysylka.wyslij(*dm, silnik->ustawienia, silnik->teksty));
    const auto m = serwer.czekajNa(2);
    wysylka.czekaj();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "sys1@x.test");
    EXPECT_EQ(m[1]["tresc"].toString(), "Brak komunikacji z modulem GSM   : ");
    EXPECT_EQ(wysylka.przyjete(), 2);
    EXPECT_FALSE(wysylka.trwa());
    WyczyscMapePortow();
}

TEST_F(ProblemGSMTest, SerwerNiedostepnyNieBlokujeIKonczySieBledemWLogu) {
    silnik->ustawienia.konto.PortPoczty = "1";  // nothing listens there
    WysylkaProblemuGSM wysylka;
    wysylka.pauzaMs = 0;
    ASSERT_TRUE(wysylka.wyslij(*dm, silnik->ustawienia, silnik->teksty));
    wysylka.czekaj();
    EXPECT_EQ(wysylka.przyjete(), 0);
    QFile log(sciezka("RaportEMAIL.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count(": ERROR "), 2);
}
}  // namespace
