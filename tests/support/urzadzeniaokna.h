#pragma once
// What the device windows ask of the running program, as the program has it: the main window's work
// mode (a test of a network-client workstation makes a main window, not shown, in mode 2) and the
// polling hold, which a device model wrapped here notes at every request it answers.

#include "dostepurzadzen.h"
#include "fmain.h"
#include "framepod.h"
#include "symulator.h"

#include <memory>
#include <mutex>
#include <vector>

// The main window in a work mode for as long as the object lives, with the desktop page its tiles
// go on (the start-up makes it when the window is first shown).
class OknoGlowneWTrybie {
public:
    explicit OknoGlowneWTrybie(int tryb) : okno_(std::make_unique<TFMain>()) {
        okno_->TrybPracy = tryb;
        okno_->podklady[1] = new TFramepod(1, okno_->ObszarStron);
        okno_->AktywnyPodklad = 1;
    }
    TFMain& okno() { return *okno_; }

private:
    std::unique_ptr<TFMain> okno_;
};

// A device model that notes the polling holds in force when each request reaches it.
class ModelPodWstrzymaniem : public devsim::Model {
public:
    explicit ModelPodWstrzymaniem(std::shared_ptr<devsim::Model> model) : model_(std::move(model)) {}
    std::optional<devsim::Odpowiedz> odpowiedz(const QByteArray& zadanie) override {
        {
            std::lock_guard l(blokada_);
            wstrzymania_.push_back(DostepDoUrzadzen::Wstrzymania());
        }
        return model_->odpowiedz(zadanie);
    }
    // The holds in force at each request so far.
    std::vector<int> wstrzymania() const {
        std::lock_guard l(blokada_);
        return wstrzymania_;
    }
    void wyczysc() {
        std::lock_guard l(blokada_);
        wstrzymania_.clear();
    }
    // Every request so far came while polling was held.
    bool wszystkiePodWstrzymaniem() const {
        std::lock_guard l(blokada_);
        for (int w : wstrzymania_)
            if (w < 1) return false;
        return true;
    }

private:
    std::shared_ptr<devsim::Model> model_;
    mutable std::mutex blokada_;
    std::vector<int> wstrzymania_;
};
