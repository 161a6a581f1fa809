/*
 * Lists the alarm areas of chosen sensors for a period and lets the user edit the description of
 * one area. PokazObszaryAlarmowe builds the list window, has Ustaw compose its SQL and runs it
 * modally; the buttons pass the current row's sensor number and times on to the description
 * editor, the readings list or the chart. The editor finds its row by sensor number and start
 * time, plus the archive number when the archive flag is set, both for loading and for saving. The
 * same flag switches each window between the live and the archive query.
 */
#include "obszaryalarmowe.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "listarejestracji.h"
#include "oknoedycji.h"
#include "pomoc.h"
#include "pomocnicze.h"
#include "uslugilist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Keeps the memo within n stored characters by cutting from the end after a change. With n = 500,
// a text of 499 characters including one line break counts as 500 and stays; one more letter makes
// 501 and the last character is dropped.
void ograniczDlugosc(QPlainTextEdit* memo, int n) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, n] {
        // Stored with CR LF line breaks: a break counts twice.
        QString t = memo->toPlainText();
        // This return also ends the recursion: setPlainText below fires textChanged again, and the
        // shortened text then passes this test.
        if (t.size() + t.count(QLatin1Char('\n')) <= n) return;
        while (t.size() + t.count(QLatin1Char('\n')) > n) t.chop(1);
        memo->setPlainText(t);
    });
}
}  // namespace

