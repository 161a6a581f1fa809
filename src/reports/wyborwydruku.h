#pragma once
// What a readings printout or export covers: TFWybor1 ("Wydruk rejestracji") asks the period, the
// report type, the step in minutes and an additional description; Tfwyborprocesu ("Procesy") picks a
// recorded measurement run whose start and end serve as the period.
//
// The step edit starts at one minute: the buckets of report types 1 to 4 need a step of at least a
// minute. The run chooser takes sensor numbers and binds them; no statement text comes from outside.

#include "zakresdat.h"

#include <QVector>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTableView;
class QWidget;
class ModelListy;

class TFWybor1 : public TFWybor {
    Q_OBJECT
public:
    explicit TFWybor1(QWidget* rodzic = nullptr);

    QButtonGroup* RadioGroup1;  // " Typ raportu ": item index = report type 0..4
    QSpinBox* RxSpinEdit1;      // step in minutes
    QPlainTextEdit* Memo1;      // "Dodatkowy opis"
    QWidget* Panel1;            // covers the first item in always-range mode
    bool zawszeZakres = false;

    int tryb() const;
    void ustawTryb(int t);
    void RadioGroup1Click();
    // The description, every line followed by CR LF (empty when the memo is empty).
    QString opis() const;
    // Sets the always-range mode (type 1, step 15, first item covered).
    void UstawZawszeZakres(bool zawsze);
};

bool PokazWyborWydruku(QDateTime& od, QDateTime& do_, int& tryb, int& krok, QString& opis, bool zawszeZakres);

class Tfwyborprocesu : public QDialog {
    Q_OBJECT
public:
    explicit Tfwyborprocesu(QWidget* rodzic = nullptr);
    QTableView* RxDBGrid1;
    ModelListy* qryGrid;
    QDateTime fd1, fd2;
    int wynik = 0;
    // Lists the runs of the given sensors by start.
    void Otworz(const QVector<int>& czujniki);
    void BitBtn1Click();
    void BitBtn2Click();
};

// A recorded run of the given sensors; true with its start and end (a run not yet ended ends now).
bool WybierzProces(const QVector<int>& czujniki, QDateTime& od, QDateTime& do_);
