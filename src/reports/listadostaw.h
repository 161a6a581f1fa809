#pragma once
// The deliveries (DOSTAWY) of the controller that carries a sensor, with the readings list, chart and
// printout of the sensor for a chosen delivery; and the documents list (DOKUMENTY), which hands a
// chosen document to the document print.

#include "listabazowa.h"
#include "modellisty.h"

#include <QDateTime>
#include <QDialog>

class QPushButton;
class QTableView;

class TfListaDostaw : public QDialog {
    Q_OBJECT
public:
    explicit TfListaDostaw(QWidget* rodzic = nullptr);

    int FNr = 0;
    int FIdCzujnika = 0;
    QDateTime Fd1, Fd2;
    QTableView* RxDBGrid1;
    ModelListy* qryGrid;
    QPushButton* btnWykaz;
    QPushButton* btnWydruk;
    QPushButton* btnWykres;

    void PrzygotujDane();
    // The current row's period (end "now" while the delivery is under way); false without a row.
    bool OkresWiersza(QDateTime& od, QDateTime& do_) const;
    void WykazClick();
    void WykresClick();
    void WydrukClick();
};

void PokazListeDostaw(int nrCentralki, int nrCzujnika, const QDateTime& od, const QDateTime& do_);

class TFListaDokumentow : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFListaDokumentow(QWidget* rodzic = nullptr);
    QPushButton* btnWybierz;
    void DrukujClick();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
};

void PokazListeDokumentow();
// Finds the stored document and its report file in the reports folder; a missing file is reported.
// Returns the file's path (empty when the document or its file is missing), which the documents list
// opens with the desktop's program for the file's type.
QString DrukujDokument(int numer, int rok);
