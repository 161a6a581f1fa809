/*
 * Downloads the recordings stored in the controllers given to the worker and writes them to the
 * database from a thread of its own. The run opens one database connection, takes the controllers
 * in order, and for each looks up its type and transmission settings, then hands over to the
 * routine for that family. Those routines read the device first, load the sensors from the
 * database and let a shared download object, or the page writer for ZQ, store the readings. The
 * stop flag is polled between steps, while the count of stored readings and the dump file mark are
 * gathered per controller and sent with its outcome.
 */
#include "watekodczyturejestracji.h"

#include "czekajms.h"
#include "dmwatek.h"
#include "komendykrd.h"
#include "komendyqvdl.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "ponowzq.h"
#include "plikistron.h"
#include "rejestracjeprzewodowe.h"
#include "stronyrejestratorow.h"
#include "zapisystron.h"

#include <QVariant>

namespace {

// A sensor of the controller with its position, type, device number and alarm settings.
struct CzujnikCentralki {
    ProgiCzujnika progi;
    // The position need not be unique: the two channels of an analog module (type 8) share one.
    int wCentr = 0;
    int typ = 0;
    QString numerUrzadzenia;
};

// Loads the controller's sensors into memory, ordered by position and then by sensor number;
// NaPozycji depends on that order. It takes over IBQuery1, so no caller may have a result open on
// that query. The filter and order match the query in pobierzZQ, whose single row is therefore the
// first of this list; change both together.
QVector<CzujnikCentralki> CzujnikiCentralki(TDMwatek& dm, int nrCentralki) {
    QVector<CzujnikCentralki> lista;
    ZapytanieBazy& q = dm.IBQuery1;
    q.zamknij();
    q.ustawSql(QStringLiteral("select NR_CZUJNIKA, NR_W_CENTRALCE, TYP_CZUJNIKA, NUMER_URZADZENIA, ALARM_T_AKTYWNY, "
                              "ALARM_H_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, ALARM_H_MIN, ALARM_H_MAX from CZUJNIKI "
                              "where NR_CENTRALKI = :NR_CENTRALKI and PODLDOCENTRLI = 1 and TYP_CZUJNIKA <> 29 "
                              "order by NR_W_CENTRALCE, NR_CZUJNIKA"));
    q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
    for (q.otworz(); !q.eof(); q.nastepny()) {
        CzujnikCentralki c;
        c.progi.nr = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        c.progi.alarmT = q.pole(QStringLiteral("ALARM_T_AKTYWNY")).toInt();
        c.progi.alarmH = q.pole(QStringLiteral("ALARM_H_AKTYWNY")).toInt();
        c.progi.tMin = q.pole(QStringLiteral("ALARM_T_MIN")).toDouble();
        c.progi.tMax = q.pole(QStringLiteral("ALARM_T_MAX")).toDouble();
        c.progi.hMin = q.pole(QStringLiteral("ALARM_H_MIN")).toDouble();
        c.progi.hMax = q.pole(QStringLiteral("ALARM_H_MAX")).toDouble();
        c.wCentr = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
        c.typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
        c.numerUrzadzenia = q.pole(QStringLiteral("NUMER_URZADZENIA")).toString();
        lista.push_back(c);
    }
    q.zamknij();
    dm.IBTransactionBrowse.commit();
    return lista;
}

// Returns the first match, so of sensors 12 and 40 at position 2 it gives 12, the lower number. An
// empty position gives a default entry rather than an error.
ProgiCzujnika NaPozycji(const QVector<CzujnikCentralki>& lista, int wCentr) {
    for (const auto& c : lista)
        if (c.wCentr == wCentr) return c.progi;
    return {};
}

}  // namespace

WatekOdczytuRejestracji::WatekOdczytuRejestracji(QVector<int> centralki, bool wszystkie, QString nazwaBazy,
                                                 QObject* rodzic)
    : QThread(rodzic), centralki_(std::move(centralki)), wszystkie_(wszystkie), nazwaBazy_(std::move(nazwaBazy)) {}

WatekOdczytuRejestracji::~WatekOdczytuRejestracji() {
    // The flag has to be set before the wait, or the destructor would block until every controller
    // was done. The wait itself is needed because the thread uses the members, and a QThread must
    // not be destroyed while it runs.
    stop_ = true;
    wait();
}

