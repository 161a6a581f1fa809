#pragma once
// TOknoPodglad2: the live tile of one sensor on the desktop page. It shows the sensor's name, up to
// two values with their units, the humidity drop, signal and battery pictures, two door lamps, eight
// relay indicators, a status dot, a download progress bar and a background that turns to the warning
// or the alarm picture. The tile never reads the database: the main window writes its properties
// after a reading and when the tile is placed or filled from the database.
//
// The tile is one widget that paints its parts itself (a desktop holds hundreds of tiles); each part
// keeps what a control would (place, shown, text, font, colour, picture, hint), so the main window and
// the tests read them as they would read controls. GUI thread only.

#include "transparentpanel.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QTimer;

// One painted part of a tile.
struct CzescKafelka {
    QRect obszar;
    bool widoczny = false;
    QString podpowiedz;
    int left() const { return obszar.left(); }
    int top() const { return obszar.top(); }
};

struct ObrazKafelka : CzescKafelka {
    QPixmap obraz;
    bool rozciagniety = false;  // fills its area, else drawn at its size
    bool autoRozmiar = false;   // the area takes the picture's size
    bool przyjmujeMysz = false;  // a press on it stays with it
    int Tag = 0;
    void ustaw(const QPixmap& p) {
        obraz = p;
        if (autoRozmiar && !p.isNull()) obszar.setSize(p.size());
    }
};

struct NapisKafelka : CzescKafelka {
    QString tekst;
    QFont czcionka;
    QColor kolor = Qt::white;
    QColor tlo;  // painted only when the caption is not transparent
    bool przezroczysty = true;
    Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
};

struct LampkaKafelka : CzescKafelka {
    QColor kolor;  // the lamp's colour when lit or the indicator's colour
    bool zapalona = false;
    bool okragla = false;
};

struct PasekKafelka : CzescKafelka {
    int minimum = 0, maksimum = 7, pozycja = 0;
    QColor kolor;
};

class TOknoPodglad2 : public TTransparentPanel {
    Q_OBJECT
public:
    enum TWhoToMove { mwNone, mwSelf, mwParent };

    explicit TOknoPodglad2(QWidget* wlasciciel = nullptr);
    ~TOknoPodglad2() override;

    // ---- properties: read and write ----
    int TyCzujnika() const { return Ftypczujnika; }
    void setTyCzujnika(int t);
    QString NazwaCzujnika() const { return FnazwaCzujnika; }
    void setNazwaCzujnika(const QString& s);
    double Temperatura() const { return FTemperatura; }
    void setTemperatura(double x);
    double Wilgotnosc() const { return FWilgotnosc; }
    void setWilgotnosc(double x);
    TWhoToMove MoveWho() const { return FMoveWho; }
    void setMoveWho(TWhoToMove m) { FMoveWho = m; }
    int WygladCzujnika() const { return FMaly; }
    void setWygladCzujnika(int v);
    bool Alarm1() const { return FAlarm1; }
    void setAlarm1(bool b);
    bool Alarm2() const { return FAlarm2; }
    void setAlarm2(bool b);
    bool AlarmTrans() const { return FalarmTrans; }
    void setAlarmTrans(bool b);
    bool Drzwi() const { return FDrzwi; }
    void setDrzwi(bool b);
    bool Drzwi2() const { return FDrzwi2; }
    void setDrzwi2(bool b);
    QDateTime DataOdczytu() const { return FDataOdczytu; }
    void setDataOdczytu(const QDateTime& t);
    int Bateria() const { return FBateria; }
    void setBateria(int v);
    int Zasieg() const { return FZasieg; }
    void setZasieg(int v);
    void setKolorRadio(int);
    bool Aktywny() const { return FAktywny; }
    void setAktywny(bool b);
    int Diody() const { return FDiody; }
    void setDiody(int d);
    bool Ramka1() const { return FRamka1; }
    void setRamka1(bool b);
    bool Ramka2() const { return FRamka2; }
    void setRamka2(bool b);
    bool Wybrany() const { return FWybrany; }
    void setWybrany(bool b);

