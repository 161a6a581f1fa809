/*
 * Lays out a document made of bands and draws it on a printer or into a PDF. uloz() stacks the
 * bands into pages of positioned frames, lines and texts, all in millimetres from the page corner,
 * and rysujStrony() converts these to device dots. Heights are measured on a fixed in-memory image
 * rather than on the output device, so page breaks are the same in the preview, on paper and in
 * the PDF.
 */
#include "wydrukpasmowy.h"

#include "komunikaty.h"
#include "podgladwydruku.h"
#include "zapiscalegopliku.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

namespace {
// Measuring device: 100 dots per centimetre, so one dot is a tenth of a millimetre.
constexpr double KropekNaMm = 10.0;
const QImage& miarka() {
    // Built once on first use; a single pixel is enough, because only its resolution matters to
    // the font metrics.
    static const QImage obraz = [] {
        QImage o(1, 1, QImage::Format_RGB32);
        o.setDotsPerMeterX(int(KropekNaMm * 1000));
        o.setDotsPerMeterY(int(KropekNaMm * 1000));
        return o;
    }();
    return obraz;
}
}  // namespace

QStringList StronaWydruku::teksty() const {
    QStringList t;
    for (const auto& e : elementy)
        if (e.rodzaj == ElementStrony::Rodzaj::Tekst) t << e.tekst;
    return t;
}

WydrukPasmowy::WydrukPasmowy() : czcionka(QStringLiteral("Arial"), 8) {}

double WydrukPasmowy::wysokoscTekstu(const QString& tekst, double szerokosc, bool pogrubione) const {
    QFont f = czcionka;
    f.setBold(pogrubione);
    const QFontMetricsF m(f, &miarka());
    // The height of 1e6 dots is just a bound that text will not reach, so the width alone decides
    // the wrapping. A 60 mm field is measured as 600 dots, and a result of 35 dots is returned as
    // 3.5 mm.
    const QRectF r = m.boundingRect(QRectF(0, 0, szerokosc * KropekNaMm, 1e6), Qt::TextWordWrap, tekst);
    return r.height() / KropekNaMm;
}

double WydrukPasmowy::wysokoscPasma(const PasmoWydruku& pasmo) const {
    // The set height is a minimum and only growing fields can raise it. A 5 mm band with a growing
    // field at 1 mm whose text measures 9.6 mm becomes 1 + 9.6 + 0.5 = 11.1 mm high.
    double h = pasmo.wysokosc;
    for (const auto& p : pasmo.pola)
        if (p.rosnie) h = std::max(h, p.prostokat.top() + wysokoscTekstu(p.tekst, p.prostokat.width(), p.pogrubione) + 0.5);
    return h;
}

QVector<StronaWydruku> WydrukPasmowy::uloz() const {
    QVector<StronaWydruku> strony;
    const double gora = marginesy.top();
    const double lewa = marginesy.left();
    const double szer = rozmiarStrony.width() - marginesy.left() - marginesy.right();
    const bool maStopke = !stopkaStrony.pola.isEmpty() || !stopkaStrony.linie.isEmpty();
    const double hStopki = maStopke ? wysokoscPasma(stopkaStrony) : 0;
    // The lower limit for bands already leaves out the page footer, so the footer can be added at
    // the end without covering anything that was checked against it.
    const double dol = rozmiarStrony.height() - marginesy.bottom() - hStopki;
    double y = gora;

    // Places a band at a given height without moving y, which is what the page footers need;
    // umiesc below is the variant that advances the position.
    const auto umiescW = [&](StronaWydruku& s, const PasmoWydruku& pasmo, double h, double gdzie) {
        if (pasmo.ramka)
            s.elementy.append({ElementStrony::Rodzaj::Ramka, QRectF(lewa, gdzie, szer, h), QString(), Qt::AlignLeft, false});
        for (double l : pasmo.linie)
            s.elementy.append({ElementStrony::Rodzaj::Linia, QRectF(lewa, gdzie + l, szer, 0), QString(), Qt::AlignLeft, false});
        for (const auto& p : pasmo.pola) {
            QRectF r = p.prostokat.translated(lewa, gdzie);
            // A growing field reaches down to the bottom of its band, so growing neighbours with
            // the same top get equal heights.
            if (p.rosnie) r.setHeight(h - p.prostokat.top());
            s.elementy.append({ElementStrony::Rodzaj::Tekst, r, p.tekst, p.wyrownanie, p.pogrubione});
        }
    };
    const auto umiesc = [&](const PasmoWydruku& pasmo, double h) {
        umiescW(strony.last(), pasmo, h, y);
        y += h;
    };
    const auto nowaStrona = [&] {
        strony.append(StronaWydruku());
        y = gora;
    };

    nowaStrona();
    if (!tytul.pola.isEmpty() || tytul.wysokosc > 0) umiesc(tytul, wysokoscPasma(tytul));
    const auto pasmoCale = [&](const PasmoWydruku& pasmo) {
        const double h = wysokoscPasma(pasmo);
        // The small tolerance keeps rounding errors from pushing out a band that fits exactly. A
        // band already at the top of a page stays there even if it is too high, since a new page
        // would give it no more room.
        if (y + h > dol + 1e-9 && y > gora + 1e-9) nowaStrona();
        umiesc(pasmo, h);
    };
    for (const auto& p : poTytule) pasmoCale(p);
    const double hNaglowka = wysokoscPasma(naglowekKolumn);
    const bool maNaglowek = !naglowekKolumn.pola.isEmpty() || !naglowekKolumn.linie.isEmpty();
    if (maNaglowek) umiesc(naglowekKolumn, hNaglowka);
    // Without a count function there are no rows, and wiersz is then never called.
    const int n = liczbaWierszy ? liczbaWierszy() : 0;
    for (int i = 0; i < n; ++i) {
        const PasmoWydruku w = wiersz(i);
        const double h = wysokoscPasma(w);
        // A page holding nothing but the column heading counts as empty: an oversized row is
        // placed there instead of leaving a page with a heading and no rows.
        if (y + h > dol + 1e-9 && y > gora + (maNaglowek ? hNaglowka : 0) + 1e-9) {
            nowaStrona();
            if (maNaglowek) umiesc(naglowekKolumn, hNaglowka);
        }
        umiesc(w, h);
    }
    // Pages started for these bands carry no column heading, as pasmoCale does not repeat it.
    for (const auto& p : poDanych) pasmoCale(p);
    // Done last, when all pages exist.
    if (maStopke)
        for (auto& s : strony) umiescW(s, stopkaStrony, hStopki, rozmiarStrony.height() - marginesy.bottom() - hStopki);
    return strony;
}

