/*
 * Turns a filled table of group readings into a banded page printout, a tab-separated text or an
 * XML document. A job function makes a local TFwydrukGrupy, has WypelnijDanymi read the table,
 * sorts the rows and then builds its output, because the builders take the rows in the order they
 * are stored. The printout and the XML go through przygotujWydruk, which also sets the description
 * and the period text; the text export fills the table itself and answers with a code instead of
 * messages.
 */
#include "wydrukgrupy.h"

#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "naglowkiwydruku.h"
#include "oknopostepu.h"
#include "pomocnicze.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QCoreApplication>

namespace UslugiRaportow {
// The printout handed over still reads its rows from the caller's table, so a replacement must
// finish with it, or lay it out with uloz(), before returning; a copy kept for later would point
// at a destroyed table.
std::function<void(const WydrukPasmowy&)> PokazPodglad = [](const WydrukPasmowy& w) { w.podglad(nullptr); };
}  // namespace UslugiRaportow

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Markup characters as entities, characters outside Windows-1250 as character references.
QString xml(const QString& tekst) {
    QString w;
    w.reserve(tekst.size());
    // Works on whole code points, not UTF-16 units: a character beyond the basic plane gives one
    // reference, U+1F600 becoming &#128512;, where its two surrogate halves would give two
    // references that XML forbids.
    const QList<uint> znaki = tekst.toUcs4();
    for (uint z : znaki) {
        switch (z) {
        case '&': w += QStringLiteral("&amp;"); continue;
        case '<': w += QStringLiteral("&lt;"); continue;
        case '>': w += QStringLiteral("&gt;"); continue;
        case '"': w += QStringLiteral("&quot;"); continue;
        case '\'': w += QStringLiteral("&apos;"); continue;
        default: break;
        }
        const QString znak = QString::fromUcs4(reinterpret_cast<const char32_t*>(&z), 1);
        if (z < 0x80 || Kodowanie::mozliwyWCp1250(znak))
            w += znak;
        else
            w += QStringLiteral("&#") + QString::number(z) + QLatin1Char(';');
    }
    return w;
}

// Text for the code page, a character it lacks written as "?".
QByteArray naStroneKodowa(const QString& tekst) {
    // The usual case converts the text in one go; the loop below runs when at least one character
    // does not fit.
    if (Kodowanie::mozliwyWCp1250(tekst)) return Kodowanie::naCp1250(tekst);
    QString w;
    for (uint z : tekst.toUcs4()) {
        const QString znak = QString::fromUcs4(reinterpret_cast<const char32_t*>(&z), 1);
        // The condition is the whole "ASCII or in the code page" test, as ?: binds weaker than ||.
        // Going by code points also means one "?" for a character that takes two UTF-16 units.
        w += z < 0x80 || Kodowanie::mozliwyWCp1250(znak) ? znak : QStringLiteral("?");
    }
    return Kodowanie::naCp1250(w);
}

void ukryjPostep() {
    PasekPostepu()->hide();
    // Lets the hiding take effect now, since the sorting, building and writing that follow do not
    // return to the event loop.
    QCoreApplication::processEvents();
}

// Page geometry of the printout (mm inside the margins): Lp, time, then eight value columns.
constexpr double SzerLp = 10, SzerCzasu = 32, SzerWartosci = 18.5, Wiersz = 4;
// k counts from zero, and the remainder puts channels 9 to 16 under channels 1 to 8: k = 0 and k =
// 8 both start at 10 + 32 = 42 mm, k = 7 starts at 171.5 mm.
double xKolumny(int k) { return SzerLp + SzerCzasu + (k % 8) * SzerWartosci; }
}  // namespace

QString NapisOkresu(const QDateTime& od, const QDateTime& do_) {
    return QStringLiteral("Wykaz rejestracji w okresie    ") + CzasWiersza(od) + QStringLiteral("  -  ") + CzasWiersza(do_);
}

bool TFwydrukGrupy::WypelnijDanymi(const SkladRaportu& sklad, const QDateTime& od, const QDateTime& do_, int tryb,
                                   int krok) {
    TransakcjaBazy lokalna(DMbazy->IBDatabase1, TransakcjaBazy::Rodzaj::Przegladanie);
    lokalna.start();
    // Rolls the transaction back on every way out, an exception from the fill included. It is
    // declared after lokalna and so is destroyed first, while the transaction still exists. The
    // reading is done by then, as the return value is computed before the destructor runs.
    struct Wycofaj {
        TransakcjaBazy& t;
        ~Wycofaj() {
            t.wycofajPoBledzie();
        }
    } wycofaj{lokalna};
    return RxMemoryData1.WypelnijDanymi(lokalna, sklad, od, do_, tryb, krok);
}

