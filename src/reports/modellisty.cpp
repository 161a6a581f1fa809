/*
 * Feeds a table view from a database query without reading the whole result at once. otworz runs
 * the query and reads the first portion; the view then asks for more through canFetchMore and
 * fetchMore, and czytaj does the reading for both. Rows read stay in wiersze_, and widoczne_ lists
 * the indices of those the filter accepts, so view row numbers are positions in widoczne_.
 * ustawTransakcje must come before otworz, and parameters take effect at the next otworz.
 */
#include "modellisty.h"

#include "formatwyswietlania.h"

#include <QDateTime>

// The row holds pointers into the model, so use it before the model reads on or closes. An unknown
// name gives an invalid QVariant instead of an error.
QVariant WierszListy::pole(const QString& nazwa) const {
    const int i = model_->indeksPola(nazwa);
    return i < 0 ? QVariant() : wartosci_->value(i);
}

QDateTime WierszListy::polaCzasu(const QString& nazwa) const {
    const int i = model_->indeksPola(nazwa);
    return i < 0 ? QDateTime() : polaCzasu(i);
}

QDateTime WierszListy::polaCzasu(int i) const {
    // Times that local time cannot show as stored, such as ones in the hour skipped in spring, are
    // looked up here first.
    if (pola_)
        for (const auto& [pole, czas] : *pola_)
            if (pole == i) return czas;
    const QVariant v = wartosci_->value(i);
    return v.isNull() ? QDateTime() : v.toDateTime();
}

ModelListy::ModelListy(QObject* rodzic) : QAbstractTableModel(rodzic) {}

ModelListy::~ModelListy() = default;

void ModelListy::ustawTransakcje(TransakcjaBazy& transakcja) {
    zamknij();
    transakcja_ = &transakcja;
    q_ = std::make_unique<ZapytanieBazy>(transakcja, sql_);
}

TransakcjaBazy* ModelListy::transakcja() const { return transakcja_; }

void ModelListy::ustawSql(const QString& sql) {
    // The same text leaves an open query and its rows alone.
    if (sql == sql_) return;
    zamknij();
    sql_ = sql;
    if (q_) q_->ustawSql(sql);
}

void ModelListy::ustawParametr(const QString& nazwa, const QVariant& wartosc) {
    parametry_.insert(nazwa.toUpper(), wartosc);
}

QVariant ModelListy::parametr(const QString& nazwa) const { return parametry_.value(nazwa.toUpper()); }

void ModelListy::dodajWyliczone(const QString& nazwa, Wyliczenie wyliczenie) {
    wyliczone_.append({nazwa.toUpper(), std::move(wyliczenie)});
}

void ModelListy::ustawKolumny(const QVector<KolumnaListy>& kolumny) {
    beginResetModel();
    kolumny_ = kolumny;
    endResetModel();
}

void ModelListy::ustawTytul(int kolumna, const QString& tytul) {
    if (kolumna < 0 || kolumna >= kolumny_.size() || kolumny_[kolumna].tytul == tytul) return;
    kolumny_[kolumna].tytul = tytul;
    emit headerDataChanged(Qt::Horizontal, kolumna, kolumna);
}

void ModelListy::zamknij() {
    if (!otwarty_ && wiersze_.isEmpty()) return;
    beginResetModel();
    if (q_) q_->zamknij();
    wiersze_.clear();
    polaCzasu_.clear();
    widoczne_.clear();
    otwarty_ = false;
    koniec_ = true;
    endResetModel();
}

