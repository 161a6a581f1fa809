#pragma once
// The real serial port, recording what its user does with the modem lines DTR and RTS. Opening a
// serial port raises both (the system does so), which a pseudo-terminal cannot show, so the record
// starts there; "podniesiona" tells that a line was raised, or that text went out with one up, while
// the port was open.

#include "portszeregowy.h"

#include <memory>

class PortZLiniami : public PortPosix {
public:
    struct Stan {
        bool otwarty = false, dtr = false, rts = false, podniesiona = false;
        UstawieniaPortu ustawienia;
    };
    explicit PortZLiniami(std::shared_ptr<Stan> s) : s_(std::move(s)) {}
    bool otworz(const QString& u, int b, const UstawieniaPortu& x) override {
        s_->ustawienia = x;
        s_->dtr = s_->rts = true;
        const bool ok = PortPosix::otworz(u, b, x);
        s_->otwarty = ok;
        return ok;
    }
    void ustawDTR(bool stan) override {
        s_->podniesiona |= s_->otwarty && stan;
        s_->dtr = stan;
        PortPosix::ustawDTR(stan);
    }
    void ustawRTS(bool stan) override {
        s_->podniesiona |= s_->otwarty && stan;
        s_->rts = stan;
        PortPosix::ustawRTS(stan);
    }
    int zapisz(const QByteArray& d) override {
        // The text goes out with both lines off.
        s_->podniesiona |= s_->dtr || s_->rts;
        return PortPosix::zapisz(d);
    }

private:
    std::shared_ptr<Stan> s_;
};
