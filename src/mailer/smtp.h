#pragma once
// One e-mail over SMTP through libcurl. TLS is always used: from the start of the connection
// (implicit TLS) or by STARTTLS, which is then required, so a password or a message never crosses
// the line in clear. The server's certificate and host name are verified against the system's CA
// store or the CA file given. The login is made only when a password is set. libcurl's verbose
// output stays off and no error text carries the password.

#include <QString>

struct KontoSMTP {
    QString host;
    int port = 25;
    QString uzytkownik;
    QString haslo;          // in clear, in memory only
    QString nadawca;        // envelope and "From" address
    bool tlsOdPoczatku = false;  // true: implicit TLS; false: STARTTLS
    QString plikCA;         // empty: the system's CA store
    int limitCzasuS = 60;   // whole exchange
};

struct WiadomoscSMTP {
    QString adresat;
    QString temat;
    QString tresc;
    QString zalacznik;       // path of a file to attach, or empty
    QString odpowiedzDo;     // "Reply-To", or empty
};

// Sends one message; false with the reason in `blad` when it was not accepted.
bool WyslijSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w, QString* blad = nullptr);

// The message as it goes over the line (headers, MIME parts, CR LF line ends); exposed for tests.
QByteArray ZbudujWiadomoscSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w);
