#include "symulator.h"

#include "crc16modbus.h"
#include "liniasymulatora.h"
#include "usterkiramki.h"

#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace devsim {

std::function<bool(const QByteArray&)> ZaczynaSieOd(const QByteArray& poczatek) {
    return [poczatek](const QByteArray& z) { return z.startsWith(poczatek); };
}

QByteArray Ramka(int adres, int funkcja, int podkomenda, const QByteArray& dane) {
    const int n = dane.size() + 7;
    QByteArray r;
    r.append(char(adres)).append(char(funkcja)).append(char(podkomenda));
    r.append(char(n >> 8)).append(char(n & 0xFF)).append(dane);
    DodajCRC(r);
    return r;
}

QByteArray ZHex(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

void PoprawCRC(QByteArray& ramka) {
    if (ramka.size() < 2) return;
    ramka.chop(2);
    DodajCRC(ramka);
}

QByteArray RamkaZUsterkami(const Odpowiedz& o) {
    QByteArray b = o.bajty;
    if (o.innyAdres >= 0 && !b.isEmpty()) {
        b[0] = char(o.innyAdres);
        PoprawCRC(b);
    }
    if (o.zlyCRC && !b.isEmpty()) b[b.size() - 1] = char(b[b.size() - 1] ^ 0x5A);
    if (o.zamienCRC && b.size() >= 2) std::swap(b[b.size() - 1], b[b.size() - 2]);
    if (o.obetnijDo >= 0) b = b.left(o.obetnijDo);
    b.append(o.dodatkowe);
    return b;
}

namespace {
// The bytes an answer puts on the line, its faults applied; none for silence.
QByteArray bajtyOdpowiedzi(const Odpowiedz& o) {
    if (o.cisza) return {};
    QByteArray b = RamkaZUsterkami(o);
    if (o.zeroNaPoczatku) b.prepend('\0');
    return b;
}

// The lines of the simulators alive: by their port's path for the ports, by simulator for the
// simulators themselves.
struct Linie {
    std::mutex blokada;
    std::map<QString, std::weak_ptr<LiniaSymulatora>> poSciezce;
    std::map<const Symulator*, std::shared_ptr<LiniaSymulatora>> poSymulatorze;
};
Linie& linie() {
    static Linie* l = new Linie;  // never destroyed: a simulator may outlive the statics
    return *l;
}
std::shared_ptr<LiniaSymulatora> liniaSymulatora(const Symulator* s) {
    Linie& l = linie();
    std::lock_guard b(l.blokada);
    const auto it = l.poSymulatorze.find(s);
    return it == l.poSymulatorze.end() ? nullptr : it->second;
}
}  // namespace

std::shared_ptr<LiniaSymulatora> LiniaSymulatora::dla(const QString& urzadzenie) {
    const QString sciezka = QFileInfo(urzadzenie).canonicalFilePath();
    Linie& l = linie();
    std::lock_guard b(l.blokada);
    const auto it = l.poSciezce.find(sciezka);
    return it == l.poSciezce.end() ? nullptr : it->second.lock();
}

unsigned long long LiniaSymulatora::doZapisu(qsizetype n) {
    std::lock_guard l(blokada_);
    const unsigned long long miejsce = doZapisu_;
    doZapisu_ += static_cast<unsigned long long>(n);
    return miejsce;
}

void LiniaSymulatora::nieznana() {
    {
        std::lock_guard l(blokada_);
        nieznana_ = true;
    }
    zmiana_.notify_all();
}

void LiniaSymulatora::przeczytane(qsizetype n) {
    {
        std::lock_guard l(blokada_);
        przeczytane_ += static_cast<unsigned long long>(n);
        if (przeczytane_ <= doZapisu_ || nieznana_) return;
        nieznana_ = true;
    }
    zmiana_.notify_all();
}

void LiniaSymulatora::werdykt(const QByteArray& ramka, bool cisza) {
    {
        std::lock_guard l(blokada_);
        Werdykt w;
        w.od = ramki_;
        w.doo = ramki_ + static_cast<unsigned long long>(ramka.size());
        w.ramka = ramka;
        w.cisza = cisza;
        w.wyslanePrzed = wyslane_;
        ramki_ = w.doo;
        werdykty_.push_back(std::move(w));
        if (werdykty_.size() > Pamietane) werdykty_.pop_front();
    }
    zmiana_.notify_all();
}

void LiniaSymulatora::wyslane(qsizetype n, Chwila kiedy) {
    {
        std::lock_guard l(blokada_);
        wyslane_ += static_cast<unsigned long long>(n);
        zapisy_.emplace_back(wyslane_, kiedy);
        if (zapisy_.size() > Pamietane) {
            przedZapisami_ = zapisy_.front().first;
            zapisy_.pop_front();
        }
    }
    zmiana_.notify_all();
}

unsigned long long LiniaSymulatora::wyslaneDotad() const {
    std::lock_guard l(blokada_);
    return wyslane_;
}

std::optional<unsigned long long> LiniaSymulatora::wyslaneDo(Chwila t, unsigned long long przeczytane) const {
    std::unique_lock l(blokada_);
    if (!zmiana_.wait_for(l, std::chrono::seconds(5), [&] { return wyslane_ >= przeczytane; })) return std::nullopt;
    unsigned long long n = przedZapisami_;
    for (const auto& [poZapisie, kiedy] : zapisy_) {
        if (kiedy > t) break;
        n = poZapisie;
    }
    return n;
}

LiniaSymulatora::Stan LiniaSymulatora::czekaj(unsigned long long koniecZadania, unsigned long long wyslane,
                                              Chwila koniec) const {
    std::unique_lock l(blokada_);
    zmiana_.wait_until(l, koniec, [&] {
        return nieznana_ || wyslane_ != wyslane || (!werdykty_.empty() && werdykty_.back().doo >= koniecZadania);
    });
    Stan s;
    s.nieznana = nieznana_;
    s.wyslane = wyslane_;
    for (const Werdykt& w : werdykty_)
        if (w.od < koniecZadania && koniecZadania <= w.doo) s.werdykt = w;
    return s;
}

Symulator::Symulator() {
    char nazwa[256] = {};
    if (openpty(&master_, &slave_, nazwa, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    // Raw line discipline on both ends: no echo, no translation.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    sciezka_ = QString::fromLocal8Bit(nazwa);
    {
        Linie& l = linie();
        auto linia = std::make_shared<LiniaSymulatora>();
        std::lock_guard b(l.blokada);
        l.poSciezce[QFileInfo(sciezka_).canonicalFilePath()] = linia;
        l.poSymulatorze[this] = linia;
    }
    watek_ = std::thread([this] { petla(); });
}

Symulator::~Symulator() {
    {
        Linie& l = linie();
        std::lock_guard b(l.blokada);
        const auto it = l.poSymulatorze.find(this);
        if (it != l.poSymulatorze.end()) {
            const auto sc = l.poSciezce.find(QFileInfo(sciezka_).canonicalFilePath());
            if (sc != l.poSciezce.end() && sc->second.lock() == it->second) l.poSciezce.erase(sc);
            l.poSymulatorze.erase(it);
        }
    }
    koniec_ = true;
    if (watek_.joinable()) watek_.join();
    ::close(master_);
    ::close(slave_);
}

void Symulator::ustawModel(std::shared_ptr<Model> model) {
    std::lock_guard l(blokada_);
    model_ = std::move(model);
}

void Symulator::wpiszOdProgramu(const QByteArray& bajty) {
    const std::shared_ptr<LiniaSymulatora> linia = liniaSymulatora(this);
    if (linia) linia->doZapisu(bajty.size());  // counted like a port's request
    int w = 0;
    while (w < bajty.size()) {
        const ssize_t n = ::write(slave_, bajty.constData() + w, bajty.size() - w);
        if (n > 0) {
            w += static_cast<int>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            if (linia) linia->nieznana();
            return;
        }
    }
}

int Symulator::dlugoscRamki(const QByteArray& b) {
    if (b.size() < 5) return 0;  // the length field ends at byte 5
    // A frame ends where its length field says, or after eight bytes for the Modbus RTU requests of
    // functions 3, 4 and 6; either way its CRC must check.
    const int dlugosc = (static_cast<unsigned char>(b[3]) << 8) | static_cast<unsigned char>(b[4]);
    const int f = static_cast<unsigned char>(b[1]);
    for (int k : {dlugosc, (f == 3 || f == 4 || f == 6) ? 8 : 0})
        if (k >= 5 && k <= b.size() && CRC16Modbus(b, static_cast<uint16_t>(k)) == 0) return k;
    return 0;
}

void Symulator::petla() {
    QByteArray bufor;
    auto ostatniBajt = std::chrono::steady_clock::now();
    auto poczatekRamki = ostatniBajt;
    while (!koniec_) {
        pollfd p{master_, POLLIN, 0};
        // Taken before the wait: a poll that finds nothing shows the line empty from this moment
        // on, however late this thread comes back from it.
        const auto przedCzekaniem = std::chrono::steady_clock::now();
        const int r = ::poll(&p, 1, 5);
        bool cisza = true;
        if (r > 0 && (p.revents & POLLIN)) {
            char b[512];
            const ssize_t n = ::read(master_, b, sizeof b);
            if (n > 0) {
                if (const auto linia = liniaSymulatora(this)) linia->przeczytane(n);
                if (bufor.isEmpty()) poczatekRamki = std::chrono::steady_clock::now();
                bufor.append(b, static_cast<int>(n));
                ostatniBajt = std::chrono::steady_clock::now();
                cisza = false;
            }
        }
        // A frame ends where its length and CRC agree, or after a 30 ms gap (framings without a
        // length field). The gap counts only once the line was found empty 30 ms after the last
        // byte: a long frame takes several reads, and this thread may be held up between them, or
        // between its wait and the clock, on a loaded machine. When the thread lags, the program's
        // next request (a retry after silence) can already sit behind the first one: a device on
        // the line would have seen two frames, so the buffer is cut at the first whole frame rather
        // than taken as one request.
        const bool przerwa = cisza && przedCzekaniem - ostatniBajt > std::chrono::milliseconds(30);
        while (!bufor.isEmpty()) {
            int k = dlugoscRamki(bufor);
            if (k == 0 && przerwa) k = int(bufor.size());
            if (k == 0) break;
            const QByteArray zadanie = bufor.left(k);
            bufor.remove(0, k);
            obsluz(zadanie);
            const auto teraz = std::chrono::steady_clock::now();
            nsOdpowiedzi_ += std::chrono::duration_cast<std::chrono::nanoseconds>(teraz - poczatekRamki).count();
            poczatekRamki = teraz;
        }
    }
}

void Symulator::obsluz(const QByteArray& zadanie) {
    std::optional<Odpowiedz> o;
    {
        std::lock_guard l(blokada_);
        odebrane_.push_back(zadanie);
        for (auto it = reguly_.begin(); it != reguly_.end(); ++it) {
            if (it->ileRazy == 0 || !it->pasuje(zadanie)) continue;
            o = it->akcja(zadanie);
            if (it->ileRazy > 0) --it->ileRazy;
            break;
        }
    }
    if (!o) {
        std::shared_ptr<Model> m;
        {
            std::lock_guard l(blokada_);
            m = model_;
        }
        if (m) o = m->odpowiedz(zadanie);
    }
    if (o) zastosujUsterke(*o);
    // The verdict before the first byte of the answer goes out, and before any delay of it.
    if (const auto linia = liniaSymulatora(this)) linia->werdykt(zadanie, !o || bajtyOdpowiedzi(*o).isEmpty());
    if (!o) return;
    wyslij(*o);
}

void Symulator::wyslij(const Odpowiedz& o) {
    const QByteArray b = bajtyOdpowiedzi(o);
    if (o.cisza) return;
    if (o.opoznienieMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.opoznienieMs));
    auto zapisz = [this](const QByteArray& czesc) {
        int w = 0;
        while (w < czesc.size() && !koniec_) {
            const auto kiedy = std::chrono::steady_clock::now();
            const ssize_t n = ::write(master_, czesc.constData() + w, czesc.size() - w);
            if (n > 0) {
                w += static_cast<int>(n);
                if (const auto linia = liniaSymulatora(this)) linia->wyslane(n, kiedy);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    };
    if (o.przerwaPoBajcie >= 0 && o.przerwaPoBajcie < b.size()) {
        zapisz(b.left(o.przerwaPoBajcie));
        std::this_thread::sleep_for(std::chrono::milliseconds(o.przerwaMs));
        zapisz(b.mid(o.przerwaPoBajcie));
    } else {
        zapisz(b);
    }
    ++wyslane_;
}

}  // namespace devsim
