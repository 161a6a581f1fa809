#pragma once
// A window's device command run as a click runs it, while a timer on the window's thread tells how
// long the loop stood still and (where asked) Escape is pressed where the user's key goes once the
// command's exchange is under way and the device has got a given number of requests.

#include "taktpetli.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

struct PrzebiegPolecenia {
    int takty = 0;            // firings of the loop's timer from the click to the command's return
    qint64 przerwa = -1;      // the longest gap between two of them
    bool wymiana = false;     // an exchange ran beside the window
    size_t przyEscape = 0;    // requests the device had got when Escape was pressed
    size_t poKoncu = 0;       // and when the command returned
    qint64 escape = -1;       // from Escape to the command's return
    bool zamkniete = false;   // the window was closed when the command returned
};

// `escapePo`: Escape once the device has got that many requests (0: no Escape).
inline PrzebiegPolecenia WykonajPolecenie(QWidget& okno, const std::function<void()>& polecenie,
                                          const std::function<bool()>& wymienia,
                                          const std::function<size_t()>& zapytania, size_t escapePo = 0) {
    PrzebiegPolecenia p;
    QElapsedTimer odEscape;
    QTimer obserwator;
    QObject::connect(&obserwator, &QTimer::timeout, [&] {
        if (!wymienia()) return;
        p.wymiana = true;
        if (escapePo == 0 || odEscape.isValid() || zapytania() < escapePo) return;
        p.przyEscape = zapytania();
        odEscape.start();
        QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : &okno;
        QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cel, &nacisk);
    });
    obserwator.start(5);
    TaktPetli takt;
    polecenie();
    if (odEscape.isValid()) p.escape = odEscape.elapsed();
    p.poKoncu = zapytania();
    p.takty = takt.ile();
    p.przerwa = takt.najdluzszaPrzerwa();
    p.zamkniete = !okno.isVisible();
    return p;
}
