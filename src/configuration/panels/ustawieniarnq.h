#pragma once
// "RNQ 020": the panel of a pump-station controller. It shows the station's live readings, station
// switches, alarm lamps and settings from one read of registers 0..37, and sends edited settings.
// Opened from the controller window it reads once a second by its own timer; opened from the main
// window it follows the regular polling instead: the reading intake calls CzytajDaneOtwartegoPaneluRNQ
// after each reading while the panel is open.

#include "oknowymiany.h"

#include <QColor>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

class TFUstawieniaRNQ : public OknoWymiany {
    Q_OBJECT
public:
    static constexpr int IloscLamp = 30;

    explicit TFUstawieniaRNQ(QWidget* rodzic = nullptr);
    ~TFUstawieniaRNQ() override;

    // Reads registers 0..37 beside the window and refreshes the panel; nothing in edit mode, when the
    // read fails or while another exchange of the panel is under way. The panel shows its readings as
    // they come: no wait notice.
    void CzytajDane();
    // Shows a read answer (address, function, byte count, 38 registers, CRC).
    void Pokaz(const QByteArray& odpowiedz);
    void UstawEdycje(bool edycja);
    // "Wyślij do urządzenia".
    void WyslijClick();
    void TimerTick();

    QColor KolorLampy(int k) const;  // k = 1..30

    int adres = 0;
    int predkosc = 0;
    int portRS = 0;
    int nr_centralki = 0;
    bool bezCzytania = false;
    bool JestEdycja = false;
    std::array<QString, IloscLamp + 1> SAlarmRNQ;  // index 1..30

    QLabel* LabelCisnienie;
    std::array<QLabel*, 3> LabelTemperatura{};
    std::array<QLabel*, 3> LabelCzasPracy{};
    QLabel* LabelStacje;
    std::array<QCheckBox*, 8> Stacje{};
    std::array<QLabel*, IloscLamp + 1> Lampy{};  // index 1..30
    QGroupBox* GrupaUstawien;
    QSpinBox* EditGornyProg;
    QSpinBox* EditDolnyProg;
    QSpinBox* EditCisnienieAlarmowe;
    QComboBox* ComboTryb;
    QSpinBox* EditCzasOczekiwania;
    QSpinBox* EditCzasOczekiwaniaSieci;
    QDoubleSpinBox* EditMaksTemperatura;
    QPushButton* ButtonEdytuj;
    QPushButton* ButtonWyslij;
    QPushButton* ButtonZamknij;
    QTimer* Timer1;

private:
    void ustawLampe(int k, const QColor& kolor);
};

// True while the panel is open.
extern bool OtwartyPanelRNQ;
// The reading intake's call: the open panel reads (nothing when none is open).
void CzytajDaneOtwartegoPaneluRNQ();

void PokazUstawieniaRNQ(int adres, int predkosc, int portRS, bool bezCzytania, int nr_centralki);
