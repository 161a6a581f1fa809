#pragma once
// "Grupy czujników": the sensor groups with the members of the current group; a full user creates,
// renames and deletes groups and adds and removes members. The group jobs start here: the readings
// printout, the text export, the common chart of the members, the group's alarm-disable planner and
// the automatic CSV report settings.

#include "listagrup.h"

#include <QVector>


class TFCustomForm2 : public TFListaGrup {
    Q_OBJECT
public:
    explicit TFCustomForm2(QWidget* rodzic = nullptr);
    QToolButton* SpeedButtonDrukold;    // "Wydruk rejestracji"
    QToolButton* SpeedButton5old;       // "Wykres"
    QToolButton* SpeedButton3old;       // "Nowa grupa"
    QToolButton* SpeedButtonedycjaold;  // "Edytuj grupę"
    QToolButton* SpeedButtonugrold;     // "Usuń grupę"
    QToolButton* SpeedButton4old;       // "Planowane wyłączenia"
    QToolButton* SpeedButton1old;       // "Dodaj czujnik"
    QToolButton* SpeedButtonusunold;    // "Usuń czujnik"
    QToolButton* Image1;                // "Eksport do pliku tekstowego"
    QToolButton* btnustawCSV;           // "Ustawienia automatycznego raportowania CSV"

    void SpeedButtonDrukoldClick();
    void SpeedButton5oldClick();
    void SpeedButton3oldClick();
    void SpeedButtonedycjaoldClick();
    void SpeedButtonugroldClick();
    void SpeedButton4oldClick();
    void SpeedButton1oldClick();
    void SpeedButtonusunoldClick();
    void Image1Click();
    void btnustawCSVClick();

    // The current group's member sensors in the member query's order, with their names.
    QVector<int> czlonkowie(QStringList* nazwy = nullptr);

private:
    int grupa() const;
    // What a group job covers: a recorded run (type 0) with runs on, else the print dialog; the period
    // is kept on the main window. False when nothing was chosen.
    bool zakresZadania(int& tryb, int& krok, QString& opis, QDateTime& od, QDateTime& do_);
};

int PokazGrupyCzujnikow(bool tylkoPrzegladanie);
