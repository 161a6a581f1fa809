/*
 * Lets the user draw alarm switch-offs as intervals on a weekly half-hour grid and stores them per
 * group, and separately edits the one planned switch-off of a sensor. In the weekly dialog the
 * vector appman is the single source: Wczytaj fills it, button and field handlers change it, and
 * odswiez rebuilds the grid and the list from it. Selecting a list row copies an interval into the
 * edit fields, and zmianaEdycji copies the fields back, with wypelnianie_ breaking that loop.
 * Nothing reaches the database until Zapisz, which turns intervals into non-wrapping rows through
 * WierszeWylaczenia. The sensor part reads the stored window, shows the picker and writes the
 * confirmed values.
 */
#include "planwylaczen.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "listabazowa.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The 64-bit literal makes the products below 64-bit too; a Julian day number times the
// milliseconds of a day is far beyond an int.
constexpr qint64 Doba = 24LL * 3600 * 1000;
constexpr qint64 Tydzien = 7 * Doba;
constexpr int WierszeDnia = 48;  // half hours
// The stored form of a time of day: a date-time on day 0.
QDateTime czasDnia(const QTime& t) { return QDateTime(QDate(1899, 12, 30), t); }
// The planner counts wall-clock fields (a plan repeats every week, whatever the clock does on one
// Sunday): intervals are compared and lengthened as milliseconds of their fields, never as moments,
// so a cell in the hour skipped in spring keeps its time and the hour repeated in autumn is one hour.
qint64 msPol(const QDate& d, const QTime& t) { return d.toJulianDay() * Doba + t.msecsSinceStartOfDay(); }
// Ignores the time zone of the value and reads its date and time fields, so it also works on a
// date-time that Qt marks invalid because of the skipped hour.
qint64 msPol(const QDateTime& t) { return msPol(t.date(), t.time()); }
// The inverse of msPol: the quotient is the Julian day and the remainder the time of day. It
// expects a non-negative count, as % would give a negative time otherwise.
QDateTime zMsPol(qint64 ms) { return QDateTime(QDate::fromJulianDay(ms / Doba), QTime::fromMSecsSinceStartOfDay(int(ms % Doba))); }
// Row and column become a time within the shown week: row 3, column 1 is Tuesday 01:30. A column
// past 6 would simply run on into the next week.
qint64 msKomorki(const QDate& poniedzialek, int wiersz, int kolumna) {
    return msPol(poniedzialek.addDays(kolumna), QTime(0, 0)) + qint64(wiersz) * 1800 * 1000;
}
// Folds the day number into 0..6 before asking for its name. The second step is needed because %
// keeps the sign in C++: -1 gives -1, then 6, which is Sunday; 7 gives 0, which is Monday.
QString nazwaDnia(int d) {
    QString n;
    NazwaDnia(((d % 7) + 7) % 7, n);
    return n;
}
}  // namespace

