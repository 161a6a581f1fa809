/*
 * Lays widgets out in rows, starting a new row when the next one does not fit the width. One
 * routine, uloz, does both the measuring for heightForWidth and the placing for setGeometry, so
 * the height asked for matches the rows later drawn. Hidden items count as empty and are skipped
 * in the size calculations and in the rows.
 */
#include "ukladprzeplywowy.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

UkladPrzeplywowy::UkladPrzeplywowy(QWidget* rodzic) : QLayout(rodzic) {}

// The layout owns its items, not the widgets in them; the loop ends when takeAt returns null on
// the emptied list.
UkladPrzeplywowy::~UkladPrzeplywowy() {
    while (QLayoutItem* e = takeAt(0)) delete e;
}

void UkladPrzeplywowy::insertWidget(int indeks, QWidget* w) {
    addChildWidget(w);
    // An index out of range is brought to the nearest end: -1 inserts first, and one past the
    // count appends.
    elementy_.insert(std::clamp(indeks, 0, int(elementy_.size())), new QWidgetItem(w));
    invalidate();
}

void UkladPrzeplywowy::addItem(QLayoutItem* element) { elementy_.append(element); }

// The item leaves the list undeleted, so the caller owns it from here on.
QLayoutItem* UkladPrzeplywowy::takeAt(int indeks) {
    if (indeks < 0 || indeks >= elementy_.size()) return nullptr;
    return elementy_.takeAt(indeks);
}

int UkladPrzeplywowy::heightForWidth(int szerokosc) const { return uloz(QRect(0, 0, szerokosc, 0), false); }

QSize UkladPrzeplywowy::minimumSize() const {
    // The widest single item: narrower than that nothing helps.
    QSize s;
    for (QLayoutItem* e : elementy_)
        if (!e->isEmpty()) s = s.expandedTo(e->sizeHint());
    const QMargins m = contentsMargins();
    // The height covers only the tallest item, one row; what further rows need is told by
    // heightForWidth.
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize UkladPrzeplywowy::sizeHint() const {
    // Everything in one row.
    int w = 0, h = 0, n = 0;
    for (QLayoutItem* e : elementy_) {
        if (e->isEmpty()) continue;
        w += e->sizeHint().width();
        h = std::max(h, e->sizeHint().height());
        ++n;
    }
    const QMargins m = contentsMargins();
    // Gaps lie only between items: three of width 40 with spacing 5 ask for 130 plus margins. A
    // negative spacing counts as 0.
    return QSize(w + std::max(0, n - 1) * std::max(0, spacing()) + m.left() + m.right(), h + m.top() + m.bottom());
}

void UkladPrzeplywowy::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    uloz(r, true);
}

int UkladPrzeplywowy::uloz(const QRect& r, bool ustaw) const {
    const QRect obszar = r.marginsRemoved(contentsMargins());
    const int odstep = std::max(0, spacing());
    // Rows first (items and their height), then their places, centred in the height given.
    struct Rzad {
        QList<QLayoutItem*> elementy;
        int wysokosc = 0;
    };
    QList<Rzad> rzedy;
    int x = 0;
    for (QLayoutItem* e : elementy_) {
        if (e->isEmpty()) continue;
        const QSize s = e->sizeHint();
        // With width 100, spacing 5 and three items of width 40, the second ends at 85 and stays,
        // while the third would end at 130 and opens a second row. An item wider than the area
        // gets a row to itself and is not shrunk.
        if (rzedy.isEmpty() || (x > 0 && x + s.width() > obszar.width())) {
            rzedy.append(Rzad{});
            x = 0;
        }
        rzedy.last().elementy.append(e);
        rzedy.last().wysokosc = std::max(rzedy.last().wysokosc, s.height());
        x += s.width() + odstep;
    }
    int wysokosc = 0;
    for (const Rzad& z : rzedy) wysokosc += z.wysokosc;
    wysokosc += std::max(0, int(rzedy.size()) - 1) * odstep;
    if (ustaw) {
        // Rows taller than the area start at its top instead of above it. Two rows of 20 with
        // spacing 5 take 45, so in a height of 60 they begin 7 down.
        int y = obszar.y() + std::max(0, (obszar.height() - wysokosc) / 2);
        for (const Rzad& z : rzedy) {
            int xx = obszar.x();
            for (QLayoutItem* e : z.elementy) {
                const QSize s = e->sizeHint();
                e->setGeometry(QRect(QPoint(xx, y + (z.wysokosc - s.height()) / 2), s));
                xx += s.width() + odstep;
            }
            y += z.wysokosc + odstep;
        }
    }
    const QMargins m = contentsMargins();
    return wysokosc + m.top() + m.bottom();
}