    // ---- events ----
    std::function<void(TOknoPodglad2*, bool alarm)> OnAlarm;
    std::function<void(TOknoPodglad2*)> OnAlarmSygnalizuj;
    std::function<void(TOknoPodglad2*)> OnKlikniecie;
    // After a left-button press has ended (after the drag), with the press's place.
    std::function<void(TOknoPodglad2*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    // A right press: the tile menu.
    std::function<void(TOknoPodglad2*, const QPoint& globalnie)> OnMenu;

    // ---- methods ----
    // Picks the background by the alarm state.
    void SprawdzStstusAlarmowy();
    // Progress of a recordings download: the page to reach and the page reached.
    void SetLiczniki(int maks, int akt);
    // The short red flash of the caption after a reading; the caption's colour comes back by a timer.
    void Blysnij(int ms = 100);
    bool Blyska() const;
    // Blinking of the alarm signalling: hides (false) or shows (true) the value labels of the channels
    // in alarm or pre-alarm; the other labels stay as they are.
    void UstawMiganie(bool widoczne);
    // The font a value label is drawn with: the look's size, or smaller until the whole text fits the
    // label's width. A value is right-aligned in a label that starts at the tile's left edge, so a text
    // wider than the label would lose its leading digits ("5m3/h" for 12.5 m3/h).
    QFont czcionkaWartosci(const NapisKafelka& napis) const;

    // ---- public fields ----
    int nr_czujnika = 0;
    int nrSortowanie = 0;
    int nrSortowanietmp = 0;
    int FNalezyDoGrupy = 0;
    int FNrCentrali = 0;
    bool WybranyZCtrl = false;
    int poprzednieLeft = 0, poprzednieTop = 0;
    int JednostkaTemp = 0, JednostkaWilg = 0;
    int MaxStaryOdczyt = 10;
    int32_t kolortemp, KolortempbezTla, KolorWilg, KolorWilgBezTla, KolorPodpisu, KolorTlaPodpisu;
    bool przezroczyste = true;
    bool FPokazywacDrzwi = false, FPokazywacDrzwi2 = false;
    bool Fstaryodczyt = false;
    bool FBateriaAlarm = false, FZasiegAlarm = false;
    int FWybranyInt = 0;
    int32_t FKolorTla = 0xFFFFFF;
    bool FAlarm1 = false, FAlarm2 = false, FalarmTrans = false, FDrzwi = false, FDrzwi2 = false;
    int FBateria = 0, FZasieg = 0;
    QDateTime FDataOdczytu;
    double FTemperatura = 0, FWilgotnosc = 0;
    QString FnazwaCzujnika;
    bool FAktywny = true;
    bool FWybrany = false;
    // Pictures, 1-based as the picture rows are numbered (element 0 unused).
    std::array<QPixmap, 7> FtloStatus, FtloStatusDol;
    std::array<QPixmap, 6> FzasiegiObr, FBateriaObr;
    // Parts.
    ObrazKafelka FTlo, FTloDol, FwilgotnoscImg, FZasiegProgressImg, FBateriaProgressImg, FZasiegErrImg,
        FBateriaErrImg;
    NapisKafelka FLabelnazwa, FLabelTemp, FLabelWilg, FLabelTempJedn, FLabelWilgJedn;
    LampkaKafelka DDrzwi, DDrzwi2, DStatus;
    std::array<LampkaKafelka, 8> FD;  // FD1..FD8 at [0..7]
    PasekKafelka FZasiegProgress;
    int FlicznikStart = 0, FLicznikAktualny = 0, FLicznikMax = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void PowiadomOAlarmie();
    void ustawPodpowiedz();
    QString procentyWPodpowiedzi() const;
    void ustawAlarm(bool& pole, bool b);
    void ustawDrzwi(bool b, bool& pole, bool pokazywac, LampkaKafelka& lampka, bool testTypu);
    void ustawTlo(int k);

    int Ftypczujnika = 0;
    int FMaly = -1;
    TWhoToMove FMoveWho = mwSelf;
    int FDiody = 0;
    bool FRamka1 = false, FRamka2 = false;
    QString podpowiedz_;
    QTimer* blysk_ = nullptr;
    QColor kolorPrzedBlyskiem_;
    // A left press in progress: where it began, in the parent's and the tile's coordinates.
    bool wcisniety_ = false;
    bool przesuwa_ = false;
    QPoint poczatekGlobalnie_, poczatekPozycji_, miejsceWcisniecia_;
    Qt::MouseButton przycisk_ = Qt::NoButton;
    Qt::KeyboardModifiers klawisze_;
};