std::vector<WierszPlanu> WierszeWylaczenia(const QDate& poniedzialek, const WylaczenieWPlanie& w) {
    // Milliseconds from the Monday counted in calendar days and times of day (a change of the clock
    // within the week moves nothing).
    const auto wTygodniu = [](qint64 dni, const QTime& t) { return dni * Doba + t.msecsSinceStartOfDay(); };
    // The start is placed at 0..6 days after Monday whatever week its date lies in, so s is always
    // below Tydzien and the split below has to look at the end only.
    qint64 s = wTygodniu(((poniedzialek.daysTo(w.start.date()) % 7) + 7) % 7, w.start.time());
    // Start day plus the difference in dates plus the end's time of day; subtracting the start's
    // time removes it from s. Monday 22:00 to Tuesday 06:00 gives s = 22 h and e = 22 + 30 - 22 =
    // 30 h.
    qint64 e = s + wTygodniu(w.start.date().daysTo(w.koniec.date()), w.koniec.time()) - w.start.time().msecsSinceStartOfDay();
    const auto dzien = [](qint64 t) { return int(t / Doba); };
    const auto godzina = [](qint64 t) { return QTime::fromMSecsSinceStartOfDay(int(t % Doba)); };
    if (e < s) {
        // An end before the start: on the same day it is past midnight, else in the next week.
        const int dzienKonca = w.koniec.date().dayOfWeek() - 1;
        const qint64 wDniu = qint64(w.koniec.time().msecsSinceStartOfDay());
        // The end is placed by its weekday in the same Monday-based frame as s, which makes the
        // comparison in the next step meaningful even if its date lies in an earlier week.
        e = dzienKonca * Doba + wDniu;
        // Tuesday 22:00 to Tuesday 06:00 has s = 46 h and e = 30 h; with the same weekday a day is
        // added, giving 54 h, Wednesday 06:00. Friday 10:00 to Monday 08:00 has s = 106 h and e =
        // 8 h; a week is added, giving 176 h, which the split below cuts at the end of Sunday.
        if (e < s) e += dzienKonca == dzien(s) ? Doba : Tydzien;
    }
    // The end stays inside the week, so one row is enough and its start day is not after its end
    // day.
    if (e < Tydzien) return {{dzien(s), dzien(e), godzina(s), godzina(e), w.opis}};
    e -= Tydzien;
    // Sunday 23:00 to Monday 02:00 has e = 170 h, reduced to 2 h: one row covers Sunday from
    // 23:00, the other Monday from 00:00 to 02:00. The first ends at the last millisecond of the
    // day because a QTime cannot hold 24:00. Both carry the description, so after the next load
    // they appear as two separate intervals.
    return {{dzien(s), 6, godzina(s), QTime(23, 59, 59, 999), w.opis}, {0, dzien(e), QTime(0, 0), godzina(e), w.opis}};
}

