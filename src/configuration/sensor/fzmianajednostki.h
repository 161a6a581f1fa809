#pragma once
// "Ustawienie jednostki temperatury": switches a sensor's temperature unit between Celsius and
// Fahrenheit in its device, by the way the sensor is attached (controller type or standalone).

#include "ramkaurzadzenia.h"

#include "oknowymiany.h"

#include <cstdint>

class QPushButton;
class QRadioButton;

class TFZmianaJednostki : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFZmianaJednostki(QWidget* rodzic = nullptr);

    int indeks() const;
    void ustawIndeks(int i);
    void OKClick();

    uint8_t adres = 0;
    int32_t nr_w_centr = 0;
    TParamTrans t{};
    bool ok = false;
    bool centr = false;
    int32_t Typ_centralki = 0;
    int32_t nr_seryjny_centr = 0;

    QRadioButton* Celsjusza;
    QRadioButton* Fahrenheit;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnuluj;
};

// Preselects the unit index, shows the window and, when the change was done, writes the chosen index
// back. Always returns false.
bool PokazZmianeJednostki(int32_t& jednostka, uint8_t adres, TParamTrans t, int32_t nr_w_centr, bool centr,
                          int32_t Typ_centralki, int32_t nr_seryjny_centr);
