#pragma once
// The QCoreApplication of the tests that run the system's programs as processes of their own (no
// windows in the test itself), created once per test program.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

class SrodowiskoProcesow : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char nazwa[] = "test_programu";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QCoreApplication> aplikacja_;
};

inline ::testing::Environment* const srodowiskoProcesow = ::testing::AddGlobalTestEnvironment(new SrodowiskoProcesow);
