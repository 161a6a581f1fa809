/*
 * Rebuilds the sample times of a sensor's downloaded radio pages by counting back minute by minute
 * from a stored reference time, then deletes the readings and alarms from a chosen moment on and
 * stores the pages anew. Chronologizuj does this in two halves: a read transaction gathers the
 * page rows, page file, settings and reference time, and the new times are laid out in memory; an
 * edit transaction then deletes and rewrites. A refusal therefore comes before any change. Pages
 * stay ordered newest first through both halves, since each page takes its time from the newer
 * one. The dialog only supplies the day, shows progress and turns the result into a message.
 */
#include "fchrono.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "klepsydra.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "stronaradio.h"
#include "wspolne.h"
#include "zapisyradiowe.h"
#include "zegar.h"
#include "zmianyodczytow.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {
// Length in bytes, after conversion from hex, that a page line must have; CzytajStrony passes over
// lines of another length.
constexpr int DlugoscLiniiStrony = 540;

// One page ready to store. pominac runs parallel to probki and has the same size; true marks a
// sample at the start of the page that lies before the page's first point on the interval grid.
struct StronaDoZapisu {
    int nr_strony = 0;
    TabelaDanych probki;
    std::vector<bool> pominac;
};

// A stored zero date-time (or none) means the memory has no reference time yet.
bool CzasUstawiony(const QVariant& v) {
    // The year test catches a zero date that the database returns as a valid date-time: one
    // falling in 1899, for example, counts as not set.
    if (v.isNull()) return false;
    const QDateTime c = v.toDateTime();
    return c.isValid() && c.date().year() > 1900;
}

// Cuts seconds and milliseconds off without rounding: 12:00:59 gives 12:00. A caller that wants a
// time just under the minute to count as the next one has to add to it first.
QDateTime DoMinuty(const QDateTime& c) {
    return QDateTime(c.date(), QTime(c.time().hour(), c.time().minute()), c.timeSpec());
}

// The time of the page's first sample written into its header, in the header's own layout.
void WpiszCzasNaglowka(QByteArray& linia, const QDateTime& c) {
    // Header bytes are counted from PoczatekStronyWPliku, not from the start of the line, so the
    // line must reach at least six bytes past that point.
    auto b = [&linia](int i) -> char& { return linia[PoczatekStronyWPliku + i]; };
    const int g = c.time().hour(), d = c.date().day(), m = c.date().month(), r = c.date().year() - 2000,
              mi = c.time().minute();
    // The top bit of header byte 5 tells the packed layout from the plain one, unless the global
    // switch forces the plain one. Byte 5 itself is not written here, so the page keeps its layout
    // mark.
    const bool nowy = (uint8_t(b(5)) & 0x80) && !OnlyOLdCompressionRadio.load();
    if (!nowy) {
        b(0) = char(g);
        b(1) = char(d);
        b(2) = char(m);
        b(3) = char(r);
        b(4) = char(mi);
    } else {
        // The fields share bytes: 2024-05-17 13:42 gives 24, then 0x58 (month 5, upper bits of day
        // 17), then 0xB6 (lowest day bit, hour 13, upper bits of minute 42), then 0xA in the high
        // half of byte 4. The low half of byte 4 is not part of the time and must be kept.
        b(1) = char(r);
        b(2) = char((m << 4) | (d >> 1));
        b(3) = char(((d & 1) << 7) | (g << 2) | (mi >> 4));
        b(4) = char(((mi & 0x0F) << 4) | (uint8_t(b(4)) & 0x0F));
    }
}

