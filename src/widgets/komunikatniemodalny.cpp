#include "komunikatniemodalny.h"

#include "komunikaty.h"
#include "wywolaniewtoku.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
TFKomunikat* biezacy = nullptr;
}

TFKomunikat::TFKomunikat(QWidget* rodzic) : QWidget(rodzic) {
    // Title bar without buttons, fixed size, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Pavona-SOFT"));
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(250, 70);
    biezacy = this;
}

TFKomunikat::~TFKomunikat() {
    if (biezacy == this) biezacy = nullptr;
}

void TFKomunikat::mousePressEvent(QMouseEvent* zdarzenie) {
    hide();
    zdarzenie->accept();
}

TFKomunikat* FKomunikat() { return biezacy; }

bool IstniejeKomunikatNiemodalny() { return biezacy != nullptr; }

void ZamknijKomunikatNiemodalny() { delete biezacy; }

void PokazKomunikatNiemodalny(const QString& tekst, const QColor& kolor, unsigned styl) {
    TFKomunikat* okno = biezacy ? biezacy : new TFKomunikat;
    QLabel* l = okno->Label1;
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, kolor);
    l->setPalette(paleta);
    // The style is set before the label is measured, so that bold text also fits the window.
    QFont czcionka = l->font();
    czcionka.setBold(styl & StylPogrubiony);
    czcionka.setItalic(styl & StylKursywa);
    czcionka.setUnderline(styl & StylPodkreslony);
    czcionka.setStrikeOut(styl & StylPrzekreslony);
    l->setFont(czcionka);
    l->setText(TekstEtykiety(tekst));
    l->adjustSize();
    const bool pierwszy = okno->isHidden();
    if (okno->width() < l->width() + 50) okno->setFixedWidth(l->width() + 50);
    l->move((okno->width() - l->width()) / 2, (okno->height() - l->height()) / 2);
    if (pierwszy) WysrodkujNaEkranie(*okno);
    okno->show();
    // Shown now; inside a call that polling waits for, without taking a click.
    PrzetworzZdarzenia();
}
