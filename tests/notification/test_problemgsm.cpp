// The modem-failure notice sent in process by SMTP to the system address list over STARTTLS with a
// login, verified against the CA named in the settings; the switches that keep it from being sent.

#include "problemgsm.h"
#include "serwersmtptestowy.h"
#include "stanowiskopowiadomien.h"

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

TEST_F(ProblemGSMTest, PrzelacznikiWstrzymuja) {
    silnik->ustawienia.JestModem = true;
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 0);
    silnik->ustawienia.JestModem = false;
    silnik->ustawienia.WysylacPocztaAlarmy = false;
    EXPECT_EQ(WyslijMailProblemuGSM(*dm, silnik->ustawienia, silnik->teksty), 0);
    EXPECT_TRUE(serwer.wiadomosci().isEmpty());
}
}  // namespace
