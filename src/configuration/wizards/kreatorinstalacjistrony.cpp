// The installation wizard's pages, one builder each: what a page shows and which step each of its links
// and choices runs. The steps themselves are in kreatorinstalacji.cpp and, the sensor steps,
// kreatorinstalacjiczujniki.cpp.

#include "kreatorinstalacji.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace {
using Miejsce = StronaKreatora::Miejsce;
// Captions shared by the page builders below. A link whose wording differs passes its own text,
// such as "Pomiń ten krok >" or "Koniec instalacji >".
const QString Dalej = QStringLiteral("Dalej >");
const QString Wstecz = QStringLiteral("< Wstecz");

// Returns the same pointer with its concrete type, so a control can be created, named and stored
// in a member in one expression. The object name is what QObject::findChild() and style sheets
// match on, so renaming a control here can break a lookup elsewhere.
template <class T>
T* nazwany(T* w, const QString& nazwa) {
    w->setObjectName(nazwa);
    return w;
}

// A caption and its control on one row of a grid.
void wiersz(QGridLayout* g, int r, int k, QWidget* rodzic, const QString& podpis, QWidget* w) {
    // The pair takes columns k and k + 1, so a second pair on the same row starts at k = 2, as the
    // pre-alarm thresholds and phone numbers 6 to 10 do. The parent passed in is needed only for
    // the caption; the control comes with its own.
    g->addWidget(new QLabel(podpis, rodzic), r, k);
    g->addWidget(w, r, k + 1);
}

// The range and the decimals are set before the value because setValue() clamps and rounds to
// whatever is in force at that moment. Qt's default range starts at 0, so without setRange() a
// threshold below zero could not be entered.
QDoubleSpinBox* liczbowa(QWidget* rodzic, const QString& nazwa, double d) {
    auto* e = nazwany(new QDoubleSpinBox(rodzic), nazwa);
    e->setRange(-1000, 1000);
    e->setDecimals(2);
    e->setValue(d);
    return e;
}

// d is the starting value, od and do_ are the inclusive limits. The range has to come first: a new
// QSpinBox allows 0 to 99 and would clamp a larger starting value.
QSpinBox* calkowita(QWidget* rodzic, const QString& nazwa, int d, int od, int do_) {
    auto* e = nazwany(new QSpinBox(rodzic), nazwa);
    e->setRange(od, do_);
    e->setValue(d);
    return e;
}

// A check box and its caption beside it.
QHBoxLayout* obokPola(QCheckBox* pole, QWidget* podpis, QWidget* drugiPodpis = nullptr) {
    // The layout is created without a parent, so the caller must put it into another layout, which
    // then owns it. A hidden widget takes no room in a box layout, so of two captions where one is
    // hidden, the visible one sits right beside the box. The closing stretch keeps the group
    // together on the left.
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(pole);
    h->addWidget(podpis);
    if (drugiPodpis) h->addWidget(drugiPodpis);
    h->addStretch(1);
    return h;
}
// One choice: its object name, its caption and its picture. The caption is read as UTF-8 because
// it holds Polish letters; the name is read as Latin-1, so keep it plain ASCII. The pointers are
// expected to point at string literals.
struct OpisWyboru {
    const char* nazwa;
    const char* tekst;
    WyborKreatora::Obrazek obrazek;
};

// A row of choice pictures; they share a parent, so choosing one is choosing it instead of the others.
// The first is chosen at the start; the keyboard starts on the chosen one.
void dodajWybory(StronaKreatora* s, const QString& grupa, std::initializer_list<OpisWyboru> opisy, QObject* kontekst,
                 const std::function<void(int)>& naWybor) {
    // The position of an entry in opisy is the number naWybor receives, so reordering a list
    // changes what the stored choice means. The names are the keys by which wybor() is asked for a
    // choice later.
    auto* g = nazwany(new QWidget(s->obszar()), grupa);
    auto* h = new QHBoxLayout(g);
    h->setSpacing(24);
    int i = 0;
    for (const OpisWyboru& o : opisy) {
        auto* w = nazwany(new WyborKreatora(QString::fromUtf8(o.tekst), o.obrazek, g), QLatin1String(o.nazwa));
        h->addWidget(w);
        // naWybor and i are captured by value: the parameter is gone once this function returns,
        // and each choice must keep its own index. toggled also fires for the choice being
        // switched off, hence the early return; otherwise the old choice could overwrite the new
        // one. The connection ends when kontekst is destroyed.
        QObject::connect(w, &QAbstractButton::toggled, kontekst, [s, w, i, naWybor](bool wybrany) {
            if (!wybrany) return;
            naWybor(i);
            s->fokus = w;
        });
        // This has to follow the connect: checking the first choice then runs the handler, which
        // reports index 0 and sets the focus, so the caller's variable is initialised while the
        // page is being built. The counter moves on only after the lambda has copied it.
        if (i++ == 0) w->setChecked(true);
    }
    h->addStretch(1);
    s->dodaj(g);
    s->tresc()->addStretch(1);
}
}  // namespace

// Registers the page under its name for lookup and appends the name to the page order. Each
// builder calls this first, because dodajLink() and dodajStatus() find the page by that name.
// Names must be unique: a second insert under the same name would replace the first page in the
// lookup while the order list held the name twice.
StronaKreatora* TFWizardNew::dodajStrone(const QString& nazwa, const QStringList& teksty) {
    auto* s = new StronaKreatora(nazwa, teksty);
    Notebook1->addWidget(s);
    strony_.insert(nazwa, s);
    kolejnosc_ << nazwa;
    return s;
}

