#pragma once
// A real SMTP server on 127.0.0.1 for the mail tests: Debian's aiosmtpd run by /usr/bin/python3,
// with a test CA and server certificates made by openssl once per test program. Received messages
// are read back as decoded JSON records.

// The received messages are JSON records whose recipients are arrays.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Test certificates: a CA with a server certificate for 127.0.0.1 and "localhost", a second CA that
// signed nothing the server shows, and a certificate of the right CA for another host name.
class CertyfikatyTestowe {
public:
    static const CertyfikatyTestowe& wspolne();
    QString ca() const { return dir_.filePath("ca.pem"); }
    QString obceCa() const { return dir_.filePath("obce-ca.pem"); }
    QString cert() const { return dir_.filePath("serwer.pem"); }
    QString klucz() const { return dir_.filePath("serwer.key"); }
    QString certInnegoHosta() const { return dir_.filePath("inny.pem"); }
    QString kluczInnegoHosta() const { return dir_.filePath("inny.key"); }
    bool gotowe() const { return gotowe_; }

private:
    CertyfikatyTestowe();
    bool openssl(const QStringList& arg);
    bool robCA(const QString& n);
    bool robCert(const QString& n, const QString& san);
    QTemporaryDir dir_;
    bool gotowe_ = false;
};

// What the test server refuses for good: one recipient, and messages whose subject holds a text; and
// a recipient it refuses for now (450). With a control folder it refuses for now what its files say
// while they are there (SerwerSMTPTestowy::wlaczOdmowe()), and holds the final answers while told
// (SerwerSMTPTestowy::wstrzymaj()); it may hold its final answer after the data a fixed while.
struct OdmowySMTP {
    QString adresat;
    QString temat;
    QString adresatChwilowo;
    bool sterowane = false;
    double zwlokaKoncaS = 0;
};

class SerwerSMTPTestowy {
public:
    enum class Tryb { SMTPS, STARTTLS, Jawny };
    using Odmowy = OdmowySMTP;
    // The refusals switched on and off while it runs: every sender (451 to MAIL FROM), a recipient
    // (450 to RCPT), a recipient's message after its data (451), a message whose subject holds a text
    // after its data (451), a recipient as a greylisting relay refuses it (451 to RCPT).
    enum class Chwilowa { Nadawca, Adresat, PoDanych, Temat, SzaraLista };
    bool wlaczOdmowe(Chwilowa rodzaj, const QString& adresLubTekst = QString(), bool wlaczona = true);
    // While held (a control folder needed), every final answer after the data is kept, the message
    // not yet stored, until released; wstrzymane() counts the messages it keeps now.
    bool wstrzymaj(bool wlaczone = true);
    int wstrzymane() const;
    // The refusals it made, in order: "code command address" ("450 RCPT a@b.test").
    QStringList odmowy() const;
    // Starts the server; uzytkownik empty: no login required (a login is still checked when made).
    // port 0: one the system gives; a server started again after zatrzymaj() may ask for its old one.
    bool uruchom(Tryb tryb, const QString& uzytkownik = QString(), const QString& haslo = QString(),
                 bool innyHost = false, int port = 0, const Odmowy& odmowy = {});
    ~SerwerSMTPTestowy();
    // The server goes away (a relay that is down); what it received stays readable.
    void zatrzymaj();
    int port() const { return port_; }

    // The messages received so far, in order.
    QList<QJsonObject> wiadomosci() const;
    // Waits until at least n messages arrived (generous bound against hangs).
    QList<QJsonObject> czekajNa(int n, int ms = 60000) const;

private:
    QProcess p_;
    QTemporaryDir odebrane_;
    QTemporaryDir sterowanie_;
    int port_ = 0;
};
