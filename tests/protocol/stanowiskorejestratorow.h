#pragma once
// Test bench of the record-keeping controllers: the wired bench with the KRD model and the model of
// the QVDL, QVSA and FEROX controllers on the same line, and a read time-out that leaves room for the
// simulator to see the end of a KRD frame (a frame without a length field ends at a pause).

#include "modelkrd.h"
#include "modelrejestratory.h"
#include "stanowiskoprzewodowe.h"

class StanowiskoRejestratorow : public StanowiskoPrzewodowe {
protected:
    static constexpr int SRej = 400;

    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        czasCiszy = SRej;
        czasOdczytu(SRej);  // commands called without an entry point read the template port
        krd = std::make_shared<devsim::ModelKRD>();
        rej = std::make_shared<devsim::ModelRejestratory>();
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{krd, rej, model}));
    }
    void TearDown() override {
        kom->ZamknijPortKRD();
        StanowiskoPrzewodowe::TearDown();
    }

    std::shared_ptr<devsim::ModelKRD> krd;
    std::shared_ptr<devsim::ModelRejestratory> rej;
};
