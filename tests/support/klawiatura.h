#pragma once
// Typing and clicking as the user does, delivered to the widget itself, for tests that do without
// Qt's test library: each character a key press and release with its text; a click with the focus it
// gives.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

inline void WpiszKlawiszami(QWidget* w, const QString& tekst) {
    for (const QChar c : tekst) {
        int klawisz = c.toUpper().unicode();
        if (c == QLatin1Char('.')) klawisz = Qt::Key_Period;
        QKeyEvent wcisniety(QEvent::KeyPress, klawisz, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &wcisniety);
        QKeyEvent puszczony(QEvent::KeyRelease, klawisz, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &puszczony);
    }
}

// The focus that a press of the mouse gives, as the platform's own press does (Qt moves the focus only
// for a press that comes from the platform): the first widget from the one clicked up to its window that
// takes the focus by a click (through its focus proxy) gets it, unless one on the way has it already.
// So a click on a button takes the focus from the field being edited, as it does for the user.
inline void FokusKlikniecia(QWidget* w) {
    for (QWidget* f = w; f; f = f->parentWidget()) {
        QWidget* cel = f;
        while (cel->focusProxy()) cel = cel->focusProxy();
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
            (cel->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            f->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (f->isWindow() || cel->hasFocus()) return;
    }
}

// A left-button click at a point of the widget, with the focus it gives.
inline void KliknijWPunkcie(QWidget* w, const QPoint& p) {
    FokusKlikniecia(w);
    const QPointF pf(p);
    QMouseEvent wcisniety(QEvent::MouseButtonPress, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniety);
    QMouseEvent puszczony(QEvent::MouseButtonRelease, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczony);
}

// A left-button double click at a point of the widget, as the window system delivers it: press,
// release, double click, release.
inline void KliknijDwukrotnieWPunkcie(QWidget* w, const QPoint& p) {
    KliknijWPunkcie(w, p);
    const QPointF pf(p);
    QMouseEvent podwojny(QEvent::MouseButtonDblClick, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &podwojny);
    QMouseEvent puszczony(QEvent::MouseButtonRelease, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczony);
}
