#pragma once
// "Tworzenie danych diagnostycznych": reads the internal state of a radio controller and of its
// active radio sensors and writes it as hexadecimal dumps into "diagn.txt" beside the program, then
// offers to open an e-mail to the support in the user's mail program.

#include "oknowymiany.h"
#include "ramkaurzadzenia.h"

#include <QFile>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

// The dump runs as one exchange beside the window; its progress comes back to the bar as it goes, and
// "Stop" or a close ends it between two reads.
class TFdaneDiagnostyczne : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFdaneDiagnostyczne(QWidget* rodzic = nullptr);

    // "Start" (caption "Stop" while a dump runs) and "Zamknij".
    void StartClick();
    void ZamknijClick();
    void TworzDaneDiagnostyczne();
    // Closing the window in any way ends a running dump at its next step.
    void reject() override;

    int nr_centralki = 0;
    bool wyszukiwanie = false;
    // The flash read-out's length and the pause before each of its reads.
    int IleOdczytowFlash = 2048;
    int OdstepOdczytowMs = 100;

    QProgressBar* Postep;
    QPushButton* ButtonStart;
    QPushButton* ButtonZamknij;

private:
    void wpis(const QString& linia);
    void zrzut(const QByteArray& odpowiedz);
    // Writes the dump gathered so far (a dump cut short as far as it came) as the whole "diagn.txt",
    // once a run; false, said in a box with the file and the reason, when it was not written.
    bool zapiszPlik();
    void zakoncz();
    void UsunStaryZip();

    QByteArray tresc_;
    bool doZapisu_ = false;
    // What the exchange looks at between reads: the dump goes on.
    std::atomic<bool> dalej_{false};
};

void PokazDaneDiagnostyczne(int nrCentralki);