void WatekOdczytuRejestracji::run() {
    // Local to run, so the data module is created, used and destroyed in the worker thread; the
    // download routines only borrow it.
    TDMwatek dm;
    bool otwarta = true;
    try {
        dm.Otworz(nazwaBazy_);
    } catch (const BladBazy&) {
        // A failed opening does not end the run here: the loop still reports BladBazy, for each
        // controller in a run over all or for the first one otherwise.
        otwarta = false;
    }
    for (int nr : centralki_) {
        if (stop_) break;
        Wynik w = Wynik::BladBazy;
        // Both are cleared per controller, not per try. If a first try stores 5 readings before
        // the device fails and the second stores 7, the outcome reports 12.
        zapisane_ = 0;
        bladPliku_ = false;
        if (otwarta) {
            const int proby = wszystkie_ ? ProbySterownika : 1;
            for (int p = 0; p < proby && !stop_; ++p) {
                try {
                    w = pobierz(dm, nr);
                } catch (const BladBazy&) {
                    w = Wynik::BladBazy;
                }
                // Only a communication failure is worth another try; success, an interruption or a
                // database error leaves the loop at once.
                if (w != Wynik::BrakKomunikacji) break;
            }
        }
        // The mark only changes a complete download. Any other failure keeps its own outcome, and
        // the signal carries the mark separately.
        if (w == Wynik::Pobrane && bladPliku_) w = Wynik::PobraneBezPliku;
        emit wynikCentralki(nr, int(w), zapisane_, bladPliku_);
        // Alone, a controller that failed ends the run; in a run over all, the next one follows.
        if (!wszystkie_ && w != Wynik::Pobrane && w != Wynik::PobraneBezPliku) break;
    }
    // An error on closing is swallowed so that zakonczono is still emitted.
    try {
        dm.ZamknijBaze();
    } catch (...) {
    }
    emit zakonczono();
}

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierz(TDMwatek& dm, int nrCentralki) {
    ZapytanieBazy& q = dm.qCentralka;
    q.zamknij();
    q.ustawParametr(QStringLiteral("nr"), nrCentralki);
    q.otworz();
    // A controller without a row counts as a database error, which run does not retry.
    if (q.eof()) {
        q.zamknij();
        return Wynik::BladBazy;
    }
    const int typ = q.pole(QStringLiteral("TYP_CENTRALKI")).toInt();
    const uint8_t adres = uint8_t(q.pole(QStringLiteral("ADRESRS485")).toInt() & 0xFF);
    TParamTrans t;
    t.port = q.pole(QStringLiteral("NR_PORTU")).toInt();
    t.predkosc = q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt();
    const int32_t nrSeryjny = q.pole(QStringLiteral("NR_SERYJNY")).toInt();
    // The fields are already copied into locals, so the query is closed and its transaction ended
    // before the slow traffic with the device begins.
    q.zamknij();
    dm.IBTransactionBrowse.commit();
    // Clears the progress left by the previous controller or by a failed first try.
    emit postepCzujnikow(0, 0);
    emit postepRekordow(0, 0);
    switch (typ) {
    case 0: return pobierzQVDL(dm, nrCentralki, adres, t);
    case 3: return pobierzQVSA(dm, nrCentralki, adres, t);
    case 4: return pobierzKRD(dm, nrCentralki, adres, t);
    case 5: return pobierzFEROX(dm, nrCentralki, adres, t, false);
    case 10: return pobierzFEROX(dm, nrCentralki, adres, t, true);
    case 6:
        return pobierzZQ(dm, nrCentralki, adres, t, nrSeryjny);
    case 12: return pobierzOmnibloc(dm, nrCentralki, adres, t);
    default: return Wynik::Pobrane;  // nothing this window downloads
    }
}

// What a download of the shared record code left: the readings it newly stored are counted, a page
// its dump file missed noted; the device failed, or the database, or it was complete.
WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::ocen(const WynikPobierania& w) {
    zapisane_ += w.zapisanychOdczytow;
    if (w.bladPliku) bladPliku_ = true;
    // The stop is tested first, so an error in a download cut short by the user is reported as an
    // interruption. One already acknowledged is judged by its own errors even after a stop.
    if (stop_ && !w.potwierdzone) return Wynik::Przerwane;
    if (w.bladUrzadzenia) return Wynik::BrakKomunikacji;
    if (w.bladBazy) return Wynik::BladBazy;
    return Wynik::Pobrane;
}

