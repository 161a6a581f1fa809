/*
 * Shows the alarm table decoded from a controller's data in a read-only grid.
 * PokazAlarmyWCentralce decodes the bytes in one of two layouts, and Wypelnij turns the entries
 * into rows, asking the database for a sensor name per entry. The calkowite flag must be the same
 * for decoding and display, since it also sets how humidity is printed. A database failure costs
 * only the names, not the window.
 */
#include "alarmywcentralce.h"

#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {
// The name of the controller's sensor row with this number, or nothing.
QString nazwaCzujnikaAlarmu(int nrCentralki, int nrWCentralce) {
    if (!DMbazy) return {};
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikWcentralce"));
        // The query object is fetched by name from DMbazy, so it is closed before its parameters
        // change and again once the name has been read.
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
        q.ustawParametr(QStringLiteral("NR_W_CENTRALCE"), nrWCentralce);
        q.otworz();
        const QString n = q.eof() ? QString() : q.pole(QStringLiteral("NAZWA")).toString();
        q.zamknij();
        return n;
    } catch (const BladBazy&) {
        // An empty name makes the caller show the row number instead, so a failed query does not
        // stop the table.
        return {};
    }
}
}  // namespace

TFUstawieniaAlarmowcentr::TFUstawieniaAlarmowcentr(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia alarmów w centralce"));
    auto* u = new QVBoxLayout(this);
    // One heading row plus 40 alarm rows.
    StringGrid1 = new QTableWidget(41, 8, this);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    u->addWidget(StringGrid1);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    u->addWidget(ButtonZamknij);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 600);
}

void TFUstawieniaAlarmowcentr::Wypelnij(const TUstawieniaAlarmowCentralki& t, int nrCentralki, bool calkowite) {
    auto ustaw = [&](int w, int k, const QString& s) { StringGrid1->setItem(w, k, new QTableWidgetItem(s)); };
    const char* const naglowki[8] = {"Nazwa", "Aktywne", "Próg dolny Temperatura", "Próg górny Temperatura",
                                     "Aktywne", "Próg dolny Wilgotność", "Próg górny Wilgotność", "Opóźnienie"};
    // The headings contain Polish letters in plain char strings, hence the explicit UTF-8
    // conversion.
    for (int k = 0; k < 8; ++k) ustaw(0, k, QString::fromUtf8(naglowki[k]));
    // The integer layout has no tenths of humidity to show; temperatures get one decimal in both
    // layouts.
    const auto wilgotnosc = [&](double v) { return FormatWyswietlania::liczba(v, calkowite ? 0 : 1); };
    for (int k = 1; k <= IloscAlarmowCentralki; ++k) {
        // Row 0 is the heading, so grid row k shows entry k - 1.
        const WpisAlarmuCentralki& w = t[size_t(k - 1)];
        const QString nazwa = nazwaCzujnikaAlarmu(nrCentralki, w.nr_czujnika);
        // The fallback is the entry's position k, not the sensor number stored in it.
        ustaw(k, 0, nazwa.isEmpty() ? QString::number(k) : nazwa);
        ustaw(k, 1, QString::number(w.alarmT));
        ustaw(k, 2, FormatWyswietlania::liczba(w.tMin, 1));
        ustaw(k, 3, FormatWyswietlania::liczba(w.tMax, 1));
        ustaw(k, 4, QString::number(w.alarmH));
        ustaw(k, 5, wilgotnosc(w.hMin));
        ustaw(k, 6, wilgotnosc(w.hMax));
        ustaw(k, 7, QString::number(w.opoznienie));
    }
}

void PokazAlarmyWCentralce(const QByteArray& tekst, int nrCentralki, bool calkowite) {
    TUstawieniaAlarmowCentralki t{};
    if (calkowite)
        DekodujUstawieniaAlarmowInt(tekst, t);
    else
        DekodujUstawieniaAlarmow(tekst, t);
    auto okno = std::make_unique<TFUstawieniaAlarmowcentr>();
    okno->Wypelnij(t, nrCentralki, calkowite);
    WykonajModalnie(*okno);
}
