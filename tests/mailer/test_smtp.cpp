// SMTP through libcurl against a real server on 127.0.0.1: implicit TLS and STARTTLS, each with the
// server's certificate verified against the test CA; a foreign CA and a certificate of another host
// refuse the message, with or without a password; a server that offers no TLS gets the message in
// clear only when no password is set; the login is made only with a password. Long subjects arrive
// whole, folded within the header line length.

#include "serwersmtptestowy.h"
#include "smtp.h"

#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
struct Przypadek {
    const char* opis;
    SerwerSMTPTestowy::Tryb tryb;
    bool tlsOdPoczatku;
    const char* uzytkownik;  // server requires this login when not empty
    const char* haslo;       // the client's password
    bool obceCa = false;
    bool innyHost = false;
    bool doreczone = true;
    const char* powod = "";  // part of the error text when refused
    const char* hasloSerwera = nullptr;  // the password the server accepts, when not the client's
    bool jawnie = false;                 // delivered without TLS
};

void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.opis; }

// A case's test name: its description with every other character than a letter or digit as "_".
struct NazwaPrzypadku {
    template <class Info>
    std::string operator()(const Info& i) const {
        std::string n = i.param.opis;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};

class SMTPTest : public ::testing::TestWithParam<Przypadek> {};

TEST_P(SMTPTest, WysylkaWedlugTrybuIWeryfikacji) {
    const Przypadek& p = GetParam();
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(p.tryb, p.uzytkownik, p.hasloSerwera ? p.hasloSerwera : p.haslo, p.innyHost));
    const auto& c = CertyfikatyTestowe::wspolne();
    KontoSMTP k;
    k.host = "127.0.0.1";
    k.port = s.port();
    k.uzytkownik = "nadawca";
    k.haslo = p.haslo;
    k.nadawca = "alarmy@chlodnia.test";
    k.tlsOdPoczatku = p.tlsOdPoczatku;
    k.plikCA = p.obceCa ? c.obceCa() : c.ca();
    k.limitCzasuS = 30;
    WiadomoscSMTP w{"kierownik@chlodnia.test", QString::fromUtf8("ALARM! Komora 1 żółw"),
                    "ALARM!\r\nTemperatura - przekroczenie\r\n.kropka na poczatku\r\n", QString(), QString()};
    QString blad;
    const bool wyslano = WyslijSMTP(k, w, &blad);
    EXPECT_EQ(wyslano, p.doreczone) << blad.toStdString();
    if (!p.doreczone) {
        EXPECT_TRUE(blad.contains(p.powod, Qt::CaseInsensitive)) << blad.toStdString();
        if (!QString(p.haslo).isEmpty()) EXPECT_FALSE(blad.contains(p.haslo)) << blad.toStdString();
        EXPECT_TRUE(s.wiadomosci().isEmpty());
        return;
    }
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["od"].toString(), "alarmy@chlodnia.test");
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "kierownik@chlodnia.test");
    EXPECT_EQ(m[0]["temat"].toString(), QString::fromUtf8("ALARM! Komora 1 żółw"));
    EXPECT_EQ(m[0]["tresc"].toString(), "ALARM!\nTemperatura - przekroczenie\n.kropka na poczatku\n");
    EXPECT_EQ(m[0]["tls"].toBool(), !p.jawnie);
    // A login only with a password.
    EXPECT_EQ(m[0]["login"].toString(), QString(p.haslo).isEmpty() ? "" : "nadawca");
}

INSTANTIATE_TEST_SUITE_P(
    Tryby, SMTPTest,
    ::testing::Values(
        Przypadek{"tls od poczatku z logowaniem", SerwerSMTPTestowy::Tryb::SMTPS, true, "nadawca", "Tajne#1"},
        Przypadek{"starttls z logowaniem", SerwerSMTPTestowy::Tryb::STARTTLS, false, "nadawca", "Tajne#2"},
        Przypadek{"starttls bez hasla bez logowania", SerwerSMTPTestowy::Tryb::STARTTLS, false, "", ""},
        Przypadek{"tls od poczatku bez hasla", SerwerSMTPTestowy::Tryb::SMTPS, true, "", ""},
        Przypadek{"obce CA przy tls od poczatku", SerwerSMTPTestowy::Tryb::SMTPS, true, "", "Tajne#3", true, false,
                  false, "certificate"},
        Przypadek{"obce CA przy starttls", SerwerSMTPTestowy::Tryb::STARTTLS, false, "", "Tajne#4", true, false, false,
                  "certificate"},
        Przypadek{"certyfikat innego hosta", SerwerSMTPTestowy::Tryb::SMTPS, true, "", "Tajne#5", false, true, false,
                  "certificate"},
        Przypadek{"obce CA przy starttls bez hasla", SerwerSMTPTestowy::Tryb::STARTTLS, false, "", "", true, false,
                  false, "certificate"},
        Przypadek{"certyfikat innego hosta przy starttls bez hasla", SerwerSMTPTestowy::Tryb::STARTTLS, false, "", "",
                  false, true, false, "certificate"},
        // A plain relay: the password never goes in clear, a message without a login does.
        Przypadek{"serwer bez TLS z haslem", SerwerSMTPTestowy::Tryb::Jawny, false, "", "Tajne#6", false, false, false,
                  "STARTTLS"},
        Przypadek{"serwer bez TLS bez hasla", SerwerSMTPTestowy::Tryb::Jawny, false, "", "", false, false, true, "",
                  nullptr, true},
        Przypadek{"zle haslo", SerwerSMTPTestowy::Tryb::SMTPS, true, "nadawca", "Zle", false, false, false, "Login",
                  "Dobre"}),
    NazwaPrzypadku());

