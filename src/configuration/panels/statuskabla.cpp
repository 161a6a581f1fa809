/*
 * Decodes one answer of a cable controller, already read by the caller, into a two-column table
 * and shows it in a modal window. PokazStatusKabla creates the window, lets Wypelnij turn the raw
 * bytes into rows, and then runs it. Nothing here asks the device again, so the table stays as
 * that answer left it.
 */
#include "statuskabla.h"

#include "formatwyswietlania.h"
#include "komunikaty.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr int BajtWersjiQVDL = 17;
// Each counter takes 4 bytes: sensor 1 has bytes 26..29, sensor 32 has bytes 150..153.
constexpr int PierwszyLicznikQVDL = 26;

// Bytes past the end of a short answer read as 0.
uint32_t bajtStatusu(const QByteArray& b, int i) { return i < b.size() ? static_cast<uint8_t>(b[i]) : 0u; }
}  // namespace

TFstatusKabel::TFstatusKabel(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Status centralki kablowej"));
    auto* u = new QVBoxLayout(this);
    StringGrid1 = new QTableWidget(33, 2, this);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 220);
    u->addWidget(StringGrid1);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    u->addWidget(ButtonZamknij);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 560);
}

void TFstatusKabel::Wypelnij(const QByteArray& odp) {
    auto ustaw = [&](int w, int k, const QString& t) { StringGrid1->setItem(w, k, new QTableWidgetItem(t)); };
    ustaw(0, 0, QStringLiteral("Wersja programu"));
    // The version byte holds hundredths: 123 stands for 1.23.
    ustaw(0, 1, FormatWyswietlania::liczba(bajtStatusu(odp, BajtWersjiQVDL) / 100.0, 2));
    for (int n = 1; n <= 32; ++n) {
        const int o = PierwszyLicznikQVDL + 4 * (n - 1);
        // The high byte comes first. Bytes 00 00 01 00 give 256, which the shift by 3 below turns
        // into 32 recordings.
        const uint32_t v = bajtStatusu(odp, o) << 24 | bajtStatusu(odp, o + 1) << 16 | bajtStatusu(odp, o + 2) << 8 | bajtStatusu(odp, o + 3);
        ustaw(n, 0, QStringLiteral("Ilość rejestracji czujnika %1").arg(n));
        // The controller counts bytes of 8-byte records.
        ustaw(n, 1, QString::number(v >> 3));
    }
}

void PokazStatusKabla(const QByteArray& odpowiedz) {
    auto okno = std::make_unique<TFstatusKabel>();
    okno->Wypelnij(odpowiedz);
    WykonajModalnie(*okno);
}
