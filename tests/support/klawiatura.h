#pragma once
// Typing and clicking as the user does, delivered to the widget itself, for tests that do without
// Qt's test library: each character a key press and release with its text.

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

// A left-button click at a point of the widget.
inline void KliknijWPunkcie(QWidget* w, const QPoint& p) {
    const QPointF pf(p);
    QMouseEvent wcisniety(QEvent::MouseButtonPress, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &wcisniety);
    QMouseEvent puszczony(QEvent::MouseButtonRelease, pf, w->mapToGlobal(pf), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczony);
}
