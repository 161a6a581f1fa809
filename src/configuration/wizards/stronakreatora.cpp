/*
 * Draws and runs the controls the wizard pages are made of, on top of plain Qt widgets. Links and
 * choice pictures turn mouse and keyboard input into one signal path: a link emits klik(), a
 * picture goes through QAbstractButton's click and toggled(). Each keeps its own hover flag, set
 * on enter and leave, and combines it with Qt's focus or checked state when it is drawn. A page
 * builds its scroll area and bottom bar in its constructor, and the later add calls only put
 * widgets into those layouts.
 */
#include "stronakreatora.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {
// Changes a copy of the widget's own palette, so its other colour roles stay as they were; QLabel
// draws its plain text in WindowText.
void kolorTekstu(QWidget* w, const QColor& k) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, k);
    w->setPalette(p);
}

// Return is the main key and Enter the one on the keypad; Qt reports them as different keys.
bool klawiszWyboru(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}
}  // namespace

// ---- link ------------------------------------------------------------------------------------------

EtykietaKreatora::EtykietaKreatora(const QString& tekst, QWidget* rodzic) : QLabel(tekst, rodzic) {
    setCursor(Qt::PointingHandCursor);
    // A QLabel takes no focus by default, and without it keyPressEvent and the focus frame would
    // never come into play.
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame around the text.
    setContentsMargins(3, 2, 3, 2);
    ustawAktywna(true);
}

// Only the colour changes: klik() is emitted in either state, so a receiver that cares must keep
// track of the state itself.
void EtykietaKreatora::ustawAktywna(bool aktywna) {
    kolorTekstu(this, aktywna ? KoloryKreatora::Aktywny : KoloryKreatora::Nieaktywny);
}

void EtykietaKreatora::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    emit klik();
}

void EtykietaKreatora::keyPressEvent(QKeyEvent* e) {
    // A held key gives one klik(); its repeats go on to QLabel like any other key.
    if (klawiszWyboru(e) && !e->isAutoRepeat()) {
        e->accept();
        emit klik();
        return;
    }
    QLabel::keyPressEvent(e);
}

void EtykietaKreatora::podkresl() {
    QFont f = font();
    // Worked out afresh from both conditions, so one ending does not cancel the other: if the
    // mouse leaves a focused link, false || true keeps the underline.
    f.setUnderline(podMysza_ || hasFocus());
    setFont(f);
}

void EtykietaKreatora::enterEvent(QEnterEvent* e) {
    // The flag has to change before podkresl() reads it.
    podMysza_ = true;
    podkresl();
    QLabel::enterEvent(e);
}
void EtykietaKreatora::leaveEvent(QEvent* e) {
    podMysza_ = false;
    podkresl();
    QLabel::leaveEvent(e);
}
void EtykietaKreatora::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    // No flag is needed here, as hasFocus() already gives the new state when Qt delivers a focus
    // event.
    podkresl();
}
void EtykietaKreatora::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    podkresl();
}

void EtykietaKreatora::paintEvent(QPaintEvent* e) {
    // The text is painted first and the frame goes on top of it.
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QStylePainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.backgroundColor = palette().color(QPalette::Window);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
}

// ---- choice picture --------------------------------------------------------------------------------

WyborKreatora::WyborKreatora(const QString& tekst, Obrazek obrazek, QWidget* rodzic)
    : QAbstractButton(rodzic), obrazek_(obrazek) {
    setText(tekst);
    setCheckable(true);
    // One chosen per group, kept here rather than by Qt's exclusive buttons: those let Tab reach only
    // the chosen one, and the others by the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    setFont(f);
    // Runs on every change, but only the newly chosen picture goes past the return. Choosing B
    // while A is chosen unchecks A, whose own toggled(false) just repaints it, so the calls do not
    // loop. Being connected in the constructor, this runs before directly connected slots added
    // later, which therefore find the rest of the group already unchecked.
    connect(this, &QAbstractButton::toggled, this, [this](bool wybrany) {
        update();
        if (!wybrany || !parentWidget()) return;
        for (WyborKreatora* w : parentWidget()->findChildren<WyborKreatora*>(Qt::FindDirectChildrenOnly))
            if (w != this) w->setChecked(false);
    });
}

