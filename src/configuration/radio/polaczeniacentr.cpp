/*
 * Lists the sensors and repeaters of a radio controller with their routes, and the repeaters that
 * no counted sensor uses. The scheme comes either from routing pages or from a sensor table; both
 * ways pass through pokaz, which keeps the nodes in obiekty for the later filtering and for the
 * graphic view. The radio buttons only change which sensors count, so they refill one list without
 * reading the routes again.
 */
#include "polaczeniacentr.h"

#include "dmbazy.h"
#include "fmain.h"
#include "grafikapolaczenia.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "uslugisieci.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QListWidget* listaSchematu(QWidget* r, QHBoxLayout* u, const QString& tytul) {
    auto* k = new QVBoxLayout;
    k->addWidget(new QLabel(tytul, r));
    auto* l = new QListWidget(r);
    k->addWidget(l);
    u->addLayout(k);
    return l;
}

// The sensor row of a radio node counts as active.
bool czujnikAktywny(int nr) {
    if (!DMbazy) return false;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikiRadioweWgNumeru"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        const bool wynik = !q.eof() && q.pole(QStringLiteral("AKTYWNY")).toInt() == 1;
        q.zamknij();
        return wynik;
    } catch (const BladBazy&) {
        return false;
    }
}
}  // namespace

Tfpolaczeniacentr::Tfpolaczeniacentr(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Schemat połączeń"));
    auto* uklad = new QVBoxLayout(this);
    auto* listy = new QHBoxLayout;
    ListaCzujnikow = listaSchematu(this, listy, QStringLiteral("Czujniki"));
    ListaRepeaterow = listaSchematu(this, listy, QStringLiteral("Repeatery"));
    ListaZbednych = listaSchematu(this, listy, QStringLiteral("Zbędne"));
    uklad->addLayout(listy);
    auto* wybor = new QGroupBox(QStringLiteral(" Uwzględniaj czujniki "), this);
    auto* uw = new QHBoxLayout(wybor);
    Wszystkie = new QRadioButton(QStringLiteral("Wszystkie"), wybor);
    Aktywne = new QRadioButton(QStringLiteral("Aktywne"), wybor);
    Widoczne = new QRadioButton(QStringLiteral("Widoczne"), wybor);
    Wszystkie->setChecked(true);
    for (QRadioButton* b : {Wszystkie, Aktywne, Widoczne}) {
        uw->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &Tfpolaczeniacentr::UstawNieuzywane);
    }
    uklad->addWidget(wybor);
    auto* dol = new QHBoxLayout;
    ButtonGraficzna = new QPushButton(QStringLiteral("Prezentacja graficzna"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addWidget(ButtonGraficzna);
    dol->addStretch();
    dol->addWidget(ButtonZamknij);
    uklad->addLayout(dol);
    connect(ButtonGraficzna, &QPushButton::clicked, this, &Tfpolaczeniacentr::PrezentacjaGraficznaClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces the nodes and both route lists but leaves ListaZbednych empty, as its content depends
// on the chosen filter.
void Tfpolaczeniacentr::pokaz(const SiecRadiowa::SchematSieci& s) {
    obiekty = s.wezly;
    ListaCzujnikow->clear();
    ListaRepeaterow->clear();
    ListaZbednych->clear();
    ListaCzujnikow->addItems(s.czujniki);
    ListaRepeaterow->addItems(s.repeatery);
}

bool Tfpolaczeniacentr::wypelnij(const QString& obszar0, const QString& obszar1, const QString& obszar2,
                                 int nr, const QString& obszar3) {
    nrCentralki = nr;
    QString o[4] = {obszar0, obszar1, obszar2, obszar3};
    bool sa = std::any_of(std::begin(o), std::end(o), [](const QString& s) { return !s.isEmpty(); });
    if (DMbazy) {
        // The stored areas are read into separate strings, so the pages passed in stay usable when
        // the read fails. On success all four are replaced together, never mixed with the passed
        // ones.
        QString z[4];
        if (DMbazy->OdczytajBazyDaneCentr(nr, z[0], z[1], z[2], z[3])) {
            for (int i = 0; i < 4; ++i) o[i] = z[i];
            sa = true;
        }
    }
    pokaz(SiecRadiowa::SchematZeStron(o[0], o[1], o[2], o[3], nr));
    // Must come after pokaz, which sets obiekty and clears the list filled here.
    UstawNieuzywane();
    return sa;
}

void Tfpolaczeniacentr::wypelnijZTablicy(const TTablicaCzujnikowR& tablica, int nr) {
    nrCentralki = nr;
    pokaz(SiecRadiowa::SchematZTablicy(tablica, nr));
}

void Tfpolaczeniacentr::UstawNieuzywane() {
    // Each lambda has its own type, so std::function is needed to swap them. "Wszystkie" is the
    // default and counts every sensor.
    std::function<bool(const TWezelSieci&)> liczySie = [](const TWezelSieci&) { return true; };
    if (Aktywne->isChecked()) liczySie = [](const TWezelSieci& w) { return czujnikAktywny(w.nr); };
    else if (Widoczne->isChecked()) liczySie = [](const TWezelSieci& w) { return FMain && FMain->JestCzujnikRadiowyNAPulp(w.nr); };
    ListaZbednych->clear();
    ListaZbednych->addItems(SiecRadiowa::NieuzywaneRepeatery(obiekty, liczySie));
}

void Tfpolaczeniacentr::PrezentacjaGraficznaClick() {
    // Once new routes are in the controller, the lists here show the old ones, so this window
    // closes as well.
    if (PokazGrafikePolaczen(obiekty)) accept();
}

void PokazSchematZTablicy(const QString& obszar0, const QString& obszar1, const QString& obszar2, int nrCentralki,
                          const QString& obszar3) {
    Tfpolaczeniacentr okno;
    if (!okno.wypelnij(obszar0, obszar1, obszar2, nrCentralki, obszar3)) {
        PokazInfo(TekstTrasNieOdczytanych());
        return;
    }
    WykonajModalnie(okno);
}

void PokazSchematPolaczen(const TTablicaCzujnikowR& memCzujnikiR, int nrCentralki) {
    Tfpolaczeniacentr okno;
    okno.wypelnijZTablicy(memCzujnikiR, nrCentralki);
    WykonajModalnie(okno);
}
