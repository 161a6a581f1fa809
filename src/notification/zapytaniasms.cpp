/*
 * Turns a reply of the modem's read command into an answer order on the SMS queue. The reply is
 * parsed first, then the sender is reduced to a key and looked up among the keys of the known
 * numbers, and only then is the sensor table searched. The known numbers and the sensors are read
 * anew for each query that parses. A step that finds nothing ends the query with no order, and
 * standard exceptions thrown after parsing end in the log.
 */
#include "zapytaniasms.h"

#include "dmbazy.h"
#include "polaczeniebazy.h"
#include "silnikpowiadomien.h"
#include "sterownikgsm.h"
#include "tekstypowiadomien.h"
#include "wspolne.h"

#include <QRegularExpression>

namespace {
// Swallows a failed write to the log, since the query's own catch block calls this and an
// exception thrown there would escape to the caller.
void logPytania(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

// Control characters shown as "?" so that a sender cannot break the log into lines.
QString widocznyNadawca(QString s) {
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = QLatin1Char('?');
    return s;
}

// The last readings as stored now; a list window still reading keeps its snapshot.
void swiezyOdczyt(TDMbazy& dm) {
    if (!dm.IBTransactionBrowse().maOtwarteZapytania()) dm.IBTransactionBrowse().commit();
}

bool bialyLubSterujacy(QChar c) { return c.unicode() <= 0x20; }
}  // namespace

std::optional<PytanieSMS> ParsujPytanieSMS(const QString& odpowiedz) {
    QString odp = odpowiedz;
    // The driver hands the reply over up to its result line; the result is not part of the text.
    static const QRegularExpression wynik(QStringLiteral("\\r\\n\\s*OK\\s*$"));
    odp.remove(wynik);
    // The first comma ends the header's first field, so the next pair of quotes holds the sender;
    // the message text starts behind the first CR LF.
    const int przecinek = odp.indexOf(QLatin1Char(','));
    if (przecinek < 0) return std::nullopt;
    const QString reszta = odp.mid(przecinek + 1);
    const int c1 = reszta.indexOf(QLatin1Char('"'));
    const int c2 = c1 < 0 ? -1 : reszta.indexOf(QLatin1Char('"'), c1 + 1);
    if (c2 < 0) return std::nullopt;
    const int crlf = reszta.indexOf(QStringLiteral("\r\n"));
    if (crlf < 0) return std::nullopt;
    QString tekst = reszta.mid(crlf + 2);
    while (!tekst.isEmpty() && bialyLubSterujacy(tekst.front())) tekst.remove(0, 1);
    while (!tekst.isEmpty() && bialyLubSterujacy(tekst.back())) tekst.chop(1);
    if (tekst.isEmpty()) return std::nullopt;
    const QChar pierwsza = tekst.front().toLower();
    if (pierwsza != QLatin1Char('p') && pierwsza != QLatin1Char('m') && pierwsza != QLatin1Char('t'))
        return std::nullopt;
    // "pMroz" gives the search "MROZ"; a lone "p" gives an empty one, which the search for a
    // sensor refuses.
    return PytanieSMS{reszta.mid(c1 + 1, c2 - c1 - 1), UsunPolskieZnaki(tekst.mid(1)).toUpper()};
}

std::optional<QString> KluczNumeruTelefonu(const QString& numer) {
    std::optional<QString> n = NormalizujNumerGSM(numer);
    if (!n || n->isEmpty()) return std::nullopt;
    QString k = *n;
    if (k.startsWith(QLatin1Char('+'))) k = QStringLiteral("00") + k.mid(1);
    // +48123456789 has become 0048123456789 by now and loses four characters; 48123456789 has 11
    // and loses two. The size test keeps a nine-digit national number that itself begins with 48
    // whole.
    if (k.startsWith(QStringLiteral("0048"))) k = k.mid(4);
    else if (k.startsWith(QStringLiteral("48")) && k.size() == 11) k = k.mid(2);
    if (k.isEmpty()) return std::nullopt;
    return k;
}

std::optional<QString> OdpowiedzNaPytanieSMS(TDMbazy& dm, const QString& szukany) {
    // An empty search would match every name: it asks for nothing.
    if (szukany.isEmpty()) return std::nullopt;
    swiezyOdczyt(dm);
    ZapytanieBazy q(dm.IBTransactionBrowse(), QStringLiteral("select * from czujniki"));
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const QString nazwa = UsunPolskieZnaki(q.pole(QStringLiteral("NAZWA")).toString());
        // Both sides have Polish letters replaced and are in upper case, so the match ignores
        // case. The query sets no order, so which of several matching sensors answers is up to the
        // database.
        if (!nazwa.toUpper().contains(szukany)) continue;
        QString t = nazwa + QStringLiteral(": ");
        const QVariant vt = q.pole(QStringLiteral("OSTATNIA_T"));
        const QVariant vh = q.pole(QStringLiteral("OSTATNIA_H"));
        // A null temperature or one of -100 or below is told as "T: Brak"; a humidity that is null
        // or not above zero is left out.
        if (!vt.isNull() && vt.toDouble() > -100) t += QStringLiteral("T: ") + FormatPowiadomien::liczba(vt.toDouble());
        else t += QStringLiteral("T: Brak");
        if (!vh.isNull() && vh.toDouble() > 0) t += QStringLiteral(" H: ") + FormatPowiadomien::calkowita(vh.toDouble());
        t += QStringLiteral(" ( ") + FormatPowiadomien::dataCzas(q.pole(QStringLiteral("DATA_OST_ODCZ")).toDateTime()) +
             QStringLiteral(" )");
        return t;
    }
    return std::nullopt;
}

