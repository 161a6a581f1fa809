#pragma once
// TImage: a picture on a page (the page background as loaded, and the same stretched to the page).
// TTransparentPanel: a panel that paints, under its own parts, the piece of a TImage that lies beneath
// it, so a page background shows through wherever the panel is moved. The piece's rectangle is
// recomputed only when the panel has moved or been resized.

#include <QPixmap>
#include <QRect>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* rodzic = nullptr);
    // The picture; an auto-sized image takes the picture's size.
    void setPicture(const QPixmap& obraz);
    const QPixmap& Picture() const { return obraz_; }
    bool Stretch = false;
    bool Center = false;
    bool AutoSize = false;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap obraz_;
};

class TTransparentPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTransparentPanel(QWidget* rodzic = nullptr);

    TImage* Image() const { return FImage; }
    void setImage(TImage* obraz);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool t);
    // The part of the image under the panel, in the image's coordinates, as last computed.
    QRect RectInImage;
    QRect SelfRect;

protected:
    void paintEvent(QPaintEvent*) override;
    void PoliczRectInImage();

    TImage* FImage = nullptr;  // not owned
    bool FTransparent = false;
};
