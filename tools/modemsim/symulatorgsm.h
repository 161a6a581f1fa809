#pragma once
// GSM modem simulator: plays a text-mode AT modem on the master side of a pseudo-terminal; the
// program opens the slave side as its modem port. Commands end in CR (an LF after it is skipped),
// the message text after the "> " prompt ends in Ctrl-Z (send) or ESC (cancel). Every byte in either
// direction is recorded with its time, so tests can check the exact dialogue.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace modemsim {

struct SmsNaKarcie {
    QString nadawca;        // number or an alphanumeric sender
    QDateTime czas;
    QString tekst;
    bool przeczytany = false;
};

struct WyslanySms {
    QString numer;
    QByteArray tekst;
};

struct Bajty {
    qint64 ms;          // since the simulator started
    bool doModemu;      // true: written by the program
    QByteArray dane;
};

// Faults and states a real modem or line shows; changed at any time from the test.
struct Usterki {
    bool cisza = false;             // reads everything, answers nothing (no echo either)
    bool dzielOdpowiedzi = false;   // every reply goes out byte by byte with pauses
    int bezMonitu = 0;              // the next n AT+CMGS get no "> " prompt
    int bladCMS = 0;                // the next n texts are rejected with "+CMS ERROR: 500" (-1: all)
    int cmgsBezOK = 0;              // the next n texts get "+CMGS: mr" and no OK
    QString odrzucajNumer;          // texts to this number always get "+CMS ERROR: 500"
    bool bezSieci = false;          // not registered: every text gets "+CMS ERROR: 331" (no network service)
    bool pustySlotBledem = false;   // reading an empty slot gets "+CMS ERROR: 321" (as many modems answer)
    QByteArray przedWynikiem;       // sent before the result of every text (e.g. "\r\n+CMTI: \"SM\",1\r\n")
};

class SymulatorGSM {
public:
    SymulatorGSM();
    ~SymulatorGSM();
    SymulatorGSM(const SymulatorGSM&) = delete;
    SymulatorGSM& operator=(const SymulatorGSM&) = delete;

    QString sciezkaPortu() const { return sciezka_; }

    // Modem state.
    void ustawEcho(bool e);
    // "READY", "SIM PIN", "SIM PUK", "ERROR" (no SIM). While the SIM is not ready every command that
    // needs it (AT+CMGS, AT+CPMS, AT+CMGR, AT+CMGD) gets "+CMS ERROR: 311" (PIN), 316 (PUK) or 310.
    void ustawPin(const QString& stan, const QString& pin = QStringLiteral("1234"));
    void ustawSygnal(int csq);
    void ustawCentrum(const QString& numer);
    void wlozSms(int slot, const SmsNaKarcie& s);
    bool jestSms(int slot) const;
    void ustawUsterki(const Usterki& u);
    Usterki usterki() const;
    // An unsolicited line (RING, +CMTI) sent now.
    void wyslijNiezamowione(const QByteArray& linia);

    // What happened.
    std::vector<WyslanySms> wyslane() const;
    std::vector<QByteArray> komendy() const;   // command lines, without the CR
    int anulowane() const;                      // texts cancelled by ESC
    std::vector<Bajty> zapis() const;
    QByteArray odebraneBajty() const;           // everything the program wrote, concatenated
    void wyczyscZapis();
    // Waits until the condition holds (true) or the time runs out (false).
    template <class F>
    bool czekaj(F warunek, int msMax = 10000) const {
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(msMax);
        while (std::chrono::steady_clock::now() < koniec) {
            if (warunek()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return warunek();
    }

private:
    void petla();
    void odbierz(char c);
    void wykonaj(const QByteArray& komenda);
    void zakonczTekst(bool wyslac);
    void wyslij(const QByteArray& b);

    int master_ = -1;
    int slave_ = -1;
    QString sciezka_;
    std::atomic<bool> koniec_{false};
    std::thread watek_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    mutable std::mutex blokada_;
    bool echo_ = true;
    bool trybTekstowy_ = false;
    QString stanPin_ = QStringLiteral("READY");
    QString pin_ = QStringLiteral("1234");
    int csq_ = 20;
    QString centrum_ = QStringLiteral("+48601000310");
    std::map<int, SmsNaKarcie> sloty_;
    Usterki usterki_;
    QByteArray linia_;
    bool wTresci_ = false;     // after the prompt, collecting the text
    QString numerTresci_;
    QByteArray tresc_;
    bool poCR_ = false;
    int mr_ = 0;
    std::vector<WyslanySms> wyslane_;
    std::vector<QByteArray> komendy_;
    int anulowane_ = 0;
    std::vector<Bajty> zapis_;
};

}  // namespace modemsim
