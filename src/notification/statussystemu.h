#pragma once
// The main window's one-second clock tick and the status messages that tell people the system itself
// works. In direct mode the tick keeps the server time in KONFIGURACJA current and, at the chosen
// hours, writes a status e-mail task file for every line of "EmailA.txt" and queues a status SMS for
// every number of "SMSn.txt"; a network client follows the server time instead (its clock stands
// still a minute after the direct workstation stops). The bookkeeping of the last message (day of
// the month and hour) lives in the settings file, so a restart within the hour repeats nothing. When
// the file cannot be written (a full disk) the bookkeeping is kept in memory as well, so the message is
// not sent again at every tick; the file is tried again once a minute, and the failure is said once
// (AwariaZapisu). The status e-mail's tasks go through the program's e-mail task queue
// (KolejkaZadanEmail), which keeps one that cannot be written and writes it in order later.
//
// GUI thread only, on the main data module's connection. A database error ends the tick's database
// part; the caller re-arms the tick all the same, so the clock never stops for good. An outage is
// logged once at its first tick and once at the tick the database answers again (przerwabazy.h).

#include "awariazapisu.h"
#include "kolejkasms.h"
#include "kolejkazadanemail.h"
#include "przerwabazy.h"
#include "zadanieemail.h"

#include <QDateTime>
#include <QString>
#include <functional>

class PlikIni;
class TDMbazy;

struct UstawieniaStatusu {
    bool WysylacPocztaAlarmy = false;
    bool PingujDzialanie = false;
    int PingujOdKtorej = 1;
    int PingujCoIle = 1;
    bool WysylacGSM = false;
    bool GSMPingujDzialanie = false;
    int GSMPingujOdKtorej = 1;
    int GSMPingujCoIle = 1;
    bool JestModem = false;
    KontoPoczty konto;
};

// Due test of a status message: from the first hour on, on another day of the month or when at least
// `coIle` hours passed since the last hour.
bool StatusNalezny(const QDateTime& teraz, int odKtorej, int coIle, int ostatniDzien, int ostatniaGodzina);

class StatusSystemu {
public:
    // `maile`: the program's e-mail task queue, shared with the alarm senders.
    StatusSystemu(TDMbazy& dm, KolejkaSMS& kolejka, KolejkaZadanEmail& maile);

    UstawieniaStatusu ustawienia;
    // The file holding the bookkeeping keys in section "Parametry" ("Kerrowin.ini").
    QString plikUstawien = QStringLiteral("Kerrowin.ini");
    // Pause between recipients (ms), during which pending events run.
    int pauzaMs = 100;
    // One tick: trybPracy 1 direct, 2 network client. Returns the time to show ("hh:mm").
    QString TimerCzasTimer(int trybPracy);
    void WysylajMaileStatus();
    void WysylajGSMStatus();

    // "PAVONA-SOFT status: " and the date and time, Polish letters replaced.
    static QString TekstStatusu(const QDateTime& teraz);

    // Where a failed write of the bookkeeping is said in the panel.
    void ustawPanel(SygnalizacjaAlarmow* panel) { awaria_.ustawPanel(panel); }

private:
    // The last message of one channel: its keys in the file, and while the file lags behind, the
    // day and hour booked in memory and the last try to write them.
    struct Ksiegowanie {
        Ksiegowanie(QString dzien, QString godzina) : kluczDnia(std::move(dzien)), kluczGodziny(std::move(godzina)) {}
        QString kluczDnia, kluczGodziny;
        int dzien = 0, godzina = 0;
        bool niezapisane = false;
        QDateTime proba;
    };
    bool nalezny(Ksiegowanie& k, const QDateTime& teraz, int odKtorej, int coIle);
    void zaksieguj(Ksiegowanie& k, const QDateTime& teraz);
    void zapiszKsiegowanie(Ksiegowanie& k, const QDateTime& teraz);

    std::optional<QDateTime> czytajCzasSerwera();
    void czekaj();

    TDMbazy& dm_;
    KolejkaSMS& kolejka_;
    KolejkaZadanEmail& maile_;
    // Network client: the server time last read, the local moment it changed, the time last shown.
    QDateTime ostatnioOdczytanyCzas_;
    QDateTime chwilaZmiany_;
    QDateTime pokazanyCzas_;
    PrzerwaBazy przerwa_;
    Ksiegowanie ksiegowanieMaila_{QStringLiteral("LastPingDay"), QStringLiteral("LastPingHour")};
    Ksiegowanie ksiegowanieGSM_{QStringLiteral("LastPingDayGSM"), QStringLiteral("LastPingHourGSM")};
    // One file, one failure for both channels.
    AwariaZapisu awaria_{QStringLiteral("Status systemu"), WpisyAwarii::ZapisStatusu};
};
