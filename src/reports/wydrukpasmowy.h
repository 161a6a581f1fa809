#pragma once
// A band printout: a title band on the first page, a column header band at the top of every page and
// one data band per row, laid out on pages of a given size and margins. Sizes are millimetres. The
// layout gives a page model (every text, frame and line with its place on its page) that tests read;
// the same model is painted on a PDF file, a printer or the preview. A PDF can always be written,
// with or without a printer.

#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// A text of a band: its place within the band (mm), alignment, and whether it grows to the height its
// wrapped text needs (the band then grows to its tallest text).
struct PoleWydruku {
    QRectF prostokat;
    QString tekst;
    Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
    bool rosnie = false;
    bool pogrubione = false;
};

struct PasmoWydruku {
    double wysokosc = 0;  // mm; the least height when a text grows
    QVector<PoleWydruku> pola;
    bool ramka = false;  // a frame around the whole band
    QVector<double> linie;  // horizontal lines across the band, mm from its top
};

// One drawn element of a page, in mm from the page's top left corner.
struct ElementStrony {
    enum class Rodzaj { Tekst, Ramka, Linia };
    Rodzaj rodzaj = Rodzaj::Tekst;
    QRectF prostokat;
    QString tekst;
    Qt::Alignment wyrownanie = Qt::AlignLeft;
    bool pogrubione = false;
};

struct StronaWydruku {
    QVector<ElementStrony> elementy;
    // The texts of the page in drawing order (tests).
    QStringList teksty() const;
};

class WydrukPasmowy {
public:
    WydrukPasmowy();

    QSizeF rozmiarStrony{210, 297};
    QMarginsF marginesy{10, 10, 10, 10};
    QFont czcionka;
    QString tytulDokumentu;

    PasmoWydruku tytul;          // once, at the top of the first page
    PasmoWydruku naglowekKolumn;  // at the top of every page, under the title on the first
    QVector<PasmoWydruku> poTytule;  // once, between the title and the first column header
    QVector<PasmoWydruku> poDanych;  // once, after the last row (a band that does not fit opens a page)
    PasmoWydruku stopkaStrony;       // at the bottom of every page
    // The data bands: their count and the band of each row.
    std::function<int()> liczbaWierszy;
    std::function<PasmoWydruku(int)> wiersz;

    // The pages as laid out now.
    QVector<StronaWydruku> uloz() const;
    // Paints the pages on a paged device (QPdfWriter, QPrinter) already set to the page size.
    void rysuj(QPagedPaintDevice& urzadzenie) const;
    // Writes the printout as a whole PDF file; false (with the system's reason in powod) when it was
    // not written whole, an earlier file then kept as it was.
    bool zapiszPdf(const QString& plik, QString* powod = nullptr) const;
    // The print preview (printing and PDF from there), modal through the shared modal entry.
    void podglad(QWidget* rodzic) const;

    // The height a band takes once its growing texts are measured.
    double wysokoscPasma(const PasmoWydruku& pasmo) const;

private:
    void rysujStrony(QPainter& p, const QVector<StronaWydruku>& strony, QPagedPaintDevice& urzadzenie) const;
    double wysokoscTekstu(const QString& tekst, double szerokosc, bool pogrubione) const;
};
