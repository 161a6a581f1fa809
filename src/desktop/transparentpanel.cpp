/*
 * Draws a picture widget and a panel that repaints the part of that picture lying beneath it. The
 * panel keeps its last geometry in SelfRect and recomputes RectInImage while painting, once the
 * two differ.
 */
#include "transparentpanel.h"

#include <QPainter>

TImage::TImage(QWidget* rodzic) : QWidget(rodzic) {}

void TImage::setPicture(const QPixmap& obraz) {
    obraz_ = obraz;
    if (AutoSize && !obraz_.isNull()) resize(obraz_.size());
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (obraz_.isNull()) return;
    QPainter g(this);
    if (Stretch) {
        g.drawPixmap(rect(), obraz_);
    } else if (Center) {
        g.drawPixmap((width() - obraz_.width()) / 2, (height() - obraz_.height()) / 2, obraz_);
    } else {
        g.drawPixmap(0, 0, obraz_);
    }
}

TTransparentPanel::TTransparentPanel(QWidget* rodzic) : QWidget(rodzic) {}

void TTransparentPanel::setImage(TImage* obraz) {
    if (obraz == FImage) return;
    FImage = obraz;
    if (FImage) PoliczRectInImage();
    update();
}

void TTransparentPanel::setTransparent(bool t) {
    if (t == FTransparent) return;
    FTransparent = t;
    if (t) PoliczRectInImage();
    update();
}

void TTransparentPanel::PoliczRectInImage() {
    if (!FImage || !FImage->parentWidget()) return;
    const QWidget* rodzicObrazu = FImage->parentWidget();
    // Goes through global coordinates because panel and image may have different parents. With a
    // shared parent, an image at (10, 10) and a 100 by 20 panel at (50, 40) give corners (40, 30)
    // and (140, 50).
    const QPoint lewyGorny = rodzicObrazu->mapFromGlobal(mapToGlobal(QPoint(0, 0))) - FImage->pos();
    const QPoint prawyDolny = rodzicObrazu->mapFromGlobal(mapToGlobal(QPoint(width(), height()))) - FImage->pos();
    // QRect counts its bottom right point as inside, so one is taken off to keep the panel's size.
    RectInImage = QRect(lewyGorny, prawyDolny - QPoint(1, 1));
}

void TTransparentPanel::paintEvent(QPaintEvent*) {
    if (!FTransparent || !FImage || FImage->Picture().isNull()) return;
    if (geometry() != SelfRect) {
        SelfRect = geometry();
        PoliczRectInImage();
    }
    QPainter g(this);
    g.drawPixmap(rect(), FImage->Picture(), RectInImage);
}
