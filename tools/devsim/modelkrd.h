#pragma once
// Model of KRD recorders on their own bus: a 64 KiB memory per recorder (current values, control
// byte, recordings-access byte, setup image, clock, device type, channel blocks of recordings) read
// and written by 15-byte command frames with an XOR check and by the data frames that follow a write.
// Parity is not seen here: a pseudo-terminal carries none.

#include "modelomnibloc.h"
#include "symulator.h"

#include <QByteArray>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace devsim {

struct RejestratorKRD {
    QByteArray pamiec = QByteArray(0x10000, '\0');
    // Every completed write: memory address and the bytes written, in order.
    std::vector<std::pair<uint32_t, QByteArray>> zapisy;
    int odczytyBlokow = 0;  // reads of a whole recordings block
};

class ModelKRD : public Model {
public:
    void dodaj(int adres);
    template <class F>
    void zmien(int adres, F&& f) {
        std::lock_guard l(blokada_);
        f(rejestratory_.at(adres));
    }
    RejestratorKRD stan(int adres) const;

    // Current value of channel k (1..8) in thousandths; brakSondy writes the no-probe mark.
    static void UstawBiezaca(RejestratorKRD& r, int kanal, int32_t tysiaczne, bool brakSondy = false);
    // The clock in the device's digits.
    static void UstawZegar(RejestratorKRD& r, int rok, int miesiac, int dzien, int godz, int min, int sek);

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

private:
    mutable std::mutex blokada_;
    std::map<int, RejestratorKRD> rejestratory_;
    // A write command waits for its data frame.
    struct Oczekujacy {
        int adres;
        uint32_t adresPamieci;
        int ile;
    };
    std::optional<Oczekujacy> oczekujacy_;
};

}  // namespace devsim
