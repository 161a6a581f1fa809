#pragma once
// The pieces the wizards build their pages from:
//   - EtykietaKreatora, a link: a label that acts on a click, and on Enter or Space when it has the
//     keyboard focus (Tab reaches it);
//   - WyborKreatora, a choice picture: a panel that is white, or in the selection colour with a check
//     mark when it is the chosen one of its group;
//   - StronaKreatora, a page: its title, its content in a scroll area (a page that holds more scrolls
//     instead of making the window taller than its fixed size) and the bar of navigation links at the
//     bottom, which stays in view.
// Every control carries an object name; the wizards and their tests find controls by it.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

// Colours of the wizards' pages.
namespace KoloryKreatora {
inline const QColor Bledu(0xBE, 0x43, 0x2D);
inline const QColor Sukcesu(0x41, 0xA6, 0x2A);
inline const QColor Aktywny(0x23, 0x76, 0xAE);
inline const QColor Nieaktywny(0xB0, 0xB8, 0xCB);
inline const QColor Zaznaczenia(0xBE, 0xE5, 0xFF);
inline const QColor Tla(0xED, 0xF2, 0xF5);
}  // namespace KoloryKreatora

// A label that acts on a click; `tag` carries the state the pages give it.
class EtykietaKreatora : public QLabel {
    Q_OBJECT
public:
    explicit EtykietaKreatora(const QString& tekst, QWidget* rodzic = nullptr);
    int tag = 0;
    void kliknij() { emit klik(); }
    // Draws the label active or inactive.
    void ustawAktywna(bool aktywna);

signals:
    void klik();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Underlined while the mouse is over it or it has the focus.
    void podkresl();
    bool podMysza_ = false;
};

// A choice picture of a group (the choices that share a parent): one is chosen at a time. The chosen
// one has tag 1, its panel in the selection colour and the check mark; the others have tag 0 and a
// white panel, which takes the selection colour while the mouse is over it. Enter or Space chooses the
// focused one.
class WyborKreatora : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool wybrany READ isChecked)
public:
    enum class Obrazek { Usb, Lan, Wifi, KartaSim, SmsSiec, BrakSms };
    WyborKreatora(const QString& tekst, Obrazek obrazek, QWidget* rodzic = nullptr);

    int tag() const { return isChecked() ? 1 : 0; }
    QColor kolorPanelu() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void nextCheckState() override;

private:
    void rysujObrazek(QPainter& p, const QRectF& r) const;
    Obrazek obrazek_;
    bool podMysza_ = false;
};

// One page of a wizard, named as the wizard addresses it. The first text is the page's title, the
// others are paragraphs of its content.
class StronaKreatora : public QWidget {
    Q_OBJECT
public:
    // Where a link goes: below the content, on the left or right of the bottom bar, or where the
    // page's builder places it in a layout of its own.
    enum class Miejsce { Tresc, Lewo, Prawo, Uklad };
    StronaKreatora(const QString& nazwa, const QStringList& teksty, QWidget* rodzic = nullptr);

    // The widget the content's controls belong to, and its layout.
    QWidget* obszar() const { return obszar_; }
    QVBoxLayout* tresc() const { return tresc_; }
    QLabel* dodajTekst(const QString& tekst, const QString& nazwa = QString());
    void dodaj(QWidget* w);
    void dodaj(QLayout* l);
    // A link in the content or on the left or right of the bottom bar. The first link on the right is
    // where the focus goes when the page opens, unless the page names another control.
    EtykietaKreatora* dodajLink(const QString& nazwa, const QString& tekst, Miejsce miejsce);

    QWidget* fokus = nullptr;

private:
    QWidget* obszar_;
    QVBoxLayout* tresc_;
    QScrollArea* przewijanie_;
    QHBoxLayout* lewo_;
    QHBoxLayout* prawo_;
};