// Builds the widgets and connects them, but loads nothing: the grid has no cell items and
// Data_Start is unset until Wczytaj runs, so Wczytaj must come before the dialog is shown.
TFGrafikWylaczen::TFGrafikWylaczen(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Planowanie wyłączeń"));
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    btnDodaj = new QPushButton(QStringLiteral("Dodaj wyłączenie"), this);
    btnUsun = new QPushButton(QStringLiteral("Usuń wyłączenie"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Plan aktywny"), this);
    gora->addWidget(btnDodaj);
    gora->addWidget(btnUsun);
    gora->addWidget(CheckBox1);
    gora->addStretch();
    uklad->addLayout(gora);

    JvTFDays1 = new QTableWidget(WierszeDnia, 7, this);
    JvTFDays1->setObjectName(QStringLiteral("JvTFDays1"));
    JvTFDays1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JvTFDays1->setSelectionMode(QAbstractItemView::SingleSelection);
    JvTFDays1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    JvTFDays1->verticalHeader()->setDefaultSectionSize(18);
    QStringList godziny;
    // Row r starts r half hours after midnight, from 00:00 in row 0 to 23:30 in row 47; msKomorki
    // uses the same rule.
    for (int r = 0; r < WierszeDnia; ++r) godziny << QTime(0, 0).addSecs(r * 1800).toString(QLocale().timeFormat(QLocale::ShortFormat));
    JvTFDays1->setVerticalHeaderLabels(godziny);
    uklad->addWidget(JvTFDays1, 1);

    ListaWylaczen = new QTableWidget(0, 3, this);
    ListaWylaczen->setObjectName(QStringLiteral("ListaWylaczen"));
    ListaWylaczen->setHorizontalHeaderLabels({QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Opis")});
    ListaWylaczen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaWylaczen->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaWylaczen->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaWylaczen->horizontalHeader()->setStretchLastSection(true);
    ListaWylaczen->setMaximumHeight(140);
    uklad->addWidget(ListaWylaczen);

    // The selected interval moved, resized or described.
    auto* edycja = new QHBoxLayout;
    DzienOd = new QComboBox(this);
    DzienDo = new QComboBox(this);
    for (int d = 0; d < 7; ++d) {
        DzienOd->addItem(nazwaDnia(d));
        DzienDo->addItem(nazwaDnia(d));
    }
    GodzOd = new QTimeEdit(this);
    GodzDo = new QTimeEdit(this);
    GodzOd->setDisplayFormat(QStringLiteral("HH:mm"));
    GodzDo->setDisplayFormat(QStringLiteral("HH:mm"));
    EditOpis = new QLineEdit(this);
    // The same limit that Zapisz applies when it cuts the text for storing.
    EditOpis->setMaxLength(200);
    edycja->addWidget(new QLabel(QStringLiteral("Od:"), this));
    edycja->addWidget(DzienOd);
    edycja->addWidget(GodzOd);
    edycja->addWidget(new QLabel(QStringLiteral("Do:"), this));
    edycja->addWidget(DzienDo);
    edycja->addWidget(GodzDo);
    edycja->addWidget(EditOpis, 1);
    uklad->addLayout(edycja);

    auto* dol = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addStretch();
    dol->addWidget(btnOK);
    dol->addSpacing(3);
    dol->addWidget(btnAnuluj);
    dol->setContentsMargins(0, 0, 5, 0);
    uklad->addLayout(dol);

    connect(btnDodaj, &QPushButton::clicked, this, [this] { DodajClick(); });
    connect(btnUsun, &QPushButton::clicked, this, [this] { UsunClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Copies the newly selected interval into the edit fields, or disables them when the row has
    // no interval.
    connect(ListaWylaczen, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (wypelnianie_) return;
        // Setting the combo boxes and time edits below fires the same signals as a user's change.
        // Without the flag, zmianaEdycji would run after the first field and overwrite the
        // interval with a mix of new and old field values.
        wypelnianie_ = true;
        const bool jest = r >= 0 && r < int(appman.size());
        for (QWidget* w : std::initializer_list<QWidget*>{DzienOd, GodzOd, DzienDo, GodzDo, EditOpis}) w->setEnabled(jest);
        if (jest) {
            const WylaczenieWPlanie& w = appman[r];
            // The remainder keeps the index within the seven entries: an end on the Monday after
            // the shown week is day 7 and selects entry 0.
            DzienOd->setCurrentIndex(int(Data_Start.daysTo(w.start.date()) % 7));
            GodzOd->setTime(w.start.time());
            DzienDo->setCurrentIndex(int(Data_Start.daysTo(w.koniec.date()) % 7));
            GodzDo->setTime(w.koniec.time());
            EditOpis->setText(w.opis);
        }
        wypelnianie_ = false;
    });
    // A click on a cell inside an interval selects that interval.
    connect(JvTFDays1, &QTableWidget::currentCellChanged, this, [this](int r, int k) {
        if (r < 0 || k < 0) return;
        const qint64 t = msKomorki(Data_Start, r, k);
        // The cell's start must lie in the interval, its start included and its end excluded:
        // 10:00 to 11:00 is found from the 10:00 and 10:30 rows, not from 11:00. Where intervals
        // overlap, the first in the list wins.
        for (int i = 0; i < int(appman.size()); ++i)
            if (msPol(appman[i].start) <= t && t < msPol(appman[i].koniec)) {
                ListaWylaczen->setCurrentCell(i, 0);
                return;
            }
    });
    // These signals also fire when code sets the value, hence the check of wypelnianie_ in
    // zmianaEdycji.
    for (QComboBox* c : {DzienOd, DzienDo}) connect(c, &QComboBox::currentIndexChanged, this, [this] { zmianaEdycji(); });
    for (QTimeEdit* t : {GodzOd, GodzDo}) connect(t, &QTimeEdit::timeChanged, this, [this] { zmianaEdycji(); });
    // Unlike textChanged, textEdited is sent for the user's typing and not for setText.
    connect(EditOpis, &QLineEdit::textEdited, this, [this] { zmianaEdycji(); });
    resize(900, 640);
}

// Can be called again for another group: the memory, the switch and the headings are all set anew.
void TFGrafikWylaczen::Wczytaj(int grupa) {
    nr_grupy = grupa;
    const QDate dzis = Zegar::teraz().date();
    // Qt counts Monday as 1 and Sunday as 7, so a Monday goes back 0 days and a Sunday 6.
    Data_Start = dzis.addDays(-(dzis.dayOfWeek() - 1));
    QStringList tytuly;
    for (int d = 0; d < 7; ++d)
        tytuly << nazwaDnia(d) + QLatin1Char('\n') + Data_Start.addDays(d).toString(QLocale().dateFormat(QLocale::ShortFormat));
    JvTFDays1->setHorizontalHeaderLabels(tytuly);
    appman.clear();
    // The switch is stored on the interval rows, so a group without rows shows it off.
    CheckBox1->setChecked(false);
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from PLAN_WYL_AL where id_grupy= :GRUPA order by nr_wew"));
    q.ustawParametr(QStringLiteral("GRUPA"), grupa);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        // The last row read decides.
        CheckBox1->setChecked(q.pole(QStringLiteral("AKTYWNY")).toInt() == 1);
        WylaczenieWPlanie w;
        // The stored weekday becomes a date of the current week and just the time of day is taken
        // from DATAS; its date part, which Zapisz fills with day 0, carries no meaning.
        w.start = QDateTime(Data_Start.addDays(q.pole(QStringLiteral("DZIENS")).toInt()),
                            q.pole(QStringLiteral("DATAS")).toDateTime().time());
        w.koniec = QDateTime(Data_Start.addDays(q.pole(QStringLiteral("DZIENE")).toInt()),
                             q.pole(QStringLiteral("DATAE")).toDateTime().time());
        w.opis = q.pole(QStringLiteral("OPIS")).toString();
        appman.push_back(w);
    }
    q.zamknij();
    odswiez();
}

// The bound matters while odswiez runs: after a deletion the table still has its old rows, and its
// current row may point past the end of appman.
int TFGrafikWylaczen::Wybrane() const {
    const int r = ListaWylaczen->currentRow();
    return r >= 0 && r < int(appman.size()) ? r : -1;
}

// Changing the current row runs the list handler, which fills the edit fields.
void TFGrafikWylaczen::Wybierz(int i) { ListaWylaczen->setCurrentCell(i, 0); }

// Must follow each change of appman. It redraws the grid, rewrites the list and then selects a row
// again, so that the fields show the interval as it now stands.
void TFGrafikWylaczen::odswiez() {
    const int wybrane = Wybrane();
    // Resizing and refilling the list may move its current row; the flag keeps its handler from
    // reading a half-rebuilt state.
    wypelnianie_ = true;
    // This also drops the selection in the grid, so adding another interval needs a new cell to be
    // picked.
    JvTFDays1->clearContents();
    for (int k = 0; k < 7; ++k)
        for (int r = 0; r < WierszeDnia; ++r) {
            // Every cell needs an item: the painting below dereferences it, and DodajClick relies
            // on selectedItems, which lists no cell without one.
            auto* c = new QTableWidgetItem;
            c->setBackground(k >= 5 ? QColor(Qt::lightGray) : QColor(255, 255, 200));
            JvTFDays1->setItem(r, k, c);
        }
    for (const WylaczenieWPlanie& w : appman) {
        bool pierwsza = true;
        for (int k = 0; k < 7; ++k)
            for (int r = 0; r < WierszeDnia; ++r) {
                const qint64 t = msKomorki(Data_Start, r, k);
                // Skips cells that end by the interval's start or begin at its end or later. An
                // interval from 10:15 to 11:00 paints the 10:00 and 10:30 rows, while the 11:00
                // row stays free.
                if (t + 1800 * 1000 <= msPol(w.start) || t >= msPol(w.koniec)) continue;
                QTableWidgetItem* c = JvTFDays1->item(r, k);
                c->setBackground(QColor(255, 160, 122));
                // Columns are the outer loop and rows the inner one, so cells are met in time
                // order and the text lands in the earliest one.
                if (pierwsza) c->setText(w.opis);
                pierwsza = false;
            }
    }
    ListaWylaczen->setRowCount(int(appman.size()));
    const QString format = QStringLiteral("HH:mm");
    for (int i = 0; i < int(appman.size()); ++i) {
        const WylaczenieWPlanie& w = appman[i];
        ListaWylaczen->setItem(i, 0, new QTableWidgetItem(nazwaDnia(int(Data_Start.daysTo(w.start.date()))) +
                                                          QLatin1Char(' ') + w.start.time().toString(format)));
        ListaWylaczen->setItem(i, 1, new QTableWidgetItem(nazwaDnia(int(Data_Start.daysTo(w.koniec.date()))) +
                                                          QLatin1Char(' ') + w.koniec.time().toString(format)));
        ListaWylaczen->setItem(i, 2, new QTableWidgetItem(w.opis));
    }
    // Released before the selection below, whose handler has to fill the fields.
    wypelnianie_ = false;
    // Keeps the old row where it still exists. With three intervals, deleting the second leaves
    // row 1 selected, now the former third; deleting the third makes Wybrane return -1, and the
    // first row is selected.
    const int nowe = appman.empty() ? -1 : qMin(qMax(wybrane, 0), int(appman.size()) - 1);
    // Leaving the current cell first guarantees a change signal even if the same row is selected
    // again; otherwise the fields would keep their old contents.
    ListaWylaczen->setCurrentCell(-1, -1);
    // With an empty plan there may have been no current row to leave, and so no signal, which is
    // why the fields are disabled directly.
    if (nowe >= 0) ListaWylaczen->setCurrentCell(nowe, 0);
    else
        for (QWidget* w : std::initializer_list<QWidget*>{DzienOd, GodzOd, DzienDo, GodzDo, EditOpis}) w->setEnabled(false);
}

// Writes all the fields back at once. The dates are rebuilt from the day indexes within the shown
// week, so an end may come out before its start; WierszeWylaczenia gives that its meaning when the
// plan is saved.
void TFGrafikWylaczen::zmianaEdycji() {
    const int i = Wybrane();
    if (wypelnianie_ || i < 0) return;
    WylaczenieWPlanie& w = appman[i];
    w.start = QDateTime(Data_Start.addDays(DzienOd->currentIndex()), GodzOd->time());
    w.koniec = QDateTime(Data_Start.addDays(DzienDo->currentIndex()), GodzDo->time());
    w.opis = EditOpis->text();
    odswiez();
}

void TFGrafikWylaczen::DodajClick() {
    const QModelIndex c = JvTFDays1->currentIndex();
    if (!c.isValid() || JvTFDays1->selectedItems().isEmpty()) {
        PokazInfo(QStringLiteral("Wybierz dzień"));
        return;
    }
    WylaczenieWPlanie w;
    w.start = zMsPol(msKomorki(Data_Start, c.row(), c.column()));
    // Three hours from the start of the cell, counted in fields. From Sunday 23:00 this ends at
    // 02:00 on the Monday after the shown week, which becomes two rows when stored.
    w.koniec = zMsPol(msKomorki(Data_Start, c.row(), c.column()) + 3 * 3600 * 1000);
    w.opis = QStringLiteral("Wyłączony");
    appman.push_back(w);
    odswiez();
    // odswiez keeps the earlier selection, so the new interval, last in the vector, is selected
    // explicitly.
    Wybierz(int(appman.size()) - 1);
}

void TFGrafikWylaczen::UsunClick() {
    const int i = Wybrane();
    if (i < 0) return;
    appman.erase(appman.begin() + i);
    odswiez();
}

// Deletes the group's rows and inserts the current intervals within one transaction, reporting a
// database error by its result instead of an exception.
bool TFGrafikWylaczen::Zapisz() {
    TransakcjaBazy& t = DMbazy->IBTransactionEdit();
    try {
        // Work still open on the edit transaction is committed first, so that a rollback undoes
        // this replacement and nothing before it.
        if (t.aktywna()) t.commit();
        t.start();
        ZapytanieBazy usun(t, QStringLiteral("delete from PLAN_WYL_AL where ID_GRUPY= :ID_GRUPY"));
        usun.ustawParametr(QStringLiteral("ID_GRUPY"), nr_grupy);
        usun.wykonaj();
        ZapytanieBazy maks(t, QStringLiteral("select max(NR_WEW) as maks from PLAN_WYL_AL"));
        ZapytanieBazy wstaw(t, QStringLiteral("insert into PLAN_WYL_AL (NR_WEW,ID_GRUPY,AKTYWNY,DZIENS,DZIENE,DATAS,DATAE,OPIS) "
                                              "values (:NR_WEW,:ID_GRUPY,:AKTYWNY,:DZIENS,:DZIENE,:DATAS,:DATAE,:OPIS)"));
        // Written to each row of the plan. An empty plan has no row to carry it and is read back
        // as switched off.
        const int aktywny = CheckBox1->isChecked() ? 1 : 0;
        for (const WylaczenieWPlanie& w : appman)
            for (const WierszPlanu& r : WierszeWylaczenia(Data_Start, w)) {
                // Numbers are unique over the whole table, not per group. The maximum is read
                // again for each row, within the same transaction, so it includes the row just
                // inserted: after 41 come 42 and 43, and an empty table starts at 1.
                maks.otworz();
                const int nr = maks.pole(0).isNull() ? 1 : maks.pole(0).toInt() + 1;
                maks.zamknij();
                wstaw.ustawParametr(QStringLiteral("NR_WEW"), nr);
                wstaw.ustawParametr(QStringLiteral("ID_GRUPY"), nr_grupy);
                wstaw.ustawParametr(QStringLiteral("AKTYWNY"), aktywny);
                wstaw.ustawParametr(QStringLiteral("DZIENS"), r.dzienS);
                wstaw.ustawParametr(QStringLiteral("DZIENE"), r.dzienE);
                wstaw.ustawParametr(QStringLiteral("DATAS"), czasDnia(r.od));
                wstaw.ustawParametr(QStringLiteral("DATAE"), czasDnia(r.do_));
                wstaw.ustawParametr(QStringLiteral("OPIS"), r.opis.left(200));
                wstaw.wykonaj();
            }
        t.commit();
        return true;
    } catch (const BladBazy& e) {
        // Rolled back before logging, so trouble with the log cannot leave the transaction open;
        // an exception from the log is swallowed and the result stays false.
        t.wycofajPoBledzie();
        try {
            LogSystem(LiniaLogu(QStringLiteral("Plan wyłączeń grupy %1 nie zapisany: %2").arg(nr_grupy).arg(e.komunikat())));
        } catch (const std::exception&) {
        }
        return false;
    }
}

void TFGrafikWylaczen::OKClick() {
    Zapisz();
    accept();
}

void PokazPlanowanieWylaczen(int nr_grupy) {
    TFGrafikWylaczen okno;
    okno.Wczytaj(nr_grupy);
    okno.setWindowState(Qt::WindowMaximized);
    WykonajModalnie(okno);
}

// ---------------------------------------------------------------- planned switch-off of a sensor

Tfplanowanewylaczenie::Tfplanowanewylaczenie(QWidget* rodzic) : TFWybor(rodzic) {
    setWindowTitle(QStringLiteral("Planowane wyłączenie czujnika"));
    LabelNazwa = new QLabel(this);
    LabelNazwa->setAlignment(Qt::AlignCenter);
    MemoOpis = new QPlainTextEdit(this);
    MemoOpis->setFixedHeight(80);
    // The name goes on top, which moves the first part of the inherited layout to position 1; the
    // description goes in after it at position 2.
    if (auto* u = qobject_cast<QVBoxLayout*>(layout())) {
        u->insertWidget(0, LabelNazwa);
        u->insertWidget(2, MemoOpis);
    }
    connect(MemoOpis, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MemoOpis->toPlainText();
        // Setting the text fires textChanged again, but the second pass finds exactly 200
        // characters and stops. Text pasted in is cut the same way as typed text.
        if (t.size() > 200) MemoOpis->setPlainText(t.left(200));
    });
}

QDateTime DoMinuty(const QDateTime& t) { return ZakresDat::doMinuty(t); }

bool PokazPlanowaneWylaczenie(QDateTime& start, QDateTime& koniec, const QString& nazwa, QString& opis) {
    start = DoMinuty(start);
    koniec = DoMinuty(koniec);
    Tfplanowanewylaczenie okno;
    okno.LabelNazwa->setText(nazwa);
    okno.UstawZakres(start, koniec);
    okno.MemoOpis->setPlainText(opis);
    // The size has to be settled before centring, which depends on it.
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    start = okno.Od();
    koniec = okno.Do();
    opis = okno.MemoOpis->toPlainText();
    return true;
}

void PlanowaneWylaczenieCzujnika(int nr, const QString& nazwa, bool zapisywacHACCP) {
    // Read once, so that the proposal, the test for a past window and the book entry use the same
    // moment.
    const QDateTime teraz = Zegar::teraz();
    QDateTime start = teraz, koniec = teraz.addSecs(60 * 60);
    QString opis;
    {
        // An empty column or day 0 stands for "not set".
        const auto ustawiona = [](const QVariant& v) {
            return !v.isNull() && v.toDateTime().isValid() && v.toDateTime().date() > QDate(1899, 12, 30);
        };
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
        // The query object is shared and may still be open from an earlier use; it is closed
        // before its parameter changes.
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nr);
        q.otworz();
        if (!q.eof()) {
            const QVariant s = q.pole(QStringLiteral("WYLACZENIE_START"));
            const QVariant k = q.pole(QStringLiteral("WYLACZENIE_KONIEC"));
            // Start and end are taken over separately; one that is not set keeps its default of
            // now or an hour from now.
            if (ustawiona(s)) start = s.toDateTime();
            if (ustawiona(k)) koniec = k.toDateTime();
            opis = q.pole(QStringLiteral("OPIS_WYLACZENIE")).toString();
        }
        q.zamknij();
    }
    // At 12:00 a stored window of 08:00 to 10:00 is over, so 12:00 to 13:00 is proposed with no
    // description. A window of 11:00 to 14:00 is still running and is offered unchanged.
    if (teraz >= koniec) {
        start = teraz;
        koniec = teraz.addSecs(60 * 60);
        opis.clear();
    }
    if (!PokazPlanowaneWylaczenie(start, koniec, nazwa, opis)) return;
    ZapytanieBazy& z = dmbazy2->zapytanie(QStringLiteral("qUstawplanowanewylaczenie"));
    z.ustawParametr(QStringLiteral("WYLACZENIE_START"), start);
    z.ustawParametr(QStringLiteral("WYLACZENIE_KONIEC"), koniec);
    z.ustawParametr(QStringLiteral("OPIS_WYLACZENIE"), opis);
    z.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
    DMbazy->WykonajZapis(z);
    if (!zapisywacHACCP) return;
    TDaneKsiegaHACCP k;
    k.nr_wew = -1;
    // The moment the command was started, not the start of the switch-off, which goes into
    // datastart.
    k.data = teraz;
    k.datastart = start;
    k.opis = opis;
    k.usterka = QStringLiteral("Planowane wyłączenie alarmów: ") + nazwa + QStringLiteral(" : ") +
                FormatWyswietlania::dataCzas(start) + QStringLiteral(" -> ") + FormatWyswietlania::dataCzas(koniec);
    k.typ = nr;
    k.wprowadzil = Wspolne::NazwaUzytkownika;
    dmbazy2->ZapiszKsiegeHACCP(k);
}