QByteArray TFwydrukGrupy::TekstEksportu() const {
    const TabelaGrupy& t = RxMemoryData1;
    QString tekst = QStringLiteral("Czas\t");
    // c becomes the number of the last channel before the first blank name. The rows below use the
    // same limit, so heading and data have equal columns; channels behind a blank name are not
    // exported, and the visibility flags play no part here.
    int c = 0;
    for (int n = 1; n <= TabelaGrupy::MaksKanalow; ++n) {
        if (t.nazwyCzuj[n].trimmed().isEmpty()) break;
        tekst += t.nazwyCzuj[n] + QLatin1Char('\t');
        c = n;
    }
    QByteArray b = naStroneKodowa(tekst) + "\r\n";
    for (const TabelaGrupy::Wiersz& w : t.wiersze) {
        QString linia = CzasWiersza(TabelaGrupy::zMs(w.czas)) + QLatin1Char('\t');
        for (int n = 1; n <= c; ++n) {
            // The copy holds -10000 for an empty cell; anything that low is written empty.
            const double v = w.k(n);
            const double kopia = TabelaGrupy::pusta(v) || v <= -10000 ? -10000 : v;
            // The limit also drops values between -10000 and -9999, such as -9999.5. The tab below
            // is written regardless, so an empty cell keeps its column and later values do not
            // shift left.
            if (kopia >= -9999) linia += FormatWyswietlania::liczba(kopia, 1);
            linia += QLatin1Char('\t');
        }
        b += naStroneKodowa(linia) + "\r\n";
    }
    return b;
}

QByteArray TFwydrukGrupy::XmlEksportu() const {
    const TabelaGrupy& t = RxMemoryData1;
    QStringList l;
    // Escapes the content but not the element name, so names must be plain literals that are valid
    // in XML.
    const auto el = [](const char* nazwa, const QString& tekst) {
        return QLatin1Char('<') + QLatin1String(nazwa) + QLatin1Char('>') + xml(tekst) + QStringLiteral("</") +
               QLatin1String(nazwa) + QLatin1Char('>');
    };
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1250\" ?>") << QStringLiteral("<dane>")
      << el("tytul", FnapisDaty) << el("opis", FDodOpis) << QStringLiteral("<progi_alarmowe>");
    // Thresholds are listed for all counted channels, hidden ones too. id_pomiaru is the channel
    // number and is what ties a reading further down to its thresholds; limits and readings of a
    // channel share its number pattern.
    for (int n = 1; n <= t.iloscKanalow; ++n) {
        const TProgiKanalu& p = t.progiAlarmowe[n];
        const QString& f = t.frmt[n];
        l << QStringLiteral("<prog_alarmowy>") << el("id_pomiaru", QString::number(n)) << el("nazwa", t.nazwyCzuj[n])
          << QStringLiteral("<alarm>") << el("aktywny", QString::number(p.alarmAktywny))
          << el("minimum", FormatujWzorcem(p.alarmMin, f)) << el("maximum", FormatujWzorcem(p.alarmMax, f))
          << QStringLiteral("</alarm>") << QStringLiteral("<prealarm>") << el("aktywny", QString::number(p.prealarmAktywny))
          << el("minimum", FormatujWzorcem(p.prealarmMin, f)) << el("maximum", FormatujWzorcem(p.prealarmMax, f))
          << QStringLiteral("</prealarm>") << QStringLiteral("</prog_alarmowy>");
    }
    l << QStringLiteral("</progi_alarmowe>");
    int lp = 0;
    for (const TabelaGrupy::Wiersz& w : t.wiersze) {
        l << QStringLiteral("<rekord>") << el("lp", QString::number(++lp)) << el("data", CzasWiersza(TabelaGrupy::zMs(w.czas)))
          << QStringLiteral("<pomiary>");
        for (int n = 1; n <= t.iloscKanalow; ++n) {
            const double v = w.k(n);
            // An empty cell gives no element at all, so a record may hold fewer readings than
            // there are channels, or none. A reader has to match by id_pomiaru, not by position.
            if (TabelaGrupy::pusta(v)) continue;
            l << QStringLiteral("<pomiar>") << el("id_pomiaru", QString::number(n)) << el("nazwa", t.nazwyCzuj[n])
              << el("wartosc", FormatujWzorcem(v, t.frmt[n])) << QStringLiteral("</pomiar>");
        }
        l << QStringLiteral("</pomiary>") << QStringLiteral("</rekord>");
    }
    l << QStringLiteral("</dane>");
    // Every character left is in the code page (the rest became references above).
    return Kodowanie::naCp1250(l.join(CRLF) + CRLF);
}

