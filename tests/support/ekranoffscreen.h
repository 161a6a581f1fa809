#pragma once
// The screen Qt's offscreen platform gives a test program's windows: the platform takes its screens
// from a configuration file, which UstawEkranOffscreen writes and names in QT_QPA_PLATFORM. It must run
// before the program's QApplication is made, so the screen headers call it at static initialisation
// (ekrantestowy.h: 1366 x 768, ekrantestowy1920.h: 1920 x 1080); a program has one screen, so a file
// includes one of them. Only the offscreen platform is changed: under an X server (xvfb-run for the
// screenshots) the server's own screen is used.
//
// This header registers no test environment: the screen headers do, each its own, so that a file
// shares its program only with files that chose the same screen.

#include <QByteArray>
#include <QSize>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace ekranoffscreen {
inline std::string& plikKonfiguracji() {
    static std::string p;
    return p;
}
}  // namespace ekranoffscreen

inline bool UstawEkranOffscreen(QSize rozmiar) {
    const QByteArray platforma = qgetenv("QT_QPA_PLATFORM");
    if (!platforma.isEmpty() && platforma != "offscreen") return false;
    std::string& plik = ekranoffscreen::plikKonfiguracji();
    const char* tmp = std::getenv("TMPDIR");
    plik = std::string(tmp && *tmp ? tmp : "/tmp") + "/pavona-ekran-" + std::to_string(getpid()) + ".json";
    std::FILE* f = std::fopen(plik.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "{\"screens\": [{\"name\": \"ekran\", \"x\": 0, \"y\": 0, \"width\": %d, \"height\": %d, "
                 "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                 rozmiar.width(), rozmiar.height());
    std::fclose(f);
    std::atexit([] { std::remove(ekranoffscreen::plikKonfiguracji().c_str()); });
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(plik));
    return true;
}
