#pragma once
// A label that looks like a hyperlink: a click runs the label's own click signal first and then asks
// the desktop to open URL (or, when URL is blank, the caption) with the given parameters and working
// folder. Pressed, it shows ActiveColor; its pop-up menu copies the caption.

#include <QColor>
#include <QLabel>
#include <functional>

class QMenu;

namespace EtykietaLink {
// What the desktop would do with a target.
enum class RodzajCelu {
    Brak,      // nothing to open: the open fails without a message
    Adres,     // an address with a scheme (http:, mailto:, file: ...) or starting with "www."
    Program,   // an executable file, started with the parameters in the working folder
    Dokument,  // an existing file or folder, opened with its application
};
// Relative paths are looked up in the working folder.
RodzajCelu rodzajCelu(const QString& cel, const QString& katalog);

// Opens the target as the desktop does; the result is not tested by the label. Tests replace the
// opening with a hook.
using HakPowloki = std::function<void(const QString& cel, const QString& parametry, const QString& katalog)>;
void ustawHakPowloki(HakPowloki hak);
void otworz(const QString& cel, const QString& parametry, const QString& katalog);
}  // namespace EtykietaLink

class TUrlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(QString Parametry READ Parametry WRITE setParametry)
    Q_PROPERTY(QString Katalog READ Katalog WRITE setKatalog)
    Q_PROPERTY(QColor ActiveColor READ ActiveColor WRITE setActiveColor)
public:
    explicit TUrlLabel(QWidget* rodzic = nullptr);

    QString URL() const { return url_; }
    void setURL(const QString& v) { url_ = v; }
    QString Parametry() const { return parametry_; }
    void setParametry(const QString& v) { parametry_ = v; }
    QString Katalog() const { return katalog_; }
    void setKatalog(const QString& v) { katalog_ = v; }
    QColor ActiveColor() const { return aktywny_; }
    void setActiveColor(const QColor& v) { aktywny_ = v; }

    QMenu* menu() const { return menu_; }
    QColor kolorCzcionki() const;

    // The click: the clicked signal, then the open.
    void Click();
    void Kopiuj();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void mouseReleaseEvent(QMouseEvent* zdarzenie) override;

private:
    void ustawKolor(const QColor& kolor);

    QString url_, parametry_, katalog_;
    QColor aktywny_{128, 0, 128};
    QColor zapamietany_;
    bool wcisniety_ = false;
    QMenu* menu_;
};
