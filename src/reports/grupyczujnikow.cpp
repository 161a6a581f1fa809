/*
 * Lists the sensor groups with the members of the current one and starts every job on that group.
 * The job handlers take the group number from the current row and stop when it is not positive;
 * the rest is a dialog, a call into another module or a change of the link table czujnikiwgrupie.
 * Printout and text export share zakresZadania, which settles mode, step and period, while the
 * chart asks for its period itself. After a change of membership or a deletion the groups are
 * re-read first and the members second.
 */
#include "grupyczujnikow.h"

#include "autoraportcsv.h"
#include "dmbazy.h"
#include "grupyautomatyczne.h"
#include "komunikaty.h"
#include "listaczujnikow.h"
#include "pomoc.h"
#include "pomocnicze.h"
#include "uslugilist.h"
#include "wydrukgrupy.h"
#include "wyborwydruku.h"
#include "zegar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFCustomForm2::TFCustomForm2(QWidget* rodzic)
    : TFListaGrup(QStringLiteral("grupy_czujnikow"), QStringLiteral("Czujniki"), rodzic) {
    setWindowTitle(QStringLiteral("Grupy czujników"));
    SpeedButtonDrukold = dodajPrzycisk(QStringLiteral("Wydruk rejestracji"), [this] { SpeedButtonDrukoldClick(); });
    SpeedButton5old = dodajPrzycisk(QStringLiteral("Wykres"), [this] { SpeedButton5oldClick(); });
    SpeedButton3old = dodajPrzycisk(QStringLiteral("Nowa grupa"), [this] { SpeedButton3oldClick(); });
    SpeedButtonedycjaold = dodajPrzycisk(QStringLiteral("Edytuj grupę"), [this] { SpeedButtonedycjaoldClick(); });
    SpeedButtonugrold = dodajPrzycisk(QStringLiteral("Usuń grupę"), [this] { SpeedButtonugroldClick(); });
    SpeedButton4old = dodajPrzycisk(QStringLiteral("Planowane wyłączenia"), [this] { SpeedButton4oldClick(); });
    Image1 = dodajPrzycisk(QStringLiteral("Eksport do pliku tekstowego"), [this] { Image1Click(); });
    btnustawCSV = dodajPrzycisk(QStringLiteral("Ustawienia automatycznego raportowania CSV"), [this] { btnustawCSVClick(); });
    // The members of the current group.
    SpeedButton1old = dodajPrzyciskPozycji(QStringLiteral("Dodaj czujnik"), [this] { SpeedButton1oldClick(); });
    SpeedButtonusunold = dodajPrzyciskPozycji(QStringLiteral("Usuń czujnik"), [this] { SpeedButtonusunoldClick(); });
    auto* pomoc = new QAction(this);
    pomoc->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(pomoc);
    connect(pomoc, &QAction::triggered, this,
            [] { PokazPomoc(QStringLiteral("sundrel.chm::/grupyczujnikow.html")); });

    // The query returns whole sensor rows although only NAZWA is shown, because czlonkowie and the
    // remove button read NR_CZUJNIKA from the same rows. It has no order by, so the members come
    // in the order the database gives them.
    qpozycje->ustawSql(QStringLiteral("select c.*  from czujniki c,   CZUJNIKIWGRUPIE cg "
                                      "where cg.nr_grupy= :NR_GRUPY and c.nr_czujnika=cg.nr_czujnika"));
    qpozycje->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa czujnika")}});
    // User type 0 keeps only the printout, the chart and the text export; the buttons in this loop
    // are hidden for it.
    const bool pelny = UslugiList::TypUzytkownika() != 0;
    for (QToolButton* b : {SpeedButton3old, SpeedButtonedycjaold, SpeedButtonugrold, SpeedButton4old, SpeedButton1old,
                           SpeedButtonusunold, btnustawCSV})
        b->setVisible(pelny);
    // Differs from the loop above by SpeedButton4old alone. A new button that changes groups has
    // to be considered for both lists.
    zmianyGrup = {SpeedButton3old, SpeedButtonedycjaold, SpeedButtonugrold, SpeedButton1old, SpeedButtonusunold, btnustawCSV};
    resize(720, 460);
}

