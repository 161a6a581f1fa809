/*
 * Paints and runs one sensor tile whose pictures, labels, lamps and bar are members that
 * paintEvent draws itself, back to front. The setters write a reading, a time or a flag into these
 * parts and ask for a repaint. The flags then go to SprawdzStstusAlarmowy, directly or through
 * PowiadomOAlarmie, and it picks the background from them and from the selection. Clicks, menus
 * and alarms leave the tile through the On... callbacks. The setters depend on order: type before
 * look, and reading time before values.
 */
#include "oknopodglad2.h"

#include "formatwyswietlania.h"
#include "kolorytcolor.h"
#include "wartoscikafelka.h"
#include "wspolne.h"
#include "zegar.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <cmath>

using namespace WartosciKafelka;

namespace {
// Sizes are fixed in pixels (points at 96 dots per inch), so the layouts fit whatever the screen.
QFont czcionkaKafelka(int punkty, bool pogrubiona) {
    // Points become pixels by 96 / 72: 10 points give 13.3, rounded to 13, and 32 points give 43.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(static_cast<int>(std::lround(punkty * 96.0 / 72.0)));
    f.setBold(pogrubiona);
    return f;
}

// Changes the size alone, so a name made bold by setWybrany stays bold when the look changes.
void ustawRozmiarCzcionki(NapisKafelka& n, int punkty) {
    n.czcionka.setPixelSize(static_cast<int>(std::lround(punkty * 96.0 / 72.0)));
}

// Places of the parts in the three looks.
struct UkladWygladu {
    QSize kafel;
    QRect nazwa, temp, wilg;
    int czcionkaWartosci;
    int jednLeft, jednTop1, jednTop2, czcionkaJedn;
    QPoint wilgotnosc, dol, zasieg, zasiegErr, bateria, bateriaErr;
    QRect pasek;
};

// The initialisers follow the field order of UkladWygladu, so both have to change together. The
// tile sizes equal those in wymiaryWygladu, so a background drawn there is not scaled here. A
// number outside 3 to 5 gives null.
const UkladWygladu* ukladWygladu(int v) {
    static const UkladWygladu uklady[3] = {
        {{198, 230}, {12, 4, 161, 30}, {0, 73, 156, 61}, {0, 121, 156, 61}, 32, 159, 90, 138, 20,
         {16, 137}, {10, 185}, {133, 37}, {143, 43}, {168, 37}, {168, 43}, {42, 194, 117, 18}},
        {{166, 197}, {15, 5, 141, 20}, {0, 52, 132, 59}, {0, 100, 132, 59}, 30, 133, 65, 113, 20,
         {13, 115}, {10, 158}, {110, 27}, {116, 33}, {138, 27}, {141, 33}, {41, 168, 85, 14}},
        {{134, 166}, {9, 1, 121, 20}, {0, 41, 104, 54}, {0, 90, 104, 54}, 24, 104, 51, 98, 18,
         {9, 94}, {9, 139}, {89, 19}, {92, 22}, {112, 19}, {114, 22}, {32, 144, 71, 11}},
    };
    return v >= 3 && v <= 5 ? &uklady[v - 3] : nullptr;
}

// Red is in the low byte: 0x4BC4E2 is red E2, green C4, blue 4B, the same as the top colour of the
// warning background in obrazkikafelkow.cpp.
constexpr int32_t TloNormalne = 0xFFFFFF, TloOstrzezenie = 0x4BC4E2, TloAlarm = 0x4B62E2;
}  // namespace

