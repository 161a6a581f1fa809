#pragma once
// One e-mail over SMTP through libcurl. TLS from the start of the connection when the account says
// so; otherwise STARTTLS whenever the server offers it. The login is made only when a password is
// set, and a password never crosses the line in clear: with one, a server without STARTTLS gets
// nothing; without one, a plain relay gets the message in clear. Whenever TLS is used the server's
// certificate and host name are verified against the system's CA store or the CA file given.
// libcurl's verbose output is never printed and no error text carries the password.

#include <QString>

struct KontoSMTP {
    QString host;
    int port = 25;
    QString uzytkownik;
    QString haslo;          // in clear, in memory only
    QString nadawca;        // envelope and "From" address
    bool tlsOdPoczatku = false;  // true: implicit TLS; false: STARTTLS when offered (see above)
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

// Sends one message; false with the reason in `blad` when it was not accepted. `ostateczna` tells a
// failure that no later try can mend, because it is this message's own: the relay refused its sender,
// its recipient or its content for good (a 5xx reply to MAIL, RCPT or the data), or the message
// names no server or a missing attachment. Anything else (no connection, a time-out, TLS, the login,
// a temporary 4xx refusal) may pass later. `tejWiadomosci` tells a failure that concerns this message
// only, final or not: the relay answered and refused its recipient or content (a 4xx or 5xx reply to
// RCPT or the data, except 421, the relay closing) or its sender for good (5xx to MAIL), or the
// message itself is faulty; any other failure (no connection, a time-out, TLS, the login, a refused
// greeting, a sender refused for now) is the relay's as a whole, and the next message to it would
// meet it too.
bool WyslijSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w, QString* blad = nullptr, bool* ostateczna = nullptr,
                bool* tejWiadomosci = nullptr);

// The message as it goes over the line (headers, MIME parts, CR LF line ends); exposed for tests.
QByteArray ZbudujWiadomoscSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w);
