/*
 * Gives the list windows their shared pieces: grids, save dialog, SQL conditions, text files and
 * wait cursor. SiatkaWierszy builds a grid and installs the delegate through UkrywajWartosci; the
 * delegate asks the model for RolaUkryta at each cell it prepares. DopasujKolumny measures what
 * the grid holds at that moment, so it is of use only after the model has rows. WarunekNumerow
 * both returns a condition and binds its values on the model, so the text and the model belong
 * together.
 */
#include "pomocnicze.h"

#include "formatwyswietlania.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "modellisty.h"
#include "zapiscalegopliku.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <QStyledItemDelegate>

namespace {
// Draws a hidden cell as an empty one: its background, selection and focus as any other cell's.
class DelegatUkrytych : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcje, const QModelIndex& indeks) const override {
        // The base class fills in the text from the model, so it has to run before the text is
        // removed.
        QStyledItemDelegate::initStyleOption(opcje, indeks);
        if (!indeks.data(ModelListy::RolaUkryta).toBool()) return;
        opcje->text.clear();
        opcje->features &= ~QStyleOptionViewItem::HasDisplay;
    }
};
}  // namespace

namespace PomocList {
// A view does not take ownership of its delegate; making the grid the parent ties the delegate's
// life to it.
void UkrywajWartosci(QAbstractItemView& siatka) { siatka.setItemDelegate(new DelegatUkrytych(&siatka)); }

void DopasujKolumny(QTableView& siatka) {
    siatka.setWordWrap(false);
    QHeaderView* naglowek = siatka.horizontalHeader();
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView; the call
    // through the base is virtual and still reaches the table's own version.
    auto& widok = static_cast<QAbstractItemView&>(siatka);
    for (int k = 0; k < naglowek->count(); ++k) {
        if (naglowek->isSectionHidden(k)) continue;
        const int potrzeba = std::max(widok.sizeHintForColumn(k), naglowek->sectionSizeHint(k));
        // A column 80 wide that needs 120 becomes 120, one that needs 900 stops at 400, and one
        // already 500 wide comes down to 400.
        const int szerokosc = std::min(std::max(siatka.columnWidth(k), potrzeba), MaksSzerokoscKolumny);
        if (szerokosc != siatka.columnWidth(k)) siatka.setColumnWidth(k, szerokosc);
    }
}

QString OkresWTytule(const QDateTime& od, const QDateTime& do_) {
    return QStringLiteral("   ") + FormatWyswietlania::dataCzas(od) + QStringLiteral("  :   ") +
           FormatWyswietlania::dataCzas(do_);
}

QString WybierzPlikZapisu(QWidget* rodzic, const QString& rozszerzenie, const QString& filtr) {
    QFileDialog okno(rodzic);
    okno.setAcceptMode(QFileDialog::AcceptSave);
    okno.setFileMode(QFileDialog::AnyFile);
    // Added by the dialog to a name typed without an extension.
    okno.setDefaultSuffix(rozszerzenie);
    okno.setNameFilter(filtr);
    okno.setOption(QFileDialog::DontUseNativeDialog, true);
    // Asks before overwriting (the dialog's default).
    if (WykonajModalnie(okno) != QDialog::Accepted) return QString();
    const QStringList pliki = okno.selectedFiles();
    return pliki.isEmpty() ? QString() : pliki.first();
}

QVector<int> Numery(const QStringList& lista) {
    QVector<int> n;
    for (const QString& t : lista) n.append(t.trimmed().toInt());
    return n;
}

// For pole "o.nr", prefiks "C" and numbers 5 and 7 the text compares o.nr with :C0 or :C1, and
// C0=5 and C1=7 are bound. The list must not be empty, as the brackets would then hold no
// condition. Two conditions on one model need different prefixes, because parameters are kept by
// name. The field name goes into the text as it stands.
QString WarunekNumerow(const QString& pole, const QString& prefiks, const QVector<int>& numery, ModelListy& model) {
    QString w = QStringLiteral(" ( ");
    for (int i = 0; i < numery.size(); ++i) {
        const QString p = prefiks + QString::number(i);
        if (i > 0) w += QStringLiteral(" or ");
        w += pole + QStringLiteral(" = :") + p + QLatin1Char(' ');
        model.ustawParametr(p, numery[i]);
    }
    return w + QStringLiteral(" ) ");
}

bool ZapiszLinie(const QString& plik, const QStringList& linie, QString* powod) {
    QByteArray b;
    // The whole content is put together in memory before the single write; an empty list gives an
    // empty content.
    for (const QString& l : linie) b += Kodowanie::naCp1250(l) + "\r\n";
    return ZapisCalegoPliku::zapisz(plik, b, powod);
}

QTableView* SiatkaWierszy(QWidget* rodzic, QAbstractItemModel* model, QAbstractItemView::SelectionMode zaznaczanie) {
    auto* siatka = new QTableView(rodzic);
    // The view does not own the model: the caller keeps it alive for as long as the grid uses it.
    siatka->setModel(model);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(zaznaczanie);
    siatka->verticalHeader()->hide();
    UkrywajWartosci(*siatka);
    return siatka;
}

// The buttons belong to okno, but the row has no parent until the caller adds it to a layout; the
// caller also connects the clicks.
QHBoxLayout* PrzyciskiZapisu(QWidget* okno, QPushButton*& zapisz, QPushButton*& zamknij) {
    auto* rzad = new QHBoxLayout;
    zapisz = new QPushButton(QStringLiteral("Zapisanie zmian"), okno);
    zapisz->setToolTip(QStringLiteral("Zapisanie zmian"));
    zapisz->setStatusTip(QStringLiteral("Zapis zmian i wyjście z okna edycji"));
    zamknij = new QPushButton(QStringLiteral("Zamknij"), okno);
    zamknij->setToolTip(QStringLiteral("Zamknij"));
    zamknij->setStatusTip(QStringLiteral("Zamknięcie okna bez zapisania zmian"));
    rzad->addWidget(zapisz);
    rzad->addWidget(zamknij);
    return rzad;
}

// Qt keeps override cursors on a stack, so nested objects work: the wait cursor goes when the
// outermost one is destroyed.
Klepsydra::Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Klepsydra::~Klepsydra() { QApplication::restoreOverrideCursor(); }
}  // namespace PomocList