TOknoPodglad2::TOknoPodglad2(QWidget* wlasciciel)
    : TTransparentPanel(wlasciciel),
      kolortemp(KoloryTColor::clYellow),
      KolortempbezTla(KoloryTColor::clRed),
      KolorWilg(KoloryTColor::clLime),
      KolorWilgBezTla(KoloryTColor::clNavy),
      KolorPodpisu(0xFFFFFF),
      KolorTlaPodpisu(KoloryTColor::clNavy) {
    hide();
    // The background is stretched to its area; a picture without this flag is drawn in its own
    // size from the area's top left corner.
    FTlo.rozciagniety = true;
    FTlo.widoczny = true;
    FTloDol.autoRozmiar = true;
    FLabelnazwa.czcionka = czcionkaKafelka(10, true);
    FLabelnazwa.widoczny = true;
    FLabelnazwa.tlo = KolorDoMalowania(KolorTlaPodpisu);
    for (NapisKafelka* n : {&FLabelTemp, &FLabelWilg}) {
        n->czcionka = czcionkaKafelka(10, true);
        n->wyrownanie = Qt::AlignRight | Qt::AlignVCenter;
        n->tekst = QStringLiteral("0");
        n->widoczny = true;
    }
    for (NapisKafelka* n : {&FLabelTempJedn, &FLabelWilgJedn}) {
        n->czcionka = czcionkaKafelka(10, false);
        n->widoczny = true;
    }
    FLabelTempJedn.tekst = JednostkaKanalu1(0);
    FLabelWilgJedn.tekst = QStringLiteral("%");
    for (LampkaKafelka* l : {&DDrzwi, &DDrzwi2}) {
        l->kolor = Qt::red;
        l->obszar = QRect(0, 0, 13, 13);
    }
    DStatus.okragla = true;
    DStatus.kolor = Qt::red;
    FZasiegProgress.kolor = KolorDoMalowania(14130763);
    FZasiegProgress.widoczny = true;
    for (LampkaKafelka& d : FD) {
        d.obszar = QRect(0, 0, 13, 14);
        d.kolor = KolorDoMalowania(KoloryTColor::clGreen);
    }
    for (ObrazKafelka* o : {&FZasiegProgressImg, &FZasiegErrImg, &FBateriaProgressImg, &FBateriaErrImg, &FwilgotnoscImg})
        o->autoRozmiar = true;
    FZasiegProgressImg.przyjmujeMysz = true;
    FZasiegErrImg.przyjmujeMysz = true;
    setTransparent(true);
    // Without tracking, moves arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    resize(117, 139);
    // Comes after resize, because rect() has to give the new size.
    FTlo.obszar = rect();
}

TOknoPodglad2::~TOknoPodglad2() = default;

// ---- type, look, selection ----

void TOknoPodglad2::setTyCzujnika(int t) {
    Ftypczujnika = t;
    static const char* const podpowiedzi[8] = {"Sprężarka", "Odtajanie", "Wentylator", "R4", "1", "2", "3", "4"};
    // The hints are written for all eight lamps first, and type 15 then replaces the first four
    // with 5 to 8. With the places from setWygladCzujnika, the column at x 3 reads 1 to 4 and the
    // one at x 101 reads 5 to 8. Type 9 shows only the latter column, with the relay names.
    for (int i = 0; i < 8; ++i) FD[i].podpowiedz = QString::fromUtf8(podpowiedzi[i]);
    for (int i = 0; i < 4; ++i) FD[i].widoczny = t == 9;
    if (t == 15) {
        for (LampkaKafelka& d : FD) d.widoczny = true;
        for (int i = 0; i < 4; ++i) FD[i].podpowiedz = QString::number(i + 5);
    } else {
        for (int i = 4; i < 8; ++i) FD[i].widoczny = false;
    }
    DStatus.widoczny = t == 5 || t == 6 || t == 7 || t == 18 || t == 21 || t == 23;
    update();
}

void TOknoPodglad2::setWygladCzujnika(int v) {
    // The same look again is ignored, so setting type 21 afterwards does not bring in its small
    // font below. A look outside 3 to 5 is stored but leaves the places as they were.
    if (v == FMaly) return;
    const UkladWygladu* u = ukladWygladu(v);
    if (u) {
        resize(u->kafel);
        FTlo.obszar = QRect(QPoint(0, 0), u->kafel);
        FTlo.widoczny = true;
        FLabelnazwa.obszar = u->nazwa;
        FLabelnazwa.przezroczysty = true;
        FLabelnazwa.wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
        ustawRozmiarCzcionki(FLabelnazwa, 10);
        FLabelTemp.obszar = u->temp;
        FLabelWilg.obszar = u->wilg;
        for (NapisKafelka* n : {&FLabelTemp, &FLabelWilg}) {
            // A new font drops any earlier size and weight, so the special case of type 21 has to
            // follow this loop.
            n->czcionka = czcionkaKafelka(u->czcionkaWartosci, true);
            n->przezroczysty = true;
            n->kolor = Qt::white;
        }
        FLabelTempJedn.obszar = QRect(u->jednLeft, u->jednTop1, 28, 31);
        FLabelWilgJedn.obszar = QRect(u->jednLeft, u->jednTop2, 28, 31);
        ustawRozmiarCzcionki(FLabelTempJedn, u->czcionkaJedn);
        ustawRozmiarCzcionki(FLabelWilgJedn, u->czcionkaJedn);
        FwilgotnoscImg.obszar.moveTopLeft(u->wilgotnosc);
        FTloDol.obszar.moveTopLeft(u->dol);
        FZasiegProgressImg.obszar.moveTopLeft(u->zasieg);
        FZasiegErrImg.obszar.moveTopLeft(u->zasiegErr);
        FBateriaProgressImg.obszar.moveTopLeft(u->bateria);
        FBateriaErrImg.obszar.moveTopLeft(u->bateriaErr);
        FZasiegProgress.obszar = u->pasek;
        FZasiegProgress.widoczny = true;
        DStatus.obszar = QRect(2, 18, 13, 13);
        DDrzwi.obszar.moveTopLeft(QPoint(17, 92));
        // Reads the place just given to the first lamp: right() is 17 + 13 - 1 = 29, so the second
        // starts at 33, after a gap of three pixels.
        DDrzwi2.obszar.moveTopLeft(QPoint(DDrzwi.obszar.right() + 1 + 3, 92));
        static const int gory[4] = {56, 71, 86, 101};
        for (int i = 0; i < 4; ++i) {
            FD[i].obszar = QRect(101, gory[i], 13, 14);
            FD[i + 4].obszar = QRect(3, gory[i], 13, 14);
        }
        setTransparent(true);
        if (Ftypczujnika == 21) {
            ustawRozmiarCzcionki(FLabelWilg, 6);
            FLabelWilg.czcionka.setBold(false);
        }
        // The loop above made the values white, so an inactive tile has to be greyed again.
        if (!FAktywny) {
            const QColor szary = KolorDoMalowania(KoloryTColor::clGray);
            FLabelnazwa.tlo = szary;
            FLabelTemp.kolor = szary;
            FLabelWilg.kolor = szary;
        }
    }
    FMaly = v;
    update();
}

