// Record downloads of the networked recorders by the polling thread: one record, one sector or a
// batch of sectors per call, at most 200 calls per sensor and cycle. The stored counter (shared by
// the recorder's sensors) moves record by record, each only after its samples are committed.

#include "czekajms.h"
#include "importpojazdow.h"
#include "kluczstron.h"
#include "mostdookna.h"
#include "odczytsektorow.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "watekodczytu.h"
#include "zegar.h"
#include "zrzutystron.h"

#include <QLocale>
#include <cstdlib>

namespace {
constexpr int GoraRekordow = 0xFFFFFE;
constexpr int DlugoscRekordu = 64;
constexpr int RekordowWSektorze = 8;

int NastepnyRekord(int r) { return r > GoraRekordow ? 0 : r + 1; }

QString TekstCzasu(const QDateTime& c) { return QLocale::system().toString(c, QLocale::ShortFormat); }
}  // namespace

void TMyThread::PobierzSieciowe(TDaneCzujnikaWatku& r) {
    if (r.soft >= 47) {
        int32_t status = 0, typSMS = 0;
        if (OdczytajStatusLANPavonaPonow(status, typSMS, uint8_t(adres), t) == 0) {
            const int c = NR_CENTRALKI;
            most_.WywolajSynchronicznie(
                [this, c, status, typSMS] { odbior_.ZmienStatusLANCentrali(c, status, typSMS); });
        }
    }
    // At most the newest 100000 records are caught up; a recorder that counts from below the
    // counter (not a wrap at the top of the range) is followed from its own number.
    if (r.aktualnaStrona - r.ostatniastrona > 100000) r.ostatniastrona = r.aktualnaStrona - 100000;
    if (r.ostatniastrona < 0xFFFF00 && r.aktualnaStrona >= 1 && r.aktualnaStrona <= r.ostatniastrona - 1)
        r.ostatniastrona = r.aktualnaStrona - 1;
    for (int wywolan = 0; wywolan < 200 && r.ostatniastrona != r.aktualnaStrona; ++wywolan) {
        const int ostatnia = r.ostatniastrona, aktualna = r.aktualnaStrona;
        bool ok;
        if (r.soft >= 43) {
            const int czeka = ostatnia < aktualna ? (aktualna - ostatnia) / 8 : (aktualna - ostatnia + 0xFFFFFF) / 8;
            ok = czeka < 3 ? CzytajStroneSieciowa(ostatnia, aktualna) : CzytajStronySieciowePakiet(ostatnia, aktualna);
        } else {
            ok = CzytajStronySieciowe(ostatnia, aktualna);
        }
        if (!ok) break;
        {
            // The tiles of the recorder show its progress.
            const int n = nr, a = r.aktualnaStrona, o = r.ostatniastrona;
            most_.WywolajSynchronicznie([this, n, a, o] { odbior_.OdswiezPostepRejestracji(n, a, o); });
        }
        if (Koniec()) return;
        // A call that moved nothing (a stop inside a batch) ends the loop.
        if (r.ostatniastrona == ostatnia) break;
    }
}

bool TMyThread::ZapiszRekordSieciowy(const QByteArray& rekord, int R, const QString& etykieta) {
    ZapisyStron& z = Zapisy();
    QString bladPojazdu;
    const int wynik = DekodujStroneOmnibloc(rekord, z.memDane, z.tAlarmDrzwi, Myjednostka1, Myjednostka2, *dm, true, bladPojazdu);
    if (!bladPojazdu.isEmpty()) {
        // Read again at the next pass, when the registration may be stored.
        LogujSystem(QStringLiteral("Rekord %1 centralki %2 nie zapisany w bazie: %3").arg(R).arg(Nazwa_centralki, bladPojazdu));
        return false;
    }
    if (wynik != 0 || z.memDane.empty()) {
        DopiszZrzut(QStringLiteral("0.txt"), rekord, QStringLiteral("[%1]::").arg(R), true);
        return true;
    }
    const WierszDanych& w = z.memDane.front();
    const int adresrs = w.adresrs.value_or(0);
    {
        std::lock_guard l(wynikBlokada_);
        FbylyRejestracje = true;
        if (!FDataStartRejestracji.isValid()) FDataStartRejestracji = w.czas;
    }
    DopiszZrzut(QStringLiteral("%1.txt").arg(adresrs), rekord, etykieta + TekstCzasu(w.czas) + QLatin1Char(':'), true);
    bool zapisany;
    if (z.tAlarmDrzwi.empty()) {
        zapisany = z.ZapiszDoBazyOdczytyRejestracjiOmnibloc(NR_CENTRALKI, R, 0, adresrs);
    } else {
        // A door record: the events go to the sensor the position rule gives.
        const int czujnik = CzujnikRekorduDrzwi(adresrs, w.indeks.value_or(0));
        zapisany = czujnik <= 0 || z.ZapiszDoBazyAlarmyZigBit(czujnik);
    }
    if (!zapisany) z.ZalogujBlad(QStringLiteral("Rekord %1 centralki %2 nie zapisany w bazie").arg(R).arg(Nazwa_centralki));
    return zapisany;
}