// FNazwaPliku must be set before this call; EksportujGrupeDoPliku does so right after making the
// object.
bool TFwydrukGrupy::EksportujAll(QString* powod) { return ZapisCalegoPliku::zapisz(FNazwaPliku, TekstEksportu(), powod); }

bool TFwydrukGrupy::EksportujXML() {
    const QString plik = PomocList::WybierzPlikZapisu(nullptr, QStringLiteral("xml"), QStringLiteral("*.xml (*.xml)"));
    // An empty name means the choice was cancelled: nothing is built or written and no message
    // appears.
    if (plik.isEmpty()) return false;
    PomocList::Klepsydra klepsydra;
    QString powod;
    if (!ZapisCalegoPliku::zapisz(plik, XmlEksportu(), &powod)) {
        PokazNieZapisanoPliku(plik, powod);
        return false;
    }
    PokazWiadomosc(QStringLiteral("OK"));
    return true;
}

QString TFwydrukGrupy::zmiennaWydruku(const QString& nazwa) const {
    const TabelaGrupy& t = RxMemoryData1;
    QStringList linie;
    // The four variables walk the same visible channels in the same order and add one entry for
    // each, so the n-th entry of every summary column belongs to the same channel. A name other
    // than these four gives an empty text.
    for (int n = 1; n <= TabelaGrupy::MaksKanalow; ++n) {
        if (!t.widoczne[n]) continue;
        // A value of -100 or less is shown as a blank. It is a space rather than nothing, so the
        // channel still takes its line in the column.
        const auto wartosc = [&](double v) { return v > -100 ? FormatujWzorcem(v, t.frmt[n]) : QStringLiteral(" "); };
        if (nazwa == QLatin1String("CZUJNIKI"))
            linie << t.nazwyCzuj[n];
        else if (nazwa == QLatin1String("WS"))
            linie << (t.ilosci_sr[n] <= 0 ? QStringLiteral(" ") : wartosc(t.srednia(n)));
        else if (nazwa == QLatin1String("WMAX"))
            linie << wartosc(t.max_war[n]);
        else if (nazwa == QLatin1String("WMIN"))
            linie << wartosc(t.min_war[n]);
    }
    return linie.join(QLatin1Char('\n'));
}

