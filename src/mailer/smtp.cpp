#include "smtp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
void inicjujCurl() {
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool tylkoAscii(const QByteArray& utf) {
    for (char c : utf)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') return false;
    return true;
}

// RFC 2047 for a header text that is not plain ASCII.
QByteArray naglowek(const QString& tekst) {
    const QByteArray utf = tekst.toUtf8();
    if (tylkoAscii(utf)) return utf;
    return "=?UTF-8?B?" + utf.toBase64() + "?=";
}

// A header line holds at most 78 characters, an encoded word at most 75 (RFC 5322, RFC 2047).
constexpr qsizetype DlugoscLinii = 78;
constexpr qsizetype DlugoscSlowa = 75;
const QByteArray PoczatekSlowa = "=?UTF-8?B?";
const QByteArray KoniecSlowa = "?=";

// The text as encoded words, one to a line: each word carries whole characters only and as many
// bytes as fit its line. A reader joins adjacent encoded words without the blanks between them.
QByteArray slowaKodowane(const QString& tekst, qsizetype pierwszaLinia) {
    QByteArray wynik;
    qsizetype zajete = pierwszaLinia;
    qsizetype i = 0;
    while (i < tekst.size()) {
        const qsizetype miejsce = std::min(DlugoscSlowa, DlugoscLinii - zajete) - PoczatekSlowa.size() - KoniecSlowa.size();
        const qsizetype bajtow = miejsce / 4 * 3;
        QByteArray kawalek;
        while (i < tekst.size()) {
            // A surrogate pair is one character: never split.
            const qsizetype n = tekst[i].isHighSurrogate() && i + 1 < tekst.size() ? 2 : 1;
            const QByteArray znak = tekst.mid(i, n).toUtf8();
            if (!kawalek.isEmpty() && kawalek.size() + znak.size() > bajtow) break;
            kawalek += znak;
            i += n;
        }
        if (!wynik.isEmpty()) wynik += "\r\n ";
        wynik += PoczatekSlowa + kawalek.toBase64() + KoniecSlowa;
        zajete = 1;
    }
    return wynik;
}

// One header with an unstructured text (the subject), folded so that no line exceeds 78
// characters: plain ASCII before its blanks (a reader removes only the line break), anything else,
// or a word too long for a line, as encoded words.
QByteArray zawinietyNaglowek(const QByteArray& nazwa, const QString& tekst) {
    const QByteArray poczatek = nazwa + ": ";
    const QByteArray utf = tekst.toUtf8();
    if (tylkoAscii(utf)) {
        QByteArray wynik = poczatek;
        qsizetype dlugosc = wynik.size();
        bool zmiescilo = true;
        for (qsizetype i = 0; i < utf.size() && zmiescilo;) {
            qsizetype j = utf.indexOf(' ', i + 1);
            if (j < 0) j = utf.size();
            const QByteArray kawalek = utf.mid(i, j - i);
            // Folded only before a blank that has more than blanks after it: no line is blank.
            const bool dalejTekst = !utf.mid(i).trimmed().isEmpty();
            if (dlugosc + kawalek.size() > DlugoscLinii && kawalek.startsWith(' ') && dalejTekst) {
                wynik += "\r\n";
                dlugosc = 0;
            }
            wynik += kawalek;
            dlugosc += kawalek.size();
            zmiescilo = dlugosc <= DlugoscLinii;
            i = j;
        }
        if (zmiescilo) return wynik + "\r\n";
    }
    return poczatek + slowaKodowane(tekst, poczatek.size()) + "\r\n";
}

// An address for a header: line breaks removed so no header can be injected.
QByteArray adres(const QString& a) {
    QString s = a;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return naglowek(s.trimmed());
}

QByteArray base64Liniami(const QByteArray& dane) {
    const QByteArray b = dane.toBase64();
    QByteArray w;
    for (int i = 0; i < b.size(); i += 76) w += b.mid(i, 76) + "\r\n";
    return w;
}

QByteArray tekstCRLF(const QString& tekst) {
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

// The command the relay answered last: the first word of the last command line sent ("MAIL",
// "RCPT", "DATA"), noted through libcurl's debug function so that nothing of the exchange is printed
// or kept (the login's line carries the credentials; only its first word is looked at).
int sledzKomendy(CURL*, curl_infotype typ, char* dane, size_t n, void* wsk) {
    if (typ != CURLINFO_HEADER_OUT || !wsk) return 0;
    QByteArray slowo;
    for (size_t i = 0; i < n && i < 8 && dane[i] != ' ' && dane[i] != '\r' && dane[i] != '\n'; ++i) slowo += dane[i];
    slowo = slowo.toUpper();
    // The farewell after a refusal answers nothing of the message.
    if (slowo != "QUIT") *static_cast<QByteArray*>(wsk) = slowo;
    return 0;
}

struct Zrodlo {
    QByteArray dane;
    qsizetype poz = 0;
};

size_t czytajDane(char* bufor, size_t rozmiar, size_t n, void* wsk) {
    auto* z = static_cast<Zrodlo*>(wsk);
    const size_t ile = std::min<size_t>(rozmiar * n, static_cast<size_t>(z->dane.size() - z->poz));
    std::memcpy(bufor, z->dane.constData() + z->poz, ile);
    z->poz += static_cast<qsizetype>(ile);
    return ile;
}
}  // namespace

QByteArray ZbudujWiadomoscSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w) {
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + adres(konto.nadawca) + ">\r\n";
    m += "To: <" + adres(w.adresat) + ">\r\n";
    if (!w.odpowiedzDo.trimmed().isEmpty()) m += "Reply-To: <" + adres(w.odpowiedzDo) + ">\r\n";
    m += zawinietyNaglowek("Subject", QString(w.temat).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@pavona>\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray tresc = base64Liniami(tekstCRLF(w.tresc));
    if (w.zalacznik.isEmpty()) {
        m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        m += tresc;
        return m;
    }
    const QByteArray granica = "=_pavona_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    m += "Content-Type: multipart/mixed;\r\n boundary=\"" + granica + "\"\r\n\r\n";
    m += "--" + granica + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += tresc;
    QFile f(w.zalacznik);
    const QByteArray plik = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    m += "--" + granica + "\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment;\r\n filename=\"" + naglowek(QFileInfo(w.zalacznik).fileName()) + "\"\r\n\r\n";
    m += base64Liniami(plik);
    m += "--" + granica + "--\r\n";
    return m;
}

bool WyslijSMTP(const KontoSMTP& konto, const WiadomoscSMTP& w, QString* blad, bool* ostateczna, bool* tejWiadomosci) {
    if (ostateczna) *ostateczna = true;
    if (tejWiadomosci) *tejWiadomosci = true;
    auto niepowodzenie = [blad](const QString& powod) {
        if (blad) *blad = powod;
        return false;
    };
    if (konto.host.trimmed().isEmpty()) return niepowodzenie(QStringLiteral("brak serwera poczty"));
    if (konto.port < 1 || konto.port > 65535) return niepowodzenie(QStringLiteral("niepoprawny port %1").arg(konto.port));
    if (!w.zalacznik.isEmpty() && !QFileInfo(w.zalacznik).isReadable())
        return niepowodzenie(QStringLiteral("brak załącznika %1").arg(w.zalacznik));
    if (ostateczna) *ostateczna = false;
    if (tejWiadomosci) *tejWiadomosci = false;
    inicjujCurl();
    CURL* c = curl_easy_init();
    if (!c) return niepowodzenie(QStringLiteral("libcurl niedostępny"));

    Zrodlo zrodlo{ZbudujWiadomoscSMTP(konto, w)};
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(konto.tlsOdPoczatku ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    konto.host.trimmed().contains(QLatin1Char(':')) ? QLatin1Char('[') + konto.host.trimmed() + QLatin1Char(']')
                                                                                    : konto.host.trimmed())
                               .arg(konto.port)
                               .toUtf8();
    const QByteArray od = "<" + konto.nadawca.trimmed().toUtf8() + ">";
    const QByteArray doKogo = "<" + w.adresat.trimmed().toUtf8() + ">";
    const QByteArray uzytkownik = konto.uzytkownik.toUtf8();
    const QByteArray haslo = konto.haslo.toUtf8();
    const QByteArray ca = QFile::encodeName(konto.plikCA);
    curl_slist* adresaci = curl_slist_append(nullptr, doKogo.constData());
    char bufor[CURL_ERROR_SIZE] = {};

    // Verbose only into the debug function, which notes the commands and prints nothing.
    QByteArray komenda;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, sledzKomendy);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &komenda);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, bufor);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Without TLS from the start: STARTTLS whenever the server offers it. A password never crosses
    // the line in clear, so with one STARTTLS is required; without one (no login) a relay that
    // offers no STARTTLS gets the message in clear. Once TLS is started the peer is verified alike.
    const bool zHaslem = !konto.haslo.isEmpty();
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(zHaslem ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (zHaslem) {
        curl_easy_setopt(c, CURLOPT_USERNAME, uzytkownik.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, haslo.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, od.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, adresaci);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, czytajDane);
    curl_easy_setopt(c, CURLOPT_READDATA, &zrodlo);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, konto.limitCzasuS)));

    const CURLcode wynik = curl_easy_perform(c);
    long kodSerwera = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &kodSerwera);
    // Before the clean-up, whose close of the connection sends its own command.
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_slist_free_all(adresaci);
    curl_easy_cleanup(c);
    if (wynik == CURLE_OK) return true;
    QString powod = QString::fromUtf8(bufor).trimmed();
    // libcurl ends a refused MAIL, RCPT or DATA command with a send error, and a message the relay
    // refuses after its data with an unexpected reply that carries no text of its own (a greeting the
    // relay refuses carries one). Only a permanent (5xx) refusal is final.
    const bool odmowaKomendy = wynik == CURLE_SEND_ERROR || (wynik == CURLE_WEIRD_SERVER_REPLY && powod.isEmpty());
    const bool stala = kodSerwera >= 500 && kodSerwera <= 599;
    const bool chwilowa = kodSerwera >= 400 && kodSerwera <= 499;
    if (ostateczna && stala) *ostateczna = odmowaKomendy;
    // 421 is the relay closing the connection, whatever command it answers. A sender refused for now
    // (4xx to MAIL) names no recipient: the relay cannot take any message now.
    if (tejWiadomosci && (stala || chwilowa) && kodSerwera != 421 && !(chwilowa && komenda == "MAIL"))
        *tejWiadomosci = odmowaKomendy;
    if (powod.isEmpty()) {
        powod = QString::fromUtf8(curl_easy_strerror(wynik));
        if (kodSerwera > 0) powod += QStringLiteral(": %1").arg(kodSerwera);
    }
    if (wynik == CURLE_USE_SSL_FAILED && !konto.tlsOdPoczatku)
        powod = QStringLiteral("serwer nie przyjmuje STARTTLS, a hasło nie jest wysyłane bez szyfrowania (%1)").arg(powod);
    // The error buffer never holds the password, but a server may echo the login name back.
    if (!konto.haslo.isEmpty()) powod.replace(konto.haslo, QStringLiteral("***"));
    return niepowodzenie(powod);
}
