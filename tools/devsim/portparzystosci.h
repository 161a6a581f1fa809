/*
 * Passes each call on to the wrapped port and adds the bytes written to a log, paired with the
 * parity last set by opening the port or by ustawParzystosc. The log is held by shared pointer and
 * has its own lock, so it can outlive the port and be read while another thread writes.
 */
#pragma once
// A port double that records the parity each written byte went out with, which a pseudo-terminal
// does not carry. It wraps the real port, so the bytes still reach the simulator.

#include "portszeregowy.h"

#include <memory>
#include <mutex>
#include <vector>

namespace devsim {

struct ZapisanyBajt {
    char bajt;
    Parzystosc parzystosc;
};

struct DziennikParzystosci {
    std::mutex blokada;
    std::vector<ZapisanyBajt> bajty;
    int otwarcia = 0;
    // Returns a copy and leaves the log as it is; only wyczysc() empties it, and that keeps the
    // count of openings.
    std::vector<ZapisanyBajt> wez() {
        std::lock_guard l(blokada);
        return bajty;
    }
    void wyczysc() {
        std::lock_guard l(blokada);
        bajty.clear();
    }
};

class PortZParzystoscia : public PortSzeregowy {
public:
    PortZParzystoscia(std::unique_ptr<PortSzeregowy> port, std::shared_ptr<DziennikParzystosci> d)
        : port_(std::move(port)), d_(std::move(d)) {}
    bool otworz(const QString& u, int b, const UstawieniaPortu& s) override {
        p_ = s.parzystosc;
        const bool ok = port_->otworz(u, b, s);
        // Callers see the wrapper's own bladOtwarcia, so the wrapped port's value has to be
        // carried over.
        bladOtwarcia = port_->bladOtwarcia;
        if (ok) {
            std::lock_guard l(d_->blokada);
            ++d_->otwarcia;
        }
        return ok;
    }
    bool otwarty() const override { return port_->otwarty(); }
    void zamknij() override { port_->zamknij(); }
    void wyczyscBufory() override { port_->wyczyscBufory(); }
    int zapisz(const QByteArray& dane) override {
        {
            // Logged before the write, so the whole frame is in the log even if the port takes
            // fewer bytes. The inner block releases the lock before the write, which may take
            // time.
            std::lock_guard l(d_->blokada);
            for (char c : dane) d_->bajty.push_back({c, p_});
        }
        return port_->zapisz(dane);
    }
    bool wyslijZnak(char znak) override {
        const bool ok = port_->wyslijZnak(znak);
        // Unlike in zapisz(), a byte that the port refused is not logged.
        if (ok) {
            std::lock_guard l(d_->blokada);
            d_->bajty.push_back({znak, p_});
        }
        return ok;
    }
    void czekajNaWyslanie() override { port_->czekajNaWyslanie(); }
    void ustawRTS(bool stan) override { port_->ustawRTS(stan); }
    void ustawDTR(bool stan) override { port_->ustawDTR(stan); }
    void ustawParzystosc(Parzystosc p) override {
        // Applies to bytes written from now on; those already logged keep their parity.
        p_ = p;
        port_->ustawParzystosc(p);
    }
    QByteArray czytaj(int ile) override { return port_->czytaj(ile); }

private:
    std::unique_ptr<PortSzeregowy> port_;
    std::shared_ptr<DziennikParzystosci> d_;
    Parzystosc p_ = Parzystosc::Brak;
};

}  // namespace devsim
