/*
 * Edits a single device parameter in a modal window that holds four editors and shows one.
 * Przygotuj looks up the rule for the device kind and parameter, stores it in regula_ and fills
 * the matching editor; Przyjmij and Odczytaj later branch on the same rule, so Przygotuj has to
 * run first. Przyjmij guards the save button, and Odczytaj converts the editor's content back to
 * the stored form. EdytujParametr runs these steps and changes the caller's variables only after
 * an accepted save.
 */
#include "edycjaparametru.h"

#include "edycjeliczbowe.h"
#include "komunikaty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TFEdycjaParametru::TFEdycjaParametru(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Edycja parametru"));
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    Label2 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    IntEdit1 = new TIntEdit(this);
    FloatEdit1 = new TFloatEdit(this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(ObrazyParametrow::DlugoscKoduZQ);
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Label1);
    uklad->addWidget(Label2);
    uklad->addWidget(ComboBox1);
    uklad->addWidget(IntEdit1);
    uklad->addWidget(FloatEdit1);
    uklad->addWidget(Edit1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonAnuluj);
    uklad->addLayout(przyciski);

    connect(ButtonZapisz, &QPushButton::clicked, this, [this] {
        // A refused number leaves the window open and wynik false; wynik is what EdytujParametr
        // tests afterwards.
        if (!Przyjmij()) return;
        wynik = true;
        accept();
    });
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TFEdycjaParametru::Przygotuj(int indeks, int wartosc, const QString& tekst, int rodzaj) {
    regula_ = RegulaEdycjiParametru(rodzaj, indeks);
    ComboBox1->clear();
    Edit1->hide();
    switch (regula_.rodzaj) {
    case RodzajEdytora::Lista:
        ComboBox1->addItems(TekstyListy(rodzaj, indeks, regula_.ile));
        // A stored value outside the list selects nothing (-1) instead of passing for some other
        // entry; Odczytaj then leaves it unchanged.
        ComboBox1->setCurrentIndex(wartosc >= 0 && wartosc < regula_.ile ? wartosc : -1);
        break;
    case RodzajEdytora::Calkowita:
        // A stored value outside the limits is shown clamped.
        IntEdit1->setMinValue(regula_.min);
        IntEdit1->setMaxValue(regula_.max);
        IntEdit1->setValue(std::clamp(wartosc, regula_.min, regula_.max));
        break;
    case RodzajEdytora::Dziesiate:
        FloatEdit1->setIncludeBounds(true);
        // The rule's limits are in tenths while the field works in whole units: a limit of -300
        // becomes -30.0.
        FloatEdit1->setMinValue(regula_.min / 10.0);
        FloatEdit1->setMaxValue(regula_.max / 10.0);
        FloatEdit1->setValue(std::clamp(wartosc, regula_.min, regula_.max) / 10.0);
        break;
    case RodzajEdytora::Tekst: Edit1->setText(tekst.left(ObrazyParametrow::DlugoscKoduZQ)); break;
    }
    // Visibility follows the rule for all four editors, so a second call of Przygotuj also hides
    // the editor used before.
    ComboBox1->setVisible(regula_.rodzaj == RodzajEdytora::Lista);
    IntEdit1->setVisible(regula_.rodzaj == RodzajEdytora::Calkowita);
    FloatEdit1->setVisible(regula_.rodzaj == RodzajEdytora::Dziesiate);
    Edit1->setVisible(regula_.rodzaj == RodzajEdytora::Tekst);
    Label1->setText(NazwaParametru(rodzaj, indeks));
    Label2->clear();
}

bool TFEdycjaParametru::Przyjmij() {
    // What the user typed is taken as it stands or refused: a number cut to the limits, or a 0 read
    // from a text that is no number, would reach the device as if typed.
    const QString nazwa = Label1->text();
    switch (regula_.rodzaj) {
    case RodzajEdytora::Calkowita: return IntEdit1->WartoscDoZapisu(nazwa).has_value();
    case RodzajEdytora::Dziesiate: return FloatEdit1->WartoscDoZapisu(nazwa).has_value();
    case RodzajEdytora::Lista:
    case RodzajEdytora::Tekst: return true;
    }
    return true;
}

void TFEdycjaParametru::Odczytaj(int& wartosc, QString& tekst) {
    switch (regula_.rodzaj) {
    case RodzajEdytora::Calkowita:
        // Without a valid number the caller's value stays as it was.
        if (const std::optional<int> v = IntEdit1->WartoscDoZapisu()) wartosc = *v;
        break;
    // A typed 21.5 becomes 215. The clamp works on long long, so the value is within the limits
    // before it is narrowed to int.
    case RodzajEdytora::Dziesiate:
        // Within the limits in the field's units; times 10 it stays within them in tenths.
        if (const std::optional<double> v = FloatEdit1->WartoscDoZapisu())
            wartosc = int(std::clamp<long long>(DziesiateZLiczby(*v), regula_.min, regula_.max));
        break;
    case RodzajEdytora::Lista:
        // Nothing chosen keeps the old value rather than storing -1.
        if (ComboBox1->currentIndex() >= 0) wartosc = ComboBox1->currentIndex();
        break;
    case RodzajEdytora::Tekst: tekst = Edit1->text().left(ObrazyParametrow::DlugoscKoduZQ); break;
    }
}

bool EdytujParametr(int indeks, int& wartosc, QString& tekst, int rodzaj) {
    TFEdycjaParametru okno;
    okno.Przygotuj(indeks, wartosc, tekst, rodzaj);
    WykonajModalnie(okno);
    // Closing without an accepted save leaves wartosc and tekst untouched.
    if (!okno.wynik) return false;
    okno.Odczytaj(wartosc, tekst);
    return true;
}
