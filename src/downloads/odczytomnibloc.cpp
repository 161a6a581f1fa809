// The download window's Omnibloc download: the recorder's memory from the stored position up to its
// current record, sector by sector (firmware above 46) or record by record, into its dump file; then
// the dump stored record by record, and the counters of the recorder's sensors moved only when every
// record read is in the database. A dump file that cannot be written ends the download there.

#include "watekodczyturejestracji.h"

#include "dmwatek.h"
#include "folderprogramu.h"
#include "importpojazdow.h"
#include "plikistron.h"
#include "ponowomnibloc.h"
#include "wspolne.h"
#include "zapisystron.h"
#include "zapytania.h"
#include "zegar.h"

#include <QFile>

namespace {

constexpr int DlugoscRekordu = 64;
constexpr int RekordowWSektorze = 8;
constexpr int DlugoscSektora = DlugoscRekordu * RekordowWSektorze;
// A dump line of one record is 64 groups "hh " long; anything longer holds a sector.
constexpr int NajdluzszaLiniaRekordu = 210;
// In a run over all controllers nobody can press "Stop": a unit that keeps failing ends the recorder.
constexpr int ProbyJednostkiWPrzebiegu = 3;

// NR_STRONY of the recorder's first sensor (vehicle sensors excluded).
int PozycjaRejestratora(TDMwatek& dm, int nrCentralki) {
    ZapytanieBazy& q = dm.IBQuery1;
    q.zamknij();
    q.ustawSql(QStringLiteral("select NR_STRONY from czujniki where NR_CENTRALKI = :NR_CENTRALKI and TYP_CZUJNIKA<>29 "
                              "order by NR_CZUJNIKA"));
    q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
    q.otworz();
    const int p = q.eof() ? 0 : q.pole(QStringLiteral("NR_STRONY")).toInt();
    q.zamknij();
    dm.IBTransactionBrowse.commit();
    return std::max(0, p);
}

// One record of the dump: samples through the window's store, door changes to the sensor the
// position rule gives. False when the database did not take it.
bool ZapiszRekordOmnibloc(ZapisyStron& z, TDMwatek& dm, int nrCentralki, const QByteArray& rekord, int licznik) {
    QString bladPojazdu;
    const int wynik = DekodujStroneOmnibloc(rekord, z.memDane, z.tAlarmDrzwi, 0, 2, dm, true, bladPojazdu);
    if (!bladPojazdu.isEmpty()) {
        LogujSystem(QStringLiteral("Rekord %1 centralki %2 nie zapisany w bazie: %3").arg(licznik).arg(nrCentralki).arg(bladPojazdu));
        return false;
    }
    if (wynik != 0 || z.memDane.empty()) return true;
    const WierszDanych& w = z.memDane.front();
    const int A = w.adresrs.value_or(0);
    if (z.tAlarmDrzwi.empty()) return z.ZapiszDoBazyOdczytyRejestracjiOmnibloc2(nrCentralki, licznik, 0, A);
    const ZapisyStron::CzujnikRejestratora* c =
        ZapisyStron::ZnajdzCzujnikRejestratora(z.memCzujniki, A, w.indeks.value_or(0));
    return !c || c->nr <= 0 || z.ZapiszDoBazyAlarmyZigBit(c->nr);
}

}  // namespace

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzOmnibloc(TDMwatek& dm, int nrCentralki,
                                                                        uint8_t adres, const TParamTrans& t) {
    int32_t R = 0;
    uint32_t wersja = 0, numer = 0;
    if (OdczytajNumerRejOmniblocPonow(R, adres, t) != 0) return Wynik::BrakKomunikacji;
    if (OdczytajSoftOmniblocPonow(wersja, numer, adres, t, 12) != 0) return Wynik::BrakKomunikacji;
    const bool sektory = wersja > 46;
    const int P = PozycjaRejestratora(dm, nrCentralki);
    const int pierwsza = sektory ? P / RekordowWSektorze : P;
    const int ostatnia = sektory ? R / RekordowWSektorze : R - 1;
    const int wszystkich = std::max(0, ostatnia - pierwsza + 1);
    const QString nazwa = QStringLiteral("OMNIBLOC_%1.txt").arg(nrCentralki);
    const QString sciezka = FolderProgramu::plik(QStringLiteral("data/") + nazwa);
    QFile::remove(sciezka);

    emit postepRekordow(0, wszystkich);
    int bledy = 0;
    for (int j = pierwsza; j <= ostatnia;) {
        if (stop_) return Wynik::Przerwane;
        QByteArray dane;
        const KodWynikuKomunikacji k = sektory ? OdczytajSektorCentralkiOmniblocPonow(dane, j, adres, t)
                                               : OdczytajRejestracjeCentralkiOmniblocPonow(dane, j, adres, t);
        if (k != 0) {
            // Read again until "Stop"; in a run over all, a bounded number of times.
            if (wszystkie_ && ++bledy >= ProbyJednostkiWPrzebiegu) return Wynik::BrakKomunikacji;
            continue;
        }
        bledy = 0;
        // The records are stored from the file: one that did not reach it would be skipped for good.
        if (!DopiszDoPlikuDanych(dane, nazwa)) {
            bladPliku_ = true;
            return Wynik::BladPliku;
        }
        ++j;
        emit postepRekordow(j - pierwsza, wszystkich);
    }
    if (stop_) return Wynik::Przerwane;

    // The dump, record by record; a sector's first record is the sector's number times 8.
    ZapisyStron z(dm);
    // Without the recorder's sensors every record would be passed over as one of no sensor, and the
    // position would move past them: nothing is stored, the next download reads them again.
    if (!z.WczytajCzujnikiCentralki(nrCentralki)) {
        z.ZalogujBlad(QStringLiteral("Czujniki centralki %1 nie odczytane").arg(nrCentralki));
        return Wynik::BladBazy;
    }
    const int poczatek = sektory ? pierwsza * RekordowWSektorze : P;
    const int koniec = sektory ? (ostatnia + 1) * RekordowWSektorze : ostatnia + 1;
    int licznik = poczatek;
    bool zapisane = true;
    QFile f(sciezka);
    if (wszystkich > 0 && !f.open(QIODevice::ReadOnly)) return Wynik::BladPliku;
    if (f.isOpen()) {
        const qint64 rozmiar = std::max<qint64>(1, f.size());
        while (!f.atEnd()) {
            if (stop_) return Wynik::Przerwane;
            QByteArray linia = f.readLine();
            while (linia.endsWith('\n') || linia.endsWith('\r')) linia.chop(1);
            if (linia.trimmed().isEmpty()) continue;
            const int n = linia.size() <= NajdluzszaLiniaRekordu ? DlugoscRekordu : DlugoscSektora;
            const QByteArray bajty = HexNaBajty(QString::fromLatin1(linia), n);
            for (int o = 0; o + DlugoscRekordu <= bajty.size(); o += DlugoscRekordu, ++licznik) {
                if (!ZapiszRekordOmnibloc(z, dm, nrCentralki, bajty.mid(o, DlugoscRekordu), licznik)) zapisane = false;
            }
            emit postepRekordow(int(f.pos() * 100 / rozmiar), 100);
        }
    }
    zapisane_ += z.ZapisaneOdczyty();
    if (!zapisane) return Wynik::BladBazy;
    // A dump shorter than what was read: the records missing from it are not stored.
    if (licznik < koniec) return Wynik::BladPliku;

    // Every record is stored: the recorder's sensors go on from its current record.
    ZapytanieBazy& q = dm.qZapisztmp2;
    q.ustawSql(SqlLicznikaStron(true));
    LicznikStron(q, nrCentralki, R - 1, R, Zegar::teraz());
    return TDMwatek::WykonajZapis(q) ? Wynik::Pobrane : Wynik::BladBazy;
}
