/*
 * Shows the notification levels in a list and edits one level at a time in a small form. The list
 * window supplies its query, columns and buttons to the shared base form, and hands the selected
 * number to PokazPoziom, with -1 meaning a new level. The form takes that number in nr, fills its
 * fields in Wypelnij, and Zapisz inserts or updates according to the same value. After the form
 * closes, the list is queried again.
 */
#include "poziomypowiadomien.h"

#include "adresypowiadomien.h"
#include "dmbazy.h"
#include "edycjeliczbowe.h"
#include "komunikaty.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

Tflistpozala::Tflistpozala(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Lista poziomów"));
    btnszczegoly->hide();
    Editpolekluczowe = QStringLiteral("NR_POZIOMU");
    MemoPolaDoWyszukiwania = {QStringLiteral("NR_POZIOMU"), QStringLiteral("nazwapoz")};
    btnDodaj = dodajPrzycisk(QStringLiteral("Dodaj poziom"), [this] { DodajClick(); });
    btnEdytuj = dodajPrzycisk(QStringLiteral("Edytuj poziom"), [this] { EdytujClick(); });
    btnListaAdresow = dodajPrzycisk(QStringLiteral("Lista adresów"), [this] { ListaAdresowClick(); });
    // Stays hidden until ZmianaWiersza finds level 0 selected.
    btnListaAdresow->hide();
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same way as the edit button, so the refusal of level 0 in
    // EdytujClick covers both.
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this] { Chron([this] { EdytujClick(); }); });
    connect(this, &TFCustomForm1::zmianaWiersza, this, &Tflistpozala::ZmianaWiersza);

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from poziomy_alarmow ");
    frazaorder = QStringLiteral("order by nr_poziomu");
    const auto prawo = Qt::AlignRight | Qt::AlignVCenter;
    qryGrid->ustawKolumny({{QStringLiteral("NR_POZIOMU"), QStringLiteral("Nr poziomu"), {}, prawo, QStringLiteral("nr_poziomu")},
                           {QStringLiteral("NAZWAPOZ"), QStringLiteral("Nazwa poziomu"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("nazwapoz")},
                           {QStringLiteral("OPOZNIENIE"), QStringLiteral("Powiadomienie po (min)"), {}, prawo,
                            QStringLiteral("opoznienie")}});
    resize(520, 360);
}

void Tflistpozala::ZmianaWiersza() {
    const QVariant nr = pole(QStringLiteral("NR_POZIOMU"));
    // A null value means there is no level to act on. It must be tested separately because a null
    // QVariant converts to 0 and would pass for level 0.
    btnListaAdresow->setVisible(!nr.isNull() && nr.toInt() == 0);
}

void Tflistpozala::DodajClick() {
    PokazPoziom(-1);
    // Runs however the form was closed, since PokazPoziom does not tell whether anything was
    // saved.
    OdswiezSQl();
}

void Tflistpozala::EdytujClick() {
    const QVariant nr = pole(QStringLiteral("NR_POZIOMU"));
    // Stops when no row is selected and for level 0, whose number is below 1. Without the test, a
    // null number would open the form for level 0.
    if (nr.isNull() || nr.toInt() < 1) return;
    PokazPoziom(nr.toInt());
    OdswiezSQl();
}

// Passes 0 as the sensor number; the button leading here is visible only while level 0 is
// selected.
void Tflistpozala::ListaAdresowClick() { PokazAdresyCzujnika(0); }

void PokazListePoziomow() {
    Tflistpozala okno;
    WykonajModalnie(okno);
}

