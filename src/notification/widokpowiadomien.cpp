#include "widokpowiadomien.h"

#include "sygnalizacjaalarmow.h"

WidokPowiadomien::WidokPowiadomien(SygnalizacjaAlarmow& s, QWidget* rodzic) : QListWidget(rodzic), s_(s) {
    setObjectName(QStringLiteral("ListaPowiadomien"));
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedWidth(228 + 20);
    setMaximumHeight(13 * 41 + 2 * frameWidth());
    connect(&s_, &SygnalizacjaAlarmow::wpisyZmienione, this, &WidokPowiadomien::odswiez);
    odswiez();
}

void WidokPowiadomien::odswiez() {
    clear();
    for (const WpisPowiadomienia& w : s_.wpisy()) {
        auto* e = new QListWidgetItem(w.komunikat1 + QLatin1Char('\n') + w.komunikat2, this);
        e->setSizeHint(QSize(228, 41));
    }
}
