/*
 * Windows for editing who gets a notification: the addresses of one sensor, address groups with
 * their addresses, and a small number-and-name dialog for group tables. The lists read through the
 * browse transaction, while inserts, updates and deletes go through the edit transaction and
 * WykonajZapis, after which the list is loaded again. One address dialog serves both address
 * tables: FGrupa picks adresy_w_gr or adresy_poziomy, and czuj then holds the group's or the
 * sensor's number. Both edit dialogs need their fields set before Wypelnij(), which loads the row
 * and clears the change flag that Zapisz() goes by; a number of -1 means a new row.
 */
#include "adresypowiadomien.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "pomocnicze.h"
#include "uslugilist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds one list column; the field name goes in twice, as the first and the last member. Numbers
// align right and text left, so a column of levels such as 2 and 10 lines up by its last digit.
KolumnaListy kolumnaAdresow(const char* pole, const QString& tytul, bool liczba = false) {
    return {QLatin1String(pole), tytul, {},
            liczba ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(pole)};
}

}  // namespace

// ---------------------------------------------------------------- sensor address list

Tflistadlaczujnika::Tflistadlaczujnika(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Lista adresów dla czujnika"));
    btnszczegoly->hide();
    // The row's own key: EdytujClick() and UsunClick() read the same field to know which address
    // is meant.
    Editpolekluczowe = QStringLiteral("nr_wew");
    MemoPolaDoWyszukiwania = {QStringLiteral("poziom")};
    btnDodaj = dodajPrzycisk(QStringLiteral("Dodaj adres"), [this] { DodajClick(); });
    btnEdytuj = dodajPrzycisk(QStringLiteral("Edytuj adres"), [this] { EdytujClick(); });
    btnUsun = dodajPrzycisk(QStringLiteral("Usuń adres"), [this] { UsunClick(); });
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    // A double click does the same as the edit button. It is connected by hand here, so the call
    // is wrapped in Chron as well.
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this] { Chron([this] { EdytujClick(); }); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // The phone number ("SMS") is kept in the rows but not listed.
    qryGrid->ustawKolumny({kolumnaAdresow("POZIOM", QStringLiteral("Poziom"), true),
                           kolumnaAdresow("OPOZNIENIE", QStringLiteral("Powiadomienie po (min)"), true),
                           kolumnaAdresow("ADRESMAIL", QStringLiteral("E-MAIL"))});
    frazaorder = QStringLiteral("order by nr_poziomu");
    resize(560, 380);
}

// Must run before the window is shown, since it supplies both the query and its parameter. The
// number is also kept, because the add and edit handlers pass it on and hide the level for sensor
// 0.
void Tflistadlaczujnika::UstawCzujnik(int nr) {
    nr_czujnika = nr;
    // An inner join: an address is listed only when its level has a row in poziomy_alarmow. That
    // table also supplies the delay column and the nr_poziomu the rows are sorted by.
    ZapytanieWyjsciowe = QStringLiteral(
        "select * from adresy_poziomy ap,poziomy_alarmow pa where ap.poziom=pa.nr_poziomu and ap.nr_czujnika = "
        ":NR_CZUJNIKA ");
    qryGrid->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
}

void Tflistadlaczujnika::DodajClick() {
    // The -1 asks for a new address. For sensor 0 the third argument is true, so the level choice
    // is hidden and the address is stored with level 0.
    EdytujAdres(-1, nr_czujnika, nr_czujnika == 0, false);
    OdswiezSQl();
}

void Tflistadlaczujnika::EdytujClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_WEW")));
    // Without a usable key there is nothing to edit. Passing a number on unchecked could also hit
    // -1, which the dialog takes as a request for a new address.
    if (nr < 1) return;
    EdytujAdres(nr, nr_czujnika, nr_czujnika == 0, false);
    OdswiezSQl();
}

void Tflistadlaczujnika::UsunClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_WEW")));
    if (nr <= 0) return;
    // nr_wew alone identifies the row, so the sensor's number is not needed in the condition.
    ZapytanieBazy q(DMbazy->IBTransactionEdit(), QStringLiteral("delete from adresy_poziomy where nr_wew = :NR"));
    q.ustawParametr(QStringLiteral("NR"), nr);
    DMbazy->WykonajZapis(q);
    OdswiezSQl();
}

