#pragma once
// The polling bench with the main window's intake on the main data module: what the thread hands over
// is evaluated and stored as in the program.

#include "stanowiskoprzepytywania.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "komunikaty.h"
#include "przyjecieodczytu.h"

#include <memory>

// Passes every reading to the intake and counts the hand-overs.
class OdbiorPrzyjecia : public OdbiorOdczytow {
public:
    explicit OdbiorPrzyjecia(PrzyjecieOdczytu& p) : p_(p) {}
    void ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) override {
        ++przekazania;
        p_.ZapiszDoBazyOstatniOdczyt(nr, d, kodBledu);
    }
    void AktualizujPoOdczycie(int, const TDaneQVT&, int, int, int, int, int, int, const TCzasyAlarmow&, int, bool) override {}
    int przekazania = 0;

private:
    PrzyjecieOdczytu& p_;
};

class StanowiskoPrzyjecia : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        if (HasFatalFailure()) return;
        UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
        dm = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm->UstawBaze(polaczenie(QStringLiteral("DATAnew.gdb"))), 0);
        dm2 = std::make_unique<Tdmbazy2>(*dm);
        przyjecie = std::make_unique<PrzyjecieOdczytu>(*dm, *dm2, otoczenie());
        odbiorDb = std::make_unique<OdbiorPrzyjecia>(*przyjecie);
    }
    void TearDown() override {
        odbiorDb.reset();
        przyjecie.reset();
        dm2.reset();
        dm.reset();
        UstawHakOkien(nullptr);
        StanowiskoPrzepytywania::TearDown();
    }
    // What the intake is given of the main window.
    virtual OtoczeniePrzyjecia otoczenie() { return {}; }

    std::unique_ptr<TDMbazy> dm;
    std::unique_ptr<Tdmbazy2> dm2;
    std::unique_ptr<PrzyjecieOdczytu> przyjecie;
    std::unique_ptr<OdbiorPrzyjecia> odbiorDb;
};
