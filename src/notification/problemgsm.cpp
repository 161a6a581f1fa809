#include "problemgsm.h"

#include "dmbazy.h"
#include "nadawcazadan.h"
#include "smtp.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QThread>

namespace {
void logMaila(const QString& tekst, const QString& separator) {
    try {
        LogEmail(LiniaLogu(tekst, separator));
    } catch (const std::exception&) {
    }
}
}  // namespace

QString TematProblemuGSM(const TekstyPowiadomien& teksty, const QDateTime& teraz) {
    return UsunPolskieZnaki(teksty.podajTekstDoMaila(1) + QStringLiteral(": ") +
                            QString::fromUtf8("Brak komunikacji z modułem GSM") + QStringLiteral("  ") +
                            FormatPowiadomien::dataCzas(teraz));
}

QString TrescProblemuGSM() { return UsunPolskieZnaki(QString::fromUtf8("Brak komunikacji z modułem GSM   : ")); }

int WyslijMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty) {
    if (!u.WysylacPocztaAlarmy) return 0;
    KontoSMTP konto;
    konto.host = u.konto.SerwerPoczty;
    konto.port = u.konto.PortPoczty.trimmed().toInt();
    konto.uzytkownik = u.konto.UserNadawcy;
    konto.haslo = u.konto.HasloNadawcy;
    konto.nadawca = u.konto.AdresNadawcy;
    konto.tlsOdPoczatku = u.konto.jestSSL;
    konto.plikCA = CzytajUstawieniaNadawcy().plikCA;
    const QString temat = TematProblemuGSM(teksty, Zegar::teraz());
    const QString tresc = TrescProblemuGSM();

    QStringList adresy;
    try {
        ZapytanieBazy q(dm.IBTransactionBrowse(),
                        QStringLiteral("select * from adresy_poziomy ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu "
                                       "and ap.nr_czujnika = :NR order by poziom"));
        q.ustawParametr(QStringLiteral("NR"), 0);
        for (q.otworz(); !q.eof(); q.nastepny()) adresy << q.pole(QStringLiteral("ADRESMAIL")).toString();
    } catch (const BladBazy& e) {
        logMaila(e.komunikat(), QStringLiteral(": ERROR "));
        return 0;
    }
    int wyslane = 0;
    for (const QString& adres : adresy) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        if (u.JestModem) continue;
        logMaila(adres, QStringLiteral(": -> "));
        QString blad;
        if (WyslijSMTP(konto, {adres, temat, tresc, QString(), adres}, &blad)) {
            ++wyslane;
            logMaila(QString(), QStringLiteral(": OK "));
        } else {
            logMaila(blad, QStringLiteral(": ERROR "));
        }
        QThread::msleep(100);
    }
    return wyslane;
}