void PokazAdresyCzujnika(int nr_czujnika) {
    Tflistadlaczujnika okno;
    okno.UstawCzujnik(nr_czujnika);
    WykonajModalnie(okno);
}

// ---------------------------------------------------------------- address dialog

TFNowyAdres::TFNowyAdres(QWidget* rodzic) : OknoEdycji(rodzic) {
    setWindowTitle(QStringLiteral("Adres"));
    auto* siatka = new QGridLayout;
    siatka->addWidget(new QLabel(QStringLiteral("Adres E-Mail:"), this), 0, 0);
    EditMail = new QLineEdit(this);
    EditMail->setObjectName(QStringLiteral("EditMail"));
    EditMail->setMaxLength(50);
    siatka->addWidget(EditMail, 0, 1);
    LabelPoziom = new QLabel(QStringLiteral("Poziom:"), this);
    siatka->addWidget(LabelPoziom, 1, 0);
    ComboPoziom = new QComboBox(this);
    ComboPoziom->setObjectName(QStringLiteral("ComboPoziom"));
    siatka->addWidget(ComboPoziom, 1, 1);
    auto* labelGSM = new QLabel(QStringLiteral("Nr telefonu:"), this);
    EditGSM = new QLineEdit(this);
    EditGSM->setMaxLength(50);
    siatka->addWidget(labelGSM, 2, 0);
    siatka->addWidget(EditGSM, 2, 1);
    // The phone number stays hidden but is still loaded and written back with the row. Without the
    // field, an update that only changes the e-mail would wipe the stored NUMERGSM.
    labelGSM->hide();
    EditGSM->hide();
    uklad()->addLayout(siatka);
    sledz(EditMail);
    sledz(EditGSM);
    // The level is a combo box, so its changes are noted here. The signal also fires while
    // Wypelnij() fills the list, which is why that method clears the flag at its end.
    connect(ComboPoziom, &QComboBox::currentIndexChanged, this, [this] { bylazmiana = true; });
    WysrodkujNaEkranie(*this);
}

// Fills the level list, then loads the stored address when nr is not -1. Needs nr, czuj and FGrupa
// set beforehand, as they choose the table and the row.
void TFNowyAdres::Wypelnij(bool ukryjPoziom) {
    ComboPoziom->clear();
    {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from POZIOMY_ALARMOW where nr_poziomu>0 order by nr_poziomu"));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            const int n = PomocPowiadomien::Numer(q.pole(QStringLiteral("NR_POZIOMU")));
            // The number is kept as the item's data as well as in its text: level 2 named "Alarm"
            // shows as "2  Alarm" and carries 2. Lookups and saving use the data, so the wording
            // can change freely.
            ComboPoziom->addItem(QStringLiteral("%1  %2").arg(n).arg(q.pole(QStringLiteral("NAZWAPOZ")).toString()), n);
        }
    }
    // The choice starts at level 1.
    ComboPoziom->setCurrentIndex(ComboPoziom->findData(1));
    ComboPoziom->setHidden(ukryjPoziom);
    LabelPoziom->setHidden(ukryjPoziom);
    // For a new address the text fields stay blank and the level stays at the choice made above.
    if (nr != -1) {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        FGrupa ? QStringLiteral("select * from adresy_w_gr where nr_grupy= :GRUPA and nr_adr=:NR")
                               : QStringLiteral("select * from adresy_poziomy where nr_wew= :NR"));
        // Only the group query has a :GRUPA parameter; an address of a sensor is found by nr_wew
        // alone.
        if (FGrupa) q.ustawParametr(QStringLiteral("GRUPA"), czuj);
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (!q.eof()) {
            EditMail->setText(q.pole(QStringLiteral("ADRESMAIL")).toString());
            EditGSM->setText(q.pole(QStringLiteral("NUMERGSM")).toString());
            // A stored level that is not in the list gives findData() = -1, which leaves the combo
            // without a choice; Poziom() then returns 0.
            ComboPoziom->setCurrentIndex(ComboPoziom->findData(PomocPowiadomien::Numer(q.pole(QStringLiteral("POZIOM")))));
        }
    }
    // Must come last: filling the fields above raises the change signals, and an untouched dialog
    // would otherwise count as edited.
    bylazmiana = false;
}

