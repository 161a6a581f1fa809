/*
 * Number fields built on a line edit: a shared base filters keys, steps with the arrows and guards
 * the loss of focus, and the whole-number and floating-point fields add their own reading and
 * limits. Values set by code or by a step pass through Ogranicz, but typed text stays as it is,
 * even out of bounds. A save should therefore ask WartoscDoZapisu, which refuses such a number,
 * while Value returns it unchanged.
 */
#include "edycjeliczbowe.h"

#include "komunikaty.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace EdycjaLiczbowa {
// Equal bounds mean no limit at all, so 0 and 0 let 15 through, while 0 and 10 turn it into 10.
int ogranicz(int wartosc, int min, int max) {
    if (min == max) return wartosc;
    if (wartosc < min) return min;
    if (wartosc > max) return max;
    return wartosc;
}

// With the bounds excluded there is no nearest allowed number to fall back on, so the middle is
// taken: for 0 to 10, both 10 and 12 give 5. With them included, 10 stays and 12 gives 10.
double ogranicz(double wartosc, double min, double max, bool zBrzegami) {
    if (min == max) return wartosc;
    if (zBrzegami) {
        if (wartosc < min) return min;
        if (wartosc > max) return max;
        return wartosc;
    }
    if (wartosc <= min || wartosc >= max) return min + (max - min) / 2;
    return wartosc;
}

// Group separators are neither written nor accepted, so text made by tekstLiczby can be read back
// by czytajLiczbe under the same rules.
QLocale lokalizacja() {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

QString tekstLiczby(double wartosc) {
    // Plain notation, the exponent only for very large or very small numbers.
    const double a = std::fabs(wartosc);
    // Zero is tested apart, as it is below 1e-5 yet needs no exponent. 0.00001 still takes 'f',
    // 0.000001 takes 'g'.
    const char format = (a != 0 && (a < 1e-5 || a >= 1e15)) ? 'g' : 'f';
    return lokalizacja().toString(wartosc, format, QLocale::FloatingPointShortest);
}

bool czytajLiczbe(const QString& tekst, double& wartosc) {
    bool ok = false;
    const double v = lokalizacja().toDouble(tekst, &ok);
    // On failure wartosc is left untouched. Infinity and NaN are refused even if the locale can
    // parse them.
    if (!ok || !std::isfinite(v)) return false;
    wartosc = v;
    return true;
}
}  // namespace EdycjaLiczbowa

// ---- shared handling ----

TEdycjaLiczbowa::TEdycjaLiczbowa(QWidget* rodzic) : QLineEdit(rodzic) {}

void TEdycjaLiczbowa::setBorderStyle(StylRamki styl) { setFrame(styl == StylRamki::Pojedyncza); }

// Codes below 32 are control characters such as Backspace (8); they must pass or the editing keys
// would stop working.
bool TEdycjaLiczbowa::dozwolonyZnak(QChar znak) const {
    return znak.unicode() < 32 || znak == QLatin1Char('+') || znak == QLatin1Char('-') ||
           (znak >= QLatin1Char('0') && znak <= QLatin1Char('9'));
}

