// The GSM modem driver against the modem simulator on a real pseudo-terminal, with the notification
// engine and its register on a real database: the exact bytes of a send, the day's limit and its
// reset at midnight, no prompt, a text that says "OK", a rejected order behind which others go on,
// refused numbers, and the SIM check. A modem that cannot send at all (every text refused, a SIM
// waiting for its PIN, the port gone) keeps every order, rests a growing pause on the settable clock
// and sends each once when it recovers, the panel meanwhile showing what waits; the queue's file
// carries orders across a restart, also one that could not be read at the start; a late confirmation
// raises only the alarm its order was made for.

#include "czekanie.h"
#include "innyuzytkownikbazy.h"
#include "nadzordoreczen.h"
#include "stanowiskopowiadomien.h"
#include "sterownikgsm.h"
#include "sygnalizacjaalarmow.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "wzorzecbazy.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class SterownikGSM : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        sim = std::make_unique<modemsim::SymulatorGSM>();
        UstawUrzadzeniePortu(0, sim->sciezkaPortu());
        nowySterownik();
    }
    // The driver as the program makes it (again, after a restart).
    void nowySterownik() {
        gsm.reset();
        gsm = std::make_unique<TForm3>(*dm, kolejka);
        gsm->ustawienia.WysylacGSM = true;
        // Steps are driven by the test; the time-outs stay long enough for a loaded machine.
        gsm->interwaly.pompa = 3600000;
        gsm->interwaly.zakonczProces = 20;
        gsm->PotwierdzWyslanieSMSA = [this](const RozkazSMS& r, bool udane) {
            potwierdzenia << QString("%1:%2").arg(r.telefon).arg(udane);
            silnik->PotwierdzWyslanieSMSA(r, udane);
        };
        gsm->OdrzucenieSMS = [this](const RozkazSMS& r) {
            odrzucenia << r.telefon;
            silnik->OdrzucenieSMS(r);
        };
        gsm->PrzeterminowanieSMS = [this](const RozkazSMS& r) {
            odrzucenia << "doba " + r.telefon;
            silnik->PrzeterminowanieSMS(r.nr_czuj, r.etap);
        };
        gsm->ProblemGSM = [this] { ++problemy; };
    }
    void TearDown() override {
        gsm.reset();
        sim.reset();
        WyczyscMapePortow();
        Wspolne::LogGSMWlaczony = false;
        StanowiskoPowiadomien::TearDown();
    }

    // Runs the GUI loop until the condition holds; the bound only guards against a hang.
    bool czekaj(const std::function<bool()>& warunek, int msMax = 30000) { return czekajAz(warunek, msMax, 5); }
    // The simulator reads the line on its own thread: bytes the driver wrote just before it closed
    // the port (the ESC of a time-out) may not have been taken yet when the step ends.
    bool modemOdebralNaKoncu(const QByteArray& koniec) {
        return czekaj([&] { return sim->odebraneBajty().endsWith(koniec); }, 10000);
    }
    // One pump step and the whole dialogue it starts.
    void krok() {
        gsm->TimerSprawdzanieTimer();
        ASSERT_TRUE(czekaj([this] { return gsm->trybPracy == TTrybGSM::tgStop; }));
        ASSERT_TRUE(czekaj([this] { return !gsm->portOtwarty(); }));
    }
    // The clock moved to when the driver's pause is over (never back), then one step.
    void krokPoPrzerwie() {
        if (gsm->nastepnaProba().isValid() && gsm->nastepnaProba() > Zegar::teraz()) Zegar::ustaw(gsm->nastepnaProba());
        krok();
    }
    // The pause the driver took after its last step, in seconds.
    qint64 przerwa() const {
        return gsm->nastepnaProba().isValid() ? std::max<qint64>(0, Zegar::teraz().secsTo(gsm->nastepnaProba())) : -1;
    }
    QStringList logSystemu() {
        QFile f(sciezka("RaportSystem.txt"));
        QStringList w;
        if (f.open(QIODevice::ReadOnly))
            for (const QString& l : Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)) w << l;
        return w;
    }
    int rozkaz(const QString& telefon, const QString& tresc, int nrCzuj = 1, int a1 = 2) {
        RozkazSMS r;
        r.telefon = telefon;
        r.tresc = tresc;
        r.temat = tresc;
        r.nr_czuj = nrCzuj;
        r.a1 = a1;
        return kolejka.dopisz(r);
    }
    // "count/yyyymmdd/hour" of the day's counter.
    QString licznik() {
        return wiersze("select ilesms_sms, extract(year from dzien_sms) * 10000 + extract(month from dzien_sms) * 100 + "
                       "extract(day from dzien_sms), extract(hour from dzien_sms) from konfiguracja")
            .join(";");
    }

    std::unique_ptr<modemsim::SymulatorGSM> sim;
    std::unique_ptr<TForm3> gsm;
    QStringList potwierdzenia;
    QStringList odrzucenia;
    int problemy = 0;
};

// ---- one alarm SMS, byte for byte, under the ways a modem and its line behave ----

struct Linia {
    const char* nazwa;
    bool echo;
    int dodac13;
    bool dziel;
    QByteArray przedWynikiem;
};

class SterownikGSMLinia : public SterownikGSM, public ::testing::WithParamInterface<Linia> {};

