#pragma once
// Failure injection behind the serial port interface: wraps a real port and breaks one step. It also
// keeps what a pseudo-terminal cannot show: the state of RTS and the bytes handed to the driver that
// have not yet been waited out, as a UART would still be shifting them onto the line.

#include "portszeregowy.h"

#include <memory>
#include <mutex>
#include <vector>

namespace devsim {

// The line as the port saw it, shared by the test and every port that the factory makes.
struct StanLinii {
    std::mutex blokada;
    bool rts = false;
    int wKolejce = 0;               // bytes handed over since the last wait for the output
    int znakowBezRTS = 0;           // bytes handed over one by one while RTS was down
    std::vector<int> kolejkaPrzyZwolnieniu;  // bytes still queued at each drop of RTS
    int oproznien = 0;
};

struct Awaria {
    int zapiszTylko = -1;        // the whole-frame write writes only this many bytes
    bool odczytRzucaBlad = false;  // the read raises an I/O error
    int znakNieWychodziOd = -1;  // immediate transmission fails from this byte on
};

class PortZAwaria : public PortSzeregowy {
public:
    PortZAwaria(std::unique_ptr<PortSzeregowy> port, Awaria a, std::shared_ptr<StanLinii> linia = nullptr)
        : port_(std::move(port)), a_(a), linia_(linia ? std::move(linia) : std::make_shared<StanLinii>()) {}
    bool otworz(const QString& u, int b, const UstawieniaPortu& s) override {
        const bool ok = port_->otworz(u, b, s);
        bladOtwarcia = port_->bladOtwarcia;
        return ok;
    }
    bool otwarty() const override { return port_->otwarty(); }
    void zamknij() override { port_->zamknij(); }
    void wyczyscBufory() override { port_->wyczyscBufory(); }
    int zapisz(const QByteArray& d) override {
        if (a_.zapiszTylko >= 0) return port_->zapisz(d.left(a_.zapiszTylko));
        return port_->zapisz(d);
    }
    bool wyslijZnak(char z) override {
        if (a_.znakNieWychodziOd >= 0 && wyslane_ >= a_.znakNieWychodziOd) return false;
        const bool ok = port_->wyslijZnak(z);
        if (ok) {
            ++wyslane_;
            std::lock_guard l(linia_->blokada);
            ++linia_->wKolejce;
            if (!linia_->rts) ++linia_->znakowBezRTS;
        }
        return ok;
    }
    void czekajNaWyslanie() override {
        port_->czekajNaWyslanie();
        std::lock_guard l(linia_->blokada);
        linia_->wKolejce = 0;
        ++linia_->oproznien;
    }
    void ustawDTR(bool s) override { port_->ustawDTR(s); }
    void ustawRTS(bool s) override {
        port_->ustawRTS(s);
        std::lock_guard l(linia_->blokada);
        if (linia_->rts && !s) linia_->kolejkaPrzyZwolnieniu.push_back(linia_->wKolejce);
        linia_->rts = s;
    }
    void ustawParzystosc(Parzystosc p) override { port_->ustawParzystosc(p); }
    QByteArray czytaj(int ile) override {
        if (a_.odczytRzucaBlad) throw std::runtime_error("I/O error");
        return port_->czytaj(ile);
    }

private:
    std::unique_ptr<PortSzeregowy> port_;
    Awaria a_;
    std::shared_ptr<StanLinii> linia_;
    int wyslane_ = 0;
};

}  // namespace devsim