EtykietaKreatora* TFWizardNew::dodajLink(const QString& strona, const QString& nazwa, const QString& tekst, Miejsce miejsce,
                                         std::function<void()> akcja) {
    // The page must already be registered, since value() gives a null pointer for an unknown name
    // and the result is used directly.
    EtykietaKreatora* l = strony_.value(strona)->dodajLink(nazwa, tekst, miejsce);
    // The receiver is this, which is what lets zmienAkcje() find and drop the connection later.
    // The action must not be empty here, as calling an empty std::function throws; zmienAkcje()
    // does accept an empty one.
    connect(l, &EtykietaKreatora::klik, this, [akcja = std::move(akcja)] { akcja(); });
    return l;
}

// Replaces what a link does while leaving the link itself in place. An unknown link is ignored,
// and an empty akcja leaves the link with no action at all.
void TFWizardNew::zmienAkcje(const QString& strona, const QString& nazwa, std::function<void()> akcja) {
    EtykietaKreatora* l = link(strona, nazwa);
    if (!l) return;
    // Removes every connection from this link's klik to the wizard, whichever slot or lambda it
    // runs. It must come before the new connect, or one click would run both the old action and
    // the new one.
    disconnect(l, &EtykietaKreatora::klik, this, nullptr);
    if (akcja) connect(l, &EtykietaKreatora::klik, this, [akcja = std::move(akcja)] { akcja(); });
}

// Adds the status line to a page and, with pasek, a progress bar under it. Both are stored under
// the page name, so later steps can update them without holding the widgets. A page built with
// pasek false has no entry in paski_, so code that looks one up must allow for that.
void TFWizardNew::dodajStatus(const QString& strona, bool pasek) {
    StronaKreatora* s = strony_.value(strona);
    auto* h = new QHBoxLayout;
    auto* podpis = new QLabel(QStringLiteral("Status:"), s->obszar());
    // Top alignment keeps the caption level with the first line when the status text wraps over
    // several.
    h->addWidget(podpis, 0, Qt::AlignTop);
    auto* l = nazwany(new QLabel(s->obszar()), QStringLiteral("status"));
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    h->addWidget(l, 1);
    s->dodaj(h);
    statusy_.insert(strona, l);
    if (pasek) {
        auto* p = nazwany(new QProgressBar(s->obszar()), QStringLiteral("pasek"));
        // Equal minimum and maximum of 0 put QProgressBar into its busy state: it shows that
        // something is running, without a percentage.
        p->setRange(0, 0);
        s->dodaj(p);
        paski_.insert(strona, p);
    }
}

// Each call appends one page, so this sequence becomes the order in Notebook1 and kolejnosc_. It
// does not restrict navigation: links look up their target when clicked, so a page may lead to one
// built after it. The two network pages are built twice, with false for SMS notifications and true
// for the cloud.
void TFWizardNew::budujStrony() {
    budujStartPlus();
    budujPodlaczenia();
    budujPolaczenie(QStringLiteral("USB"), QStringLiteral("Przewodem USB połącz rejestrator z komputerem PC"));
    budujPolaczenie(QStringLiteral("LAN"), QStringLiteral("Przewodem LAN połącz rejestrator do sieci ethernet"));
    budujPolaczenie(QStringLiteral("WIFI"), QStringLiteral("Skonfigurować połączenie WIFI z siecią lokalną"));
    budujWyborCentraliLAN();
    budujNazweCentralki();
    budujCzyOdzyskacDane();
    budujWlaczCzujniki();
    budujDodajCzujniki();
    budujUstawParamCzujniki();
    budujWyborDrugiCzujnik();
    budujWyborAbonamentu();
    budujWlozKarteSIM();
    budujWprowadzPIN();
    budujNumeryTelefonow();
    budujSprawdzDHCP(false);
    budujUstawieniaSieci(false);
    budujPytanieCloud();
    budujSprawdzDHCP(true);
    budujUstawieniaSieci(true);
    budujEkranKoncowy();
}

void TFWizardNew::budujStartPlus() {
    const QString n = QStringLiteral("START_PLUS");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Witamy w konfiguratorze PAVONA-SOFT"),
                    QStringLiteral("Przeprowadzimy Cię przez proces instalacji i konfiguracji"),
                    QStringLiteral("zestawu PAVONA VITRA+")});
    s->tresc()->addStretch(1);
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] {
        // Both fields are set before close(), because closing is handled inside that call and code
        // run by it must already see them.
        wyjscie = true;
        koniec = 0;
        close();
    });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] {
        // For version 5 the connection page is skipped: the USB choice is checked as if the user
        // had picked it, which leaves wyborPolaczenia at 0, and then the same step runs as behind
        // that page's own next link. Checking the choice must come first, so that the step works
        // with the right connection.
        if (wersjaSystemu == 5) {
            wybor(QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("kabelUSB"))->setChecked(true);
            dalejPolaczenie();
        } else {
            otworzStrone(QStringLiteral("PLUS_PODLACZENIA"));
        }
    });
}

