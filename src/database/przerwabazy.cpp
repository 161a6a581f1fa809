#include "przerwabazy.h"

#include "dmbazy.h"
#include "polaczeniebazy.h"
#include "strazwywolan.h"
#include "wspolne.h"
#include "zegar.h"

namespace {
// Our own words for a statement on a connection that a lost attachment left closed; the engine's
// reason is then the last refused reopen.
const QString NieOtwarta = QStringLiteral("Database is not open");
}  // namespace

namespace {
bool odmowaLogowania(const QString& tekst) {
    return tekst.contains(QStringLiteral("Error occurred during login"), Qt::CaseInsensitive);
}
}  // namespace

QString TekstBleduZPodpowiedzia(const QString& tekstSilnika) {
    QString t = tekstSilnika.trimmed();
    if (odmowaLogowania(t))
        t += QStringLiteral(" (serwer bazy danych zatrzymany lub właśnie się zatrzymuje; to nie jest błąd hasła)");
    return t;
}

QString UwagaUtratyPolaczenia() {
    return QStringLiteral("utracone połączenie z serwerem bazy danych: serwer zatrzymany, nieosiągalny lub nie odpowiada");
}

QString OpisSerweraBazy(const QString& nazwaBazy) {
    if (nazwaBazy.isEmpty()) return QString();
    const QString sciezka = PolaczenieBazy::sciezkaKlienta(nazwaBazy);
    if (sciezka != nazwaBazy) return QStringLiteral("baza %1").arg(sciezka);
    // "host:path" or "host/port:path"; a path alone (a drive letter counts as one) names no server.
    const qsizetype dwukropek = nazwaBazy.indexOf(QLatin1Char(':'));
    if (dwukropek <= 1 || nazwaBazy.left(dwukropek).contains(QLatin1Char('\\')))
        return QStringLiteral("baza %1").arg(nazwaBazy);
    return QStringLiteral("serwer %1, baza %2").arg(nazwaBazy.left(dwukropek), nazwaBazy.mid(dwukropek + 1));
}

QString DlugoscPrzerwy(qint64 sekundy) {
    sekundy = std::max<qint64>(0, sekundy);
    if (sekundy < 60) return QStringLiteral("%1 s").arg(sekundy);
    if (sekundy < 3600) return QStringLiteral("%1 min %2 s").arg(sekundy / 60).arg(sekundy % 60);
    return QStringLiteral("%1 h %2 min").arg(sekundy / 3600).arg(sekundy % 3600 / 60);
}

QDateTime PoczatekPrzerwyBazy(const QDateTime& teraz) {
    const QString nazwa = Wspolne::NazwaBazy;
    if (nazwa.isEmpty()) return teraz;
    const QString klient = PolaczenieBazy::sciezkaKlienta(nazwa);
    // The embedded engine has no server to lose.
    if (klient != nazwa) return teraz;
    const std::optional<qint64> poczatek = StrazWywolan::poczatekPrzerwy(klient.toUtf8());
    if (!poczatek) return teraz;
    const qint64 temu = StrazWywolan::teraz() - *poczatek;
    return temu > 0 ? teraz.addMSecs(-temu) : teraz;
}

PrzerwaBazy::PrzerwaBazy(QString zrodlo, QString naglowek)
    : zrodlo_(std::move(zrodlo)), naglowek_(std::move(naglowek)) {
    if (naglowek_.isEmpty()) naglowek_ = zrodlo_ + QStringLiteral(": brak połączenia z bazą danych");
}

QString PrzerwaBazy::liniaPoczatku(const QString& tekstSilnika, const QDateTime& od) const {
    QString tekst = tekstSilnika.trimmed();
    // The statement met the connection closed after the loss: the engine said why at the reopen.
    if (tekst == NieOtwarta && DMbazy && !DMbazy->OstatniBladOtwarcia().isEmpty())
        tekst = DMbazy->OstatniBladOtwarcia();
    // The engine gives its words over several lines; the log keeps an outage on one.
    QString linia = naglowek_ + QStringLiteral(": ") + TekstBleduZPodpowiedzia(tekst.simplified());
    const QString serwer = OpisSerweraBazy(Wspolne::NazwaBazy);
    // The engine's words of a lost connection ("Error reading data from the connection.", or those of
    // whatever call met the loss first) do not say that the server is gone: the line says so. A
    // refused login keeps its own hint.
    const bool utrata = PolaczenieBazy::tekstUtratyPolaczenia(tekst) || (DMbazy && DMbazy->IBDatabase1.utracone());
    if (utrata && serwer.startsWith(QStringLiteral("serwer ")) && !odmowaLogowania(tekst))
        linia += QStringLiteral(" (") + UwagaUtratyPolaczenia() + QLatin1Char(')');
    if (!serwer.isEmpty()) linia += QStringLiteral(" (") + serwer + QLatin1Char(')');
    if (od.isValid())
        linia += QStringLiteral("; od ") + od.toString(od.date() == Zegar::teraz().date() ? QStringLiteral("hh:mm:ss")
                                                                                          : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return linia;
}

QString PrzerwaBazy::liniaKonca(qint64 sekundy) const {
    return zrodlo_ + QStringLiteral(": Połączenie z bazą danych przywrócone po ") + DlugoscPrzerwy(sekundy);
}

bool PrzerwaBazy::odmowa(const QString& tekstSilnika) {
    if (trwa()) return false;
    poczatek_ = PoczatekPrzerwyBazy(Zegar::teraz());
    LogujSystem(liniaPoczatku(tekstSilnika, poczatek_));
    return true;
}

void PrzerwaBazy::odpowiedz() {
    if (!trwa()) return;
    const qint64 sekundy = poczatek_.secsTo(Zegar::teraz());
    poczatek_ = QDateTime();
    LogujSystem(liniaKonca(sekundy));
}
