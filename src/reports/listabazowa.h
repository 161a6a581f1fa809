#pragma once
// TFCustomForm1: the base window of the table lists. A grid over one read-only query (the list
// model reads rows as the grid needs them), a type-to-search box that filters on the selected
// column, sorting by a click on a column title, a details panel under the grid, a filter panel at
// the right, and a re-query that returns to the row that was current before. The lists derive from
// it, set their query pieces and columns, and call OdswiezSQl after each change they make.
//
// An exception never leaves an event handler of a list: it is shown in the information box. A list's
// device command runs beside the window (oknowymiany.h).

#include "modellisty.h"
#include "oknowymiany.h"

#include <QStringList>
#include <functional>

class QHBoxLayout;
class UkladPrzeplywowy;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;

class TFCustomForm1 : public OknoWymiany {
    Q_OBJECT
public:
    explicit TFCustomForm1(QWidget* rodzic = nullptr);
    ~TFCustomForm1() override;

    // ---- components ----
    QWidget* Panel1;  // tool bar
    QToolButton* btnszczegoly;
    QToolButton* btnFiltr;
    QWidget* Panel2;  // search strip
    QLabel* Labelszukaj;
    QLineEdit* EditSzukaj;
    QWidget* PanelWyszukiwanie;
    QPushButton* SBSzukaj;
    QWidget* PanelSzczegoly;
    QStringList MemoPolaDoWyszukiwania;  // search columns (field names)
    QString Editpolekluczowe;            // key field; empty: no re-locate
    QTableView* RxDBGrid1;
    ModelListy* qryGrid;

    // ---- public fields ----
    bool FiltrWlaczony = false;
    QString ZapytanieWyjsciowe;
    QString frazaWhere;
    QString frazaorder;
    QString poleorder;
    bool SortRosnaco = false;

    // ---- handlers and methods ----
    void FormCreate();
    virtual void FormShow();
    // Runs the query (each time the window becomes active).
    virtual void FormActivate();
    void OdswiezSQl();
    void UstawWyszukiwanie(bool widoczne);
    void PokazSzczegoly(bool otwarte);
    void btnszczegolyClick();
    void btnFiltrClick();
    // Sort by the column's own expression; nothing for a calculated column.
    void RxDBGrid1TitleBtnClick(int kolumna);
    // The sort marker of a column title: 0 none, 1 up (ascending), 2 down.
    int ZnacznikSortowania(int kolumna) const;
    bool qryGridFilterRecord(const WierszListy& wiersz) const;
    void EditSzukajChange();

    // ---- current row ----
    int biezacyWiersz() const;
    void ustawBiezacyWiersz(int wiersz);
    // A field of the current row (null when there is none).
    QVariant pole(const QString& nazwa) const;
    // The current row's date-time field as stored (WierszListy::polaCzasu); null without a row.
    QDateTime polaCzasu(const QString& nazwa) const;
    // Rows selected in the grid, in list order.
    QVector<int> zaznaczoneWiersze() const;

    // Runs a handler body: an exception is shown in the information box instead of leaving it.
    static void Chron(const std::function<void()>& cialo);

signals:
    // The current row changed (also after a re-query).
    void zmianaWiersza();

protected:
    // A picture-less command button on the tool bar.
    QToolButton* dodajPrzycisk(const QString& napis, const std::function<void()>& akcja);
    // The bottom row of buttons ("Wybierz", "Zamknij").
    QHBoxLayout* dolnyPasek() const { return dolnyPasek_; }
    QVBoxLayout* ukladSzczegolow() const { return ukladSzczegolow_; }
    UkladPrzeplywowy* ukladPaska() const { return ukladPaska_; }

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void changeEvent(QEvent* zdarzenie) override;
    void showEvent(QShowEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    void ustawZnaczniki();
    // The grid's selected column: its current cell's, or after a reset of the model the one last chosen.
    int kolumnaWybrana() const;
    bool kolumnaSzukania(int kolumna) const;
    UkladPrzeplywowy* ukladPaska_;
    QHBoxLayout* dolnyPasek_;
    QVBoxLayout* ukladSzczegolow_;
    bool filtrWlaczony_ = false;
    int kolumnaBiezaca_ = -1;
    // What the search filter judges by: the upper-cased text and the column last applied.
    int kolumnaSzukania_ = -1;
    QString tekstSzukania_;
};
