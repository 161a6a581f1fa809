/*
 * Reports the progress of long operations in one shared window. UstawPostep fetches that window
 * through PasekPostepu, sets the gauge and caption, then processes events so that the change is
 * painted although the caller is still busy. The cancel button works through the same window: its
 * click only leaves a flag for the caller to read.
 */
#include "oknopostepu.h"

#include "komunikaty.h"
#include "wywolaniewtoku.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TpasekPostepu::TpasekPostepu(QWidget* rodzic) : QWidget(rodzic) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(this);
    // Captions come from callers, so characters such as "<" are shown as written and not taken as
    // markup.
    Label1->setTextFormat(Qt::PlainText);
    Gauge1 = new QProgressBar(this);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("Anuluj"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(Gauge1, 1);
    wiersz->addWidget(SpeedButton1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Label1);
    uklad->addLayout(wiersz);
    resize(360, 70);
    connect(SpeedButton1, &QToolButton::clicked, this, &TpasekPostepu::SpeedButton1Click);
}

void TpasekPostepu::SpeedButton1Click() { koniec = true; }

TpasekPostepu* PasekPostepu() {
    // QPointer turns null once the window is deleted, so no call returns a dangling pointer.
    // Callers share the window and must not delete it.
    static QPointer<TpasekPostepu> okno;
    if (!okno) {
        okno = new TpasekPostepu;
        // Lives until the application ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, okno.data(), &QObject::deleteLater);
        WysrodkujNaEkranie(*okno);
    }
    return okno;
}

void UstawPostep(int pozycja, int maksimum, const QString& napis) {
    TpasekPostepu* okno = PasekPostepu();
    const int maks = std::max(0, maksimum);
    // A bar of range 0..0 would run Qt's busy animation; an empty maximum shows an empty bar instead.
    okno->Gauge1->setRange(0, std::max(1, maks));
    // The value is held to the caller's maximum, not to the gauge's: position 7 of 5 shows 5, and
    // position 3 of 0 shows 0 on a range of 0..1.
    okno->Gauge1->setValue(std::clamp(pozycja, 0, maks));
    okno->Label1->setText(napis);
    if (okno->isHidden()) okno->show();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) w->raise();
    // Shown now; inside a call that polling waits for, without taking a click.
    PrzetworzZdarzenia();
}
