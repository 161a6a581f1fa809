#pragma once
// Who gets the alarms: a sensor's own address list (sensor 0 holds the system addresses of level 0),
// the address dialog shared by sensor and group lists, the address groups with their addresses, and
// the number-and-name dialog of the group tables.
//
// A group still named by a sensor is not deleted: the sensor would silently lose every level
// notification. The deletion is refused with the names of the sensors that use it.

#include "listabazowa.h"
#include "oknoedycji.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Lista adresów dla czujnika".
class Tflistadlaczujnika : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit Tflistadlaczujnika(QWidget* rodzic = nullptr);
    int nr_czujnika = 0;
    QToolButton* btnDodaj;   // "Dodaj adres"
    QToolButton* btnEdytuj;  // "Edytuj adres"
    QToolButton* btnUsun;    // "Usuń adres"

    void UstawCzujnik(int nr);
    void DodajClick();
    void EdytujClick();
    void UsunClick();
};

void PokazAdresyCzujnika(int nr_czujnika);

// "Adres": one address of a sensor (ADRESY_POZIOMY) or of a group (ADRESY_W_GR).
class TFNowyAdres : public OknoEdycji {
    Q_OBJECT
public:
    explicit TFNowyAdres(QWidget* rodzic = nullptr);
    int nr = -1;     // row number, -1 for a new row
    int czuj = 0;    // sensor or group number
    bool FGrupa = false;
    QLineEdit* EditMail;
    QLineEdit* EditGSM;  // kept for the stored number; never shown
    QComboBox* ComboPoziom;
    QLabel* LabelPoziom;

    // Fills the level choice and, for an existing row, the edits; clears the change flag.
    void Wypelnij(bool ukryjPoziom);
    // The chosen level, or 0 while the choice is hidden.
    int Poziom() const;
    bool Zapisz() override;
};

void EdytujAdres(int nr, int czuj, bool ukryjPoziom, bool grupa);

// "Grupy adresów".
class Tfgrupyadr : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit Tfgrupyadr(QWidget* rodzic = nullptr);
    int wynik_numer = 0;
    QTableView* GridAdresy;
    ModelListy* qAdresy;
    QToolButton* btnNowaGrupa;
    QToolButton* btnEdytujGrupe;
    QToolButton* btnUsunGrupe;
    QToolButton* btnDodajAdres;
    QToolButton* btnUsunAdres;    // "Usuń usuń"
    QToolButton* btnEdytujAdres;  // "Edytuj grupę" beside the addresses
    QToolButton* btnEksport;
    QPushButton* btnWybierz;

    void FormShow() override;
    void FormActivate() override;
    void OtworzAdresy();
    int biezacyAdres() const;
    void NowaGrupaClick();
    void EdytujGrupeClick();
    void UsunGrupeClick();
    void DodajAdresClick();
    void EdytujAdresClick();
    void UsunAdresClick();
    void EksportClick();
};

// -1 after "Zamknij", the chosen group after "Wybierz", 0 when closed otherwise.
int PokazGrupyAdresow(bool ukryjWybor);

namespace OknaPowiadomien {
// The number-and-name dialog of a group table.
class TFNowyCzujnikN : public OknoEdycji {
    Q_OBJECT
public:
    explicit TFNowyCzujnikN(QWidget* rodzic = nullptr);
    int nr_czujnika = -1;
    QString FTab;
    bool jest3pole = false;
    QLineEdit* EditNr;
    QLineEdit* EditNazwa;

    void Wypelnij();
    bool Zapisz() override;
};

// Whether the dialog works on the table: only the three group tables of the program.
bool TabelaGrup(const QString& tabela);
// Shows the dialog for a row (-1: new) of a group table; true when a row was written. A table that
// is not a group table opens nothing. The third-field flag is not used: the dialog has no third field.
bool EdytujGrupe(int nr, const QString& tabela, bool trzeciePole = false);
}  // namespace OknaPowiadomien
