#pragma once
// The two standard message boxes of the whole program: information ("Pavona soft") and the Yes/No
// question ("PAVONA-SOFT", buttons "Tak" and "Nie"). Both stay on top and size themselves to the
// text, within the screen: a text too wide is broken into lines, one still too tall scrolls. Tests
// install a hook that answers instead of a person, so no test blocks on a modal box.

#include "oknanaekranie.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

enum class RodzajOkna { Informacja, Pytanie };

inline constexpr int OdpowiedzTak = 6;
inline constexpr int OdpowiedzNie = 7;

// The hook gets the kind, caption and text; its result is the answer of a question (ignored for
// information boxes).
using HakOkien = std::function<int(RodzajOkna, const QString& tytul, const QString& tekst)>;
void UstawHakOkien(HakOkien hak);

// Every modal window of the shared routines (the boxes when no box hook answers them, the date-range
// picker, the text prompt) runs through WykonajModalnie. With this hook set the window is laid out
// and handed to the hook instead of being shown: the hook fills it in or presses its buttons and
// returns the window's result (QDialog::Accepted or Rejected).
using HakDialogow = std::function<int(QDialog& okno)>;
void UstawHakDialogow(HakDialogow hak);
int WykonajModalnie(QDialog& okno);

// Set while the program ends on a stop signal of the system: modal windows that would ask before
// closing (an unfinished wizard) close without asking, since nobody is there to answer. The boxes
// below are then not shown: their text goes to the system log ("RaportSystem.txt"), and a question
// is answered "Nie", as a box closed otherwise is. A close asked by the user keeps its boxes. The same
// holds for any other close the program makes by itself (the night optimisation): `przyczyna` then
// names it in the log line.
void UstawKoniecProgramu(bool koniec, const QString& przyczyna = QStringLiteral("na sygnał"));
bool KoniecProgramu();

void PokazInfo(const QString& tekst);
// Returns 6 for "Tak", 7 for "Nie" or when the box is closed otherwise. The three numbers are
// accepted for the callers' sake and ignored.
int16_t ZadajPytanie(const QString& tekst, uint8_t a = 0, uint16_t b = 0, uint32_t c = 0);

// The information box with the caller's caption (PokazInfo passes "Pavona soft").
void PokazKomunikat(const QString& tekst, const QString& tytul);
// The Yes/No box; the three numbers are ignored.
int16_t PokazPytanie(const QString& tekst, uint8_t a = 0, uint16_t b = 0, uint32_t c = 0);
// The plain message box with the application's name as caption and no icon (used where a window
// reports a wrong entry and stays open).
void PokazWiadomosc(const QString& tekst);

// A file the user asked to write that was not written whole (an earlier file of that name stays as it
// was): the box names it and gives the system's reason.
QString TekstNieZapisanoPliku(const QString& plik, const QString& powod);
void PokazNieZapisanoPliku(const QString& plik, const QString& powod);

// The text of the box when a controller does not answer.
QString TekstBrakuKomunikacji();
// The text of the box when a radio controller's routes were never read into the database: the
// commands of the controller window that read and store them.
QString TekstTrasNieOdczytanych();

// Information box: the text and one "OK" button, laid out around the text.
class TMymessageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TMymessageDlg(QWidget* rodzic = nullptr);
    // Sets the text and sizes the window and its controls to it.
    void UstawTekst(const QString& tekst);

    QLabel* Label1;
    QPushButton* Button1;

private:
    void Button1Click();
};

// Yes/No box: "Tak" gives 6, "Nie" and any other way of closing give 7.
class TFMyMessageDLG : public QDialog {
    Q_OBJECT
public:
    explicit TFMyMessageDLG(QWidget* rodzic = nullptr);
    void UstawTekst(const QString& tekst);

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* button2;
    int16_t wynik;

private:
    void Button1Click();
    void Button2Click();
};

// Both boxes and the non-modal notice show CR, LF and CR LF line breaks as line breaks.
QString TekstEtykiety(const QString& tekst);
// Places a window in the middle of the primary screen.
void WysrodkujNaEkranie(QWidget& okno);