// The level to store, 0 when the choice is hidden or nothing is chosen. isHidden() tells only
// whether the combo itself was hidden; isVisible() would also be false whenever the dialog is not
// on screen.
int TFNowyAdres::Poziom() const {
    if (ComboPoziom->isHidden() || ComboPoziom->currentIndex() < 0) return 0;
    return ComboPoziom->currentData().toInt();
}

// Inserts when nr is -1, otherwise updates the row. Returns false only when the write fails; an
// existing address left unchanged counts as saved without touching the database.
bool TFNowyAdres::Zapisz() {
    const int poziom = Poziom();
    if (nr == -1) {
        // The highest number is taken over the whole table, not within one group or sensor, so
        // address numbers run on across them.
        const int nowy = PomocPowiadomien::NastepnyNumer(
            FGrupa ? QStringLiteral("select max(nr_adr) as maks from adresy_w_gr")
                   : QStringLiteral("select max(nr_wew) as maks from adresy_poziomy"));
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        FGrupa ? QStringLiteral("insert into adresy_w_gr (NR_GRUPY,NR_ADR,POZIOM,ADRESMAIL,NUMERGSM) "
                                                "values (:CZUJ,:NR,:POZIOM,:MAIL,:GSM)")
                               : QStringLiteral("insert into adresy_poziomy (NR_WEW,NR_CZUJNIKA,POZIOM,ADRESMAIL,NUMERGSM) "
                                                "values (:NR,:CZUJ,:POZIOM,:MAIL,:GSM)"));
        // Both insert statements use the same parameter names, so one set of bindings serves them.
        // :CZUJ lands in NR_GRUPY for a group and in NR_CZUJNIKA for a sensor.
        q.ustawParametr(QStringLiteral("CZUJ"), czuj);
        q.ustawParametr(QStringLiteral("NR"), nowy);
        q.ustawParametr(QStringLiteral("POZIOM"), poziom);
        q.ustawParametr(QStringLiteral("MAIL"), EditMail->text());
        q.ustawParametr(QStringLiteral("GSM"), EditGSM->text());
        if (!DMbazy->WykonajZapis(q)) return false;
        // Set only after the write succeeded: a failed insert can be tried again as a new address,
        // and a later save of this dialog updates the row instead of adding a second one.
        nr = nowy;
        return true;
    }
    if (!bylazmiana) return true;
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    FGrupa ? QStringLiteral("update adresy_w_gr set ADRESMAIL = :MAIL ,NUMERGSM = :GSM, POZIOM =:POZIOM "
                                            "where NR_GRUPY = :CZUJ and NR_ADR=:NR")
                           : QStringLiteral("update adresy_poziomy set ADRESMAIL = :MAIL ,NUMERGSM = :GSM, "
                                            "POZIOM =:POZIOM where NR_WEW = :NR"));
    q.ustawParametr(QStringLiteral("MAIL"), EditMail->text());
    q.ustawParametr(QStringLiteral("GSM"), EditGSM->text());
    q.ustawParametr(QStringLiteral("POZIOM"), poziom);
    // The update of a sensor's address has no :CZUJ parameter; its row is found by NR_WEW, and the
    // sensor it belongs to is left as it is.
    if (FGrupa) q.ustawParametr(QStringLiteral("CZUJ"), czuj);
    q.ustawParametr(QStringLiteral("NR"), nr);
    return DMbazy->WykonajZapis(q);
}

// Opens the address dialog for a new address (nr = -1) or an existing one. czuj is a group's
// number when grupa is true and a sensor's otherwise. The outcome is not returned, so callers
// reload their lists whether or not something was saved.
void EdytujAdres(int nr, int czuj, bool ukryjPoziom, bool grupa) {
    TFNowyAdres okno;
    okno.nr = nr;
    okno.czuj = czuj;
    okno.FGrupa = grupa;
    okno.Wypelnij(ukryjPoziom);
    WykonajModalnie(okno);
}