void TOknoPodglad2::setWybrany(bool b) {
    FWybrany = b;
    // As 0 or 1 this number shifts the background index by three, and the status check below then
    // swaps in the picture for the new selection.
    FWybranyInt = b ? 1 : 0;
    FLabelnazwa.czcionka.setBold(b);
    SprawdzStstusAlarmowy();
    update();
}

// ---- values ----

void TOknoPodglad2::setTemperatura(double x) {
    FTemperatura = x;
    // The text follows the stale flag as it is at this moment. setDataOdczytu changes the flag but
    // not the text, so a late time write would leave an old "Brak" or an old value standing.
    if (Fstaryodczyt) {
        FLabelTemp.tekst = QStringLiteral("Brak");
        update();
        return;
    }
    // Markers such as -100000 lie far below this limit; -101 already gives "Brak", while -100 is
    // still shown as a value.
    if (ZaokraglijDoParzystej(x) < -100) {
        FLabelTemp.widoczny = true;
        FLabelTemp.tekst = QStringLiteral("Brak");
    } else {
        FLabelTemp.tekst = TekstKanalu1(x, JednostkaTemp, Ftypczujnika);
        const QString jedn = JednostkaKanalu1(JednostkaTemp);
        // For a null string the previous unit text stays; an empty one would replace it.
        if (!jedn.isNull()) FLabelTempJedn.tekst = jedn;
        FLabelTemp.widoczny = true;
    }
    if (FAktywny && FMaly >= 3) FLabelTemp.kolor = Qt::white;
    update();
}

// Sorts the reading into three cases: -400000 hides the second value and its drop, -100000 and
// -200000 leave an empty label, and the rest is shown as 100 at most. Type 21 uses the label for
// the name of the first channel's unit and leaves FWilgotnosc untouched.
void TOknoPodglad2::setWilgotnosc(double x) {
    JednostkaWilg = 2;
    if (Fstaryodczyt) {
        FLabelWilgJedn.widoczny = false;
        FLabelWilg.tekst.clear();
        update();
        return;
    }
    if (Ftypczujnika == 21) {
        FLabelWilg.tekst = NazwaJednostki(JednostkaTemp, false);
        update();
        return;
    }
    double v = x;
    const double r = ZaokraglijDoParzystej(x);
    switch (Ftypczujnika) {
    case 1: case 2: case 6: case 8: case 10: case 12: case 13: case 14: case 17: case 105: case 106:
        v = -400000;
        break;
    case 29:
        if (r <= 0 || r > 100) v = -400000;
        break;
    case 7:
        // Compares with the value of an earlier call, so this has to run before FWilgotnosc is
        // overwritten. If that value was 0 or -400000 the label is hidden; after a real 55 the
        // marker only empties it.
        if ((r == -100000 || r == -200000) && (FWilgotnosc == -400000 || FWilgotnosc == 0)) v = -400000;
        break;
    default: break;
    }
    FWilgotnosc = v;
    const double rv = ZaokraglijDoParzystej(v);
    if (rv == -400000) {
        FLabelWilg.widoczny = false;
        // Hiding alone is not enough: SprawdzStstusAlarmowy shows this label again whenever the
        // second channel has no alarm or frame.
        FLabelWilg.tekst.clear();
        FwilgotnoscImg.widoczny = false;
    } else if (rv == -100000 || rv == -200000) {
        FLabelWilg.widoczny = true;
        FLabelWilg.tekst.clear();
    } else {
        FwilgotnoscImg.widoczny = true;
        // 105 is cut to 100. -3 leaves the text empty, which also removes the percent sign at the
        // end, though the drop stays visible.
        if (v > 100)
            FLabelWilg.tekst = QStringLiteral("100");
        else if (v > 0)
            FLabelWilg.tekst = QString::number(FormatWyswietlania::calosc(v));
        else
            FLabelWilg.tekst.clear();  // no humidity below zero
        if (Ftypczujnika == 31) FLabelWilg.tekst.clear();
        FLabelWilg.widoczny = true;
    }
    if (FAktywny && FMaly >= 3) FLabelWilg.kolor = Qt::white;
    FLabelWilgJedn.widoczny = !FLabelWilg.tekst.trimmed().isEmpty();
    update();
}