TEST_P(SterownikGSMLinia, AlarmDajeDokladneKomendyJedenSMSWierszeRejestruILicznikDnia) {
    const Linia p = GetParam();
    sim->ustawEcho(p.echo);
    modemsim::Usterki u;
    u.dzielOdpowiedzi = p.dziel;
    u.przedWynikiem = p.przedWynikiem;
    sim->ustawUsterki(u);
    gsm->ustawienia.Dodac13GSM = p.dodac13;
    adres(1, 1, 0, "", "500 100-300");
    wywolaj(0, 2);
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    const QByteArray tresc = kolejka.rozkazy().front().tresc.toLatin1();

    krok();

    const QByteArray kon = p.dodac13 ? "\r\n" : "\r";
    EXPECT_EQ(sim->odebraneBajty(), "AT+CMGF=1" + kon + "AT+CMGS=\"500100300\"" + kon + tresc + "\x1A");
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "500100300");
    EXPECT_EQ(sim->wyslane()[0].tekst, tresc);
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(potwierdzenia, QStringList({"500 100-300:1"}));
    EXPECT_EQ(rejestr(), QStringList({"1/500 100-300/0/0", "1//0/2"}));
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    EXPECT_EQ(licznik(), "1/20260302/0");
}

INSTANTIATE_TEST_SUITE_P(
    Modem, SterownikGSMLinia,
    ::testing::Values(Linia{"echo_wlaczone", true, 0, false, {}}, Linia{"bez_echa", false, 0, false, {}},
                      Linia{"komendy_konczone_CR_LF", true, 1, false, {}},
                      Linia{"odpowiedzi_po_jednym_bajcie", true, 0, true, {}},
                      Linia{"niezamowione_linie_przed_wynikiem", true, 0, false, "\r\n+CMTI: \"SM\",3\r\n\r\nRING\r\n"}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- the day's limit ----

TEST_F(SterownikGSM, LimitDniaOdrzucaTrzeciBezZapisuDoModemuALicznikZerujeSieOPolnocy) {
    gsm->ustawienia.IleDzienGSM = 2;
    rozkaz("600100001", "jeden");
    rozkaz("600100002", "dwa");
    rozkaz("600100003", "trzy");
    krok();
    krok();
    ASSERT_EQ(sim->wyslane().size(), 2u);
    const QByteArray przed = sim->odebraneBajty();
    krok();
    EXPECT_EQ(sim->odebraneBajty(), przed);  // nothing written for the dropped one
    EXPECT_EQ(sim->wyslane().size(), 2u);
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(potwierdzenia, QStringList({"600100001:1", "600100002:1", "600100003:0"}));
    EXPECT_EQ(rejestr(), QStringList({"1//0/2", "1//0/2", "1//0/5"}));
    EXPECT_EQ(licznik(), "2/20260302/0");

    // Still the same day a second before midnight: dropped; just after it: sent and counted anew.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59)));
    rozkaz("600100004", "cztery");
    krok();
    EXPECT_EQ(sim->wyslane().size(), 2u);
    Zegar::ustaw(QDateTime(QDate(2026, 3, 3), QTime(0, 0, 1)));
    rozkaz("600100005", "piec");
    krok();
    ASSERT_EQ(sim->wyslane().size(), 3u);
    EXPECT_EQ(sim->wyslane()[2].numer, "600100005");
    EXPECT_EQ(licznik(), "1/20260303/0");
}

// ---- faults of the modem ----

TEST_F(SterownikGSM, BrakMonituDajeESCIRozkazWracaPrzyNastepnymKroku) {
    gsm->interwaly.monit = 500;
    modemsim::Usterki u;
    u.bezMonitu = 1;
    sim->ustawUsterki(u);
    rozkaz("600100001", "alarm");
    krok();
    EXPECT_TRUE(modemOdebralNaKoncu("AT+CMGS=\"600100001\"\r\x1B"));
    EXPECT_TRUE(czekaj([this] { return sim->anulowane() == 1; }, 10000));
    EXPECT_TRUE(sim->wyslane().empty());
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    EXPECT_TRUE(potwierdzenia.isEmpty());
    krok();
    EXPECT_EQ(sim->wyslane().size(), 1u);
    EXPECT_TRUE(kolejka.rozkazy().empty());
}

TEST_F(SterownikGSM, WynikBezOKPoCMGSDajeESCIRozkazZostaje) {
    gsm->interwaly.poCMGS = 500;
    modemsim::Usterki u;
    u.cmgsBezOK = 1;
    sim->ustawUsterki(u);
    rozkaz("600100001", "alarm");
    krok();
    EXPECT_TRUE(modemOdebralNaKoncu("alarm\x1A\x1B"));
    EXPECT_EQ(kolejka.rozkazy().size(), 1u);
    EXPECT_TRUE(potwierdzenia.isEmpty());
    EXPECT_EQ(licznik().section('/', 0, 0), "0");
}

TEST_F(SterownikGSM, TekstZawierajacyOKWysylanyRazZEchemIBez) {
    for (bool echo : {true, false}) {
        for (const QString& tekst : {QStringLiteral("Komora 1: OK"), QStringLiteral("OK")}) {
            SCOPED_TRACE((echo ? "echo " : "bez echa ") + tekst.toStdString());
            sim->wyczyscZapis();
            potwierdzenia.clear();
            sim->ustawEcho(echo);
            rozkaz("600100001", tekst);
            krok();
            ASSERT_EQ(sim->wyslane().size(), 1u);
            EXPECT_EQ(sim->wyslane()[0].tekst, tekst.toLatin1());
            EXPECT_TRUE(kolejka.rozkazy().empty());
            EXPECT_EQ(potwierdzenia, QStringList({"600100001:1"}));
            EXPECT_FALSE(sim->odebraneBajty().contains('\x1B'));
        }
    }
}

TEST_F(SterownikGSM, ZawszeOdrzucanyNieZatrzymujeKolejnegoIOdpadaPoTrzechProbach) {
    Wspolne::LogGSMWlaczony = true;
    modemsim::Usterki u;
    u.odrzucajNumer = "600666666";
    sim->ustawUsterki(u);
    rozkaz("600666666", "zly", 1, 2);
    rozkaz("600100002", "dobry", 0, 0);
    krok();  // rejected, behind the good one
    ASSERT_EQ(kolejka.rozkazy().size(), 2u);
    EXPECT_EQ(kolejka.rozkazy().front().telefon, "600100002");
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100002");
    krok();
    EXPECT_EQ(kolejka.rozkazy().size(), 1u);
    krok();  // the third rejection drops it
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(odrzucenia, QStringList({"600666666"}));
    EXPECT_EQ(potwierdzenia, QStringList({"600100002:1"}));
    EXPECT_EQ(rejestr(), QStringList({"1//0/1"}));  // the status message has no sensor, no row
    EXPECT_EQ(licznik().section('/', 0, 0), "1");    // rejections are not counted
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("600666666"));
    krok();  // an empty queue: the driver polls the SIM, sends no more texts
    EXPECT_EQ(sim->wyslane().size(), 1u);
}

// A text the network refuses, queued while the modem refused every text: the refusals of that spell
// count as one, so after the repair it is given up only once it was refused twice more while another
// text went out.
TEST_F(SterownikGSM, OdmowyZCzasuOdmawianiaWszystkiegoLiczaSieRazPrzyPorzuceniu) {
    modemsim::Usterki u;
    u.odrzucajNumer = "600666666";
    u.bladCMS = -1;
    sim->ustawUsterki(u);
    rozkaz("600666666", "zly", 1, 2);
    rozkaz("600100002", "dobry", 0, 0);
    for (int i = 0; i < 4; ++i) krokPoPrzerwie();
    ASSERT_EQ(kolejka.rozkazy().size(), 2u);
    EXPECT_TRUE(sim->wyslane().empty());

    u.bladCMS = 0;
    sim->ustawUsterki(u);
    krokPoPrzerwie();  // refused, behind the good one
    krokPoPrzerwie();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100002");
    krokPoPrzerwie();  // refused once while another went out: it stays
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    EXPECT_TRUE(odrzucenia.isEmpty());
    krokPoPrzerwie();  // and again: given up
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(odrzucenia, QStringList({"600666666"}));
    EXPECT_EQ(sim->wyslane().size(), 1u);
}

// ---- the query poll while the queue is empty ----

TEST_F(SterownikGSM, PustaKolejkaCzytaSlotJedenIKasujeOdebranaWiadomosc) {
    QStringList pytania;
    gsm->AnalizujPytaniePrzezSMS = [&](const QString& odp) { pytania << odp; };
    krok();  // an empty slot: read, nothing deleted
    EXPECT_EQ(sim->komendy(), std::vector<QByteArray>({"AT+CMGF=1", "AT+CPMS=\"SM\"", "AT+CMGR=1"}));
    EXPECT_TRUE(pytania.isEmpty());

    // A text holding "OK" on a line of its own is handed over whole, not cut at it.
    sim->wyczyscZapis();
    sim->wlozSms(1, {"+48600100200", QDateTime(QDate(2026, 3, 2), QTime(7, 59, 0)), "Mroznia 2\r\nOK\r\nstan?"});
    krok();
    EXPECT_EQ(sim->komendy(),
              std::vector<QByteArray>({"AT+CMGF=1", "AT+CPMS=\"SM\"", "AT+CMGR=1", "AT+CMGD=1"}));
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_TRUE(pytania[0].contains("+48600100200"));
    EXPECT_TRUE(pytania[0].endsWith("stan?\r\nOK"));
    EXPECT_FALSE(sim->jestSms(1));
    EXPECT_TRUE(sim->wyslane().empty());
}

// ---- phone numbers ----

TEST(NumerGSM, ZnakiRozdzielajaceUsunieteNumerNigdyNieObciety) {
    EXPECT_EQ(NormalizujNumerGSM("+48 600-100 200"), QString("+48600100200"));
    EXPECT_EQ(NormalizujNumerGSM("(22) 123.45.67"), QString("221234567"));
    EXPECT_EQ(NormalizujNumerGSM("0048/600\t100200"), QString("0048600100200"));
    const QString dlugi(40, QLatin1Char('9'));
    EXPECT_EQ(NormalizujNumerGSM(dlugi), dlugi);
}

class SterownikGSMNumer : public SterownikGSM, public ::testing::WithParamInterface<const char*> {};

TEST_P(SterownikGSMNumer, NumerZeZnakiemSterujacymOdrzuconyINicNieTrafiaDoModemu) {
    rozkaz(QString::fromLatin1(GetParam()), "alarm");
    rozkaz("600100002", "nastepny", 0, 0);
    krok();
    EXPECT_TRUE(sim->odebraneBajty().isEmpty());
    EXPECT_EQ(rejestr(), QStringList({"1//0/1"}));
    EXPECT_EQ(odrzucenia.size(), 1);
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray tekst = log.readAll();
    EXPECT_TRUE(tekst.contains("odrzucony numer"));
    EXPECT_EQ(tekst.count('\n'), 1);  // the number cannot break the log into lines
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100002");
}

INSTANTIATE_TEST_SUITE_P(Numery, SterownikGSMNumer,
                         ::testing::Values("600\"100", "600100\r\nAT+CMGD=1", "600\n100", "600\x1a", "600\x1b", "",
                                           "600abc"));

// ---- the SIM check and the modem settings command ----

TEST_F(SterownikGSM, SIMBezREADYDajePowiadomienieOAwariiREADYNie) {
    gsm->interwaly.problem = 50;
    gsm->SprawdzPin();
    ASSERT_TRUE(czekaj([this] { return gsm->trybPracy == TTrybGSM::tgStop; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QCoreApplication::processEvents();
    EXPECT_EQ(problemy, 0);
    EXPECT_EQ(sim->komendy(), std::vector<QByteArray>({"AT+CPIN?"}));

    sim->ustawPin("SIM PIN");
    gsm->SprawdzPin();
    ASSERT_TRUE(czekaj([this] { return problemy == 1; }));

    modemsim::Usterki u;
    u.cisza = true;
    sim->ustawUsterki(u);
    gsm->interwaly.krok = 300;
    gsm->SprawdzPin();  // no answer at all: at once
    ASSERT_TRUE(czekaj([this] { return problemy == 2; }));
}

TEST_F(SterownikGSM, SprawdzenieSIMCzekaNaKoniecWysylki) {
    modemsim::Usterki u;
    u.dzielOdpowiedzi = true;
    sim->ustawUsterki(u);
    rozkaz("600100001", "alarm");
    gsm->TimerSprawdzanieTimer();
    gsm->SprawdzPin();  // falls due in the middle of the send
    ASSERT_TRUE(czekaj([this] { return sim->komendy().size() >= 3 && gsm->trybPracy == TTrybGSM::tgStop; }));
    EXPECT_EQ(sim->komendy(), std::vector<QByteArray>({"AT+CMGF=1", "AT+CMGS=\"600100001\"", "AT+CPIN?"}));
    EXPECT_EQ(sim->wyslane().size(), 1u);
    EXPECT_TRUE(kolejka.rozkazy().empty());
}

TEST_F(SterownikGSM, KonfiguracjaModemuZatrzymujeTimeryIZwalniaPort) {
    gsm->uruchom();
    EXPECT_TRUE(gsm->pompaAktywna());
    rozkaz("600100001", "alarm");
    gsm->TimerSprawdzanieTimer();
    ASSERT_TRUE(gsm->portOtwarty());
    // The modem has heard the dialogue's first command before the stop cuts it.
    ASSERT_TRUE(czekaj([this] { return !sim->komendy().empty(); }));
    gsm->zatrzymaj();
    EXPECT_FALSE(gsm->pompaAktywna());
    EXPECT_FALSE(gsm->portOtwarty());
    // The settings window can now open the same port.
    PortPosix p;
    EXPECT_TRUE(p.otworz(sim->sciezkaPortu(), 9600, UstawieniaPortu{}));
    p.zamknij();
    const size_t komendy = sim->komendy().size();

    // While the window is open the driver stays stopped: the hourly check falling due opens no port
    // and arms nothing; it is made when the driver starts again, and the order still queued goes out
    // after it.
    gsm->SprawdzPin();
    QCoreApplication::processEvents();
    EXPECT_FALSE(gsm->portOtwarty());
    EXPECT_FALSE(gsm->pompaAktywna());
    EXPECT_EQ(gsm->trybPracy, TTrybGSM::tgStop);
    EXPECT_EQ(sim->komendy().size(), komendy);
    gsm->interwaly.pompa = 50;
    gsm->uruchom();
    EXPECT_EQ(gsm->trybPracy, TTrybGSM::tgSprawdzPIN);
    ASSERT_TRUE(czekaj([this] { return sim->wyslane().size() == 1 && kolejka.rozkazy().empty(); }));
    std::vector<QByteArray> k = sim->komendy();
    k.erase(k.begin(), k.begin() + long(komendy));
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(k.front(), "AT+CPIN?");
    EXPECT_EQ(std::count(k.begin(), k.end(), QByteArray("AT+CPIN?")), 1);
}

TEST_F(SterownikGSM, PINNigdyWLoguGSM) {
    Wspolne::LogGSMWlaczony = true;
    modemsim::Usterki u;
    u.cisza = true;
    sim->ustawUsterki(u);
    gsm->SprawdzPin();
    // A late echo of the settings window's PIN entry is the only line the driver gets.
    sim->wyslijNiezamowione("\r\nAT+CPIN=\"4321\"\r\n");
    ASSERT_TRUE(czekaj([this] { return gsm->trybPracy == TTrybGSM::tgStop; }));
    QFile log(sciezka("RaportGSM.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray tekst = log.readAll();
    EXPECT_TRUE(tekst.contains("AT+CPIN"));
    EXPECT_FALSE(tekst.contains("4321"));
}

// ---- a modem that cannot send at all ----

// Every text refused for four steps: nothing is dropped, no level rises, the steps are spaced by a
// growing pause, and a step before its pause is over writes nothing; after the repair each order
// goes out once and its confirmation raises its alarm.
TEST_F(SterownikGSM, OdmowaKazdegoTekstuTrzymaRozkazyZRosnacaPrzerwaIWysylaRazPoNaprawie) {
    adres(1, 1, 0, "", "600100200");
    wywolaj(0, 2);
    rozkaz("600100999", "status", 0, 0);
    ASSERT_EQ(kolejka.rozkazy().size(), 2u);
    modemsim::Usterki u;
    u.bladCMS = -1;
    sim->ustawUsterki(u);
    QList<qint64> przerwy;
    for (int i = 0; i < 4; ++i) {
        krokPoPrzerwie();
        przerwy << przerwa();
    }
    EXPECT_EQ(przerwy, (QList<qint64>{0, 20, 40, 80}));
    EXPECT_EQ(gsm->awarieZRzedu(), 4);
    EXPECT_EQ(kolejka.rozkazy().size(), 2u);
    EXPECT_TRUE(odrzucenia.isEmpty());
    EXPECT_TRUE(potwierdzenia.isEmpty());
    EXPECT_TRUE(sim->wyslane().empty());
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));
    const QByteArray przed = sim->odebraneBajty();
    krok();  // the pause is not over
    EXPECT_EQ(sim->odebraneBajty(), przed);

    sim->ustawUsterki({});
    krokPoPrzerwie();
    krokPoPrzerwie();
    krokPoPrzerwie();  // an empty queue: a query poll
    ASSERT_EQ(sim->wyslane().size(), 2u);
    QStringList numery{sim->wyslane()[0].numer, sim->wyslane()[1].numer};
    numery.sort();
    EXPECT_EQ(numery, QStringList({"600100200", "600100999"}));
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(gsm->awarieZRzedu(), 0);
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    EXPECT_TRUE(odrzucenia.isEmpty());
}

// A SIM that waits for its PIN past the first minutes: the hourly check raises the failure notice,
// the order stays first (the PIN is not the text's fault), the panel shows it waiting with one line
// in the system log, and once the SIM is ready it goes out once and the entry goes.
TEST_F(SterownikGSM, SIMCzekajacyNaPINPonadPierwszeMinutyPotemSMSWyslanyRaz) {
    SygnalizacjaAlarmow panel;
    NadzorDoreczen nadzor(kolejka, panel);
    sim->ustawPin("SIM PIN");
    gsm->interwaly.problem = 50;
    adres(1, 1, 0, "", "600100200");
    wywolaj(0, 2);
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    gsm->SprawdzPin();
    ASSERT_TRUE(czekaj([this] { return problemy == 1; }));
    while (Zegar::teraz() < T0.addSecs(6 * 60)) {
        krokPoPrzerwie();
        nadzor.sprawdz();
    }
    EXPECT_TRUE(sim->wyslane().empty());
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    EXPECT_EQ(kolejka.rozkazy().front().odrzucenia, 0);
    EXPECT_TRUE(odrzucenia.isEmpty());
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));
    EXPECT_GE(gsm->awarieZRzedu(), 4);
    ASSERT_EQ(panel.wpisy().size(), 1);
    EXPECT_EQ(panel.wpisy()[0].komunikat1, QString::fromUtf8("Nie wysłano powiadomienia SMS"));
    EXPECT_EQ(panel.wpisy()[0].komunikat2, "do 1 odbiorcy - ponawiane");
    EXPECT_EQ(logSystemu().filter("Nie wys").size(), 1) << logSystemu().join("\n").toStdString();
    EXPECT_TRUE(sim->komendy().back().startsWith("AT+CMGS=")) << sim->komendy().back().toStdString();

    // The PIN entered: the SIM answers it is ready, and the order goes at the next step.
    sim->ustawPin("READY");
    gsm->SprawdzPin();
    ASSERT_TRUE(czekaj([this] { return gsm->trybPracy == TTrybGSM::tgStop && !gsm->portOtwarty(); }));
    EXPECT_EQ(gsm->awarieZRzedu(), 0);
    krok();
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100200");
    nadzor.sprawdz();
    EXPECT_TRUE(panel.wpisy().isEmpty());
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    EXPECT_EQ(problemy, 1);
}

// The modem's port gone for longer than a day: orders wait through it and are given up only when
// the failure has lasted a day; the engine's level stays, so an alarm that still lasts is offered
// again.
TEST_F(SterownikGSM, PortNiedostepnyPrzezDobeRozkazZaniechanyBezPodniesieniaPoziomu) {
    adres(1, 1, 0, "", "600100200");
    wywolaj(0, 2);
    UstawUrzadzeniePortu(0, sciezka("brak-modemu"));
    for (int i = 0; i < 10; ++i) krokPoPrzerwie();
    EXPECT_EQ(przerwa(), 300);
    Zegar::ustaw(T0.addSecs(24 * 3600 - 60));
    krok();
    EXPECT_EQ(kolejka.rozkazy().size(), 1u);
    Zegar::ustaw(T0.addSecs(24 * 3600));
    krokPoPrzerwie();
    EXPECT_TRUE(kolejka.rozkazy().empty());
    ASSERT_EQ(kolejka.porzucone().size(), 1u);
    EXPECT_EQ(odrzucenia, QStringList({"doba 600100200"}));
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));
    EXPECT_EQ(rejestr(), QStringList({"1/600100200/0/0", "1//0/1"}));
}

