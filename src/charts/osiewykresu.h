#pragma once
// The axes the reading charts share: wall-clock time (see msSciany) written "yyyy-MM-dd hh:mm" on
// the time axis, temperature at the left with one decimal in bold maroon and a purple title, the
// humidity axis "%" at the right.

class QCPAxis;
class QCustomPlot;

namespace Wykresy {
// The time axis's labels: wall-clock time, "yyyy-MM-dd hh:mm".
void UstawOsCzasu(QCPAxis& os);
// The time axis as above, the temperature axis and the visible humidity axis titled "%".
void UstawOsieOdczytow(QCustomPlot& wykres);
}  // namespace Wykresy
