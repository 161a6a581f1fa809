#pragma once
// A window's device command measured while it runs, as a user meets it in the assembled program: a
// timer on the main window tells how long the thread's loop stood still, an observer on the same loop
// notes the wait notice while the exchange runs beside the window, and (where asked) presses Escape
// where the user's key goes once the first request of the command has gone out.

#include "komunikatniemodalny.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

struct PomiarPolecenia {
    bool wykonany = false;          // the command was started
    int takty = 0;                  // firings of the main window's timer during the command
    qint64 przerwa = -1;            // the longest gap between two of them, the start and the return included
    bool czekanie = false;          // "Proszę czekać..." shown while the exchange was under way
    bool wymiana = false;           // the exchange ran beside the window
    size_t zapytaniaPrzed = 0;      // requests the device had got before the command
    size_t zapytaniaPrzyEscape = 0; // and when Escape was pressed
    size_t zapytaniaPoKoncu = 0;    // and when the command returned
    qint64 escape = -1;             // from Escape to the command's return
};

// Runs `polecenie` (the command as the user starts it; it returns once the command has ended) and
// measures it into `p`. `zapytania` counts the device's requests so far, `wymienia` tells that the
// exchange runs beside the window; Escape goes to the focus, else the active window, else `escapeDo`.
inline void ZmierzPolecenie(PomiarPolecenia& p, QObject* oknoGlowne, const std::function<size_t()>& zapytania,
                            const std::function<bool()>& wymienia, bool escape, QWidget* escapeDo,
                            const std::function<void()>& polecenie) {
    const size_t przed = zapytania();
    p.zapytaniaPrzed = przed;
    QElapsedTimer odEscape;
    // Runs on the window's thread while the command waits for its exchange.
    QTimer obserwator;
    obserwator.setInterval(5);
    QObject::connect(&obserwator, &QTimer::timeout, [&] {
        if (!wymienia()) return;
        p.wymiana = true;
        if (IstniejeKomunikatNiemodalny() && FKomunikat()->isVisible() &&
            FKomunikat()->Label1->text() == QStringLiteral("Proszę czekać..."))
            p.czekanie = true;
        if (escape && !odEscape.isValid() && zapytania() > przed) {
            p.zapytaniaPrzyEscape = zapytania();
            odEscape.start();
            QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            QTest::keyClick(cel ? cel : escapeDo, Qt::Key_Escape);
        }
    });
    obserwator.start();
    // A timer on the main window; the gaps count from the start to the command's return.
    QElapsedTimer zegar;
    qint64 ostatni = 0;
    p.przerwa = 0;
    QTimer takt(oknoGlowne);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        const qint64 teraz = zegar.elapsed();
        p.przerwa = std::max(p.przerwa, teraz - ostatni);
        ostatni = teraz;
        ++p.takty;
    });
    takt.start(20);
    zegar.start();
    p.wykonany = true;
    polecenie();
    p.przerwa = std::max(p.przerwa, zegar.elapsed() - ostatni);
    p.zapytaniaPoKoncu = zapytania();
    if (odEscape.isValid()) p.escape = odEscape.elapsed();
}