// ---------------------------------------------------------------- address groups

Tfgrupyadr::Tfgrupyadr(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Grupy adresów"));
    btnszczegoly->hide();
    Editpolekluczowe = QStringLiteral("nr_grupy");
    MemoPolaDoWyszukiwania = {QStringLiteral("nr_grupy"), QStringLiteral("nazwagr")};
    btnNowaGrupa = dodajPrzycisk(QStringLiteral("Nowa grupa"), [this] { NowaGrupaClick(); });
    btnEdytujGrupe = dodajPrzycisk(QStringLiteral("Edytuj grupę"), [this] { EdytujGrupeClick(); });
    btnUsunGrupe = dodajPrzycisk(QStringLiteral("Usuń grupę"), [this] { UsunGrupeClick(); });
    btnEksport = dodajPrzycisk(QStringLiteral("Eksport do pliku tekstowego"), [this] { EksportClick(); });

    // The addresses of the current group, right of the groups.
    auto* adresy = new QWidget(this);
    auto* uklad = new QVBoxLayout(adresy);
    auto* pasek = new QHBoxLayout;
    // Makes a button of the address panel and ties it to a member function. The inner lambda
    // copies akcja because it runs long after this constructor, and the reference capture around
    // it, have ended.
    const auto przycisk = [&](const QString& t, void (Tfgrupyadr::*akcja)()) {
        auto* b = new QToolButton(adresy);
        b->setText(t);
        b->setToolTip(t);
        pasek->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, akcja] { Chron([this, akcja] { (this->*akcja)(); }); });
        return b;
    };
    btnDodajAdres = przycisk(QStringLiteral("Dodaj adres"), &Tfgrupyadr::DodajAdresClick);
    btnUsunAdres = przycisk(QStringLiteral("Usuń usuń"), &Tfgrupyadr::UsunAdresClick);
    btnEdytujAdres = przycisk(QStringLiteral("Edytuj grupę"), &Tfgrupyadr::EdytujAdresClick);
    pasek->addStretch();
    uklad->addLayout(pasek);
    GridAdresy = new QTableView(adresy);
    GridAdresy->setObjectName(QStringLiteral("GridAdresy"));
    qAdresy = new ModelListy(this);
    GridAdresy->setModel(qAdresy);
    GridAdresy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAdresy->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAdresy->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAdresy->verticalHeader()->hide();
    uklad->addWidget(GridAdresy, 1);
    // Relies on the base window's layout: its item at index 1 must exist, and the address panel
    // goes into it after the first widget. If that item is not a box layout, the panel is not
    // placed in any layout.
    if (auto* srodek = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout())) srodek->insertWidget(1, adresy);

    btnWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnWybierz);
    dolnyPasek()->addWidget(zamknij);
    connect(btnWybierz, &QPushButton::clicked, this, [this] {
        // The number must be read before accept() ends the modal run, as PokazGrupyAdresow()
        // returns wynik_numer right after it.
        wynik_numer = PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY")));
        accept();
    });
    connect(zamknij, &QPushButton::clicked, this, [this] {
        // Replaces whatever number was there, so closing with this button reports -1, not a group.
        wynik_numer = -1;
        reject();
    });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from grupy_adresow ");
    frazaWhere = QStringLiteral(" ");
    frazaorder = QStringLiteral(" order by nr_grupy ");
    // The alarm GSM number ("GSM alarmowy") is neither shown nor edited.
    qryGrid->ustawKolumny({kolumnaAdresow("NR_GRUPY", QStringLiteral("Nr grupy"), true),
                           kolumnaAdresow("NAZWAGR", QStringLiteral("Nazwa"))});
    qAdresy->ustawTransakcje(DMbazy->IBTransactionBrowse());
    qAdresy->ustawSql(QStringLiteral("select * from adresy_w_gr where NR_GRUPY=:NR_GRUPY order by POZIOM"));
    qAdresy->ustawKolumny({kolumnaAdresow("POZIOM", QStringLiteral("Poziom"), true), kolumnaAdresow("ADRESMAIL", QStringLiteral("EMail"))});
    // Keeps the right-hand list in step with the left: each change of the group row loads that
    // group's addresses.
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { Chron([this] { OtworzAdresy(); }); });
    const bool pelny = UslugiList::TypUzytkownika() != 0;
    // A user of type 0 does not get these buttons. Archive mode hides them for every type, and has
    // to come after this loop, which would show them again for the other types.
    for (QToolButton* b : {btnNowaGrupa, btnEdytujGrupe, btnUsunGrupe, btnDodajAdres, btnUsunAdres}) b->setVisible(pelny);
    if (UslugiList::TrybArchiwum())
        for (QToolButton* b : {btnNowaGrupa, btnEdytujGrupe, btnUsunGrupe, btnDodajAdres, btnUsunAdres}) b->hide();
    resize(700, 420);
}