// A click on the chosen picture leaves it chosen.
void WyborKreatora::nextCheckState() {
    // QAbstractButton calls this on a click and would otherwise flip the state. setChecked(false)
    // does not come through here, so the group can still clear a picture.
    if (!isChecked()) setChecked(true);
}

QColor WyborKreatora::kolorPanelu() const {
    return isChecked() || podMysza_ ? KoloryKreatora::Zaznaczenia : QColor(Qt::white);
}

QSize WyborKreatora::sizeHint() const {
    const QFontMetrics fm(font());
    // The caption's width plus 32, but at least 190: a caption of 100 gives 190, one of 170 gives
    // 202. The font measured is the enlarged bold one set in the constructor.
    return {qMax(190, fm.horizontalAdvance(text()) + 32), 150};
}

void WyborKreatora::keyPressEvent(QKeyEvent* e) {
    // Space is left to the base class. click() takes the same way as the mouse, through
    // nextCheckState().
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        e->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void WyborKreatora::enterEvent(QEnterEvent* e) {
    podMysza_ = true;
    update();
    QAbstractButton::enterEvent(e);
}
void WyborKreatora::leaveEvent(QEvent* e) {
    podMysza_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void WyborKreatora::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn one pixel in, because half of the 2 pixel border of a chosen panel falls outside the
    // rectangle.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(isChecked() ? KoloryKreatora::Aktywny : KoloryKreatora::Nieaktywny, isChecked() ? 2 : 1));
    p.setBrush(kolorPanelu());
    p.drawRoundedRect(r, 6, 6);
    const QFontMetrics fm(font());
    // The layout is reckoned from the bottom up. With a height of 150 and a font height of 20, r
    // runs from 1 to 149, the caption from 117 to 143, and the picture gets 15 to 109, which
    // leaves 8 above the caption.
    const QRectF podpis(r.left() + 4, r.bottom() - fm.height() - 12, r.width() - 8, fm.height() + 6);
    rysujObrazek(p, QRectF(r.left(), r.top() + 14, r.width(), podpis.top() - r.top() - 22));
    p.setPen(KoloryKreatora::Aktywny);
    p.drawText(podpis, Qt::AlignCenter, text());
    if (isChecked()) {
        // The check mark in the panel's corner.
        const QRectF k(r.right() - 34, r.top() + 8, 26, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(KoloryKreatora::Sukcesu);
        p.drawEllipse(k);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The tick's points are offsets within the 26 pixel square of the circle, so a change of
        // that size needs new offsets.
        p.drawPolyline(QPolygonF{k.topLeft() + QPointF(6, 13), k.topLeft() + QPointF(11, 18), k.topLeft() + QPointF(20, 8)});
    }
    // Focus is shown apart from the choice, since Tab can rest on a picture that is not chosen.
    if (hasFocus()) {
        p.setPen(QPen(KoloryKreatora::Aktywny, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 4, 4);
    }
}

// A plain pictogram of the choice, centred in r.
void WyborKreatora::rysujObrazek(QPainter& p, const QRectF& r) const {
    // The pictogram is laid out in the largest centred square, and w() turns fractions of its side
    // into a rectangle. With a side of 100, w(0.3, 0.4, 0.4, 0.55) starts 30 right and 40 down and
    // measures 40 by 55. Pen widths and corner radii are in pixels and do not scale.
    const qreal s = qMin(r.width(), r.height());
    const QRectF k(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    auto w = [&](qreal x, qreal y, qreal sz, qreal wy) { return QRectF(k.left() + x * s, k.top() + y * s, sz * s, wy * s); };
    const QColor kreska = QColor(0x44, 0x4C, 0x5C);
    p.setPen(QPen(kreska, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (obrazek_) {
    case Obrazek::Usb:
        p.setBrush(QColor(0xD8, 0xDE, 0xE8));
        p.drawRoundedRect(w(0.3, 0.4, 0.4, 0.55), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(w(0.36, 0.08, 0.28, 0.32));
        p.setBrush(kreska);
        p.drawRect(w(0.41, 0.16, 0.06, 0.06));
        p.drawRect(w(0.53, 0.16, 0.06, 0.06));
        break;
    case Obrazek::Lan: {
        p.setBrush(QColor(0xD8, 0xDE, 0xE8));
        QPainterPath wtyk;
        wtyk.addRect(w(0.25, 0.3, 0.5, 0.45));
        wtyk.addRect(w(0.4, 0.75, 0.2, 0.12));
        // The two rectangles meet at 0.75; simplified() merges them, so no line is drawn between
        // them.
        p.drawPath(wtyk.simplified());
        for (int i = 0; i < 4; ++i) {
            // Gives 0.32, 0.44, 0.56 and 0.68, evenly placed about the middle.
            const qreal x = 0.32 + 0.12 * i;
            p.drawLine(QPointF(k.left() + x * s, k.top() + 0.36 * s), QPointF(k.left() + x * s, k.top() + 0.5 * s));
        }
        p.drawLine(QPointF(k.center().x(), k.top() + 0.87 * s), QPointF(k.center().x(), k.bottom()));
        break;
    }
    case Obrazek::Wifi:
        for (int i = 1; i <= 3; ++i) {
            const qreal pr = 0.15 * i;
            // Qt counts angles in sixteenths of a degree: each arc starts at 45 and spans 90, the
            // top quarter of its circle. The radii 0.15, 0.3 and 0.45 share the centre at 0.8,
            // where the dot is drawn.
            p.drawArc(QRectF(k.center().x() - pr * s, k.top() + (0.8 - pr) * s, 2 * pr * s, 2 * pr * s), 45 * 16, 90 * 16);
        }
        p.setBrush(kreska);
        p.drawEllipse(QPointF(k.center().x(), k.top() + 0.8 * s), 0.04 * s, 0.04 * s);
        break;
    case Obrazek::KartaSim: {
        QPainterPath karta;
        karta.moveTo(k.left() + 0.25 * s, k.top() + 0.1 * s);
        karta.lineTo(k.left() + 0.6 * s, k.top() + 0.1 * s);
        karta.lineTo(k.left() + 0.75 * s, k.top() + 0.25 * s);
        karta.lineTo(k.left() + 0.75 * s, k.top() + 0.9 * s);
        karta.lineTo(k.left() + 0.25 * s, k.top() + 0.9 * s);
        karta.closeSubpath();
        p.setBrush(QColor(0xD8, 0xDE, 0xE8));
        p.drawPath(karta);
        p.setBrush(QColor(0xE8, 0xC8, 0x6A));
        p.drawRoundedRect(w(0.35, 0.45, 0.3, 0.3), 3, 3);
        break;
    }
    case Obrazek::SmsSiec:
    case Obrazek::BrakSms: {
        QPainterPath dymek, ogon;
        dymek.addRoundedRect(w(0.12, 0.15, 0.76, 0.5), 8, 8);
        ogon.addPolygon(QPolygonF{QPointF(k.left() + 0.3 * s, k.top() + 0.6 * s), QPointF(k.left() + 0.25 * s, k.top() + 0.85 * s),
                                  QPointF(k.left() + 0.48 * s, k.top() + 0.6 * s)});
        ogon.closeSubpath();
        p.setBrush(QColor(0xD8, 0xDE, 0xE8));
        // The tail starts at 0.6, inside the bubble that ends at 0.65, so the union has a single
        // outline.
        p.drawPath(dymek.united(ogon));
        p.setBrush(kreska);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(k.left() + (0.35 + 0.15 * i) * s, k.top() + 0.4 * s), 0.035 * s, 0.035 * s);
        if (obrazek_ == Obrazek::BrakSms) {
            p.setPen(QPen(KoloryKreatora::Bledu, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(k.left() + 0.15 * s, k.top() + 0.85 * s), QPointF(k.left() + 0.85 * s, k.top() + 0.1 * s));
        }
        break;
    }
    }
}

// ---- page ------------------------------------------------------------------------------------------

StronaKreatora::StronaKreatora(const QString& nazwa, const QStringList& teksty, QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(nazwa);
    auto* u = new QVBoxLayout(this);
    u->setContentsMargins(24, 16, 24, 12);
    // value(0) gives an empty title for an empty list, where indexing would be out of range.
    auto* tytul = new QLabel(teksty.value(0), this);
    tytul->setObjectName(QStringLiteral("tytul"));
    tytul->setWordWrap(true);
    QFont f = tytul->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    tytul->setFont(f);
    u->addWidget(tytul);

    przewijanie_ = new QScrollArea(this);
    przewijanie_->setObjectName(QStringLiteral("przewijanie"));
    // The content takes the width of the view, so long texts wrap; the horizontal bar can
    // therefore stay off.
    przewijanie_->setWidgetResizable(true);
    przewijanie_->setFrameShape(QFrame::NoFrame);
    // Keeps Tab from stopping on the scroll area itself between the controls.
    przewijanie_->setFocusPolicy(Qt::NoFocus);
    przewijanie_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    obszar_ = new QWidget;
    obszar_->setObjectName(QStringLiteral("tresc"));
    tresc_ = new QVBoxLayout(obszar_);
    tresc_->setContentsMargins(0, 8, 0, 8);
    // The scroll area takes ownership of obszar_ here, and its layout has to be in place by then
    // for the content to show.
    przewijanie_->setWidget(obszar_);
    // The page's colour shows through.
    przewijanie_->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which switches this fill on.
    obszar_->setAutoFillBackground(false);
    u->addWidget(przewijanie_, 1);
    // Needs obszar_ and tresc_, so it cannot move above their creation.
    for (int i = 1; i < teksty.size(); ++i) dodajTekst(teksty[i]);

    auto* pasek = new QHBoxLayout;
    lewo_ = new QHBoxLayout;
    prawo_ = new QHBoxLayout;
    prawo_->setSpacing(24);
    pasek->addLayout(lewo_);
    // The stretch pushes the two groups of links to opposite ends of the bar.
    pasek->addStretch(1);
    pasek->addLayout(prawo_);
    u->addLayout(pasek);
}

QLabel* StronaKreatora::dodajTekst(const QString& tekst, const QString& nazwa) {
    auto* l = new QLabel(tekst, obszar_);
    l->setObjectName(nazwa);
    l->setWordWrap(true);
    tresc_->addWidget(l);
    return l;
}

void StronaKreatora::dodaj(QWidget* w) { tresc_->addWidget(w); }
void StronaKreatora::dodaj(QLayout* l) { tresc_->addLayout(l); }

EtykietaKreatora* StronaKreatora::dodajLink(const QString& nazwa, const QString& tekst, Miejsce miejsce) {
    // Links in the content belong to obszar_ and scroll with it, those of the bar belong to the
    // page. An Uklad link is added to no layout here; the caller has to place it.
    const bool wTresci = miejsce == Miejsce::Tresc || miejsce == Miejsce::Uklad;
    auto* l = new EtykietaKreatora(tekst, wTresci ? obszar_ : this);
    l->setObjectName(nazwa);
    if (miejsce == Miejsce::Tresc) {
        // As wide as its text: the free room beside it is no link.
        tresc_->addWidget(l, 0, Qt::AlignLeft);
    } else if (!wTresci) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        l->setFont(f);
        (miejsce == Miejsce::Lewo ? lewo_ : prawo_)->addWidget(l);
        // A control already set in fokus is kept, and with no link on the right it stays null
        // unless the page sets it.
        if (miejsce == Miejsce::Prawo && !fokus) fokus = l;
    }
    return l;
}
