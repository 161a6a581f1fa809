/*
 * Edits the groups of hours at which samples are recorded: the groups in the upper table
 * GRUPY_CZESTOTLIWOSCI_NAG and the times of the current group in GRUPY_CZESTOTLIWOSCI_POZ. The
 * list form takes the number of the current group or time, passes it to a dialog or a delete
 * statement and then reloads what it shows. A time is edited in TFNowaCzest, which PokazCzasZapisu
 * fills before running it; there -1 as the position number means a new time. Typed text is checked
 * first, then stored, and the dialog closes only when both succeed.
 */
#include "grupyczest.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "pomocnicze.h"
#include "uslugilist.h"
#include "wspolne.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pads to two digits, 7 to "07". The dialog's input mask and the fixed positions read by Sprawdz
// rely on that width.
QString dwieCyfry(int x) { return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')); }
}  // namespace

TfgrupyCzest::TfgrupyCzest(QWidget* rodzic)
    : TFListaGrup(QStringLiteral("GRUPY_CZESTOTLIWOSCI_NAG"), QString(), rodzic) {
    setWindowTitle(QStringLiteral("Grupy godzin rejestracji"));
    SpeedButton3old = dodajPrzycisk(QStringLiteral("Nowa grupa"), [this] { SpeedButton3oldClick(); });
    SpeedButtonedycjaold = dodajPrzycisk(QStringLiteral("Edytuj grupę"), [this] { SpeedButtonedycjaoldClick(); });
    SpeedButtonugrold = dodajPrzycisk(QStringLiteral("Usuń grupę"), [this] { SpeedButtonugroldClick(); });
    // The times of the current group.
    SpeedButton1old = dodajPrzyciskPozycji(QStringLiteral("Dodaj adres"), [this] { SpeedButton1oldClick(); });
    SpeedButtonusunold = dodajPrzyciskPozycji(QStringLiteral("Usuń usuń"), [this] { SpeedButtonusunoldClick(); });
    Image1 = dodajPrzyciskPozycji(QStringLiteral("Edytuj grupę"), [this] { Image1Click(); });
    qpozycje->ustawSql(QStringLiteral("select * from GRUPY_CZESTOTLIWOSCI_POZ where NR_GRUPY=:NR_GRUPY order by GODZINA"));
    // Hour and minute are separate fields, joined here for display: 7 and 5 show as 07:05.
    qpozycje->dodajWyliczone(QStringLiteral("_godzmin"), [](const WierszListy& w) -> QVariant {
        return dwieCyfry(w.calkowita(QStringLiteral("GODZINA"))) + QLatin1Char(':') +
               dwieCyfry(w.calkowita(QStringLiteral("MINUTA")));
    });
    qpozycje->ustawKolumny({{QStringLiteral("_godzmin"), QStringLiteral("Czas rejestracji")}});
    zmianyGrup = {SpeedButton3old, SpeedButtonedycjaold, SpeedButtonugrold, SpeedButton1old, SpeedButtonusunold};
    const bool pelny = UslugiList::TypUzytkownika() != 0;
    // A user of type 0 does not see the buttons collected in zmianyGrup.
    for (QToolButton* b : zmianyGrup) b->setVisible(pelny);
    resize(640, 420);
}

void TfgrupyCzest::SpeedButton3oldClick() {
    // In place of a group's number, -1 is passed here, as there is no group yet.
    UslugiList::EdytujGrupe(-1, QStringLiteral("GRUPY_CZESTOTLIWOSCI_NAG"));
    OdswiezSQl();
}

void TfgrupyCzest::SpeedButtonedycjaoldClick() {
    const int nr = pole(QStringLiteral("NR_GRUPY")).toInt();
    if (nr < 1) return;
    UslugiList::EdytujGrupe(nr, QStringLiteral("GRUPY_CZESTOTLIWOSCI_NAG"));
    OdswiezSQl();
}

