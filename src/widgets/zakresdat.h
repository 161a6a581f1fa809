#pragma once
// The date-range picker "Wybór zakresu": start and end, each a date and a time to the minute. The
// range pickers of the lists and of the configuration windows derive from TFWybor and replace its
// check of the "OK" button (Button1Click).

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

class QDateEdit;
class QTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ZakresDat {
// The zero date (day 0, 30 December 1899) that an empty date field holds.
QDate zerowaData();
// Date and time joined, seconds and milliseconds dropped.
QDateTime polacz(const QDate& data, const QTime& czas);
// A date and a time of day are set: also for a time inside the hour the clock skips in spring, which
// Qt holds invalid.
bool maPola(const QDateTime& chwila);
QDateTime doMinuty(const QDateTime& chwila);  // a null moment stays null
// Both dates set and the end (date 2 with time 2) not before the start.
bool poprawny(const QDate& data1, const QTime& czas1, const QDate& data2, const QTime& czas2);
}  // namespace ZakresDat

class TFWybor : public QDialog {
    Q_OBJECT
public:
    explicit TFWybor(QWidget* rodzic = nullptr);

    // Shows the date and time of both moments in the fields (a null moment shows the zero date).
    void UstawZakres(const QDateTime& od, const QDateTime& do_);
    QDateTime Od() const;
    QDateTime Do() const;

    QGroupBox* GroupBox1;
    QLabel* Label1;  // "Od:"
    QLabel* Label2;  // "Do:"
    QDateEdit* DateEdit1;
    QTimeEdit* DateTimePicker1;
    QDateEdit* DateEdit2;
    QTimeEdit* DateTimePicker2;
    QPushButton* Button3;  // the visible "OK"
    QPushButton* Button1;  // hidden, closes with OK
    QPushButton* Button2;  // "Anuluj"

protected:
    // The check behind the visible "OK": a valid range presses the hidden Button1, otherwise
    // "Błędny zakres dat" is shown and the window stays open.
    virtual void Button1Click();
};

// Presets the start from od and the end from the current moment, both cut to the minute (do_ takes
// that value also when the window is cancelled). True on OK, with the chosen range in od and do_.
bool PokazWyborZakresu(QDateTime& od, QDateTime& do_, const QString& tytul);
