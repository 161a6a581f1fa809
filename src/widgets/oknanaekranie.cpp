#include "oknanaekranie.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
const QString NazwaPrzewijania = QStringLiteral("PrzewijanieOkna");

// The frame the window system gave the window, or before it has one the room a frame takes.
QSize ramkaOkna(const QWidget& okno) {
    if (okno.windowFlags() & Qt::FramelessWindowHint) return {0, 0};
    QSize ramka = okno.frameGeometry().size() - okno.size();
    if (ramka.isEmpty()) ramka = QSize(2 * RamkaOkna, RamkaOkna + TytulOkna);
    return ramka;
}

// The rectangle moved into the area, its top-left corner kept inside where it is the larger.
QRect wObszarze(QRect r, const QRect& obszar) {
    if (r.right() > obszar.right()) r.moveRight(obszar.right());
    if (r.bottom() > obszar.bottom()) r.moveBottom(obszar.bottom());
    if (r.left() < obszar.left()) r.moveLeft(obszar.left());
    if (r.top() < obszar.top()) r.moveTop(obszar.top());
    return r;
}

// A piece of a window's bottom bar: buttons, their captions and spacing, nothing else. Sets
// `przycisk` when it holds a button.
bool czescPaska(QLayoutItem* e, bool& przycisk) {
    if (e->spacerItem()) return true;
    if (QWidget* w = e->widget()) {
        if (qobject_cast<QDialogButtonBox*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
            przycisk = true;
            return true;
        }
        return qobject_cast<QLabel*>(w) != nullptr;
    }
    if (QLayout* l = e->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (!czescPaska(l->itemAt(i), przycisk)) return false;
        return true;
    }
    return false;
}

void widgetyElementu(QLayoutItem* e, QSet<QWidget*>& w) {
    if (QWidget* x = e->widget()) w.insert(x);
    if (QLayout* l = e->layout())
        for (int i = 0; i < l->count(); ++i) widgetyElementu(l->itemAt(i), w);
}

// Whether the window's content can be laid out in `rozmiar` as it is.
bool mieszczeSie(const QWidget& okno, const QSize& rozmiar) {
    QLayout* l = okno.layout();
    // Widgets placed by hand keep their places.
    if (!l) return false;
    if (l->sizeConstraint() == QLayout::SetFixedSize) return false;
    const QSize min = l->totalMinimumSize();
    if (min.width() > rozmiar.width() || min.height() > rozmiar.height()) return false;
    return !l->hasHeightForWidth() || l->totalMinimumHeightForWidth(rozmiar.width()) <= rozmiar.height();
}

