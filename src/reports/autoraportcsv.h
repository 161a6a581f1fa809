#pragma once
// The daily CSV report of a sensor group: its settings (make it, the hour from which it is due, the
// hours back it covers, the address) in the group row, edited in "Ustawienia automatycznego raportu
// CSV", and the scheduler's check that makes a due report: it writes the group's readings of the
// period (every sample) to an attachment of its own, writes the e-mail task with it, and only then
// marks the day done in "naprawa.ini" (section "Opcje", key "LastCSV" + group number, the day number).
// A group's earlier report files are deleted then, unless a task in the mail queue still names one
// (or the queue cannot be read). A report is made at most once per calendar day, at the first check at
// or after its hour; a day missed is not made up. Only a direct-mode workstation makes reports. A file
// that cannot be written leaves the day open, so every later check tries again; it is said once per
// report and reason, in the system log and by an entry of the notification panel that stays until the
// group's report is written.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfUstawAutoCSV : public QDialog {
    Q_OBJECT
public:
    explicit TfUstawAutoCSV(QWidget* rodzic = nullptr);
    int FNR_GRUPY = 0;
    QCheckBox* CheckBox1;   // "Tworzyć automatycznie raport CSV"
    QSpinBox* SpinOd;       // hour 0..23
    QSpinBox* SpinIle;      // hours back
    QLineEdit* EditMail;    // at most 50 characters
    QPushButton* btnZapisz;
    QPushButton* btnZamknij;
    // Reads the group's settings into the controls.
    void ustaw();
    // Stores them (a failure is not reported) and closes.
    void ZapiszClick();
};

void PokazUstawieniaAutoCSV(int nrGrupy);

// Every group with the report on and an address.
void SprawdzAutomatyczneRaportyCSV();
// One group's check.
void SprawdzCzyRobiCraportCSV(int nr_grupy, int godzina, int ilegodzin, const QString& mail, const QString& nazwagr);
// The attachment of a group's report made on a day: "eksport" + group + "_" + yyyyMMdd + ".csv" beside
// the program.
QString PlikRaportuCSV(int nr_grupy, const QDate& dzien);

// Not a cycle between libraries: the entry stands for the mail queue, which the report tests read.
namespace UslugiRaportow {
// Writes the e-mail task with an attachment (address, subject, attachment path, body lines); true when
// the task file exists. Default: a task file of the main window's mail account.
extern std::function<bool(const QString& adres, const QString& temat, const QString& zalacznik, const QStringList& tresc)>
    MySendMessageAtt;
}  // namespace UslugiRaportow
