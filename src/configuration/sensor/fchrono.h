#pragma once
// "Chronologizacja": re-times the samples of a radio sensor's recorded pages (read back from its page
// file) from a chosen date on and stores them again in place of the sensor's readings and alarm rows
// from that date.
//
// Only the pages the sensor downloaded itself are used: a page of the file without the sensor's
// STRONY row is passed over, and where the file holds different copies of one page, the copy whose
// own sample times are those of the page's row is taken (none: the data is incomplete). So lines that
// another sensor left under the same key, or a file copied in from elsewhere, never become this
// sensor's readings.
//
// Everything that can refuse the job is checked before anything is deleted: the pages from the first
// page needed up to the newest must all be in the file and decode, the sensor must have a recording
// interval (samples are laid on its grid) and its memory a reference time. Only then are the old rows
// deleted and the pages stored, in one transaction committed once; a failed statement rolls all of
// it back and is reported, so the sensor keeps its readings.

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <vector>

class PolaczenieBazy;
class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;

struct TStrony {
    int nr_strony = 0;
    QByteArray strona;  // the page file line's 540 bytes
};

enum class WynikChronologizacji {
    Sukces,
    BrakKompletnychDanych,  // a page is missing from the file or does not decode
    BrakOdstepu,            // the sensor's recording interval is 0
    BrakCzasuOdniesienia,   // no reference time of the sensor's memory (row -1 of its pages)
    BrakCzujnika,
    BladZapisu,             // a statement failed: everything rolled back
};

// The whole job for sensor nr_czujnika from `start` on, on the given connection. postep (may be
// empty) gets the gauge's percentage after each stored page.
WynikChronologizacji Chronologizuj(PolaczenieBazy& baza, int nr_czujnika, const QDateTime& start,
                                   const std::function<void(int)>& postep = {});

class TfChrono : public QDialog {
    Q_OBJECT
public:
    explicit TfChrono(QWidget* rodzic = nullptr);

    void StartClick();

    int nr_czujnika = 0;
    int nr_w_centralce = 0;
    QDateTime start;
    QDateTime koniec;
    std::vector<TStrony> Strony;
    int nr_strony = 0;
    int maks_strona = 0;

    QLabel* LabelNumer;
    QDateTimeEdit* DataOd;
    QProgressBar* Gauge1;
    QPushButton* ButtonStart;
    QPushButton* ButtonZamknij;
};

void PokazChronologizacje(int nr_czujnika, int nr_w_centralce, const QDateTime& start, const QDateTime& koniec);
