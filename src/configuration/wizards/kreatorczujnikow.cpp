/*
 * Puts a recorder choice in front of the installation wizard's sensor pages. The list is filled
 * from the database, the choice is read into the connection fields that the inherited steps use
 * (`t`, `adresRS`, `nrWbazie`), and the sensor pages open after it. "Dalej >" first checks that
 * the recorder answers. Closing stops the sensor timers and then tells the caller through
 * UstawAktywnosc.
 */
#include "kreatorczujnikow.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "ponowomnibloc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTimer>
#include <memory>

TfWizardCzujnikiNEW::TfWizardCzujnikiNEW(QWidget* rodzic) : TFWizardNew(rodzic) {
    // The base's closeEvent reads this flag: it then closes without the "unfinished installation"
    // question and without deleting the recorder's rows, which here were registered before the
    // wizard opened.
    trybCzujnikow = true;
    setFont(QFont(QStringLiteral("Tahoma")));
    using Miejsce = StronaKreatora::Miejsce;
    StronaKreatora* start = dodajStrone(QStringLiteral("START"),
                                        {QStringLiteral("Wybierz z listy rejestrator do którego chcesz dodać czujniki"),
                                         QStringLiteral("PAVONA ZNP-20-VITRA+")});
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nazwa rejestratora:"), start->obszar()), 0, 0);
    RxDBLookupCombo6 = new QComboBox(start->obszar());
    RxDBLookupCombo6->setObjectName(QStringLiteral("RxDBLookupCombo6"));
    g->addWidget(RxDBLookupCombo6, 0, 1);
    g->setColumnStretch(1, 1);
    start->dodaj(g);
    start->tresc()->addStretch(1);
    start->fokus = RxDBLookupCombo6;
    dodajLink(QStringLiteral("START"), QStringLiteral("zamknij"), QStringLiteral("Zamknij"), Miejsce::Lewo, [this] { close(); });
    dodajLink(QStringLiteral("START"), QStringLiteral("dalej"), QStringLiteral("Dalej >"), Miejsce::Prawo, [this] {
        if (RxDBLookupCombo6->count() == 0) {
            PokazInfo(QStringLiteral("Proszę wybrać centralkę"));
            return;
        }
        // Loads the chosen recorder's port, speed and address first, because the copies made below
        // are taken from those fields.
        if (!czytajWybranaCentralke()) return;
        QByteArray tabela;
        // The frames carry a one-byte address, so only the low byte of `adresRS` goes out.
        const uint8_t a = static_cast<uint8_t>(adresRS);
        const TParamTrans tr = t;
        const KodWynikuKomunikacji w =
            wymianaWynik([&tabela, a, tr] { return OdczytajPamiecRadioOmniblocPonow(tabela, a, tr); }, true);
        // Tested before the result: an exchange cut by Escape has no answer either, and would
        // otherwise bring up the "Brak komunikacji" box on the way out.
        if (zamknijPoEscape()) return;
        if (w != 0) {
            PokazInfo(QStringLiteral("Brak komunikacji"));
            return;
        }
        WybranoCentrale();
    });
    StronaKreatora* koniec = dodajStrone(QStringLiteral("KONIEC"), {QStringLiteral("Zakończono instalację systemu PAVONA"),
                                                                    QStringLiteral("Dziękujemy...")});
    koniec->tresc()->addStretch(1);
    dodajLink(QStringLiteral("KONIEC"), QStringLiteral("koniecInstalacji"), QStringLiteral("Koniec instalacji >"),
              Miejsce::Prawo, [this] { close(); });

    // The sensor pages lead back to this wizard's own pages.
    zmienAkcje(QStringLiteral("WLACZCZUJNIKI"), QStringLiteral("wstecz"), [this] { otworzStrone(QStringLiteral("START")); });
    // The search started for this page has to end before the page is left.
    zmienAkcje(QStringLiteral("DODAJCZUJNIKI"), QStringLiteral("wstecz"), [this] {
        KoniecWyszukiwaniaCzujnikow();
        otworzStrone(QStringLiteral("WLACZCZUJNIKI"));
    });
    // Here "Alarm " and "Prealarm " are the plain captions beside their boxes.
    podpisyAlarmowBezLinkow();
    otworzStrone(QStringLiteral("START"));
}

// Looks up the row by the number stored as the entry's data. An empty list gives 0 as that number.
// When no row is found the connection fields keep their former values and the result is false.
bool TfWizardCzujnikiNEW::czytajWybranaCentralke() {
    const int nr = RxDBLookupCombo6->currentData().toInt();
    try {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from centralki where nr_centralki= :nr"));
        q.ustawParametr(QStringLiteral("nr"), nr);
        q.otworz();
        if (q.eof()) return false;
        t.port = q.pole("NR_PORTU").toInt();
        t.predkosc = q.pole("PREDKOSC_TRANS").toInt();
        adresRS = q.pole("ADRESRS485").toInt();
        nrWbazie = nr;
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

void TfWizardCzujnikiNEW::UstawWyborCentralkiPavona() {
    RxDBLookupCombo6->clear();
    try {
        // Type 14 is the PAVONA PLUS code. The caption comes from the second field of the select
        // and the entry's data from the first, so the field order matters.
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select NR_CENTRALKI, NAZWA from centralki where TYP_CENTRALKI=14 order by NR_CENTRALKI"));
        for (q.otworz(); !q.eof(); q.nastepny()) RxDBLookupCombo6->addItem(q.pole(1).toString(), q.pole(0).toInt());
    } catch (const BladBazy&) {
    }
    if (RxDBLookupCombo6->count() == 0) return;
    RxDBLookupCombo6->setCurrentIndex(0);
    // With a single recorder there is nothing to choose.
    if (RxDBLookupCombo6->count() == 1) WybranoCentrale();
}

void TfWizardCzujnikiNEW::WybranoCentrale() {
    if (czytajWybranaCentralke()) otworzStrone(QStringLiteral("WLACZCZUJNIKI"));
}

void TfWizardCzujnikiNEW::closeEvent(QCloseEvent* e) {
    koniecTrybuSzukania = true;
    koniecSzukaniaSieci = true;
    TimerSzukanie->stop();
    TimerSprawdzSkanowaniePavona->stop();
    TFWizardNew::closeEvent(e);
    // The base may ignore the event and keep the window open, so the callback waits for an
    // accepted close. It may also be empty.
    if (e->isAccepted() && UstawAktywnosc) UstawAktywnosc();
}

bool PokazKreatorCzujnikow(std::function<void()> ustawAktywnosc) {
    auto okno = std::make_unique<TfWizardCzujnikiNEW>();
    okno->Fwynik = false;
    // Set before the list is filled, because a single recorder already moves the wizard on from
    // there.
    okno->UstawAktywnosc = std::move(ustawAktywnosc);
    okno->UstawWyborCentralkiPavona();
    WykonajModalnie(*okno);
    return okno->Fwynik;
}
