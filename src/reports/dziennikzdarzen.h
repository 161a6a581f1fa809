#pragma once
// The event log viewer (ZDARZENIA with the user's last name and the event's text, exported as a
// TAB-separated text file) and the HACCP book (KSIEGA_HACCP: entries the system writes on alarm
// conditions, described by users; entries without a description in red and listable alone).

#include "listabazowa.h"

#include <QDateTime>

class QPlainTextEdit;
class QPushButton;

class TFpodgladzdarzen : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TFpodgladzdarzen(QWidget* rodzic = nullptr);
    QToolButton* btnEksport;
    void EksportClick();
    // Writes the grid's columns and rows into the file; false when it cannot be written.
    bool ZapiszSiatkeDoPliku(const QString& plik, QString* powod = nullptr);
};

void PokazPodgladZdarzen(const QDateTime& od, const QDateTime& do_);

class TflistaHACCP : public TFCustomForm1 {
    Q_OBJECT
public:
    explicit TflistaHACCP(QWidget* rodzic = nullptr);
    QDateTime data_od, data_do;
    QToolButton* btnDrukuj;
    QToolButton* btnZmienOpis;
    QToolButton* btnTylkoNieopisane;
    QLabel* lOpis;

    void FormShow() override;
    void ZmienOpisClick();
    void TylkoNieopisaneClick();

private:
    void trybOkresu();
};

void PokazKsiegeHACCP(const QDateTime& od, const QDateTime& do_);

class TfOpishacap : public QDialog {
    Q_OBJECT
public:
    explicit TfOpishacap(QWidget* rodzic = nullptr);
    QPlainTextEdit* Memo1;
    QPushButton* btnZapisz;
    QPushButton* btnAnuluj;
};

// The description dialog: true with the new text after "Zapisz".
bool EdytujOpisHACCP(QString& tekst);