// ---- the queue across a restart ----

// An e-mail raised the alarm to level 0 and its SMS waits; the program ends before the modem sends
// it. After the restart the order is read back and sent once; the engine queues no second one, and
// a restart after the send finds nothing to send.
TEST_F(SterownikGSM, RozkazZapisanyPrzedRestartemWysylanyRazPoNim) {
    ASSERT_TRUE(kolejka.powiazZPlikiem(sciezka("KolejkaSMS.json")));
    plik("EmailA.txt", {"lista@x.test"});
    plik("SMSn.txt", {"600100100"});
    wywolaj(0, 2);
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    ASSERT_EQ(rozkazy().size(), 1);

    const auto restart = [&] {
        gsm.reset();
        ASSERT_TRUE(kolejka.powiazZPlikiem(sciezka("KolejkaSMS.json")));
        nowySilnik();
        nowySterownik();
    };
    restart();
    ASSERT_EQ(rozkazy().size(), 1);
    wywolaj(1, 2);  // the alarm goes on: its order is there already
    EXPECT_EQ(rozkazy().size(), 1);
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100100");
    EXPECT_EQ(potwierdzenia, QStringList({"600100100:1"}));

    restart();
    EXPECT_TRUE(kolejka.rozkazy().empty());
    krok();
    wywolaj(2, 2);
    krok();
    EXPECT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(rejestr().filter("1/600100100").size(), 1);
}