void ModelListy::otworz() {
    if (!q_) throw BladBazy(QStringLiteral("Zapytanie bez transakcji"));
    // One reset for the closing, the opening and the first batch: the view lays itself out once.
    beginResetModel();
    q_->zamknij();
    wiersze_.clear();
    polaCzasu_.clear();
    widoczne_.clear();
    otwarty_ = false;
    koniec_ = true;
    // Makes czytaj add rows without beginInsertRows, which must not run inside a reset.
    wResecie_ = true;
    try {
        q_->ustawSql(sql_);
        // The text keeps the values of the parameters it still has.
        for (const QString& p : q_->parametry()) {
            const auto it = parametry_.constFind(p);
            if (it != parametry_.constEnd()) q_->ustawParametr(p, it.value());
        }
        q_->otworz();
        nazwy_.clear();
        indeksy_.clear();
        for (int i = 0; i < q_->liczbaPol(); ++i) {
            const QString n = q_->nazwaPola(i).toUpper();
            nazwy_ << n;
            // For a name that occurs twice the first field wins. A computed field below replaces a
            // query field of the same name; after 5 query fields the first computed one has index
            // 5.
            if (!indeksy_.contains(n)) indeksy_.insert(n, i);
        }
        for (const auto& w : wyliczone_) {
            nazwy_ << w.first;
            indeksy_.insert(w.first, nazwy_.size() - 1);
        }
        otwarty_ = true;
        koniec_ = q_->eof();
        czytaj(Porcja);
    } catch (...) {
        // The reset has to be closed before the error goes on, or the view would stay waiting for
        // its end.
        wResecie_ = false;
        endResetModel();
        throw;
    }
    wResecie_ = false;
    endResetModel();
}

// Reads until n rows pass the filter, not until n are fetched. With n = 2 and a filter that
// accepts rows 2 and 5, six rows go into wiersze_, nowe holds 2 and 5, and the result is 2.
int ModelListy::czytaj(int n) {
    if (!otwarty_ || koniec_ || n <= 0) return 0;
    QVector<int> nowe;
    const int polaZapytania = q_->liczbaPol();
    while (nowe.size() < n && q_->otwarte() && !q_->eof()) {
        QVector<QVariant> w;
        PolaCzasuWiersza pola;
        w.reserve(nazwy_.size());
        for (int i = 0; i < polaZapytania; ++i) {
            w.append(q_->pole(i));
            if (w.last().typeId() != QMetaType::QDateTime) continue;
            // The stored fields are kept only where the local time shows others.
            const QDateTime wartosc = w.last().toDateTime();
            const QDateTime zapisane = q_->polaCzasu(i);
            if (zapisane.time() != wartosc.time() || zapisane.date() != wartosc.date()) pola.append({i, zapisane});
        }
        for (int i = 0; i < wyliczone_.size(); ++i) w.append(QVariant());
        const WierszListy wl(this, &w, &pola);
        // Computed fields are filled in the order they were added, so one may read those added
        // before it; later ones are still null.
        for (int i = 0; i < wyliczone_.size(); ++i) w[polaZapytania + i] = wyliczone_[i].second(wl);
        wiersze_.append(std::move(w));
        if (!pola.isEmpty()) polaCzasu_.insert(wiersze_.size() - 1, std::move(pola));
        // przyjmij reads the row back from wiersze_ and its times from polaCzasu_, so both must be
        // stored first.
        if (przyjmij(wiersze_.size() - 1)) nowe.append(wiersze_.size() - 1);
        q_->nastepny();
    }
    // Set before the rows are announced, since the view may call canFetchMore in response.
    koniec_ = !q_->otwarte() || q_->eof();
    if (wResecie_) {
        widoczne_ += nowe;
    } else if (!nowe.isEmpty()) {
        // The last row is inclusive: 3 new rows after 50 are 50 to 52.
        beginInsertRows(QModelIndex(), widoczne_.size(), widoczne_.size() + nowe.size() - 1);
        widoczne_ += nowe;
        endInsertRows();
    }
    return nowe.size();
}

bool ModelListy::przyjmij(int i) const {
    if (!filtr_) return true;
    return filtr_(wierszDanych(i));
}

WierszListy ModelListy::wierszDanych(int i) const {
    const auto pola = polaCzasu_.constFind(i);
    return WierszListy(this, &wiersze_[i], pola == polaCzasu_.constEnd() ? nullptr : &pola.value());
}

void ModelListy::ustawFiltr(Filtr filtr) {
    filtr_ = std::move(filtr);
    odswiezFiltr();
}