void TFWizardNew::budujPodlaczenia() {
    const QString n = QStringLiteral("PLUS_PODLACZENIA");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wybierz sposób podłączenia rejestratora"),
                                        QStringLiteral("PAVONA-ZNP-20-VITRA+")});
    // wyborPolaczenia follows the order of this list: 0 for USB, 1 for LAN, 2 for WIFI. It becomes
    // 0 already during building, when the first choice is checked. The third entry is created and
    // then hidden rather than left out, so it keeps its number and can still be found by name.
    dodajWybory(s, QStringLiteral("polaczenia"),
                {{"kabelUSB", "Kabel USB", WyborKreatora::Obrazek::Usb},
                 {"kabelLAN", "Kabel LAN", WyborKreatora::Obrazek::Lan},
                 {"siecWIFI", "Sieć WIFI", WyborKreatora::Obrazek::Wifi}},
                this, [this](int i) { wyborPolaczenia = i; });
    // The WIFI connection is not offered.
    wybor(n, QStringLiteral("siecWIFI"))->hide();
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { otworzStrone(QStringLiteral("START_PLUS")); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] { dalejPolaczenie(); });
}

// Builds one waiting page per kind of connection; they differ only in the page name and the second
// line of text.
void TFWizardNew::budujPolaczenie(const QString& n, const QString& tekst) {
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator"), tekst});
    dodajStatus(n, true);
    s->tresc()->addStretch(1);
    // Goes back through krokWstecz() instead of naming a page, because the connection page may
    // have been skipped on the way here.
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { krokWstecz(); });
    // n is a reference parameter, so the lambda captures a copy that outlives this call. The name
    // tells dalejZPolaczenia() which connection page was left.
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this, n] { dalejZPolaczenia(n); });
}

void TFWizardNew::budujWyborCentraliLAN() {
    const QString n = QStringLiteral("WYBORCENTRALILAN");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Znaleziono więcej rejestratorów"),
                                        QStringLiteral("Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany")});
    // The list is created empty. Its rows must be filled in the same order as memNoweCentrale,
    // because the next link uses the row number as an index into it.
    JvDBGrid1 = nazwany(new QListWidget(s->obszar()), QStringLiteral("JvDBGrid1"));
    s->dodaj(JvDBGrid1);
    s->fokus = JvDBGrid1;
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { porzuc(); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] {
        const int i = JvDBGrid1->currentRow();
        // currentRow() is -1 when nothing is selected, and the click then does nothing. The
        // negative test also has to precede the cast to size_t, which would turn -1 into a huge
        // index.
        if (i < 0 || i >= int(memNoweCentrale.size())) return;
        WybierzRejestrator(memNoweCentrale[size_t(i)].nr_seryjny);
    });
}

void TFWizardNew::budujNazweCentralki() {
    const QString n = QStringLiteral("NAZWACENTRALKI");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wprowadź nazwę rejestratora"), QStringLiteral("PAVONA ZNP-20-VITRA+"),
                                        QStringLiteral("Wprowadź unikalną nazwę rejestratora by przejść dalej.")});
    auto* g = new QGridLayout;
    EditNazwa = nazwany(new QLineEdit(s->obszar()), QStringLiteral("EditNazwa"));
    wiersz(g, 0, 0, s->obszar(), QStringLiteral("Nazwa rejestratora:"), EditNazwa);
    // Gives all the spare width to the edit column, so the name field grows with the window while
    // its caption keeps its size.
    g->setColumnStretch(1, 1);
    s->dodaj(g);
    s->tresc()->addStretch(1);
    s->fokus = EditNazwa;
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { krokWstecz(); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] { ZapiszCentralke(); });
}

void TFWizardNew::budujCzyOdzyskacDane() {
    const QString n = QStringLiteral("CZYODZYSKACDANE");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("UWAGA! Do centrali są już zalogowane czujniki."),
                                        QStringLiteral("Jest możliwość zachowania danych centrali.")});
    MemoJakieSaWcentrali = nazwany(new QPlainTextEdit(s->obszar()), QStringLiteral("MemoJakieSaWcentrali"));
    MemoJakieSaWcentrali->setReadOnly(true);
    MemoJakieSaWcentrali->setTabChangesFocus(true);
    MemoJakieSaWcentrali->setMaximumHeight(240);
    s->dodaj(MemoJakieSaWcentrali);
    // Created hidden, so it takes no room on the page until a step shows it during the download.
    LabelCzekaj = s->dodajTekst(QStringLiteral("Proszę czekać trwa pobieranie danych...."), QStringLiteral("LabelCzekaj"));
    LabelCzekaj->hide();
    // The keyboard starts on the choice that keeps the recorder's data, not on the one that starts
    // over. The page has neither a back nor a next link; these two choices are its ways forward.
    s->fokus = dodajLink(n, QStringLiteral("zachowajDane"), QStringLiteral("Chcę zachować aktualne dane z centrali"),
                         Miejsce::Tresc, [this] { PrzepiszDaneZCentrali(); });
    dodajLink(n, QStringLiteral("instalujOdNowa"),
              QStringLiteral("Chcę zainstalować centralę od nowa (wszystkie dane zostaną wykasowane )"), Miejsce::Tresc,
              [this] { NowyStart(); });
    s->tresc()->addStretch(1);
}

