#pragma once
// The archive window "Archiwa": the list of archives and the commands on them: create (with or
// without removing the copied rows), the readings and alarm lists of an archive, delete, export to
// and import from the five-file set. A thin view over Tdmarchiwum and PlikiArchiwum.
//
// Creation, export and import run on a worker thread with a connection of their own; the window is
// disabled meanwhile and its progress bar follows the work. A failure is shown in a box.

#include "haczyk.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>

class PolaczenieBazy;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

// The list windows of an archive, connected by the program's assembly; until then nothing opens. The
// cycle it breaks: database -> reports (the readings and alarm lists), which links the database.
namespace UslugiArchiwum {
// Sensor numbers (text, one a line), archive number, archive mode 1, period.
extern Haczyk<void(const QStringList& czujniki, int archiwum, int tryb, const QDateTime& od, const QDateTime& do_)>
    PokazRejestracje;
// All sensors of the archive, archive number, archive mode 1, period.
extern Haczyk<void(int archiwum, int tryb, const QDateTime& od, const QDateTime& do_)> PokazListeAlarmow;
}  // namespace UslugiArchiwum

class TFArchiwa : public QDialog {
    Q_OBJECT
public:
    // Works on the program's main connection; its workers open their own on the same database.
    explicit TFArchiwa(PolaczenieBazy& baza, QWidget* rodzic = nullptr);
    ~TFArchiwa() override;

    // Re-reads the list ("select * from archiwum order by data_od").
    void OtworzListe();
    // The selected archive's number, or 0 when the list is empty.
    int WybraneArchiwum() const;

    void NoweArchiwum(bool usun);
    void RejestracjeClick();
    void UsunClick();
    void AlarmyClick();
    void EksportujArchiwum();
    void ImportujArchiwum();

    QToolButton* ToolButton1;  // "Tworzenie nowego archiwum"
    QToolButton* ToolButton2;  // "Wykaz rejestracji z archiwum"
    QToolButton* ToolButton3;  // "Usuń archiwum"
    QToolButton* ToolButton4;  // "Wykaz alarmów z archiwum"
    QToolButton* ToolButton5;  // "Eksportuj do pliku"
    QToolButton* ToolButton6;  // "Import z pliku"
    QTableWidget* DBGrid1;
    QCheckBox* CheckBox1;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // "Zamknij"

private:
    // Runs `praca` on a worker with its own connection to the database, the window disabled and the
    // progress bar fed from the worker, and waits for it while events run.
    void wTle(const std::function<void(PolaczenieBazy& polaczenie)>& praca);
    void ustawPostep(int pozycja, int maksimum);
    QDateTime poczatek(int nr) const;

    PolaczenieBazy& baza_;
};

// Creates the window on the connection, shows it modally and frees it.
void PokazArchiwa(PolaczenieBazy& baza, QWidget* rodzic = nullptr);
