#pragma once
// A row of widgets that wraps: what does not fit beside the others goes to the next row, so a tool bar
// with many long captions never makes its window wider than the screen and never cuts a caption. It
// asks for the height its rows need at the width it gets; in one row it is as high as a plain row.

#include <QLayout>
#include <QList>

class UkladPrzeplywowy : public QLayout {
public:
    explicit UkladPrzeplywowy(QWidget* rodzic = nullptr);
    ~UkladPrzeplywowy() override;

    void insertWidget(int indeks, QWidget* w);

    void addItem(QLayoutItem* element) override;
    int count() const override { return int(elementy_.size()); }
    QLayoutItem* itemAt(int indeks) const override { return elementy_.value(indeks); }
    QLayoutItem* takeAt(int indeks) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int szerokosc) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& r) override;

private:
    // Places the items in r (only measures when `ustaw` is false); the height the rows take.
    int uloz(const QRect& r, bool ustaw) const;

    QList<QLayoutItem*> elementy_;
};