// The base runs first, so that the addresses are read for the group that is current once it has
// done its part.
void Tfgrupyadr::FormShow() {
    TFCustomForm1::FormShow();
    OtworzAdresy();
}

void Tfgrupyadr::FormActivate() {
    TFCustomForm1::FormActivate();
    OtworzAdresy();
}

// Loads the addresses of the current group. The parameter is set before opening, since the query
// is bound to it. The first row is then made current, so the edit and delete buttons have an
// address to work on; after a reload the earlier selection is therefore not kept.
void Tfgrupyadr::OtworzAdresy() {
    qAdresy->ustawParametr(QStringLiteral("NR_GRUPY"), PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY"))));
    qAdresy->otworz();
    if (qAdresy->rowCount() > 0) GridAdresy->setCurrentIndex(qAdresy->index(0, 0));
}

// The chosen address's NR_ADR, or 0 when no row is current, as in an empty group. Callers treat
// anything below 1 as no choice.
int Tfgrupyadr::biezacyAdres() const {
    const QModelIndex i = GridAdresy->currentIndex();
    return i.isValid() ? PomocPowiadomien::Numer(qAdresy->wartosc(i.row(), QStringLiteral("NR_ADR"))) : 0;
}

void Tfgrupyadr::NowaGrupaClick() {
    OknaPowiadomien::EdytujGrupe(-1, QStringLiteral("GRUPY_ADRESOW"));
    OdswiezSQl();
}

void Tfgrupyadr::EdytujGrupeClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY")));
    if (nr < 1) return;
    OknaPowiadomien::EdytujGrupe(nr, QStringLiteral("GRUPY_ADRESOW"));
    OdswiezSQl();
}

// Deletes a group with its addresses, unless a sensor still uses it; then the sensors are named in
// a message and nothing is deleted.
void Tfgrupyadr::UsunGrupeClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY")));
    if (nr <= 0) return;
    QStringList czujniki;
    {
        // The inner block ends this query object before the message box opens or the deletes
        // begin.
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select nazwa from czujniki where uzywa_grupy_adr = :NR order by nr_czujnika"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        for (q.otworz(); !q.eof(); q.nastepny()) czujniki << q.pole(0).toString().trimmed();
    }
    if (!czujniki.isEmpty()) {
        PokazInfo(QStringLiteral("Grupa jest używana przez czujniki: %1. Nie można jej usunąć.")
                      .arg(czujniki.join(QStringLiteral(", "))));
        return;
    }
    // The addresses go before the group they belong to. Both statements take the same :NR, so one
    // loop body serves them.
    for (const char* tekst : {"delete from adresy_w_gr where nr_grupy = :NR", "delete from grupy_adresow where nr_grupy = :NR"}) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), QLatin1String(tekst));
        q.ustawParametr(QStringLiteral("NR"), nr);
        DMbazy->WykonajZapis(q);
    }
    OdswiezSQl();
}

void Tfgrupyadr::DodajAdresClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY")));
    if (nr < 1) return;
    // Here the group's number takes the place of the sensor's, and the last argument makes the
    // dialog work on adresy_w_gr. The level is always offered for groups.
    EdytujAdres(-1, nr, false, true);
    // Only the address list is reloaded, as the group's own row has not changed.
    OtworzAdresy();
}

