/*
 * Edits and stores the header and footer texts of printouts, reads them back, and asks for a
 * date-time range with a report kind. The texts are plain in the editors and RTF in the database,
 * with TekstRtf converting both ways. PokazUstawieniaWydruku reads the stored row, notes in
 * jestRekord whether there was one and fills the editors; on saving, Zapisz chooses update or
 * insert by that flag. That function and CzytajNaglowekWydruku use the same named query, so each
 * closes it before opening and again after reading.
 */
#include "naglowkiwydruku.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "tekstrtf.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TFWydruki::TFWydruki(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    setWindowFlags(Qt::Tool);
    auto* uklad = new QVBoxLayout(this);
    const QFont arial(QStringLiteral("Arial"), 8);
    uklad->addWidget(new QLabel(QStringLiteral("Nagłówek wydruku"), this));
    RichEditNaglowek = new QPlainTextEdit(this);
    RichEditNaglowek->setFont(arial);
    uklad->addWidget(RichEditNaglowek);
    uklad->addWidget(new QLabel(QStringLiteral("Stopka wydruku"), this));
    RichEditStopka = new QPlainTextEdit(this);
    RichEditStopka->setFont(arial);
    uklad->addWidget(RichEditStopka);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(btnZapisz);
    dol->addWidget(btnAnuluj);
    uklad->addLayout(dol);
    connect(btnZapisz, &QPushButton::clicked, this, &TFWydruki::ZapiszClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 360);
}

// Needs jestRekord set beforehand, since it alone decides between update and insert. Both
// statements use the same three parameter names, so one set of bindings serves either of them.
bool TFWydruki::Zapisz() {
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    jestRekord ? QStringLiteral("update wydruki set naglowek = :N, stopka = :S where nr = :NR")
                               : QStringLiteral("insert into wydruki (nr, naglowek, stopka) values (:NR, :N, :S)"));
    try {
        // The row of an existing table is the first one; a new one is number 1.
        int nr = 1;
        if (jestRekord) {
            // The update addresses its row by number, which the window does not keep, so it is
            // looked up here; with no row found nr stays 1.
            ZapytanieBazy p(DMbazy->IBTransactionEdit(), QStringLiteral("select first 1 nr from wydruki"));
            p.otworz();
            if (!p.eof()) nr = p.pole(0).toInt();
            p.zamknij();
        }
        q.ustawParametr(QStringLiteral("NR"), nr);
        // The RTF bytes become text one character per byte through Latin-1, and the toLatin1 on
        // reading gives the same bytes back.
        q.ustawParametr(QStringLiteral("N"), QString::fromLatin1(TekstRtf::zapisz(RichEditNaglowek->toPlainText())));
        q.ustawParametr(QStringLiteral("S"), QString::fromLatin1(TekstRtf::zapisz(RichEditStopka->toPlainText())));
    } catch (const BladBazy&) {
        // Only errors of the look-up and the binding end here; the statement itself runs in
        // WykonajZapis, whose result is returned.
        DMbazy->IBTransactionEdit().wycofajPoBledzie();
        return false;
    }
    return DMbazy->WykonajZapis(q);
}

void TFWydruki::ZapiszClick() {
    Zapisz();
    accept();
}

void CzytajNaglowekWydruku(QString& naglowek, QString& stopka) {
    // Cleared first, so a caller's earlier texts do not survive when there is no stored row.
    naglowek.clear();
    stopka.clear();
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qParamWydruku"));
    q.zamknij();
    q.otworz();
    if (!q.eof()) {
        naglowek = TekstRtf::czytaj(q.pole(QStringLiteral("NAGLOWEK")).toString().toLatin1());
        stopka = TekstRtf::czytaj(q.pole(QStringLiteral("STOPKA")).toString().toLatin1());
    }
    q.zamknij();
}

void PokazUstawieniaWydruku() {
    TFWydruki okno;
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qParamWydruku"));
    q.zamknij();
    q.otworz();
    // Tells Zapisz whether there is a row to update; a wrong value would send it to the wrong
    // statement.
    okno.jestRekord = false;
    if (!q.eof()) {
        okno.jestRekord = true;
        const auto tekst = [&](const char* pole) {
            // The two encodings agree only for pure ASCII: "ł" is one replacement byte in Latin-1
            // but two bytes in UTF-8, so such a text is passed on as UTF-8 and keeps its letters.
            const QString t = q.pole(QLatin1String(pole)).toString();
            // Stored RTF is ASCII; anything else is taken as it stands.
            return TekstRtf::czytaj(t.toLatin1() == t.toUtf8() ? t.toLatin1() : t.toUtf8());
        };
        okno.RichEditNaglowek->setPlainText(tekst("NAGLOWEK"));
        okno.RichEditStopka->setPlainText(tekst("STOPKA"));
    }
    // Closed before the modal window runs, so the cursor is not held open while the user edits.
    q.zamknij();
    WysrodkujNaEkranie(okno);
    WykonajModalnie(okno);
}

Tfwyborraplicznik::Tfwyborraplicznik(QWidget* rodzic) : TFWybor(rodzic) {
    setWindowTitle(QStringLiteral("Wybór zakresu"));
    auto* grupa = new QGroupBox(QStringLiteral(" Typ raportu "), this);
    auto* siatka = new QGridLayout(grupa);
    RadioGroup1 = new QButtonGroup(this);
    const char* const pozycje[] = {"Zakres", "Miesięcznie ", "Tygodniowa", "Dziennie"};
    // The button's id is its position in the list, and rodzaj() returns that id, so reordering the
    // texts changes the result. The grid is two by two: item 2 lands in row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(pozycje[i]), grupa);
        RadioGroup1->addButton(r, i);
        siatka->addWidget(r, i / 2, i % 2);
    }
    RadioGroup1->button(0)->setChecked(true);
    if (auto* uklad = qobject_cast<QBoxLayout*>(layout())) uklad->insertWidget(0, grupa);
}

int Tfwyborraplicznik::rodzaj() const { return RadioGroup1->checkedId(); }

void Tfwyborraplicznik::ustawRodzaj(int r) {
    // An id without a button gives null, and the present choice then stays.
    if (auto* b = RadioGroup1->button(r)) b->setChecked(true);
}

void Tfwyborraplicznik::Button1Click() {
    const QDate zero = ZakresDat::zerowaData();
    const QDate d1 = DateEdit1->date(), d2 = DateEdit2->date();
    // Both dates must differ from the zero date and the range must pass ZakresDat::poprawny;
    // otherwise only the message appears and this handler leaves the window as it is.
    if (d1 != zero && d2 != zero && ZakresDat::poprawny(d1, DateTimePicker1->time(), d2, DateTimePicker2->time())) {
        Button1->click();
        return;
    }
    PokazWiadomosc(QStringLiteral("Błędny zakres dat"));
}

bool PokazWyborZakresuRaportu(QDateTime& od, QDateTime& do_, int& rodzaj) {
    // The caller's range is cut to whole minutes even when the window is then cancelled; rodzaj is
    // written only on acceptance, and its incoming value is not used, so the window starts at kind
    // 0.
    od = ZakresDat::doMinuty(od);
    do_ = ZakresDat::doMinuty(do_);
    Tfwyborraplicznik okno;
    okno.UstawZakres(od, do_);
    WysrodkujNaEkranie(okno);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    od = ZakresDat::doMinuty(okno.Od());
    do_ = ZakresDat::doMinuty(okno.Do());
    rodzaj = okno.rodzaj();
    return true;
}
