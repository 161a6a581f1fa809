#include "oknowymiany.h"

#include "komunikatniemodalny.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

OknoWymiany::OknoWymiany(QWidget* rodzic, Qt::WindowFlags flagi) : QDialog(rodzic, flagi) {}

OknoWymiany::~OknoWymiany() {
    wymiana_.przerwij();
    wymiana_.zaczekaj();
}

void OknoWymiany::done(int wynik) {
    if (wymiana_.trwa()) {
        zamkniecie_ = wynik;
        wymiana_.przerwij();
        return;
    }
    QDialog::done(wynik);
}

void OknoWymiany::closeEvent(QCloseEvent* e) {
    if (wymiana_.trwa()) {
        // Taken once the exchange has stopped (done).
        reject();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool OknoWymiany::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // Escape in the wait notice (it takes the focus when it shows) is Escape in this window.
    if (wymiana_.trwa() && zdarzenie->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(zdarzenie)->key() == Qt::Key_Escape) {
        auto* w = qobject_cast<QWidget*>(obiekt);
        if (w && FKomunikat() && w->window() == FKomunikat()) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

bool OknoWymiany::wymien(const std::function<void()>& praca) { return wymienZ(praca, true); }

bool OknoWymiany::wymienBezKomunikatu(const std::function<void()>& praca) { return wymienZ(praca, false); }

std::optional<int> OknoWymiany::wymienWynik(const std::function<int()>& praca) {
    int w = -1;
    if (!wymien([&] { w = praca(); })) return std::nullopt;
    return w;
}

bool OknoWymiany::wymienZ(const std::function<void()>& praca, bool komunikat) {
    if (wymiana_.trwa()) return false;
    // A notice shown by the command itself stays its own: only a notice this call opened is closed.
    const bool swoj = komunikat && !IstniejeKomunikatNiemodalny();
    if (swoj) PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    qApp->installEventFilter(this);
    const bool calosc = wymiana_.wykonaj(praca);
    qApp->removeEventFilter(this);
    if (swoj && IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
    if (zamkniecie_) {
        const int wynik = *zamkniecie_;
        zamkniecie_.reset();
        QDialog::done(wynik);
        return false;
    }
    // Stopped without a close asked: the program is ending; nothing more is shown either.
    return calosc;
}
