/*
 * Walks once, on its own thread, over the active sensors joined to active type 1 controllers and
 * moves their recorded radio pages from files into the database. The run opens its own connection,
 * copies the sensor rows into a list, then loads the fields of one sensor at a time for the file
 * step. That step stores the current flash page first, then at most one older page, the one the
 * stored counter points at. Counter and page numbers travel through members, so they must be set
 * before the counter is written.
 */
#include "watekstron.h"

#include "kluczstron.h"
#include "plikistron.h"
#include "stronaradio.h"
#include "zegar.h"

#include <climits>
#include <cstdlib>

namespace {
constexpr int PoNajwyzszejStronie = ZapisyStron::NastepnaPoNajwyzszej;

QDateTime CzasKolumny(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// An invalid time gives false, while a time in the future gives true because the difference is
// negative. With 45 minutes, 44:59 passes and 45:00 does not.
bool MniejNiz(const QDateTime& chwila, const QDateTime& teraz, int minuty) {
    return chwila.isValid() && chwila.msecsTo(teraz) < qint64(minuty) * 60000;
}
}  // namespace

TStronyWatek::TStronyWatek(QString nazwaBazy, QObject* rodzic) : QThread(rodzic), nazwaBazy_(std::move(nazwaBazy)) {}

TStronyWatek::~TStronyWatek() {
    // The run uses this object's members, so it must have ended before they are destroyed.
    Terminate();
    wait();
}

void TStronyWatek::run() {
    dm = std::make_unique<TDMwatek>();
    try {
        dm->Otworz(nazwaBazy_);
    } catch (const BladBazy&) {
        dm.reset();
        return;
    }
    zapisy_ = std::make_unique<ZapisyStron>(*dm, [this] { return Zatrzymany(); });
    // A database error in here ends the pass for all remaining sensors, but the cleanup below
    // still runs; zapisy_ goes before dm because it was built on it.
    try {
        struct Czujnik {
            int nr, centralka, wCentr, ofsetT, ofsetW, ostatnia, aktualna;
            QDateTime dataost;
        };
        std::vector<Czujnik> lista;
        auto& q = dm->IBQuery1;
        q.zamknij();
        q.ustawSql(QStringLiteral("select c.* from CZUJNIKI c, CENTRALKI k where c.AKTYWNY = 1 and "
                                  "c.PODLDOCENTRLI = 1 and k.NR_CENTRALKI = c.NR_CENTRALKI and k.AKTYWNY = 1 and "
                                  "k.TYP_CENTRALKI = 1 order by c.NR_CZUJNIKA"));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            const auto I = [&](const char* n) { return q.pole(QLatin1String(n)).toInt(); };
            lista.push_back({I("NR_CZUJNIKA"), I("NR_CENTRALKI"), I("NR_W_CENTRALCE"), I("OFSETTEMP"), I("OFSETWILG"),
                             I("NR_STRONY"), I("AKTUALNA_STRONA"), CzasKolumny(q.pole(QStringLiteral("DATA_REJ_W_CENTR")))});
        }
        q.zamknij();
        for (const Czujnik& c : lista) {
            if (Zatrzymany()) break;
            nr = c.nr;
            klucz = KluczStronCzujnika(c.centralka, c.wCentr);
            dataost = c.dataost;
            ofset1 = c.ofsetT;
            ofset2 = c.ofsetW;
            // Cleared so that a sensor without a flash row does not inherit the previous sensor's
            // end time; an invalid time also rules out the early return.
            DataKoncaFlash = QDateTime();
            auto& f = dm->qJestStronaFlash;
            f.zamknij();
            f.ustawParametr(QStringLiteral("nr_czujnika"), klucz);
            f.ustawParametr(QStringLiteral("nr_strony"), -1);
            f.otworz();
            if (!f.eof()) DataKoncaFlash = CzasKolumny(f.pole(QStringLiteral("CZAS_DO")));
            f.zamknij();
            CzytajStronyZPlikow(c.ostatnia, c.aktualna);
        }
    } catch (const BladBazy&) {
    }
    zapisy_.reset();
    dm->ZamknijBaze();
    dm.reset();
}

void TStronyWatek::CzytajStronyZPlikow(int a, int b) {
    const QDateTime teraz = Zegar::teraz();
    // The explicit teraz > dataost is needed because MniejNiz accepts future times.
    if (a == b && b != 0 && MniejNiz(DataKoncaFlash, teraz, 45) && dataost.isValid() && teraz > dataost &&
        MniejNiz(dataost, teraz, CoIleCzytacFlashRadio.load()))
        return;
    QByteArray tekst;
    InfoStronyRadio info;
    if (CzytajPlikFlash(klucz, tekst, info) != 0) return;
    ZapisyStron& z = *zapisy_;
    if (DekodujStroneRadio(tekst, &z.memDane, PoczatekStronyWOdpowiedzi, info, ofset1, ofset2, false) != 0) return;
    nr_strony_do_zapisu = a;
    aktualna_strona_zapis = odczytana_strona = info.nr_strony;
    pierwsza_strona = false;
    z.ZapiszStroneRadio(nr, klucz, odczytana_strona, false, pierwsza_strona);
    if (Zatrzymany() || pierwsza_strona) return;
    const int m = std::abs(a);
    if (info.nr_strony == m) {
        ZapiszNumerStrony();
        return;
    }
    const int nastepna = m < 65535 ? a + 1 : 0;
    if (CzytajStroneZPliku(klucz, m, tekst) != 0) {
        ZapiszNumerStrony();  // the counter stays at a: the page is sought again next time
        return;
    }
    odczytana_strona = m;
    // Examples: 5 gives 6, 65535 wraps to 0, -5 gives -4, and -1 gives the special constant
    // instead of 0.
    nr_strony_do_zapisu = a < 0 && nastepna == 0 ? PoNajwyzszejStronie : nastepna;
    InfoStronyRadio strona;
    // No m is negative, so a match after a failed decode means the decoder had filled in the page
    // number.
    strona.nr_strony = -1;
    if (DekodujStroneRadio(tekst, &z.memDane, PoczatekStronyWPliku, strona, ofset1, ofset2, false) != 0) {
        if (strona.nr_strony == m) z.ZapiszStroneWadliwa(m, klucz);
        ZapiszNumerStrony();
        return;
    }
    // The counter moves past the page only once the page is in the database.
    if (z.ZapiszStroneRadio(nr, klucz, m, true, pierwsza_strona) && !Zatrzymany()) ZapiszNumerStrony();
}

void TStronyWatek::ZapiszNumerStrony() {
    zapisy_->ZapiszNumerStrony(nr, klucz, nr_strony_do_zapisu, aktualna_strona_zapis);
}