int TMyThread::CzujnikRekorduDrzwi(int adresrs, int indeks) {
    int czujnik = 0;
    auto& q = dm->IBQuery1;
    q.zamknij();
    if (indeks < 0) {
        q.ustawSql(QStringLiteral("select NR_CZUJNIKA, NR_W_CENTRALCE from czujniki where NR_CENTRALKI = :NR_CENTRALKI "
                                  "and NR_W_CENTRALCE = :W order by NR_CZUJNIKA"));
        q.ustawParametr(QStringLiteral("W"), adresrs);
    } else {
        q.ustawSql(QStringLiteral("select NR_CZUJNIKA, NR_W_CENTRALCE from czujniki where NR_CENTRALKI = :NR_CENTRALKI "
                                  "and NUMER_SERYJNY = :W order by NR_CZUJNIKA"));
        q.ustawParametr(QStringLiteral("W"), QString::number(adresrs));
    }
    q.ustawParametr(QStringLiteral("NR_CENTRALKI"), NR_CENTRALKI);
    for (q.otworz(); !q.eof() && czujnik == 0; q.nastepny()) {
        const int wc = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
        const bool pasuje = indeks < 0 || (indeks <= 32 && wc <= 32) || (indeks >= 33 && indeks <= 62 && wc >= 33 && wc <= 64);
        if (pasuje) czujnik = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    }
    q.zamknij();
    return czujnik;
}

bool TMyThread::CzytajStronySieciowe(int ostatnia, int aktualna) {
    if (ostatnia == aktualna) return true;
    aktualna_strona_zapis = aktualna;
    const int R = std::abs(ostatnia);
    if (aktualna == R || aktualna == 0) return true;
    QByteArray rekord;
    if (OdczytajRejestracjeCentralkiOmniblocPonow(rekord, R, uint8_t(adres), t) != 0) return false;
    if (Koniec()) return true;
    if (!ZapiszRekordSieciowy(rekord, R, QStringLiteral("[%1] data: ").arg(R))) return false;
    nr_strony_do_zapisu = NastepnyRekord(R);
    ZapiszNumerStronyCentralki();
    return true;
}

bool TMyThread::CzytajStroneSieciowa(int ostatnia, int aktualna) {
    if (ostatnia == aktualna) return true;
    aktualna_strona_zapis = aktualna;
    const int R = std::abs(ostatnia);
    if (aktualna == R || aktualna == 0) return true;
    const int S = R / RekordowWSektorze;
    QByteArray sektor;
    if (OdczytajSektorCentralkiOmniblocPonow(sektor, S, uint8_t(adres), t) != 0) return false;
    if (Koniec()) return true;
    int licznik = R;
    for (int i = R - RekordowWSektorze * S + 1; i <= RekordowWSektorze; ++i) {
        const QByteArray rekord = sektor.mid(DlugoscRekordu * (i - 1), DlugoscRekordu);
        const int nastepny = NastepnyRekord(licznik);
        if (!ZapiszRekordSieciowy(rekord, R, QStringLiteral("[%1,%2] data: ").arg(nastepny).arg(S))) return false;
        licznik = nastepny;
        nr_strony_do_zapisu = licznik;
        ZapiszNumerStronyCentralki();
        if (licznik == aktualna) break;
    }
    return true;
}

