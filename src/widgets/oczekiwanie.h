#pragma once
// "Oczekiwanie": makes the user wait while a controller finishes what it was asked to do. It talks to
// no device; it closes by itself after 15 seconds, or from its title bar.

#include <QDialog>

class QLabel;
class QTimer;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* rodzic = nullptr);

    QLabel* Label1;
    QTimer* Timer1;
};

void PokazOczekiwanie();
