#pragma once
// TFListaCzujnikow: the sensors (CZUJNIKI) and the hub of per-sensor commands: configuration,
// readings, printouts, chart, alarms, printout of the list, deliveries, deletion (also from the
// controller's memory) and reordering by dragging a row. It also serves as a sensor chooser (active
// sensors only, "Wybierz"). One instance at a time (FListaCzujnikow); while it is shown the reading
// intake re-runs its query.

#include "listabazowa.h"
#include "ramkaurzadzenia.h"
#include "wydrukpasmowy.h"

#include <QDateTime>
#include <QSet>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFListaCzujnikow : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFListaCzujnikow(QWidget* rodzic = nullptr);
    ~TFListaCzujnikow() override;

    int wynik_numer = -1;
    int wynik_typ = 0;
    QString wynik_nazwa;
    int centr = 0;
    bool tylko_aktywne = false;
    int typUzyt = 0;
    bool przeciaganie = false;
    int przenoszony_rekord = 0;
    int przenoszone_sort = 0;

    // The default order and the check of a stored one.
    static QString DomyslnySort();
    // The stored order when it is "order by" and a comma list of known columns (bare or
    // table-qualified, each optionally "desc"), else the default.
    QString SprawdzonySort(const QString& sort) const;

    QToolButton* btnKonfiguracja;
    QToolButton* btnWykaz;
    QToolButton* btnWydruk;
    QToolButton* btnWykres;
    QToolButton* btnAlarmy;
    QToolButton* btnWydrukListy;
    QPushButton* btnPolaczenie;
    QPushButton* btnPostep;
    QPushButton* btnSygnal;
    QPushButton* btnDostawy;
    QPushButton* btnWybierz;
    QPushButton* btnZamknij;
    QLineEdit* EditPrzeciagany;
    // Details panel.
    QTabWidget* Szczegoly;
    QLabel* lNazwa;
    QLabel* lTyp;
    QLabel* lAdres;
    QLabel* lNrWCentralceTytul;
    QLabel* lNrWCentralce;
    QLabel* lZasiegTytul;
    QLabel* lZasieg;
    QLabel* lBateriaTytul;
    QLabel* lBateria;
    QLabel* lRejestracjaTytul;
    QLabel* lRejestracja;
    QLabel* lRejestracjaMin;
    QLabel* lCentralkaTytul;
    QLabel* lCentralka;
    // Page "Zaawansowane": the sensor's page counters and the time of their last update.
    QLabel* lAktualnaStrona;
    QLabel* lNrStrony;
    QLabel* lDataOdczytu;
    QLabel* lAlarmT;
    QLabel* lAlarmH;
    QLabel* lAlarmCzas;  // after how many minutes an alarm is signalled
    QList<QLabel*> czesciH;  // the humidity part of the alarm page

    void UstawUzytkownika(int typ);
    void FormShow() override;
    void FormActivate() override;
    void FormClose();
    void WybierzCzujnik();
    void PokazSzczegolyCzujnika();
    void KonfiguracjaClick();
    void WykazClick();
    void AlarmyClick();
    void WydrukClick();
    void WykresClick();
    void DostawyClick();
    void PolaczenieClick();
    void PostepClick();
    void SygnalClick();
    void acKasujCzujnik();
    void PrzenumerujCzujniki();
    // The printout of the list as it stands.
    WydrukPasmowy WydrukListy();
    void WydrukListyClick();
    // The numbers of the selected rows, else the current row's when above 0.
    QVector<int> ZaznaczoneNumery();
    // The default period of the period commands.
    void DomyslnyOkres(QDateTime& od, QDateTime& do_) const;
    // Drag handling on the grid (mouse down, move, up in grid coordinates).
    void MyszWcisnieta(const QPoint& p, Qt::MouseButtons przyciski, Qt::KeyboardModifiers klawisze);
    void MyszRuch(const QPoint& p, Qt::MouseButtons przyciski);
    void MyszPuszczona(const QPoint& p);

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void done(int wynik) override;

private:
    bool okresZDialogu(const QString& tytul, QDateTime& od, QDateTime& do_);
    QSet<QString> kolumnyTabeli_;
    bool zamkniete_ = false;
};

extern TFListaCzujnikow* FListaCzujnikow;
extern bool ListaCzujnikowWidoczna;
extern int OstatnioWybranyCzujnik;

// The chooser, one controller's sensors or the whole list; the chosen number (or -1).
int PokazListeCzujnikow(QString& nazwa, int& typ, bool tylkoAktywne, int centralka);
// Whether the recorder still lists the slot in its radio sensor table (true also when it does not answer).
bool CzujnikNadalWCentralce(int slot, int adres, const TParamTrans& trans);
