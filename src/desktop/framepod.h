#pragma once
// TFramepod: one desktop page. A scroll box holds the page panel `PanelPod`, which carries the tiles;
// on the panel lie the background picture as loaded (`TloOBr`) and the same stretched to the page
// (`Image2`), through which every tile shows. The chart frame of the selected tiles lies over the
// scroll box, below the tiles.

#include <QString>
#include <QWidget>
#include <functional>

class QScrollArea;
class TImage;

class PanelStrony : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

class TFramepod : public QWidget {
    Q_OBJECT
public:
    TFramepod(int nrStrony, QWidget* rodzic);

    QScrollArea* ScrollBox1;
    PanelStrony* PanelPod;
    TImage* TloOBr;  // the background picture as loaded (kept, not shown)
    TImage* Image2;  // the background stretched to the page
    QString tlo;     // path of the background picture; empty for none

    // The page fills the scroll box (no picture) or keeps its own size (a picture).
    void WypelniaPrzewijanie(bool wypelnia);
    bool wypelniaPrzewijanie() const;
};
