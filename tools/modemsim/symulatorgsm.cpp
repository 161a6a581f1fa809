/*
 * Plays a GSM modem on the master side of a pseudo-terminal. One thread reads bytes in petla and
 * passes them singly to odbierz, which gathers either a command line ended by CR or, after
 * AT+CMGS, a message text. Commands go to wykonaj and finished texts to zakonczTekst; both change
 * the modem's state under blokada_ and send the reply through wyslij after releasing it. Settings,
 * faults, stored messages and records sit behind the same lock, so other threads can change or
 * read them while the modem runs.
 */
#include "symulatorgsm.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace modemsim {

namespace {
// Result lines have CR LF on both sides, so a value followed by OK shows an empty line between
// them.
QByteArray wynik(const QByteArray& tekst) { return "\r\n" + tekst + "\r\n"; }
const QByteArray OK = wynik("OK");
const QByteArray ERROR = wynik("ERROR");
}  // namespace

SymulatorGSM::SymulatorGSM() {
    char nazwa[256] = {};
    if (openpty(&master_, &slave_, nazwa, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios t{};
    tcgetattr(slave_, &t);
    // Raw mode stops the terminal layer from echoing or translating CR and LF; the echo seen by
    // the program comes from odbierz alone.
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    // With a non-blocking master, a write into a full line returns at once, and wyslij can notice
    // koniec_ instead of hanging.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    sciezka_ = QString::fromLocal8Bit(nazwa);
    // Our own slave descriptor stays open, so the program closing its side never ends the line.
    watek_ = std::thread([this] { petla(); });
}

SymulatorGSM::~SymulatorGSM() {
    // Ends both the poll loop and a write that is waiting for a reader, so the join returns even
    // if nobody reads the slave side.
    koniec_ = true;
    if (watek_.joinable()) watek_.join();
    ::close(master_);
    ::close(slave_);
}

void SymulatorGSM::ustawEcho(bool e) { std::lock_guard l(blokada_); echo_ = e; }
// The state is compared and reported as text: "READY" opens the message commands, "SIM PIN"
// accepts the PIN, and "ERROR" makes AT+CPIN? fail.
void SymulatorGSM::ustawPin(const QString& stan, const QString& pin) {
    std::lock_guard l(blokada_);
    stanPin_ = stan;
    pin_ = pin;
}
void SymulatorGSM::ustawSygnal(int csq) { std::lock_guard l(blokada_); csq_ = csq; }
void SymulatorGSM::ustawCentrum(const QString& numer) { std::lock_guard l(blokada_); centrum_ = numer; }
void SymulatorGSM::wlozSms(int slot, const SmsNaKarcie& s) { std::lock_guard l(blokada_); sloty_[slot] = s; }
bool SymulatorGSM::jestSms(int slot) const { std::lock_guard l(blokada_); return sloty_.count(slot) > 0; }
void SymulatorGSM::ustawUsterki(const Usterki& u) { std::lock_guard l(blokada_); usterki_ = u; }
Usterki SymulatorGSM::usterki() const { std::lock_guard l(blokada_); return usterki_; }
// The getters return copies made under the lock, so a caller can walk through them while the modem
// goes on recording.
std::vector<WyslanySms> SymulatorGSM::wyslane() const { std::lock_guard l(blokada_); return wyslane_; }
std::vector<QByteArray> SymulatorGSM::komendy() const { std::lock_guard l(blokada_); return komendy_; }
int SymulatorGSM::anulowane() const { std::lock_guard l(blokada_); return anulowane_; }
std::vector<Bajty> SymulatorGSM::zapis() const { std::lock_guard l(blokada_); return zapis_; }

// Chunks are cut wherever a read happened to end; joining them gives the program's byte stream
// independent of timing.
QByteArray SymulatorGSM::odebraneBajty() const {
    std::lock_guard l(blokada_);
    QByteArray w;
    for (const Bajty& b : zapis_)
        if (b.doModemu) w += b.dane;
    return w;
}

// Only the records go. Stored messages, settings, the message reference and a half-received
// command or text stay as they are.
void SymulatorGSM::wyczyscZapis() {
    std::lock_guard l(blokada_);
    zapis_.clear();
    komendy_.clear();
    wyslane_.clear();
    anulowane_ = 0;
}

// The bytes go out as given, from the caller's thread; the caller supplies any CR LF.
void SymulatorGSM::wyslijNiezamowione(const QByteArray& linia) { wyslij(linia); }

// Records the reply as one chunk before writing it, even if it is then sent byte by byte. It takes
// blokada_ itself, so callers release the lock first; it is also free during the slow writing.
void SymulatorGSM::wyslij(const QByteArray& b) {
    if (b.isEmpty()) return;
    bool dziel;
    {
        std::lock_guard l(blokada_);
        dziel = usterki_.dzielOdpowiedzi;
        const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
        zapis_.push_back({ms, false, b});
    }
    auto pisz = [this](const char* p, size_t n) {
        while (n > 0) {
            // A write may take only part of the bytes, or none when the line is full; the rest is
            // tried again after 1 ms until the simulator stops.
            const ssize_t w = ::write(master_, p, n);
            if (w > 0) {
                p += w;
                n -= static_cast<size_t>(w);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (koniec_) return;
            }
        }
    };
    if (!dziel) return pisz(b.constData(), static_cast<size_t>(b.size()));
    // Split replies: the program must join what arrives in several reads.
    for (char c : b) {
        pisz(&c, 1);
        // At 3 ms a byte, the six bytes of an OK result take about 18 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

void SymulatorGSM::petla() {
    while (!koniec_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
        char b[512];
        const ssize_t n = ::read(master_, b, sizeof b);
        if (n <= 0) continue;
        {
            std::lock_guard l(blokada_);
            const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
            // Stored before the bytes are acted on, so a request stands ahead of its reply in the
            // record.
            zapis_.push_back({ms, true, QByteArray(b, static_cast<int>(n))});
        }
        for (ssize_t i = 0; i < n; ++i) odbierz(b[i]);
    }
}

// The flags are copied and the lock released first, because wyslij and zakonczTekst lock it again.
void SymulatorGSM::odbierz(char c) {
    bool cisza, echo, tekst;
    {
        std::lock_guard l(blokada_);
        cisza = usterki_.cisza;
        echo = echo_;
        tekst = wTresci_;
    }
    if (tekst) {
        // 0x1A (Ctrl-Z) sends the text and 0x1B (ESC) drops it; neither is echoed or stored.
        if (c == 0x1A || c == 0x1B) return zakonczTekst(c == 0x1A);
        {
            std::lock_guard l(blokada_);
            // The LF of a command ended by CR LF is not the start of the text.
            const bool lfKomendy = c == '\n' && poCR_ && tresc_.isEmpty();
            // Cleared by the first byte of the text, so only an LF directly behind the command's
            // CR is dropped and later line breaks stay in the message.
            poCR_ = false;
            if (lfKomendy) return;
            tresc_.append(c);
        }
        if (echo && !cisza) wyslij(QByteArray(1, c));
        return;
    }
    // The echo, including that of the CR, goes out before the command runs and so precedes its
    // reply.
    if (echo && !cisza) wyslij(QByteArray(1, c));
    QByteArray komenda;
    {
        std::lock_guard l(blokada_);
        if (c == '\n' && poCR_) {
            poCR_ = false;
            return;
        }
        poCR_ = c == '\r';
        if (c != '\r') {
            linia_.append(c);
            return;
        }
        komenda = linia_;
        linia_.clear();
        // Logged untrimmed and before the silence check, so commands sent to a silent modem are
        // still found in komendy().
        komendy_.push_back(komenda);
    }
    if (cisza || komenda.trimmed().isEmpty()) return;
    wykonaj(komenda.trimmed());
}

void SymulatorGSM::wykonaj(const QByteArray& k) {
    // The upper-case copy serves only to recognise the command; arguments are cut from k, which
    // keeps their case.
    const QByteArray K = k.toUpper();
    QByteArray odp;
    bool monit = false;
    {
        std::lock_guard l(blokada_);
        const bool potrzebnaKarta = K.startsWith("AT+CMGS=") || K.startsWith("AT+CPMS=") || K.startsWith("AT+CMGR=") ||
                                    K.startsWith("AT+CMGD=");
        // Tested ahead of the single commands, so a missing PIN outranks the network fault and the
        // text-mode check.
        if (potrzebnaKarta && stanPin_ != QLatin1String("READY")) {
            odp = wynik(stanPin_ == QLatin1String("SIM PIN")   ? "+CMS ERROR: 311"
                        : stanPin_ == QLatin1String("SIM PUK") ? "+CMS ERROR: 316"
                                                               : "+CMS ERROR: 310");
        } else if (K.startsWith("AT+CMGS=") && usterki_.bezSieci) {
            odp = wynik("+CMS ERROR: 331");
        } else if (K == "AT") odp = OK;
        else if (K == "ATE0" || K == "ATE1") {
            // ATE0 itself has already been echoed; the change applies from the next byte.
            echo_ = K == "ATE1";
            odp = OK;
        } else if (K == "AT+CMGF=1" || K == "AT+CMGF=0") {
            trybTekstowy_ = K == "AT+CMGF=1";
            odp = OK;
        } else if (K == "AT+CPIN?") {
            odp = stanPin_ == QLatin1String("ERROR") ? wynik("+CME ERROR: 10")
                                                     : wynik("+CPIN: " + stanPin_.toLatin1()) + OK;
        } else if (K.startsWith("AT+CPIN=")) {
            // The prefix is 8 characters long, so AT+CPIN="1234" leaves 1234. A PIN given in any
            // state other than "SIM PIN" gets the same error as a wrong one.
            const QByteArray podany = k.mid(8).replace('"', "");
            if (stanPin_ == QLatin1String("SIM PIN") && podany == pin_.toLatin1()) {
                stanPin_ = QStringLiteral("READY");
                odp = OK;
            } else odp = wynik("+CME ERROR: 16");
        } else if (K == "AT+CSQ") {
            odp = wynik("+CSQ: " + QByteArray::number(csq_) + ",0") + OK;
        } else if (K == "AT+CSCA?") {
            odp = wynik("+CSCA: \"" + centrum_.toLatin1() + "\",145") + OK;
        } else if (K.startsWith("AT+CSCA=")) {
            centrum_ = QString::fromLatin1(k.mid(8).split(',').first().replace('"', ""));
            odp = OK;
        } else if (K.startsWith("AT+CPMS=")) {
            // The three storages report the same count whatever names were asked for: with 3
            // messages, 3,20,3,20,3,20.
            odp = wynik("+CPMS: " + QByteArray::number(int(sloty_.size())) + ",20," +
                        QByteArray::number(int(sloty_.size())) + ",20," + QByteArray::number(int(sloty_.size())) + ",20") + OK;
        } else if (K.startsWith("AT+CMGR=")) {
            const int slot = k.mid(8).toInt();
            auto it = sloty_.find(slot);
            if (!trybTekstowy_) odp = wynik("+CMS ERROR: 302");
            else if (it == sloty_.end()) odp = usterki_.pustySlotBledem ? wynik("+CMS ERROR: 321") : OK;
            else {
                SmsNaKarcie& s = it->second;
                odp = wynik("+CMGR: \"" + QByteArray(s.przeczytany ? "REC READ" : "REC UNREAD") + "\",\"" +
                            s.nadawca.toLatin1() + "\",,\"" + s.czas.toString("yy/MM/dd,hh:mm:ss").toLatin1() + "+04\"") +
                      s.tekst.toLatin1() + "\r\n" + OK;
                // Set after the reply is built, so the first reading says REC UNREAD and later
                // ones REC READ.
                s.przeczytany = true;
            }
        } else if (K.startsWith("AT+CMGD=")) {
            // Erasing an empty slot changes nothing and is answered with OK too.
            sloty_.erase(k.mid(8).toInt());
            odp = OK;
        } else if (K.startsWith("AT+CMGS=")) {
            if (!trybTekstowy_) odp = wynik("+CMS ERROR: 302");
            else {
                numerTresci_ = QString::fromLatin1(k.mid(8)).remove('"');
                tresc_.clear();
                wTresci_ = true;
                // The modem takes the text even when it withholds the prompt. With bezMonitu at 1,
                // the first AT+CMGS gets no reply, as wyslij ignores empty data, and the second
                // gets its prompt.
                if (usterki_.bezMonitu > 0) --usterki_.bezMonitu;
                else monit = true;
            }
        } else odp = ERROR;
    }
    if (monit) odp = "\r\n> ";
    wyslij(odp);
}

void SymulatorGSM::zakonczTekst(bool wyslac) {
    QByteArray odp;
    {
        std::lock_guard l(blokada_);
        wTresci_ = false;
        if (!wyslac) {
            ++anulowane_;
            return;
        }
        odp = usterki_.przedWynikiem;
        // A refused number is checked first, so it does not use up the bladCMS count.
        if (!usterki_.odrzucajNumer.isEmpty() && numerTresci_ == usterki_.odrzucajNumer) {
            odp += wynik("+CMS ERROR: 500");
        } else if (usterki_.bladCMS != 0) {
            // A positive count runs down: 2 fails two messages and lets the third through. A
            // negative value fails them until it is changed.
            if (usterki_.bladCMS > 0) --usterki_.bladCMS;
            odp += wynik("+CMS ERROR: 500");
        } else {
            wyslane_.push_back({numerTresci_, tresc_});
            // The message reference runs from 0 to 255 and then starts again at 0.
            mr_ = (mr_ + 1) % 256;
            odp += wynik("+CMGS: " + QByteArray::number(mr_));
            if (usterki_.cmgsBezOK > 0) --usterki_.cmgsBezOK;
            else odp += OK;
        }
    }
    wyslij(odp);
}

}  // namespace modemsim
