#pragma once
// "Ustawienia powiadomień SMS" of an Omnibloc, OmniblocRemote or PAVONA PLUS recorder: edits the
// 512-byte GSM image and its copy in GSM_CENTRALEK. A reachable device gets the image written back
// straight away; a remote recorder gets it as an outbox file "SENDBUF/<serial>_GSM.roz".
//
// A phone number that does not fit its 12-character slot is refused, never cut, and the window then
// stays open; the database keeps all ten numbers.

#include "oknowymiany.h"
#include "ramkaurzadzenia.h"
#include "rekordy.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFGsmCentralki2 : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFGsmCentralki2(QWidget* rodzic = nullptr);

    // The stored row into the controls (defaults without one); false, with the reason, when it cannot
    // be read.
    bool przygotujDane(QString* blad = nullptr);
    void przygotujDaneBezposrednio();
    void UstawDostepnoscOpcji();
    // Builds the image from the controls, writes it to the device or the outbox file and stores the
    // row; false when nothing was stored (the message is shown).
    bool ZapiszZmianyUstawien();

    void SprawdzPIN();
    void WprowadzPIN();
    void PoziomSygnalu();
    void OdczytajCentrum();
    void ZapiszCentrum();
    void WyslijTestowe();

    QByteArray Ustawienia;  // gsm_t
    int Fid = 0;
    uint32_t FNrSer = 0;
    bool FBEzposrednio = false;
    QByteArray FRamka;
    TParamTrans Ft;
    int Fadres = 0;

    QLineEdit* EditPin;
    QLineEdit* EditCentrum;
    QSpinBox* EditMaxSms;
    QCheckBox* CheckOnGsm;
    QSpinBox* EditSmsPeriod;
    QCheckBox* CheckPowerOffInfo;
    QPlainTextEdit* ListaTelefonow;
    QCheckBox* CheckRaporty;
    QRadioButton* TrybDzienny;
    QRadioButton* TrybOkresowy;
    QSpinBox* EditStartHour;
    QSpinBox* EditRangeStart;
    QSpinBox* EditRangeStop;
    QLineEdit* Teksty[10];
    QLineEdit* Sygnalizator[2];
    QSpinBox* EditCzasSygnalizatora;
    QSpinBox* EditCzasPonowienia;
    QCheckBox* CheckSmsLan;
    QProgressBar* PoziomGSM;
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
    QList<QPushButton*> PrzyciskiUrzadzenia;
    QPushButton* ButtonTestowe;

private:
    QStringList telefony() const;
    // The message of a PIN check's answer.
    void pokazStanPIN(int wynik, int32_t st);
};

// The recorder is reachable; `ramka` is the answer of its GSM read.
void PokazPowiadomieniaSMSBezposrednio(int nrCentralki, const QByteArray& ramka, const TParamTrans& t, bool pavonaPlus,
                                       int adres);
// The recorder is remote: settings from the database, written as an outbox file.
void PokazPowiadomieniaSMS(int nrCentralki, uint32_t nrSeryjny, bool pavonaPlus);