// Built from the stored raw levels when ustawPodpowiedz runs. setZasieg and setBateria do not call
// it, so the tile's hint shows their new percentages only after the next name or time write.
QString TOknoPodglad2::procentyWPodpowiedzi() const {
    return QStringLiteral(" S: ") + QString::number(ProcentSygnalu(FZasieg, Ftypczujnika)) + QStringLiteral("%  B: ") +
           QString::number(ProcentBaterii(FBateria, Ftypczujnika)) + QLatin1Char('%');
}

void TOknoPodglad2::ustawPodpowiedz() {
    QString p = FnazwaCzujnika;
    if (Fstaryodczyt)
        p = QStringLiteral("Data ostatniego odczytu:  ") + FormatWyswietlania::dataCzas(FDataOdczytu);
    if (Ftypczujnika == 5 || Ftypczujnika == 6) p += procentyWPodpowiedzi();
    podpowiedz_ = p;
    setToolTip(p);
}

void TOknoPodglad2::setNazwaCzujnika(const QString& s) {
    FnazwaCzujnika = s;
    FLabelnazwa.tekst = s;
    // The name's own hint, whatever the stale state (the next time write gives the stale hint back).
    const bool stary = Fstaryodczyt;
    Fstaryodczyt = false;
    ustawPodpowiedz();
    // Put back so that the next setDataOdczytu compares with the real state and does not announce
    // a change that never happened.
    Fstaryodczyt = stary;
    update();
}

void TOknoPodglad2::setDataOdczytu(const QDateTime& t) {
    FDataOdczytu = t;
    // A minute counts as 0.000694 of a day here.
    const double granica = MaxStaryOdczyt * 0.000694;
    const QDateTime teraz = Zegar::teraz();
    // An invalid time counts as stale, and a time ahead of the clock as fresh, since its age is
    // negative. With MaxStaryOdczyt 30 the limit is 0.02082 of a day, about 29.98 minutes, so a
    // reading exactly 30 minutes old is stale.
    const bool swiezy = t.isValid() && granica >= t.msecsTo(teraz) / 86400000.0;
    // Only a switch between fresh and stale goes on to the alarm check; any other time write just
    // renews the hint.
    if (swiezy != !Fstaryodczyt) {
        Fstaryodczyt = !swiezy;
        ustawPodpowiedz();
        PowiadomOAlarmie();
    } else {
        ustawPodpowiedz();
    }
    update();
}

// ---- alarm flags, doors ----

void TOknoPodglad2::ustawAlarm(bool& pole, bool b) {
    // An unchanged flag ends the call, so OnAlarm runs once per change. The background is renewed
    // first, and a handler of OnAlarm already finds the tile in its new state.
    if (b == pole) return;
    pole = b;
    PowiadomOAlarmie();
    if (OnAlarm) OnAlarm(this, b);
}

void TOknoPodglad2::setAlarm1(bool b) { ustawAlarm(FAlarm1, b); }
void TOknoPodglad2::setAlarm2(bool b) { ustawAlarm(FAlarm2, b); }
// This flag signals through PowiadomOAlarmie, but SprawdzStstusAlarmowy does not read it, so the
// background stays as it is.
void TOknoPodglad2::setAlarmTrans(bool b) { ustawAlarm(FalarmTrans, b); }

// Refreshes the background without running a callback, unlike the alarm flags; the next
// PowiadomOAlarmie counts the frame as a cause to signal.
void TOknoPodglad2::setRamka1(bool b) {
    FRamka1 = b;
    SprawdzStstusAlarmowy();
}

