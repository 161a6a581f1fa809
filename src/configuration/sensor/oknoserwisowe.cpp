/*
 * Builds the button row of a service window and runs its single exchange with the device: the
 * access check comes first, then the polling hold, the exchange and the answer box.
 */
#include "oknoserwisowe.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

PrzyciskiWysylki DodajPrzyciskiWysylki(QDialog& okno, QBoxLayout& uklad) {
    auto* rzad = new QHBoxLayout;
    PrzyciskiWysylki p{new QPushButton(QStringLiteral("Wyślij"), &okno), new QPushButton(QStringLiteral("Zamknij"), &okno)};
    rzad->addWidget(p.wyslij);
    rzad->addWidget(p.zamknij);
    uklad.addLayout(rzad);
    QObject::connect(p.zamknij, &QPushButton::clicked, &okno, &QDialog::reject);
    return p;
}

std::optional<bool> OknoSerwisowe::WyslijZOdpowiedzia(const std::function<int()>& wymiana) {
    // Checked before the hold is made, so a refused exchange does not interrupt the polling.
    if (DostepDoUrzadzen::Odmowa()) return std::nullopt;
    WstrzymaniePrzepytywania wstrzymanie;
    const std::optional<int> w = wymienWynik(wymiana);
    // With no result there is no answer to show, so the box is left out too.
    if (!w) return std::nullopt;
    const bool przyjete = *w == 0;
    PokazWiadomosc(przyjete ? QStringLiteral("OK") : QStringLiteral("Brak komunikacji"));
    return przyjete;
}
