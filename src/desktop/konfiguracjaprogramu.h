#pragma once
// The program settings dialog "Konfiguracja" and the port chooser "Ustawienia transmisji". The
// dialog edits the values handed to it and gives them back only on OK; the main window applies them.

#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The nineteen values the dialog shows, in the order the dialog copies them back.
struct WartosciKonfiguracji {
    int CoIleSekundCzytac = 5;
    uint8_t TrybPracy = 1;
    QString NazwaSerwera;
    QString Tlo;  // background picture of desktop page 1
    uint32_t kolortemp = 0, KolortempbezTla = 0, KolorWilg = 0, KolorWilgBezTla = 0;
    uint32_t KolorPodpisu = 0, KolorTlaPodpisu = 0;
    bool PrzezroczysteNapisy = true;
    int JestSiatka = 1;
    int CoIleCzytacRejestracje = 15;  // minutes
    int MaxStaryOdczyt = 10;
    bool zapisywacHACCP = false;
    int ktorypoziomHACCP = 2;
    QString SciezkaDoRaportow;
    int DomyslnyUser = 1;
    int WymagaUwierzytelnienia = 0;
    // Shown only: the connection string of the database the program works on.
    QString BazaWUzyciu;
};

class TFKonfiguracja : public QDialog {
    Q_OBJECT
public:
    // typUzytkownika 3 shows the tab "Uwierzytelnianie".
    explicit TFKonfiguracja(int typUzytkownika, QWidget* rodzic = nullptr);

    void Wypelnij(const WartosciKonfiguracji& w);
    // The values as the dialog shows them, copied over `w`'s.
    void Odczytaj(WartosciKonfiguracji& w) const;

    QTabWidget* PageControl1;
    QSpinBox* SpinCoIleSekund;   // hidden
    QSpinBox* SpinRejestracje;   // hidden
    QSpinBox* SpinStaryOdczyt;
    QRadioButton* RadioBezposredni;
    QRadioButton* RadioSieciowy;
    QButtonGroup* RadioGroup1;
    QLabel* LabelSerwer;
    QLineEdit* EditSerwer;
    QLineEdit* EditBaza;  // read only: the database in use
    QLineEdit* EditSciezkaRaportow;  // hidden
    QLabel* nazwaTlo;
    QLabel* PodgladTla;
    QCheckBox* CheckSiatka;
    QLabel* Wartosci[4];  // "21,3 C", "20,1 C", "31 %", "31 %"
    QLabel* Podpisy[2];   // the two "Nazwa" caption panels
    QCheckBox* CheckPrzezroczyste;
    QCheckBox* CheckHACCP;
    QSpinBox* SpinPoziomHACCP;
    QCheckBox* CheckLogowanie;
    QComboBox* ComboUzytkownik;

    // Index of the tab "Uwierzytelnianie".
    static constexpr int ZakladkaUwierzytelnianie = 4;

    void UstawTlo(const QString& plik);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void regulaSerwera();
    void regulaLogowania();
    void pomoc();
    uint32_t kolory_[4] = {};
    uint32_t kolorPodpisu_ = 0, kolorTlaPodpisu_ = 0;
    void pokazKolory();
};

// Shows the dialog with the values; true on OK with the edited values copied back.
bool PokazKonfiguracjeProgramu(WartosciKonfiguracji& w, int typUzytkownika);

// The COM port chooser over the port names offered ("COMn", the mapped ones among them): the chosen
// port's index (COM number minus 1); -1 for the empty last entry, without a selection or after
// "Anuluj".
class TFSetupKom : public QDialog {
    Q_OBJECT
public:
    explicit TFSetupKom(const QStringList& porty, QWidget* rodzic = nullptr);
    QComboBox* ComboPort;
};
int WybierzPort(const QStringList& porty);
