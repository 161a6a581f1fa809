#pragma once
// Alarm areas: the stretches of a sensor's readings around a point picked on its chart, listed for a
// period (an area is listed when it ends inside the period, starts inside it or covers it) and
// described in a small editor. Both work on the live table or on an archive kept in the database.

#include "listabazowa.h"

#include <QDateTime>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Obszary alarmowe".
class TFListaObszarow : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFListaObszarow(QWidget* rodzic = nullptr);
    QDateTime Fdata_od, Fdata_do;
    int FNrArch = 0;
    bool FArch = false;
    QToolButton* btnEdycja;      // "Edycja opisu"
    QToolButton* btnRejestracje; // "Wykaz rejestracji w obszarze alarmowym"
    QToolButton* btnWykres;      // "Wykres"
    QToolButton* btnWydruk;      // "Wydruk obszaru"
    QPlainTextEdit* MemoOpis;    // the current area's description, read-only

    // The query for the sensors (numbers as text, one per entry; an entry that is no number counts as
    // 0), the archive and the period.
    void Ustaw(const QStringList& czujniki, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);
    void EdycjaClick();
    void RejestracjeClick();
    void WykresClick();

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
};

void PokazObszaryAlarmowe(QStringList czujniki, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_);

// "Opis obszaru alarmowego".
class TFOpisObszaru : public QDialog {
    Q_OBJECT
public:
    explicit TFOpisObszaru(QWidget* rodzic = nullptr);
    int nrC = 0;
    QDateTime czasS;
    int FnrArch = 0;
    bool FArch = false;
    QLabel* LabelCzujnik;
    QLabel* LabelOd;
    QLabel* LabelDo;
    QPlainTextEdit* MemoOpis;  // at most 500 characters
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;

    void Wczytaj();
    // Writes the description (an error is swallowed) and closes.
    void ZapiszClick();
};

void PokazOpisObszaru(int nr, int archiwum, bool arch, const QDateTime& start);