void TOknoPodglad2::setRamka2(bool b) {
    FRamka2 = b;
    SprawdzStstusAlarmowy();
}

// The lamp follows pokazywac and not b, so the matching FPokazywac flag has to be set before the
// call. b decides the stored state and whether OnAlarm runs, which happens only on a change.
// testTypu keeps the first door's lamp hidden for type 18; the second door has no such test.
void TOknoPodglad2::ustawDrzwi(bool b, bool& pole, bool pokazywac, LampkaKafelka& lampka, bool testTypu) {
    PowiadomOAlarmie();
    if ((!testTypu || Ftypczujnika != 18) && pokazywac) {
        lampka.widoczny = true;
        lampka.zapalona = true;
    } else {
        lampka.widoczny = false;
    }
    update();
    if (b == pole) return;
    pole = b;
    if (!pokazywac) {
        lampka.zapalona = false;
        lampka.widoczny = false;
    }
    if (OnAlarm) OnAlarm(this, b);
}

void TOknoPodglad2::setDrzwi(bool b) { ustawDrzwi(b, FDrzwi, FPokazywacDrzwi, DDrzwi, true); }
void TOknoPodglad2::setDrzwi2(bool b) { ustawDrzwi(b, FDrzwi2, FPokazywacDrzwi2, DDrzwi2, false); }

// ---- signal, battery, relays, status ----

void TOknoPodglad2::setZasieg(int v) {
    // The sentinels of types without signal never count, with a look or before it.
    if (v == -200000 || v == -100000) return;
    // Without a look the value only moves the bar, on a scale of 0 to 100 for network types and 0
    // to 7 for the rest. The signal alarm keeps its state.
    if (FMaly < 3 || FMaly > 5) {
        FZasieg = v;
        FZasiegProgress.minimum = 0;
        FZasiegProgress.maksimum = TypSieciowy(Ftypczujnika) ? 100 : 7;
        FZasiegProgress.pozycja = v;
        update();
        return;
    }
    FZasieg = v;
    const int p = ProcentSygnalu(v, Ftypczujnika);
    FZasiegProgressImg.podpowiedz = QString::fromUtf8("Poziom sygnału ") + QString::number(p) + QLatin1Char('%');
    if (p > 0) {
        FZasiegAlarm = false;
        FZasiegErrImg.widoczny = false;
        // The picture numbers start at 1: 80 % takes picture 1, 50 % picture 2, 30 % picture 3 and
        // 10 % picture 4; 0 goes to picture 5 in the other branch.
        FZasiegProgressImg.ustaw(FzasiegiObr[p >= 75 ? 1 : p >= 50 ? 2 : p >= 25 ? 3 : 4]);
        FZasiegProgressImg.widoczny = true;
    } else {
        // Has to be set before PowiadomOAlarmie: with no cause of alarm the status check would
        // take the normal state and hide the error mark again.
        FZasiegAlarm = true;
        FZasiegProgressImg.ustaw(FzasiegiObr[5]);
        FZasiegProgressImg.widoczny = true;
        FZasiegErrImg.widoczny = true;
    }
    PowiadomOAlarmie();
    update();
}

void TOknoPodglad2::setBateria(int v) {
    if (v == -200000 || v == -100000) return;
    if (FMaly < 3 || FMaly > 5) {
        FBateria = v;
        // The limit depends on the look: without one, anything below 20 % is an alarm, while the
        // code for looks 3 to 5 raises it only when the level reaches 0.
        FBateriaAlarm = ProcentBaterii(v, Ftypczujnika) < 20;
        PowiadomOAlarmie();
        return;
    }
    const int p = ProcentBaterii(v, Ftypczujnika);
    FBateriaProgressImg.podpowiedz = QString::number(p) + QLatin1Char('%');
    if (p > 0) {
        FBateriaAlarm = false;
        FBateriaErrImg.widoczny = false;
        FBateriaProgressImg.ustaw(FBateriaObr[p >= 75 ? 1 : p >= 50 ? 2 : p >= 25 ? 3 : 4]);
        FBateriaProgressImg.widoczny = true;
    } else {
        FBateriaAlarm = true;
        FBateriaProgressImg.ustaw(FBateriaObr[5]);
        FBateriaProgressImg.widoczny = true;
        FBateriaErrImg.widoczny = true;
    }
    FBateria = v;
    PowiadomOAlarmie();
    update();
}

