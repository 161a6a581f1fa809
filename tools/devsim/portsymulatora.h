#pragma once
// A port for tests that talk to a simulator of the same process: the real port, except that a read
// whose request the simulator has already decided to leave unanswered ends at once, empty, as its
// time-out would have ended it. A silent device then costs a test no time-out per try, and the program
// takes the path of a device that never answered: the same tries, pauses and results.
//
// The shortcut is taken only where the real port could have read nothing: the request is the frame
// the simulator took, whole, at its place on the line; every byte the simulator wrote back since the
// port cleared its buffers was read by this port; and no byte from elsewhere met the line. Every other
// read is the real port's. Waiting for the verdict may start the real read late: what it brings is
// then cut to the bytes the simulator had written by the end of the read's own time.

#include "liniasymulatora.h"
#include "portszeregowy.h"
#include "przerwaniewymiany.h"

#include <chrono>
#include <memory>

namespace devsim {

class PortSymulatora : public PortSzeregowy {
public:
    bool otworz(const QString& urzadzenie, int bodow, const UstawieniaPortu& u) override {
        u_ = u;
        linia_ = LiniaSymulatora::dla(urzadzenie);
        znany_ = false;
        zadanie_.clear();
        const bool ok = port_.otworz(urzadzenie, bodow, u);
        bladOtwarcia = port_.bladOtwarcia;
        return ok;
    }
    bool otwarty() const override { return port_.otwarty(); }
    void zamknij() override { port_.zamknij(); }
    // Every exchange clears the line before its request: from here on, the port knows what it can
    // read, unless the simulator wrote while the buffers were being cleared.
    void wyczyscBufory() override {
        const unsigned long long przed = linia_ ? linia_->wyslaneDotad() : 0;
        port_.wyczyscBufory();
        zadanie_.clear();
        odczytane_ = przed;
        znany_ = linia_ && linia_->wyslaneDotad() == przed;
    }
    int zapisz(const QByteArray& dane) override {
        policz(dane);
        const int n = port_.zapisz(dane);
        if (n != dane.size() && linia_) linia_->nieznana();
        return n;
    }
    bool wyslijZnak(char znak) override {
        policz(QByteArray(1, znak));
        const bool ok = port_.wyslijZnak(znak);
        if (!ok && linia_) linia_->nieznana();
        return ok;
    }
    void czekajNaWyslanie() override { port_.czekajNaWyslanie(); }
    void ustawRTS(bool stan) override { port_.ustawRTS(stan); }
    void ustawDTR(bool stan) override { port_.ustawDTR(stan); }
    void ustawParzystosc(Parzystosc p) override { port_.ustawParzystosc(p); }

    QByteArray czytaj(int ile) override {
        using zegar = std::chrono::steady_clock;
        const auto poczatek = zegar::now();
        const QByteArray zadanie = zadanie_;
        zadanie_.clear();
        if (!linia_ || !znany_ || !ciagle_ || zadanie.isEmpty() || ile <= 0) return czytajZPortu(ile);
        const auto koniec =
            poczatek + std::chrono::milliseconds(static_cast<long long>(u_.mnoznikOdczytu) * ile + u_.stalaOdczytu);
        // Every byte this port can read is the simulator's from this one on, in order.
        const unsigned long long nastepny = odczytane_;
        LiniaSymulatora::Stan s;
        for (;;) {
            // A thread that may be asked to give the line up looks at its condition as the real read does.
            const bool przerywalny = PrzerwanieWymiany::MaWarunek();
            const auto do_ = przerywalny ? std::min(koniec, zegar::now() + std::chrono::milliseconds(
                                                                    PrzerwanieWymiany::KrokMs))
                                         : koniec;
            s = linia_->czekaj(koniecZadania_, nastepny, do_);
            if (s.nieznana || s.werdykt || s.wyslane != nastepny || zegar::now() >= koniec) break;
            if (przerywalny && zegar::now() - poczatek >= std::chrono::milliseconds(PrzerwanieWymiany::CiszaMs) &&
                PrzerwanieWymiany::Przerwano())
                break;
        }
        if (!s.nieznana) {
            const auto& w = s.werdykt;
            if (w && w->cisza && w->od == poczatekZadania_ && w->doo == koniecZadania_ && w->ramka == zadanie &&
                w->wyslanePrzed == nastepny)
                return {};
            // Nothing came back by the end of the read's time: the real read would have ended empty.
            if (!w && s.wyslane == nastepny && zegar::now() >= koniec) return {};
        }
        QByteArray odczyt = czytajZPortu(ile);
        if (!s.nieznana) {
            const auto naCzas = linia_->wyslaneDo(koniec, nastepny + static_cast<unsigned long long>(odczyt.size()));
            const long long ile_ = !naCzas ? odczyt.size() : *naCzas > nastepny ? static_cast<long long>(*naCzas - nastepny) : 0;
            if (odczyt.size() > ile_) {
                // What the real port would have left unread: the next clearing drops it.
                odczyt.truncate(static_cast<qsizetype>(ile_));
                znany_ = false;
            }
        }
        return odczyt;
    }

private:
    QByteArray czytajZPortu(int ile) {
        QByteArray odczyt = port_.czytaj(ile);
        odczytane_ += static_cast<unsigned long long>(odczyt.size());
        return odczyt;
    }
    // Counted before they are written, so that the simulator never reads more than its ports counted.
    void policz(const QByteArray& bajty) {
        if (!linia_) return;
        const unsigned long long miejsce = linia_->doZapisu(bajty.size());
        if (zadanie_.isEmpty()) {
            poczatekZadania_ = miejsce;
            ciagle_ = true;
        } else if (miejsce != koniecZadania_) {
            ciagle_ = false;  // another writer came between two writes of the request
        }
        koniecZadania_ = miejsce + static_cast<unsigned long long>(bajty.size());
        zadanie_ += bajty;
    }

    PortPosix port_;
    std::shared_ptr<LiniaSymulatora> linia_;
    UstawieniaPortu u_;
    QByteArray zadanie_;  // written since the last read: the request its answer is read for
    unsigned long long poczatekZadania_ = 0;
    unsigned long long koniecZadania_ = 0;
    bool ciagle_ = true;
    bool znany_ = false;                 // since the last clearing, this port knows what it can read
    unsigned long long odczytane_ = 0;   // the simulator's bytes written back that are gone from the line
};

}  // namespace devsim
