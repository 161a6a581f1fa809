#pragma once
// The one-line text prompt: a caption, an edit of at most 100 characters, "OK" and "Anuluj".

#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfwybortekstu : public QDialog {
    Q_OBJECT
public:
    explicit Tfwybortekstu(QWidget* rodzic = nullptr);

    QLineEdit* Edit1;
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Anuluj"
};

// The text typed after "OK"; an empty text after any other way of closing.
QString PodajTekst(const QString& tytul, const QString& tekst);