void TFWizardNew::budujWlaczCzujniki() {
    const QString n = QStringLiteral("WLACZCZUJNIKI");
    StronaKreatora* s = dodajStrone(
        n, {QStringLiteral("Włącz czujniki systemu PAVONA VITRA+"),
            QStringLiteral("Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na "
                           "czujniku pojawi się napis OFF. Operację powtórz dla każdego czujnika z osobna.")});
    CheckBoxCzujnikiVJ = nazwany(new QCheckBox(QStringLiteral("Dodaj czujniki VJ"), s->obszar()), QStringLiteral("CheckBoxCzujnikiVJ"));
    s->dodaj(CheckBoxCzujnikiVJ);
    dodajLink(n, QStringLiteral("dodajCzujnikiVJTH"), QStringLiteral("Dodaj czujniki VJT(H)"), Miejsce::Tresc,
              [this] { CheckBoxCzujnikiVJ->toggle(); });
    s->tresc()->addStretch(1);
    // Returns to the name page directly, not through krokWstecz(). The focus and the selection are
    // set after the page is opened, so the field is already on the visible page and typing
    // replaces the old name at once.
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] {
        otworzStrone(QStringLiteral("NAZWACENTRALKI"));
        EditNazwa->setFocus();
        EditNazwa->selectAll();
    });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] { dalejWlaczCzujniki(); });
}

void TFWizardNew::budujDodajCzujniki() {
    const QString n = QStringLiteral("DODAJCZUJNIKI");
    StronaKreatora* s = dodajStrone(
        n, {QStringLiteral("Dodaj czujniki do rejestratora PAVONA"),
            QStringLiteral("Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na "
                           "wyświetlaczu czujnika pojawi się antena i poziom sygnału. Operacje powtórz dla "
                           "każdego czujnika. Dodane czujniki pojawią się na liście wyszukanych czujników. "),
            QStringLiteral("Lista wyszukanych czujników")});
    memoCzujniki = nazwany(new QPlainTextEdit(s->obszar()), QStringLiteral("memoCzujniki"));
    memoCzujniki->setReadOnly(true);
    memoCzujniki->setTabChangesFocus(true);
    memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->dodaj(memoCzujniki);
    Labelpanid = nazwany(new QLabel(s->obszar()), QStringLiteral("Labelpanid"));
    s->dodaj(Labelpanid);
    // Both links of this page end the sensor search before another page is opened, so the search
    // does not go on behind a page that no longer shows its results.
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] {
        KoniecWyszukiwaniaCzujnikow();
        otworzStrone(QStringLiteral("NAZWACENTRALKI"));
        EditNazwa->setFocus();
        EditNazwa->selectAll();
    });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] {
        // The link carries its own permission: unless its tag is 1 the click is ignored and the
        // search keeps running. The tag is read at the moment of the click, so a step may allow or
        // forbid going on at any time.
        if (link(QStringLiteral("DODAJCZUJNIKI"), QStringLiteral("dalej"))->tag != 1) return;
        KoniecWyszukiwaniaCzujnikow();
        otworzStrone(QStringLiteral("USTAWPARAMCZUJNIKI"));
        // Runs last, when the search has ended and the parameter page is open, since that page's
        // controls are where the sensor settings are edited.
        WczytajCzujnikiCentralki();
    });
}

