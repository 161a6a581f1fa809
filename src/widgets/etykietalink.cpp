/*
 * Decides what a link target is and hands it to the desktop, and drives the label that asks for
 * this. A left release over the label runs Click, which emits the signal and passes the URL or the
 * caption to otworz. There an installed hook takes the whole request, otherwise rodzajCelu picks
 * the way of opening. The hook is shared by all labels and guarded by a mutex. Press and release
 * work as a pair: the first stores the text colour that the second puts back.
 */
#include "etykietalink.h"

#include "procesypotomne.h"

#include <QClipboard>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

namespace EtykietaLink {
namespace {
QMutex blokada;
HakPowloki hakPowloki;

// The folder is joined only to a relative path: "a.txt" with "/dane" gives "/dane/a.txt". With a
// blank folder a relative path is resolved against the current directory of the process.
QFileInfo plik(const QString& cel, const QString& katalog) {
    QFileInfo f(cel);
    if (f.isRelative() && !katalog.trimmed().isEmpty()) f = QFileInfo(QDir(katalog), cel);
    return f;
}

bool maSchemat(const QString& cel) {
    // "scheme:" of two or more letters, so that no single drive-like letter counts as one.
    static const QRegularExpression wzorzec(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return wzorzec.match(cel).hasMatch();
}
}  // namespace

RodzajCelu rodzajCelu(const QString& cel, const QString& katalog) {
    const QString c = cel.trimmed();
    if (c.isEmpty()) return RodzajCelu::Brak;
    const QFileInfo f = plik(c, katalog);
    if (f.exists()) return (f.isFile() && f.isExecutable()) ? RodzajCelu::Program : RodzajCelu::Dokument;
    if (maSchemat(c) || c.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) return RodzajCelu::Adres;
    return RodzajCelu::Brak;
}

void ustawHakPowloki(HakPowloki hak) {
    QMutexLocker l(&blokada);
    hakPowloki = std::move(hak);
}

void otworz(const QString& cel, const QString& parametry, const QString& katalog) {
    HakPowloki hak;
    {
        // The hook is copied under the lock and called after it is released, so a hook may itself
        // call ustawHakPowloki without a deadlock.
        QMutexLocker l(&blokada);
        hak = hakPowloki;
    }
    if (hak) {
        hak(cel, parametry, katalog);
        return;
    }
    const QString c = cel.trimmed();
    switch (rodzajCelu(c, katalog)) {
    case RodzajCelu::Brak:
        return;
    case RodzajCelu::Adres:
        ProcesyPotomne::OtworzAdres(c.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                                        ? QUrl(QStringLiteral("http://") + c)
                                        : QUrl(c));
        return;
    case RodzajCelu::Program:
        ProcesyPotomne::UruchomOdlaczony(plik(c, katalog).absoluteFilePath(), QProcess::splitCommand(parametry),
                                         katalog.trimmed().isEmpty() ? QString() : katalog);
        return;
    case RodzajCelu::Dokument:
        ProcesyPotomne::OtworzAdres(QUrl::fromLocalFile(plik(c, katalog).absoluteFilePath()));
        return;
    }
}
}  // namespace EtykietaLink

TUrlLabel::TUrlLabel(QWidget* rodzic) : QLabel(rodzic) {
    setCursor(Qt::PointingHandCursor);
    ustawKolor(Qt::blue);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("Copy"), this, &TUrlLabel::Kopiuj);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(mapToGlobal(p)); });
}

QColor TUrlLabel::kolorCzcionki() const { return palette().color(QPalette::WindowText); }

void TUrlLabel::ustawKolor(const QColor& kolor) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, kolor);
    setPalette(p);
}

void TUrlLabel::Click() {
    emit clicked();
    const QString cel = url_.trimmed().isEmpty() ? text() : url_;
    if (!cel.trimmed().isEmpty()) EtykietaLink::otworz(cel, parametry_, katalog_);
}

void TUrlLabel::Kopiuj() {
    if (QClipboard* schowek = QGuiApplication::clipboard()) schowek->setText(text());
}

void TUrlLabel::mousePressEvent(QMouseEvent* zdarzenie) {
    if (zdarzenie->button() == Qt::LeftButton) {
        // Saved before the active colour is set, or the release would restore the active colour.
        zapamietany_ = kolorCzcionki();
        wcisniety_ = true;
        ustawKolor(aktywny_);
        zdarzenie->accept();
        return;
    }
    QLabel::mousePressEvent(zdarzenie);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* zdarzenie) {
    // A release with no press before it goes to the base class, since no colour has been stored
    // yet. A release outside the label opens nothing but still restores the colour.
    if (zdarzenie->button() == Qt::LeftButton && wcisniety_) {
        wcisniety_ = false;
        // As with a button: released over the label it is a click.
        QPointer<TUrlLabel> zywa(this);
        if (rect().contains(zdarzenie->position().toPoint())) Click();
        if (!zywa) return;  // the click handler may have freed the label
        ustawKolor(zapamietany_);
        zdarzenie->accept();
        return;
    }
    QLabel::mouseReleaseEvent(zdarzenie);
}
