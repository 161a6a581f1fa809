/*
 * Ties the status bar clock and the StatusSystemu object to the main window for as long as this
 * object lives. The constructor puts itself in okno.statusOkna, and each tick copies the window's
 * settings into status_ before asking it for the clock text.
 */
#include "statusokna.h"

#include "fmain.h"
#include "powiadomieniaokna.h"
#include "wspolne.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// One order of e-mail tasks with the alarm senders.
StatusOkna::StatusOkna(TFMain& okno, TDMbazy& dm, PowiadomieniaOkna& powiadomienia)
    : okno_(okno), status_(dm, powiadomienia.kolejka(), powiadomienia.silnik().maile) {
    zegar_ = new QLabel(QStringLiteral("00:00"), okno.statusBar());
    zegar_->setObjectName(QStringLiteral("LabelCzas"));
    okno.statusBar()->addPermanentWidget(zegar_);
    status_.ustawPanel(&powiadomienia.sygnalizacja());
    okno.statusOkna = this;
}

StatusOkna::~StatusOkna() {
    // Cleared only if the window still points here, so a successor that has already registered is
    // not unhooked.
    if (okno_.statusOkna == this) okno_.statusOkna = nullptr;
    delete zegar_;
}

void StatusOkna::kopiujUstawienia() {
    const UstawieniaProgramu& u = okno_.ustawienia;
    UstawieniaStatusu& s = status_.ustawienia;
    s.WysylacPocztaAlarmy = u.WysylacPocztaAlarmy;
    s.PingujDzialanie = u.PingujDzialanie;
    s.PingujOdKtorej = u.PingujOdKtorej;
    s.PingujCoIle = u.PingujCoIle;
    s.WysylacGSM = u.WysylacGSM;
    s.GSMPingujDzialanie = u.GSMPingujDzialanie;
    s.GSMPingujOdKtorej = u.GSMPingujOdKtorej;
    s.GSMPingujCoIle = u.GSMPingujCoIle;
    s.JestModem = u.JestModem;
    s.konto = u.kontoPoczty();
}

void StatusOkna::TimerCzasTimer() {
    if (okno_.trybwychodzenia || okno_.wychodzenie) return;
    okno_.TimerCzas->stop();
    // The timer is already stopped and the guard below not yet made, so in an archive installation
    // the clock stays off.
    if (Wspolne::TrybArchiwum) return;
    // The status messages go on whatever this tick met (a database out of reach).
    struct Dalej {
        QTimer* t;
        ~Dalej() { t->start(); }
    } dalej{okno_.TimerCzas};
    kopiujUstawienia();
    zegar_->setText(status_.TimerCzasTimer(okno_.TrybPracy));
}
