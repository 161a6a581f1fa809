#pragma once
// Recording-time groups: named lists of times of day at which a sensor using the group keeps its
// downloaded samples. TfgrupyCzest lists the groups with the times of the current one; TFNowaCzest
// edits one time.

#include "listagrup.h"

class QLineEdit;
class QPushButton;

class TfgrupyCzest : public TFListaGrup {
    Q_OBJECT
public:
    explicit TfgrupyCzest(QWidget* rodzic = nullptr);
    QToolButton* SpeedButton3old;      // "Nowa grupa"
    QToolButton* SpeedButtonedycjaold;  // "Edytuj grupę"
    QToolButton* SpeedButtonugrold;     // "Usuń grupę"
    QToolButton* SpeedButton1old;       // "Dodaj adres" (times)
    QToolButton* SpeedButtonusunold;    // "Usuń usuń" (times)
    QToolButton* Image1;                // "Edytuj grupę" (times: the current time)

    void SpeedButton3oldClick();
    void SpeedButtonedycjaoldClick();
    void SpeedButtonugroldClick();
    void SpeedButton1oldClick();
    void Image1Click();
    void SpeedButtonusunoldClick();
};

int PokazGrupyGodzin(bool tylkoPrzegladanie);

class TFNowaCzest : public QDialog {
    Q_OBJECT
public:
    explicit TFNowaCzest(QWidget* rodzic = nullptr);
    int FGrupa = 0;
    int nr = -1;
    bool bylazmiana = false;
    QLineEdit* MaskEdit1;
    QPushButton* btnZapisz;
    QPushButton* btnZamknij;
    // Check and write; the editor closes only when both succeed.
    void ZapiszClick();
    void ZamknijClick();
    bool Sprawdz(int& godzina, int& minuta) const;
    bool Zapisz(int godzina, int minuta);
};

void PokazCzasZapisu(int grupa, int idPoz);