// Deletes the current group with its times, unless a sensor refers to it through
// uzywa_grupy_czest; then a message is shown and nothing changes.
void TfgrupyCzest::SpeedButtonugroldClick() {
    const int nr = pole(QStringLiteral("NR_GRUPY")).toInt();
    if (nr <= 0) return;
    // A group still used by a sensor stays: its samples would be dropped without a word.
    {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select count(*) from czujniki where uzywa_grupy_czest = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        if (q.pole(0).toInt() > 0) {
            PokazInfo(QStringLiteral("Grupa jest używana przez czujniki i nie może zostać usunięta"));
            return;
        }
    }
    // The times go before the group they belong to. The table name is put into the text because an
    // SQL parameter can stand for a value but not for a table.
    for (const char* tabela : {"GRUPY_CZESTOTLIWOSCI_POZ", "GRUPY_CZESTOTLIWOSCI_NAG"}) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("delete from %1 where nr_grupy = :NR").arg(QLatin1String(tabela)));
        q.ustawParametr(QStringLiteral("NR"), nr);
        DMbazy->WykonajZapis(q);
    }
    OdswiezSQl();
}

void TfgrupyCzest::SpeedButton1oldClick() {
    const int nr = pole(QStringLiteral("NR_GRUPY")).toInt();
    if (nr < 1) return;
    // With -1 the dialog adds a time to this group. The list of times is reloaded afterwards, also
    // when the dialog was cancelled.
    PokazCzasZapisu(nr, -1);
    OtworzPozycje();
}

void TfgrupyCzest::Image1Click() {
    const QModelIndex i = GridPozycje->currentIndex();
    // Without a current row the number is 0, and the check below ends the method before a dialog
    // opens for nothing.
    const int id = i.isValid() ? qpozycje->wartosc(i.row(), QStringLiteral("ID_POZ")).toInt() : 0;
    if (id < 1) return;
    PokazCzasZapisu(pole(QStringLiteral("NR_GRUPY")).toInt(), id);
    OtworzPozycje();
}

void TfgrupyCzest::SpeedButtonusunoldClick() {
    const QModelIndex i = GridPozycje->currentIndex();
    const int id = i.isValid() ? qpozycje->wartosc(i.row(), QStringLiteral("ID_POZ")).toInt() : 0;
    if (id < 1) return;
    // The parameter NR_ADR carries ID_POZ, the number of the time within the table, and the group
    // number narrows the delete further.
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("delete from GRUPY_CZESTOTLIWOSCI_POZ where NR_GRUPY=:NR_GRUPY  and ID_POZ = :NR_ADR"));
    q.ustawParametr(QStringLiteral("NR_GRUPY"), pole(QStringLiteral("NR_GRUPY")).toInt());
    q.ustawParametr(QStringLiteral("NR_ADR"), id);
    DMbazy->WykonajZapis(q);
    OdswiezSQl();
    OtworzPozycje();
}

int PokazGrupyGodzin(bool tylkoPrzegladanie) { return PokazListeGrup<TfgrupyCzest>(tylkoPrzegladanie); }

TFNowaCzest::TFNowaCzest(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Czas zapisu rejestracji"));
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Zapisz próbkę o godzinie"), this));
    MaskEdit1 = new QLineEdit(this);
    // In a Qt mask 0 permits a digit without requiring it, so places may stay blank, shown as "_";
    // Sprawdz has to look for them.
    MaskEdit1->setInputMask(QStringLiteral("00:00;_"));
    uklad->addWidget(MaskEdit1);
    uklad->addLayout(PomocList::PrzyciskiZapisu(this, btnZapisz, btnZamknij));
    // textEdited comes from the user's typing and not from setText, so filling the field in the
    // program does not count as a change.
    connect(MaskEdit1, &QLineEdit::textEdited, this, [this] { bylazmiana = true; });
    connect(btnZapisz, &QPushButton::clicked, this, [this] { TFCustomForm1::Chron([this] { ZapiszClick(); }); });
    connect(btnZamknij, &QPushButton::clicked, this, [this] { ZamknijClick(); });
}

