#pragma once
// Root reads any file: a test case about a file without read rights runs again in a child as an
// ordinary user, with the database templates shared with it. In the root process the test body ends
// here (skipped with the reason where no such user can be had).

#include "innyuzytkownik.h"
#include "wzorzecbazy.h"

#define POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI()                                                                     \
    do {                                                                                                          \
        const QString brakInnego = InnyUzytkownik::niedostepny();                                                 \
        if (!brakInnego.isEmpty()) GTEST_SKIP() << brakInnego.toStdString();                                      \
        EXPECT_EQ(InnyUzytkownik::powtorzTest([](const QString& folder, QProcessEnvironment& srodowisko) {        \
                      WzorzecBazy::udostepnij(folder, InnyUzytkownik::Uid, InnyUzytkownik::Gid, srodowisko);      \
                  }),                                                                                             \
                  0);                                                                                             \
        return;                                                                                                   \
    } while (0)
