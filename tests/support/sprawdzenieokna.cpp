#include "sprawdzenieokna.h"

#include "czekanie.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace sprawdzenieokna {
QString opis(const QWidget* w) {
    QString t;
    if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        t = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        t = g->title();
    QString o = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) o += QLatin1Char(' ') + w->objectName();
    if (!t.isEmpty()) o += QStringLiteral(" \"") + t.left(60) + QLatin1Char('"');
    return o;
}

QString wymiary(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A label that acts on a click: the pointing hand or a hyperlink in its text.
bool jestLinkiem(const QLabel* l) {
    return l->cursor().shape() == Qt::PointingHandCursor ||
           (l->textFormat() != Qt::PlainText && l->text().contains(QStringLiteral("<a "), Qt::CaseInsensitive));
}

// The viewport of a scroll area: what lies in it may be scrolled into view.
bool jestWidokiem(const QWidget* w) {
    auto* s = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return s && s->viewport() == w;
}

// A button or link lies inside the window and inside each of its parents.
void sprawdzPolozenie(const QWidget& okno, const QWidget* w, QStringList& usterki) {
    QRect r = w->rect();
    // A widget of no size (a table's corner without headers) shows nothing to reach.
    if (r.isEmpty()) return;
    const QWidget* c = w;
    while (c != &okno && c->parentWidget()) {
        const QWidget* p = c->parentWidget();
        r.translate(c->pos());
        if (jestWidokiem(p)) {
            r = p->rect();
        } else if (!p->rect().contains(r)) {
            usterki << QStringLiteral("%1 at %2 lies outside %3 (%4)").arg(opis(w), wymiary(r), p == &okno ? QStringLiteral("the window") : opis(p), wymiary(p->rect()));
            return;
        }
        c = p;
    }
}

QString bezSkrotu(QString t) {
    // A single & marks the shortcut and is not drawn; && is drawn as one &.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

void zaMalo(QStringList& usterki, const QWidget* w, const QSize& potrzeba, const QSize& jest) {
    usterki << QStringLiteral("%1 needs %2x%3 for its text, has %4x%5")
                   .arg(opis(w))
                   .arg(potrzeba.width())
                   .arg(potrzeba.height())
                   .arg(jest.width())
                   .arg(jest.height());
}

void sprawdzEtykiete(const QLabel* l, QStringList& usterki) {
    if (l->text().isEmpty()) return;
    if (l->wordWrap()) {
        const int h = l->heightForWidth(l->width());
        const int w = l->minimumSizeHint().width();
        if (h > l->height() || w > l->width()) zaMalo(usterki, l, QSize(w, h), l->size());
        return;
    }
    const QSize s = l->sizeHint();
    if (s.width() > l->width() || s.height() > l->height()) zaMalo(usterki, l, s, l->size());
}

void sprawdzPrzycisk(const QAbstractButton* b, QStringList& usterki) {
    const QString tekst = bezSkrotu(b->text());
    if (tekst.isEmpty()) return;
    const QFontMetrics fm(b->font());
    QSize potrzeba = fm.size(Qt::TextShowMnemonic, tekst);
    if (!b->icon().isNull()) potrzeba.rwidth() += b->iconSize().width() + 4;
    QRect miejsce;
    if (auto* t = qobject_cast<const QToolButton*>(b)) {
        // An arrow or icon alone shows no text.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && (t->arrowType() != Qt::NoArrow || !t->icon().isNull())) return;
        if (t->sizeHint().width() > t->width() || t->sizeHint().height() > t->height()) zaMalo(usterki, b, t->sizeHint(), t->size());
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox*>(b))
        miejsce = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    else if (qobject_cast<const QRadioButton*>(b))
        miejsce = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    else
        miejsce = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    if (potrzeba.width() > miejsce.width() || potrzeba.height() > miejsce.height()) zaMalo(usterki, b, potrzeba, miejsce.size());
}

void sprawdzGrupe(const QGroupBox* g, QStringList& usterki) {
    if (g->title().isEmpty()) return;
    const QSize m = g->minimumSizeHint();
    if (m.width() > g->width() || m.height() > g->height()) zaMalo(usterki, g, m, g->size());
}

void sprawdzNaglowek(const QHeaderView* h, QStringList& usterki) {
    const QAbstractItemModel* m = h->model();
    if (!m || h->orientation() != Qt::Horizontal) return;
    const QFontMetrics fm(h->font());
    const int margines = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        const QString tekst = m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (tekst.isEmpty()) continue;
        QSize potrzeba = fm.size(0, tekst) + QSize(margines, 0);
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            potrzeba.rwidth() += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margines;
        if (potrzeba.width() > h->sectionSize(i) || potrzeba.height() > h->height())
            usterki << QStringLiteral("column header \"%1\" of %2 needs %3x%4, has %5x%6")
                           .arg(tekst, opis(h->parentWidget() ? h->parentWidget() : h))
                           .arg(potrzeba.width())
                           .arg(potrzeba.height())
                           .arg(h->sectionSize(i))
                           .arg(h->height());
    }
}
}  // namespace sprawdzenieokna