TFListaObszarow::TFListaObszarow(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Obszary alarmowe"));
    Editpolekluczowe.clear();
    MemoPolaDoWyszukiwania.clear();
    Panel2->hide();
    btnszczegoly->hide();
    btnEdycja = dodajPrzycisk(QStringLiteral("Edycja opisu"), [this] { EdycjaClick(); });
    btnRejestracje = dodajPrzycisk(QStringLiteral("Wykaz rejestracji w obszarze alarmowym"), [this] { RejestracjeClick(); });
    btnWykres = dodajPrzycisk(QStringLiteral("Wykres"), [this] { WykresClick(); });
    btnWydruk = dodajPrzycisk(QStringLiteral("Wydruk obszaru"), [] {});
    // Descriptions are not edited in archive mode. EdycjaClick repeats the test, so a call that
    // does not come from the button is refused too.
    btnEdycja->setVisible(!UslugiList::TrybArchiwum());
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);

    ukladSzczegolow()->addWidget(new QLabel(QStringLiteral("Opis obszaru alarmowego"), PanelSzczegoly));
    MemoOpis = new QPlainTextEdit(PanelSzczegoly);
    MemoOpis->setObjectName(QStringLiteral("MemoOpis"));
    MemoOpis->setReadOnly(true);
    ukladSzczegolow()->addWidget(MemoOpis);
    // The toggle button is hidden above, so the panel has to be opened from code for the
    // description to be seen.
    btnszczegoly->setChecked(true);
    PokazSzczegoly(true);
    connect(this, &TFCustomForm1::zmianaWiersza, this,
            [this] { MemoOpis->setPlainText(TekstEtykiety(pole(QStringLiteral("OPIS")).toString())); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // The last entry of each column refers to the aliases c and o, so both queries composed in
    // Ustaw must keep these aliases.
    qryGrid->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Czujnik"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("c.nazwa")},
                           {QStringLiteral("NR_CZUJNIKA"), QStringLiteral("NR_CZUJNIKA"), {}, Qt::AlignRight | Qt::AlignVCenter,
                            QStringLiteral("o.nr_czujnika")},
                           {QStringLiteral("CZAS_START"), QStringLiteral("Początek obszaru"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("o.czas_start")},
                           {QStringLiteral("CZAS_KONIEC"), QStringLiteral("Koniec obszaru"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("o.czas_koniec")},
                           {QStringLiteral("OPIS"), QStringLiteral("Opsi"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("o.opis")}});
    resize(760, 480);
}

// Composes the query text and sets its parameters but does not open the query, so it has to run
// before the window is shown.
void TFListaObszarow::Ustaw(const QStringList& czujniki, int archiwum, bool arch, const QDateTime& od,
                            const QDateTime& do_) {
    FNrArch = archiwum;
    FArch = arch;
    Fdata_od = od;
    Fdata_do = do_;
    // The bounds are inclusive. For a period of 10:00 to 12:00, an area of 9:00 to 10:30 meets the
    // first condition, 11:00 to 13:00 the second and 9:00 to 13:00 the third, while 8:00 to 9:00
    // meets none.
    const QString okres = QStringLiteral(
        "( (o.czas_koniec>= :dataod and o.czas_koniec<= :datado ) or (o.czas_start>= :dataod and o.czas_start<= :datado)  "
        "or (o.czas_start<= :dataod and o.czas_koniec>= :datado) )");
    if (arch) {
        // Both tables are limited to the same archive. Without the condition on c, an area would
        // be joined with the sensor of that number from other archives too and be listed more than
        // once.
        ZapytanieWyjsciowe = QStringLiteral(
                                 "select c.nazwa,o.* from obszaryal_arch o, czujniki_arch c  where o.id_archiwum = :ARCH and "
                                 "c.id_archiwum = :ARCH and c.nr_czujnika=o.nr_czujnika and ") +
                             okres;
        // Only the archive text contains :ARCH, so the parameter is set in this branch alone.
        qryGrid->ustawParametr(QStringLiteral("ARCH"), archiwum);
    } else {
        ZapytanieWyjsciowe = QStringLiteral("select c.nazwa,o.* from obszaryal o, czujniki c  where c.nr_czujnika=o.nr_czujnika and ") + okres;
    }
    // Both texts already end in a condition, so the choice of sensors can be joined on with a
    // plain "and".
    ZapytanieWyjsciowe += QStringLiteral(" and ") +
                          PomocList::WarunekNumerow(QStringLiteral("o.nr_czujnika"), QStringLiteral("NR"),
                                                    PomocList::Numery(czujniki), *qryGrid);
    frazaWhere.clear();
    frazaorder = QStringLiteral("  order by o.nr_czujnika,o.czas_start");
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
}

void TFListaObszarow::EdycjaClick() {
    if (UslugiList::TrybArchiwum()) return;
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_CZUJNIKA")));
    // A null number reads as 0, so nothing opens without a sensor number; sensor 0 is refused as
    // well.
    if (nr < 1) return;
    // The area is found by its stored start, also one in the hour the clock skips in spring.
    PokazOpisObszaru(nr, FNrArch, FArch, polaCzasu(QStringLiteral("CZAS_START")));
    // The editor returns no result, so the list is read again even after a cancelled edit.
    OdswiezSQl();
}

void TFListaObszarow::RejestracjeClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_CZUJNIKA")));
    if (nr <= 0) return;
    // The readings are bounded by the area's own start and end, not by the period chosen for the
    // list.
    PokazRejestracje({QString::number(nr)}, FNrArch, FArch, pole(QStringLiteral("CZAS_START")).toDateTime(),
                     pole(QStringLiteral("CZAS_KONIEC")).toDateTime());
}

void TFListaObszarow::WykresClick() {
    const int nr = PomocPowiadomien::Numer(pole(QStringLiteral("NR_CZUJNIKA")));
    if (nr < 1) return;
    UslugiList::PokazOknoWykresu(nr, 100, FNrArch, pole(QStringLiteral("CZAS_START")).toDateTime(),
                                 pole(QStringLiteral("CZAS_KONIEC")).toDateTime(), FArch);
}

void TFListaObszarow::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_F1) {
        PokazPomoc(QStringLiteral("sundrel.chm::/obszaryalarmowe.html"));
        return;
    }
    TFCustomForm1::keyPressEvent(zdarzenie);
}

void PokazObszaryAlarmowe(QStringList czujniki, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_) {
    // An empty list becomes the single number 0, so the sensor condition has a number to work
    // with. The list is a copy, and the caller's own stays empty.
    if (czujniki.isEmpty()) czujniki << QStringLiteral("0");
    TFListaObszarow okno;
    okno.Ustaw(czujniki, archiwum, arch, od, do_);
    WykonajModalnie(okno);
}

