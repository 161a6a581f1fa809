#pragma once
// Small pieces the controller windows share: a byte of an address and the pause between device
// commands. The hourglass (Klepsydra), the wait notice (Czekanie) held for a scope and the text of a
// controller that does not answer (TekstBrakuKomunikacji) are the shared windows' own.

#include "klepsydra.h"
#include "komunikatniemodalny.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace PomocCentralki {
inline uint8_t u8(int v) { return static_cast<uint8_t>(v); }

// A pause that lets pending events run (the window stays responsive while a device gets ready).
inline void Czekaj(int ms) {
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec(QEventLoop::ExcludeUserInputEvents);
}

// While it lives, Escape pressed in the wait notice (which takes the focus when it shows) reaches the
// window that waits behind it, as a press in the window itself would.
class EscapeZKomunikatu : public QObject {
public:
    explicit EscapeZKomunikatu(QDialog& okno) : okno_(okno) { qApp->installEventFilter(this); }
    ~EscapeZKomunikatu() override { qApp->removeEventFilter(this); }
    EscapeZKomunikatu(const EscapeZKomunikatu&) = delete;
    EscapeZKomunikatu& operator=(const EscapeZKomunikatu&) = delete;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
        if (zdarzenie->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(zdarzenie)->key() != Qt::Key_Escape)
            return false;
        auto* w = qobject_cast<QWidget*>(obiekt);
        if (!w || !FKomunikat() || w->window() != FKomunikat()) return false;
        okno_.reject();
        return true;
    }

private:
    QDialog& okno_;
};
}  // namespace PomocCentralki