// The faults of a shown top-level window (see the top of this file).
QStringList UsterkiOkna(const QWidget& okno) {
    using namespace sprawdzenieokna;
    QStringList usterki;
    if (QScreen* ekran = okno.screen()) {
        const QRect obszar = ekran->availableGeometry();
        if (!obszar.contains(okno.frameGeometry()))
            usterki << QStringLiteral("window %1 at %2 lies outside the screen %3").arg(opis(&okno), wymiary(okno.frameGeometry()), wymiary(obszar));
    }
    const QList<QWidget*> widgety = okno.findChildren<QWidget*>();
    for (const QWidget* w : widgety) {
        // Widgets of other windows (menus, pop-ups) and hidden ones (other pages) are not looked at.
        if (w->window() != &okno || !w->isVisible()) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (jestLinkiem(l)) sprawdzPolozenie(okno, l, usterki);
            sprawdzEtykiete(l, usterki);
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            sprawdzPolozenie(okno, b, usterki);
            sprawdzPrzycisk(b, usterki);
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            sprawdzGrupe(g, usterki);
        } else if (auto* h = qobject_cast<const QHeaderView*>(w)) {
            sprawdzNaglowek(h, usterki);
        }
    }
    return usterki;
}

QStringList UsterkiMyszy(QWidget& okno) {
    using namespace sprawdzenieokna;
    QStringList usterki;
    const QRect obszar = okno.screen() ? okno.screen()->availableGeometry() : QRect();
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (w->window() != &okno || !w->isVisible() || w->rect().isEmpty()) continue;
        auto* l = qobject_cast<QLabel*>(w);
        if (!qobject_cast<QAbstractButton*>(w) && !(l && jestLinkiem(l))) continue;
        // The scroll areas around it, the outer one last, each scrolled to it.
        for (QWidget* p = w->parentWidget(); p && p != &okno; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p)) s->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        const QPoint srodek = w->mapToGlobal(w->rect().center());
        if (!obszar.contains(srodek)) {
            usterki << QStringLiteral("%1 is off the screen at %2,%3").arg(opis(w)).arg(srodek.x()).arg(srodek.y());
            continue;
        }
        QWidget* pod = okno.childAt(okno.mapFromGlobal(srodek));
        if (pod != w && !w->isAncestorOf(pod))
            usterki << QStringLiteral("%1: the mouse at its middle meets %2").arg(opis(w), pod ? opis(pod) : QStringLiteral("nothing"));
    }
    return usterki;
}

bool WPrzewijanym(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return true;
    return false;
}

// Shows the window when it is hidden, lets it lay itself out, and checks it.
QStringList SprawdzOkno(QWidget& okno) {
    if (!okno.isVisible()) okno.show();
    czekajAz([&] { return okno.isVisible() && okno.windowHandle() && okno.windowHandle()->isExposed(); }, 2000);
    // Active, as a window the user just opened (some windows fill themselves on activation).
    okno.activateWindow();
    czekajAz([&] { return okno.isActiveWindow(); }, 2000);
    // Layouts settle in posted events.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return UsterkiOkna(okno);
}

// The contrast ratio of a widget's text against its background in the widget's present state (1 to
// 21; below 4.5 ordinary text is hard to read).
double KontrastTekstu(const QWidget& w, QPalette::ColorRole tekst, QPalette::ColorRole tlo) {
    const QPalette::ColorGroup g = w.isEnabled() ? (w.isActiveWindow() ? QPalette::Active : QPalette::Inactive) : QPalette::Disabled;
    auto jasnosc = [](const QColor& c) {
        auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double a = jasnosc(w.palette().color(g, tekst)), b = jasnosc(w.palette().color(g, tlo));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Saves the window's picture as <name>.png in the folder PAVONA_ZRZUTY names; nothing without it.
void ZapiszZrzutOkna(QWidget& okno, const QString& nazwa) {
    const QString folder = qEnvironmentVariable("PAVONA_ZRZUTY");
    if (folder.isEmpty()) return;
    if (!okno.isVisible()) okno.show();
    // Without a window manager (Xvfb) nobody maximises a window that asks for it.
    if ((okno.windowState() & Qt::WindowMaximized) && okno.screen()) okno.setGeometry(okno.screen()->availableGeometry());
    for (int i = 0; i < 10; ++i) obrotCzekania(20);
    QDir().mkpath(folder);
    okno.grab().save(QDir(folder).filePath(nazwa + QStringLiteral(".png")));
}
