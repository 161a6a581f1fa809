#pragma once
// Small pieces the list windows share: the period in a caption, the save dialog, the hourglass,
// bound sensor-number conditions, and text files in the system code page.

#include <QAbstractItemView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QWidget;
class ModelListy;

namespace PomocList {
// "   " + from + "  :   " + to, in the display format.
QString OkresWTytule(const QDateTime& od, const QDateTime& do_);
// The save dialog (through the shared modal entry, so tests can answer it); empty when cancelled.
QString WybierzPlikZapisu(QWidget* rodzic, const QString& rozszerzenie, const QString& filtr);
// Sensor numbers from the texts of a list (a text that is no number counts as 0).
QVector<int> Numery(const QStringList& lista);
// " ( <pole> = :<prefiks>0 or <pole> = :<prefiks>1 ... ) " with the numbers bound on the model.
QString WarunekNumerow(const QString& pole, const QString& prefiks, const QVector<int>& numery, ModelListy& model);
// Makes each column of a grid as wide as its title and the values of the rows read so far, so that
// no value wraps or is cut: never narrower than the window made it, and no wider than
// MaksSzerokoscKolumny (a longer value is cut there rather than pushing the other columns away).
// Rows stay one line high.
inline constexpr int MaksSzerokoscKolumny = 400;
void DopasujKolumny(QTableView& siatka);
// Cells the model marks hidden (ModelListy::RolaUkryta) are drawn without their text in every state
// of the cell: a selected or focused row would otherwise write it in the selection's text colour.
void UkrywajWartosci(QAbstractItemView& siatka);
// A read-only grid over the model that selects whole rows, without row numbers; it hides what the
// model marks hidden.
QTableView* SiatkaWierszy(QWidget* rodzic, QAbstractItemModel* model,
                          QAbstractItemView::SelectionMode zaznaczanie = QAbstractItemView::ExtendedSelection);
// The buttons of an edit window, "Zapisanie zmian" and "Zamknij" with their hints, in a new row.
QHBoxLayout* PrzyciskiZapisu(QWidget* okno, QPushButton*& zapisz, QPushButton*& zamknij);
// Writes lines in Windows-1250, each ended by CR LF, as the whole new file; false with the system's
// reason in powod when it was not written whole (an earlier file then stays as it was).
bool ZapiszLinie(const QString& plik, const QStringList& linie, QString* powod = nullptr);

// The hourglass while an object lives.
class Klepsydra {
public:
    Klepsydra();
    ~Klepsydra();
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};
}  // namespace PomocList
