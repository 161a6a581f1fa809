#pragma once
// The common frame of the small edit dialogs of the notification settings: the two tool buttons
// "Zapisanie zmian" and "Zamknij", the flag of an edit changed since filling, the question before
// leaving with unsaved changes, and closing after a save only when the write succeeded.

#include <QDialog>
#include <QVariant>

class QToolButton;
class QVBoxLayout;

class OknoEdycji : public QDialog {
    Q_OBJECT
public:
    explicit OknoEdycji(QWidget* rodzic = nullptr);

    QToolButton* btnZapisz;
    QToolButton* btnZamknij;
    bool bylazmiana = false;

    // Writes the edited row; true when it was written (or nothing needed writing).
    virtual bool Zapisz() = 0;
    void ZapiszClick();
    void ZamknijClick();
    // Every way of closing without saving asks first when an edit changed.
    void reject() override;

protected:
    QVBoxLayout* uklad() const { return uklad_; }
    // Any later change of the widget's text sets the flag.
    void sledz(class QLineEdit* edycja);

private:
    QVBoxLayout* uklad_;
};

namespace PomocPowiadomien {
// The largest number + 1 of a "select max(...) as maks" (1 for an empty table).
int NastepnyNumer(const QString& sql);
// The number in a field of a list row (0 when there is none).
inline int Numer(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
}  // namespace PomocPowiadomien
