/*
 * Draws the tile pictures in code and hands them out from a cache. ObrazkiWygladu checks the look,
 * and on the first request for it zbuduj takes the sizes from wymiaryWygladu and calls the drawing
 * helpers for each state or level. The finished set stays in a static map, so later requests only
 * look it up. Pixmaps are painted on demand and not at static initialisation, so the first call
 * needs a running QGuiApplication.
 */
#include "obrazkikafelkow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace {
struct WymiaryWygladu {
    int szer, wys;        // tile
    int dolSzer, dolWys;  // bottom band
    int ikona;            // signal and battery icon height
};

// Look 5 falls under default; ObrazkiWygladu has turned away other numbers before zbuduj gets
// here. The band is 18 or 20 pixels narrower than the tile: 198 - 178 leaves 10 on each side.
WymiaryWygladu wymiaryWygladu(int wyglad) {
    switch (wyglad) {
    case 3: return {198, 230, 178, 36, 16};
    case 4: return {166, 197, 146, 30, 13};
    default: return {134, 166, 116, 22, 11};
    }
}

QPixmap przezroczysty(int w, int h) {
    QPixmap p(w, h);
    // A new QPixmap holds undefined pixels, so without this fill the unpainted corners and gaps
    // would show garbage.
    p.fill(Qt::transparent);
    return p;
}

// Colours of the three states: normal, warning, alarm.
const QColor gornyStanu[3] = {QColor(0x2F, 0x5D, 0x8C), QColor(0xE2, 0xC4, 0x4B), QColor(0xE2, 0x62, 0x4B)};
const QColor dolnyStanu[3] = {QColor(0x1B, 0x36, 0x57), QColor(0xB8, 0x8E, 0x1A), QColor(0xA8, 0x2E, 0x1E)};

QPixmap rysujTlo(const WymiaryWygladu& w, int stan, bool wybrany) {
    QPixmap p = przezroczysty(w.szer, w.wys);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gr(0, 0, 0, w.wys);
    gr.setColorAt(0, gornyStanu[stan]);
    gr.setColorAt(1, dolnyStanu[stan]);
    QPainterPath ksztalt;
    // The inset of 3.5 leaves room for the 4 pixel pen of a selected tile, which reaches 2 pixels
    // outside the path.
    ksztalt.addRoundedRect(QRectF(3.5, 3.5, w.szer - 7, w.wys - 7), 12, 12);
    g.fillPath(ksztalt, gr);
    // The caption strip.
    g.setClipPath(ksztalt);
    g.fillRect(QRectF(0, 0, w.szer, w.wys * 0.16), QColor(0, 0, 0, 60));
    // Clipping has to end before the outline, or the outer half of the pen would be cut off.
    g.setClipping(false);
    g.setPen(QPen(wybrany ? QColor(0xFF, 0xFF, 0xFF) : QColor(0, 0, 0, 90), wybrany ? 4 : 1.5));
    g.drawPath(ksztalt);
    return p;
}

QPixmap rysujDol(const WymiaryWygladu& w, int stan, bool wybrany) {
    QPixmap p = przezroczysty(w.dolSzer, w.dolWys);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath pas;
    pas.addRoundedRect(QRectF(0.5, 0.5, w.dolSzer - 1, w.dolWys - 1), 6, 6);
    g.fillPath(pas, QColor(0xFF, 0xFF, 0xFF, wybrany ? 90 : 55));
    g.setPen(QPen(dolnyStanu[stan].lighter(170), 1));
    g.drawPath(pas);
    return p;
}

// Signal bars: poziom 4 (all lit) down to 0 (none).
QPixmap rysujZasieg(int wys, int poziom) {
    const int szer = wys * 3 / 2;
    QPixmap p = przezroczysty(szer, wys);
    QPainter g(&p);
    const int slupek = szer / 5;
    for (int i = 0; i < 4; ++i) {
        // Bars grow from the bottom: wys 16 gives heights 4, 8, 12 and 16, each bar 4 wide (24 /
        // 5) with one pixel between.
        const int h = wys * (i + 1) / 4;
        const QRect r(i * (slupek + 1), wys - h, slupek, h);
        g.fillRect(r, i < poziom ? QColor(0xF2, 0xF2, 0xF2) : QColor(255, 255, 255, 70));
    }
    return p;
}