namespace {
// The callbacks hold the data module and the flag by reference, so the returned object must not
// outlive either. The flag is read anew at each call, which lets a stop reach a download already
// running.
PobieranieRejestracji Pobieranie(TDMwatek& dm, const std::atomic<bool>& stop) {
    return PobieranieRejestracji(
        dm.IBDatabase1, [&dm](int n, const QDateTime& c) { return dm.SprawdzPlanowaneWylaczeniaCzuj(n, c); },
        [&stop] { return stop.load(); });
}
}  // namespace

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzQVDL(TDMwatek& dm, int nrCentralki, uint8_t adres,
                                                                    const TParamTrans& t) {
    QByteArray rejestry;
    // The registers are read once; the dividers and byte counts of all sensors below come from
    // this one copy.
    if (OdczytajRejestryQVDLPonow(rejestry, adres, t) != Kod::OK) return Wynik::BrakKomunikacji;
    const QVector<CzujnikCentralki> czujniki = CzujnikiCentralki(dm, nrCentralki);
    PobieranieRejestracji p = Pobieranie(dm, stop_);
    int a = 0;
    for (const CzujnikCentralki& c : czujniki) {
        emit postepCzujnikow(++a, int(czujniki.size()));
        if (stop_) return Wynik::Przerwane;
        TDaneQVT d;
        DekodujOdczytZCentralkiKablowej(c.wCentr, d, rejestry, c.typ);
        const int bajty = int(BajtyRejestracjiQVDL(rejestry, c.wCentr));
        if (bajty <= 0) continue;
        // An analog module is stored once, through the sensor of its second channel.
        if (c.typ == 8 && c.numerUrzadzenia == QLatin1String("1")) continue;
        // Finds the module's other sensor, which has the same position but another number. With
        // sensors 21 (device number 1) and 22 at position 3, 21 is skipped above and 22 is
        // downloaded with 21 as partner. It stays 0 when there is no other.
        int partner = 0;
        if (c.typ == 8)
            for (const auto& inny : czujniki)
                if (inny.typ == 8 && inny.wCentr == c.wCentr && inny.progi.nr != c.progi.nr) partner = inny.progi.nr;
        const bool wilgotnosc = !(c.typ == 1 || c.typ == 2 || c.typ == 105 || c.typ == 106);
        emit postepRekordow(0, bajty / 8);
        // One download object serves all sensors, so the callback is replaced each time to carry
        // this sensor's total. A record takes 8 bytes here: 80 bytes give a total of 10.
        p.postep = [this, R = bajty / 8](int n) { emit postepRekordow(n, R); };
        const Wynik w = ocen(p.QVDL({adres, t, nrCentralki}, c.wCentr, bajty, c.typ, c.progi, partner, d.podzielnik1,
                                    d.podzielnik2, wilgotnosc));
        // The first failure leaves the remaining sensors untouched; a second try from run starts
        // again at the first sensor.
        if (w != Wynik::Pobrane) return w;
        emit postepRekordow(bajty / 8, bajty / 8);
    }
    return Wynik::Pobrane;
}

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzQVSA(TDMwatek& dm, int nrCentralki, uint8_t adres,
                                                                    const TParamTrans& t) {
    TDaneQVT d;
    TDaneQVSA s;
    if (OdczytajQVSAPonow(d, s, adres, t, 1) != Kod::OK) return Wynik::BrakKomunikacji;
    const QVector<CzujnikCentralki> czujniki = CzujnikiCentralki(dm, nrCentralki);
    ProgiCzujnika pierwszy, drugi;
    // Position 1 fills the first entry and any other position the second; if several sensors are
    // elsewhere, the last in list order stays.
    for (const auto& c : czujniki) (c.wCentr == 1 ? pierwszy : drugi) = c.progi;
    if (s.Reg_adres <= 0) return Wynik::Pobrane;
    // Records take 11 bytes in this family, so 110 bytes show as 10.
    emit postepRekordow(0, s.Reg_adres / 11);
    PobieranieRejestracji p = Pobieranie(dm, stop_);
    p.postep = [this, R = s.Reg_adres / 11](int n) { emit postepRekordow(n, R); };
    const Wynik w = ocen(p.QVSA({adres, t, nrCentralki}, s.Reg_adres, pierwszy, drugi));
    if (w == Wynik::Pobrane) emit postepRekordow(s.Reg_adres / 11, s.Reg_adres / 11);
    return w;
}

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzFEROX(TDMwatek& dm, int nrCentralki, uint8_t adres,
                                                                     const TParamTrans& t, bool ferox70) {
    int32_t bajty = 0;
    if (OdczytajIloscProbekFEROXPonow(bajty, adres, t) != Kod::OK) return Wynik::BrakKomunikacji;
    // No recorded bytes is a success with nothing stored, settled before the sensors are queried.
    if (bajty <= 0) return Wynik::Pobrane;
    const QVector<CzujnikCentralki> czujniki = CzujnikiCentralki(dm, nrCentralki);
    emit postepRekordow(0, bajty / 11);
    PobieranieRejestracji p = Pobieranie(dm, stop_);
    p.postep = [this, R = bajty / 11](int n) { emit postepRekordow(n, R); };
    // The sensors are passed by position, two for one variant and three for the other. A missing
    // one still fills its place with a default entry, so the later ones do not shift.
    const Wynik w =
        ocen(ferox70 ? p.FEROX70({adres, t, nrCentralki}, bajty, {NaPozycji(czujniki, 1), NaPozycji(czujniki, 2)})
                     : p.FEROX02({adres, t, nrCentralki}, bajty,
                                 {NaPozycji(czujniki, 1), NaPozycji(czujniki, 2), NaPozycji(czujniki, 3)}));
    if (w == Wynik::Pobrane) emit postepRekordow(bajty / 11, bajty / 11);
    return w;
}

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzKRD(TDMwatek& dm, int nrCentralki, uint8_t adres,
                                                                   const TParamTrans& t) {
    QByteArray setup;
    if (OdczytajSetupKRDPonow(setup, adres, t, true) != Kod::OK) return Wynik::BrakKomunikacji;
    TFunkcjeKRD f;
    DekodujFunkcjeKRD(setup, f);
    const QVector<CzujnikCentralki> czujniki = CzujnikiCentralki(dm, nrCentralki);
    PobieranieRejestracji p = Pobieranie(dm, stop_);
    // The loop number is both the device channel and the sensor's position in the database;
    // channels without a sensor are skipped but still advance the progress.
    for (int i = 1; i <= 8; ++i) {
        emit postepCzujnikow(i, 8);
        if (stop_) return Wynik::Przerwane;
        // The channel's sensor with its own switch and limits.
        const ProgiCzujnika c = NaPozycji(czujniki, i);
        if (c.nr <= 0) continue;
        const Wynik w = ocen(p.KRD({adres, t, nrCentralki}, i, c, &f));
        if (w != Wynik::Pobrane) return w;
        if (stop_) return Wynik::Przerwane;
    }
    return Wynik::Pobrane;
}