QSet<QString> ZnaneNumeryTelefonow(TDMbazy& dm, const QString& numerCentralkiAlarmowej) {
    QSet<QString> w;
    auto dodaj = [&w](const QString& n) {
        // Text that yields no key is skipped, and the set merges one number written in several
        // forms.
        if (auto k = KluczNumeruTelefonu(n)) w.insert(*k);
    };
    // A list that cannot be read names nobody (said once by its reader); the other numbers still count.
    for (const QString& l : CzytajListeOdbiorcow(ListyOdbiorcow::SMS).linie) dodaj(l.trimmed());
    dodaj(numerCentralkiAlarmowej);
    swiezyOdczyt(dm);
    for (const char* sql : {"select numergsm from adresy_poziomy", "select numergsm from adresy_w_gr"}) {
        ZapytanieBazy q(dm.IBTransactionBrowse(), QString::fromLatin1(sql));
        for (q.otworz(); !q.eof(); q.nastepny()) dodaj(q.pole(0).toString());
    }
    return w;
}

bool AnalizujPytaniePrzezSMS(TDMbazy& dm, KolejkaSMS& kolejka, const QString& odpowiedz,
                             const QString& numerCentralkiAlarmowej) {
    const std::optional<PytanieSMS> p = ParsujPytanieSMS(odpowiedz);
    if (!p) return false;
    try {
        const std::optional<QString> klucz = KluczNumeruTelefonu(p->nadawca);
        if (!klucz || !ZnaneNumeryTelefonow(dm, numerCentralkiAlarmowej).contains(*klucz)) {
            logPytania(QStringLiteral("GSM: zapytanie SMS z nieznanego numeru \"") + widocznyNadawca(p->nadawca) +
                       QStringLiteral("\" pominiete"));
            return false;
        }
        const std::optional<QString> odp = OdpowiedzNaPytanieSMS(dm, p->szukany);
        if (!odp) return false;
        RozkazSMS r;
        // The answer goes to the number as received; the key serves only the comparison.
        r.telefon = p->nadawca;
        r.tresc = *odp;
        r.temat = *odp;
        kolejka.dopisz(r);
        return true;
    } catch (const std::exception& e) {
        logPytania(QStringLiteral("GSM: zapytanie SMS: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