// ---- a queue file that cannot be read at the start ----

struct NieczytelnaKolejka {
    const char* nazwa;
    enum Rodzaj { BezPrawaOdczytu, Folder, DowiazanieBezCelu } rodzaj;
};

class SterownikGSMNieczytelnaKolejka : public SterownikGSM, public ::testing::WithParamInterface<NieczytelnaKolejka> {};

// The program ends with an alarm SMS to the list's number and a status SMS waiting in the queue's file;
// at the next start the file cannot be read (no read right for the program's user, a folder or a link
// to a share that is offline in its place). It is left as it is, said in one log line and a panel
// entry while it lasts; the alarm goes on, so its SMS is queued anew and sent, and a new order is
// kept in memory, the file not written. Once the file can be read its orders go first, but not the
// alarm SMS already sent: its recipients are marked told. Every number gets its SMS once.
TEST_P(SterownikGSMNieczytelnaKolejka, PozostawionaPowiedzianaAJejRozkazyINoweWyslaneRazGdyDaSieOdczytac) {
    const NieczytelnaKolejka n = GetParam();
    if (n.rodzaj == NieczytelnaKolejka::BezPrawaOdczytu && InnyUzytkownik::jestRoot()) {
        POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI();
    }
    const QString plikKolejki = sciezka("KolejkaSMS.json");
    const QString udzial = sciezka("udzial/KolejkaSMS.json");
    const auto bajty = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nieczytelny>");
    };
    ASSERT_TRUE(kolejka.powiazZPlikiem(plikKolejki));
    plik("SMSn.txt", {"600100100"});
    wywolaj(0, 2);
    RozkazSMS status;
    status.telefon = "600900900";
    status.tresc = status.temat = "Status systemu";
    kolejka.dopisz(status);
    ASSERT_EQ(rozkazy().size(), 2);
    const QByteArray tresc = bajty(plikKolejki);
    ASSERT_TRUE(tresc.contains("600900900"));

    // The program ends with both waiting; at its next start the file cannot be read.
    gsm.reset();
    switch (n.rodzaj) {
    case NieczytelnaKolejka::BezPrawaOdczytu:
        ASSERT_EQ(::chmod(QFile::encodeName(plikKolejki).constData(), 0200), 0);
        break;
    case NieczytelnaKolejka::Folder:
        ASSERT_TRUE(QFile::rename(plikKolejki, sciezka("odlozona.json")));
        ASSERT_TRUE(QDir().mkpath(plikKolejki + "/stare"));
        break;
    case NieczytelnaKolejka::DowiazanieBezCelu:
        ASSERT_TRUE(QDir().mkpath(sciezka("przeniesiona")));
        ASSERT_TRUE(QFile::rename(plikKolejki, sciezka("przeniesiona/KolejkaSMS.json")));
        ASSERT_TRUE(QFile::link(udzial, plikKolejki));
        break;
    }
    const auto naMiejscu = [&] {
        switch (n.rodzaj) {
        case NieczytelnaKolejka::BezPrawaOdczytu: {
            ::chmod(QFile::encodeName(plikKolejki).constData(), 0600);
            const bool taSama = bajty(plikKolejki) == tresc;
            ::chmod(QFile::encodeName(plikKolejki).constData(), 0200);
            return taSama;
        }
        case NieczytelnaKolejka::Folder:
            return QFileInfo(plikKolejki + "/stare").isDir() &&
                   QDir(plikKolejki).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size() == 1;
        case NieczytelnaKolejka::DowiazanieBezCelu:
            return QFileInfo(plikKolejki).isSymLink() && QFile::symLinkTarget(plikKolejki) == udzial &&
                   !QFileInfo::exists(udzial);
        }
        return false;
    };
    SygnalizacjaAlarmow panel;
    QStringList juzWyslane;
    kolejka.juzWyslany = [&](const RozkazSMS& r) {
        juzWyslane << r.telefon;
        silnik->PotwierdzWyslanieSMSA(r, true);
    };
    EXPECT_FALSE(kolejka.powiazZPlikiem(plikKolejki));
    kolejka.ustawPanel(&panel);
    nowySilnik();
    nowySterownik();
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_TRUE(QDir(sciezka("")).entryList({"*.uszkodzony-*"}, QDir::AllEntries | QDir::System).isEmpty());
    const QStringList l = logSystemu().filter("Kolejka SMS:");
    ASSERT_EQ(l.size(), 1) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromUtf8("Kolejka SMS: plik %1 nie daje się odczytać (").arg(plikKolejki)))
        << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromUtf8("mogą w nim czekać SMS")));
    ASSERT_EQ(panel.wpisy().size(), 1);
    EXPECT_EQ(panel.wpisy()[0].komunikat1, "Nieczytelny plik KolejkaSMS.json");
    EXPECT_TRUE(panel.wpisy()[0].komunikat2.endsWith(QString::fromUtf8("mogą w nim czekać SMS do wysłania")))
        << panel.wpisy()[0].komunikat2.toStdString();

    // The alarm goes on: nobody was told, so its SMS is queued again and goes out.
    wywolaj(1, 2);
    ASSERT_EQ(rozkazy().size(), 1);
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "600100100");
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    RozkazSMS nowy;
    nowy.telefon = "600700700";
    nowy.tresc = nowy.temat = "ALARM!!! Komora 2";
    kolejka.dopisz(nowy);
    kolejka.ponow();
    EXPECT_TRUE(kolejka.plikNieczytelny());
    EXPECT_TRUE(naMiejscu());
    EXPECT_EQ(panel.wpisy().size(), 1);
    EXPECT_EQ(logSystemu().filter("Kolejka SMS:").size(), 1);

    // Readable again (the rights mended, the folder taken away, the share back).
    switch (n.rodzaj) {
    case NieczytelnaKolejka::BezPrawaOdczytu:
        ASSERT_EQ(::chmod(QFile::encodeName(plikKolejki).constData(), 0600), 0);
        break;
    case NieczytelnaKolejka::Folder:
        ASSERT_TRUE(QDir(plikKolejki).removeRecursively());
        ASSERT_TRUE(QFile::rename(sciezka("odlozona.json"), plikKolejki));
        break;
    case NieczytelnaKolejka::DowiazanieBezCelu:
        ASSERT_TRUE(QFile::rename(sciezka("przeniesiona"), sciezka("udzial")));
        break;
    }
    kolejka.ponow();
    EXPECT_FALSE(kolejka.plikNieczytelny());
    EXPECT_TRUE(panel.wpisy().empty());
    EXPECT_EQ(juzWyslane, QStringList({"600100100"}));
    QStringList telefony;
    for (const RozkazSMS& r : kolejka.rozkazy()) telefony << r.telefon;
    EXPECT_EQ(telefony, QStringList({"600900900", "600700700"}));
    const QStringList dolaczone = logSystemu().filter(QString::fromUtf8("znów daje się odczytać"));
    ASSERT_EQ(dolaczone.size(), 1);
    EXPECT_TRUE(dolaczone[0].contains(QString::fromUtf8("dołączono 1 czekających SMS, pominięto 1")))
        << dolaczone[0].toStdString();
    // The file holds the queue again.
    {
        KolejkaSMS k;
        ASSERT_TRUE(k.powiazZPlikiem(plikKolejki));
        ASSERT_EQ(k.rozkazy().size(), 2u);
        EXPECT_EQ(k.rozkazy()[0].telefon, "600900900");
    }
    krok();
    krok();
    krok();
    QStringList wyslane;
    for (const auto& w : sim->wyslane()) wyslane << w.numer;
    EXPECT_EQ(wyslane, QStringList({"600100100", "600900900", "600700700"}));
    EXPECT_TRUE(kolejka.rozkazy().empty());
    wywolaj(2, 2);
    krok();
    EXPECT_EQ(sim->wyslane().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, SterownikGSMNieczytelnaKolejka,
    ::testing::Values(NieczytelnaKolejka{"bez_prawa_odczytu", NieczytelnaKolejka::BezPrawaOdczytu},
                      NieczytelnaKolejka{"folder", NieczytelnaKolejka::Folder},
                      NieczytelnaKolejka{"dowiazanie_bez_celu", NieczytelnaKolejka::DowiazanieBezCelu}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- a late confirmation ----

// Level 1 after 5 minutes with an e-mail and an SMS address. Alarm A (code 2) at 08:00; its level-1
// SMS queued at 08:06 while the modem is unplugged; A ends at 08:07; B of the same sensor and code
// opens at 08:08; the modem comes back and A's order is sent and confirmed: B's row stays at -1, and
// at 08:14 B's own level-1 e-mail and SMS go out.
TEST_F(SterownikGSM, PoznePotwierdzenieZakonczonegoAlarmuNieRuszaNowegoAJegoPoziomIdzieOCzasie) {
    sql("delete from poziomy_alarmow where nr_poziomu = 1");
    sql("insert into poziomy_alarmow (nr_poziomu, nazwapoz, opoznienie) values (1, 'Kierownik', 5)");
    adres(1, 1, 1, "kierownik@x.test", "600100300");
    UstawUrzadzeniePortu(0, sciezka("brak-modemu"));
    wywolaj(0, 2);
    wywolaj(6, 2);
    ASSERT_EQ(rozkazy().size(), 1);
    EXPECT_EQ(maile(), QStringList({"kierownik@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:06:00"}));
    krok();  // the modem is unplugged
    EXPECT_EQ(kolejka.rozkazy().size(), 1u);
    wywolaj(7, 0);
    maile();  // the end-of-alarm notice
    wywolaj(8, 2);
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));

    UstawUrzadzeniePortu(0, sim->sciezkaPortu());
    krokPoPrzerwie();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(potwierdzenia, QStringList({"600100300:1"}));
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));
    EXPECT_EQ(rejestr().last(), "1//1/2");  // the confirmation is registered all the same

    wywolaj(12, 2);  // 08:12: B's level is not due yet
    EXPECT_TRUE(maile().isEmpty());
    EXPECT_TRUE(kolejka.rozkazy().empty());
    wywolaj(14, 2);
    EXPECT_EQ(maile(), QStringList({"kierownik@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:14:00"}));
    ASSERT_EQ(rozkazy().size(), 1);
    EXPECT_TRUE(rozkazy()[0].startsWith("600100300|1|"));
    krokPoPrzerwie();
    ASSERT_EQ(sim->wyslane().size(), 2u);
    EXPECT_EQ(sim->wyslane()[1].numer, "600100300");
    EXPECT_EQ(wystapienia(), QStringList({"2/1"}));
}

