#pragma once
// "Odczyt rejestracji": the window that downloads, on request, the records kept by a controller (QVDL,
// QVSA, KRD, FEROX 02/50, ZQ, FEROX-70, Omnibloc) and stores them. The work runs on a worker with its own database
// connection; the window shows the progress and the messages. Alone it reports a failure in a message
// box that names what failed (the device, the database or the dump file) and how many recordings were
// stored; in a run over all controllers (FWszystkie) it shows no box, lists each failed controller
// with what failed and closes itself at the end.

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class WatekOdczytuRejestracji;

// True while a download window exists (the main window's watchdog does not restart polling meanwhile).
extern std::atomic<bool> JestOknoOdczytuRejestracji;

class TFOdczytQVDL : public QDialog {
    Q_OBJECT
public:
    // centralki: the controllers in turn (one, or every one of a run over all); -1 alone is the file
    // mode, which reads nothing. nazwaBazy: the connection string of the worker's own connection.
    TFOdczytQVDL(QVector<int> centralki, bool start, bool FWszystkie, QString nazwaBazy, QWidget* rodzic = nullptr);
    ~TFOdczytQVDL() override;

    // The controller's type: types downloaded as a whole (3, 5, 6, 10, 12) hide the sensor counter.
    void UstawTyp(int typ);

    void StartClick();
    void StopClick();
    void ZamknijClick();

    bool czytanie() const { return czytanie_; }
    // The worker runs.
    bool pracuje() const { return watek_ != nullptr; }
    // What the window was opened for: its controllers, their type, whether it starts at once and
    // whether it is part of a run over all controllers.
    QVector<int> centralki() const { return centralki_; }
    int typ() const { return typ_; }
    bool startOdRazu() const { return start_; }
    bool wszystkie() const { return FWszystkie_; }
    // Controllers reported without communication in this window.
    QStringList brakKomunikacji() const { return brakKomunikacji_; }

    QLabel* LabelCzujniki;
    QLabel* Label3;  // sensors done / in all
    QProgressBar* Gauge1;
    QLabel* Label4;  // records done / in all
    QProgressBar* Gauge2;
    QLabel* LabelStanu;
    QPushButton* ButtonStart;
    QPushButton* ButtonStop;
    QPushButton* ButtonZamknij;
    QTimer* Timer1;

protected:
    void reject() override;

private:
    void poWynikuCentralki(int nr, int wynik, int zapisane, bool bladPliku);
    void poZakonczeniu();
    void zatrzymajPracownika();

    QVector<int> centralki_;
    bool start_;
    bool FWszystkie_;
    QString nazwaBazy_;
    int typ_ = -1;
    bool czytanie_ = false;
    bool zamknij_ = false;
    QStringList brakKomunikacji_;
    WatekOdczytuRejestracji* watek_ = nullptr;
};

// Opens the window for one controller modally and frees it; typ is the controller's type.
void PokazOdczytRejestracji(int nr_centralki, bool start, int typ, bool FWszystkie, const QString& nazwaBazy);
// The run over several controllers in one window: started at once, no message boxes.
void PokazOdczytRejestracjiWszystkich(const QVector<int>& centralki, const QString& nazwaBazy);
