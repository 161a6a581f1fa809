#pragma once
// The window tests' application (offscreen), with few hash iterations so that saving and checking a
// password stays quick; the stored form carries its own count.

#include "haslauzytkownikow.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

class SrodowiskoAdministratora : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nazwa[] = "test_administrator";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QApplication>(argc, argv);
        HaslaUzytkownikow::UstawLiczbeIteracji(1000);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QApplication> aplikacja_;
};

inline ::testing::Environment* const srodowiskoAdministratora =
    ::testing::AddGlobalTestEnvironment(new SrodowiskoAdministratora);
