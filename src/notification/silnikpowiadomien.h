#pragma once
// The notification engine: turns the alarm states that the reading intake reports for one sensor
// into notifications. It keeps one open-alarm row per sensor and alarm code in WYSTAPIENIA_ALARMOW,
// sends the first notification of a new alarm to the general lists ("EmailA.txt", "SMSn.txt", the
// alarm panel), escalates to the addresses of every level whose delay has passed (each level once,
// kept with the row as who was told, powiadomione.h), follows a
// transmission failure on the system list 0, writes HACCP entries, and sends the end-of-alarm
// e-mail when a state ends. E-mails become task files for the sender program; SMS become orders of
// the SMS queue, confirmed later by the modem driver.
//
// GUI thread only, on the main data module's connection. Between calls it remembers, besides the
// rows, the moment of each open alarm's start it wrote: the row holds wall-clock fields, which in the
// hour the clock repeats in autumn name two moments, and every wait (first transmission notice,
// escalation, HACCP entry) runs from the moment, so none ends an hour early in that hour's second
// pass. A row it did not write (after a restart) is read as its fields' earlier occurrence. A row's
// raise (its level with the record of who was told, written together) that fails to be written is
// kept too, read as the row's own and written at the next call, so nobody is told twice. Every
// e-mail goes through the task queue `maile`: one whose file cannot be written is kept there and
// written in order later. It is told when it is written: until then its level (or general list)
// counts as told for this run only, in memory, so it is neither offered again nor left without its
// end notice (which is written behind it); its confirmation (the register's row and the stored record)
// follows the write, of that alarm's row only, or the register's row alone when the row has gone. A
// restart that loses it leaves the level untold in the row, and the next start offers it again. Only
// an e-mail whose task cannot be made at all (a bad port setting) leaves a status-1 row and its codes
// at their level.
// A general list that cannot be read tells nobody and is not confirmed; as each list is marked by
// itself in the row's record, it is offered again at every call while the alarm lasts.
//
// A stop of the program (a close, a signal, a kill) loses what was handed over and not yet written or
// sent: held e-mails, SMS orders the queue's file could not keep. The register shows them: a
// notice handed over (status 0) by a channel at a level of the alarm's time without any confirmation
// of that channel and level since (an SMS's at that level or above, as one order may stand for several
// levels). So at its first call for a sensor the engine looks at the sensor's open alarms and offers
// each lost notice again, to each person once, with the time it was first handed over: for an alarm
// that ended meanwhile every lost one, followed by the end notice, which then counts them told; for
// one that lasts those whose level or list the row stores as told (by the other channel), since the
// escalation offers the rest again by itself. An order still waiting in the queue is not lost.
// An error inside a call is logged and ends that call; it never reaches the intake.

#include "kodyalarmow.h"
#include "kolejkasms.h"
#include "kolejkazadanemail.h"
#include "listyodbiorcow.h"
#include "tekstypowiadomien.h"
#include "zadanieemail.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TDMbazy;
class Tdmbazy2;
class ZapytanieBazy;

// What the engine and its senders obey (keys of "ustawienia.ini" and "Kerrowin.ini").
struct UstawieniaPowiadomien {
    bool WysylacSMSBledyTrans = false;
    bool WysylacMAILBledyTrans = true;
    bool zapisywacHACCP = false;
    int ktorypoziomHACCP = 2;
    bool WysylacPocztaAlarmy = false;
    bool WysylacGSM = false;
    bool JestModem = false;
    bool wywylacalarmowa = false;
    QString numeralarmowej;
    QString tekstalarmowa = QStringLiteral("OUT1");
    int czasWystawieniaAlarmu = 60;
    KontoPoczty konto;
};

// An alarm e-mail kept in memory instead of a task file while the modem switch is on.
struct WpisMaila {
    QString temat, adres, wiadomosc;
    int a1 = 0, a2 = 0, drz = 0, tr = 0;
    int nr_czuj = 0;
    int etap = 0;
};

// One row of a sensor's (or group's) address list with its level's delay.
struct WierszAdresu {
    int poziom = 0;
    int opoznienie = 0;  // minutes
    QString adresmail;
    QString numergsm;
};

class SilnikPowiadomien {
public:
    SilnikPowiadomien(TDMbazy& dm, Tdmbazy2& dm2, KolejkaSMS& kolejka);
    ~SilnikPowiadomien();

    UstawieniaPowiadomien ustawienia;
    TekstyPowiadomien teksty;
    std::vector<WpisMaila> memMaile;
    // The e-mail tasks of the running program on their way to the sender's folder, in writing order.
    KolejkaZadanEmail maile;
    // The main window is closing: calls return at once.
    std::function<bool()> zamykanie;