void TOknoPodglad2::setDiody(int d) {
    if (Ftypczujnika != 9 && Ftypczujnika != 15) return;
    // Bit i colours lamp i: 5 is binary 101 and lights lamps 0 and 2. A clear bit gives the darker
    // green of a lamp that is off but still shown. -1 has every bit set, yet it hides the lamps
    // instead of lighting them.
    FDiody = d;
    for (int i = 0; i < 8; ++i)
        FD[i].kolor = KolorDoMalowania((d >> i) & 1 ? KoloryTColor::clLime : KoloryTColor::clGreen);
    if (d == -1) {
        for (LampkaKafelka& l : FD) l.widoczny = false;
    } else {
        for (int i = 0; i < 4; ++i) FD[i].widoczny = true;
        if (Ftypczujnika == 15)
            for (int i = 4; i < 8; ++i) FD[i].widoczny = true;
    }
    update();
}

// Whatever the value, the status lamp is hidden until the next setTyCzujnika decides its
// visibility again.
void TOknoPodglad2::setKolorRadio(int) {
    DStatus.widoczny = false;
    update();
}

void TOknoPodglad2::setAktywny(bool b) {
    const QColor szary = KolorDoMalowania(KoloryTColor::clGray);
    if (b && FLabelTemp.kolor == KolorDoMalowania(kolortemp)) return;
    // The label's colour serves as the record of the state: grey means already inactive, and the
    // call ends before anything is written.
    if (!b && FLabelTemp.kolor == szary) return;
    FAktywny = b;
    if (b) {
        FLabelnazwa.tlo = KolorDoMalowania(KolorTlaPodpisu);
        FLabelTemp.kolor = Qt::white;
        FLabelWilg.kolor = Qt::white;
    } else {
        FLabelnazwa.tlo = szary;
        FLabelTemp.kolor = szary;
        FLabelWilg.kolor = szary;
    }
    update();
}

// ---- background and signalling ----

void TOknoPodglad2::ustawTlo(int k) {
    FTlo.obraz = FtloStatus[k];
    FTloDol.ustaw(FtloStatusDol[k]);
    // Tag remembers the picture in use, so SprawdzStstusAlarmowy can skip the swap while the state
    // and the selection stay the same.
    FTlo.Tag = k;
}

void TOknoPodglad2::SprawdzStstusAlarmowy() {
    int s = 1;
    // One cause is enough for the alarm state, and it outranks a frame. Only the normal state
    // hides the error marks.
    if (FAlarm1 || FAlarm2 || FBateriaAlarm || FZasiegAlarm || Fstaryodczyt) {
        s = 3;
        FKolorTla = TloAlarm;
    } else if (FRamka1 || FRamka2) {
        s = 2;
        FKolorTla = TloOstrzezenie;
    } else {
        FKolorTla = TloNormalne;
        FZasiegErrImg.widoczny = false;
        FBateriaErrImg.widoczny = false;
    }
    // Gives 1 to 3 for a plain tile and 4 to 6 for a selected one; a selected tile with a warning
    // is 3 * 1 + 2 = 5.
    const int k = 3 * FWybranyInt + s;
    if (FTlo.Tag != k) ustawTlo(k);
    // Ends the blinking: UstawMiganie may have left the label hidden at the moment its alarm or
    // frame went away.
    if (!FAlarm1 && !FRamka1) FLabelTemp.widoczny = true;
    if (!FAlarm2 && !FRamka2) FLabelWilg.widoczny = true;
    update();
}

// The causes here are wider than those of the background: the door flags and FalarmTrans signal
// without changing it. The callback runs on each call while a cause lasts, not just on a change,
// and it is not called when the last cause ends.
void TOknoPodglad2::PowiadomOAlarmie() {
    SprawdzStstusAlarmowy();
    if (FZasiegAlarm || FRamka1 || FRamka2 || Fstaryodczyt || FPokazywacDrzwi || FAlarm1 || FAlarm2 || FBateriaAlarm ||
        FalarmTrans || FPokazywacDrzwi2) {
        if (OnAlarmSygnalizuj) OnAlarmSygnalizuj(this);
    }
}

void TOknoPodglad2::SetLiczniki(int maks, int akt) {
    // The start is the first counter seen, or a lower one seen later; 0 means that it is not set
    // yet.
    if (FlicznikStart == 0 || akt < FlicznikStart) FlicznikStart = akt;
    FLicznikAktualny = akt;
    FLicznikMax = maks;
    double x = 100;
    // With start 100, maks 300 and akt 150 this gives 50 / 200, so 25 %. The last 16 count as
    // finished. The start is not above akt here, so the divisor is more than 16.
    if (maks - akt > 16) x = double(akt - FlicznikStart) / double(maks - FlicznikStart) * 100;
    FZasiegProgress.pozycja = static_cast<int>(ZaokraglijDoParzystej(x));
    FZasiegProgress.widoczny = true;
    if (x >= 100 || FTloDol.widoczny) FTloDol.widoczny = x >= 100;
    update();
}

