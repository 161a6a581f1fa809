// The main window's creation (first start-up stage), its visual parts and commands, showing, the
// application activation events and the help key.

#include "fmain.h"

#include "dostepurzadzen.h"
#include "flagiodczytu.h"
#include "folderprogramu.h"
#include "plikini.h"
#include "pomoc.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "przerwabazy.h"
#include "statusokna.h"
#include "ukladprzeplywowy.h"
#include "wspolne.h"
#include "wywolaniewtoku.h"
#include "zegar.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QShowEvent>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

std::atomic<bool> WczytywaniePulpitu{false};
std::atomic<bool> AplikacjaAktywna{true};
std::atomic<int> CoIleCzytacFlashRadio{15};
std::atomic<int> CoIleCzytacStrony{15};
TFMain* FMain = nullptr;

namespace {
const QString WersjaProgramu = QStringLiteral("v3.10.1");

// A sibling program lies in the program folder: under its own name or, as this platform starts
// them, in lower case without ".exe".
bool jestProgram(const QString& nazwa) {
    QString bez = nazwa;
    if (bez.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) bez.chop(4);
    return QFileInfo::exists(FolderProgramu::plik(nazwa)) || QFileInfo::exists(FolderProgramu::plik(bez.toLower()));
}

// A widget whose left click (on itself or on what lies in it) runs one handler: the login panel, the
// left panel's headings.
template <class Baza>
class Klikany : public Baza {
public:
    using Baza::Baza;
    std::function<void()> klik;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && this->rect().contains(e->position().toPoint()) && klik && this->isEnabled())
            klik();
        Baza::mouseReleaseEvent(e);
    }
};
using PanelKlikany = Klikany<QFrame>;
using NaglowekKlikany = Klikany<QLabel>;

// The notification switch's picture: a bell, dark with a lit clapper while the panel is shown, grey
// while it is hidden.
QPixmap obrazekPowiadomien(bool wlaczony) {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor kolor = wlaczony ? QColor(40, 40, 40) : QColor(160, 160, 160);
    g.setPen(QPen(kolor, 1.5));
    g.setBrush(wlaczony ? QColor(255, 200, 40) : QColor(230, 230, 230));
    QPainterPath dzwon;
    dzwon.moveTo(4, 18);
    dzwon.cubicTo(7, 15, 6, 4, 12, 4);
    dzwon.cubicTo(18, 4, 17, 15, 20, 18);
    dzwon.closeSubpath();
    g.drawPath(dzwon);
    g.setBrush(wlaczony ? QColor(226, 98, 75) : kolor);
    g.drawEllipse(QPointF(12, 20), 2.5, 2.5);
    return p;
}

// The red mark beside the count of entries.
QPixmap znacznikPowiadomien() {
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(226, 98, 75));
    g.drawEllipse(QRectF(1, 1, 10, 10));
    return p;
}

QTimer* nowyTimer(QObject* rodzic, const char* nazwa, int ms) {
    auto* t = new QTimer(rodzic);
    t->setObjectName(QLatin1String(nazwa));
    t->setInterval(ms);
    return t;
}
}  // namespace