    // One call per sensor and reading, with the states that outlasted their delays.
    void SprawdzPowiadomieniaOAlarmach(int nr, int alarm1, int alarm2, bool Drzwi, int kodbledu,
                                       const QDateTime& Czas_zmiany_alarmu, const TDaneQVT& d, int prealarm1,
                                       int prealarm2, int alarm3, int alarm4);

    // The end-of-alarm e-mail of one code (nothing when its row is gone or was never notified).
    void WyslijKoniecAlarmu(int nr_cz, int alarm_nr, const TDaneQVT& d);
    // Confirmations: a register row and the carried codes raised to the level (never lowered), and
    // `powiadamia` (the level's addresses, a general list, the system list 0; nothing for the alarm
    // panel) marked told in their rows. An SMS order, and an e-mail written after being held, carries
    // the alarm it was made for (`starty`: per code, the start of its open-alarm row): only the rows of
    // that alarm rise, so the late confirmation of an alarm that has ended changes no row, also not the
    // row of a newer alarm of the same sensor and code. Without `starty` the rows are found by sensor
    // and code.
    void PotwierdzWyslanieMaila(int nr, const TKodyAlarmow& k, int poziom, const Powiadomione& powiadamia = {},
                                const std::map<int, QDateTime>& starty = {});
    void PotwierdzWyslanieSMSA(int nr_czuj, const TKodyAlarmow& k, int etap, bool udane,
                               const std::map<int, QDateTime>& starty = {}, const Powiadomione& powiadamia = {});
    // An SMS the network kept refusing while others went out, or with a number that cannot be sent,
    // was dropped: register status 1, and the level counts as done so the same order is not queued
    // again and again.
    void OdrzucenieSMS(int nr_czuj, const TKodyAlarmow& k, int etap, const std::map<int, QDateTime>& starty = {},
                       const Powiadomione& powiadamia = {});
    // An SMS given up after a day of a modem that could not send: register status 1, the level left
    // as it is, so an alarm that still lasts is offered again.
    void PrzeterminowanieSMS(int nr_czuj, int etap);
    // The same, for an order as the queue holds it.
    void PotwierdzWyslanieSMSA(const RozkazSMS& r, bool udane);
    void OdrzucenieSMS(const RozkazSMS& r);

    // The senders. A level's sender tells the addresses of that level, or (`systemowa`) of the
    // system list 0 on the transmission track.
    void WyslijMailDoListy(const TKodyAlarmow& k, const TDanePowiadomienia& p);
    void WyslijMailDoPoziomu(const TKodyAlarmow& k, const QString& adres, int poziom, const TDanePowiadomienia& p,
                             bool systemowa = false);
    // The general SMS list takes the codes whose rows have not told it; the alarm panel those of rows
    // nobody was told of (by the pairs' states in `p`).
    void WyslijSMSAlarmu(const TKodyAlarmow& k, const TDanePowiadomienia& p);
    void WyslijSMSDoPoziomu(const TKodyAlarmow& k, const QString& numer, int poziom, const TDanePowiadomienia& p,
                            bool systemowa = false);
    // A plain notice to every line of "EmailA.txt": no register rows, no level changes.
    void wyslijMailaBladOgolny(const QString& temat, const QString& wiadomosc);

    // The start of an open alarm as stored (`zapisany`) becomes the moment this engine wrote, while the
    // row still holds that moment's fields.
    QDateTime ChwilaStartu(int nr, int kod, const QDateTime& zapisany) const;
    // An alarm notice of these alarms (per code, its row's start) lost now would be offered again by
    // the next start: one of its rows is open.
    bool AlarmOtwarty(int nr, const std::map<int, QDateTime>& starty) const;

