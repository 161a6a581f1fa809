#pragma once
// The pauses of the record downloads set to none for as long as the object lives (a test fixture's
// member), so that a test's download waits only for its devices; the pauses it found come back after.

#include "rejestracjeprzewodowe.h"

#include <array>
#include <atomic>

class BezPrzerwRejestracji {
public:
    BezPrzerwRejestracji() {
        for (size_t i = 0; i < stare_.size(); ++i) stare_[i] = pola()[i]->exchange(0);
    }
    ~BezPrzerwRejestracji() {
        for (size_t i = 0; i < stare_.size(); ++i) pola()[i]->store(stare_[i]);
    }
    BezPrzerwRejestracji(const BezPrzerwRejestracji&) = delete;
    BezPrzerwRejestracji& operator=(const BezPrzerwRejestracji&) = delete;

private:
    static std::array<std::atomic<int>*, 5> pola() {
        PrzerwyRejestracji& p = PrzerwyPobierania();
        return {&p.przedStrona, &p.poStronieQVDL, &p.rekordQVDL, &p.rekord, &p.krd};
    }
    std::array<int, 5> stare_{};
};
