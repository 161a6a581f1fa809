#pragma once
// "Rejestratory": every controller of CENTRALKI, the way to a controller's configuration window, its
// sensor list, the network settings and internet check of a networked recorder, the remote front
// panel of a ZQ recorder, and the deletion of a controller with all its sensors and their data.

#include "listabazowa.h"

class QToolButton;

class Tflistacentralek : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit Tflistacentralek(QWidget* rodzic = nullptr);

    QToolButton* SpeedButton1;  // Konfiguracja rejestratora
    QToolButton* SpeedButton3;  // Wykaz czujników w centralce
    QToolButton* SpeedButton4;  // Ustawienia sieciowe
    QToolButton* SpeedButton5;  // Sprawdź status połączenia sieciowego
    QToolButton* SpeedButton2;  // Sterowanie ręczne
    int typUzytkownika = 1;

    void FormShow() override;
    void UstawUzytkownika(int typ);
    void DSGridDataChange();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void Action1Execute();  // delete

    int nrCentralki() const;

private:
    bool podwojneKlikniecie_ = true;
};

// Shows the list modally; the number of the row current at the close, -1 when an exception passed.
int PokazListeCentralek();
