#pragma once
// "Konfiguracja GSM": the modem's port and behaviour, the SMS switch and daily limit, the status SMS
// schedule, the number list "SMSn.txt" and the alarm panel's order. Its buttons talk to the modem
// themselves, on the port and settings typed in the window (saved or not): SIM PIN check and entry,
// the message centre read and written, the signal level. The driver is stopped with its port closed
// while the window is open (its caller's duty).
//
// A reply line counts as the modem's echo only when it is the whole command just written. The PIN
// and the centre number reach an AT command only when they cannot end it early (digits; a number
// with an optional "+" and separators); the PIN never reaches a log.

#include "danegsm.h"
#include "sterownikgsm.h"

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;

class TFkonfigSMS : public QDialog {
    Q_OBJECT
public:
    explicit TFkonfigSMS(const TDaneGSM& d, QWidget* rodzic = nullptr);
    ~TFkonfigSMS() override;

    // The controls back into a record; false when "SMSn.txt" could not be written (one that could not
    // be read is not written, and the record is stored).
    bool zapisz(TDaneGSM& d) const;

    // The modem buttons.
    void SprawdzPINClick();
    void WprowadzPINClick();
    void OdczytajCentrumClick();
    void ZapiszCentrumClick();
    void SprawdzSygnalClick();

    TTrybGSM trybPracy = TTrybGSM::tgStop;
    FabrykaPortow fabrykaPortu;  // default: the real POSIX port
    // Reply time-outs (ms) of the five steps, in button order.
    int limitPIN = 500, limitZapisuPIN = 3000, limitCentrum = 1000, limitZapisuCentrum = 1000, limitSygnalu = 500;

    QCheckBox* CheckWysylac;
    QLineEdit* EditPin;
    QLineEdit* EditCentrum;
    QComboBox* ComboPort;
    QComboBox* ComboPredkosc;
    QSpinBox* SpinIleDzien;
    QRadioButton* RadioPrzeplyw[3];
    QRadioButton* RadioZatwierdzenie[2];
    QCheckBox* CheckStatus;
    QWidget* PanelStatusu;
    QSpinBox* SpinOdGodziny;
    QSpinBox* SpinCoIle;
    QPlainTextEdit* MemoNumery;
    QLabel* EtykietaListy;  // why the list cannot be shown, when it cannot
    QCheckBox* CheckAlarmowa;
    QLineEdit* EditNumerAlarmowej;
    QLineEdit* EditTekstAlarmowej;
    QSpinBox* SpinCzasAlarmu;
    QProgressBar* PasekSygnalu;
    QPushButton* ButtonSprawdzPIN;
    QPushButton* ButtonWprowadzPIN;
    QPushButton* ButtonOdczytajCentrum;
    QPushButton* ButtonZapiszCentrum;
    QPushButton* ButtonSygnal;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool otworzPort();
    void wyslij(TTrybGSM krok, const QByteArray& komenda, int limitMs);
    void czytajPort();
    void odpowiedz(const QByteArray& linia);
    void koniecKroku();
    void brakKomunikacji();

    std::unique_ptr<PortSzeregowy> port_;
    QTimer* watchdog_;
    QTimer* odczyt_;
    QByteArray bufor_;
    QByteArray wyslany_;
    bool kursor_ = false;
    bool odpowiedziano_ = false;  // the step's first reply came
    bool listaNieczytelna_ = false;  // "SMSn.txt" could not be read: never saved over
};

// Shows the window modally; on "Zapisz" the record takes the controls, "SMSn.txt" the list, and the
// result is true. "Anuluj" leaves both unchanged.
bool PokazKonfiguracjeGSM(TDaneGSM& d, QWidget* rodzic = nullptr);
