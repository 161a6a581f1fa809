// SMS queries: how the read command's reply is parsed, which numbers may ask, the answer text from a
// sensor's last reading, and the whole road against the modem simulator on a real pseudo-terminal:
// a known number gets its answer as an SMS and the query is deleted; a stranger gets nothing.

#include "czekanie.h"
#include "stanowiskopowiadomien.h"
#include "sterownikgsm.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "zapytaniasms.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds the modem's answer to a read command: a quoted status and sender in the header, the
// message text on the second line, then the closing OK. The parser has to strip everything except
// the sender and the text, so the cases below vary only those two, and the ones with a broken
// header write the reply out by hand.
QString odczyt(const QString& nadawca, const QString& tekst) {
    return "+CMGR: \"REC UNREAD\",\"" + nadawca + "\",,\"26/03/02,07:59:00+04\"\r\n" + tekst + "\r\nOK";
}

// ---- parsing ----

struct Parsowanie {
    // Becomes the last part of the test's name, so it has to be unique and hold only ASCII
    // letters, digits and underscores.
    const char* nazwa;
    QString odpowiedz;
    // No value means the whole reply must be refused; szukany is then not compared.
    std::optional<QString> nadawca;
    QString szukany;
};

class ParsowaniePytania : public ::testing::TestWithParam<Parsowanie> {};

TEST_P(ParsowaniePytania, NadawcaISzukanyTekst) {
    const Parsowanie p = GetParam();
    const auto w = ParsujPytanieSMS(p.odpowiedz);
    // Fatal on purpose: the lines below dereference both optionals, and after this check one test
    // of w covers the two.
    ASSERT_EQ(w.has_value(), p.nadawca.has_value());
    if (!w) return;
    EXPECT_EQ(w->nadawca, *p.nadawca);
    EXPECT_EQ(w->szukany, p.szukany);
}