// The window's content goes into a scroll area that fills it; the bottom bar of buttons (the last
// rows of a column layout that hold buttons and captions only) stays below it, in view.
void przewinTresc(QWidget& okno, const QSize& miejsce) {
    const QSize dawny = okno.size();
    QLayout* uklad = okno.layout();
    QList<QLayoutItem*> pasek;
    QSet<QWidget*> wPasku;
    QMargins marginesy(0, 0, 0, 0);
    int odstep = 0;
    if (uklad) {
        marginesy = uklad->contentsMargins();
        odstep = std::max(0, uklad->spacing());
        auto* kolumna = qobject_cast<QBoxLayout*>(uklad);
        if (kolumna && kolumna->direction() == QBoxLayout::TopToBottom) {
            bool przycisk = false;
            int od = kolumna->count();
            while (od > 1 && czescPaska(kolumna->itemAt(od - 1), przycisk)) --od;
            QSize min(0, 0);
            for (int i = od; i < kolumna->count(); ++i) {
                const QSize m = kolumna->itemAt(i)->minimumSize();
                min = QSize(std::max(min.width(), m.width() + marginesy.left() + marginesy.right()),
                            min.height() + m.height() + odstep);
            }
            // A bar wider than the room, or one that would take most of it, is scrolled with the rest.
            if (przycisk && min.width() <= miejsce.width() && min.height() <= miejsce.height() / 3)
                while (kolumna->count() > od) pasek.prepend(kolumna->takeAt(od));
        }
        for (QLayoutItem* e : pasek) widgetyElementu(e, wPasku);
        uklad->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    const QList<QWidget*> dzieci = okno.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);

    auto* tresc = new QWidget;
    tresc->setObjectName(QStringLiteral("TrescOkna"));
    // The layout moves with the widgets it holds.
    if (uklad) tresc->setLayout(uklad);
    else tresc->setMinimumSize(dawny);
    // Widgets outside any layout keep their places in the content.
    for (QWidget* c : dzieci) {
        if (c->isWindow() || c->parentWidget() != &okno || wPasku.contains(c)) continue;
        const QPoint p = c->pos();
        c->setParent(tresc);
        c->move(p);
    }

    auto* przewijanie = new QScrollArea(&okno);
    przewijanie->setObjectName(NazwaPrzewijania);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setWidgetResizable(true);
    przewijanie->setWidget(tresc);
    auto* nowy = new QVBoxLayout(&okno);
    nowy->setContentsMargins(0, 0, 0, 0);
    nowy->setSpacing(0);
    nowy->addWidget(przewijanie, 1);
    if (!pasek.isEmpty()) {
        auto* dol = new QVBoxLayout;
        dol->setContentsMargins(marginesy.left(), odstep, marginesy.right(), marginesy.bottom());
        dol->setSpacing(odstep);
        for (QLayoutItem* e : pasek) {
            if (QLayout* l = e->layout()) {
                dol->addLayout(l);
            } else if (QWidget* w = e->widget()) {
                dol->addWidget(w, 0, e->alignment());
                delete e;
            } else {
                dol->addItem(e);
            }
        }
        nowy->addLayout(dol);
    }
    przewijanie->show();
}
// Applies the rule of the header to one top-level window (before its show, or while shown).
void ZmiescNaEkranie(QWidget& okno) {
    QScreen* ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    if (!ekran) return;
    const QRect obszar = ekran->availableGeometry();
    const QSize ramka = ramkaOkna(okno);
    const QSize miejsce = (obszar.size() - ramka).expandedTo(QSize(1, 1));
    const QSize rozmiar = okno.size().boundedTo(miejsce);
    if (rozmiar != okno.size()) {
        const bool staly = okno.minimumSize() == okno.maximumSize() ||
                           (okno.layout() && okno.layout()->sizeConstraint() == QLayout::SetFixedSize);
        if (!PrzewijaTresc(okno) && !qobject_cast<QMainWindow*>(&okno) && !mieszczeSie(okno, rozmiar)) {
            przewinTresc(okno, miejsce);
            // The window's smallest size is now its scroll area's and its buttons'.
            okno.layout()->activate();
        }
        if (staly) {
            okno.setFixedSize(rozmiar);
        } else {
            if (okno.minimumWidth() > rozmiar.width() || okno.minimumHeight() > rozmiar.height())
                okno.setMinimumSize(okno.minimumSize().boundedTo(rozmiar));
            okno.resize(rozmiar);
        }
    }
    if (!okno.testAttribute(Qt::WA_Moved)) return;
    const QRect r = wObszarze(QRect(okno.pos(), okno.size() + ramka), obszar);
    if (r.topLeft() != okno.pos()) okno.move(r.topLeft());
}

// Moves a shown window whose frame reaches past its screen's available area back inside it.
void WsunNaEkran(QWidget& okno) {
    QScreen* ekran = okno.screen() ? okno.screen() : QGuiApplication::primaryScreen();
    if (!ekran || !okno.isVisible()) return;
    const QRect ramka = okno.frameGeometry();
    const QRect r = wObszarze(ramka, ekran->availableGeometry());
    if (r.topLeft() != ramka.topLeft()) okno.move(r.topLeft());
}
}  // namespace

bool PrzewijaTresc(const QWidget& okno) {
    return okno.findChild<QScrollArea*>(NazwaPrzewijania, Qt::FindDirectChildrenOnly) != nullptr;
}

OknaNaEkranie::OknaNaEkranie() {
    if (QCoreApplication* a = QCoreApplication::instance()) a->installEventFilter(this);
}

OknaNaEkranie::~OknaNaEkranie() {
    if (QCoreApplication* a = QCoreApplication::instance()) a->removeEventFilter(this);
}

bool OknaNaEkranie::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // A window's own show, before the window system maps it (a dialog then centres itself at the
    // size set here).
    if (zdarzenie->type() != QEvent::Show || zdarzenie->spontaneous() || !obiekt->isWidgetType())
        return false;
    auto* okno = static_cast<QWidget*>(obiekt);
    if (!okno->isWindow()) return false;
    switch (okno->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        break;
    default:
        return false;
    }
    if (okno->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return false;
    ZmiescNaEkranie(*okno);
    // Where its show placed it (a dialog over its parent), with the frame the window system gave it.
    QTimer::singleShot(0, okno, [okno] { WsunNaEkran(*okno); });
    return false;
}