// The page file in pairs of lines: every distinct copy of each page numbered from `od` on, in file
// order. A page is in the file more than once when it was downloaded again, or when lines of another
// sensor were left under the same key.
std::map<int, std::vector<QByteArray>> CzytajStrony(qint64 klucz, int od) {
    std::map<int, std::vector<QByteArray>> strony;
    QFile f(FolderProgramu::plik(QStringLiteral("data/") + PlikStronDanych(klucz)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return strony;
    QTextStream s(&f);
    while (!s.atEnd()) {
        const QString linia = s.readLine();
        // The second line of the pair is read only to stay in step; without this the next round
        // would take it for a page.
        s.readLine();
        const QByteArray bajty = HexNaBajty(linia, DlugoscLiniiStrony);
        if (bajty.size() != DlugoscLiniiStrony) continue;
        InfoStronyRadio info;
        // Set beforehand so that a header which yields no number falls below `od` and is dropped.
        info.nr_strony = -1;
        if (DekodujStroneRadio(bajty, nullptr, PoczatekStronyWPliku, info, 0, 0, true) == 1) continue;
        if (info.nr_strony < od) continue;
        std::vector<QByteArray>& kopie = strony[info.nr_strony];
        // Identical copies are merged, so a page downloaded twice with the same bytes still counts
        // as a single copy and needs no choice between copies later.
        if (std::find(kopie.begin(), kopie.end(), bajty) == kopie.end()) kopie.push_back(bajty);
    }
    return strony;
}

// The first and last sample time of the sensor's STRONY row of each downloaded page (a faulty page's
// mark included), by page number.
std::map<int, std::pair<QDateTime, QDateTime>> WierszeStron(TransakcjaBazy& tr, qint64 klucz) {
    std::map<int, std::pair<QDateTime, QDateTime>> wiersze;
    ZapytanieBazy q(tr, QStringLiteral("select nr_strony, czas_od, czas_do from strony where nr_czujnika = :nr and "
                                       "nr_strony > 0"));
    // Page rows are stored under the page key, not under the sensor's own number. The condition
    // nr_strony > 0 keeps out the row numbered -1, which holds the reference time.
    q.ustawParametr(QStringLiteral("nr"), klucz);
    for (q.otworz(); !q.eof(); q.nastepny()) wiersze[q.pole(0).toInt()] = {q.pole(1).toDateTime(), q.pole(2).toDateTime()};
    return wiersze;
}

// Compares date and clock time separately, so a differing time specification does not matter. Two
// invalid times do not count as equal.
bool TaSamaChwila(const QDateTime& a, const QDateTime& b) {
    return a.isValid() && b.isValid() && a.date() == b.date() && a.time() == b.time();
}

// Of several copies of a page, the one the sensor's own row describes: decoded with its own header,
// its first and last sample fall on the row's times (the last such copy). None: nullptr.
const QByteArray* KopiaWiersza(const std::vector<QByteArray>& kopie, const std::pair<QDateTime, QDateTime>& wiersz) {
    // Points into `kopie`, so the result is usable only while that vector lives and is not
    // changed.
    const QByteArray* wybrana = nullptr;
    for (const QByteArray& k : kopie) {
        TabelaDanych probki;
        InfoStronyRadio info;
        // Offsets are passed as zero because only the sample times are compared here.
        if (DekodujStroneRadio(k, &probki, PoczatekStronyWPliku, info, 0, 0, false) != 0 || probki.empty()) continue;
        if (TaSamaChwila(probki.front().czas, wiersz.first) && TaSamaChwila(probki.back().czas, wiersz.second))
            wybrana = &k;
    }
    return wybrana;
}

// Finds the page to begin with: the latest one that starts before `start`, as it may hold samples
// from that moment on. With pages 1, 2 and 3 starting on the 1st, 5th and 9th, a start on the 7th
// gives page 2. When none starts earlier the lowest page number is taken, and 0 means the sensor
// has no page rows.
int PierwszaStrona(TransakcjaBazy& tr, qint64 klucz, const QDateTime& start) {
    ZapytanieBazy q(tr, QStringLiteral("select first 1 nr_strony from strony where nr_czujnika = :nr_czujnika and "
                                       "czas_od<:czas and nr_strony > 0 order by czas_od desc"));
    q.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
    q.ustawParametr(QStringLiteral("czas"), start);
    q.otworz();
    int nr = q.eof() ? 0 : q.pole(0).toInt();
    q.zamknij();
    if (nr > 0) return nr;
    ZapytanieBazy m(tr, QStringLiteral("select min(nr_strony) as nr_strony from strony where nr_czujnika = :nr and "
                                       "nr_strony>0"));
    m.ustawParametr(QStringLiteral("nr"), klucz);
    m.otworz();
    nr = m.eof() ? 0 : m.pole(0).toInt();
    m.zamknij();
    return nr;
}
}  // namespace

// Two numbers run through this function: nr_czujnika keys the readings and alarms, klucz the page
// rows and the page file. A database error in either half gives BladZapisu. postep may be empty;
// it is called while the edit transaction is still open.
WynikChronologizacji Chronologizuj(PolaczenieBazy& baza, int nr_czujnika, const QDateTime& start,
                                   const std::function<void(int)>& postep) {
    std::vector<StronaDoZapisu> strony;
    UstawieniaZapisuRadiowego u;
    qint64 klucz = 0;
    try {
        TransakcjaBazy odczyt(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        int ofsetT = 0, ofsetW = 0;
        {
            ZapytanieBazy q(odczyt, QStringLiteral("select TYP_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, OFSETTEMP, "
                                                   "OFSETWILG from CZUJNIKI where nr_czujnika= :nr"));
            q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
            q.otworz();
            if (q.eof()) return WynikChronologizacji::BrakCzujnika;
            const int typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
            klucz = KluczStron(typ, q.pole(QStringLiteral("NR_CENTRALKI")).toInt(),
                               q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt());
            // Zero means that the type gave no page key; the key is then made from the controller
            // number and the place in the controller alone.
            if (klucz == 0)
                klucz = KluczStronCzujnika(q.pole(QStringLiteral("NR_CENTRALKI")).toInt(),
                                           q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt());
            ofsetT = q.pole(QStringLiteral("OFSETTEMP")).toInt();
            ofsetW = q.pole(QStringLiteral("OFSETWILG")).toInt();
            q.zamknij();
        }
        const int nr_strony = PierwszaStrona(odczyt, klucz, start);
        // Only pages the sensor itself downloaded count: a page without its row (lines planted under
        // the key, or left by a sensor that was here before) feeds nothing, and of several copies of
        // a page the one its row describes is taken.
        const auto wiersze = WierszeStron(odczyt, klucz);
        std::map<int, QByteArray> wczytane;
        for (const auto& [p, kopie] : CzytajStrony(klucz, nr_strony)) {
            const auto w = wiersze.find(p);
            if (w == wiersze.end()) continue;
            // A single copy is taken as it is; only several differing copies are compared with the
            // row. If none of them matches, the run is refused rather than a copy guessed.
            const QByteArray* kopia = kopie.size() == 1 ? &kopie.front() : KopiaWiersza(kopie, w->second);
            if (!kopia) return WynikChronologizacji::BrakKompletnychDanych;
            wczytane.emplace(p, *kopia);
        }
        if (wczytane.empty() || !wczytane.count(nr_strony)) return WynikChronologizacji::BrakKompletnychDanych;
        const int maks_strona = wczytane.rbegin()->first;
        // A gap would shift all older pages, because each page's time is counted from the newer
        // one: with pages 5, 6 and 8 in hand, the missing 7 stops the run. The check also
        // guarantees that the lookups in the loop below find their page.
        for (int p = nr_strony; p <= maks_strona; ++p)
            if (!wczytane.count(p)) return WynikChronologizacji::BrakKompletnychDanych;

        if (!CzytajUstawieniaZapisuRadiowego(odczyt, nr_czujnika, u)) return WynikChronologizacji::BrakCzujnika;
        // Samples are laid on the interval grid; without an interval there is none.
        if (u.coIle <= 0) return WynikChronologizacji::BrakOdstepu;

        QDateTime o;
        {
            // The reference time is kept in the same table as the pages, as CZAS_OD of the row
            // numbered -1.
            ZapytanieBazy q(odczyt, QStringLiteral("select CZAS_OD from strony where nr_czujnika = :nr_czujnika and  "
                                                   "nr_strony = :nr_strony"));
            q.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
            q.ustawParametr(QStringLiteral("nr_strony"), -1);
            q.otworz();
            const bool jest = !q.eof() && CzasUstawiony(q.pole(0));
            if (jest) o = q.pole(0).toDateTime();
            q.zamknij();
            if (!jest) return WynikChronologizacji::BrakCzasuOdniesienia;
        }
        odczyt.commit();

        // Newest page first, walking back from the reference time; a page's newest sample falls on
        // the minute of the oldest sample of the page after it (the key keeps one of the two).
        QDateTime g;
        for (int p = maks_strona; p >= nr_strony; --p) {
            QByteArray linia = wczytane[p];
            // The line is a copy, so the page as read stays unchanged. The times the decoder
            // derives from this header are all replaced in the loop below.
            WpiszCzasNaglowka(linia, o.addSecs(60));
            StronaDoZapisu s;
            s.nr_strony = p;
            InfoStronyRadio info;
            if (DekodujStroneRadio(linia, &s.probki, PoczatekStronyWPliku, info, ofsetT, ofsetW, false) != 0 ||
                s.probki.empty())
                return WynikChronologizacji::BrakKompletnychDanych;
            for (auto w = s.probki.rbegin(); w != s.probki.rend(); ++w) {
                // The added second lifts a time just under a minute, such as 11:59:59, to 12:00
                // before the seconds are cut. From a reference of 12:00, three samples get 12:00,
                // 11:59 and 11:58.
                w->czas = DoMinuty(o.addSecs(1));
                o = w->czas.addSecs(-60);
            }
            // Takes back the last step of the loop, so that `o` is again the time of this page's
            // oldest sample (11:58, not 11:57), where the next older page ends.
            o = o.addSecs(60);
            // Set once, from the oldest sample of the newest page; the grid for all pages is
            // counted from this point.
            if (!g.isValid()) g = o;
            s.pominac.assign(s.probki.size(), false);
            for (size_t i = 0; i < s.probki.size(); ++i) {
                // Minutes from the grid origin, negative for older pages. With an interval of 15
                // and the origin at 11:58, a page starting at 11:30 gives -28; the first multiple
                // is -15 at 11:43, so the 13 samples from 11:30 to 11:42 are marked. The loop
                // stops there and later samples stay unmarked.
                const qint64 n = qint64(std::nearbyint(double(g.msecsTo(s.probki[i].czas)) / 60000.0));
                if (n % u.coIle == 0) break;
                s.pominac[i] = true;
            }
            strony.push_back(std::move(s));
        }
    } catch (const BladBazy&) {
        return WynikChronologizacji::BladZapisu;
    }

    // Declared outside the try block so that the handler can still roll it back. Deleting and
    // rewriting share this one transaction; split in two, a failure between them would lose the
    // old readings.
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Edycja);
    try {
        tr.start();
        // The old rows must go first: the samples get new times, and readings under the old ones
        // would otherwise remain beside them.
        for (const char* sql : {"delete from odczyty where nr_czujnika = :NR_CZUJNIKA and czas_odczytu >= :OD",
                                "delete from alarmy where nr_czujnika = :NR_CZUJNIKA and czas_alarmu >= :OD"}) {
            ZapytanieBazy q(tr, QString::fromLatin1(sql));
            q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr_czujnika);
            q.ustawParametr(QStringLiteral("OD"), start);
            q.wykonaj();
        }
        ZmianyOdczytow::ZanotujOd(tr, nr_czujnika, start);
        ZapisStronyRadiowej zapis(tr);
        // The list runs from newest to oldest, hence the oldest page at the back. It cannot be
        // empty, as the first page was required above.
        const int pierwsza = strony.back().nr_strony, ostatnia = strony.front().nr_strony;
        for (const StronaDoZapisu& s : strony) {
            zapis.Zapisz(nr_czujnika, klucz, s.nr_strony, u, s.probki, s.pominac);
            // Progress grows as page numbers fall: for pages 10 to 14, page 14 reports 0, page 12
            // reports 50 and page 10 reports 100. A single page reports nothing, since the
            // division would be by zero.
            if (postep && ostatnia != pierwsza)
                postep(int(std::lround(double(ostatnia - s.nr_strony) / double(ostatnia - pierwsza) * 100.0)));
        }
        tr.commit();
    } catch (const BladBazy&) {
        tr.wycofajPoBledzie();
        return WynikChronologizacji::BladZapisu;
    }
    return WynikChronologizacji::Sukces;
}

