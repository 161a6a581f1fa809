#pragma once
// TFListaGrup: the base of the group lists ("Grupy czujników", "Grupy godzin rejestracji"). The
// groups of one table (number and name) with the members of the current group in a grid at their
// right, under a row of the members' tool buttons; "Wybierz" closes with the current group's number,
// "Zamknij" with -1. The members are read again whenever the current group changes and each time the
// window shows or becomes active; the commands that change groups are hidden in archive mode.

#include "komunikaty.h"
#include "listabazowa.h"

#include <QList>
#include <functional>

class QHBoxLayout;
class QPushButton;

class TFListaGrup : public TFCustomForm1 {
    Q_OBJECT
public:
    // tabela: the groups' table; naglowek: a caption above the members (none when empty).
    TFListaGrup(const QString& tabela, const QString& naglowek, QWidget* rodzic = nullptr);
    int wynik_numer = 0;
    QTableView* GridPozycje;
    ModelListy* qpozycje;
    QPushButton* btnWybierz;

    void FormShow() override;
    void FormActivate() override;
    void OtworzPozycje();

protected:
    // A tool button of the members' row; an error of its command is shown in the information box.
    QToolButton* dodajPrzyciskPozycji(const QString& napis, const std::function<void()>& akcja);
    // The commands hidden in archive mode.
    QList<QToolButton*> zmianyGrup;

private:
    QHBoxLayout* pasekPozycji_;
};

// Shows a group list modally: the chosen group's number, -1 when closed ("Wybierz" hidden when the
// list is only browsed).
template <class Lista>
int PokazListeGrup(bool tylkoPrzegladanie) {
    Lista okno;
    okno.btnWybierz->setVisible(!tylkoPrzegladanie);
    WykonajModalnie(okno);
    return okno.wynik_numer;
}