WydrukPasmowy TFwydrukGrupy::Wydruk() const {
    const TabelaGrupy& t = RxMemoryData1;
    WydrukPasmowy w;
    w.tytulDokumentu = QStringLiteral("Wykaz rejestracji");
    const double szer = w.rozmiarStrony.width() - w.marginesy.left() - w.marginesy.right();
    // Builds a field in millimetres relative to its band. All fields are centred vertically;
    // rosnie lets the layout stretch the field, and with it the band, to fit wrapped text.
    const auto pole = [](double x, double y, double s, double h, const QString& tekst, Qt::Alignment a, bool rosnie = false,
                         bool grube = false) { return PoleWydruku{QRectF(x, y, s, h), tekst, a | Qt::AlignVCenter, rosnie, grube}; };
    const auto lewo = Qt::AlignLeft, prawo = Qt::AlignRight, srodek = Qt::AlignHCenter;

    // ReportTitle1: the date, and the stored header.
    w.tytul.wysokosc = 9;
    // The header field spans the full width and may grow, so a stored header of several lines
    // pushes the bands below it down. A blank header still yields a field holding a space.
    w.tytul.pola << pole(szer - 60, 0, 60, Wiersz, FormatWyswietlania::data(Zegar::teraz().date()), prawo)
                 << pole(0, Wiersz, szer, 5, naglowek.trimmed().isEmpty() ? QStringLiteral(" ") : naglowek, srodek, true, true);
    // Child1: the period; Child2: the legend under a line.
    PasmoWydruku daty;
    daty.wysokosc = 6;
    daty.pola << pole(0, 0.5, szer, 5, FnapisDaty, srodek, true, true);
    PasmoWydruku legenda;
    legenda.wysokosc = 5;
    legenda.linie << 0.5;
    legenda.pola << pole(0, 1, szer, Wiersz, t.legenda.join(QLatin1Char('\n')), lewo, true);
    w.poTytule << daty << legenda;

    // Header1 (K1..K8), Child3 (K9..K16, only beyond 8 channels), Child5 (a line).
    const bool dwaWiersze = t.iloscKanalow > 8;
    PasmoWydruku nag;
    nag.pola << pole(0, 0, SzerLp, Wiersz, QStringLiteral("Lp"), lewo, false, true)
             << pole(SzerLp, 0, SzerCzasu, Wiersz, QStringLiteral("Czas"), lewo, false, true);
    for (int n = 1; n <= 16; ++n) {
        if (n > 8 && !dwaWiersze) break;
        // The position comes from the channel number, not from a count of visible channels, so a
        // hidden channel leaves a gap and the others keep their places.
        if (!t.widoczne[n]) continue;
        nag.pola << pole(xKolumny(n - 1), (n > 8 ? Wiersz + 0.5 : 0), SzerWartosci, Wiersz, QStringLiteral("K") + QString::number(n),
                         prawo, false, true);
    }
    nag.linie << Wiersz + 0.25;
    // With up to eight channels h is 4.5, the rules lie at 4.25 and 4.75 and the band is 5 mm
    // high. With more, h is 8.5: the first rule separates the two label lines, the second lies at
    // 8.75 and the band is 9 mm high.
    double h = Wiersz + 0.5;
    if (dwaWiersze) h += Wiersz;
    nag.linie << h + 0.25;
    nag.wysokosc = h + 0.5;
    w.naglowekKolumn = nag;

    // MasterData1 (W1..W8) and Child4 (W9..W16).
    w.liczbaWierszy = [&t] { return t.liczbaWierszy(); };
    // Called by the layout after this method has returned, hence pole and dwaWiersze are copied.
    // The table is held by reference: this object must outlive the printout, and refilling or
    // sorting the table in between would change its rows.
    w.wiersz = [&t, pole, dwaWiersze](int i) {
        PasmoWydruku p;
        // The height depends on the channel count alone, so a row whose channels 9 to 16 are all
        // empty is as high as the others.
        p.wysokosc = dwaWiersze ? 2 * Wiersz : Wiersz;
        const TabelaGrupy::Wiersz& r = t.wiersze[i];
        p.pola << pole(0, 0, SzerLp, Wiersz, QString::number(i + 1), Qt::AlignLeft)
               << pole(SzerLp, 0, SzerCzasu, Wiersz, CzasWiersza(TabelaGrupy::zMs(r.czas)), Qt::AlignLeft);
        for (int n = 1; n <= 16; ++n) {
            if (n > 8 && !dwaWiersze) break;
            const double v = r.k(n);
            // A skipped value leaves its place blank without moving its neighbours. Channel 12,
            // for example, stays at x = 42 + 3 * 18.5 = 97.5 mm on the second line of the row.
            if (!t.widoczne[n] || TabelaGrupy::pusta(v) || v < -100) continue;
            p.pola << pole(xKolumny(n - 1), n > 8 ? Wiersz : 0, SzerWartosci, Wiersz, FormatujWzorcem(v, t.frmt[n]),
                           Qt::AlignRight);
        }
        return p;
    };

    // Footer1: the summary of every channel; Child6: the additional description.
    PasmoWydruku stopka;
    stopka.wysokosc = 2 * Wiersz + 1;
    // Column edges in millimetres; the last one is just the right border, which lets the loop take
    // every width as the difference of two neighbours: 90, 33, 33 and the rest of the page.
    const double xs[] = {0, 90, 123, 156, szer};
    const QString tytuly[] = {QStringLiteral("Podsumowanie:"), QStringLiteral("Wartość średnia"),
                              QStringLiteral("Wartość maksymalna"), QStringLiteral("Wartość minimalna")};
    const QString zmienne[] = {QStringLiteral("CZUJNIKI"), QStringLiteral("WS"), QStringLiteral("WMAX"), QStringLiteral("WMIN")};
    stopka.linie << 0.25;
    for (int k = 0; k < 4; ++k) {
        const auto a = k == 0 ? Qt::AlignLeft : Qt::AlignRight;
        // The title has a fixed height, while the text under it grows by a line for each visible
        // channel and makes the band as high as it needs.
        stopka.pola << pole(xs[k], 0.5, xs[k + 1] - xs[k], Wiersz, tytuly[k], a, false, true)
                    << pole(xs[k], Wiersz + 0.5, xs[k + 1] - xs[k], Wiersz, zmiennaWydruku(zmienne[k]), a, true);
    }
    PasmoWydruku opis;
    opis.wysokosc = Wiersz;
    opis.pola << pole(0, 0.5, szer, Wiersz, FDodOpis, Qt::AlignLeft, true);
    // The order of this list is the order on paper. These bands are placed whole, so a long
    // summary moves to a new page rather than being split.
    w.poDanych << stopka << opis;

    w.stopkaStrony.wysokosc = Wiersz + 1;
    w.stopkaStrony.linie << 0.25;
    w.stopkaStrony.pola << pole(0, 1, szer, Wiersz, QStringLiteral("Wydrukowano z programu PAVONA-SOFT"), Qt::AlignLeft);
    return w;
}