TFMain::TFMain(QWidget* rodzic) : QMainWindow(rodzic) {
    FMain = this;
    setObjectName(QStringLiteral("FMain"));
    const QStringList arg = QCoreApplication::arguments();
    ParametryStartu = arg.mid(1);

    Timer1 = nowyTimer(this, "Timer1", 500);
    Timerstart = nowyTimer(this, "Timerstart", 300);
    TimerPierwszyOdczyt = nowyTimer(this, "TimerPierwszyOdczyt", 500);
    Timerwyjscie = nowyTimer(this, "Timerwyjscie", 200);
    Zegarglowny = nowyTimer(this, "Zegarglowny", 1000);
    TimerKoniecWatku = nowyTimer(this, "TimerKoniecWatku", 200);
    TimerAwaria = nowyTimer(this, "TimerAwaria", 1800000);
    TimerAlarm = nowyTimer(this, "TimerAlarm", 2000);
    TimerAlarmWiz = nowyTimer(this, "TimerAlarmWiz", 500);
    TimerCzas = nowyTimer(this, "TimerCzas", 1000);
    TimerBuczek = nowyTimer(this, "TimerBuczek", 5000);
    TimerBazaStartu = nowyTimer(this, "TimerBazaStartu", 1000);
    przerwaStartu_ = std::make_unique<PrzerwaBazy>(QStringLiteral("Start programu"),
                                                   QStringLiteral("Start programu wstrzymany, brak połączenia z bazą danych"));
    // The start-up's stages, the close, the scheduler's duties (backups, the optimisation, the SIM
    // check, the controllers' clock check) and the wait for a server's optimisation may open a window
    // or run a loop: inside a call that polling waits for, they run after it.
    const auto poWywolaniu = [this](QTimer* t, void (TFMain::*obsluga)()) {
        PolaczPoWywolaniu(t, this, [this, obsluga] { (this->*obsluga)(); });
    };
    poWywolaniu(Timer1, &TFMain::Timer1Timer);
    poWywolaniu(Timerstart, &TFMain::TimerstartTimer);
    poWywolaniu(TimerPierwszyOdczyt, &TFMain::TimerPierwszyOdczytTimer);
    poWywolaniu(Timerwyjscie, &TFMain::TimerwyjscieTimer);
    poWywolaniu(Zegarglowny, &TFMain::ZegarglownyTimer);
    poWywolaniu(TimerKoniecWatku, &TFMain::TimerKoniecWatkuTimer);
    poWywolaniu(TimerBazaStartu, &TFMain::TimerBazaStartuTimer);
    // The rest open no window: the polling watchdog, the alarm signals, the status clock.
    connect(TimerAwaria, &QTimer::timeout, this, &TFMain::TimerAwariaTimer);
    connect(TimerAlarm, &QTimer::timeout, this, &TFMain::TimerAlarmTimer);
    connect(TimerAlarmWiz, &QTimer::timeout, this, &TFMain::TimerAlarmWizTimer);
    connect(TimerCzas, &QTimer::timeout, this, &TFMain::TimerCzasTimer);
    connect(TimerBuczek, &QTimer::timeout, this, &TFMain::TimerBuczekTimer);

    zbudujOkno();
    zbudujMenu();
    zbudujPulpit();
    zbudujPolecenia();

    // 1. The help menu exists only beside the updater.
    menu(QStringLiteral("Pomoc"))->menuAction()->setVisible(jestProgram(QStringLiteral("uptolvery.exe")));
    // 2. The main chart is prepared by its own part when it is built.
    // 3.
    WczytywaniePulpitu = false;
    // 4.
    akcja(QStringLiteral("Ustawienia automatycznego archiwum"))->setVisible(jestProgram(QStringLiteral("Hoardkit.exe")));
    // 5.
    CzasStartProgram = Zegar::teraz();
    // 6. The archive mark and its date range (day numbers).
    FPCzyArchiwum = std::make_unique<PlikIni>(QStringLiteral("archivstatus.ini"));
    const QString opcje = QStringLiteral("Opcje");
    Wspolne::TrybArchiwum = FPCzyArchiwum->czytajInt(opcje, QStringLiteral("IsArchive"), 0) == 1;
    const int dzis = static_cast<int>(CzasDni::naDni(QDateTime(Zegar::teraz().date(), QTime(0, 0))));
    Wspolne::ArchiwumOd = CzasDni::zDni(FPCzyArchiwum->czytajInt(opcje, QStringLiteral("StartDate"), dzis - 1)).date();
    Wspolne::ArchiwumDo = CzasDni::zDni(FPCzyArchiwum->czytajInt(opcje, QStringLiteral("EndDate"), dzis)).date();
    // 7.
    try {
        LogSystem(LiniaLogu(QStringLiteral("Start Sundrel"), QStringLiteral(":   ")));
    } catch (const std::exception&) {
    }
    // 8.
    ZrobicRefreshBAzy = false;
    listaOkien.clear();
    ZapisacUstawienia = false;
    // 9. The page dump folder and an empty frame log; failures do not matter here.
    if (!Wspolne::TrybArchiwum) {
        QDir().mkpath(FolderProgramu::plik(QStringLiteral("data")));
        QFile trans(FolderProgramu::plik(QStringLiteral("trans.txt")));
        if (!trans.exists() && trans.open(QIODevice::WriteOnly)) trans.close();
    }
    // 10.
    CoIleCzytacFlashRadio = 15;
    CoIleCzytacStrony = 15;
    AutomatycznyOdczytRejestracji = true;
    // 11.
    bylopytanie = false;
    trybwychodzenia = false;
    wychodzenieciche = false;
    iloscwatkow = 0;
    // 12.
    LabelVer->setText(WersjaProgramu);
    setWindowTitle(QStringLiteral("PAVONA-soft ") + WersjaProgramu);
    // 13.
    PierwszyOdczytPoUrucomieniu = true;
    JestWatek = false;
    wychodzenie = false;
    Wygladczujnika = 3;
    JestWyszukiwanie = false;
    pierwszeuruchomienie = true;
    // 14.
    NastepneSprawdzenieCzasuWCentralkach = Zegar::teraz().addSecs(60);

    // The polling watchdog runs from creation.
    TimerAwaria->start();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            ApplicationEvents1Activate();
        else
            ApplicationEvents1Deactivate();
    });
    resize(1024, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFMain::~TFMain() {
    // A window torn down without its close (a start that failed, the end of the assembly) still joins
    // the page re-import before anything of it goes.
    ZatrzymajImportStron(true);
    // A device command still under way is not waited out: its exchange stops after the try in hand,
    // and its hold goes with the window, resuming nothing.
    wymianaUrzadzenia_.przerwij();
    if (FMain == this) FMain = nullptr;
}

void TFMain::zbudujOkno() {
    auto* srodek = new QWidget(this);
    auto* poziomy = new QHBoxLayout(srodek);
    poziomy->setContentsMargins(0, 0, 0, 0);
    poziomy->setSpacing(0);

    // Left button panel with the login panel on top.
    PanelPrzyciski = new QWidget(srodek);
    PanelPrzyciski->setObjectName(QStringLiteral("PanelPrzyciski"));
    auto* lewy = new QVBoxLayout(PanelPrzyciski);
    auto* logowanie = new PanelKlikany(PanelPrzyciski);
    logowanie->setObjectName(QStringLiteral("PanelLogowanie"));
    logowanie->setFrameShape(QFrame::StyledPanel);
    logowanie->setCursor(Qt::PointingHandCursor);
    auto* lLog = new QVBoxLayout(logowanie);
    auto* napisLog = new QLabel(QStringLiteral("Logowanie"), logowanie);
    napisLog->setAlignment(Qt::AlignCenter);
    lLog->addWidget(napisLog);
    logowanie->klik = [this] { PanelLogowanieClick(); };
    PanelLogowanie = logowanie;
    lewy->addWidget(PanelLogowanie);
    const auto przycisk = [&](const QString& napis) {
        auto* b = new QToolButton(PanelPrzyciski);
        b->setText(napis);
        b->setObjectName(napis);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        lewy->addWidget(b);
        return b;
    };
    const auto naglowek = [&](const QString& napis) {
        auto* l = new NaglowekKlikany(napis, PanelPrzyciski);
        l->setObjectName(napis);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Like the menu's "Umieść czujnik", whatever the user type.
        l->klik = [this] { ChronPolecenie([this] { ACDodajCzujnikExecute(); }); };
        lewy->addWidget(l);
        return l;
    };
    NaglowekAkcje = naglowek(QStringLiteral("Akcje"));
    for (const char* n : {"UMIEŚĆ CZUJNIK", "LISTA CZUJNIKÓW", "GRUPY CZUJNIKÓW"}) przycisk(QString::fromUtf8(n));
    PrzyciskiTrybuBezposredniego << przycisk(QStringLiteral("DODAJ CZUJNIK"));
    NaglowekRejestratory = naglowek(QStringLiteral("Rejestratory"));
    przycisk(QStringLiteral("LISTA REJESTRATORÓW"));
    PrzyciskiTrybuBezposredniego << przycisk(QStringLiteral("DODAJ REJESTRATOR"))
                                 << przycisk(QStringLiteral("POWIADOMIENIA SMS"));
    lewy->addStretch(1);
    // 170 px, or as wide as the widest caption needs.
    PanelPrzyciski->setFixedWidth(std::max(170, lewy->sizeHint().width()));
    poziomy->addWidget(PanelPrzyciski);

    auto* prawy = new QVBoxLayout;
    prawy->setContentsMargins(0, 0, 0, 0);
    prawy->setSpacing(0);
    // Top panel: page buttons, chart switch, sound switch, version and logo (placed by hand). Its
    // controls wrap to a second row where the screen is too narrow for one, so that the window never
    // gets wider than a small screen and the notification switch stays in reach.
    Panel1 = new QWidget(srodek);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(64);
    auto* gorny = new QHBoxLayout(Panel1);
    PasekGorny = new QWidget(Panel1);
    PasekGorny->setObjectName(QStringLiteral("PasekGorny"));
    PasekGorny->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* gora = new UkladPrzeplywowy(PasekGorny);
    gora->setContentsMargins(0, 0, 0, 0);
    gorny->addWidget(PasekGorny);
    for (int i = 1; i <= 5; ++i) {
        auto* b = new QToolButton(Panel1);
        b->setText(QString::number(i));
        b->setObjectName(QStringLiteral("PrzyciskStrony%1").arg(i));
        gora->addWidget(b);
        PrzyciskiStron << b;
    }
    ImgWykresonoff = new QLabel(Panel1);
    ImgWykresonoff->setObjectName(QStringLiteral("ImgWykresonoff"));
    ImgWykresonoff->setToolTip(QStringLiteral("Pokaż/ukryj wykres"));
    ImgWykresonoff->setProperty("tag", 1);
    ImgWykresonoff->setText(QStringLiteral("Wykres"));
    gora->addWidget(ImgWykresonoff);
    SpeedButton12 = new QToolButton(Panel1);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton12->setCheckable(true);
    SpeedButton12->setText(QStringLiteral("Dźwięk"));
    SpeedButton12->setToolTip(QStringLiteral("Włącz/Wyłącz dźwiękową sygnalizację alarmów"));
    gora->addWidget(SpeedButton12);
    // The notification panel's switch with its two pictures, and the red count of its entries (a
    // click on the count switches the panel too).
    PanelAlarmy = new QWidget(Panel1);
    PanelAlarmy->setObjectName(QStringLiteral("PanelAlarmy"));
    auto* alarmy = new QHBoxLayout(PanelAlarmy);
    alarmy->setContentsMargins(0, 0, 0, 0);
    alarmy->setSpacing(2);
    alarmonpict = obrazekPowiadomien(true);
    alarmooffPict = obrazekPowiadomien(false);
    ImageAlarmPow = new QToolButton(PanelAlarmy);
    ImageAlarmPow->setObjectName(QStringLiteral("ImageAlarmPow"));
    ImageAlarmPow->setToolTip(QStringLiteral("Pokaż/ukryj powiadomienia"));
    ImageAlarmPow->setText(QStringLiteral("Powiadomienia"));
    ImageAlarmPow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImageAlarmPow->setIconSize(alarmooffPict.size());
    ImageAlarmPow->setIcon(alarmooffPict);
    connect(ImageAlarmPow, &QToolButton::clicked, this, [this] { ImageAlarmPowClick(); });
    alarmy->addWidget(ImageAlarmPow);
    ShapeileAl = new QLabel(PanelAlarmy);
    ShapeileAl->setObjectName(QStringLiteral("ShapeileAl"));
    ShapeileAl->setPixmap(znacznikPowiadomien());
    ShapeileAl->hide();
    alarmy->addWidget(ShapeileAl);
    LabelErr = new QLabel(QStringLiteral("0"), PanelAlarmy);
    LabelErr->setObjectName(QStringLiteral("LabelErr"));
    LabelErr->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    LabelErr->setCursor(Qt::PointingHandCursor);
    LabelErr->installEventFilter(this);
    LabelErr->hide();
    alarmy->addWidget(LabelErr);
    gora->addWidget(PanelAlarmy);
    LabelVer = new QLabel(Panel1);
    LabelVer->setObjectName(QStringLiteral("LabelVer"));
    gorny->addWidget(LabelVer);
    // Room for the logo, given up on a narrow screen.
    gorny->addSpacerItem(new QSpacerItem(200, 0, QSizePolicy::Maximum, QSizePolicy::Minimum));
    ImageLogo = new QLabel(Panel1);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->hide();
    prawy->addWidget(Panel1);

    // The pages lie on top of each other; the front one is seen.
    ObszarStron = new QWidget(srodek);
    ObszarStron->setObjectName(QStringLiteral("ObszarStron"));
    new QGridLayout(ObszarStron);
    ObszarStron->layout()->setContentsMargins(0, 0, 0, 0);
    prawy->addWidget(ObszarStron, 1);

    FrameWykres = new QWidget(srodek);
    FrameWykres->setObjectName(QStringLiteral("FrameWykres"));
    FrameWykres->setMinimumHeight(200);
    // Enlarged it lies over the tiles: nothing of them may show through its strips.
    FrameWykres->setAutoFillBackground(true);
    FrameWykres->hide();

    // Over the desktop at the window's right edge, placed when it is shown.
    auto* powiadomienia = new QFrame(srodek);
    powiadomienia->setFrameShape(QFrame::StyledPanel);
    powiadomienia->setAutoFillBackground(true);
    PanelPowiadomienia = powiadomienia;
    PanelPowiadomienia->setObjectName(QStringLiteral("PanelPowiadomienia"));
    PanelPowiadomienia->hide();
    Panelintranet = new QWidget(srodek);
    Panelintranet->setObjectName(QStringLiteral("Panelintranet"));
    Panelintranet->hide();
    prawy->addWidget(Panelintranet);
    poziomy->addLayout(prawy, 1);
    setCentralWidget(srodek);

    // Status bar: user, work mode, clock.
    auto* pasek = new QStatusBar(this);
    pasek->setObjectName(QStringLiteral("StatusBar1"));
    const int szerokosci[3] = {250, 100, 50};
    for (int i = 0; i < 3; ++i) {
        panele_[i] = new QLabel(pasek);
        panele_[i]->setObjectName(QStringLiteral("PanelStatusu%1").arg(i));
        // At least the panel's width; a longer text widens it rather than being cut.
        panele_[i]->setMinimumWidth(szerokosci[i]);
        pasek->addWidget(panele_[i]);
    }
    setStatusBar(pasek);

    PopupMenuGlowne = new QMenu(this);
    PopupMenuGlowne->setObjectName(QStringLiteral("PopupMenuGlowne"));
    PopupMenuCzujnik = new QMenu(this);
    PopupMenuCzujnik->setObjectName(QStringLiteral("PopupMenuCzujnik"));
}

QAction* TFMain::dodajAkcje(const QString& nazwa, const QString& napis) {
    auto* a = new QAction(napis.isEmpty() ? nazwa : napis, this);
    a->setObjectName(nazwa);
    akcje_.insert(nazwa, a);
    return a;
}

void TFMain::zbudujMenu() {
    QMenuBar* pasek = menuBar();
    const auto nowe = [&](const QString& tytul) {
        QMenu* m = pasek->addMenu(tytul);
        m->setObjectName(tytul);
        menu_.insert(tytul, m);
        akcje_.insert(tytul, m->menuAction());
        return m;
    };
    const auto u = [](const char* t) { return QString::fromUtf8(t); };

    QMenu* plik = nowe(QStringLiteral("Plik"));
    QAction* zamknij = dodajAkcje(QStringLiteral("Zamknij"));
    zamknij->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(zamknij, &QAction::triggered, this, &TFMain::ZadajZamkniecie);
    plik->addAction(zamknij);

    QMenu* narzedzia = nowe(u("Narzędzia"));
    narzedzia->addAction(dodajAkcje(u("Umieść czujnik")));
    narzedzia->addAction(dodajAkcje(u("Lista czujników")));
    narzedzia->addAction(dodajAkcje(u("Grupy czujników")));
    // The HACCP book and the stored documents: read by every user, also in an archive installation.
    narzedzia->addAction(dodajAkcje(u("Dziennik zdarzeń")));
    narzedzia->addAction(dodajAkcje(u("Lista dokumentów")));
    narzedzia->addAction(dodajAkcje(QStringLiteral("Dodaj czujniki")));
    narzedzia->addAction(dodajAkcje(QStringLiteral("Lista centralek"), u("Lista rejestratorów")));
    narzedzia->addAction(dodajAkcje(QStringLiteral("Dodaj rejestrator")));
    // Shown while an active wired controller is stored (SprawdzSystemKablowy).
    QAction* kablowe = dodajAkcje(QStringLiteral("Odczyt rejestracji centralek kablowych"));
    kablowe->setVisible(false);
    narzedzia->addAction(kablowe);

    QMenu* ustaw = nowe(QStringLiteral("Ustawienia"));
    ustaw->addAction(dodajAkcje(QStringLiteral("Konfiguracja programu")));
    ustaw->addAction(dodajAkcje(QStringLiteral("Ustawienia wydruku")));
    ustaw->addAction(dodajAkcje(u("Poziomy alarmów")));
    ustaw->addAction(dodajAkcje(u("Grupy poziomów alarmowych")));
    ustaw->addAction(dodajAkcje(QStringLiteral("Grupy godzin rejestracji")));
    QAction* sygnal = dodajAkcje(u("Zapisywać poziomy sygnału"));
    sygnal->setCheckable(true);
    sygnal->setVisible(false);
    ustaw->addAction(sygnal);
    QAction* konta = dodajAkcje(u("Konfiguracja kont zdalnego dostępu"));
    ustaw->addAction(konta);

    QMenu* wyglad = nowe(u("Wygląd"));
    auto* grupa = new QActionGroup(this);
    const std::pair<const char*, int> wyglady[] = {{"Duże czujniki", 3}, {"Średnie czujniki", 4}, {"Małe tła", 5}};
    for (const auto& [napis, nr] : wyglady) {
        QAction* a = dodajAkcje(u(napis));
        a->setCheckable(true);
        grupa->addAction(a);
        wyglad->addAction(a);
        const int w = nr;
        connect(a, &QAction::triggered, this, [this, w] { UstawWygladCzujnikow(w); });
    }

    QMenu* serwis = nowe(QStringLiteral("Opcje serwisowe"));
    serwis->addAction(dodajAkcje(u("Przegląd logu zdarzeń")));
    QAction* admin = dodajAkcje(QStringLiteral("Administrator praw"));
    connect(admin, &QAction::triggered, this, &TFMain::Administratorpraw1Click);
    serwis->addAction(admin);
    serwis->addAction(dodajAkcje(QStringLiteral("Powiadamianie o alarmach przez E-mail")));
    serwis->addAction(dodajAkcje(QStringLiteral("Konfiguracja GSM")));
    QAction* optym = dodajAkcje(QStringLiteral("Optymalizacja bazy danych"));
    connect(optym, &QAction::triggered, this, &TFMain::Optymalizacjabazydanych1Click);
    serwis->addAction(optym);
    QAction* archiw = dodajAkcje(QStringLiteral("Ustawienia automatycznego archiwum"));
    connect(archiw, &QAction::triggered, this, &TFMain::Ustawieniaautomatycznegoarchiwum1Click);
    serwis->addAction(archiw);
    serwis->addAction(dodajAkcje(QStringLiteral("Archiwum")));
    QAction* import = dodajAkcje(QString::fromUtf8("Import rejestracji z plików stron"));
    connect(import, &QAction::triggered, this, &TFMain::UruchomImportStron);
    serwis->addAction(import);

    QMenu* pomocMenu = nowe(QStringLiteral("Pomoc"));
    QAction* akt = dodajAkcje(u("Sprawdź aktualizacje"));
    connect(akt, &QAction::triggered, this, &TFMain::aktualizacje1Click);
    pomocMenu->addAction(akt);

    // Tile popup entries governed here.
    for (const char* n : {"Konfiguruj czujnik", "Postęp rejestracji", "Planowane wyłączenie alarmów", "Usuń czujnik",
                          "Wykaz rejestracji - procesy", "Wykres - procesy"})
        PopupMenuCzujnik->addAction(dodajAkcje(u(n)));

    // Actions of the action list that no visible menu entry carries; they work through their keys
    // and the buttons.
    for (const char* n : {"Nowy czujnik", "Wyszukaj czujniki", "Nowa centralka", "Wykaz poziomu sygnału",
                          "Połączenie czujnika z centralką", "Wykonaj odczyt", "Powiększenie", "Pomniejszenie",
                          "Dopasuj do okna", "Rozciągnij do okna"})
        addAction(dodajAkcje(u(n)));
    QAction* pomoc = dodajAkcje(QStringLiteral("pomoc"), QStringLiteral("Pomoc"));
    pomoc->setShortcut(QKeySequence(Qt::Key_F1));
    connect(pomoc, &QAction::triggered, this, &TFMain::pomocExecute);
    addAction(pomoc);

    // Hidden by the form; the third stage shows "Wyszukaj czujniki" when loose sensors exist.
    akcja(QStringLiteral("Nowy czujnik"))->setVisible(false);
    akcja(QStringLiteral("Wyszukaj czujniki"))->setVisible(false);
    konta->setVisible(false);
}

QAction* TFMain::akcja(const QString& nazwa) const { return akcje_.value(nazwa, nullptr); }

QMenu* TFMain::menu(const QString& tytul) const { return menu_.value(tytul, nullptr); }

QString TFMain::panelStatusu(int i) const { return i >= 0 && i < 3 ? panele_[i]->text() : QString(); }

void TFMain::UstawPanelStatusu(int i, const QString& tekst) {
    if (i >= 0 && i < 3) panele_[i]->setText(tekst);
}

QAction* TFMain::akcjaWymagana(const QString& nazwa) const {
    QAction* a = akcja(nazwa);
    // A misspelt name is a fault of the program, never a command that silently stays as it was.
    if (!a) throw std::logic_error("no action named " + nazwa.toStdString());
    return a;
}

void TFMain::ustawWlaczone(const QStringList& nazwy, bool wlaczone) {
    for (const QString& n : nazwy) akcjaWymagana(n)->setEnabled(wlaczone);
}

void TFMain::ustawWidoczne(const QStringList& nazwy, bool widoczne) {
    for (const QString& n : nazwy) akcjaWymagana(n)->setVisible(widoczne);
}

void TFMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TFMain::FormShow() {
    // The chart's hint panel belongs to the chart part. The second stage follows 500 ms after the
    // first showing.
    if (pierwszeuruchomienie && !Timer1->isActive()) Timer1->start();
}

void TFMain::ApplicationEvents1Activate() { AplikacjaAktywna = true; }

void TFMain::ApplicationEvents1Deactivate() { AplikacjaAktywna = false; }

void TFMain::pomocExecute() { PokazPomoc(QStringLiteral("podstawoweinformacje")); }

void TFMain::ustawPanelPowiadomien() {
    QWidget* srodek = centralWidget();
    if (!srodek) return;
    const int gora = Panel1->mapTo(srodek, QPoint(0, Panel1->height())).y();
    // Up to thirteen rows of its list in sight; never beyond the window.
    const QSize chce = PanelPowiadomienia->sizeHint();
    const int szer = std::max(chce.width(), 228);
    int wys = srodek->height() - gora;
    if (auto* lista = PanelPowiadomienia->findChild<QListWidget*>())
        wys = std::min(wys, lista->maximumHeight() + 2 * static_cast<QFrame*>(PanelPowiadomienia)->frameWidth());
    PanelPowiadomienia->setGeometry(srodek->width() - szer, gora, szer, std::max(0, wys));
}

void TFMain::ImageAlarmPowClick() {
    ustawPanelPowiadomien();
    PanelPowiadomienia->raise();
    const bool pokazany = PanelPowiadomienia->isHidden();
    PanelPowiadomienia->setVisible(pokazany);
    ImageAlarmPow->setIcon(pokazany ? alarmonpict : alarmooffPict);
}

void TFMain::UstawLicznikPowiadomien(int ile) {
    LabelErr->setText(QString::number(ile));
    LabelErr->setVisible(ile > 0);
    ShapeileAl->setVisible(ile > 0);
}

void TFMain::PrzywrocZminimalizowane() {
    if (!isMinimized()) return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFMain::TrayIcon1BalloonClick() {
    if (panelPowiadomien) panelPowiadomien->ukryjTray();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (PanelPowiadomienia->isHidden()) ImageAlarmPowClick();
}

void TFMain::ZegarglownyTimer() {
    if (przepytywanie) przepytywanie->ZegarglownyTimer();
}

void TFMain::TimerKoniecWatkuTimer() {
    if (przepytywanie) przepytywanie->TimerKoniecWatkuTimer();
}

void TFMain::TimerAwariaTimer() {
    if (przepytywanie) przepytywanie->TimerAwariaTimer();
}

void TFMain::TimerAlarmTimer() {
    if (powiadomienia) powiadomienia->sygnalizacja().TimerAlarmTimer();
}

void TFMain::TimerAlarmWizTimer() {
    if (powiadomienia) powiadomienia->sygnalizacja().TimerAlarmWizTimer();
}

void TFMain::TimerBuczekTimer() {
    if (powiadomienia) powiadomienia->TimerBuczekTimer();
}

void TFMain::TimerCzasTimer() {
    if (statusOkna) statusOkna->TimerCzasTimer();
}

void TFMain::SprawdzPowiadomieniaOAlarmach(const ArgumentyPowiadomien& a) {
    if (powiadomienia) powiadomienia->SprawdzPowiadomieniaOAlarmach(a);
}

void TFMain::ZakonczWatek() {
    if (mojwatek) mojwatek->requestInterruption();
}

bool TFMain::WatekZakonczony() const { return mojwatek.isNull() || mojwatek->isFinished(); }
