// Alarm e-mail with the mail settings as shipped, but for the server, which the user set to the plant's
// own relay (a loopback SMTP server that asks no login, with or without STARTTLS): the real program
// polls a simulated sensor above its limit, writes the alarm's task, the sender program it started
// beside itself delivers it without a login, and the close writes no password into "Kerrowin.ini".
// The maker's password never reaches the relay, also where an earlier close stored it and the
// installation sets none in its place.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "serwersmtptestowy.h"
#include "wspolne.h"
#include "zastepczyprogram.h"


#ifndef PROGRAM_SENDRIX
#define PROGRAM_SENDRIX ""
#endif

namespace {
class AlarmPrzezPrzekaznik : public ProgramWFolderze {
protected:
    void SetUp() override {
        if (QString(PROGRAM_SENDRIX).isEmpty()) GTEST_SKIP() << "sender not built";
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The sender where the program starts it from (a copy, so that its process can be told apart).
        ASSERT_TRUE(QDir().mkpath(plik("EMAIL_SENDER")));
        ASSERT_TRUE(QFile::copy(PROGRAM_SENDRIX, plik("EMAIL_SENDER/sendrix")));
    }
    void TearDown() override {
        ProgramWFolderze::TearDown();
        for (const qint64 pid : ProcesyPliku(plik("EMAIL_SENDER/sendrix"))) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // The relay of the given kind; ustawienia and kerrowin: keys the files hold beside those the user set.
    // wzgledny: the program started from the folder above its own, with its folder's name as PAVONA_HOME.
    void doreczenieBezLogowania(SerwerSMTPTestowy::Tryb tryb, const QList<QPair<QString, QString>>& ustawienia,
                                const QList<QPair<QString, QString>>& kerrowin, bool wzgledny = false);
};
}  // namespace

void AlarmPrzezPrzekaznik::doreczenieBezLogowania(SerwerSMTPTestowy::Tryb tryb,
                                                  const QList<QPair<QString, QString>>& ustawienia,
                                                  const QList<QPair<QString, QString>>& kerrowin, bool wzgledny) {
    SerwerSMTPTestowy przekaznik;
    ASSERT_TRUE(przekaznik.uruchom(tryb));
    if (!ustawienia.isEmpty()) ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszKlucze("Parametry", ustawienia));
    if (!kerrowin.isEmpty()) ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", kerrowin));
    // What the user set: alarms by e-mail, the relay's address and port, the general list.
    ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                    .zapiszKlucze("Parametry", {{"WysylacPocztaAlarmy", "1"},
                                                {"SerwerPoczty", "127.0.0.1"},
                                                {"PortPoczty", QString::number(przekaznik.port())}}));
    {
        QFile lista(plik("EmailA.txt"));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        lista.write("lista@chlodnia.test\r\n");
    }
    model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 355; });
    sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, "
        "AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, CZAS_TRWANIA_ALARMU) "
        "values (1, 'Mroznia', 1, 0, 6, 1, 0, 1, 1, -30, 30, 0)");

    if (wzgledny) {
        const QFileInfo dom(dom_.path());
        QProcessEnvironment env = srodowisko();
        env.insert("PAVONA_HOME", dom.fileName());
        program_.setWorkingDirectory(dom.absolutePath());
        uruchom(program_, env, {});
    } else {
        uruchomProgram();
    }
    const QList<QJsonObject> m = przekaznik.czekajNa(1, 120000 * SkalaCzasuTestow());
    ASSERT_FALSE(m.isEmpty()) << raport().toStdString() << QString::fromUtf8([this] {
        QFile f(plik("RaportEMAIL.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }()).toStdString();
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "lista@chlodnia.test");
    EXPECT_TRUE(m[0]["temat"].toString().startsWith("PAVONASoft ALARM! Mroznia")) << m[0]["temat"].toString().toStdString();
    EXPECT_EQ(m[0]["login"].toString(), "");
    EXPECT_EQ(m[0]["tls"].toBool(), tryb != SerwerSMTPTestowy::Tryb::Jawny);

    EXPECT_EQ(zatrzymajProgram(), 0);
    // The settings were written at the close, the password among them: none.
    const PlikIni k(plik("Kerrowin.ini"));
    ASSERT_TRUE(k.maKlucz("Parametry", "HasloNadawcy"));
    EXPECT_EQ(OdkodujHaslo(k.czytajTekst("Parametry", "HasloNadawcy", "?")), "");
    EXPECT_EQ(k.czytajTekst("Parametry", "SerwerPoczty", ""), "127.0.0.1");
}

TEST_F(AlarmPrzezPrzekaznik, DeliveredWithoutLoginAndNoPasswordStored) {
    doreczenieBezLogowania(SerwerSMTPTestowy::Tryb::Jawny, {}, {});
}

// Started with a relative program folder from the folder above it: the sender it starts serves the
// same folder, not one of that name inside it.
TEST_F(AlarmPrzezPrzekaznik, DeliveredWhenStartedWithARelativeFolderFromAnotherFolder) {
    doreczenieBezLogowania(SerwerSMTPTestowy::Tryb::Jawny, {}, {}, true);
    EXPECT_FALSE(QFileInfo::exists(plik(QFileInfo(dom_.path()).fileName())));
}

// An earlier close stored the built-in password; the installation left its own in its place empty. A
// relay that offers STARTTLS gets no login (the sender trusts the test CA), one that offers none gets
// the message in clear without a login.
namespace {
QList<QPair<QString, QString>> HasloProducentaZapisaneDawniej() { return {{"HasloNadawcy", ZakodujHaslo("quarbenvitex")}}; }
QList<QPair<QString, QString>> BezHaslaInstalacji() {
    return {{"DomyslneHasloNadawcy", ""}, {"PlikCAPoczty", CertyfikatyTestowe::wspolne().ca()}};
}
}  // namespace

TEST_F(AlarmPrzezPrzekaznik, TheMakersPasswordStoredEarlierReachesNoStartTlsRelay) {
    doreczenieBezLogowania(SerwerSMTPTestowy::Tryb::STARTTLS, BezHaslaInstalacji(), HasloProducentaZapisaneDawniej());
}

TEST_F(AlarmPrzezPrzekaznik, TheMakersPasswordStoredEarlierReachesNoPlainRelay) {
    doreczenieBezLogowania(SerwerSMTPTestowy::Tryb::Jawny, BezHaslaInstalacji(), HasloProducentaZapisaneDawniej());
}