void TOknoPodglad2::Blysnij(int ms) {
    if (!blysk_) {
        // Made on the first flash and owned by the tile, which deletes it. When it runs out, the
        // saved colour comes back.
        blysk_ = new QTimer(this);
        blysk_->setSingleShot(true);
        connect(blysk_, &QTimer::timeout, this, [this] {
            FLabelnazwa.kolor = kolorPrzedBlyskiem_;
            update();
        });
    }
    // Saved only when no flash is running; during one the colour is already red, and saving that
    // would leave the name red for good.
    if (!blysk_->isActive()) kolorPrzedBlyskiem_ = FLabelnazwa.kolor;
    FLabelnazwa.kolor = Qt::red;
    blysk_->start(ms);
    update();
}

bool TOknoPodglad2::Blyska() const { return blysk_ && blysk_->isActive(); }

void TOknoPodglad2::UstawMiganie(bool widoczne) {
    // Only a channel with an alarm or a frame may be hidden, so the other value stays readable
    // while this one blinks.
    if (FAlarm1 || FRamka1) FLabelTemp.widoczny = widoczne;
    if (FAlarm2 || FRamka2) FLabelWilg.widoczny = widoczne;
    update();
}

// ---- painting ----

QFont TOknoPodglad2::czcionkaWartosci(const NapisKafelka& n) const {
    // Works on a copy, so the label keeps its full size and a shorter text gets it back. A text
    // 130 wide at 32 pixels, in an area of 104, is first tried at 32 * 104 / 130, so 25.
    QFont f = n.czcionka;
    const int szerokosc = n.obszar.width();
    // A font whose size was set in points reports a pixel size of -1 and is returned as it is.
    if (n.tekst.isEmpty() || szerokosc <= 0 || f.pixelSize() <= 0) return f;
    int px = f.pixelSize();
    const int pelna = QFontMetrics(f).horizontalAdvance(n.tekst);
    if (pelna <= szerokosc) return f;
    // A first guess in proportion, then down a pixel at a time (widths do not scale exactly).
    px = std::max(1, std::min(px - 1, px * szerokosc / pelna));
    f.setPixelSize(px);
    while (px > 1 && QFontMetrics(f).horizontalAdvance(n.tekst) > szerokosc) f.setPixelSize(--px);
    return f;
}

void TOknoPodglad2::paintEvent(QPaintEvent* e) {
    TTransparentPanel::paintEvent(e);
    QPainter g(this);
    const auto obraz = [&](const ObrazKafelka& o) {
        if (!o.widoczny || o.obraz.isNull()) return;
        if (o.rozciagniety)
            g.drawPixmap(o.obszar, o.obraz);
        else
            g.drawPixmap(o.obszar.topLeft(), o.obraz);
    };
    const auto napis = [&](const NapisKafelka& n, bool wartosc = false) {
        if (!n.widoczny) return;
        if (!n.przezroczysty && n.tlo.isValid()) g.fillRect(n.obszar, n.tlo);
        if (n.tekst.isEmpty()) return;
        g.setFont(wartosc ? czcionkaWartosci(n) : n.czcionka);
        g.setPen(n.kolor);
        g.drawText(n.obszar, int(n.wyrownanie), n.tekst);
    };
    const auto lampka = [&](const LampkaKafelka& l, bool swieci) {
        if (!l.widoczny) return;
        // Only the door lamps are ever passed as unlit; the relay lamps carry their state in the
        // colour itself.
        const QColor k = swieci ? l.kolor : l.kolor.darker(300);
        g.setRenderHint(QPainter::Antialiasing, l.okragla);
        g.setPen(QPen(QColor(0, 0, 0, 120), 1));
        g.setBrush(k);
        if (l.okragla)
            g.drawEllipse(l.obszar.adjusted(0, 0, -1, -1));
        else
            g.drawRect(l.obszar.adjusted(0, 0, -1, -1));
        g.setRenderHint(QPainter::Antialiasing, false);
    };
    // The progress bar lies behind every other part, the background picture too.
    if (FZasiegProgress.widoczny && FMaly >= 3) {
        const PasekKafelka& p = FZasiegProgress;
        // At least 1, so equal limits do not divide by zero. Position 25 on a scale of 0 to 100
        // fills 25 * 117 / 100 = 29 pixels of a bar 117 wide.
        const int zakres = std::max(1, p.maksimum - p.minimum);
        const int w = std::clamp(p.pozycja - p.minimum, 0, zakres) * p.obszar.width() / zakres;
        g.fillRect(QRect(p.obszar.topLeft(), QSize(w, p.obszar.height())), p.kolor);
    }
    obraz(FTlo);
    obraz(FTloDol);
    obraz(FwilgotnoscImg);
    napis(FLabelnazwa);
    // Only the two values shrink to fit their areas; the name and the units keep their font.
    napis(FLabelTemp, true);
    napis(FLabelWilg, true);
    napis(FLabelTempJedn);
    napis(FLabelWilgJedn);
    obraz(FZasiegProgressImg);
    obraz(FZasiegErrImg);
    obraz(FBateriaProgressImg);
    obraz(FBateriaErrImg);
    lampka(DDrzwi, DDrzwi.zapalona);
    lampka(DDrzwi2, DDrzwi2.zapalona);
    for (const LampkaKafelka& d : FD) lampka(d, true);
    lampka(DStatus, true);
}