// ---- what a refusal says ----

TEST(OdmowaGSM, CalegoModemuAlboTegoTekstu) {
    const std::pair<const char*, bool> przypadki[] = {
        {"+CMS ERROR: 311", true},  {"+CMS ERROR: 316", true},  {"+CMS ERROR: 310", true},
        {"+CMS ERROR: 331", true},  {"+CMS ERROR: 42", true},   {"+CME ERROR: 11", true},
        {"+CME ERROR: 30", true},   {"+CMS ERROR: SIM PIN required", true},
        {"+CME ERROR: no network service", true},
        {"+CMS ERROR: 500", false}, {"+CMS ERROR: 21", false},  {"+CMS ERROR: 1", false},
        {"+CMS ERROR: 321", false}, {"ERROR", false},           {"+CMS ERROR: 302", false},
    };
    for (const auto& [odpowiedz, calego] : przypadki) EXPECT_EQ(OdmowaCalegoModemu(odpowiedz), calego) << odpowiedz;
}

// A modem that answers an empty SIM slot with an error of its memory: the query polls are no
// failures, and an order queued after them goes at the next step.
TEST_F(SterownikGSM, BladPustegoSlotuNieOpoznaWysylki) {
    modemsim::Usterki u;
    u.pustySlotBledem = true;
    sim->ustawUsterki(u);
    for (int i = 0; i < 3; ++i) krok();
    EXPECT_EQ(gsm->awarieZRzedu(), 0);
    rozkaz("600100001", "alarm");
    krok();
    EXPECT_EQ(sim->wyslane().size(), 1u);
}

