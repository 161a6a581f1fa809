#pragma once
// The small windows of the maintenance: the configuration backup's progress window (save or restore,
// closing itself when done), the prompt that the database has not been optimised, and a network
// client's modal wait while the server optimises the database. Thin views over TKopiaKonfiguracji,
// Konserwacja and OczekiwanieOptymalizacji.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>

class PolaczenieBazy;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TDMbazy;
class TUrlLabel;
class OczekiwanieOptymalizacji;

// The configuration backup window: the table and row at hand and a bar of the rows.
class TFTransmisja : public QDialog {
    Q_OBJECT
public:
    TFTransmisja(PolaczenieBazy& baza, bool tworz, QWidget* rodzic = nullptr);

    // Runs the backup or the restore (the window's one-shot timer calls it) and closes the window.
    // A backup error is shown and leaves the window open; at the end on a stop signal it is logged
    // and the window closes.
    void Wykonaj();

    bool tworz;
    QLabel* Label1;
    QLabel* Label2;  // hidden: "Wysyłanie" or "Odbieranie"
    QProgressBar* Gauge1;
    // The hold of polling around a restore.
    std::function<void()> wstrzymajPrzepytywanie;
    std::function<void()> wznowPrzepytywanie;

protected:
    void showEvent(QShowEvent* zdarzenie) override;

private:
    PolaczenieBazy& baza_;
    bool uruchomiono_ = false;
};

// Creates the window, shows it modally and frees it. The restore holds polling through the two
// functions, when given.
void PokazTransmisjeKonfiguracji(PolaczenieBazy& baza, bool tworz, const std::function<void()>& wstrzymaj = {},
                                 const std::function<void()>& wznow = {});

// The prompt "the database was not optimised today", kept for the whole run and only shown and hidden.
class TFormInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget* rodzic = nullptr);

    // Sets the kind and its text and places the window near the top-right corner of the main window
    // (its top panel's height and client width); shows it when `pokaz`.
    void Przygotuj(int rodzaj, bool pokaz, int wysokoscPanelu, int szerokoscOkna);

    int Tag = 0;
    QPlainTextEdit* Memo1;
    TUrlLabel* UrlLabel1;  // "Wykonaj"
    TUrlLabel* UrlLabel2;  // "Zamknij"
    // The main window's close for an optimisation.
    std::function<void()> optymalizuj;
};

// The modal wait "Oczekiwanie na serwer" of a network client; it cannot be closed by the user (the
// end on a stop signal closes it).
class TfOczekiwanieopty : public QDialog {
    Q_OBJECT
public:
    explicit TfOczekiwanieopty(TDMbazy& dm, QWidget* rodzic = nullptr);
    ~TfOczekiwanieopty() override;

    QProgressBar* ProgressBar1;
    QTimer* Timer1;         // 200 ms after the show: disconnect and answer
    QTimer* Timersprawdz;   // every 2 seconds: look at the registry
    OczekiwanieOptymalizacji& oczekiwanie() { return *oczekiwanie_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void sprawdz();
    std::unique_ptr<OczekiwanieOptymalizacji> oczekiwanie_;
};

void PokazOczekiwanieNaSerwer(TDMbazy& dm, QWidget* rodzic = nullptr);
