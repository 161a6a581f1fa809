#pragma once
// Test bench of the polling thread: a version-29 main database in a temporary program folder, the
// device simulator with the wired-device model and an Omnibloc recorder at bus address 7 on a
// pseudo-terminal mapped to COM1, a communication
// object with small read time-outs whose ports learn a simulated device's silence from the simulator, a
// fixed clock, no waits in the cycle, and a receiver on the GUI (test) thread that records every
// hand-over.

#include "bazatestowa.h"
#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "komunikacja.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "mostdookna.h"
#include "portsymulatora.h"
#include "sprawdzeniebazy.h"
#include "stanokna.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <vector>

// One hand-over as the main window received it.
struct Przekazanie {
    enum class Rodzaj { Odczyt, Stan } rodzaj;
    int nr;
    double temperatura;
    double wilg;
    int kod;  // result code (reading) or ostatni_blad (state)
    QDateTime czas;
    bool naWatkuGUI;
    bool drzwi;
};

class OdbiorTestowy : public OdbiorOdczytow {
public:
    void ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) override {
        lista.push_back({Przekazanie::Rodzaj::Odczyt, nr, d.temperatura, d.wilg, kodBledu, d.czas_odczytu,
                         QThread::currentThread() == qApp->thread(), d.Drzwi});
        if (poPrzekazaniu) poPrzekazaniu(int(lista.size()));
    }
    void AktualizujPoOdczycie(int nr, const TDaneQVT& d, int a1, int a2, int p1, int p2, int a3, int a4,
                              const TCzasyAlarmow& c, int ostatni_blad, bool) override {
        lista.push_back({Przekazanie::Rodzaj::Stan, nr, d.temperatura, d.wilg, ostatni_blad, d.czas_odczytu,
                         QThread::currentThread() == qApp->thread(), d.Drzwi});
        czasy.push_back(c);
        stany.push_back({d, {a1, a2, p1, p2, a3, a4}});
        if (poPrzekazaniu) poPrzekazaniu(int(lista.size()));
    }
    void OdswiezPostepRejestracji(int nr, int aktualna, int ostatnia) override {
        if (poPostepie) poPostepie(nr, aktualna, ostatnia);
    }
    std::vector<Przekazanie> lista;
    std::vector<TCzasyAlarmow> czasy;
    // The whole reading and the states (alarm 1, 2, pre-alarm 1, 2, second threshold 1, 2) of each
    // state hand-over.
    struct Stan {
        TDaneQVT d;
        std::array<int, 6> stany;
    };
    std::vector<Stan> stany;
    std::function<void(int)> poPrzekazaniu;  // called with the number of hand-overs so far
    // A networked recorder's download progress: sensor, current record, next record.
    std::function<void(int, int, int)> poPostepie;
};

inline QCoreApplication& Aplikacja() {
    static int argc = 1;
    static char nazwa[] = "test";
    static char* argv[] = {nazwa, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    return *QCoreApplication::instance();
}

class StanowiskoPrzepytywania : public BazaTestowa {
protected:
    // "timeoutStand": an answer ends the read as soon as it is whole, so a long time-out costs nothing
    // while the devices answer, and a loaded machine's late answer is not taken for silence.
    static inline const int CzasOdczytu = CzasOdpowiedzi();

    void SetUp() override {
        Aplikacja();
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        Ustawienia().timeoutStand = CzasOdczytu;
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 20;
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        kom = std::make_unique<TFkomunikacja>();
        kom->UstawParametry();
        // A device that stays silent costs no read time-out per try; its tries are all made.
        kom->UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        model = std::make_shared<devsim::ModelPrzewodowe>();
        omni = std::make_shared<devsim::ModelOmnibloc>(AdresOmnibloc);
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{model, omni}));
        Zegar::ustaw(teraz);
        most = std::make_unique<MostDoOkna>([this] { return stan.wychodzenie.load(); });
    }
    void TearDown() override {
        most.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UslugiRodzin() = UslugiRodzinOdczytu{};
        Zegar::systemowy();
        WyczyscMapePortow();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
        kom.reset();
        baza.zamknij();
        BazaTestowa::TearDown();
    }

    void sql(const QString& tekst) { baza.wykonajBezposrednio(tekst); }

    // A sensor row; attached when centralka > 0.
    void czujnik(int nr, int typ, int adres, int centralka = 0, int wCentr = 0, int aktywny = 1) {
        sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                           "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, OSTATNIA_T, "
                           "OSTATNIA_H, DATA_OST_ODCZ, JEDN_TEMP, JEDN_WILG) values (%1, 'c%1', %2, 0, 6, %3, %4, "
                           "%5, %6, %7, %8, 40.5, '2024-06-10 08:%9:00', 1, 2)")
                .arg(nr)
                .arg(typ)
                .arg(adres)
                .arg(centralka > 0 ? 1 : 0)
                .arg(centralka)
                .arg(wCentr)
                .arg(aktywny)
                .arg(nr + 0.5)
                .arg(nr % 60, 2, 10, QChar('0')));
    }
    void centralka(int nr, int typ, int adres, int aktywny = 1, int wersja = 0) {
        sql(QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                           "ADRESRS485, AKTYWNY, NR_SERYJNY, WERSJA_SOFT) values (%1, 'k%1', %2, 0, 6, %3, %4, "
                           "1000, %5)")
                .arg(nr)
                .arg(typ)
                .arg(adres)
                .arg(aktywny)
                .arg(wersja));
    }
    // Time stored as the sensor's last reading by czujnik().
    QDateTime ostatniOdczyt(int nr) const { return QDateTime(teraz.date(), QTime(8, nr % 60, 0)); }

    // Runs one thread to its end while the test thread serves the hand-overs; false after maxMs.
    bool przebieg(bool wszystkie, int tryb, int nr = 0, int maxMs = 20000) {
        bool koniec = false;
        TMyThread::Uruchom(wszystkie, tryb, nr, polaczenie(QStringLiteral("DATAnew.gdb")), odbior, *most, stan,
                           [&] { koniec = true; });
        czekajAz([&] { return koniec; }, maxMs, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return koniec;
    }

    // Requests the simulator received for one bus address.
    int zadaniaDo(int adres) const {
        int n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (!z.isEmpty() && uint8_t(z[0]) == adres) ++n;
        return n;
    }

    const QDateTime teraz{QDate(2024, 6, 10), QTime(8, 30, 0)};
    PolaczenieBazy baza;
    devsim::Symulator sim;
    static constexpr int AdresOmnibloc = 7;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::shared_ptr<devsim::ModelOmnibloc> omni;
    std::unique_ptr<TFkomunikacja> kom;
    StanWspolnyOkna stan;
    OdbiorTestowy odbior;
    std::unique_ptr<MostDoOkna> most;
};
