/*
 * Runs a Python SMTP server as a child process and drives it through its command line, one ready
 * line on its standard output and files in two temporary folders. The certificates come first,
 * since uruchom() hands their paths to the script and gives up without them. What the server
 * received or refused is read from the receiving folder anew on each call, while files put in the
 * control folder switch refusals and holding during the run.
 */
#include "serwersmtptestowy.h"

#include "czasodpowiedzi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#ifndef SKRYPT_SERWERA_SMTP
#error "SKRYPT_SERWERA_SMTP must name serwersmtp.py"
#endif

// The local static is built on the first call and shared until the program ends, when its
// temporary folder goes too.
const CertyfikatyTestowe& CertyfikatyTestowe::wspolne() {
    static CertyfikatyTestowe c;
    return c;
}

CertyfikatyTestowe::CertyfikatyTestowe() {
    // The order matters: robCert() signs with the files robCA("ca") leaves. The first failure
    // skips the rest and gotowe_ stays false.
    gotowe_ = dir_.isValid() && robCA("ca") && robCA("obce-ca") &&
              robCert("serwer", "subjectAltName=IP:127.0.0.1,DNS:localhost") &&
              robCert("inny", "subjectAltName=DNS:poczta.example.invalid");
}

bool CertyfikatyTestowe::openssl(const QStringList& arg) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.start("openssl", arg);
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CertyfikatyTestowe::robCA(const QString& n) {
    return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", n + ".key", "-out", n + ".pem", "-days", "3", "-subj", "/CN=" + n,
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"});
}

bool CertyfikatyTestowe::robCert(const QString& n, const QString& san) {
    QFile ext(dir_.filePath(n + ".ext"));
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write((san + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    ext.close();
    return openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    n + ".key", "-out", n + ".csr", "-subj", "/CN=" + n}) &&
           openssl({"x509", "-req", "-in", n + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                    "-out", n + ".pem", "-days", "3", "-extfile", n + ".ext"});
}

bool SerwerSMTPTestowy::uruchom(Tryb tryb, const QString& uzytkownik, const QString& haslo, bool innyHost,
                                int port, const Odmowy& odmowy) {
    const auto& c = CertyfikatyTestowe::wspolne();
    if (!c.gotowe() || !odebrane_.isValid()) return false;
    QStringList arg{SKRYPT_SERWERA_SMTP, "--katalog", odebrane_.path(), "--tryb",
                    tryb == Tryb::SMTPS ? "smtps" : tryb == Tryb::STARTTLS ? "starttls" : "plain",
                    "--cert", innyHost ? c.certInnegoHosta() : c.cert(), "--key",
                    innyHost ? c.kluczInnegoHosta() : c.klucz()};
    if (!uzytkownik.isEmpty()) arg << "--uzytkownik" << uzytkownik << "--haslo" << haslo;
    // With port 0 the option is left out and the script picks the port, which the ready line
    // reports.
    if (port > 0) arg << "--port" << QString::number(port);
    if (!odmowy.adresat.isEmpty()) arg << "--odrzuc-adresata" << odmowy.adresat;
    if (!odmowy.temat.isEmpty()) arg << "--odrzuc-temat" << odmowy.temat;
    if (!odmowy.adresatChwilowo.isEmpty()) arg << "--odrzuc-chwilowo" << odmowy.adresatChwilowo;
    if (odmowy.sterowane) {
        if (!sterowanie_.isValid()) return false;
        arg << "--sterowanie" << sterowanie_.path();
    }
    if (odmowy.zwlokaKoncaS > 0) arg << "--zwloka-konca" << QString::number(odmowy.zwlokaKoncaS);
    // Separate channels keep error output out of the text searched below and save it for the
    // failure message.
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    p_.start("/usr/bin/python3", arg);
    QElapsedTimer t;
    t.start();
    QByteArray wyjscie;
    while (t.elapsed() < 60000 && p_.state() != QProcess::NotRunning) {
        p_.waitForReadyRead(200);
        wyjscie += p_.readAllStandardOutput();
        const int i = wyjscie.indexOf("GOTOWY ");
        // Output may arrive in pieces, so the number is read only once its line is complete:
        // "GOTOWY 25" could still become "GOTOWY 2525".
        if (i >= 0 && wyjscie.indexOf('\n', i) > 0) {
            // For "GOTOWY 2525\n" at i = 0 the newline is at 11, so 11 - 0 - 7 = 4 characters are
            // taken from position 7. Text that is no number gives 0, and the start fails.
            port_ = wyjscie.mid(i + 7, wyjscie.indexOf('\n', i) - i - 7).trimmed().toInt();
            return port_ > 0;
        }
    }
    ADD_FAILURE() << "SMTP server did not start: " << p_.readAllStandardError().toStdString();
    return false;
}

SerwerSMTPTestowy::~SerwerSMTPTestowy() { zatrzymaj(); }

void SerwerSMTPTestowy::zatrzymaj() {
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        // Waiting for the end lets a later uruchom() reuse the process object and ask for the same
        // port.
        p_.waitForFinished(10000);
    }
}

QList<QJsonObject> SerwerSMTPTestowy::wiadomosci() const {
    QList<QJsonObject> w;
    for (const QString& n : QDir(odebrane_.path()).entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(odebrane_.filePath(n));
        if (f.open(QIODevice::ReadOnly)) w << QJsonDocument::fromJson(f.readAll()).object();
    }
    return w;
}

// Polls the folder every 20 ms. After the scaled time limit it returns what is there, possibly
// fewer than n, so the caller must check the size.
QList<QJsonObject> SerwerSMTPTestowy::czekajNa(int n, int ms) const {
    QElapsedTimer t;
    t.start();
    while (wiadomosci().size() < n && t.elapsed() < qint64(ms) * SkalaCzasuTestow()) QThread::msleep(20);
    return wiadomosci();
}

bool SerwerSMTPTestowy::wlaczOdmowe(Chwilowa rodzaj, const QString& adres, bool wlaczona) {
    const QString nazwa = rodzaj == Chwilowa::Nadawca     ? QStringLiteral("mail")
                          : rodzaj == Chwilowa::Adresat  ? QStringLiteral("rcpt-") + adres
                          : rodzaj == Chwilowa::PoDanych ? QStringLiteral("dane-") + adres
                          : rodzaj == Chwilowa::SzaraLista ? QStringLiteral("szara-") + adres
                                                         : QStringLiteral("temat-") + adres;
    QFile f(sterowanie_.filePath(nazwa));
    // Switching off what is not on counts as success.
    if (!wlaczona) return !f.exists() || f.remove();
    // Opening for writing creates the file, which stays empty.
    return f.open(QIODevice::WriteOnly);
}

bool SerwerSMTPTestowy::wstrzymaj(bool wlaczone) {
    if (!sterowanie_.isValid()) return false;
    QFile f(sterowanie_.filePath(QStringLiteral("wstrzymaj")));
    if (!wlaczone) return !f.exists() || f.remove();
    return f.open(QIODevice::WriteOnly);
}

int SerwerSMTPTestowy::wstrzymane() const {
    return int(QDir(odebrane_.path()).entryList({QStringLiteral("wstrzymana-*")}, QDir::Files).size());
}

QStringList SerwerSMTPTestowy::odmowy() const {
    QFile f(odebrane_.filePath("odmowy.log"));
    // Without a log file the list is empty, just as with no refusals.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
}
