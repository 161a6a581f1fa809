// Cycle time of the polling thread against its floor.
//
// Usage: bench_polling [--czujniki 50,200] [--baud 9600,115200] [--przerwa 200] [--cykle 1]
//
// Each run creates a temporary database with n active QVT sensors (one device per bus address on a
// simulated line), runs whole polling cycles and prints the mean cycle time beside its floor: the
// cycle's specified waits (before each sensor, before each row while the list is built, and the 1 ms
// before each answer is read) plus the simulator's own time (from the first byte of each request it
// read to its answer written, as the simulator counts it). The pseudo-terminal has no wire delay:
// the wire time of the exchanges at the line speed (request and answer, 11 bits a byte with two stop
// bits) is printed beside, for a real line it adds to both sides. What is left over is the program's
// own time: the overhead per sensor is the figure to keep small (goal <= 2 ms). The GUI thread
// waits in an event loop, as the program's does, and takes each reading the thread hands over.

#include "folderprogramu.h"
#include "komendyqvt.h"
#include "komunikacja.h"
#include "modelprzewodowe.h"
#include "mostdookna.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "sprawdzeniebazy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class Odbior : public OdbiorOdczytow {
public:
    void ZapiszDoBazyOstatniOdczyt(int, const TDaneQVT&, int kod) override {
        ++ile;
        if (kod != 0) ++bledy;
    }
    void AktualizujPoOdczycie(int, const TDaneQVT&, int, int, int, int, int, int, const TCzasyAlarmow&, int,
                              bool) override {}
    int ile = 0;
    int bledy = 0;
};

QList<int> Lista(const QString& tekst) {
    QList<int> w;
    for (const QString& s : tekst.split(',', Qt::SkipEmptyParts)) w << s.toInt();
    return w;
}

int IndeksPredkosci(int baud) {
    for (int i = 0; i <= 12; ++i)
        if (PredkoscZIndeksu(i) == baud) return i;
    return 6;
}

}  // namespace

int main(int argc, char** argv) {
    // The database layer's failure box needs a GUI application; no window is ever shown here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> czujniki{50, 200};
    QList<int> baudy{9600, 115200};
    int przerwa = 200;
    int cykle = 1;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == "--czujniki") czujniki = Lista(a[i + 1]);
        else if (a[i] == "--baud") baudy = Lista(a[i + 1]);
        else if (a[i] == "--przerwa") przerwa = a[i + 1].toInt();
        else if (a[i] == "--cykle") cykle = a[i + 1].toInt();
    }
    UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = przerwa;
    Ustawienia().timeoutStand = 200;
    Ustawienia().TotalMultipler = 0;
    Ustawienia().ReadInterval = 20;

    std::printf("%8s %7s %6s %10s %10s %9s %8s %9s %16s\n", "sensors", "baud", "cycles", "cycle_ms", "floor_ms", "waits_ms",
                "sim_ms", "wire_ms", "overhead_ms/sens");
    for (int n : czujniki) {
        for (int baud : baudy) {
            QTemporaryDir dir;
            FolderProgramu::ustaw(dir.path());
            const QString nazwa = "embedded:" + dir.filePath("DATAnew.gdb");
            PolaczenieBazy baza;
            Schemat::utworzBaze(baza, nazwa, Schemat::skryptBazyGlownej());
            SprawdzPoprawnoscBazy(baza);
            devsim::Symulator sim;
            auto model = std::make_shared<devsim::ModelPrzewodowe>();
            sim.ustawModel(model);
            TFkomunikacja kom;
            kom.UstawParametry();
            UstawUrzadzeniePortu(0, sim.sciezkaPortu());
            for (int nr = 1; nr <= n; ++nr) {
                const int adres = (nr - 1) % 247 + 1;
                if (!model->jest(adres)) model->dodaj(adres, devsim::RodzajPrzewodowy::QVT);
                baza.wykonajBezposrednio(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, TYP_CZUJNIKA, NR_PORTU, "
                                                        "PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, AKTYWNY) values "
                                                        "(%1, 1, 0, %2, %3, 0, 1)")
                                             .arg(nr)
                                             .arg(IndeksPredkosci(baud))
                                             .arg(adres));
            }
            StanWspolnyOkna stan;
            MostDoOkna most([&] { return stan.wychodzenie.load(); });
            Odbior odbior;
            const long long simPrzed = sim.nsOdpowiedzi();
            QElapsedTimer t;
            t.start();
            for (int c = 0; c < cykle; ++c) {
                QEventLoop petla;
                TMyThread::Uruchom(true, 1, 0, nazwa, odbior, most, stan, [&] { petla.quit(); });
                petla.exec();
            }
            const double cykl = double(t.elapsed()) / cykle;
            const double symulator = double(sim.nsOdpowiedzi() - simPrzed) / 1e6 / cykle;
            const qint64 wymiany = qint64(sim.odebrane().size()) / cykle;
            qint64 bajty = 0;
            for (const QByteArray& z : sim.odebrane()) bajty += z.size();
            bajty = bajty / cykle + qint64(n) * DlugoscOdpowiedziQVT;
            const double drut = bajty * 11.0 * 1000.0 / baud;
            // The cycle's specified waits: before each sensor, before each row while the list is
            // built, and 1 ms before each answer is read.
            const double czekanie =
                double(przerwa + UstawieniaPrzepytywania().przerwaWierszaListyMs.load()) * n + double(wymiany);
            const double podloga = czekanie + symulator;
            std::printf("%8d %7d %6d %10.0f %10.0f %9.0f %8.1f %9.1f %16.2f%s (goal <= 2)\n", n, baud, cykle, cykl, podloga,
                        czekanie, symulator, drut, (cykl - podloga) / n, odbior.bledy ? "  (failed reads!)" : "");
            std::fflush(stdout);
            baza.zamknij();
            FolderProgramu::ustaw(QString());
        }
    }
    return 0;
}
