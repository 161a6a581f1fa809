#pragma once
// TFWydruki: the header and footer that the printouts put on every report, kept as RTF in the one row
// of WYDRUKI; and Tfwyborraplicznik: a date-time range cut to whole minutes with a report kind.

#include "zakresdat.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

class TFWydruki : public QDialog {
    Q_OBJECT
public:
    explicit TFWydruki(QWidget* rodzic = nullptr);
    QPlainTextEdit* RichEditNaglowek;
    QPlainTextEdit* RichEditStopka;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;
    bool jestRekord = false;
    // Stores both texts; a database error leaves the stored ones (no message). Closes in any case.
    void ZapiszClick();
    bool Zapisz();
};

void PokazUstawieniaWydruku();
// The stored header and footer as plain paragraphs (empty when none).
void CzytajNaglowekWydruku(QString& naglowek, QString& stopka);

class Tfwyborraplicznik : public TFWybor {
    Q_OBJECT
public:
    explicit Tfwyborraplicznik(QWidget* rodzic = nullptr);
    QButtonGroup* RadioGroup1;
    // 0 "Zakres", 1 "Miesięcznie ", 2 "Tygodniowa", 3 "Dziennie".
    int rodzaj() const;
    void ustawRodzaj(int r);

protected:
    void Button1Click() override;
};

bool PokazWyborZakresuRaportu(QDateTime& od, QDateTime& do_, int& rodzaj);