// ---- mouse ----

void TOknoPodglad2::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // A press on a visible signal picture ends here with any button, so it neither selects nor
    // drags the tile.
    for (const ObrazKafelka* o : {&FZasiegErrImg, &FZasiegProgressImg})
        if (o->widoczny && o->przyjmujeMysz && o->obszar.contains(p)) {
            e->accept();
            return;
        }
    if (e->button() != Qt::LeftButton) {
        TTransparentPanel::mousePressEvent(e);
        return;
    }
    // Holds the state of Ctrl only while OnKlikniecie runs, so a handler has to read it there.
    WybranyZCtrl = e->modifiers().testFlag(Qt::ControlModifier);
    if (OnKlikniecie) OnKlikniecie(this);
    WybranyZCtrl = false;
    raise();
    wcisniety_ = true;
    przycisk_ = e->button();
    klawisze_ = e->modifiers();
    miejsceWcisniecia_ = p;
    przesuwa_ = FMoveWho != mwNone;
    if (FMoveWho == mwSelf) {
        poprzednieLeft = x();
        poprzednieTop = y();
    }
    // Screen coordinates are needed because the tile moves under the pointer during a drag, and
    // local ones would shift with it.
    poczatekGlobalnie_ = e->globalPosition().toPoint();
    // With mwParent but no parent widget, the tile itself is moved.
    QWidget* przesuwany = FMoveWho == mwParent && parentWidget() ? parentWidget() : this;
    poczatekPozycji_ = przesuwany->pos();
    e->accept();
}

void TOknoPodglad2::mouseMoveEvent(QMouseEvent* e) {
    if (!wcisniety_ || !przesuwa_) return;
    QWidget* przesuwany = FMoveWho == mwParent && parentWidget() ? parentWidget() : this;
    // The offset is counted from the start of the drag each time, so skipped move events leave no
    // error behind.
    przesuwany->move(poczatekPozycji_ + (e->globalPosition().toPoint() - poczatekGlobalnie_));
}

void TOknoPodglad2::mouseReleaseEvent(QMouseEvent* e) {
    // Only the button that began the press ends it. A press taken by a signal picture did not set
    // wcisniety_, so its release reports nothing.
    if (!wcisniety_ || e->button() != przycisk_) return;
    if (przesuwa_) mouseMoveEvent(e);
    wcisniety_ = false;
    przesuwa_ = false;
    // Reports the button, keys and place of the press, not of the release, and runs once the drag
    // flags are cleared.
    if (OnMouseUp) OnMouseUp(this, przycisk_, klawisze_, miejsceWcisniecia_.x(), miejsceWcisniecia_.y());
}

bool TOknoPodglad2::event(QEvent* e) {
    if (e->type() == QEvent::ContextMenu) {
        auto* m = static_cast<QContextMenuEvent*>(e);
        if (OnMenu) OnMenu(this, m->globalPos());
        // Handled even when no OnMenu is set, so the request does not travel on to the parent
        // widget.
        return true;
    }
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const CzescKafelka* czesci[] = {&FZasiegProgressImg, &FBateriaProgressImg, &FD[0], &FD[1], &FD[2], &FD[3],
                                        &FD[4], &FD[5], &FD[6], &FD[7]};
        // The first matching part wins; elsewhere the base class shows the hint of the whole tile
        // set by ustawPodpowiedz.
        for (const CzescKafelka* c : czesci)
            if (c->widoczny && !c->podpowiedz.isEmpty() && c->obszar.contains(h->pos())) {
                QToolTip::showText(h->globalPos(), c->podpowiedz, this);
                return true;
            }
    }
    return TTransparentPanel::event(e);
}