// One page serves the sensors in turn: its links move to the previous or next sensor rather than
// to a fixed page. The grid has four columns, the alarm pair in 0 and 1 and the pre-alarm pair in
// 2 and 3.
void TFWizardNew::budujUstawParamCzujniki() {
    const QString n = QStringLiteral("USTAWPARAMCZUJNIKI");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Skonfiguruj czujnik nadając mu nazwę i ustawiając progi alarmowe")});
    QWidget* o = s->obszar();
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    LabelPozycja = nazwany(new QLabel(o), QStringLiteral("LabelPozycja"));
    wiersz(g, 0, 0, o, QStringLiteral("Czujnik:"), LabelPozycja);
    EditnazwaCzujnika = nazwany(new QLineEdit(o), QStringLiteral("EditnazwaCzujnika"));
    // Added by hand instead of through wiersz(), because the name field spans columns 1 to 3 and
    // wiersz() places a control in a single column.
    g->addWidget(new QLabel(QStringLiteral("Nazwa czujnika:"), o), 1, 0);
    g->addWidget(EditnazwaCzujnika, 1, 1, 1, 3);
    IntEdit1 = calkowita(o, QStringLiteral("IntEdit1"), 1, 1, 1000);
    wiersz(g, 2, 0, o, QStringLiteral("Częstotliwość rejestracji (min):"), IntEdit1);

    // Temperature: alarm on the left, pre-alarm on the right. The captions beside the boxes are links
    // that toggle them; the new-sensor wizard shows the plain captions instead.
    CheckBox25 = nazwany(new QCheckBox(o), QStringLiteral("CheckBox25"));
    CheckBox25->setChecked(true);
    // A link made with Miejsce::Uklad is positioned by the builder itself, here in the row beside
    // its check box.
    LinkAlarm = s->dodajLink(QStringLiteral("alarm"), QStringLiteral("Alarm "), Miejsce::Uklad);
    connect(LinkAlarm, &EtykietaKreatora::klik, this, [this] { CheckBox25->toggle(); });
    // The plain caption shares the row with the link but starts hidden; podpisyAlarmowBezLinkow()
    // swaps the two. Its text matches the link's, so the page reads the same either way.
    PodpisAlarm = nazwany(new QLabel(QStringLiteral("Alarm "), o), QStringLiteral("podpisAlarm"));
    PodpisAlarm->hide();
    g->addLayout(obokPola(CheckBox25, LinkAlarm, PodpisAlarm), 3, 0, 1, 2);
    CheckBox1 = nazwany(new QCheckBox(o), QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    LinkPrealarm = s->dodajLink(QStringLiteral("prealarm"), QStringLiteral("Prealarm "), Miejsce::Uklad);
    connect(LinkPrealarm, &EtykietaKreatora::klik, this, [this] { CheckBox1->toggle(); });
    PodpisPrealarm = nazwany(new QLabel(QStringLiteral("Prealarm "), o), QStringLiteral("podpisPrealarm"));
    PodpisPrealarm->hide();
    g->addLayout(obokPola(CheckBox1, LinkPrealarm, PodpisPrealarm), 3, 2, 1, 2);
    // Mind the numbering: FloatEdit2 is the upper alarm limit and FloatEdit1 the lower, while
    // FloatEdit3 is the upper pre-alarm limit and FloatEdit4 the lower. The starting pre-alarm
    // band of 3 to 7 lies inside the alarm band of 2 to 8, so 7.5 is past the upper pre-alarm
    // limit but still within the alarm limit.
    FloatEdit2 = liczbowa(o, QStringLiteral("FloatEdit2"), 8.0);
    wiersz(g, 4, 0, o, QStringLiteral("Próg górny:"), FloatEdit2);
    FloatEdit1 = liczbowa(o, QStringLiteral("FloatEdit1"), 2.0);
    wiersz(g, 5, 0, o, QStringLiteral("Próg dolny:"), FloatEdit1);
    IntEdit4 = calkowita(o, QStringLiteral("IntEdit4"), 5, 0, 600);
    wiersz(g, 6, 0, o, QStringLiteral("Opóźnienie:"), IntEdit4);
    // The pre-alarm fields reuse rows 4 to 6 in the right half. They are created after the alarm
    // fields, and Qt's default tab order follows creation, so Tab goes down the alarm column
    // before it enters this one.
    FloatEdit3 = liczbowa(o, QStringLiteral("FloatEdit3"), 7.0);
    wiersz(g, 4, 2, o, QStringLiteral("Próg górny:"), FloatEdit3);
    FloatEdit4 = liczbowa(o, QStringLiteral("FloatEdit4"), 3.0);
    wiersz(g, 5, 2, o, QStringLiteral("Próg dolny:"), FloatEdit4);
    IntEdit2 = calkowita(o, QStringLiteral("IntEdit2"), 1, 0, 600);
    wiersz(g, 6, 2, o, QStringLiteral("Opóźnienie:"), IntEdit2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    s->dodaj(g);

    // Humidity, for a sensor that measures it.
    PanelWilgotnosc = nazwany(new QWidget(o), QStringLiteral("PanelWilgotnosc"));
    auto* gw = new QGridLayout(PanelWilgotnosc);
    gw->setContentsMargins(0, 8, 0, 0);
    gw->setHorizontalSpacing(12);
    auto* tytulW = new QLabel(QStringLiteral("Alarmy wilgotności"), PanelWilgotnosc);
    QFont f = tytulW->font();
    f.setBold(true);
    tytulW->setFont(f);
    gw->addWidget(tytulW, 0, 0, 1, 4);
    // Here the caption is the check box's own text, so a click on it toggles the box without a
    // separate link, and podpisyAlarmowBezLinkow() has nothing to swap in this section.
    CheckBox2 = nazwany(new QCheckBox(QStringLiteral("Alarm "), PanelWilgotnosc), QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    gw->addWidget(CheckBox2, 1, 0, 1, 2);
    CheckBox3 = nazwany(new QCheckBox(QStringLiteral("Prealarm "), PanelWilgotnosc), QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);
    gw->addWidget(CheckBox3, 1, 2, 1, 2);
    // Numbered differently from the temperature fields: 5 and 6 are the upper and lower alarm
    // limits, 7 and 8 the upper and lower pre-alarm limits. Humidity has no delay fields of its
    // own.
    FloatEdit5 = liczbowa(PanelWilgotnosc, QStringLiteral("FloatEdit5"), 8.0);
    wiersz(gw, 2, 0, PanelWilgotnosc, QStringLiteral("Próg górny:"), FloatEdit5);
    FloatEdit6 = liczbowa(PanelWilgotnosc, QStringLiteral("FloatEdit6"), 2.0);
    wiersz(gw, 3, 0, PanelWilgotnosc, QStringLiteral("Próg dolny:"), FloatEdit6);
    FloatEdit7 = liczbowa(PanelWilgotnosc, QStringLiteral("FloatEdit7"), 7.0);
    wiersz(gw, 2, 2, PanelWilgotnosc, QStringLiteral("Próg górny:"), FloatEdit7);
    FloatEdit8 = liczbowa(PanelWilgotnosc, QStringLiteral("FloatEdit8"), 3.0);
    wiersz(gw, 3, 2, PanelWilgotnosc, QStringLiteral("Próg dolny:"), FloatEdit8);
    gw->setColumnStretch(1, 1);
    gw->setColumnStretch(3, 1);
    s->dodaj(PanelWilgotnosc);
    s->tresc()->addStretch(1);
    s->fokus = EditnazwaCzujnika;
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { poprzedniCzujnik(); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] { dalejCzujnik(); });
}

// Works on widgets made by budujUstawParamCzujniki(), so the pages must be built first. The links
// are disconnected as well as hidden, and nothing here restores them, so the change lasts for the
// life of this wizard. The check boxes themselves still work.
void TFWizardNew::podpisyAlarmowBezLinkow() {
    for (EtykietaKreatora* l : {LinkAlarm, LinkPrealarm}) {
        disconnect(l, &EtykietaKreatora::klik, this, nullptr);
        l->hide();
    }
    PodpisAlarm->show();
    PodpisPrealarm->show();
}

void TFWizardNew::budujWyborDrugiCzujnik() {
    const QString n = QStringLiteral("WYBORDRUGICZUJNIK");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Konfiguracja sondy czujnika"),
                                        QStringLiteral("Czujnik ma możliwość podłączenia dodatkowej zewnętrznej sondy")});
    Labelnazwaczujnika2 = nazwany(new QLabel(s->obszar()), QStringLiteral("Labelnazwaczujnika2"));
    s->dodaj(Labelnazwaczujnika2);
    s->fokus = dodajLink(n, QStringLiteral("takSonda"), QStringLiteral("Tak mam sondę zewnętrzną i chcę ją skonfigurować"),
                         Miejsce::Tresc, [this] { konfigurujSonde(); });
    dodajLink(n, QStringLiteral("nieSonda"), QStringLiteral("Nie mam sondy dla tego czujnika"), Miejsce::Tresc, [this] {
        // A position equal to the sensor count means the last sensor has just been handled. With
        // three sensors, position 3 goes to the closing step, while position 2 reopens the
        // parameter page and moves on to the next sensor.
        if (pozycjaQVTHR >= iloscCzujnikow) {
            stronaKoncowaCzujnikow();
            return;
        }
        otworzStrone(QStringLiteral("USTAWPARAMCZUJNIKI"));
        nastepnyCzujnik();
    });
    dodajLink(n, QStringLiteral("wszystkieBezSondy"), QStringLiteral("Wszystkie czujniki są bez sondy"), Miejsce::Tresc, [this] {
        // The flag is set first, then the "no probe" link is clicked from code, so both answers
        // share one path and the step already sees the flag. If zmienAkcje() replaces that link's
        // action, this choice follows the replacement too.
        FWszystkieBezSondy = true;
        link(QStringLiteral("WYBORDRUGICZUJNIK"), QStringLiteral("nieSonda"))->kliknij();
    });
    s->tresc()->addStretch(1);
}