// Applies the filter to rows already read, without a new query.
void ModelListy::odswiezFiltr() {
    beginResetModel();
    widoczne_.clear();
    for (int i = 0; i < wiersze_.size(); ++i)
        if (przyjmij(i)) widoczne_.append(i);
    endResetModel();
    // A filter that hides most rows still fills the first screen.
    if (widoczne_.size() < Porcja) czytaj(Porcja - widoczne_.size());
}

// Larger portions mean fewer insert notices to the view.
void ModelListy::pobierzWszystko() {
    while (!koniec_) czytaj(Porcja * 10);
}

WierszListy ModelListy::wiersz(int i) const { return wierszDanych(widoczne_.at(i)); }

QVariant ModelListy::wartosc(int w, const QString& pole) const {
    if (w < 0 || w >= widoczne_.size()) return QVariant();
    return wiersz(w).pole(pole);
}

int ModelListy::indeksPola(const QString& nazwa) const { return indeksy_.value(nazwa.toUpper(), -1); }

// Gives the view row, or -1, and may read the query to its end when nothing matches. Null matches
// nothing. If one side is text both are compared as text, so 12 finds "12".
int ModelListy::znajdz(const QString& pole, const QVariant& szukana) {
    const int p = indeksPola(pole);
    if (p < 0 || szukana.isNull()) return -1;
    const auto rowne = [&](const QVariant& v) {
        if (v.isNull()) return false;
        if (v.typeId() == QMetaType::QString || szukana.typeId() == QMetaType::QString)
            return v.toString() == szukana.toString();
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime() == szukana.toDateTime();
        return v == szukana;
    };
    int od = 0;
    for (;;) {
        for (int i = od; i < widoczne_.size(); ++i)
            if (rowne(wiersze_[widoczne_[i]].value(p))) return i;
        // The next pass begins with the new rows: after 50 without a match, at row 50.
        od = widoczne_.size();
        if (koniec_) return -1;
        czytaj(Porcja);
    }
}

QString ModelListy::tekstKomorki(int w, int k) const {
    if (w < 0 || w >= widoczne_.size()) return QString();
    return tekstKolumny(wiersz(w), k);
}

QString ModelListy::tekstKolumny(const WierszListy& wiersz, int k) const {
    if (k < 0 || k >= kolumny_.size()) return QString();
    const QVariant v = wiersz.pole(kolumny_[k].pole);
    // The column's own function comes before the null check, so it has to cope with null itself.
    if (kolumny_[k].tekst) return kolumny_[k].tekst(v);
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return FormatWyswietlania::dataCzas(wiersz.polaCzasu(kolumny_[k].pole));
    case QMetaType::Double:
        return FormatWyswietlania::liczbaZwykla(v.toDouble());
    default:
        return v.toString();
    }
}

int ModelListy::rowCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : widoczne_.size(); }

int ModelListy::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : kolumny_.size(); }

QVariant ModelListy::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= widoczne_.size() || indeks.column() >= kolumny_.size()) return {};
    if (rola == Qt::DisplayRole) return tekstKomorki(indeks.row(), indeks.column());
    if (rola == Qt::TextAlignmentRole) return QVariant::fromValue(kolumny_[indeks.column()].wyrownanie);
    if (wyglad_ && (rola == Qt::ForegroundRole || rola == Qt::BackgroundRole || rola == Qt::FontRole || rola == RolaUkryta))
        return wyglad_(wiersz(indeks.row()), indeks.column(), rola);
    return {};
}

QVariant ModelListy::headerData(int sekcja, Qt::Orientation orientacja, int rola) const {
    if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole && sekcja >= 0 && sekcja < kolumny_.size())
        return kolumny_[sekcja].tytul;
    return QAbstractTableModel::headerData(sekcja, orientacja, rola);
}

// A table has no child rows, hence the test of the parent.
bool ModelListy::canFetchMore(const QModelIndex& rodzic) const { return !rodzic.isValid() && otwarty_ && !koniec_; }

void ModelListy::fetchMore(const QModelIndex& rodzic) {
    if (!rodzic.isValid()) czytaj(Porcja);
}
