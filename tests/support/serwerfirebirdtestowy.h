#pragma once
// A real Firebird server for the network-client tests, bound to 127.0.0.1 on a free port, with a
// private root (its own configuration, security database and lock folder) in the test's folder.
// Tests reach it as "127.0.0.1/<port>:<path>". The server holds a database file for itself: while it
// serves one, nothing opens that file with the embedded engine, so its own lock folder (apart from the
// one the embedded processes of the user share) splits no lock space of a file.

#include "bazatestowa.h"
#include "serwerfirebird.h"

// A Firebird server of its own (serwerfirebird.h), started for each test and stopped after it.
class SerwerTestowy : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        // Never skipped: the packages that the build installs bring the server.
        const QString blad = serwer.przygotuj(sciezka("serwer"));
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        port_ = serwer.port();
        const QString start = serwer.uruchom();
        ASSERT_TRUE(start.isEmpty()) << start.toStdString();
    }
    void TearDown() override {
        serwer.zatrzymaj();
        BazaTestowa::TearDown();
    }
    SerwerFirebird serwer;
    quint16 port_ = 0;
};
