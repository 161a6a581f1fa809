// The own bus of the KRD recorders on the communication object: the port it keeps open between its
// exchanges, and one frame out with its answer checked.

#include "komendykrd.h"
#include "komunikacja.h"

#include "czekajms.h"
#include "przerwaniewymiany.h"
#include "ustawieniaprotokolu.h"

#include <thread>

namespace {
// Parity is left out of the comparison because WyslijRamkeKRD switches it on the open port around
// each frame. A difference in one of these four fields makes it reopen the port.
bool TeSameCzasy(const UstawieniaPortu& a, const UstawieniaPortu& b) {
    return a.interwalOdczytu == b.interwalOdczytu && a.mnoznikOdczytu == b.mnoznikOdczytu &&
           a.stalaOdczytu == b.stalaOdczytu && a.rtsToggle == b.rtsToggle;
}
}  // namespace

// Closes the kept port only when it is on the given device, and returns the lock still held. The
// caller can then open the line itself before a KRD exchange takes it back, and must release the
// lock soon after, since KRD exchanges wait on it.
std::unique_lock<std::mutex> TFkomunikacja::zwolnijPortKRD(const QString& urzadzenie) {
    std::unique_lock l(portKRDBlokada_);
    if (portKRD_ && urzadzenieKRD_ == urzadzenie) {
        portKRD_->zamknij();
        portKRD_.reset();
    }
    return l;
}

// Waits for an exchange in progress, because WyslijRamkeKRD holds the same mutex until its answer
// is checked and logged.
void TFkomunikacja::ZamknijPortKRD() {
    std::lock_guard l(portKRDBlokada_);
    if (portKRD_) portKRD_->zamknij();
    portKRD_.reset();
}

bool TFkomunikacja::PortKRDOtwarty() const {
    std::lock_guard l(portKRDBlokada_);
    return portKRD_ && portKRD_->otwarty();
}