bool TMyThread::CzytajStronySieciowePakiet(int ostatnia, int aktualna) {
    if (ostatnia == aktualna) return true;
    aktualna_strona_zapis = aktualna;
    const int R = std::abs(ostatnia);
    if (aktualna == R || aktualna == 0) return true;
    const int S = R / RekordowWSektorze;
    int n = aktualna > ostatnia ? (aktualna - ostatnia) / 8 : (0xFFFFFF - ostatnia + aktualna) / 8;
    n = std::min(n, 40);
    QByteArray dane;
    int32_t odczytano = 0;
    const KodWynikuKomunikacji k =
        OdczytajWiecejSektorCentralkiOmniblocPonow(dane, S, n, uint8_t(adres), t, odczytano);
    if (Koniec()) return true;
    if (k != 0) return false;
    DopiszZrzut(QStringLiteral("1001.txt"), dane, QStringLiteral("[%1,%2] data: :").arg(R).arg(S), true);
    ZapisyStron& z = Zapisy();
    z.memDane.clear();
    z.tAlarmDrzwi.clear();
    // The door events of each door record, with the address and look-up kind of its sensor.
    struct DrzwiRekordu {
        int adresrs, indeks;
        TabelaDrzwi zdarzenia;
    };
    std::vector<DrzwiRekordu> drzwi;
    int biezacy = RekordowWSektorze * S;
    int doZapisu = ostatnia;
    bool koniec = false;
    for (int s = 0; s < odczytano && !koniec; ++s) {
        for (int i = 0; i < RekordowWSektorze; ++i) {
            biezacy = NastepnyRekord(biezacy);
            doZapisu = biezacy;
            const QByteArray rekord = dane.mid(512 * s + DlugoscRekordu * i, DlugoscRekordu);
            const size_t wierszy = z.memDane.size(), zdarzen = z.tAlarmDrzwi.size();
            QString bladPojazdu;
            DekodujStroneOmnibloc(rekord, z.memDane, z.tAlarmDrzwi, Myjednostka1, Myjednostka2, *dm, false, bladPojazdu);
            if (!bladPojazdu.isEmpty()) {
                // Nothing of the batch is stored and its position stays: the next pass reads it again.
                LogujSystem(QStringLiteral("Rekord %1 centralki %2 nie zapisany w bazie: %3")
                                .arg(biezacy)
                                .arg(Nazwa_centralki, bladPojazdu));
                return false;
            }
            if (z.tAlarmDrzwi.size() > zdarzen && z.memDane.size() > wierszy) {
                // A door record, as a single record read stores it: its events go to its sensor, and
                // its row (a value the record does not carry) is no sample.
                const WierszDanych& w = z.memDane[wierszy];
                drzwi.push_back({w.adresrs.value_or(0), w.indeks.value_or(0),
                                 TabelaDrzwi(z.tAlarmDrzwi.begin() + std::ptrdiff_t(zdarzen), z.tAlarmDrzwi.end())});
                z.memDane.resize(wierszy);
                z.tAlarmDrzwi.resize(zdarzen);
            }
            if (biezacy == aktualna) {
                koniec = true;
                break;
            }
        }
    }
    if (!z.memDane.empty()) {
        {
            std::lock_guard l(wynikBlokada_);
            FbylyRejestracje = true;
            if (!FDataStartRejestracji.isValid()) FDataStartRejestracji = z.memDane.front().czas;
        }
        if (!z.ZapiszDoBazyOdczytyRejestracjiOmniblocPavona(NR_CENTRALKI, R, 0)) return false;
    }
    for (const DrzwiRekordu& d : drzwi) {
        const int czujnik = CzujnikRekorduDrzwi(d.adresrs, d.indeks);
        if (czujnik <= 0) continue;
        z.tAlarmDrzwi = d.zdarzenia;
        if (!z.ZapiszDoBazyAlarmyZigBit(czujnik)) return false;
    }
    nr_strony_do_zapisu = doZapisu;
    ZapiszNumerStronyCentralki();
    return true;
}