// Reads the time and reports what is wrong with it. Hour and minute are tested one after the
// other, so 25:75 brings two messages. The output values are usable only when the result is true.
bool TFNowaCzest::Sprawdz(int& godzina, int& minuta) const {
    // displayText keeps the blanks of the mask, so the hour stays at positions 0 and 1 and the
    // minute at 3 and 4 even in a half-filled field.
    const QString t = MaskEdit1->displayText();
    bool okG = false, okM = false;
    godzina = t.mid(0, 2).toInt(&okG);
    minuta = t.mid(3, 2).toInt(&okM);
    if (!okG || !okM || t.mid(0, 2).contains(QLatin1Char('_')) || t.mid(3, 2).contains(QLatin1Char('_'))) {
        PokazWiadomosc(QStringLiteral("Błędne dane"));
        return false;
    }
    bool dobrze = true;
    if (godzina < 0 || godzina > 23) {
        PokazWiadomosc(QStringLiteral("Błędna godzina"));
        dobrze = false;
    }
    if (minuta < 0 || minuta > 59) {
        PokazWiadomosc(QStringLiteral("Błędna minuta"));
        dobrze = false;
    }
    return dobrze;
}

// Inserts when nr is -1 and updates otherwise; false means that the write failed and the dialog
// should stay open.
bool TFNowaCzest::Zapisz(int godzina, int minuta) {
    if (nr == -1) {
        int nowy = 1;
        ZapytanieBazy m(DMbazy->IBTransactionBrowse(), QStringLiteral("select max(ID_POZ) as maks from GRUPY_CZESTOTLIWOSCI_POZ"));
        m.otworz();
        // The maximum is null for an empty table, and the first number is then 1; with 41 as the
        // highest number the new one is 42. It is counted over all groups, not within one.
        if (!m.eof() && !m.pole(0).isNull()) nowy = m.pole(0).toInt() + 1;
        m.zamknij();
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into GRUPY_CZESTOTLIWOSCI_POZ (ID_POZ, NR_GRUPY,GODZINA,MINUTA) values (:ID, :G, :H, :M)"));
        q.ustawParametr(QStringLiteral("ID"), nowy);
        q.ustawParametr(QStringLiteral("G"), FGrupa);
        q.ustawParametr(QStringLiteral("H"), godzina);
        q.ustawParametr(QStringLiteral("M"), minuta);
        if (!DMbazy->WykonajZapis(q)) return false;
        // The number is taken over only after a successful insert, so a new attempt after a
        // failure inserts again instead of updating a row that does not exist.
        nr = nowy;
        return true;
    }
    // An existing time that was not touched counts as saved without a write. A new one never gets
    // here, so its preset 00:00 can be stored as it is.
    if (!bylazmiana) return true;
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("update GRUPY_CZESTOTLIWOSCI_POZ set GODZINA = :GODZINA ,MINUTA = :MINUTA where  ID_POZ= :ID"));
    q.ustawParametr(QStringLiteral("GODZINA"), godzina);
    q.ustawParametr(QStringLiteral("MINUTA"), minuta);
    q.ustawParametr(QStringLiteral("ID"), nr);
    return DMbazy->WykonajZapis(q);
}

void TFNowaCzest::ZapiszClick() {
    int g = 0, m = 0;
    if (!Sprawdz(g, m)) return;
    if (Zapisz(g, m)) accept();
}

void TFNowaCzest::ZamknijClick() {
    // The question is asked only after typing; any answer but yes keeps the dialog open with the
    // text in it.
    if (bylazmiana && ZadajPytanie(QStringLiteral("Czy chcesz wyjść z edycji bez zapisania zmian?")) != OdpowiedzTak) return;
    reject();
}

// Loads the time to edit and runs the dialog. For a new one, idPoz -1, no row is expected, and the
// field starts at 00:00.
void PokazCzasZapisu(int grupa, int idPoz) {
    TFNowaCzest okno;
    okno.FGrupa = grupa;
    okno.nr = idPoz;
    int g = 0, m = 0;
    if (grupa != -1) {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from GRUPY_CZESTOTLIWOSCI_POZ where nr_grupy= :G and ID_POZ=:NR"));
        q.ustawParametr(QStringLiteral("G"), grupa);
        q.ustawParametr(QStringLiteral("NR"), idPoz);
        q.otworz();
        if (!q.eof()) {
            g = q.pole(QStringLiteral("GODZINA")).toInt();
            m = q.pole(QStringLiteral("MINUTA")).toInt();
        }
    }
    okno.MaskEdit1->setText(dwieCyfry(g) + QLatin1Char(':') + dwieCyfry(m));
    // Cleared after the field is filled, so that only what the user types from here on counts as a
    // change.
    okno.bylazmiana = false;
    WykonajModalnie(okno);
}
