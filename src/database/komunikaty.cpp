/*
 * Shows modal message boxes, unless a hook is installed: then the hook gets the text and no window
 * opens. Both functions call a copy of the hook taken under the mutex, after the lock is released,
 * so a hook may itself call UstawHakOkien without a deadlock. With neither a hook nor a
 * QApplication, the information is dropped and the question is answered No.
 */
#include "komunikaty.h"

#include <QApplication>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>

namespace {
QMutex blokada;
HakOkien hakOkien;

HakOkien biezacyHak() {
    QMutexLocker l(&blokada);
    return hakOkien;
}
}  // namespace

void UstawHakOkien(HakOkien hak) {
    QMutexLocker l(&blokada);
    hakOkien = std::move(hak);
}

void PokazInfo(const QString& tekst) {
    const QString tytul = QStringLiteral("Pavona soft");
    if (auto hak = biezacyHak()) {
        hak(RodzajOkna::Informacja, tytul, tekst);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QMessageBox box(QMessageBox::Information, tytul, tekst, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

int16_t ZadajPytanie(const QString& tekst, uint8_t, uint16_t, uint32_t) {
    const QString tytul = QStringLiteral("PAVONA-SOFT");
    // Only a result of 6 counts as Yes; a hook returning 0 or 1 gives 7.
    if (auto hak = biezacyHak()) return hak(RodzajOkna::Pytanie, tytul, tekst) == OdpowiedzTak ? OdpowiedzTak : OdpowiedzNie;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return OdpowiedzNie;
    QMessageBox box(QMessageBox::Question, tytul, tekst);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton* tak = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == tak ? OdpowiedzTak : OdpowiedzNie;
}