void TFWizardNew::budujWyborAbonamentu() {
    const QString n = QStringLiteral("WYBORABONAMENTU");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wybierz sposób wysyłania powiadomień alarmowych")});
    // wyborSMS follows the list order: 0 for a SIM card, 1 for the SMS service, 2 for no SMS. The
    // next link below tests these numbers, so the list and the branches must change together.
    dodajWybory(s, QStringLiteral("powiadomienia"),
                {{"kartaSIM", "Karta SIM", WyborKreatora::Obrazek::KartaSim},
                 {"pavonaSMS", "Pavona SMS Alarm", WyborKreatora::Obrazek::SmsSiec},
                 {"brakSMS", "Brak powiadomień SMS", WyborKreatora::Obrazek::BrakSms}},
                this, [this](int i) { wyborSMS = i; });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] {
        // Cleared each time a method is chosen, so a value from an earlier pass does not carry
        // over. The phone number page reads it: 0 or less leads on to the cloud question, a
        // positive value straight to the final page.
        FBylUstawionyLAN = 0;
        if (wyborSMS == 0) {
            FTrybSMS = 0;
            otworzStrone(QStringLiteral("WLOZKARTESIM"));
            // The scan starts once its page is open. Both ways of leaving are handled there: the
            // back link ends the scan, and the next link is handled by linkWlozKarte().
            RozpocznijSkanowanieSIM();
        } else if (wyborSMS == 1) {
            FTrybSMS = 1;
            // False selects the SMS variant of the network check and settings pages; the cloud
            // question passes true.
            SprawdzSiec(false);
        } else {
            otworzStrone(QStringLiteral("PYTANIEOXLOUD"));
        }
    });
}

void TFWizardNew::budujWlozKarteSIM() {
    const QString n = QStringLiteral("WLOZKARTESIM");
    StronaKreatora* s = dodajStrone(
        n, {QStringLiteral("Skonfiguruj wewnętrzny modem GSM do powiadomień SMS"),
            QStringLiteral("Przed umieszczeniem karty SIM w gnieździe upewnij się, że karta jest zarejestrowana i "
                           "nie posiada kodu PIN. Kartę SIM należy wsunąć w szczelinę blaszkami do dołu ")});
    dodajStatus(n, false);
    s->tresc()->addStretch(1);
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] {
        otworzStrone(QStringLiteral("WYBORABONAMENTU"));
        ZakonczSkanowanieSIM();
    });
    // "Pomiń ten krok >" until the card is ready, then "Dalej >".
    dodajLink(n, QStringLiteral("dalej"), QStringLiteral("Pomiń ten krok >"), Miejsce::Prawo, [this] { linkWlozKarte(); });
}