namespace {
// Fills the printout under the hourglass, sorted, with its description and period; "Brak danych" when
// nothing was read. The progress window goes in every case, also after an error.
bool przygotujWydruk(TFwydrukGrupy& f, const SkladRaportu& sklad, int tryb, int krok, const QString& opis,
                     const QDateTime& od, const QDateTime& do_) {
    bool wynik = false;
    {
        // The inner block ends the hourglass before the "Brak danych" message can open.
        PomocList::Klepsydra klepsydra;
        try {
            wynik = f.WypelnijDanymi(sklad, od, do_, tryb, krok);
        } catch (...) {
            // The progress window is hidden before the error travels on, otherwise it would stay
            // on screen behind whatever reports the error.
            ukryjPostep();
            throw;
        }
    }
    if (!wynik) {
        PokazInfo(QStringLiteral("Brak danych"));
        ukryjPostep();
        return false;
    }
    ukryjPostep();
    f.FDodOpis = opis;
    // Must come before the output is built: rows are numbered by their place in the table, both in
    // the printout and in the XML.
    f.RxMemoryData1.sortuj();
    f.FnapisDaty = NapisOkresu(od, do_);
    return true;
}
}  // namespace

void DrukujRaport(const SkladRaportu& sklad, int tryb, int krok, const QString&, const QString& opis,
                  const QDateTime& od, const QDateTime& do_) {
    TFwydrukGrupy f;
    if (!przygotujWydruk(f, sklad, tryb, krok, opis, od, do_)) return;
    QString stopka;
    CzytajNaglowekWydruku(f.naglowek, stopka);
    // f has to stay alive until PokazPodglad returns, because w fetches its rows from f's table
    // during layout.
    const WydrukPasmowy w = f.Wydruk();
    UslugiRaportow::PokazPodglad(w);
}

int EksportujGrupeDoPliku(const SkladRaportu& sklad, int tryb, int krok, const QString& plik, const QString&,
                          const QString&, const QDateTime& od, const QDateTime& do_, QString* powod) {
    TFwydrukGrupy f;
    f.FNazwaPliku = plik;
    PomocList::Klepsydra klepsydra;
    bool wynik = false;
    try {
        wynik = f.WypelnijDanymi(sklad, od, do_, tryb, krok);
    } catch (...) {
        ukryjPostep();
        throw;
    }
    ukryjPostep();
    // Returns before any writing starts, so an existing file of that name is left as it was.
    if (!wynik) return 0;
    f.RxMemoryData1.sortuj();
    return f.EksportujAll(powod) ? 1 : -1;
}

void EksportujXMLWybranych(const SkladRaportu& sklad, int tryb, int krok, const QString&, const QString& opis,
                           const QDateTime& od, const QDateTime& do_) {
    TFwydrukGrupy f;
    if (!przygotujWydruk(f, sklad, tryb, krok, opis, od, do_)) return;
    // The target is asked for only now, after a successful fill, so a user without data never sees
    // the file dialog. The result can be dropped because EksportujXML itself reports success and
    // failure.
    f.EksportujXML();
}
