// Work put off while a call that polling waits for is under way: it runs once the outermost call has
// returned, from the event loop, in the order it was put off, a piece whose context has gone is
// dropped, and a timer that fires again while its work waits runs it once.
#include "wywolaniewtoku.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
QCoreApplication& aplikacja() {
    static int argc = 1;
    static char nazwa[] = "test";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TEST(WywolanieWToku, OdlozonaPracaBiegniePoNajbardziejZewnetrznymWywolaniuWKolejnosci) {
    aplikacja();
    QObject kontekst;
    auto znikajacy = std::make_unique<QObject>();
    QStringList slad;
    PoWywolaniu(&kontekst, [&] { slad << "bez wywołania"; });
    EXPECT_EQ(slad, QStringList{"bez wywołania"});
    slad.clear();
    int klucz = 0;
    {
        const WywolanieWToku zewnetrzne;
        EXPECT_TRUE(TrwaWywolanie());
        PoWywolaniu(&kontekst, [&] { slad << "a"; });
        {
            const WywolanieWToku wewnetrzne;
            PoWywolaniu(&kontekst, [&] { slad << "b"; }, &klucz);
            PoWywolaniu(&kontekst, [&] { slad << "b drugi raz"; }, &klucz);
            PoWywolaniu(znikajacy.get(), [&] { slad << "c"; });
            PoWywolaniu(&kontekst, [&] { slad << "d"; });
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(slad.isEmpty()) << slad.join(',').toStdString();
        znikajacy.reset();
    }
    EXPECT_FALSE(TrwaWywolanie());
    EXPECT_TRUE(slad.isEmpty()) << "runs from the event loop, not inside the call's end";
    QCoreApplication::processEvents();
    EXPECT_EQ(slad, (QStringList{"a", "b", "d"}));
}

TEST(WywolanieWToku, TimerOknaWPrzerwachWywolaniaBiegnieRazPoNim) {
    aplikacja();
    QObject odbiorca;
    QTimer timer;
    timer.setInterval(1);
    int razy = 0;
    PolaczPoWywolaniu(&timer, &odbiorca, [&] {
        EXPECT_FALSE(TrwaWywolanie());
        ++razy;
        timer.stop();
    });
    timer.start();
    {
        const WywolanieWToku wToku;
        QElapsedTimer t;
        t.start();
        // The call's pauses serve the timer many times over.
        while (t.elapsed() < 50) PrzetworzZdarzenia();
        EXPECT_EQ(razy, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(razy, 1);
}
}  // namespace
