#pragma once
// The desktop file (".qvp"): plain text, one value a line, lines ended by CR LF, Windows-1250 on disk.
// Lines 1 to 12 hold the background picture's path, the tile look, the six display colours (signed
// $00BBGGRR numbers, system colours negative), the grid switch, the transparent-captions switch ("1"
// or "0") and the page's width and height; then four lines per tile in flow order: sensor number,
// Left, Top and "1" when selected, "0" otherwise. No header, version or count.
//
// The same lines, as one text, are a user's desktop in UZYTKOWNICY.PULPIT.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct NaglowekPulpitu {
    QString tlo;
    int wyglad = 3;
    std::array<int32_t, 6> kolory{};  // channel 1, without background, channel 2, without background, caption, caption background
    int siatka = 1;
    bool przezroczyste = true;
    int szerokosc = 0, wysokosc = 0;
};

struct BlokPulpitu {
    int nr = 0, left = 0, top = 0;
    bool wybrany = false;
};

// What a reading found: the header lines that were numbers (lines 2 to 12, in order, until the first
// line that is not one) and the complete blocks.
struct OdczytPulpitu {
    QString tlo;
    QList<long long> liczbyNaglowka;  // lines 2.. in order; fewer than 11 when one was not a number
    QList<BlokPulpitu> bloki;
};

namespace PlikPulpitu {
// The text of a desktop, every line ended by CR LF.
QString Tekst(const NaglowekPulpitu& n, const QList<BlokPulpitu>& bloki);
// Reads a desktop's text. A block with a line that is not a number is abandoned, and reading goes on
// with the next line; an incomplete last block is dropped.
OdczytPulpitu Czytaj(const QString& tekst);
// Applies the header numbers read onto a header: the fields not read keep their values; the look
// outside 3 to 5 becomes 3. True when the page's width and height were both read.
bool Zastosuj(const OdczytPulpitu& o, NaglowekPulpitu& n);
// Writes the file through a temporary file renamed over it, so a failed write never truncates the
// desktop it replaces. False, with the system's reason in powod, when it was not written whole.
bool ZapiszPlik(const QString& plik, const QString& tekst, QString* powod = nullptr);
}  // namespace PlikPulpitu
