/*
 * Builds a desktop page as a scroll box around one panel, with the loaded picture kept hidden on
 * that panel and a second image for its stretched form, and reports the panel's size changes
 * through a callback.
 */
#include "framepod.h"

#include "kolorytcolor.h"
#include "transparentpanel.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

void PanelStrony::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Calling an empty std::function would throw, so a page without a handler is skipped.
    if (OnResize) OnResize();
}

TFramepod::TFramepod(int nrStrony, QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("framePod%1").arg(nrStrony));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    PanelPod = new PanelStrony;
    PanelPod->setObjectName(QStringLiteral("PanelPod"));
    PanelPod->setProperty("tag", nrStrony);
    PanelPod->setAutoFillBackground(true);
    QPalette p = PanelPod->palette();
    p.setColor(QPalette::Window, KolorDoMalowania(16118509));
    PanelPod->setPalette(p);
    TloOBr = new TImage(PanelPod);
    TloOBr->setObjectName(QStringLiteral("TloOBr"));
    TloOBr->hide();
    Image2 = new TImage(PanelPod);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Clicks on the background pass through the image to the panel.
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The panel was made without a parent; from here the scroll area owns and deletes it.
    ScrollBox1->setWidget(PanelPod);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(ScrollBox1);
}

void TFramepod::WypelniaPrzewijanie(bool wypelnia) { ScrollBox1->setWidgetResizable(wypelnia); }

bool TFramepod::wypelniaPrzewijanie() const { return ScrollBox1->widgetResizable(); }