// A null field converts to 0, which the handlers take as "no current group" through their nr <= 0
// test.
int TFCustomForm2::grupa() const { return pole(QStringLiteral("NR_GRUPY")).toInt(); }

// Numbers and names are appended in step, so index i means the same sensor in both lists. The
// names are added to what the caller passes, so that list should start empty.
QVector<int> TFCustomForm2::czlonkowie(QStringList* nazwy) {
    // Rows may still be waiting in the cursor, and rowCount would then count only those read so
    // far.
    qpozycje->pobierzWszystko();
    QVector<int> nr;
    for (int i = 0; i < qpozycje->rowCount(); ++i) {
        nr << qpozycje->wartosc(i, QStringLiteral("NR_CZUJNIKA")).toInt();
        if (nazwy) *nazwy << qpozycje->wartosc(i, QStringLiteral("NAZWA")).toString();
    }
    return nr;
}

bool TFCustomForm2::zakresZadania(int& tryb, int& krok, QString& opis, QDateTime& od, QDateTime& do_) {
    if (UslugiList::SaProcesy()) {
        // Only the run is asked: every sample of it.
        const QVector<int> nr = czlonkowie();
        tryb = WszystkieProbki;
        krok = 15;
        opis.clear();
        // The member list is tested first, so an empty group ends the job without opening the run
        // dialog.
        return !nr.isEmpty() && WybierzProces(nr, od, do_);
    }
    od = UslugiList::ostatniaDataOD();
    do_ = UslugiList::ostatniaDataDO();
    // With no remembered start both ends are set anew to the last day: at Tuesday 14:00 the dialog
    // opens with Monday 14:00 to Tuesday 14:00.
    if (!od.isValid()) {
        do_ = Zegar::teraz();
        od = do_.addDays(-1);
    }
    if (!PokazWyborWydruku(od, do_, tryb, krok, opis, false)) return false;
    // Stored only after the dialog was confirmed; a cancelled one leaves the remembered period as
    // it was.
    UslugiList::ustawOstatniZakres(od, do_);
    return true;
}

void TFCustomForm2::SpeedButtonDrukoldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    // Number and name are taken before the dialogs open, so the report stays with the group that
    // was current at the click.
    const QString nazwa = pole(QStringLiteral("NAZWAGR")).toString();
    int tryb = 0, krok = 15;
    QString opis;
    QDateTime od, do_;
    if (!zakresZadania(tryb, krok, opis, od, do_)) return;
    DrukujRaport(SkladRaportu::Grupa(nr), tryb, krok, nazwa, opis, od, do_);
}

// Asks for the file first and the period second; giving up either ends the export before anything
// is written.
void TFCustomForm2::Image1Click() {
    const int nr = grupa();
    if (nr <= 0) return;
    const QString plik = PomocList::WybierzPlikZapisu(this, QStringLiteral("csv"), QStringLiteral("*.csv (*.csv)"));
    if (plik.isEmpty()) return;
    const QString nazwa = pole(QStringLiteral("NAZWAGR")).toString();
    int tryb = 0, krok = 15;
    QString opis;
    QDateTime od, do_;
    if (!zakresZadania(tryb, krok, opis, od, do_)) return;
    QString powod;
    const int wynik = EksportujGrupeDoPliku(SkladRaportu::Grupa(nr), tryb, krok, plik, nazwa, opis, od, do_, &powod);
    // A negative result is a failure explained by powod; 0 means there was nothing to export and a
    // positive one that the file is complete.
    if (wynik < 0) {
        PokazNieZapisanoPliku(plik, powod);
        return;
    }
    // Done only when the file was written; a cancelled fill wrote nothing.
    PokazWiadomosc(wynik > 0 ? QStringLiteral("Eksport zakończony") : QStringLiteral("Brak danych"));
}

