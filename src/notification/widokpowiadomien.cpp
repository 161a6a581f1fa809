/*
 * Shows the signalling object's entries as rows of a list, rebuilt whole at each change signal.
 * Row n must stay entry n, because activating a row passes its index back for acknowledgement.
 */
#include "widokpowiadomien.h"

#include "sygnalizacjaalarmow.h"

WidokPowiadomien::WidokPowiadomien(SygnalizacjaAlarmow& s, QWidget* rodzic) : QListWidget(rodzic), s_(s) {
    setObjectName(QStringLiteral("ListaPowiadomien"));
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedWidth(228 + 20);
    setMaximumHeight(13 * 41 + 2 * frameWidth());
    connect(&s_, &SygnalizacjaAlarmow::wpisyZmienione, this, &WidokPowiadomien::odswiez);
    // A double click acknowledges an entry that waits for it (a message given up for good).
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* e) { s_.PotwierdzWpis(row(e)); });
    // The signal tells only of later changes, so entries that already exist are drawn here.
    odswiez();
}

void WidokPowiadomien::odswiez() {
    clear();
    for (const WpisPowiadomienia& w : s_.wpisy()) {
        auto* e = new QListWidgetItem(w.komunikat1 + QLatin1Char('\n') + w.komunikat2, this);
        e->setSizeHint(QSize(228, 41));
        if (w.doPotwierdzenia) e->setToolTip(QString::fromUtf8("Kliknij dwukrotnie, aby potwierdzić"));
    }
}
