#pragma once
// "Ustawienia GSM" of the GSM module of a Klempos or VIVO - VJ controller: the GSM block and the six
// SMS texts, the SIM PIN, the SIM's message-centre number and the signal level and, on a VIVO - VJ
// controller, the alarm outputs to two alarm control panels. The settings live only in the
// controller.

#include "blokgsmklempos.h"
#include "komunikacja.h"
#include "oknowymiany.h"

#include <QByteArray>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

class TFgsmcentralki : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFgsmcentralki(QWidget* rodzic = nullptr);
    void Wypelnij(const TDaneGSMKLEMPOS& d);
    // The edits as the block builder takes them.
    EdycjaGSMKlempos Edycja() const;
    void UstawPolaTrybu();
    // "Zapisz": builds and writes the block (and the alarm panels' settings); false, with the window
    // left open and nothing written, when the phone list or the centre's number cannot be stored whole
    // (a message names the line).
    bool ZapiszClick();

    void CzytajTeksty();
    void WyslijTeksty();
    void SprawdzPIN();
    void WprowadzPIN();
    void OdczytajCentrum();
    void ZapiszCentrum();
    void PoziomSygnalu();
    // The alarm panels' settings of a VIVO - VJ controller, read beside the window before it opens;
    // false when a close was asked meanwhile (the window is not to open). A failed read leaves the
    // edits empty.
    bool CzytajCentrale();

    QByteArray blok;  // as read from the controller, changed in place on save
    int adresRS = 0;
    TParamTrans trans{};
    bool vj = false;

    QTabWidget* Zakladki;
    QCheckBox* CheckWysylac;
    QLineEdit* EditPin;
    QLineEdit* EditCentrum;
    QSpinBox* EditMaxSMS;
    QPlainTextEdit* ListaTelefonow;
    QCheckBox* CheckRaporty;
    QRadioButton* TrybDzienny;
    QRadioButton* TrybOkresowy;
    QSpinBox* EditGodzina;
    QSpinBox* EditCoIle;
    QSpinBox* EditOd;
    QSpinBox* EditDo;
    QCheckBox* CheckPowerOff;
    QTableWidget* Napisy;
    QPushButton* ButtonWyslijNapisy;
    QWidget* ZakladkaCentrale;
    QLineEdit* EditCentrala1;
    QLineEdit* EditCentrala2;
    QSpinBox* EditCzasWyjscia;
    QPushButton* ButtonSprawdzPIN;
    QPushButton* ButtonWprowadzPIN;
    QPushButton* ButtonOdczytajCentrum;
    QPushButton* ButtonZapiszCentrum;
    QPushButton* ButtonSygnal;
    QProgressBar* PasekSygnalu;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
};

// blok: the 141-byte GSM block as read; true when saved with "Zapisz".
bool PokazUstawieniaGSMKlempos(const QByteArray& blok, int adres, TParamTrans trans, bool vj);