void TEdycjaLiczbowa::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_Up || zdarzenie->key() == Qt::Key_Down) {
        krok(zdarzenie->key() == Qt::Key_Up ? 1 : -1);
        zdarzenie->accept();
        return;
    }
    // Keys without text, such as Left or Home, skip this loop and reach QLineEdit.
    for (QChar z : zdarzenie->text()) {
        if (!dozwolonyZnak(z)) {
            QApplication::beep();
            zdarzenie->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(zdarzenie);
}

void TEdycjaLiczbowa::focusOutEvent(QFocusEvent* zdarzenie) {
    QLineEdit::focusOutEvent(zdarzenie);
    // An empty field may be left, because it stands for the default value.
    if (text().isEmpty()) return;
    if (!przyWyjsciu()) {
        // Taken back once the focus change in progress has finished.
        QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
}

// The focus is set after the message has been shown, and the whole text is selected so that the
// next key replaces it.
void TEdycjaLiczbowa::odmowZapisu(const QString& komunikat) {
    PokazInfo(komunikat);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TEdycjaLiczbowa::oddajFokus() {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

// ---- whole numbers ----

TIntEdit::TIntEdit(QWidget* rodzic) : TEdycjaLiczbowa(rodzic) { setText(QStringLiteral("0")); }

int TIntEdit::Ogranicz(int wartosc) const { return EdycjaLiczbowa::ogranicz(wartosc, min_, max_); }

bool TIntEdit::czytaj(int& wartosc) const {
    bool ok = false;
    const int v = text().toInt(&ok);
    if (ok) wartosc = v;
    return ok;
}

// Empty text gives the default and a readable number is returned even outside the bounds.
// Unreadable text, such as a lone minus, gives 0 and calls the user back to the field.
int TIntEdit::Value() {
    if (text().isEmpty()) return domyslna_;
    int v = 0;
    if (czytaj(v)) return v;
    oddajFokus();
    return 0;
}

std::optional<int> TIntEdit::WartoscDoZapisu() const {
    if (text().isEmpty()) return domyslna_;
    int v = 0;
    // A number is within the bounds exactly when limiting leaves it unchanged: for 0 to 10, 15
    // would become 10, so it is refused.
    if (!czytaj(v) || Ogranicz(v) != v) return std::nullopt;
    return v;
}

std::optional<int> TIntEdit::WartoscDoZapisu(const QString& nazwa) {
    const std::optional<int> v = WartoscDoZapisu();
    if (v) return v;
    // Without limits the message names the whole int range, the only restriction left.
    const bool bezGranic = min_ == max_;
    const qint64 od = bezGranic ? std::numeric_limits<int>::min() : std::min(min_, max_);
    const qint64 do_ = bezGranic ? std::numeric_limits<int>::max() : std::max(min_, max_);
    odmowZapisu(QStringLiteral("Pole \u201E%1\u201D musi zawierać liczbę całkowitą od %2 do %3.")
                    .arg(nazwa)
                    .arg(od)
                    .arg(do_));
    return std::nullopt;
}

void TIntEdit::setValue(int wartosc) { setText(QString::number(Ogranicz(wartosc))); }

// The new bound must be stored first, since both steps after it limit by it. Raising the minimum
// from 0 to 5 with a maximum of 10 turns a shown 3 into 5 and a default of 0 into 5. An empty
// field gets its default written in.
void TIntEdit::setMinValue(int v) {
    if (v == min_) return;
    min_ = v;
    setValue(Value());
    domyslna_ = Ogranicz(domyslna_);
}

void TIntEdit::setMaxValue(int v) {
    if (v == max_) return;
    max_ = v;
    setValue(Value());
    domyslna_ = Ogranicz(domyslna_);
}

// A default outside the bounds is ignored without notice, so set the bounds before it.
void TIntEdit::setDefaultValue(int v) {
    if (v != domyslna_ && Ogranicz(v) == v) domyslna_ = v;
}

// Counts from Value(), so an empty field steps from its default; setValue then applies the bounds:
// 9 plus a step of 5 with a maximum of 10 gives 10.
void TIntEdit::krok(int kierunek) {
    // Summed wide so that a step past the integer range stops at its end instead of wrapping.
    const qint64 s = qint64(Value()) + qint64(kierunek) * krok_;
    const qint64 w = std::clamp<qint64>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(int(w));
}

bool TIntEdit::przyWyjsciu() {
    // The text stays as typed, a number outside the bounds too: a save refuses what it cannot take
    // (WartoscDoZapisu) instead of storing a value the user never typed.
    int v = 0;
    return czytaj(v);
}

// ---- floating point ----

TFloatEdit::TFloatEdit(QWidget* rodzic) : TEdycjaLiczbowa(rodzic) { setText(EdycjaLiczbowa::tekstLiczby(0)); }

double TFloatEdit::Ogranicz(double wartosc) const { return EdycjaLiczbowa::ogranicz(wartosc, min_, max_, zBrzegami_); }

bool TFloatEdit::czytaj(double& wartosc) const { return EdycjaLiczbowa::czytajLiczbe(text(), wartosc); }

double TFloatEdit::Value() {
    if (text().isEmpty()) return domyslna_;
    double v = 0;
    if (czytaj(v)) return v;
    oddajFokus();
    return 0;
}

void TFloatEdit::setValue(double wartosc) { setText(EdycjaLiczbowa::tekstLiczby(Ogranicz(wartosc))); }

void TFloatEdit::setMinValue(double v) {
    if (v == min_) return;
    min_ = v;
    setValue(Value());
    domyslna_ = Ogranicz(domyslna_);
}

void TFloatEdit::setMaxValue(double v) {
    if (v == max_) return;
    max_ = v;
    setValue(Value());
    domyslna_ = Ogranicz(domyslna_);
}

void TFloatEdit::setDefaultValue(double v) {
    if (v != domyslna_ && Ogranicz(v) == v) domyslna_ = v;
}

// The shown number is limited anew: for 0 to 10, a shown 10 becomes 5 once the bounds are
// excluded.
void TFloatEdit::setIncludeBounds(bool v) {
    if (v == zBrzegami_) return;
    zBrzegami_ = v;
    setValue(Value());
}

void TFloatEdit::krok(int kierunek) { setValue(Value() + kierunek * krok_); }

// Both decimal marks can be typed; whether the text is a number is decided later by the locale in
// czytajLiczbe.
bool TFloatEdit::dozwolonyZnak(QChar znak) const {
    return TEdycjaLiczbowa::dozwolonyZnak(znak) || znak == QLatin1Char(',') || znak == QLatin1Char('.');
}

bool TFloatEdit::przyWyjsciu() {
    // As the whole-number field: nothing written over the typed text, neither a bound nor a 0.
    double v = 0;
    return czytaj(v);
}

std::optional<double> TFloatEdit::WartoscDoZapisu() const {
    if (text().isEmpty()) return domyslna_;
    double v = 0;
    // This also works with excluded bounds: for 0 to 10, Ogranicz turns 10 into 5, so 10 itself is
    // refused.
    if (!czytaj(v) || Ogranicz(v) != v) return std::nullopt;
    return v;
}

// The wording follows the rule in force: no limits, bounds included or bounds excluded. The
// smaller bound is named first, whichever way round they were set.
std::optional<double> TFloatEdit::WartoscDoZapisu(const QString& nazwa) {
    const std::optional<double> v = WartoscDoZapisu();
    if (v) return v;
    const QString od = EdycjaLiczbowa::tekstLiczby(std::min(min_, max_));
    const QString do_ = EdycjaLiczbowa::tekstLiczby(std::max(min_, max_));
    QString tekst;
    if (min_ == max_)
        tekst = QStringLiteral("Pole \u201E%1\u201D musi zawierać liczbę.").arg(nazwa);
    else if (zBrzegami_)
        tekst = QStringLiteral("Pole \u201E%1\u201D musi zawierać liczbę od %2 do %3.").arg(nazwa, od, do_);
    else
        tekst = QStringLiteral("Pole \u201E%1\u201D musi zawierać liczbę większą od %2 i mniejszą od %3.").arg(nazwa, od, do_);
    odmowZapisu(tekst);
    return std::nullopt;
}
