#include "grupyczujnikow.h"

#include "autoraportcsv.h"
#include "dmbazy.h"
#include "komunikaty.h"
#include "listaczujnikow.h"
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

TFCustomForm2::TFCustomForm2(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Grupy czujników"));
    btnszczegoly->hide();
    Editpolekluczowe = QStringLiteral("nr_grupy");
    MemoPolaDoWyszukiwania = {QStringLiteral("nr_grupy"), QStringLiteral("nazwagr")};
    SpeedButtonDrukold = dodajPrzycisk(QStringLiteral("Wydruk rejestracji"), [this] { SpeedButtonDrukoldClick(); });
    SpeedButton5old = dodajPrzycisk(QStringLiteral("Wykres"), [this] { SpeedButton5oldClick(); });
    SpeedButton3old = dodajPrzycisk(QStringLiteral("Nowa grupa"), [this] { SpeedButton3oldClick(); });
    SpeedButtonedycjaold = dodajPrzycisk(QStringLiteral("Edytuj grupę"), [this] { SpeedButtonedycjaoldClick(); });
    SpeedButtonugrold = dodajPrzycisk(QStringLiteral("Usuń grupę"), [this] { SpeedButtonugroldClick(); });
    SpeedButton4old = dodajPrzycisk(QStringLiteral("Planowane wyłączenia"), [this] { SpeedButton4oldClick(); });
    Image1 = dodajPrzycisk(QStringLiteral("Eksport do pliku tekstowego"), [this] { Image1Click(); });
    btnustawCSV = dodajPrzycisk(QStringLiteral("Ustawienia automatycznego raportowania CSV"), [this] { btnustawCSVClick(); });

    // The members of the current group, right of the groups.
    auto* pozycje = new QWidget(this);
    auto* uklad = new QVBoxLayout(pozycje);
    uklad->addWidget(new QLabel(QStringLiteral("Czujniki"), pozycje));
    auto* pasek = new QHBoxLayout;
    const auto przycisk = [&](const QString& t, void (TFCustomForm2::*akcja)()) {
        auto* b = new QToolButton(pozycje);
        b->setText(t);
        b->setToolTip(t);
        pasek->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, akcja] { Chron([this, akcja] { (this->*akcja)(); }); });
        return b;
    };
    SpeedButton1old = przycisk(QStringLiteral("Dodaj czujnik"), &TFCustomForm2::SpeedButton1oldClick);
    SpeedButtonusunold = przycisk(QStringLiteral("Usuń czujnik"), &TFCustomForm2::SpeedButtonusunoldClick);
    pasek->addStretch();
    uklad->addLayout(pasek);
    GridPozycje = new QTableView(pozycje);
    qpozycje = new ModelListy(this);
    GridPozycje->setModel(qpozycje);
    GridPozycje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPozycje->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPozycje->verticalHeader()->hide();
    uklad->addWidget(GridPozycje, 1);
    if (auto* srodek = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout())) srodek->insertWidget(1, pozycje);

    btnWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnWybierz);
    dolnyPasek()->addWidget(zamknij);
    connect(btnWybierz, &QPushButton::clicked, this, [this] {
        wynik_numer = pole(QStringLiteral("NR_GRUPY")).toInt();
        accept();
    });
    connect(zamknij, &QPushButton::clicked, this, [this] {
        wynik_numer = -1;
        reject();
    });
    auto* pomoc = new QAction(this);
    pomoc->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(pomoc);
    connect(pomoc, &QAction::triggered, this,
            [] { UslugiList::PokazPomoc(QStringLiteral("sundrel.chm::/grupyczujnikow.html")); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from grupy_czujnikow ");
    frazaWhere = QStringLiteral(" ");
    frazaorder = QStringLiteral(" order by nr_grupy ");
    qryGrid->ustawKolumny({{QStringLiteral("NR_GRUPY"), QStringLiteral("Nr grupy"), {}, Qt::AlignRight | Qt::AlignVCenter,
                            QStringLiteral("nr_grupy")},
                           {QStringLiteral("NAZWAGR"), QStringLiteral("Nazwa grupy"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("nazwagr")}});
    qpozycje->ustawTransakcje(DMbazy->IBTransactionBrowse());
    qpozycje->ustawSql(QStringLiteral("select c.*  from czujniki c,   CZUJNIKIWGRUPIE cg "
                                      "where cg.nr_grupy= :NR_GRUPY and c.nr_czujnika=cg.nr_czujnika"));
    qpozycje->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa czujnika")}});
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { Chron([this] { OtworzPozycje(); }); });
    const bool pelny = UslugiList::TypUzytkownika() != 0;
    for (QToolButton* b : {SpeedButton3old, SpeedButtonedycjaold, SpeedButtonugrold, SpeedButton4old, SpeedButton1old,
                           SpeedButtonusunold, btnustawCSV})
        b->setVisible(pelny);
    resize(720, 460);
}

void TFCustomForm2::FormShow() {
    TFCustomForm1::FormShow();
    OtworzPozycje();
    if (UslugiList::TrybArchiwum())
        for (QToolButton* b : {SpeedButton3old, SpeedButtonedycjaold, SpeedButtonugrold, SpeedButton1old, SpeedButtonusunold,
                               btnustawCSV})
            b->hide();
}

void TFCustomForm2::FormActivate() {
    TFCustomForm1::FormActivate();
    OtworzPozycje();
}

void TFCustomForm2::OtworzPozycje() {
    qpozycje->ustawParametr(QStringLiteral("NR_GRUPY"), pole(QStringLiteral("NR_GRUPY")).toInt());
    qpozycje->otworz();
    if (qpozycje->rowCount() > 0) GridPozycje->setCurrentIndex(qpozycje->index(0, 0));
}

int TFCustomForm2::grupa() const { return pole(QStringLiteral("NR_GRUPY")).toInt(); }

QVector<int> TFCustomForm2::czlonkowie(QStringList* nazwy) {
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
        return !nr.isEmpty() && WybierzProces(nr, od, do_);
    }
    od = UslugiList::ostatniaDataOD();
    do_ = UslugiList::ostatniaDataDO();
    if (!od.isValid()) {
        do_ = Zegar::teraz();
        od = do_.addDays(-1);
    }
    if (!PokazWyborWydruku(od, do_, tryb, krok, opis, false)) return false;
    UslugiList::ustawOstatniZakres(od, do_);
    return true;
}

