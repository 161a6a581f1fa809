#pragma once
// Failure injection behind the serial port interface: wraps a real port and breaks one step.

#include "portszeregowy.h"

namespace devsim {

struct Awaria {
    int zapiszTylko = -1;        // the whole-frame write writes only this many bytes
    bool odczytRzucaBlad = false;  // the read raises an I/O error
    int znakNieWychodziOd = -1;  // immediate transmission fails from this byte on
};

class PortZAwaria : public PortSzeregowy {
public:
    PortZAwaria(std::unique_ptr<PortSzeregowy> port, Awaria a) : port_(std::move(port)), a_(a) {}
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
        if (ok) ++wyslane_;
        return ok;
    }
    void ustawRTS(bool s) override { port_->ustawRTS(s); }
    void ustawParzystosc(Parzystosc p) override { port_->ustawParzystosc(p); }
    QByteArray czytaj(int ile) override {
        if (a_.odczytRzucaBlad) throw std::runtime_error("I/O error");
        return port_->czytaj(ile);
    }

private:
    std::unique_ptr<PortSzeregowy> port_;
    Awaria a_;
    int wyslane_ = 0;
};

}  // namespace devsim