void Tfgrupyadr::EdytujAdresClick() {
    const int adr = biezacyAdres();
    if (adr < 1) return;
    EdytujAdres(adr, PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY"))), false, true);
    OtworzAdresy();
}

void Tfgrupyadr::UsunAdresClick() {
    const int adr = biezacyAdres();
    if (adr < 1) return;
    // The address is matched by group and number together, the same pair the dialog uses to load
    // and update it.
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("delete from adresy_w_gr where NR_GRUPY=:NR_GRUPY  and NR_ADR = :NR_ADR"));
    q.ustawParametr(QStringLiteral("NR_GRUPY"), PomocPowiadomien::Numer(pole(QStringLiteral("NR_GRUPY"))));
    q.ustawParametr(QStringLiteral("NR_ADR"), adr);
    DMbazy->WykonajZapis(q);
    OdswiezSQl();
    OtworzAdresy();
}

// Writes the addresses of all groups to a text file, one line each with fields separated by
// semicolons. The inner joins leave out groups without addresses and addresses whose level has no
// row in poziomy_alarmow.
void Tfgrupyadr::EksportClick() {
    const QString plik = PomocList::WybierzPlikZapisu(this, QStringLiteral("txt"), QStringLiteral("TXT (*.txt)"));
    // An empty name means no file was chosen, so nothing is read or written.
    if (plik.isEmpty()) return;
    QStringList linie{QStringLiteral("nr_grupy;nazwa grupy;adres mail;poziom;nazwa poziomu;opoznienie")};
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                    QStringLiteral("select * from adresy_w_gr a,grupy_adresow g,poziomy_alarmow p\n"
                                   " where a.NR_GRUPY=g.nr_grupy and p.nr_poziomu=a.poziom\n"
                                   "order by g.nr_grupy, a.POZIOM"));
    for (q.otworz(); !q.eof(); q.nastepny()) {
        QStringList w;
        // The order must match the heading line above: both lists have six entries, and a field
        // added to one needs its place in the other.
        for (const char* p : {"NR_GRUPY", "NAZWAGR", "ADRESMAIL", "POZIOM", "NAZWAPOZ", "OPOZNIENIE"})
            w << q.pole(QLatin1String(p)).toString();
        linie << w.join(QLatin1Char(';'));
    }
    q.zamknij();
    QString powod;
    // A failed write is reported with its reason and ends here, so the "OK" below appears only for
    // a file that was written.
    if (!PomocList::ZapiszLinie(plik, linie, &powod)) {
        PokazNieZapisanoPliku(plik, powod);
        return;
    }
    PokazInfo(QStringLiteral("OK"));
}

// Shows the groups and returns wynik_numer: the group taken with the choose button, or -1 after
// the close button. With ukryjWybor the window serves for upkeep only, as no group can be chosen.
int PokazGrupyAdresow(bool ukryjWybor) {
    Tfgrupyadr okno;
    okno.btnWybierz->setVisible(!ukryjWybor);
    WykonajModalnie(okno);
    return okno.wynik_numer;
}

// ---------------------------------------------------------------- number-and-name dialog