TfChrono::TfChrono(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Chronologizacja"));
    auto* uklad = new QVBoxLayout(this);
    LabelNumer = new QLabel(this);
    uklad->addWidget(LabelNumer);
    uklad->addWidget(new QLabel(QStringLiteral("Data od której wykonać chronologizację:"), this));
    DataOd = new QDateTimeEdit(this);
    DataOd->setCalendarPopup(true);
    DataOd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Only the date of this value counts; StartClick drops the time of day.
    DataOd->setDateTime(Zegar::teraz().addDays(-30));
    uklad->addWidget(DataOd);
    Gauge1 = new QProgressBar(this);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    uklad->addWidget(Gauge1);
    auto* przyciski = new QHBoxLayout;
    ButtonStart = new QPushButton(QStringLiteral("Start"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    przyciski->addWidget(ButtonStart);
    przyciski->addWidget(ButtonZamknij);
    uklad->addLayout(przyciski);
    connect(ButtonStart, &QPushButton::clicked, this, &TfChrono::StartClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs the whole job for the day in the date field, which replaces the value `start` held before.
// The dialog closes after one run whatever the result, so another attempt means opening it again.
void TfChrono::StartClick() {
    // The chosen day from its start.
    start = QDateTime(DataOd->date(), QTime(0, 0));
    setEnabled(false);
    // Preset to failure, so that a missing database module is reported as an unsuccessful run.
    WynikChronologizacji w = WynikChronologizacji::BladZapisu;
    if (DMbazy)
        w = PodKlepsydra([&] {
            return Chronologizuj(DMbazy->IBDatabase1, nr_czujnika, start, [this](int p) { Gauge1->setValue(p); });
        });
    switch (w) {
    case WynikChronologizacji::Sukces:
        PokazInfo(QStringLiteral("Chronologizacja zakończona sukcesem"));
        break;
    case WynikChronologizacji::BrakKompletnychDanych:
        PokazInfo(QStringLiteral("Nie można dokonać chronologizacji - brak kompletnych danych"));
        break;
    case WynikChronologizacji::BrakOdstepu:
        PokazInfo(QStringLiteral("Nie można dokonać chronologizacji - czujnik nie ma ustawionego odstępu rejestracji"));
        break;
    case WynikChronologizacji::BrakCzasuOdniesienia:
    case WynikChronologizacji::BrakCzujnika:
        // Nothing was changed; the memory has not been read yet.
        break;
    case WynikChronologizacji::BladZapisu:
        PokazInfo(QStringLiteral("Chronologizacja nie powiodła się - dane czujnika nie zostały zmienione"));
        break;
    }
    Gauge1->setValue(0);
    setEnabled(true);
    accept();
}

// Opens the dialog for one sensor and returns when it is closed. The window is owned here, so its
// fields cannot be read afterwards, and the caller gets no result.
void PokazChronologizacje(int nr_czujnika, int nr_w_centralce, const QDateTime& start, const QDateTime& koniec) {
    auto okno = std::make_unique<TfChrono>();
    okno->nr_czujnika = nr_czujnika;
    okno->nr_w_centralce = nr_w_centralce;
    okno->start = start;
    okno->koniec = koniec;
    okno->LabelNumer->setText(QStringLiteral("Numer czujnika: ") + QString::number(nr_czujnika));
    WykonajModalnie(*okno);
}
