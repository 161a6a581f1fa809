#pragma once
// Model of the record-keeping controllers on one RS-485 line: QVDL cable-bus controllers (registers
// answer of up to 32 sensors, 8-byte records per sensor), QVSA controllers (live state, 11-byte
// records) and FEROX 02/50 and FEROX-70 regulators (live values, status, clock, parameter image,
// set-points, 11-byte records). Records wait in the device until a download acknowledges the pages
// it read; the model counts the acknowledgements, keeps how many records each one released, and can
// leave acknowledgements unanswered (the device never got them: its records stay).

#include "symulator.h"

#include <QByteArray>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace devsim {

enum class RodzajRejestratora { QVDL, QVSA, FEROX02, FEROX70 };

struct CzujnikQVDL {
    uint8_t status = 0x10;              // valid: high nibble set, low nibble clear
    uint8_t jednostka1 = 0x00, jednostka2 = 0x20;  // unit code (high nibble) and decimals (low)
    int16_t wartosc1 = 0, wartosc2 = 0;
    bool drzwiOtwarte = false;
    std::vector<QByteArray> rekordy;    // 8 bytes each
    int przeczytane = 0;                // records covered by the pages read since the last acknowledgement
};

struct Rejestrator {
    RodzajRejestratora rodzaj = RodzajRejestratora::QVDL;
    std::array<uint8_t, 6> zegar{24, 6, 10, 8, 30, 0};  // year-2000, month, day, hour, minute, second
    std::map<int, CzujnikQVDL> czujniki;                 // QVDL, by number 1..32
    QByteArray stan = QByteArray(72, '\0');              // QVSA live answer (bytes 5.. as the device sets them)
    std::array<int16_t, 3> kanaly{};                     // FEROX live channels
    uint8_t drzwi70 = 0;                                 // FEROX-70 door bits in byte 10
    QByteArray status = QByteArray(100, '\0');           // FEROX status answer
    QByteArray setup;                                    // setup answer (parameter image)
    QByteArray zadane = QByteArray(6, '\0');             // FEROX set-points
    std::vector<QByteArray> rekordy;                     // QVSA and FEROX, 11 bytes each
    int przeczytane = 0;
    int potwierdzenia = 0;                               // acknowledgements answered
    std::vector<int> zwolnione;                          // records each answered acknowledgement released
    int potwierdzeniaBezOdpowiedzi = 0;                  // the next ones neither answered nor acted on
    int nieodpowiedziane = 0;                            // acknowledgements left so far
    int odczytyStron = 0;
    int kasowaniaAlarmu = 0;
    uint8_t wersjaQVDL = 0;                              // QVDL firmware, hundredths (registers byte 17)
};

class ModelRejestratory : public Model {
public:
    void dodaj(int adres, RodzajRejestratora rodzaj);
    template <class F>
    void zmien(int adres, F&& f) {
        std::lock_guard l(blokada_);
        f(urzadzenia_.at(adres));
    }
    Rejestrator stan(int adres) const;

    std::optional<Odpowiedz> odpowiedz(const QByteArray& zadanie) override;

    // Record builders from calendar fields and raw channel words.
    static QByteArray RekordQVDL(int rok, int mies, int dzien, int godz, int min, int16_t w1, int16_t w2,
                                 bool drzwi = false, bool pominac = false);
    static QByteArray RekordQVSA(int rok, int mies, int dzien, int godz, int min, int16_t t1, int16_t t2,
                                 uint8_t h1, uint8_t v2);
    static QByteArray RekordFEROX02(int rodzaj, int rok, int mies, int dzien, int godz, int min, int sek,
                                    int16_t k1, int16_t k2, int16_t k3);
    static QByteArray RekordFEROX70(int rodzaj, int rok, int mies, int dzien, int godz, int min, int sek,
                                    int16_t k1, int16_t k2, uint8_t stan);

private:
    QByteArray rejestryQVDL(const Rejestrator& r) const;
    QByteArray strona(const std::vector<QByteArray>& rekordy, int strona, int naStronie, int glowa,
                      int dlugoscRekordu, int& przeczytane) const;
    mutable std::mutex blokada_;
    std::map<int, Rejestrator> urzadzenia_;
};

}  // namespace devsim
