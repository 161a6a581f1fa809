/*
 * Builds a check box and a one-row panel under okno, which owns them through Qt parenting, and
 * returns the widgets through the reference parameters.
 */
#include "harmonogramstatusu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

void ZbudujHarmonogramStatusu(QWidget* okno, QCheckBox*& wlacz, QWidget*& panel, QSpinBox*& odGodziny, QSpinBox*& coIle) {
    wlacz = new QCheckBox(QString::fromUtf8("Wysyłaj powiadomienie o stanie systemu"), okno);
    panel = new QWidget(okno);
    odGodziny = new QSpinBox(panel);
    odGodziny->setRange(0, 23);
    coIle = new QSpinBox(panel);
    // A new spin box holds 0, so this range also raises its value to 1.
    coIle->setRange(1, 24);
    auto* uklad = new QHBoxLayout(panel);
    uklad->addWidget(new QLabel(QStringLiteral("od godziny:"), panel));
    uklad->addWidget(odGodziny);
    uklad->addWidget(new QLabel(QStringLiteral("co "), panel));
    uklad->addWidget(coIle);
    uklad->addWidget(new QLabel(QStringLiteral("godz."), panel));
    // Hiding the panel hides its child labels and spin boxes too; their values stay.
    QObject::connect(wlacz, &QCheckBox::toggled, panel, &QWidget::setVisible);
}