// ---- the database out of reach ----

// The pump steps every 10 s for three minutes while the database is out of reach: the order waits
// with nothing written to the modem, the log gets one line at the first step and one with the
// outage's length at the first step that reads the database again, and that step sends the order.
TEST_F(SterownikGSM, PrzerwaBazyToJednaLiniaNaPoczatkuIJednaNaKoncuARozkazCzeka) {
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 0));
    Zegar::ustaw(start);
    rozkaz("600100001", "alarm");
    dm->ZamknijBaze();
    for (int s = 0; s < 180; s += 10) {
        Zegar::ustaw(start.addSecs(s));
        krok();
    }
    EXPECT_TRUE(sim->odebraneBajty().isEmpty());
    EXPECT_EQ(kolejka.rozkazy().size(), 1u);
    ASSERT_EQ(dm->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    Zegar::ustaw(start.addSecs(180));
    krok();
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(potwierdzenia, QStringList({"600100001:1"}));
    const QStringList l = logSystemu();
    ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("2026-03-02 10:00:00: GSM: brak połączenia z bazą danych: ")))
        << l[0].toStdString();
    EXPECT_EQ(l[1], QStringLiteral("2026-03-02 10:03:00: GSM: Połączenie z bazą danych przywrócone po 3 min 0 s"));
}

}  // namespace
