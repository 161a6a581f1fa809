#pragma once
// The SMS order queue: every SMS the program sends is first appended here as an order; the GSM
// modem driver takes the oldest order, sends or drops it and removes it. In memory only, GUI thread
// only; orders still queued at the end of the run are lost.

#include <QString>
#include <deque>
#include <optional>

struct RozkazSMS {
    int numer = 0;
    QString rozkaz = QStringLiteral("1");  // "1": send an SMS
    QString telefon;   // 30 characters
    QString tresc;     // what one SMS carries: 160 characters
    QString temat;     // 200 characters
    int a1 = 0, a2 = 0, drz = 0, tr = 0, pre1 = 0, pre2 = 0, a3 = 0, a4 = 0;
    int nr_czuj = 0;
    int etap = 0;
    int odrzucenia = 0;  // times the modem rejected the text
};

// Characters one text-mode SMS carries.
inline constexpr int ZnakowSMS = 160;

class KolejkaSMS {
public:
    // Appends an order: its number is the last order's number + 1 (1 when empty), its kind "1", and
    // the texts are cut to their field widths, the message text to one SMS without Ctrl-Z and ESC
    // (they would end or cancel the text at the modem). Returns the number.
    int dopisz(RozkazSMS r);
    // An order with this subject and number is still waiting.
    bool jest(const QString& temat, const QString& telefon) const;
    // An order to this number is still waiting, whatever its subject.
    bool jestTelefon(const QString& telefon) const;
    const std::deque<RozkazSMS>& rozkazy() const { return rozkazy_; }
    std::optional<RozkazSMS> pierwszy() const;
    RozkazSMS* znajdz(int numer);
    void usun(int numer);
    // Moves an order behind all others with a fresh number (numbers keep growing along the queue);
    // returns the new number, 0 when no such order waits.
    int naKoniec(int numer);
    void wyczysc() { rozkazy_.clear(); }

private:
    std::deque<RozkazSMS> rozkazy_;
};