// The first letter of the trimmed text picks the command and the rest is the sought name,
// upper-cased and without Polish letters: "tmroźnia" gives "MROZNIA". Only blanks and control
// characters around the whole text go, so "M mroźnia" keeps the blank after its letter and seeks "
// MROZNIA". Only an OK that ends the reply is cut; the one inside "KOMORA OK 2" stays.
INSTANTIATE_TEST_SUITE_P(
    Odpowiedzi, ParsowaniePytania,
    ::testing::Values(
        Parsowanie{"litera_t_i_polskie_znaki", odczyt("+48600100200", QString::fromUtf8("tmroźnia")), "+48600100200",
                   "MROZNIA"},
        Parsowanie{"duze_P", odczyt("600100200", "PMROZNIA"), "600100200", "MROZNIA"},
        Parsowanie{"M_i_odstep_zostaje_w_szukanym", odczyt("600100200", QString::fromUtf8("M mroźnia")), "600100200",
                   " MROZNIA"},
        Parsowanie{"odstepy_i_znaki_sterujace_wokol", odczyt("600100200", "  \t tkomora 1 \x01 "), "600100200",
                   "KOMORA 1"},
        Parsowanie{"sama_litera_szuka_pustego", odczyt("600100200", "t"), "600100200", ""},
        Parsowanie{"bez_wyniku_OK_na_koncu", "+CMGR: \"REC READ\",\"600100200\",,\"x\"\r\npkomora", "600100200",
                   "KOMORA"},
        Parsowanie{"tekst_z_OK_w_srodku_nie_uciety", odczyt("600100200", "pKOMORA OK 2"), "600100200", "KOMORA OK 2"},
        Parsowanie{"inna_litera", odczyt("600100200", "xkomora"), std::nullopt, ""},
        Parsowanie{"pusty_tekst", odczyt("600100200", "   "), std::nullopt, ""},
        Parsowanie{"bez_przecinka", "+CMGR: REC UNREAD\r\npkomora\r\nOK", std::nullopt, ""},
        Parsowanie{"bez_cudzyslowow", "+CMGR: \"REC UNREAD,600100200\r\npkomora\r\nOK", std::nullopt, ""},
        Parsowanie{"bez_konca_naglowka", "+CMGR: \"REC UNREAD\",\"600100200\",,\"x\"", std::nullopt, ""}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- numbers ----

TEST(NumeryPytan, JednaPostacKrajowaIOdrzucenieNienumerow) {
    // Separators are dropped, then the country prefix 48, with or without "+" or "00", so the five
    // spellings share one nine-digit key and can be compared as plain text.
    for (const char* n : {"+48 600 100 200", "0048600100200", "48600100200", "600-100-200", "(600) 100 200"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(KluczNumeruTelefonu(n), QString("600100200"));
    }
    EXPECT_EQ(KluczNumeruTelefonu("+44 7700 900123"), QString("00447700900123"));  // other countries stay whole
    EXPECT_EQ(KluczNumeruTelefonu("4860010020"), QString("4860010020"));           // ten digits: not a prefix
    EXPECT_FALSE(KluczNumeruTelefonu("ORANGE"));
    EXPECT_FALSE(KluczNumeruTelefonu(""));
    // A foreign character refuses the whole number; it is not skipped the way blanks, dashes and
    // brackets are.
    EXPECT_FALSE(KluczNumeruTelefonu("600\"100"));
}

// ---- answers from the database, and the road through the modem ----

class PytaniaSMS : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure()) return;
        // The stored name has a Polish letter, while the queries and the expected answer are
        // written without it.
        sql(QString::fromUtf8("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, ostatnia_t, "
                              "ostatnia_h, data_ost_odcz) values (2, 'Mroźnia 2', 1, 1, -18.5, 60.4, "
                              "'2026-03-02 07:58:00')"));
        // A temperature of -100 stands for no reading and is answered with "Brak"; the humidity of
        // 0 leaves no H part in the answer.
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, ostatnia_t, ostatnia_h, data_ost_odcz) "
            "values (3, 'Mroznia 3', 1, 1, -100, 0, '2026-03-02 07:57:30')");
        // 2.46 checks rounding to one decimal place, and -400000 is a second humidity value that
        // must leave the H part out.
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, ostatnia_t, ostatnia_h, data_ost_odcz) "
            "values (4, 'Chlodnia', 1, 1, 2.46, -400000, '2026-03-02 07:57:00')");
    }
    void TearDown() override {
        // The form goes first because it works on the simulator's port, and both go before the
        // base class takes down the database and queue they were built on. Tests that never called
        // modem() reset empty pointers here, which does nothing.
        gsm.reset();
        sim.reset();
        WyczyscMapePortow();
        StanowiskoPowiadomien::TearDown();
    }
    void modem() {
        sim = std::make_unique<modemsim::SymulatorGSM>();
        UstawUrzadzeniePortu(0, sim->sciezkaPortu());
        gsm = std::make_unique<TForm3>(*dm, kolejka);
        gsm->ustawienia.WysylacGSM = true;
        // Far longer than a test runs, so the timer does not start a step by itself and krok()
        // decides when each one happens.
        gsm->interwaly.pompa = 3600000;
        gsm->interwaly.zakonczProces = 20;
        gsm->AnalizujPytaniePrzezSMS = [this](const QString& odp) { AnalizujPytaniePrzezSMS(*dm, kolejka, odp); };
    }
    bool czekaj(const std::function<bool()>& warunek, int msMax = 30000) { return czekajAz(warunek, msMax, 5); }
    // Runs one timer step by hand and returns once the form is idle and the port closed, so the
    // checks after it see a finished step and the next call starts from rest.
    void krok() {
        gsm->TimerSprawdzanieTimer();
        ASSERT_TRUE(czekaj([this] { return gsm->trybPracy == TTrybGSM::tgStop; }));
        ASSERT_TRUE(czekaj([this] { return !gsm->portOtwarty(); }));
    }
    // Declared before gsm, so that even without TearDown the form would be destroyed before the
    // simulator.
    std::unique_ptr<modemsim::SymulatorGSM> sim;
    std::unique_ptr<TForm3> gsm;
};

TEST_F(PytaniaSMS, TekstOdpowiedziZOstatniegoOdczytu) {
    const QDateTime t2(QDate(2026, 3, 2), QTime(7, 58, 0));
    // Shows the format: decimal comma, humidity rounded to a whole number (60.4 gives 60), and the
    // day padded with a blank instead of a zero.
    EXPECT_EQ(OdpowiedzNaPytanieSMS(*dm, "MROZNIA 2"), "Mroznia 2: T: -18,5 H: 60 ( 2.03.2026 07:58:00 )");
    // No reading on channel 1 gives "Brak"; no humidity leaves the part out.
    EXPECT_EQ(OdpowiedzNaPytanieSMS(*dm, "ZNIA 3"), "Mroznia 3: T: Brak ( 2.03.2026 07:57:30 )");
    EXPECT_EQ(OdpowiedzNaPytanieSMS(*dm, "CHLOD"), "Chlodnia: T: 2,5 ( 2.03.2026 07:57:00 )");
    // Two names hold the text: the first row the server returns.
    const auto pierwszy = OdpowiedzNaPytanieSMS(*dm, "MROZNIA");
    // Fatal, since the next line dereferences the result.
    ASSERT_TRUE(pierwszy);
    EXPECT_TRUE(pierwszy->startsWith("Mroznia ")) << pierwszy->toStdString();
    EXPECT_FALSE(OdpowiedzNaPytanieSMS(*dm, "MAGAZYN"));
    EXPECT_FALSE(OdpowiedzNaPytanieSMS(*dm, ""));
    // " MROZNIA" needs a blank before the word.
    EXPECT_FALSE(OdpowiedzNaPytanieSMS(*dm, " MROZNIA"));
}

