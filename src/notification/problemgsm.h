#pragma once
// The notice that the GSM modem does not answer: the only e-mail the program sends itself, by SMTP,
// to every address of the system list (sensor 0 of ADRESY_POZIOMY, levels that exist, in level
// order). It obeys the alarm e-mail switch and, like the alarm e-mails, sends nothing while the
// modem switch is on. TLS and the server check as for every e-mail (see smtp.h); the CA file is the
// sender's setting "PlikCAPoczty".
//
// The addresses are read on the GUI thread (the data module's connection is its own); the SMTP
// exchange, which may take a server's whole time-out, runs on a worker thread of its own.

#include "silnikpowiadomien.h"
#include "smtp.h"

#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

class TDMbazy;

// What the worker needs: nothing of the database or the settings objects.
struct MailProblemuGSM {
    KontoSMTP konto;
    QString temat, tresc;
    QStringList adresy;
};

// Reads the system list and builds the messages; nothing when the e-mail switch is off, the modem
// switch is on or the list cannot be read (logged).
std::optional<MailProblemuGSM> PrzygotujMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u,
                                                        const TekstyPowiadomien& teksty);
// Sends to every address in order, with log lines; any thread. Returns the messages accepted.
int WyslijPrzygotowanyMailProblemuGSM(const MailProblemuGSM& m, int pauzaMs = 100);
// Both on the calling thread.
int WyslijMailProblemuGSM(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty);

// The notice's texts (Polish letters removed).
QString TematProblemuGSM(const TekstyPowiadomien& teksty, const QDateTime& teraz);
QString TrescProblemuGSM();

// One notice at a time on a worker thread; the window never waits for the server. A notice raised
// while the previous one is still being sent is not queued: the failure repeats at the next hourly
// check anyway.
class WysylkaProblemuGSM {
public:
    ~WysylkaProblemuGSM();
    // Starts the sending; false when a notice is still on its way or there is nothing to send.
    bool wyslij(TDMbazy& dm, const UstawieniaPowiadomien& u, const TekstyPowiadomien& teksty);
    bool trwa() const { return trwa_.load(); }
    // Waits for the worker (the program's close, tests).
    void czekaj();
    // Messages accepted by the server over all notices so far.
    int przyjete() const { return przyjete_.load(); }
    int limitCzasuS = 30;
    int pauzaMs = 100;

private:
    std::mutex blokada_;
    std::thread watek_;
    std::atomic<bool> trwa_{false};
    std::atomic<int> przyjete_{0};
};