void WydrukPasmowy::rysujStrony(QPainter& p, const QVector<StronaWydruku>& strony,
                                QPagedPaintDevice& urzadzenie) const {
    // Page coordinates in mm to device dots: the page's full rectangle is the device's.
    const double naMm = urzadzenie.logicalDpiX() / 25.4;
    const double naMmY = urzadzenie.logicalDpiY() / 25.4;
    const QPageLayout uklad = urzadzenie.pageLayout();
    const QRectF calosc = uklad.fullRectPoints();
    const QRectF tresc = uklad.paintRectPoints();
    // The device's origin is the paint rectangle; the model's origin is the page's corner.
    const double przesX = (tresc.left() - calosc.left()) / 72.0 * 25.4;
    const double przesY = (tresc.top() - calosc.top()) / 72.0 * 25.4;
    const auto naUrzadzenie = [&](const QRectF& r) {
        return QRectF((r.left() - przesX) * naMm, (r.top() - przesY) * naMmY, r.width() * naMm, r.height() * naMmY);
    };
    for (int s = 0; s < strony.size(); ++s) {
        // The painter starts on the first page by itself; a call before it would leave a blank
        // sheet in front.
        if (s > 0) urzadzenie.newPage();
        for (const auto& e : strony[s].elementy) {
            const QRectF r = naUrzadzenie(e.prostokat);
            if (e.rodzaj == ElementStrony::Rodzaj::Ramka) {
                // Width 0 is a cosmetic pen, one device pixel wide at any resolution.
                p.setPen(QPen(Qt::black, 0));
                p.drawRect(r);
            } else if (e.rodzaj == ElementStrony::Rodzaj::Linia) {
                p.setPen(QPen(Qt::black, 0));
                p.drawLine(r.topLeft(), r.topRight());
            } else {
                QFont f = czcionka;
                f.setBold(e.pogrubione);
                p.setFont(f);
                p.setPen(Qt::black);
                // Wraps by words just as wysokoscTekstu does, so the drawn text fits the height
                // that was measured for it.
                p.drawText(r, int(e.wyrownanie) | Qt::TextWordWrap, e.tekst);
            }
        }
    }
}

void WydrukPasmowy::rysuj(QPagedPaintDevice& urzadzenie) const {
    const QVector<StronaWydruku> strony = uloz();
    QPainter p(&urzadzenie);
    if (!p.isActive()) return;
    rysujStrony(p, strony, urzadzenie);
}

bool WydrukPasmowy::zapiszPdf(const QString& plik, QString* powod) const {
    // Made in memory and written as a whole file, so a full disk never leaves half a document.
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bufor);
    pdf.setTitle(tytulDokumentu);
    pdf.setResolution(300);
    // Zero margins make the whole page paintable; the document's own margins are already part of
    // the positions from uloz().
    pdf.setPageLayout(QPageLayout(QPageSize(rozmiarStrony, QPageSize::Millimeter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    {
        QPainter p(&pdf);
        if (!p.isActive()) return false;
        rysujStrony(p, uloz(), pdf);
        // The painter has to be ended before the buffer is read, because the PDF is completed only
        // then.
        if (!p.end()) return false;
    }
    return ZapisCalegoPliku::zapisz(plik, bufor.data(), powod);
}

void WydrukPasmowy::podglad(QWidget* rodzic) const {
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setDocName(tytulDokumentu);
    drukarka.setPageLayout(QPageLayout(QPageSize(rozmiarStrony, QPageSize::Millimeter), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Every call of the function lays out and draws the document afresh on the printer it is
    // given, using this object, which therefore has to exist while the preview can still call it.
    PodgladWydruku::pokaz(drukarka, rodzic, tytulDokumentu, [this](QPrinter& d) { rysuj(d); });
}
