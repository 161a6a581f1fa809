#pragma once
// "Schemat połączeń" drawn as a tree: the controller panel at the edge, each repeater and sensor a
// 55 x 55 box joined to its parent by lines. A node can be hung under another repeater or straight
// on the controller; the drawing can be saved as a JPEG picture and the edited routes written into
// the radio controller's routing pages. Routes the pages cannot hold, and controllers of another
// type, are refused before anything is sent.

#include "oknowymiany.h"
#include "siecradiowa.h"

#include <QVector>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// One drawn node: its box and the lines and labels around it (owned by the drawing panel).
struct TOkna {
    TOkna(QWidget* panel, int indeks);
    ~TOkna();
    TOkna(const TOkna&) = delete;
    TOkna& operator=(const TOkna&) = delete;

    int nr_czujnika = 0;
    QFrame* widok;
    TOkna* poprz = nullptr;
    QLabel* opisprocent;
    QFrame* kreskaDo;
    QFrame* obwodka;
    QFrame* kreskaOd;
    QFrame* lacznik;
    QLabel* opis;
    QLabel* obrazek;
    bool czujnik = false;
    int nr_centr = 0;
    int indeks = 0;
    int zasieg = 0;
    bool noweRadio = false;
};

// The routes are written beside the window (OknoWymiany).
class TFgrafikapolaczenia : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFgrafikapolaczenia(QWidget* rodzic = nullptr);
    ~TFgrafikapolaczenia() override;

    // Builds one drawn node per used scheme node, links parents and lays the tree out.
    void Wczytaj(const TWezlySieci& wezly);
    void UstawPrzodkow();
    void UstawPolozenie();
    // A click on box i, and on the controller panel.
    void PrzycisnietoPrzycisk(int i);
    void PrzycisnietoCentralke();
    void ZapiszJakoObrazek();
    void WprowadzZmianyClick();
    // Writes the routes; true when all four pages were written.
    bool ZapiszDoCentralki();

    TWezlySieci obiekty{};
    bool zamknij = false;
    QVector<TOkna*> listaOkien;
    bool wersjaZwarta = true;
    bool poziomo = true;
    int OdstepPion = 60;
    int OdstepPoziom = 29;
    int AktywnyIndeks = -1;
    SiecRadiowa::DrzewoSieci drzewo;
    // Pause around the flash unlock and between the page writes.
    int OdstepZapisuMs = 1000;

    QScrollArea* Przewijanie;
    QWidget* Panel;
    QFrame* PanelCentralki;
    QCheckBox* CheckZwarta;
    QCheckBox* CheckPoziomo;
    QPushButton* ButtonWprowadz;
    QPushButton* ButtonObrazek;
    QPushButton* ButtonZamknij;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int UlozWezel(TOkna* o, int wiersz, int glebokosc);
    void ZwolnijOkna();
    void ustawKierunek();
};

// The scheme of the textual window's nodes; true when new routes were written to the controller.
bool PokazGrafikePolaczen(const TWezlySieci& obiekty);