QPixmap rysujBaterie(int wys, int poziom) {
    const int szer = wys * 3 / 2;
    const int h = wys * 3 / 4;
    QPixmap p = przezroczysty(szer, wys);
    QPainter g(&p);
    const QRect obudowa(0, wys - h, szer - 3, h - 1);
    g.setPen(QColor(0xF2, 0xF2, 0xF2));
    g.drawRect(obudowa);
    g.fillRect(QRect(szer - 3, wys - h + h / 3, 2, h / 3), QColor(0xF2, 0xF2, 0xF2));
    // For wys 16 the case is 21 wide, so the charge gets 18 * poziom / 4 pixels: 18 at level 4, 4
    // at level 1, none at 0.
    const int pelne = (obudowa.width() - 3) * poziom / 4;
    g.fillRect(QRect(obudowa.left() + 2, obudowa.top() + 2, pelne, obudowa.height() - 3),
               poziom == 1 ? QColor(0xF0, 0xA0, 0x30) : QColor(0x7C, 0xE0, 0x6A));
    return p;
}

QPixmap rysujBlad(int wys) {
    const int b = wys * 3 / 4;
    QPixmap p = przezroczysty(b, b);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0xFF, 0x30, 0x30), 2.5));
    g.drawLine(QPointF(2, 2), QPointF(b - 2, b - 2));
    g.drawLine(QPointF(b - 2, 2), QPointF(2, b - 2));
    return p;
}

QPixmap rysujKrople(int wys) {
    const int szer = wys * 2 / 3;
    QPixmap p = przezroczysty(szer, wys);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath kropla;
    kropla.moveTo(szer / 2.0, 1);
    kropla.cubicTo(szer / 2.0, wys * 0.35, szer - 1.0, wys * 0.5, szer - 1.0, wys * 0.68);
    // The negative sweep runs clockwise from the right side through the bottom to the left, where
    // the last curve climbs back to the tip.
    kropla.arcTo(QRectF(1, wys * 0.36, szer - 2.0, wys * 0.62), 0, -180);
    kropla.cubicTo(1, wys * 0.5, szer / 2.0, wys * 0.35, szer / 2.0, 1);
    g.fillPath(kropla, QColor(0x9F, 0xE0, 0xFF));
    return p;
}

ZestawObrazkowKafelka zbuduj(int wyglad) {
    const WymiaryWygladu w = wymiaryWygladu(wyglad);
    ZestawObrazkowKafelka z;
    for (int s = 0; s < 3; ++s) {
        z.tlo[s] = rysujTlo(w, s, false);
        z.tlo[s + 3] = rysujTlo(w, s, true);
        z.dol[s] = rysujDol(w, s, false);
        z.dol[s + 3] = rysujDol(w, s, true);
    }
    for (int i = 0; i < 5; ++i) {
        // Index 0 gets the full level 4 and index 4 the empty level 0.
        z.zasieg[i] = rysujZasieg(w.ikona, 4 - i);
        z.bateria[i] = rysujBaterie(w.ikona, 4 - i);
    }
    z.blad = rysujBlad(w.ikona);
    z.wilgotnosc = rysujKrople(w.ikona * 3 / 2);
    return z;
}
}  // namespace

const ZestawObrazkowKafelka& ObrazkiWygladu(int wyglad) {
    static std::map<int, ZestawObrazkowKafelka> zestawy;
    static const ZestawObrazkowKafelka pusty;
    if (wyglad < 3 || wyglad > 5) return pusty;
    auto it = zestawy.find(wyglad);
    // std::map keeps its nodes in place, so references already handed out stay valid when another
    // look is added.
    if (it == zestawy.end()) it = zestawy.emplace(wyglad, zbuduj(wyglad)).first;
    return it->second;
}

const QPixmap& ObrazekPustegoTla() {
    static const QPixmap obraz = [] {
        QPixmap p(64, 64);
        p.fill(QColor(0xED, 0xF0, 0xF5));
        return p;
    }();
    return obraz;
}
