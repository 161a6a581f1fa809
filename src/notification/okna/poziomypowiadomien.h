#pragma once
// Notification levels: how many minutes an alarm stays open before the addresses of a level are told.
// Levels are added and edited, never deleted; level 0 (the system addresses) is not edited here, but
// its address list is reached from the level list.

#include "listabazowa.h"
#include "oknoedycji.h"

class QLineEdit;
class TIntEdit;

// "Lista poziomów".
class Tflistpozala : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit Tflistpozala(QWidget* rodzic = nullptr);
    QToolButton* btnDodaj;         // "Dodaj poziom"
    QToolButton* btnEdytuj;        // "Edytuj poziom"
    QToolButton* btnListaAdresow;  // "Lista adresów", only on level 0

    void DodajClick();
    void EdytujClick();
    void ListaAdresowClick();
    void ZmianaWiersza();
};

void PokazListePoziomow();

// "Poziom".
class TFnowypoziom : public OknoEdycji {
    Q_OBJECT
public:
    explicit TFnowypoziom(QWidget* rodzic = nullptr);
    int nr = -1;
    QLineEdit* EditNr;
    QLineEdit* EditNazwa;
    TIntEdit* EditOpoznienie;

    void Wypelnij();
    bool Zapisz() override;
};

void PokazPoziom(int nr);
