#pragma once
// The networked recorder of the UDP polling tests: the simulated recorder at bus address adres with
// serial number numer and its sector memory, on the UDP simulator, and the settings these tests poll
// with (broadcast to all, the interface 127.0.0.2, no pause between exchanges or between the samples
// of a page). A fixture takes it as a second base; zakonczRejestrator puts the settings back.

#include "komunikacjaudp.h"
#include "modelomnibloc.h"
#include "stronywatku.h"
#include "symulatorudp.h"
#include "ustawieniaprotokolu.h"
#include "zapisystron.h"

#include <cstdint>
#include <memory>

class RejestratorUDPTestu {
protected:
    void uruchomRejestrator(int adres, uint32_t numer) {
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        UstawieniaStron().przerwaWymianyMs = 0;
        PrzerwaProbkiStron() = 0;
        siec = std::make_unique<devsim::SymulatorUDP>();
        pamiec = std::make_shared<devsim::PamiecSektorow>();
        rejestrator = std::make_shared<devsim::ModelOmnibloc>(adres, pamiec);
        devsim::RejestratorUDP r;
        r.numerSeryjny = numer;
        r.model = rejestrator;
        r.pamiec = pamiec;
        siec->dodajRejestrator(r);
    }
    void zakonczRejestrator() {
        siec.reset();
        UstawInterfejsUDP(QString());
        UstawieniaStron().przerwaWymianyMs = 100;
        PrzerwaProbkiStron() = 10;
    }

    std::unique_ptr<devsim::SymulatorUDP> siec;
    std::shared_ptr<devsim::PamiecSektorow> pamiec;
    std::shared_ptr<devsim::ModelOmnibloc> rejestrator;
};