TEST(SMTPZalacznik, ZalacznikDocieraCaly) {
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::SMTPS));
    QTemporaryDir d;
    QFile f(d.filePath("raport.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray dane;
    for (int i = 0; i < 3000; ++i) dane += QByteArray::number(i) + ";-18,5\r\n";
    f.write(dane);
    f.close();
    KontoSMTP k;
    k.host = "localhost";
    k.port = s.port();
    k.nadawca = "alarmy@chlodnia.test";
    k.tlsOdPoczatku = true;
    k.plikCA = CertyfikatyTestowe::wspolne().ca();
    QString blad;
    ASSERT_TRUE(WyslijSMTP(k, {"a@b.test", "Raport", "W zalaczniku", f.fileName(), "c@d.test"}, &blad))
        << blad.toStdString();
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["tresc"].toString(), "W zalaczniku");
    const QJsonArray z = m[0]["zalaczniki"].toArray();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0]["nazwa"].toString(), "raport.csv");
    EXPECT_EQ(z[0]["dane"].toString().toLatin1(), dane);
}

// Header lines of a message as it goes over the line: those before the first empty line.
QList<QByteArray> linieNaglowka(const QByteArray& m) { return m.left(m.indexOf("\r\n\r\n")).split('\n'); }

struct DlugiTemat {
    const char* opis;
    QString temat;
};

void PrintTo(const DlugiTemat& t, std::ostream* os) { *os << t.opis; }

class SMTPDlugiTemat : public ::testing::TestWithParam<DlugiTemat> {};

// Each subject arrives whole through the server, and no header line that reached it is longer than
// 78 characters.
TEST_P(SMTPDlugiTemat, DocieraCalyWLiniachDo78Znakow) {
    const DlugiTemat& t = GetParam();
    SerwerSMTPTestowy s;
    ASSERT_TRUE(s.uruchom(SerwerSMTPTestowy::Tryb::STARTTLS));
    KontoSMTP k;
    k.host = "127.0.0.1";
    k.port = s.port();
    k.nadawca = "alarmy@chlodnia.test";
    k.plikCA = CertyfikatyTestowe::wspolne().ca();
    QString blad;
    ASSERT_TRUE(WyslijSMTP(k, {"kierownik@chlodnia.test", t.temat, "Tresc", {}, {}}, &blad)) << blad.toStdString();
    const auto m = s.czekajNa(1);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["temat"].toString(), t.temat);
    const QJsonArray linie = m[0]["linie_naglowka"].toArray();
    ASSERT_GT(linie.size(), 5);
    for (const QJsonValue& l : linie) EXPECT_LE(l.toString().size(), 78) << l.toString().toStdString();
}

QString polskiTemat() {
    const QString wzor = QString::fromUtf8("zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ ");
    QString t;
    while (t.size() < 200) t += wzor;
    return t.left(200);
}

INSTANTIATE_TEST_SUITE_P(
    Tematy, SMTPDlugiTemat,
    ::testing::Values(
        DlugiTemat{"polski 200 znakow", polskiTemat()},
        // An alarm subject after the Polish letters are removed: plain ASCII with double blanks.
        DlugiTemat{"alarm ascii", "PAVONASoft ALARM!: Komora mrozni nr 3 przy rampie zaladunkowej polnocnej, "
                                  "czujnik temperatury nad drzwiami  2.03.2026 08:00:00"},
        DlugiTemat{"ascii bez odstepow", QString(120, QLatin1Char('x'))},
        DlugiTemat{"polski bez odstepow", QString(150, QChar(0x017C))},
        DlugiTemat{"znaki spoza BMP", QString::fromUtf8("Komora \xF0\x9F\x98\x80 ").repeated(20)}),
    NazwaPrzypadku());

// With an attachment too the message's own header lines stay within 78 characters.
TEST(SMTPNaglowki, LinieNaglowkaZZalacznikiemDo78Znakow) {
    QTemporaryDir d;
    QFile f(d.filePath("raport.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1;2\r\n");
    f.close();
    KontoSMTP k;
    k.nadawca = "alarmy@chlodnia.test";
    const QByteArray m = ZbudujWiadomoscSMTP(k, {"kierownik@chlodnia.test", polskiTemat(), "t", f.fileName(), "c@d.test"});
    for (const QByteArray& l : m.split('\n')) EXPECT_LE(l.chopped(l.endsWith('\r') ? 1 : 0).size(), 78) << l.toStdString();
    EXPECT_GT(linieNaglowka(m).size(), 8);
}

TEST(SMTPNaglowki, AdresZPodzialemLiniiNieDodajeNaglowka) {
    KontoSMTP k;
    k.nadawca = "a@b.test";
    const QByteArray m = ZbudujWiadomoscSMTP(k, {"x@y.test\r\nBcc: obcy@z.test", "T\r\nBcc: obcy@z.test", "t", {}, {}});
    EXPECT_FALSE(m.contains("\r\nBcc:")) << m.toStdString();
}
}  // namespace
