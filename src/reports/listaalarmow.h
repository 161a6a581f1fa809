#pragma once
// TFListaAlarmow: the alarm rows of chosen sensors over a period with the door changes of radio
// sensors, as coloured flag cells. One instance at a time (FListaAlarmow); while it is shown the
// reading intake re-runs its query after each new alarm row.

#include "modellisty.h"

#include <QDateTime>
#include <QDialog>

class QTableView;
class QToolButton;
class QPushButton;

class TFListaAlarmow : public QDialog {
    Q_OBJECT
public:
    explicit TFListaAlarmow(QWidget* rodzic = nullptr);
    ~TFListaAlarmow() override;

    QString orginalnyNag;
    QDateTime Fdata_od, Fdata_do;
    int FnrArchiwum = 0;
    bool CzyArch = false;
    QStringList memolista;

    QTableView* RxDBGrid1;
    ModelListy* qryGrid;
    QToolButton* btnWykaz;
    QToolButton* btnZakres;
    QPushButton* btnZamknij;

    // Builds the query of the case and opens it.
    void Ustaw(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);
    void OdswiezSQL();
    void ZakresClick();
    void WykazClick();
    // Background and text colour of a cell (for the flag columns), invalid for the default.
    QVariant Wyglad(const WierszListy& w, int kolumna, int rola, bool zaznaczony) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

extern TFListaAlarmow* FListaAlarmow;
extern bool ListaAlarmowWidoczna;

void PokazListeAlarmow(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);