KodWynikuKomunikacji TFkomunikacja::WyslijRamkeKRD(const QByteArray& ramka, QByteArray& odpowiedz,
                                                   int oczekiwanaDlugosc, int& odebrano, const TParamTrans& param,
                                                   bool ramkaDanych) {
    // The copy is taken before the pause and the wait for the lock, so device and speed come from
    // one state of the caller's object.
    const TParamTrans p = param;
    odpowiedz.clear();
    odebrano = 0;
    CzekajMs(10);
    // Nothing has been sent yet and the kept port is untouched, so a stop can leave here without
    // cleaning up.
    if (KoniecPracy || PrzerwanieWymiany::Przerwano()) return Kod::Zamykanie;

    std::lock_guard l(portKRDBlokada_);
    const QString urzadzenie = UrzadzeniePortu(p.port);
    const int bodow = PredkoscZIndeksu(p.predkosc);
    UstawieniaPortu u = ComPort1.kopia();
    u.parzystosc = Parzystosc::Mark;  // the bus idles at mark
    // The port stays open between exchanges; the read time-outs that an entry point set since need
    // it reopened as much as another line or speed does.
    if (portKRD_ && (urzadzenieKRD_ != urzadzenie || bodowKRD_ != bodow || !TeSameCzasy(ustawieniaKRD_, u))) {
        portKRD_->zamknij();
        portKRD_.reset();
    }
    if (!portKRD_ || !portKRD_->otwarty()) {
        std::unique_ptr<PortSzeregowy> nowy = nowyPort();
        // The new port becomes the kept one only after it has opened. A failed open leaves
        // portKRD_ empty, so the next call starts with a fresh port.
        if (!nowy->otworz(urzadzenie, bodow, u)) {
            portKRD_.reset();
            return Kod::BladPortu;
        }
        portKRD_ = std::move(nowy);
        urzadzenieKRD_ = urzadzenie;
        bodowKRD_ = bodow;
        ustawieniaKRD_ = u;
    }
    PortSzeregowy& port = *portKRD_;

    KodWynikuKomunikacji wynik = Kod::OK;
    try {
        // A data frame goes out without parity from its first byte. Other frames start with mark
        // parity, which covers their two address bytes.
        port.ustawParzystosc(ramkaDanych ? Parzystosc::Brak : Parzystosc::Mark);
        port.wyczyscBufory();
        int zapisane = 0;
        if (transmisjaCalaRamka()) {
            if (ramkaDanych) {
                zapisane = std::max(0, port.zapisz(ramka));
            } else {
                const int pierwsze = std::max(0, port.zapisz(ramka.left(2)));
                // Only the address bytes carry mark parity: they must be on the line before it changes.
                port.czekajNaWyslanie();
                port.ustawParzystosc(Parzystosc::Brak);
                // If the two address bytes did not both go out, the rest is held back and the
                // short count ends the exchange as an incomplete write below.
                zapisane = pierwsze == 2 ? 2 + std::max(0, port.zapisz(ramka.mid(2))) : pierwsze;
            }
        } else {
            const int ileSleep = Ustawienia().IleSleep;
            if (ileSleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ileSleep));
            port.ustawRTS(true);
            // Failed tries are counted over the whole frame and not per byte: after 1000 in total
            // the loop gives up, however many bytes went out.
            int proby = 0;
            for (int i = 0; i < ramka.size(); ++i) {
                if (!ramkaDanych && i == 2) {
                    port.czekajNaWyslanie();
                    port.ustawParzystosc(Parzystosc::Brak);
                }
                bool wyslany = false;
                while (!wyslany && proby < 1000) {
                    wyslany = port.wyslijZnak(ramka[i]);
                    if (!wyslany) ++proby;
                }
                if (!wyslany) break;
                ++zapisane;
            }
            // RTS may drop only when the last byte has left, or a line driver that it keeps
            // enabled could cut the frame short.
            port.czekajNaWyslanie();
            if (ileSleep > 0) CzekajMs(ileSleep);
            port.ustawRTS(false);
        }
        port.czekajNaWyslanie();
        // The answer is read with mark parity, so the switch has to wait until the frame is fully
        // sent.
        port.ustawParzystosc(Parzystosc::Mark);
        if (zapisane != ramka.size()) return Kod::NiepelnyZapis;

        // The range check guards the index: only ports 0 to 15 have an entry in the settings.
        const bool zeroNaPoczatku = p.port >= 0 && p.port < 16 && Ustawienia().UjemneOffsety[p.port];
        QByteArray odczyt;
        if (zeroNaPoczatku) {
            // One extra byte is asked for. With 5 bytes expected, 6 bytes starting with 00 become
            // the 5 real ones, while exactly 5 are kept as they came.
            odczyt = port.czytaj(oczekiwanaDlugosc + 1);
            if (odczyt.size() == oczekiwanaDlugosc + 1 && odczyt[0] == '\0') odczyt.remove(0, 1);
        } else {
            odczyt = port.czytaj(oczekiwanaDlugosc);
        }
        if (!odczyt.isEmpty()) ComPort1RxChar();
        odpowiedz = odczyt;
        odebrano = int(odczyt.size());
        const int n = int(odczyt.size());
        if (n != oczekiwanaDlugosc) {
            wynik = n == 0 ? Kod::BrakOdpowiedzi : Kod::KrotkaOdpowiedz;
        } else {
            if (odczyt[0] != ramka[ramka.size() - 1]) wynik = Kod::BladCRC;
            // The answer's first byte must repeat the last byte sent, and its last byte must match
            // SumaXor. A one-byte answer consists of the echo alone, hence the test for n > 1.
            if (n > 1 && static_cast<uint8_t>(odczyt[n - 1]) != SumaXor(n - 2, odczyt.mid(1)))
                wynik = Kod::BrakEchaAdresu;
        }
    } catch (const std::exception&) {
        wynik = Kod::BladPortu;
    }
    ZapiszRamki(ramka, odpowiedz, wynik, QString(), false);
    return wynik;
}
