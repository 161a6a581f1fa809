#pragma once
// The archiving program's settings window ("hoardkit /K", opened from the monitoring program's menu
// "Ustawienia automatycznego archiwum"): the four keys of "hoardkit.ini". A thin view over
// ArchiwumAutomatyczne::Ustawienia.

#include <QDialog>

class QCheckBox;
class QLabel;
class QDateEdit;
class QPushButton;
class QSpinBox;

class TFUstawieniaArchiwum : public QDialog {
    Q_OBJECT
public:
    explicit TFUstawieniaArchiwum(QWidget* rodzic = nullptr);

    // "Zapisz": writes the four keys and closes the window; a file that cannot be written is reported
    // with the reason and the window stays open.
    void Zapisz();

    QCheckBox* CheckAktywne;    // "AutomaticArchiveActive"
    QSpinBox* SpinMiesiace;     // "monthArchive"
    QSpinBox* SpinDzien;        // "ArchiveDay"
    QDateEdit* DataOstatniego;  // "LastArchive"; its lowest date stands for "none" (0)
    QPushButton* ButtonZapisz;
    QPushButton* ButtonAnuluj;
    // Shown when the file is there but cannot be read: the window then shows the defaults it could not
    // replace, says so, and "Zapisz" is off, so they are never written over the file.
    QLabel* LabelNieczytelny;
};

// Creates the window with the stored settings and shows it modally; a stop signal of the system ends
// its loop (the program guard's default end), which closes it without saving. The window's result.
int PokazUstawieniaArchiwum();
