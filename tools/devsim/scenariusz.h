#pragma once
// What both simulators share: script rules, faults applied to the next answers, and the record of the
// requests that arrived, all under one lock, with a wait for a number of requests.

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace devsim {

template <class Zadanie, class Regula, class Odpowiedz>
class Scenariusz {
public:
    // Script rules are tried before the model, in the order they were added.
    void dodajRegule(Regula r) {
        std::lock_guard l(blokada_);
        reguly_.push_back(std::move(r));
    }
    void wyczyscReguly() {
        std::lock_guard l(blokada_);
        reguly_.clear();
    }
    // A fault applied to the next n answers of any source.
    void nastepneOdpowiedzi(int n, std::function<void(Odpowiedz&)> usterka) {
        std::lock_guard l(blokada_);
        ileUsterek_ = n;
        usterka_ = std::move(usterka);
    }
    std::vector<Zadanie> odebrane() const {
        std::lock_guard l(blokada_);
        return odebrane_;
    }
    void wyczyscOdebrane() {
        std::lock_guard l(blokada_);
        odebrane_.clear();
    }
    // Waits until at least n requests arrived; false after the time-out.
    bool czekajNaZadania(size_t n, int msMax = 5000) const {
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(msMax);
        while (std::chrono::steady_clock::now() < koniec) {
            {
                std::lock_guard l(blokada_);
                if (odebrane_.size() >= n) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

protected:
    // Applies the pending fault, if any, to an answer (takes the lock).
    void zastosujUsterke(Odpowiedz& o) {
        std::lock_guard l(blokada_);
        if (ileUsterek_ > 0 && usterka_) {
            --ileUsterek_;
            usterka_(o);
        }
    }

    mutable std::mutex blokada_;
    std::vector<Regula> reguly_;
    std::vector<Zadanie> odebrane_;

private:
    int ileUsterek_ = 0;
    std::function<void(Odpowiedz&)> usterka_;
};

}  // namespace devsim
