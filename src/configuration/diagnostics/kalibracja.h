#pragma once
// "Kalibracja": corrects the Klempo sensors of one KLEMPOS controller against a reference
// instrument. The user picks sensors and a calibration point; for each sensor in turn the window
// shows its live readings every 500 ms and "Zapisz" writes the corrections into the sensor's EEPROM
// (page 4 temperature, page 3 humidity) through the controller.
//
// The EEPROM is written only where the sensor is known: before the first exchange of a save the
// controller's four configuration areas are read and the sensor's record is found by its serial
// number; its address byte addresses the EEPROM and its ROM code forms the humidity page's check
// byte. A save is refused when the areas cannot be read, the sensor is not among them, or a
// correction does not fit its byte.

#include "dostepurzadzen.h"
#include "oknowymiany.h"
#include "ramkaurzadzenia.h"
#include "uslugisieci.h"

#include <QByteArray>
#include <QVector>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

struct TDaneCK {
    int nr = 0;           // NR_CZUJNIKA
    int adres = -1;       // address byte of the sensor's record in the controller, -1 not yet known
    int adresRSCzuj = 0;  // the sensor's ADRESRS485
    int adresCentr = 0;
    int wcentr = 0;       // NR_W_CENTRALCE
    int nrSeryjny = 0;    // NUMER_SERYJNY
    QByteArray ROM;
};

// The readings and the saves run beside the window (OknoWymiany); a close stops them after the try in
// hand.
class TfKalibracja : public OknoWymiany {
    Q_OBJECT
public:
    explicit TfKalibracja(QWidget* rodzic = nullptr);
    ~TfKalibracja() override;

    void Wypelnij(int nrCentralki);
    void RozpocznijKalibracje();
    // One tick of the live readings.
    void OdczytBiezacy();
    void PrzeliczRoznice();
    void ZapiszClick();
    void NastepnyClick();

    QVector<TDaneCK> czujniki;
    int aktualnyczujnik = -1;
    int adresCentr = 0;
    TParamTrans t{};
    double roznica = 0;
    double temp = 0;
    double wilgotnosc = 0;
    // Pause before the humidity page is written back.
    int OdstepZapisuMs = 100;

    QStackedWidget* Strony;
    QListWidget* ListaCzujnikow;
    QPushButton* ButtonDalej;
    QPushButton* ButtonZamknij;
    QRadioButton* Punkty[4];
    QPushButton* ButtonWstecz;
    QPushButton* ButtonKalibruj;
    QLabel* NazwaCzujnika;
    QDoubleSpinBox* WzorzecT;
    QDoubleSpinBox* WzorzecH;
    QCheckBox* CheckTemperatura;
    QCheckBox* CheckWilgotnosc;
    QLabel* BezKorekty;
    QLabel* ZKorekta;
    QLabel* Odchylka;
    QLabel* PunktKalibracji;
    QLabel* BiezacaWilgotnosc;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonNastepny;
    QTimer* Timer;

private:
    bool ustawCzujnik(int od);
    bool znajdzRekord(TDaneCK& c);
    bool zapiszTemperature(TDaneCK& c);
    bool zapiszWilgotnosc(TDaneCK& c);

    std::optional<WstrzymaniePrzepytywania> wstrzymanie_;
};

void PokazKalibracje(int nrCentralki, int drugi);
