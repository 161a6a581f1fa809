#pragma once
// Alarm switch-offs edited by the user: the weekly plan of a sensor group (intervals within a
// Monday-to-Sunday week, one on/off switch per group) and the single planned switch-off of a sensor.
// The switch-off check of the data modules only evaluates them.
//
// The plan is replaced in one transaction, so a failed insert keeps the old plan. An interval that
// runs over the end of the week (Sunday into Monday), or whose end lies before its start on the same
// day (past midnight), is stored as two rows that do not wrap: up to the end of Sunday and from the
// start of Monday; the check knows only intervals whose start day is not after their end day.

#include "zakresdat.h"

#include <QDateTime>
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

// One interval of the planner, as dates of the week shown: their wall-clock fields count (a cell in
// the hour the clock skips is a date-time Qt holds as invalid, with its fields).
struct WylaczenieWPlanie {
    QDateTime start;
    QDateTime koniec;
    QString opis;
};

// One stored row of PLAN_WYL_AL: weekdays 0 Monday .. 6 Sunday and times of day.
struct WierszPlanu {
    int dzienS = 0;
    int dzienE = 0;
    QTime od;
    QTime do_;
    QString opis;
    bool operator==(const WierszPlanu&) const = default;
};

// The rows of one interval, counted from the Monday of the week shown.
std::vector<WierszPlanu> WierszeWylaczenia(const QDate& poniedzialek, const WylaczenieWPlanie& w);

// "Planowanie wyłączeń".
class TFGrafikWylaczen : public QDialog {
    Q_OBJECT
public:
    explicit TFGrafikWylaczen(QWidget* rodzic = nullptr);

    int nr_grupy = 0;
    QDate Data_Start;                     // the Monday of the current week
    std::vector<WylaczenieWPlanie> appman;  // the intervals held in memory
    QTableWidget* JvTFDays1;              // 7 day columns, half-hour rows
    QTableWidget* ListaWylaczen;          // the intervals; its current row is the selected one
    QCheckBox* CheckBox1;                 // "Plan aktywny"
    QComboBox* DzienOd;
    QTimeEdit* GodzOd;
    QComboBox* DzienDo;
    QTimeEdit* GodzDo;
    QLineEdit* EditOpis;
    QPushButton* btnDodaj;  // "Dodaj wyłączenie"
    QPushButton* btnUsun;   // "Usuń wyłączenie"
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    // Reads the group's plan into the view.
    void Wczytaj(int grupa);
    void DodajClick();
    void UsunClick();
    void OKClick();
    // Replaces the group's rows; false (old plan kept) when any statement failed.
    bool Zapisz();
    // The selected interval, -1 when none.
    int Wybrane() const;
    void Wybierz(int i);

private:
    void odswiez();
    void zmianaEdycji();
    bool wypelnianie_ = false;
};

void PokazPlanowanieWylaczen(int nr_grupy);

// "Planowane wyłączenie czujnika": the date-range picker with the sensor's name above and a
// description below; its check refuses a missing date or an end before the start.
class Tfplanowanewylaczenie : public TFWybor {
    Q_OBJECT
public:
    explicit Tfplanowanewylaczenie(QWidget* rodzic = nullptr);
    QLabel* LabelNazwa;
    QPlainTextEdit* MemoOpis;  // at most 200 characters
};

// Cuts a date-time to whole minutes.
QDateTime DoMinuty(const QDateTime& t);
// True when the user confirmed; start, end and description then hold the new values. On cancel the
// description is unchanged and start and end are only cut to whole minutes.
bool PokazPlanowaneWylaczenie(QDateTime& start, QDateTime& koniec, const QString& nazwa, QString& opis);

// The tile command "Planowane wyłączenie alarmów": proposes the sensor's stored switch-off, or the
// next hour when none is stored or it is over; a confirmed window is stored on the sensor and, when
// the HACCP book is kept, entered there.
void PlanowaneWylaczenieCzujnika(int nr, const QString& nazwa, bool zapisywacHACCP);
