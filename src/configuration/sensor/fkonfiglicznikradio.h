#pragma once
// "Konfiguracja" of a radio pulse counter sensor: the counter constant with its unit and the display
// unit and scale, sent to the sensor through its controller. The window closes after a send.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include "oknoserwisowe.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// Counter settings exchanged with the sensor dialog (kept in KONFIG_LICZNIK).
struct TDaneKonfigLicznikRadio {
    int32_t jedn1 = 0;           // unit code of the displayed flow
    int32_t jedn2 = 0;           // unit code of the counted quantity
    int32_t jednstalejLicz = 1;  // index of the constant's unit ("l/imp")
    double przel = 1.0;          // the constant
    int32_t jednwys = 2;         // index of the display ("x1      l/min")
};

class Tfkonfiglicznikradio : public OknoSerwisowe {
    Q_OBJECT
public:
    explicit Tfkonfiglicznikradio(QWidget* rodzic = nullptr);
    void WyslijClick();

    uint8_t adres = 0;
    TParamTrans t{};
    int32_t fwcentralce = 0;
    bool wynik = false;

    QDoubleSpinBox* EditStala;
    QComboBox* ComboJednostkaStalej;
    QComboBox* ComboWyswietlanie;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonZamknij;
};

// The 7 setting bytes for a constant, the index of its unit and the display index, and (when asked) the
// constant as the device will count with it, in the constant's own unit. Gives the refusal to show
// when nothing can be sent: a constant of 0, or one the device's field cannot hold (sent as 0 or
// beyond its 32 bits); an empty text otherwise.
QString UstawieniaLicznikaRadio(double stala, int jednostkaStalej, int wyswietlanie, QByteArray& bajty,
                                double* wUrzadzeniu = nullptr);

bool PokazKonfiguracjeLicznikaRadio(TParamTrans t, uint8_t adres, int32_t fwcentralce, TDaneKonfigLicznikRadio& dane);