void TFWizardNew::budujWprowadzPIN() {
    const QString n = QStringLiteral("WPROWADZPIN");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wygląda na to , że karta SIM posiada blokadę kodem PIN"),
                                        QStringLiteral("Karta SIM posiada blokadę kodem PIN. Wprowadź kod PIN by przejść dalej.")});
    auto* g = new QGridLayout;
    EDITPIN = nazwany(new QLineEdit(QStringLiteral("5739"), s->obszar()), QStringLiteral("EDITPIN"));
    EDITPIN->setMaxLength(4);
    EDITPIN->setMaximumWidth(120);
    wiersz(g, 0, 0, s->obszar(), QStringLiteral("Kod PIN:"), EDITPIN);
    // Column 2 is empty and takes all the spare width, which keeps the short PIN field next to its
    // caption.
    g->setColumnStretch(2, 1);
    s->dodaj(g);
    s->tresc()->addStretch(1);
    s->fokus = EDITPIN;
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { otworzStrone(QStringLiteral("WYBORABONAMENTU")); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] { wprowadzPIN(); });
}

void TFWizardNew::budujNumeryTelefonow() {
    const QString n = QStringLiteral("NUMERYTELEFONOW");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wprowadź numery telefonów , na które mają być wysyłane  powiadomienia."),
                                        QStringLiteral("Numery należy poprzedać numerem kierunkowym kraju (np. +48) ")});
    // Two columns of five: 1-5 on the left, 6-10 on the right.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    for (int i = 0; i < 10; ++i) {
        EditNr[i] = nazwany(new QLineEdit(s->obszar()), QStringLiteral("EditNr%1").arg(i + 1));
        // The index gives the place: i = 7 is row 2, column 2, with the name EditNr8 and the
        // caption number 8. Number 10 has a text of its own with fewer spaces, so that the
        // two-digit number lines up with the others.
        wiersz(g, i % 5, i < 5 ? 0 : 2, s->obszar(),
               i < 9 ? QStringLiteral("Numer telefonu   %1:").arg(i + 1) : QStringLiteral("Numer telefonu 10:"), EditNr[i]);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    s->dodaj(g);
    s->tresc()->addStretch(1);
    s->fokus = EditNr[0];
    dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { otworzStrone(QStringLiteral("WYBORABONAMENTU")); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this] {
        // When saving fails the page stays open with the numbers as typed, so the user can correct
        // them or try again.
        if (!ZapiszUstawieniaGSM()) return;
        otworzStrone(FBylUstawionyLAN <= 0 ? QStringLiteral("PYTANIEOXLOUD") : QStringLiteral("EKRANKONCOWY"));
    });
}

// Builds the same page under two names, one for each purpose of the check. The flag is copied into
// the link's action, so linkSprawdzDHCP() knows which of the two pages was clicked.
void TFWizardNew::budujSprawdzDHCP(bool cloud) {
    const QString n = cloud ? QStringLiteral("SPRAWDZDHCPCLOUD") : QStringLiteral("SPRAWDZDHCP");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Sprawdzanie statusu połączenia internetowego"),
                                        QStringLiteral("Może to potrwać około minuty")});
    dodajStatus(n, true);
    s->tresc()->addStretch(1);
    // "Ustaw parametry sieciowe ręcznie >" until the connection works, then "Dalej >".
    dodajLink(n, QStringLiteral("dalej"), QStringLiteral("Ustaw parametry sieciowe ręcznie >"), Miejsce::Prawo,
              [this, cloud] { linkSprawdzDHCP(cloud); });
}