TFnowypoziom::TFnowypoziom(QWidget* rodzic) : OknoEdycji(rodzic) {
    setWindowTitle(QStringLiteral("Poziom"));
    auto* siatka = new QGridLayout;
    siatka->addWidget(new QLabel(QStringLiteral("Numer poziomu:"), this), 0, 0);
    EditNr = new QLineEdit(this);
    EditNr->setObjectName(QStringLiteral("EditNr"));
    // The number is the key of the row: it is proposed for a new level and fixed for an existing
    // one, so the user cannot type over it.
    EditNr->setReadOnly(true);
    EditNr->setStyleSheet(QStringLiteral("background-color: #c0c0c0"));
    siatka->addWidget(EditNr, 0, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa poziomu:"), this), 1, 0);
    EditNazwa = new QLineEdit(this);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    EditNazwa->setMaxLength(50);
    siatka->addWidget(EditNazwa, 1, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Powiadomienie po (min)"), this), 2, 0);
    EditOpoznienie = new TIntEdit(this);
    EditOpoznienie->setObjectName(QStringLiteral("EditOpoznienie"));
    siatka->addWidget(EditOpoznienie, 2, 1);
    uklad()->addLayout(siatka);
    sledz(EditNr);
    sledz(EditNazwa);
    sledz(EditOpoznienie);
    WysrodkujNaEkranie(*this);
}

// Reads nr, which the caller must have set before. A new level gets a proposed number and leaves
// the name and delay as constructed; an existing one is read by its number, and if its row is gone
// only the number is shown.
void TFnowypoziom::Wypelnij() {
    if (nr == -1) {
        EditNr->setText(QString::number(
            PomocPowiadomien::NastepnyNumer(QStringLiteral("select max(nr_poziomu) as maks from poziomy_alarmow"))));
    } else {
        EditNr->setText(QString::number(nr));
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from poziomy_alarmow where nr_poziomu= :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (!q.eof()) {
            EditNazwa->setText(q.pole(QStringLiteral("NAZWAPOZ")).toString());
            const QVariant o = q.pole(QStringLiteral("OPOZNIENIE"));
            // A delay missing in the database is shown as an empty field, so it can be told from a
            // stored 0.
            if (o.isNull()) EditOpoznienie->clear();
            else EditOpoznienie->setValue(o.toInt());
        }
    }
    // Cleared last, so that filling the fields does not count as an edit; Zapisz skips the update
    // while it is false.
    bylazmiana = false;
}

// The delay is checked before the choice between insert and update, so a refused text stops both,
// even when nothing else was changed.
bool TFnowypoziom::Zapisz() {
    // An empty delay is the edit's default value, 0; a text that is no whole number is refused (read as
    // 0 it would tell the level's addresses at once).
    const std::optional<int> wpisane = EditOpoznienie->WartoscDoZapisu(QStringLiteral("Powiadomienie po (min)"));
    if (!wpisane) return false;
    const int opoznienie = *wpisane;
    if (nr == -1) {
        // Uses the number shown to the user since the form was filled; it is not worked out again
        // at this point.
        const int numer = EditNr->text().toInt();
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into poziomy_alarmow (NR_POZIOMU,NAZWAPOZ,OPOZNIENIE) values (:NR,:NAZWA,:OPOZNIENIE)"));
        q.ustawParametr(QStringLiteral("NR"), numer);
        q.ustawParametr(QStringLiteral("NAZWA"), EditNazwa->text());
        q.ustawParametr(QStringLiteral("OPOZNIENIE"), opoznienie);
        if (!DMbazy->WykonajZapis(q)) return false;
        // From here on the form holds an existing level, so another save would update it instead
        // of inserting it twice. After a failed insert nr is still -1 and a retry inserts again.
        nr = numer;
        return true;
    }
    // Applies to existing levels alone: a new one is inserted even if the user changed no field.
    if (!bylazmiana) return true;
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("update poziomy_alarmow set NAZWAPOZ = :NAZWA,OPOZNIENIE =:OPOZNIENIE where NR_POZIOMU = :NR"));
    q.ustawParametr(QStringLiteral("NAZWA"), EditNazwa->text());
    q.ustawParametr(QStringLiteral("OPOZNIENIE"), opoznienie);
    q.ustawParametr(QStringLiteral("NR"), nr);
    return DMbazy->WykonajZapis(q);
}

void PokazPoziom(int nr) {
    TFnowypoziom okno;
    // The number must be set before Wypelnij, which decides by it between a new level and a stored
    // one.
    okno.nr = nr;
    okno.Wypelnij();
    WykonajModalnie(okno);
}
