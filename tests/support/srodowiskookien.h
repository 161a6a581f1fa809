#pragma once
// The QApplication of the tests that show windows (offscreen under CTest), created once per test
// program.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

class SrodowiskoOkien : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nazwa[] = "test_ui";
        static char* argv[] = {nazwa, nullptr};
        aplikacja_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { aplikacja_.reset(); }

private:
    std::unique_ptr<QApplication> aplikacja_;
};

inline ::testing::Environment* const srodowiskoOkien = ::testing::AddGlobalTestEnvironment(new SrodowiskoOkien);