WatekOdczytuRejestracji::Wynik WatekOdczytuRejestracji::pobierzZQ(TDMwatek& dm, int nrCentralki, uint8_t adres,
                                                                  const TParamTrans& t, int32_t nrSeryjny) {
    // The stored position: the page counter of the controller's first sensor.
    int P = 0;
    {
        ZapytanieBazy& q = dm.IBQuery1;
        q.zamknij();
        q.ustawSql(
            QStringLiteral("select first 1 NR_STRONY from CZUJNIKI where NR_CENTRALKI = :NR_CENTRALKI and "
                           "PODLDOCENTRLI = 1 and TYP_CZUJNIKA <> 29 order by NR_W_CENTRALCE, NR_CZUJNIKA"));
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
        q.otworz();
        if (!q.eof()) P = q.pole(QStringLiteral("NR_STRONY")).toInt();
        q.zamknij();
        dm.IBTransactionBrowse.commit();
    }
    TStronaKlempos s;
    if (AktualnaStronaIProbkaZQPonow(s, adres, nrSeryjny, t) != Kod::OK) return Wynik::BrakKomunikacji;
    const int N = s.nr_strony;
    // Pages run from 0 to 4095; page 0 follows page 4095.
    const int stron = P <= N ? N - P : 4096 - P + N;
    emit postepRekordow(0, stron);
    ZapisyStron z(dm, [this] { return stop_.load(); });
    // The readings the pages committed count, whatever ends the download.
    const auto koniec = [&](Wynik w) {
        zapisane_ += z.ZapisaneOdczyty();
        return w;
    };
    const QString plik = QStringLiteral("ZQ_%1.txt").arg(nrCentralki);
    int zrobione = 0;
    while (P != N) {
        if (stop_) return koniec(Wynik::Przerwane);
        QByteArray odp;
        if (CzytajRejestracjeZQPonow(odp, P, adres, nrSeryjny, t) != Kod::OK) return koniec(Wynik::BrakKomunikacji);
        // The buffer is shared by all pages; without clearing, the previous page's readings could
        // be written again under this page.
        z.memDane.clear();
        int interwal = 0;
        bool zapisana;
        if (DekodujStroneZQ(odp, z.memDane, interwal) != 0) {
            // A faulty page is recorded and passed over.
            zapisana = z.ZapiszStroneWadliwa(P, nrCentralki);
        } else {
            // Its readings and alarm states are committed before its bookkeeping row; the page goes to
            // its dump file once, after that.
            zapisana = z.ZapiszDoBazyOdczytyRejestracjiKLEMPOS(nrCentralki, P, 0);
            // A file failure stops the download before the position advances, although this page's
            // readings are already in the database.
            if (zapisana && !DopiszDoPlikuDanych(odp, plik)) {
                bladPliku_ = true;
                return koniec(Wynik::BladPliku);
            }
        }
        // A write that failed once a stop was requested is reported as an interruption, not as a
        // database error.
        if (!zapisana) return koniec(stop_ ? Wynik::Przerwane : Wynik::BladBazy);
        P = P >= 4095 ? 0 : P + 1;
        emit postepRekordow(++zrobione, stron);
    }
    // The sensors' page counters stay: the polling thread moves them.
    return koniec(Wynik::Pobrane);
}
