#pragma once
// TFRejestracje: the stored readings of one or more sensors over a period (current or archived data),
// values outside the alarm limits in colour, an alarm-values-only switch, the text export and the
// ways on to the chart, the readings printout, the alarm areas and the recording progress.

#include "listabazowa.h"

#include <QDateTime>

class QTabBar;
class QPushButton;

class TFRejestracje : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFRejestracje(QWidget* rodzic = nullptr);

    QDateTime Fdata_od, Fdata_do;
    int FnrArchiwum = 0;
    bool CzyArch = false;
    QString orginalnyNag;
    QStringList Memolista;
    QStringList Memoczujnik;

    QToolButton* btnWydruk;
    QToolButton* btnWykres;
    QToolButton* btnEksport;
    QToolButton* btnObszary;
    QToolButton* btnTylkoAlarmowe;
    QToolButton* btnZakres;
    QPushButton* btnPostep;
    QPushButton* btnZamknij;
    QTabBar* TabSet1;

    // Builds the query pieces for the period and the sensors (PokazRejestracje's steps 3 to 7).
    void Ustaw(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);

    void FormActivate() override;
    // The alarm-values condition.
    static QString WarunekAlarmowy();
    void TylkoAlarmoweClick();
    void TabSet1Change(int indeks);
    void ZakresClick();
    // The export into the named file after the period dialog (empty name: the save dialog asks).
    void EksportClick();
    void WydrukClick();
    void WykresClick();
    void ObszaryClick();
    void PostepClick();

    // The colour of a value cell (2 temperature, 3 humidity), invalid for the default.
    QVariant KolorWartosci(const WierszListy& w, int kolumna) const;
    // A value cell that holds a sentinel (no value, no channel) rather than a value: it is hidden.
    bool WartoscUkryta(const WierszListy& w, int kolumna) const;
    // Writes the rows as the export does.
    bool ZapiszEksport(const QString& plik, QString* powod = nullptr);

private:
    void ustawTytulyKolumn();
    void pokazPostep();
    // Sets the new period on the open query and the caption; false when cancelled.
    bool zmienZakres();
    QString warunekZakladki() const;
};

// Opens the readings list modally.
void PokazRejestracje(QStringList numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);