TEST_F(PytaniaSMS, ZnaneNumeryZListyAdresowGrupICentralkiAlarmowej) {
    plik("SMSn.txt", {"+48 600 000 001", "", "  600000002  "});
    adres(1, 1, 1, "a@x.test", "0048600000003");
    adres(2, 0, 1, "b@x.test", "");
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (1, 'Serwis')");
    // Address 1 has a different number here than in its own row, which proves that both tables are
    // read.
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail, numergsm) values (1, 1, 1, '', '600-000-004')");
    const QSet<QString> znane = ZnaneNumeryTelefonow(*dm, "+48600000005");
    // One key from each source spelling: 1 and 2 from the file, 3 from the address, 4 from the
    // group, 5 from the argument.
    EXPECT_EQ(znane, QSet<QString>({"600000001", "600000002", "600000003", "600000004", "600000005"}));

    // A known number asks in any of its forms; a stranger and an alphanumeric sender do not.
    for (const char* n : {"+48600000001", "600000003", "0048600000004"}) {
        SCOPED_TRACE(n);
        // Each round expects exactly one order, so the previous answer has to go first.
        kolejka.wyczysc();
        EXPECT_TRUE(AnalizujPytaniePrzezSMS(*dm, kolejka, odczyt(n, "tchlodnia")));
        ASSERT_EQ(kolejka.rozkazy().size(), 1u);
        // The answer goes to the number as the sender gave it; the shortened key serves only for
        // comparison.
        EXPECT_EQ(kolejka.rozkazy().front().telefon, n);
        // Stays 0 although the answer describes sensor 4.
        EXPECT_EQ(kolejka.rozkazy().front().nr_czuj, 0);
        EXPECT_EQ(kolejka.rozkazy().front().etap, 0);
        EXPECT_EQ(kolejka.rozkazy().front().temat, kolejka.rozkazy().front().tresc);
    }
    kolejka.wyczysc();
    // The last sender has the digits of a known number, but the control characters behind them
    // make it no number at all.
    for (const char* n : {"+48600000009", "ORANGE", "600000002\x1b\x0a"}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(AnalizujPytaniePrzezSMS(*dm, kolejka, odczyt(n, "tchlodnia")));
    }
    EXPECT_TRUE(kolejka.rozkazy().empty());
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray l = log.readAll();
    // One line for each refused sender; the three answered queries above add none.
    EXPECT_EQ(l.count("nieznanego numeru"), 3);
    EXPECT_EQ(l.count('\n'), 3);  // a sender cannot break the log into lines
}

TEST_F(PytaniaSMS, ZnanyNumerDostajeOdczytPrzezModemObcyNic) {
    plik("SMSn.txt", {"600100200"});
    modem();
    // The sender has the prefix and the file does not; they meet only through the common key.
    sim->wlozSms(1, {"+48600100200", QDateTime(QDate(2026, 3, 2), QTime(7, 59, 0)), "tMroznia 2"});
    krok();  // the poll reads the query, queues the answer and deletes the message
    EXPECT_FALSE(sim->jestSms(1));
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    krok();  // the next step sends it
    ASSERT_EQ(sim->wyslane().size(), 1u);
    EXPECT_EQ(sim->wyslane()[0].numer, "+48600100200");
    EXPECT_EQ(sim->wyslane()[0].tekst, "Mroznia 2: T: -18,5 H: 60 ( 2.03.2026 07:58:00 )");
    EXPECT_TRUE(kolejka.rozkazy().empty());

    // Slot 1 is free again because the first query was deleted.
    sim->wlozSms(1, {"+48600999999", QDateTime(QDate(2026, 3, 2), QTime(8, 1, 0)), "tMroznia 2"});
    krok();
    // A stranger's query is deleted too, so it does not stay in the slot to be read at every poll.
    EXPECT_FALSE(sim->jestSms(1));
    EXPECT_TRUE(kolejka.rozkazy().empty());
    krok();  // nothing to send: another poll of an empty slot
    // The simulator's list covers the whole test, so the count is still the one answer from the
    // first half.
    EXPECT_EQ(sim->wyslane().size(), 1u);
}

}  // namespace
