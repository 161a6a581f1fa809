#pragma once
// The external signaller: while the feature is on, a configured text (a pulse) is written to its own
// serial port every few seconds, as long as no open alarm is older than the delay of a chosen
// notification level (also while no alarm is open). A fresh alarm restarts the pulses. What the
// device makes of the pulses or their absence is its own affair.
//
// The GUI thread decides (reading the database); a short-lived pulse thread opens the port, writes
// the text once and closes it. The busy flag is atomic, at most one pulse thread exists, and it is
// joined before the next one and at destruction. A database error skips one pulse and the step is
// re-armed: a device may read silence as an alarm; an outage is logged once at its first step and
// once when the database answers again (przerwabazy.h). An interval of 0 or less counts as switched
// off. The port's DTR and RTS lines are held off through every pulse.

#include "portszeregowy.h"
#include "przerwabazy.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class QTimer;
class TDMbazy;
class Tdmbazy2;

struct UstawieniaBuczka {
    int BuczekWlaczony = 0;
    int PortBuczek = 0;       // COM number minus 1
    int PredkoscBuczek = 6;   // index into the signaller's speed list
    QString komunikatBuczek = QStringLiteral("TEST");
    int CoIleSekundBuczek = 5;
    int PoziomWstzrymanieBuczek = 2;
};

// 110 ... 256000; an index outside the list gives 9600.
int PredkoscBuczka(int indeks);

class SygnalizatorZewnetrzny : public QObject {
    Q_OBJECT
public:
    SygnalizatorZewnetrzny(TDMbazy& dm, Tdmbazy2& dm2, QObject* rodzic = nullptr);
    ~SygnalizatorZewnetrzny() override;

    UstawieniaBuczka ustawienia;
    std::function<bool()> zamykanie;
    std::function<bool()> trybArchiwum;
    std::function<bool()> jestOptymalizacja;  // a network client waits for an optimisation
    // An open alarm's stored start as the moment the notification engine wrote (default: as stored).
    std::function<QDateTime(int nr, int kod, const QDateTime& zapisany)> chwilaStartu;
    FabrykaPortow fabrykaPortu;               // default: the real POSIX port

    // Runs on the main window's timer instead of its own (its timeout is routed to the step by the
    // window).
    void ustawTimer(QTimer* t);

    // Start-up: the timer's interval from the settings, running while the feature is on.
    void uruchom();
    bool timerAktywny() const;

    // One pulse step (the timer's handler).
    void TimerBuczekTimer();
    // The decision; true when a pulse thread was started.
    bool WyslijImpulsBuczka();
    bool zajety() const { return zajety_.load(); }
    // Waits for the running pulse thread, if any.
    void czekajNaImpuls();

private:
    bool czyImpuls();
    void impuls(QString urzadzenie, int bodow, QByteArray tekst);

    TDMbazy& dm_;
    Tdmbazy2& dm2_;
    QTimer* TimerBuczek_;
    std::atomic<bool> zajety_{false};
    std::thread watek_;
    PrzerwaBazy przerwa_;
};