    // Pauses between recipients (ms), during which pending events run.
    int pauzaWierszaMs = 10;
    int pauzaMailaMs = 100;

private:
    TDanePowiadomienia czytajKontekst(int nr, const TDaneQVT& d);
    // The row with a raise kept unwritten; with the levels told in memory by e-mails still held too
    // unless `zapisany` (what the row is to store).
    std::optional<StanWystapienia> wystapienie(int nr, int kod, bool zapisany = false);
    // The same additions to a row as read.
    void dodajPamiec(int nr, int kod, StanWystapienia& w, bool zapisany) const;
    void usunWystapienie(int nr, int kod);
    // A sensor's own list (grupy false) or an address group's, all levels or up to doPoziomu.
    std::vector<WierszAdresu> adresy(bool grupy, int nr, std::optional<int> doPoziomu);
    std::optional<int> opoznieniePoziomu(int poziom);
    void podniesPoziom(const char* zapytanie, int nr, const TKodyAlarmow& k, int poziom,
                       const std::map<int, QDateTime>& starty = {}, const Powiadomione& powiadamia = {});
    // Raises one row (`start`: of that alarm only, else by the statement `zapytanie`) to `poziom` and
    // adds `powiadamia` to its record of who was told, in one statement, together with a raise of the
    // row kept unwritten; throws BladBazy when it fails, leaving both in the row and the raise kept.
    void podniesWiersz(const char* zapytanie, int nr, int kod, const std::optional<QDateTime>& start, int poziom,
                       const Powiadomione& powiadamia);
    // The starts of the carried codes' rows, as the order of an SMS keeps them.
    static std::map<int, QDateTime> startyKodow(const TKodyAlarmow& k, const TDanePowiadomienia& p);
    // Hands one alarm e-mail's task to `maile` with its register rows and confirmation, or keeps it in
    // memMaile while the modem switch is on.
    void przekazMail(const QString& adres, const QString& temat, const QStringList& tresc, const TKodyAlarmow& k,
                     int poziom, const TDanePowiadomienia& p, const Powiadomione& powiadamia);
    // A level's (or the system list's) alarm e-mail, dated `czas`.
    void przekazMailPoziomu(const TKodyAlarmow& k, const QString& adres, int poziom, const TDanePowiadomienia& p,
                            const Powiadomione& powiadamia, const QDateTime& czas);
    // The alarm panel's order, unless one to its number waits.
    void zlecCentrali(const TKodyAlarmow& k, const TDanePowiadomienia& p, const QString& numer);
    // An alarm SMS of the codes' alarm to one number with its register row, or `powiadamia` added to
    // the same alarm's order waiting for that number; true when a new order was queued.
    bool zlecSMS(const TKodyAlarmow& k, const QString& numer, int poziom, const TDanePowiadomienia& p,
                 const Powiadomione& powiadamia, const QString& tresc);
    // A task with log lines only (end-of-alarm and plain notices), through `maile`.
    void zapiszMailZLogiem(const QString& adres, const QString& temat, const QStringList& tresc);
    void czekaj(int ms);
    // The first call for a sensor: the notices of its open alarms that a stop lost, offered again
    // (`aktywne`: the codes active in this call; the others have ended).
    void ponowUtracone(int nr, const TDanePowiadomienia& p, const std::set<int>& aktywne);
    void wywolanie(int nr, int alarm1, int alarm2, bool Drzwi, int kodbledu, const QDateTime& czas,
                   const TDaneQVT& d, int prealarm1, int prealarm2, int alarm3, int alarm4);

    // The pauses between recipients run pending events, and a reading handed over then calls again
    // while a call is under way: that call waits here and runs, in order, once the one under way has
    // ended, so that no alarm row is read before the call under way has raised or removed it.
    bool wywolanieTrwa_ = false;
    std::vector<std::function<void()>> odlozoneWywolania_;

    TDMbazy& dm_;
    Tdmbazy2& dm2_;
    KolejkaSMS& kolejka_;
    std::map<std::pair<int, int>, QDateTime> starty_;  // the open alarms' starts written, per sensor and code
    // The open rows this run knows, per sensor and code with their start (as read or written).
    std::map<std::pair<int, int>, QDateTime> otwarte_;
    // The sensors whose open alarms were looked at for notices lost at the last stop.
    std::set<int> przejrzane_;
    // A row's raise whose write failed, per sensor and code: every read of the row sees it, so the
    // people it tells are not told again; written with the row's next raise or at the next call.
    struct Niezapisane {
        const char* zapytanie;
        std::optional<QDateTime> start;  // of that alarm only
        int poziom = -1;
        Powiadomione powiadamia;
    };
    std::map<std::pair<int, int>, Niezapisane> niezapisane_;
    // HACCP book entries the database refused, per sensor and pair: said once, until one is stored again.
    std::set<std::pair<int, int>> ksiegaNiezapisana_;
    // Who is told for this run only, per sensor and code, for the alarm of that start: by e-mails held
    // in `maile`, and by the SMS the start offered again for an alarm that has ended; never stored
    // until their writes (or sends) confirm them.
    struct Wstrzymane {
        QDateTime start;
        int poziom = -1;
        Powiadomione powiadamia;
    };
    std::map<std::pair<int, int>, Wstrzymane> wstrzymane_;
    // Adds to the told-for-this-run record of each carried code's alarm (`starty`).
    void wstrzymaj(int nr, const std::map<int, QDateTime>& starty, int poziom, const Powiadomione& powiadamia);
    // The panel's number of the sensor: its address group's, else the setting's.
    QString numerCentrali(int nr);
    std::unique_ptr<ZapytanieBazy> qAdresyCzujnika_, qAdresyGrupy_, qAdresyCzujnikaDo_, qAdresyGrupyDo_, qGrupaCentrali_;
    std::unique_ptr<ZapytanieBazy> qWystapieniaCzujnika_, qRejestrCzujnika_;
};

// The codes an SMS order carries.
TKodyAlarmow KodyRozkazuSMS(const RozkazSMS& r);
