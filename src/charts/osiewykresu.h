#pragma once
// The axes the reading charts share: wall-clock time (see msSciany) written "yyyy-MM-dd hh:mm" on
// the time axis, temperature at the left with one decimal in bold maroon and a purple title, the
// humidity axis "%" at the right; and how they draw their lines.

class QCPAxis;
class QCustomPlot;

namespace Wykresy {
// The time axis's ticks and labels: wall-clock time on the calendar's whole steps, as every chart of
// the program ticks it (TickerCzasu), written "yyyy-MM-dd hh:mm".
void UstawOsCzasu(QCPAxis& os);
// The time axis as above, the temperature axis and the visible humidity axis titled "%".
void UstawOsieOdczytow(QCustomPlot& wykres);
// How the reading charts draw their long lines: wide pens as separate segments (stroked as one path
// they take seconds) and without smoothing (thinned to about two points per pixel column, smoothing
// shows nothing there and takes most of a replot of a year).
void UstawRysowanieLinii(QCustomPlot& wykres);
}  // namespace Wykresy
