#pragma once
// The non-modal notice (for example "Proszę czekać..." while a device answers). It exists from its
// first use until a caller frees it; a click on it only hides it.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// Font styles of the notice's text, combined with |.
enum StylCzcionki : unsigned {
    StylNormalny = 0,
    StylPogrubiony = 1,
    StylKursywa = 2,
    StylPodkreslony = 4,
    StylPrzekreslony = 8,
};

class TFKomunikat : public QWidget {
    Q_OBJECT
public:
    explicit TFKomunikat(QWidget* rodzic = nullptr);
    ~TFKomunikat() override;

    QLabel* Label1;

protected:
    void mousePressEvent(QMouseEvent* zdarzenie) override;
};

// The window while it exists, else null. Callers end the notice by freeing it
// (ZamknijKomunikatNiemodalny).
TFKomunikat* FKomunikat();
bool IstniejeKomunikatNiemodalny();
void ZamknijKomunikatNiemodalny();

// Creates the window unless it exists, sets the text, colour and style, widens the window to the
// text (it never shrinks), shows it without waiting and lets pending events run.
void PokazKomunikatNiemodalny(const QString& tekst, const QColor& kolor = Qt::black, unsigned styl = StylNormalny);

// "Proszę czekać..." while a device works, until zamknij or the end of the scope, whichever comes
// first.
class Czekanie {
public:
    Czekanie() { PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać...")); }
    ~Czekanie() { zamknij(); }
    Czekanie(const Czekanie&) = delete;
    Czekanie& operator=(const Czekanie&) = delete;
    void zamknij() {
        if (otwarte_) ZamknijKomunikatNiemodalny();
        otwarte_ = false;
    }

private:
    bool otwarte_ = true;
};
