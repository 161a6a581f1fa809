#pragma once
// The screen of a small laptop, 1366 x 768, for the windows of a test program that includes this
// header: Qt's offscreen platform takes its screens from a configuration file, which is written here
// and named in QT_QPA_PLATFORM before the program's QApplication is made (at static initialisation,
// so before any test environment runs). Only the offscreen platform is changed: under an X server
// (xvfb-run for the screenshots) the server's own screen is used.
//
// The (empty) environment registered below keeps the grouping of test files honest: a file that
// includes this header shares its program only with files that include it too.

#include <QByteArray>
#include <QSize>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

inline constexpr QSize EkranTestowy{1366, 768};

namespace ekrantestowy {
inline std::string& plikKonfiguracji() {
    static std::string p;
    return p;
}

inline bool ustawEkran() {
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (!platforma.isEmpty() && platforma != "offscreen") return false;
    const char* tmp = std::getenv("TMPDIR");
    plikKonfiguracji() = std::string(tmp && *tmp ? tmp : "/tmp") + "/pavona-ekran-" + std::to_string(getpid()) + ".json";
    std::FILE* f = std::fopen(plikKonfiguracji().c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "{\"screens\": [{\"name\": \"ekran\", \"x\": 0, \"y\": 0, \"width\": %d, \"height\": %d, "
                 "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                 EkranTestowy.width(), EkranTestowy.height());
    std::fclose(f);
    std::atexit([] { std::remove(plikKonfiguracji().c_str()); });
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(plikKonfiguracji()));
    return true;
}

class Srodowisko : public ::testing::Environment {};

inline const bool ustawiony = ustawEkran();
inline ::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new Srodowisko);
}  // namespace ekrantestowy
