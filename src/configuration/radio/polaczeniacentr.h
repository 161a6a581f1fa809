#pragma once
// "Schemat połączeń": every sensor and repeater of a radio controller with its route to the
// controller, the repeaters that no counted sensor needs, and the graphic scheme. Read-only: it
// changes nothing in the devices or the database (the graphic scheme may write new routes).

#include "siecradiowa.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;

class Tfpolaczeniacentr : public QDialog {
    Q_OBJECT
public:
    explicit Tfpolaczeniacentr(QWidget* rodzic = nullptr);

    // From the routing pages; the controller's stored memory areas replace the pages passed. False
    // when there is nothing to show: no stored areas and no page passed (the routes were never read).
    bool wypelnij(const QString& obszar0, const QString& obszar1, const QString& obszar2, int nrCentralki,
                  const QString& obszar3);
    void wypelnijZTablicy(const TTablicaCzujnikowR& tablica, int nrCentralki);
    // Fills "Zbędne" by the choice " Uwzględniaj czujniki ".
    void UstawNieuzywane();
    void PrezentacjaGraficznaClick();

    TWezlySieci obiekty{};
    int nrCentralki = 0;

    QListWidget* ListaCzujnikow;
    QListWidget* ListaRepeaterow;
    QListWidget* ListaZbednych;
    QRadioButton* Wszystkie;
    QRadioButton* Aktywne;
    QRadioButton* Widoczne;
    QPushButton* ButtonGraficzna;
    QPushButton* ButtonZamknij;

private:
    void pokaz(const SiecRadiowa::SchematSieci& s);
};

// Without stored areas and pages passed it says how to read the routes instead of opening the window.
void PokazSchematZTablicy(const QString& obszar0, const QString& obszar1, const QString& obszar2, int nrCentralki,
                          const QString& obszar3);
void PokazSchematPolaczen(const QVector<WezelCzujnikaR>& memCzujnikiR, int nrCentralki);