namespace OknaPowiadomien {
namespace {
// The table's own spelling: only these names ever reach a statement.
QString nazwaTabeli(const QString& tabela) {
    // Blanks around the name and its case do not matter: " grupy_adresow " gives GRUPY_ADRESOW.
    // What is returned is the literal from this list, not the caller's text, because a table name
    // cannot be bound as a parameter and is pasted into the SQL.
    for (const char* t : {"GRUPY_ADRESOW", "GRUPY_CZUJNIKOW", "GRUPY_CZESTOTLIWOSCI_NAG"})
        if (tabela.trimmed().compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return QLatin1String(t);
    // Empty for any other name; TabelaGrup() and EdytujGrupe() both take that as a refusal.
    return QString();
}
}  // namespace

bool TabelaGrup(const QString& tabela) { return !nazwaTabeli(tabela).isEmpty(); }

TFNowyCzujnikN::TFNowyCzujnikN(QWidget* rodzic) : OknoEdycji(rodzic) {
    setWindowTitle(QString());
    auto* siatka = new QGridLayout;
    siatka->addWidget(new QLabel(QStringLiteral("Nr: "), this), 0, 0);
    EditNr = new QLineEdit(this);
    EditNr->setObjectName(QStringLiteral("EditNr"));
    // The number is shown but cannot be typed over. Zapisz() reads it back from this field for a
    // new group, so what the user saw is what gets stored.
    EditNr->setReadOnly(true);
    EditNr->setStyleSheet(QStringLiteral("background-color: #c0c0c0"));
    siatka->addWidget(EditNr, 0, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa:"), this), 1, 0);
    EditNazwa = new QLineEdit(this);
    EditNazwa->setObjectName(QStringLiteral("EditNazwa"));
    EditNazwa->setMaxLength(50);
    siatka->addWidget(EditNazwa, 1, 1);
    uklad()->addLayout(siatka);
    sledz(EditNazwa);
}

// Prepares the dialog for a new group (nr_czujnika = -1) by finding it a number, or loads the name
// of an existing one. FTab must already be a name from nazwaTabeli(), as it is pasted into the
// queries.
void TFNowyCzujnikN::Wypelnij() {
    if (nr_czujnika == -1) {
        // A sensor group's number is reserved here, never one a deleted group had.
        int nr = 0;
        // The other two tables skip the reservation, so nr stays 0 and their number comes from the
        // query for the highest one below.
        if (FTab == QLatin1String("GRUPY_CZUJNIKOW")) {
            try {
                nr = NowyNumer(DMbazy->IBDatabase1, Numeracja::GrupyCzujnikow);
            } catch (const BladBazy&) {
            }
        }
        // Also the fallback for sensor groups: when the reservation throws BladBazy, nr is still 0
        // and the dialog gets a number from the table instead of failing to open.
        if (nr <= 0) nr = PomocPowiadomien::NastepnyNumer(QStringLiteral("select max(nr_grupy) as maks from %1 ").arg(FTab));
        EditNr->setText(QString::number(nr));
    } else {
        EditNr->setText(QString::number(nr_czujnika));
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from %1 where nr_grupy = :NR").arg(FTab));
        q.ustawParametr(QStringLiteral("NR"), nr_czujnika);
        q.otworz();
        if (!q.eof()) EditNazwa->setText(q.pole(QStringLiteral("NAZWAGR")).toString());
    }
    bylazmiana = false;
}

// Inserts a new group or renames an existing one; only the name can change, as the update never
// touches the number.
bool TFNowyCzujnikN::Zapisz() {
    if (nr_czujnika == -1) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into %1 (NR_GRUPY,NAZWAGR) values (:NR_GRUPY,:NAZWAGR)").arg(FTab));
        q.ustawParametr(QStringLiteral("NR_GRUPY"), EditNr->text().toInt());
        q.ustawParametr(QStringLiteral("NAZWAGR"), EditNazwa->text());
        if (!DMbazy->WykonajZapis(q)) return false;
        // From here on the dialog stands for an existing group, so another save would update the
        // name, not insert the same number twice.
        nr_czujnika = EditNr->text().toInt();
        return true;
    }
    // Nothing to write counts as success: either the name was not changed or the number belongs to
    // no group.
    if (nr_czujnika <= 0 || !bylazmiana) return true;
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("update %1 set NAZWAGR=:NAZWAGR  where NR_GRUPY = :NR_GRUPY").arg(FTab));
    q.ustawParametr(QStringLiteral("NR_GRUPY"), nr_czujnika);
    q.ustawParametr(QStringLiteral("NAZWAGR"), EditNazwa->text());
    return DMbazy->WykonajZapis(q);
}

// Returns true only when the dialog was accepted. A table outside the known three is refused
// before anything opens; the last argument is not used.
bool EdytujGrupe(int nr, const QString& tabela, bool) {
    const QString t = nazwaTabeli(tabela);
    if (t.isEmpty()) return false;
    TFNowyCzujnikN okno;
    okno.nr_czujnika = nr;
    okno.FTab = t;
    okno.Wypelnij();
    return WykonajModalnie(okno) == QDialog::Accepted;
}
}  // namespace OknaPowiadomien
