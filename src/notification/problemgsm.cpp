/*
 * Builds the e-mail saying that the GSM module does not answer and sends it by SMTP to the
 * addresses of the system list. Preparation reads the settings and the database on the calling
 * thread and yields a self-contained message; sending needs nothing but that message and so can
 * run on a worker. WysylkaProblemuGSM joins the two, with a mutex around starting and waiting and
 * two atomics the worker reports through.
 */
#include "problemgsm.h"

#include "dmbazy.h"
#include "nadawcazadan.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QThread>

namespace {
// A log that cannot be written must not stop the sending, and on the worker thread an escaping
// exception would end the program.
void logMailaProblemu(const QString& tekst, const QString& separator) {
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

std::optional<MailProblemuGSM> PrzygotujMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u,
                                                        const TekstyPowiadomien& teksty) {
    if (!u.WysylacPocztaAlarmy || u.JestModem) return std::nullopt;
    MailProblemuGSM m;
    m.konto.host = u.konto.SerwerPoczty;
    // A port that is not a number becomes 0 here.
    m.konto.port = u.konto.PortPoczty.trimmed().toInt();
    m.konto.uzytkownik = u.konto.UserNadawcy;
    m.konto.haslo = u.konto.hasloLogowania();
    m.konto.nadawca = u.konto.AdresNadawcy;
    m.konto.tlsOdPoczatku = u.konto.jestSSL;
    m.konto.plikCA = CzytajUstawieniaNadawcy().plikCA;
    m.temat = TematProblemuGSM(teksty, Zegar::teraz());
    m.tresc = TrescProblemuGSM();
    try {
        ZapytanieBazy q(dm.IBTransactionBrowse(),
                        QStringLiteral("select * from adresy_poziomy ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu "
                                       "and ap.nr_czujnika = :NR order by poziom"));
        q.ustawParametr(QStringLiteral("NR"), 0);
        // The addresses are copied out in full, so the sending never touches the query or its
        // connection.
        for (q.otworz(); !q.eof(); q.nastepny()) m.adresy << q.pole(QStringLiteral("ADRESMAIL")).toString();
    } catch (const BladBazy& e) {
        logMailaProblemu(e.komunikat(), QStringLiteral(": ERROR "));
        return std::nullopt;
    }
    return m;
}

// A refused address is logged and the loop goes on to the next one, so the result may be lower
// than the number of addresses.
int WyslijPrzygotowanyMailProblemuGSM(const MailProblemuGSM& m, int pauzaMs) {
    int wyslane = 0;
    for (const QString& adres : m.adresy) {
        logMailaProblemu(adres, QStringLiteral(": -> "));
        QString blad;
        if (WyslijSMTP(m.konto, {adres, m.temat, m.tresc, QString(), adres}, &blad)) {
            ++wyslane;
            logMailaProblemu(QString(), QStringLiteral(": OK "));
        } else {
            logMailaProblemu(blad, QStringLiteral(": ERROR "));
        }
        if (pauzaMs > 0) QThread::msleep(static_cast<unsigned long>(pauzaMs));
    }
    return wyslane;
}

int WyslijMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty) {
    const auto m = PrzygotujMailProblemuGSM(dm, u, teksty);
    return m ? WyslijPrzygotowanyMailProblemuGSM(*m) : 0;
}

// The worker uses this object's members, and destroying a std::thread that is still joinable would
// terminate the program, so the destructor waits.
WysylkaProblemuGSM::~WysylkaProblemuGSM() { czekaj(); }

bool WysylkaProblemuGSM::wyslij(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty) {
    std::lock_guard<std::mutex> l(blokada_);
    if (trwa_) return false;
    auto m = PrzygotujMailProblemuGSM(dm, u, teksty);
    if (!m || m->adresy.isEmpty()) return false;
    m->konto.limitCzasuS = limitCzasuS;
    // The earlier worker has finished its sending by now, but its thread must still be joined:
    // assigning over a joinable std::thread terminates the program.
    if (watek_.joinable()) watek_.join();
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // had already finished and block later notices.
    trwa_ = true;
    const int pauza = pauzaMs;
    watek_ = std::thread([this, m = std::move(*m), pauza] {
        // The count is added before the flag drops, so whoever sees trwa() false also sees this
        // notice's messages in przyjete().
        przyjete_ += WyslijPrzygotowanyMailProblemuGSM(m, pauza);
        trwa_ = false;
    });
    return true;
}

void WysylkaProblemuGSM::czekaj() {
    // The worker does not take this lock, so waiting under it cannot deadlock; a wyslij from
    // another thread waits meanwhile.
    std::lock_guard<std::mutex> l(blokada_);
    if (watek_.joinable()) watek_.join();
}
