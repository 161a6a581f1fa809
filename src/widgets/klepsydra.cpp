/*
 * Pushes a wait cursor and watches the events of the whole application until a top-level window
 * shows or the object ends.
 */
#include "klepsydra.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

KlepsydraDoOkna::KlepsydraDoOkna() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
}

KlepsydraDoOkna::~KlepsydraDoOkna() { zdejmij(); }

bool KlepsydraDoOkna::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // A popup menu or a tooltip is no window of the command.
    if (zdarzenie->type() == QEvent::Show && obiekt->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(obiekt);
        if (w->isWindow() && !qobject_cast<const QMenu*>(w) && w->windowType() != Qt::ToolTip) zdejmij();
    }
    return false;
}

void KlepsydraDoOkna::zdejmij() {
    // Both the filter and the destructor come here. Qt stacks override cursors, so a second
    // restore would remove another owner's.
    if (!jest_) return;
    jest_ = false;
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}
