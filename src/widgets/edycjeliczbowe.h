#pragma once
// One-line edits that accept only a number, hold it within a range and step it with the arrow keys.
// Equal bounds mean that there are no bounds. An empty text reads as DefaultValue, a text that is no
// number reads as 0 and takes the focus back. Leaving the field never changes the text: a number
// outside the bounds and a text that is no number stay as typed, and the save refuses them
// (WartoscDoZapisu) with a message naming the field and its range. The arrow keys step within the
// bounds.

#include <QLineEdit>
#include <QLocale>
#include <optional>

namespace EdycjaLiczbowa {
int ogranicz(int wartosc, int min, int max);
// With zBrzegami false a value on or beyond a bound becomes the middle of the range.
double ogranicz(double wartosc, double min, double max, bool zBrzegami);
// Numbers in the user's locale (its decimal separator), without group separators.
QLocale lokalizacja();
QString tekstLiczby(double wartosc);
bool czytajLiczbe(const QString& tekst, double& wartosc);
}  // namespace EdycjaLiczbowa

enum class StylRamki { Brak, Pojedyncza };

// Shared key and focus handling of both edits.
class TEdycjaLiczbowa : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdycjaLiczbowa(QWidget* rodzic = nullptr);
    void setBorderStyle(StylRamki styl);

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void focusOutEvent(QFocusEvent* zdarzenie) override;

    // Up and Down arrows: the value plus or minus one step, clamped.
    virtual void krok(int kierunek) = 0;
    virtual bool dozwolonyZnak(QChar znak) const;
    // Focus loss with a text, which stays as it is: false when the text is no number.
    virtual bool przyWyjsciu() = 0;
    // Takes the focus back after a text that is no number.
    void oddajFokus();
    // A save's refusal of the field: the message, then the focus on the field with its text selected.
    void odmowZapisu(const QString& komunikat);
};

class TIntEdit : public TEdycjaLiczbowa {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int DefaultValue READ DefaultValue WRITE setDefaultValue)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
public:
    explicit TIntEdit(QWidget* rodzic = nullptr);

    int Value();
    void setValue(int wartosc);
    int MinValue() const { return min_; }
    void setMinValue(int v);
    int MaxValue() const { return max_; }
    void setMaxValue(int v);
    int DefaultValue() const { return domyslna_; }
    void setDefaultValue(int v);
    int Increment() const { return krok_; }
    void setIncrement(int v) { krok_ = v; }

    int Ogranicz(int wartosc) const;

    // The value a save takes: an empty text gives DefaultValue; nothing when the text is no whole
    // number of the integer range or lies outside MinValue..MaxValue (Value reads such a text as 0).
    std::optional<int> WartoscDoZapisu() const;
    // The same for a save handler: nothing after a message naming the field (nazwa, its label) and
    // its range, with the focus given to the field.
    std::optional<int> WartoscDoZapisu(const QString& nazwa);

protected:
    void krok(int kierunek) override;
    bool przyWyjsciu() override;

private:
    bool czytaj(int& wartosc) const;
    int min_ = 0, max_ = 0, domyslna_ = 0, krok_ = 0;
};

class TFloatEdit : public TEdycjaLiczbowa {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double DefaultValue READ DefaultValue WRITE setDefaultValue)
    Q_PROPERTY(double Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(bool IncludeBounds READ IncludeBounds WRITE setIncludeBounds)
public:
    explicit TFloatEdit(QWidget* rodzic = nullptr);

    double Value();
    void setValue(double wartosc);
    double MinValue() const { return min_; }
    void setMinValue(double v);
    double MaxValue() const { return max_; }
    void setMaxValue(double v);
    double DefaultValue() const { return domyslna_; }
    void setDefaultValue(double v);
    double Increment() const { return krok_; }
    void setIncrement(double v) { krok_ = v; }
    bool IncludeBounds() const { return zBrzegami_; }
    void setIncludeBounds(bool v);

    double Ogranicz(double wartosc) const;

    // The value a save takes: an empty text gives DefaultValue; nothing when the text is no number or
    // lies outside the bounds (outside or on them without IncludeBounds).
    std::optional<double> WartoscDoZapisu() const;
    // The same for a save handler: nothing after a message naming the field (nazwa) and its range,
    // with the focus given to the field.
    std::optional<double> WartoscDoZapisu(const QString& nazwa);

protected:
    void krok(int kierunek) override;
    bool dozwolonyZnak(QChar znak) const override;
    bool przyWyjsciu() override;

private:
    bool czytaj(double& wartosc) const;
    double min_ = 0, max_ = 0, domyslna_ = 0, krok_ = 0;
    bool zBrzegami_ = true;
};
