#pragma once
// A list model over one select of the database layer: the cursor stays open and rows are read as the
// view asks for them (a first batch at opening, then fetchMore), so a list over a month of readings
// shows its first rows without reading the rest. Besides the query's own fields a row carries
// calculated fields; the view's columns name fields of either kind. Rows can be filtered (the
// filter also applies to rows read later), and the rows read so far are kept for the whole opening.
//
// Field names are compared without case. Query parameters keep their values across a change of the
// text as long as the new text still has a parameter of the same name.

#include "polaczeniebazy.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class ModelListy;

// The stored date and time (ZapytanieBazy::polaCzasu) of those date-time fields of a row whose value,
// a local time, shows other fields: the fields lie in the hour the clock skips in spring. By field
// index; empty for nearly every row.
using PolaCzasuWiersza = QVector<QPair<int, QDateTime>>;

// One row of the list: the values of the query's fields, then of the calculated fields.
class WierszListy {
public:
    WierszListy(const ModelListy* model, const QVector<QVariant>* wartosci, const PolaCzasuWiersza* pola = nullptr)
        : model_(model), wartosci_(wartosci), pola_(pola) {}
    // Null QVariant for NULL and for an unknown name.
    QVariant pole(const QString& nazwa) const;
    QVariant pole(int i) const { return wartosci_->value(i); }
    int calkowita(const QString& nazwa) const { return pole(nazwa).toInt(); }
    double liczba(const QString& nazwa) const { return pole(nazwa).toDouble(); }
    QString tekst(const QString& nazwa) const { return pole(nazwa).toString(); }
    // A date-time field's stored date and time, to be shown: also those in the hour the clock skips,
    // which the field's value (a local time) carries past that hour. Null for NULL and an unknown name.
    QDateTime polaCzasu(const QString& nazwa) const;
    QDateTime polaCzasu(int i) const;

private:
    const ModelListy* model_;
    const QVector<QVariant>* wartosci_;
    const PolaCzasuWiersza* pola_;
};

// A column of the view.
struct KolumnaListy {
    QString pole;   // field name (query or calculated)
    QString tytul;
    // How the value is written; default: date-times and numbers in the display formats.
    std::function<QString(const QVariant&)> tekst = {};
    Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignVCenter;
    // The field's origin in the select ("o.czas_odczytu") for sorting; empty for a calculated field.
    QString zrodlo = {};
};

class ModelListy : public QAbstractTableModel {
    Q_OBJECT
public:
    using Wyliczenie = std::function<QVariant(const WierszListy&)>;
    // Looks of one cell: role (ForegroundRole, BackgroundRole, FontRole, RolaUkryta) -> value, or invalid.
    using Wyglad = std::function<QVariant(const WierszListy&, int kolumna, int rola)>;
    // True for a cell whose value the list hides (written in its background colour): the grid of the
    // list windows then draws no text there in any state of the cell, selected and focused included.
    static constexpr int RolaUkryta = Qt::UserRole + 1;
    using Filtr = std::function<bool(const WierszListy&)>;

    explicit ModelListy(QObject* rodzic = nullptr);
    ~ModelListy() override;

    // Rows read per batch (the first batch at opening).
    static constexpr int Porcja = 100;

    void ustawTransakcje(TransakcjaBazy& transakcja);
    TransakcjaBazy* transakcja() const;
    void ustawSql(const QString& sql);
    QString sql() const { return sql_; }
    // Kept until the model is destroyed; applied at each opening when the text has the parameter.
    void ustawParametr(const QString& nazwa, const QVariant& wartosc);
    QVariant parametr(const QString& nazwa) const;

    void dodajWyliczone(const QString& nazwa, Wyliczenie wyliczenie);
    void ustawKolumny(const QVector<KolumnaListy>& kolumny);
    const QVector<KolumnaListy>& kolumny() const { return kolumny_; }
    KolumnaListy& kolumna(int i) { return kolumny_[i]; }
    void ustawWyglad(Wyglad wyglad) { wyglad_ = std::move(wyglad); }

    // Opens the select and reads the first batch. Throws BladBazy.
    void otworz();
    void zamknij();
    bool otwarty() const { return otwarty_; }

    // The filter and its re-evaluation over the rows read so far (and every later row).
    void ustawFiltr(Filtr filtr);
    void odswiezFiltr();
    bool filtrowany() const { return static_cast<bool>(filtr_); }

    // Reads the remaining rows.
    void pobierzWszystko();
    bool wszystkiePobrane() const { return koniec_; }

    // The shown row (after the filter).
    WierszListy wiersz(int i) const;
    QVariant wartosc(int wiersz, const QString& pole) const;
    // Index of a field (query or calculated), -1 when unknown.
    int indeksPola(const QString& nazwa) const;
    QStringList nazwyPol() const { return nazwy_; }
    // The first shown row whose field equals the value (exact; text case-sensitive), reading further
    // rows as needed; -1 when none.
    int znajdz(const QString& pole, const QVariant& wartosc);

    // The text of a cell as the view shows it.
    QString tekstKomorki(int wiersz, int kolumna) const;
    // The text of a column's value in any row (also one the filter is deciding on).
    QString tekstKolumny(const WierszListy& wiersz, int kolumna) const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& rodzic) const override;
    void fetchMore(const QModelIndex& rodzic) override;

    // Title of a column changed: the header follows.
    void ustawTytul(int kolumna, const QString& tytul);

private:
    friend class WierszListy;
    // Reads up to n accepted rows (or to the end); returns the number of shown rows added.
    int czytaj(int n);
    bool przyjmij(int i) const;
    WierszListy wierszDanych(int i) const;

    TransakcjaBazy* transakcja_ = nullptr;
    std::unique_ptr<ZapytanieBazy> q_;
    QString sql_;
    QMap<QString, QVariant> parametry_;  // upper-case names
    QStringList nazwy_;                  // query fields then calculated
    QHash<QString, int> indeksy_;        // upper-case name -> index
    QVector<QPair<QString, Wyliczenie>> wyliczone_;
    QVector<KolumnaListy> kolumny_;
    QVector<QVector<QVariant>> wiersze_;  // every row read
    QHash<int, PolaCzasuWiersza> polaCzasu_;  // by index into wiersze_, only rows that have such fields
    QVector<int> widoczne_;               // indexes of the shown rows
    Wyglad wyglad_;
    Filtr filtr_;
    bool otwarty_ = false;
    bool koniec_ = true;
    bool wResecie_ = false;  // rows read inside a reset need no insert signals
};
