// Broadcast search for networked recorders, run by the installation wizard's worker thread.

#include "gniazdoudp.h"
#include "komunikacja.h"
#include "komunikacjaudp.h"
#include "ustawieniaprotokolu.h"

namespace {
// Each receive of the search waits this long.
constexpr int CzasSzukaniaMs = 2000;
}

// Tries the configured interface alone, or else each local address in turn, and stops at the first
// one that brings an answer. The list is emptied per address, so it holds the finds of one address
// only.
bool TFkomunikacja::SzukajUDPPavona2(QStringList& lista) {
    QStringList kandydaci;
    const QString znany = InterfejsUDP();
    if (!znany.isEmpty()) kandydaci << znany;
    else ListaAdresowLokalnych(kandydaci);

    const QByteArray zadanie = DatagramSzukania();
    for (const QString& k : kandydaci) {
        const QString adres = k.trimmed();
        lista.clear();
        GniazdoUDP gniazdo;
        if (!gniazdo.otworz()) continue;
        if (!gniazdo.wyslij(zadanie, Ustawienia().AdresRozgloszeniowy, PortUDP, adres)) continue;

        auto odbierz = [&] {
            auto d = gniazdo.odbierz(CzasSzukaniaMs);
            // A broadcast can come back to its sender; that copy is dropped and the wait begins
            // afresh.
            if (d && *d == zadanie) d = gniazdo.odbierz(CzasSzukaniaMs);  // our own broadcast
            return d;
        };
        // Ends at the first receive that yields nothing; datagrams without a number are passed
        // over but keep the loop going.
        for (auto d = odbierz(); d; d = odbierz()) {
            if (const auto numer = NumerZOdpowiedziSzukania(*d)) {
                lista << QString::number(*numer);
                if (!adres.isEmpty()) UstawInterfejsUDP(adres);
            }
        }
        if (!lista.isEmpty()) break;
    }
    return !lista.isEmpty();
}
