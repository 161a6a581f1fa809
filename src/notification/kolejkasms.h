#pragma once
// The SMS order queue: every SMS the program sends is first appended here as an order; the GSM
// modem driver takes the oldest order, sends or drops it and removes it. GUI thread only.
//
// Bound to a file (the program binds "KolejkaSMS.json" of its folder), the queue is read from it at
// the start and written to it whole after every change (ZapisCalegoPliku), so a restart finds every
// order still waiting and none that was confirmed. Orders given up for good stay in the file too,
// apart from the waiting ones, until the user acknowledges them. A write that fails (a full disk)
// leaves the file as it was and the orders in memory; it is said once (AwariaZapisu) and the whole
// queue is written at the next change or retry. A file that is no queue (cut, empty, garbage) is set
// aside under a new name and a new queue starts (PlikiOdlozone).
//
// A file that is there but cannot be read (no read right, a folder or a link to nothing in its place)
// may hold SMS still waiting: it is left where it is and never set aside, said once in the system log
// and by a panel entry while it lasts; new orders are sent as usual and kept in memory, and the file is
// not written until it can be read. Each write (and the supervisor's retry) tries it again; once it
// can be read, its orders go before the newer ones, except one of the same alarm's key to the same
// number as an order sent or queued meanwhile: that one was told already and is dropped, its
// recipients marked told through that order, so that no SMS goes twice.
//
// At the program's close, a queue the file does not hold (it cannot be read, or its last write failed)
// is written whole beside it ("KolejkaSMS.json.zamkniecie"); the next start takes that file once (it is
// removed before its orders are used, so none comes twice) and joins it as above: the queue itself
// when the file could be read at the close, else its orders behind the file's, without those of the
// same alarm's key to the same number. Where nothing can be written, the close names each order the
// file lacks in the system log, and each one the file still holds though it went meanwhile.

#include "awariazapisu.h"
#include "powiadomione.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>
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
    // queue. False when the file's orders were not read: it exists but is no queue (it is set aside and
    // the queue starts empty, only in memory when even the setting aside failed), or it cannot be read
    // (left for later, see above).
    bool powiazZPlikiem(const QString& sciezka);
    // The file could not be read and its orders wait to be joined: nothing is written to it meanwhile.
    bool plikNieczytelny() const { return !nieczytelny_.isEmpty(); }
    // Called for each order of that file dropped when it is joined because one of the same key to the
    // same number was sent meanwhile: whom it tells was told by that one (the program marks it so).
    // One that is still queued takes the dropped order's recipients instead, told at its confirmation.
    std::function<void(const RozkazSMS&)> juzWyslany;

    // Appends an order: its number is the last order's number + 1 (1 when empty; after a late file was
    // joined in front, the largest number + 1), its kind "1", and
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
    // The order was sent: out of the queue.
    void usun(int numer);
    // Moves an order behind all others with a fresh number (numbers keep growing along the queue);
    // returns the new number, 0 when no such order waits.
    int naKoniec(int numer);
    void wyczysc();
    // Writes the queue after a change made through znajdz() (not while the file cannot be read).
    void zachowaj();
    // The supervisor's retry: a file that could not be read is tried again, and joined once it can
    // be; a write that failed is tried again.
    void ponow();
    // The last write failed, or the file could not be read: the file lags behind the orders in memory.
    bool zaleglyZapis() const { return awaria_.trwa() || plikNieczytelny(); }
    // Where a failed write and a file that cannot be read are said in the panel.
    void ustawPanel(SygnalizacjaAlarmow* panel);
    // The program closes: what the file lacks is kept beside it, or said lost (see above).
    void zamknij();
    // An order lost at the close is offered again by the next start (the program asks the engine).
    std::function<bool(const RozkazSMS&)> ponowiPoStarcie;
    // The file a close writes beside the queue's file.
    static QString plikZamkniecia(const QString& plik) { return plik + QStringLiteral(".zamkniecie"); }

    // Given up for good: out of the queue, kept with its reason until acknowledged.
    void porzuc(int numer, const QString& powod);
    const std::vector<RozkazSMS>& porzucone() const { return porzucone_; }
    void potwierdzPorzucone();

private:
    // The file that could not be read, once it can: its orders joined, or set aside when it is no queue.
    // False while it still cannot be read.
    bool dolaczNieczytelny();
    // A file's orders put before those in memory, without one of the same alarm's key to the same number
    // as an order waiting or `wyslane` (its recipients go to the waiting one, or are marked told through
    // juzWyslany); how many were joined and how many left out.
    std::pair<int, int> dolacz(std::deque<RozkazSMS> zPliku, std::vector<RozkazSMS> porzuconeZPliku,
                               const std::vector<RozkazSMS>& wyslane);
    // The file's orders at the start; false when they were not read (see powiazZPlikiem).
    bool czytajPlik();
    // The orders the last close wrote beside the file, taken at the start.
    void dolaczZamkniecie();
    // The orders are now as the file holds them.
    void zapisanoPlik() { wPliku_.assign(rozkazy_.begin(), rozkazy_.end()); }
    void pokazNieczytelny();
    int nowyNumer() const;

    std::deque<RozkazSMS> rozkazy_;
    std::vector<RozkazSMS> porzucone_;
    QString plik_;
    QString sciezka_;  // the file bound, also while the queue lives in memory only
    QString powodZapisu_;  // why the last write failed
    // The waiting orders as the file holds them (last read or written).
    std::vector<RozkazSMS> wPliku_;
    AwariaZapisu awaria_{QStringLiteral("Kolejka SMS"), WpisyAwarii::ZapisKolejkiSMS};
    SygnalizacjaAlarmow* panel_ = nullptr;
    // While the file cannot be read: why, since when, and the orders sent meanwhile.
    QString nieczytelny_;
    QDateTime nieczytelnyOd_;
    std::vector<RozkazSMS> wyslaneOdTegoCzasu_;
};
