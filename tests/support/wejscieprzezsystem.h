#pragma once
// A person's clicks and keys as the window system hands them to the program: put in the platform's
// queue of window-system events, not sent to a widget at once, so that they reach the program only
// when a loop of its takes user input, as a real click does (a loop that leaves user input out keeps
// them queued, in order). Qt keeps that queue behind its platform interface, whose header Debian does
// not install; the entry points used here are declared as the Qt 6 library exports them.

#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                               bool autorep, ushort count);
};

// A left-button click at a point of the widget, queued to its window.
inline bool KliknijPrzezSystem(QWidget* w, const QPoint& p) {
    QWidget* okno = w->window();
    QWindow* win = okno->windowHandle();
    if (!win) return false;
    const QPointF lok(w->mapTo(okno, p));
    const QPointF glob(w->mapToGlobal(p));
    using D = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<D>(win, lok, glob, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                                Qt::NoModifier, Qt::MouseEventNotSynthesized);
    QWindowSystemInterface::handleMouseEvent<D>(win, lok, glob, Qt::NoButton, Qt::LeftButton,
                                                QEvent::MouseButtonRelease, Qt::NoModifier, Qt::MouseEventNotSynthesized);
    return true;
}

// A key pressed and released, queued to the window.
inline bool KlawiszPrzezSystem(QWindow* okno, int klawisz) {
    if (!okno) return false;
    using D = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<D>(okno, QEvent::KeyPress, klawisz, Qt::NoModifier, QString(), false, 1);
    QWindowSystemInterface::handleKeyEvent<D>(okno, QEvent::KeyRelease, klawisz, Qt::NoModifier, QString(), false, 1);
    return true;
}

// The close button of the window's frame: the window system asks the window to close.
inline bool ZamknijPrzezSystem(QWindow* okno) {
    if (!okno) return false;
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(okno);
}
