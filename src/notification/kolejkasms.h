#pragma once
// The SMS order queue: every SMS the program sends is first appended here as an order; the GSM
// modem driver takes the oldest order, sends or drops it and removes it. GUI thread only.
//
// Bound to a file (the program binds "KolejkaSMS.json" of its folder), the queue is read from it at
// the start and written to it whole after every change (ZapisCalegoPliku), so a restart finds every
// order still waiting and none that was confirmed. Orders given up for good stay in the file too,
// apart from the waiting ones, until the user acknowledges them. A write that fails (a full disk)
// leaves the file as it was and the orders in memory; it is said once (AwariaZapisu) and the whole
// queue is written at the next change or retry. A file that is no queue (cut, empty, garbage, a folder
// in its place) is set aside under a new name and a new queue starts (PlikiOdlozone).

#include "awariazapisu.h"
#include "powiadomione.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <map>
#include <optional>
#include <vector>

struct RozkazSMS {
    int numer = 0;
    QString rozkaz = QStringLiteral("1");  // "1": send an SMS
    QString telefon;   // 30 characters
    QString tresc;     // what one SMS carries: 160 characters
    QString temat;     // 200 characters
    int a1 = 0, a2 = 0, drz = 0, tr = 0, pre1 = 0, pre2 = 0, a3 = 0, a4 = 0;
    int nr_czuj = 0;
    int etap = 0;
    // The alarm the order belongs to: per carried code, the start of its open-alarm row as stored.
    // Empty for an order of no alarm (a status message, a query's answer).
    std::map<int, QDateTime> starty;
    // Whom of the alarm's recipients it tells, marked told by its confirmation: a level's addresses,
    // the general list "SMSn.txt", the system list 0; nothing for the alarm panel.
    Powiadomione powiadamia;
    QDateTime dodano;      // when it was queued (the settable clock)
    int odrzucenia = 0;    // times the network refused this text itself
    bool inneWyslane = false;  // another text went out after its first refusal
    bool zgloszony = false;    // reported as not delivered in time
    QString powod;         // why it was given up
};

// Two orders' alarms are the same: the same codes with the same stored starts.
bool TeSameAlarmy(const std::map<int, QDateTime>& a, const std::map<int, QDateTime>& b);

// Characters one text-mode SMS carries.
inline constexpr int ZnakowSMS = 160;

class KolejkaSMS {
public:
    // Reads the queue from the file and keeps it there from now on; a missing file is an empty
    // queue. False when the file exists but is no queue: it is set aside and the queue starts empty
    // (only in memory when even the setting aside failed).
    bool powiazZPlikiem(const QString& sciezka);

    // Appends an order: its number is the last order's number + 1 (1 when empty), its kind "1", and
    // the texts are cut to their field widths, the message text to one SMS without Ctrl-Z and ESC
    // (they would end or cancel the text at the modem). Returns the number.
    int dopisz(RozkazSMS r);
    // An order with this subject and number is still waiting (of the same alarm, when one is given).
    bool jest(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty = {}) const;
    // That order, to be changed through it (then zachowaj()); nullptr when none waits.
    RozkazSMS* oczekujacy(const QString& temat, const QString& telefon, const std::map<int, QDateTime>& starty = {});
    // An order to this number is still waiting, whatever its subject.
    bool jestTelefon(const QString& telefon) const;
    const std::deque<RozkazSMS>& rozkazy() const { return rozkazy_; }
    std::optional<RozkazSMS> pierwszy() const;
    RozkazSMS* znajdz(int numer);
    void usun(int numer);
    // Moves an order behind all others with a fresh number (numbers keep growing along the queue);
    // returns the new number, 0 when no such order waits.
    int naKoniec(int numer);
    void wyczysc();
    // Writes the queue after a change made through znajdz().
    void zachowaj();
    // The last write failed: the file lags behind the orders in memory.
    bool zaleglyZapis() const { return awaria_.trwa(); }
    // Where a failed write is said in the panel.
    void ustawPanel(SygnalizacjaAlarmow* panel) { awaria_.ustawPanel(panel); }

    // Given up for good: out of the queue, kept with its reason until acknowledged.
    void porzuc(int numer, const QString& powod);
    const std::vector<RozkazSMS>& porzucone() const { return porzucone_; }
    void potwierdzPorzucone();

private:
    std::deque<RozkazSMS> rozkazy_;
    std::vector<RozkazSMS> porzucone_;
    QString plik_;
    AwariaZapisu awaria_{QStringLiteral("Kolejka SMS"), WpisyAwarii::ZapisKolejkiSMS};
};