TFOpisObszaru::TFOpisObszaru(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Opis obszaru alarmowego"));
    auto* uklad = new QVBoxLayout(this);
    LabelCzujnik = new QLabel(this);
    LabelOd = new QLabel(this);
    LabelDo = new QLabel(this);
    uklad->addWidget(LabelCzujnik);
    uklad->addWidget(LabelOd);
    uklad->addWidget(LabelDo);
    MemoOpis = new QPlainTextEdit(this);
    MemoOpis->setObjectName(QStringLiteral("MemoOpis"));
    // Connected before Wczytaj fills the memo, so the limit applies to loaded text as well as to
    // typing.
    ograniczDlugosc(MemoOpis, 500);
    uklad->addWidget(MemoOpis, 1);
    auto* dol = new QHBoxLayout;
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addStretch();
    dol->addWidget(btnZapisz);
    dol->addWidget(btnAnuluj);
    uklad->addLayout(dol);
    connect(btnZapisz, &QPushButton::clicked, this, [this] { ZapiszClick(); });
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 300);
}

// Fills the labels and the memo from the area's row. The sensor number, start time and archive
// fields must be set first, as they form the key; when no row matches, the labels and the memo
// keep their contents.
void TFOpisObszaru::Wczytaj() {
    ZapytanieBazy& q = dmbazy2->zapytanie(FArch ? QStringLiteral("qObszarArch") : QStringLiteral("qObszar"));
    // The query is obtained by name from dmbazy2 and is not owned by this dialog, so it is closed
    // before the new parameters are set and again after reading.
    q.zamknij();
    if (FArch) q.ustawParametr(QStringLiteral("id_archiwum"), FnrArch);
    q.ustawParametr(QStringLiteral("nr_czujnika"), nrC);
    q.ustawParametr(QStringLiteral("czas_start"), czasS);
    q.otworz();
    if (!q.eof()) {
        LabelCzujnik->setText(QStringLiteral("Czujnik: ") + q.pole(QStringLiteral("NAZWA")).toString());
        LabelOd->setText(QStringLiteral("Obszar od: ") + FormatWyswietlania::dataCzas(q.polaCzasu(QStringLiteral("CZAS_START"))));
        LabelDo->setText(QStringLiteral("Obszar do: ") + FormatWyswietlania::dataCzas(q.polaCzasu(QStringLiteral("CZAS_KONIEC"))));
        MemoOpis->setPlainText(TekstEtykiety(q.pole(QStringLiteral("OPIS")).toString()));
    }
    q.zamknij();
}

// Writes to the row with the key Wczytaj used and closes only on success. A failure can arrive as
// false with an error object, as false without one or as a thrown BladBazy; all three lead to the
// message at the end, with empty brackets in the second case.
void TFOpisObszaru::ZapiszClick() {
    QString powod;
    try {
        ZapytanieBazy& q = dmbazy2->zapytanie(FArch ? QStringLiteral("qZapiszZmianyObszaruArch")
                                                   : QStringLiteral("qZapiszZmianyObszaru"));
        QString opis = MemoOpis->toPlainText();
        // The memo separates lines with a single character. Two letters on separate lines grow
        // here from 3 characters to 4, which is how the length limit counts them.
        opis.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        q.ustawParametr(QStringLiteral("opis"), opis);
        if (FArch) q.ustawParametr(QStringLiteral("id_archiwum"), FnrArch);
        q.ustawParametr(QStringLiteral("nr_czujnika"), nrC);
        q.ustawParametr(QStringLiteral("czas_start"), czasS);
        std::unique_ptr<BladBazy> blad;
        if (WykonajZapisZBledem(q, blad)) {
            accept();
            return;
        }
        powod = blad ? blad->komunikat() : QString();
    } catch (const BladBazy& e) {
        powod = e.komunikat();
    }
    // The window stays with the text as entered.
    PokazInfo(QStringLiteral("Nie udało się zapisać opisu obszaru w bazie danych (%1)").arg(powod));
}

void PokazOpisObszaru(int nr, int archiwum, bool arch, const QDateTime& start) {
    TFOpisObszaru okno;
    okno.nrC = nr;
    okno.FnrArch = archiwum;
    okno.FArch = arch;
    okno.czasS = start;
    okno.Wczytaj();
    WysrodkujNaEkranie(okno);
    WykonajModalnie(okno);
}
