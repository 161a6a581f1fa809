#pragma once
// "Edycja parametru": edits one value of a parameter image. By device kind and parameter it shows one
// of four editors: a whole number, a number in tenths, a list of the value texts, or (the ZQ access
// code) a text. It never produces a value the parameter's wire field cannot carry, and talks to no
// device.

#include "regulyedycji.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFloatEdit;
class TIntEdit;

class TFEdycjaParametru : public QDialog {
    Q_OBJECT
public:
    explicit TFEdycjaParametru(QWidget* rodzic = nullptr);

    // Chooses and fills the editor for the kind's parameter.
    void Przygotuj(int indeks, int wartosc, const QString& tekst, int rodzaj);
    // "Zapisz": false, after a message naming the parameter and its limits, when the number field
    // holds a text that is no number or a number outside the limits (the window stays open).
    bool Przyjmij();
    // The visible editor's result once accepted: a whole number as it stands, tenths times 10 (half to
    // even), a list's chosen position, the text into tekst. A list with nothing chosen, and the text
    // editor, leave wartosc alone.
    void Odczytaj(int& wartosc, QString& tekst);

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    TIntEdit* IntEdit1;
    TFloatEdit* FloatEdit1;
    QLineEdit* Edit1;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
    bool wynik = false;

    RegulaEdycji regula() const { return regula_; }

private:
    RegulaEdycji regula_;
};

// Shows the editor modally; on "Zapisz" writes its result back and returns true.
bool EdytujParametr(int indeks, int& wartosc, QString& tekst, int rodzaj);