void TFCustomForm2::SpeedButtonDrukoldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    const QString nazwa = pole(QStringLiteral("NAZWAGR")).toString();
    int tryb = 0, krok = 15;
    QString opis;
    QDateTime od, do_;
    if (!zakresZadania(tryb, krok, opis, od, do_)) return;
    DrukujRaport(SkladRaportu::Grupa(nr), tryb, krok, nazwa, opis, od, do_);
}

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
    const int wynik = EksportujGrupeDoPliku(SkladRaportu::Grupa(nr), tryb, krok, plik, nazwa, opis, od, do_);
    if (wynik < 0) throw std::runtime_error("Nie można zapisać pliku " + plik.toStdString());
    // Done only when the file was written; a cancelled fill wrote nothing.
    PokazWiadomosc(wynik > 0 ? QStringLiteral("Eksport zakończony") : QStringLiteral("Brak danych"));
}

void TFCustomForm2::SpeedButton5oldClick() {
    QStringList nazwy;
    QVector<int> nr = czlonkowie(&nazwy);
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
        if (!PokazWyborZakresu(od, do_, QStringLiteral("Wybór zakresu"))) return;
    }
    UslugiList::PokazWykresWspolny(nr, nazwy, od, do_);
}

void TFCustomForm2::SpeedButton3oldClick() {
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
    // The group's alarm-disable plan goes with it: a later group of the same number starts without one.
    for (const char* tekst : {"delete from czujnikiwgrupie where nr_grupy = :NR", "delete from plan_wyl_al where id_grupy = :NR",
                              "delete from grupy_czujnikow where nr_grupy = :NR"}) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), QString::fromLatin1(tekst));
        q.ustawParametr(QStringLiteral("NR"), nr);
        DMbazy->WykonajZapis(q);
    }
    OdswiezSQl();
    OtworzPozycje();
}

void TFCustomForm2::SpeedButton4oldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    UslugiList::PokazPlanowanieWylaczen(nr);
}

void TFCustomForm2::SpeedButton1oldClick() {
    const int nr = grupa();
    if (nr <= 0) return;
    QString nazwa;
    int typ = 0;
    const int czujnik = PokazListeCzujnikow(nazwa, typ, true, 0);
    if (czujnik == -1) return;
    bool jest = false;
    {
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

int PokazGrupyCzujnikow(bool tylkoPrzegladanie) {
    TFCustomForm2 okno;
    okno.btnWybierz->setVisible(!tylkoPrzegladanie);
    WykonajModalnie(okno);
    return okno.wynik_numer;
}