void TFCustomForm2::SpeedButton5oldClick() {
    QStringList nazwy;
    QVector<int> nr = czlonkowie(&nazwy);
    // The common chart gets at most 36 sensors. Both lists are cut together to keep names matched
    // to numbers: of 40 members the first 36 are drawn and the last four left out.
    if (nr.size() > 36) {
        nr.resize(36);
        nazwy = nazwy.mid(0, 36);
    }
    if (nr.isEmpty()) return;
    QDateTime od, do_;
    if (UslugiList::SaProcesy()) {
        if (!WybierzProces(nr, od, do_)) return;
    } else {
        od = UslugiList::ostatniaDataOD();
        if (!od.isValid()) od = Zegar::teraz().addDays(-1);
        // Only the start is preset. do_ goes in unset and is used only after the dialog has
        // returned true.
        if (!PokazWyborZakresu(od, do_, QStringLiteral("Wybór zakresu"))) return;
    }
    UslugiList::PokazWykresWspolny(nr, nazwy, od, do_);
}

void TFCustomForm2::SpeedButton3oldClick() {
    // -1 stands for a group that does not exist yet; the edit button passes the real number to the
    // same editor.
    UslugiList::EdytujGrupe(-1, QStringLiteral("grupy_czujnikow"));
    OdswiezSQl();
}

void TFCustomForm2::SpeedButtonedycjaoldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    UslugiList::EdytujGrupe(nr, QStringLiteral("grupy_czujnikow"));
    OdswiezSQl();
}

void TFCustomForm2::SpeedButtonugroldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    if (ZadajPytanie(QStringLiteral("Czy chcesz usunąć wybraną grupę?")) != OdpowiedzTak) return;
    // The group goes with its members, its alarm-disable plan and its CSV report's day marker, in one
    // transaction.
    GrupyAutomatyczne::Usun(DMbazy->IBDatabase1, nr);
    // The groups must be read before the members, since the members to show are those of the group
    // that is current after the deletion.
    OdswiezSQl();
    OtworzPozycje();
}

void TFCustomForm2::SpeedButton4oldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    UslugiList::PokazPlanowanieWylaczen(nr);
}

// Adding a sensor that is already in the group inserts nothing and shows no message; the lists are
// simply re-read.
void TFCustomForm2::SpeedButton1oldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    QString nazwa;
    int typ = 0;
    const int czujnik = PokazListeCzujnikow(nazwa, typ, true, 0);
    if (czujnik == -1) return;
    bool jest = false;
    {
        // The inner block ends the reading query before the insert starts on the editing
        // transaction.
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select * from czujnikiwgrupie where nr_grupy = :G and nr_czujnika = :C"));
        q.ustawParametr(QStringLiteral("G"), nr);
        q.ustawParametr(QStringLiteral("C"), czujnik);
        q.otworz();
        jest = !q.eof();
    }
    if (!jest) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into czujnikiwgrupie (NR_GRUPY,NR_CZUJNIKA) values (:G, :C)"));
        q.ustawParametr(QStringLiteral("G"), nr);
        q.ustawParametr(QStringLiteral("C"), czujnik);
        DMbazy->WykonajZapis(q);
    }
    OdswiezSQl();
    OtworzPozycje();
}

void TFCustomForm2::SpeedButtonusunoldClick() {
    const QModelIndex i = GridPozycje->currentIndex();
    const int czujnik = i.isValid() ? qpozycje->wartosc(i.row(), QStringLiteral("NR_CZUJNIKA")).toInt() : 0;
    if (czujnik <= 0) return;
    if (ZadajPytanie(QStringLiteral("Czy chcesz usunąć wybrany czujnik z grupy?")) != OdpowiedzTak) return;
    // Both numbers are in the condition, so the sensor keeps its membership in other groups.
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("delete from czujnikiwgrupie where NR_GRUPY=:NR_GRUPY  and NR_CZUJNIKA = :NR_CZUJNIKA"));
    q.ustawParametr(QStringLiteral("NR_GRUPY"), grupa());
    q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), czujnik);
    DMbazy->WykonajZapis(q);
    OdswiezSQl();
    OtworzPozycje();
}

void TFCustomForm2::btnustawCSVClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    PokazUstawieniaAutoCSV(nr);
}

int PokazGrupyCzujnikow(bool tylkoPrzegladanie) { return PokazListeGrup<TFCustomForm2>(tylkoPrzegladanie); }