void TFWizardNew::budujUstawieniaSieci(bool cloud) {
    const QString n = cloud ? QStringLiteral("USTAWSIECLOUD") : QStringLiteral("ABONAMENTSMS");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Wysyłanie powiadomień alarmowych w abonamencie PAVONA SMS"),
                                        QStringLiteral("wymaga dostępu rejestratora do internetu. Podłącz rejestrator do sieci LAN."),
                                        QStringLiteral("Skonfiguruj parametry sieciowe rejestratora")});
    QWidget* o = s->obszar();
    // References to the member pointers, so the two assignments below fill the members for the
    // chosen variant. The handlers capture only the flag and pick the pair again when they run.
    QRadioButton*& automat = cloud ? RadioButton1 : rbDHCP1;
    QRadioButton*& reczny = cloud ? RadioButton2 : rbDHCP2;
    automat = nazwany(new QRadioButton(o), cloud ? QStringLiteral("RadioButton1") : QStringLiteral("rbDHCP1"));
    reczny = nazwany(new QRadioButton(o), cloud ? QStringLiteral("RadioButton2") : QStringLiteral("rbDHCP2"));
    // Both buttons share a parent, so Qt would group them, and in such a group the checked button
    // cannot be unchecked. The link handlers below do uncheck it, so the grouping is switched off
    // and the handlers keep the two buttons opposite.
    automat->setAutoExclusive(false);
    reczny->setAutoExclusive(false);
    auto* linkAutomat = s->dodajLink(QStringLiteral("adresAutomatyczny"), QStringLiteral("Uzyskaj adres IP automatycznie"),
                                     Miejsce::Uklad);
    connect(linkAutomat, &EtykietaKreatora::klik, this, [this, cloud] {
        QRadioButton* a = cloud ? RadioButton1 : rbDHCP1;
        QRadioButton* r = cloud ? RadioButton2 : rbDHCP2;
        // Flips this button, then sets the other to the opposite. If automatic is on, clicking its
        // link turns it off and manual on, so a click on the current choice changes to the other
        // one. The address fields are updated last, from the new state.
        a->setChecked(!a->isChecked());
        r->setChecked(!a->isChecked());
        ustawWidocznoscAdresow(cloud);
    });
    auto* linkReczny = s->dodajLink(QStringLiteral("adresReczny"), QStringLiteral("Użyj następującego adresu IP"), Miejsce::Uklad);
    connect(linkReczny, &EtykietaKreatora::klik, this, [this, cloud] {
        QRadioButton* a = cloud ? RadioButton1 : rbDHCP1;
        QRadioButton* r = cloud ? RadioButton2 : rbDHCP2;
        r->setChecked(!r->isChecked());
        a->setChecked(!r->isChecked());
        ustawWidocznoscAdresow(cloud);
    });
    // By the time clicked arrives the button has already changed its own state, so only the other
    // one needs setting. clicked comes from the user and not from setChecked(), so the two
    // handlers do not set each other off.
    connect(automat, &QRadioButton::clicked, this, [this, cloud] {
        (cloud ? RadioButton2 : rbDHCP2)->setChecked(!(cloud ? RadioButton1 : rbDHCP1)->isChecked());
        ustawWidocznoscAdresow(cloud);
    });
    connect(reczny, &QRadioButton::clicked, this, [this, cloud] {
        (cloud ? RadioButton1 : rbDHCP1)->setChecked(!(cloud ? RadioButton2 : rbDHCP2)->isChecked());
        ustawWidocznoscAdresow(cloud);
    });
    // Inside this function the local name hides the wybor() method.
    auto* wybor = new QGridLayout;
    wybor->setHorizontalSpacing(2);
    wybor->addWidget(automat, 0, 0);
    wybor->addWidget(linkAutomat, 0, 1);
    wybor->addWidget(reczny, 1, 0);
    wybor->addWidget(linkReczny, 1, 1);
    wybor->setColumnStretch(2, 1);
    s->dodaj(wybor);

    // Three rows of four bytes: address, mask, gateway.
    auto* adresy = new QGridLayout;
    adresy->setContentsMargins(24, 4, 0, 4);
    const QStringList wiersze = {QStringLiteral("Adres IP:"), QStringLiteral("Maska podsieci:"), QStringLiteral("Brama domyślna:")};
    const QStringList nazwy = {QStringLiteral("AdresIP"), QStringLiteral("Maska"), QStringLiteral("Brama")};
    // One flat index covers the three rows: i / 4 is the row and i % 4 the byte. For i = 6 that is
    // row 1, byte 2, so the field is named Maska3 and sits in column 3, after the caption column.
    // In the stored array 0 to 3 are the address, 4 to 7 the mask and 8 to 11 the gateway.
    for (int i = 0; i < 12; ++i) {
        if (i % 4 == 0) adresy->addWidget(new QLabel(wiersze[i / 4], o), i / 4, 0);
        auto* e = nazwany(new QSpinBox(o), nazwy[i / 4] + QString::number(i % 4 + 1));
        e->setRange(0, 255);
        e->setFrame(false);
        e->setMinimumWidth(64);
        adresy->addWidget(e, i / 4, 1 + i % 4);
        (cloud ? AdresyCloud : AdresyLAN)[i] = e;
    }
    adresy->setColumnStretch(5, 1);
    s->dodaj(adresy);
    s->dodajTekst(QStringLiteral("* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej"));
    s->tresc()->addStretch(1);
    // Only the SMS variant has a way back, to the choice of notification method; the cloud variant
    // offers just the next link.
    if (!cloud) dodajLink(n, QStringLiteral("wstecz"), Wstecz, Miejsce::Lewo, [this] { otworzStrone(QStringLiteral("WYBORABONAMENTU")); });
    dodajLink(n, QStringLiteral("dalej"), Dalej, Miejsce::Prawo, [this, cloud] { dalejUstawieniaSieci(cloud); });
}

void TFWizardNew::budujPytanieCloud() {
    const QString n = QStringLiteral("PYTANIEOXLOUD");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("ORVEX-CLOUD"), QStringLiteral("Rejestrator ma możliwość podłączenia do ORVEX-CLOUD"),
                                        QStringLiteral("W tym celu wymagany jest dostęp do internetu. "),
                                        QStringLiteral("Czy chcesz teraz skonfigurować dostęp do internetu?")});
    s->tresc()->addStretch(1);
    // Declining goes straight to the final page without checking the network. Accepting starts the
    // same check as the SMS service does, but in its cloud variant.
    dodajLink(n, QStringLiteral("nie"), QStringLiteral("Nie"), Miejsce::Prawo, [this] { otworzStrone(QStringLiteral("EKRANKONCOWY")); });
    dodajLink(n, QStringLiteral("tak"), QStringLiteral("Tak"), Miejsce::Prawo, [this] { SprawdzSiec(true); });
}

void TFWizardNew::budujEkranKoncowy() {
    const QString n = QStringLiteral("EKRANKONCOWY");
    StronaKreatora* s = dodajStrone(n, {QStringLiteral("Zakończono instalację systemu PAVONA"), QStringLiteral("Dziękujemy...")});
    // Settings that did not reach the recorder are named here.
    auto* l = nazwany(new QLabel(s->obszar()), QStringLiteral("status"));
    l->setWordWrap(true);
    s->dodaj(l);
    statusy_.insert(n, l);
    s->tresc()->addStretch(1);
    dodajLink(n, QStringLiteral("koniecInstalacji"), QStringLiteral("Koniec instalacji >"), Miejsce::Prawo,
              [this] { KoniecInstalacji(); });
}
