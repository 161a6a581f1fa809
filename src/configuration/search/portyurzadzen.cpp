/*
 * Builds the list of COM names offered to the user by joining the stored mappings, the system's
 * serial ports and newly named USB adapters. ListaPortowCOM takes them in that order, because each
 * later group has to avoid the names and devices of the earlier ones. A new mapping is put in
 * force at once through UstawUrzadzeniePortu and returned in nowe; it reaches the settings file
 * only when ZapiszPortUrzadzenia is called with that same list.
 */
#include "portyurzadzen.h"

#include "folderprogramu.h"
#include "plikini.h"
#include "ustawieniaprotokolu.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace {
const QString Sekcja = QStringLiteral("Porty");

// canonicalFilePath is empty for a path that does not exist; the absolute path then stands in, so
// that comparisons still have a value.
QString kanoniczna(const QString& sciezka) {
    const QString k = QFileInfo(sciezka).canonicalFilePath();
    return k.isEmpty() ? QFileInfo(sciezka).absoluteFilePath() : k;
}

// The link in the folder that leads to the device, or empty.
QString link(const QString& folder, const QString& urzadzenie) {
    const QDir d(folder);
    if (!d.exists()) return {};
    // QDir::System is needed for links that lead to device files. Sorting by name makes the choice
    // repeatable when several links lead to one device.
    for (const QFileInfo& f : d.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (f.isSymLink() && kanoniczna(f.absoluteFilePath()) == urzadzenie) return f.absoluteFilePath();
    return {};
}
}  // namespace

PortyCOM ListaPortowCOM(const QString& folderDev, const QStringList& systemowe) {
    PortyCOM wynik;
    QStringList zajete;      // every COM name with a "[Porty]" key, existing device or not
    QStringList urzadzenia;  // devices already behind a listed name
    const PlikIni ini(FolderProgramu::plik(QStringLiteral("ustawienia.ini")));
    for (int n = 1; n <= 80; ++n) {
        const QString com = QStringLiteral("COM%1").arg(n);
        const QString urz = ini.czytajTekst(Sekcja, com, QString());
        if (urz.isEmpty()) continue;
        // Reserved before the device check, so that an unplugged device's name is not given to
        // another adapter.
        zajete << com;
        if (!QFileInfo::exists(urz)) continue;
        wynik.nazwy << com;
        urzadzenia << kanoniczna(urz);
    }
    struct Adapter {
        QString urzadzenie, cel;
    };
    QVector<Adapter> adaptery;
    for (const QString& sciezka : systemowe) {
        const QString kan = kanoniczna(sciezka);
        // Canonical paths are compared, so a device mapped through its by-id link is not offered
        // again under its kernel name.
        if (urzadzenia.contains(kan)) continue;
        const QString nazwa = QFileInfo(sciezka).fileName();
        if (nazwa.startsWith(QLatin1String("ttyS"))) {
            bool ok = false;
            const int n = nazwa.mid(4).toInt(&ok);
            // ttyS0 becomes COM1 and ttyS79 COM80. A failed toInt leaves n at 0, which would pass
            // for ttyS0 without the test of ok.
            const QString com = QStringLiteral("COM%1").arg(n + 1);
            if (ok && n < 80 && !wynik.nazwy.contains(com) && !zajete.contains(com)) wynik.nazwy << com;
        } else if (nazwa.startsWith(QLatin1String("ttyUSB")) || nazwa.startsWith(QLatin1String("ttyACM"))) {
            QString cel = link(folderDev + QStringLiteral("/serial/by-id"), kan);
            if (cel.isEmpty()) cel = link(folderDev + QStringLiteral("/serial/by-path"), kan);
            adaptery.append({kan, cel});
        }
    }
    QStringList nierozroznione;
    for (const Adapter& a : adaptery) {
        QString cel = a.cel;
        if (cel.isEmpty()) {
            // Without a link only a sole adapter keeps its kernel name for sure.
            if (adaptery.size() > 1) {
                nierozroznione << a.urzadzenie;
                continue;
            }
            cel = a.urzadzenie;
        }
        // nazwy holds the ttyS names and those given in earlier rounds, zajete also the names of
        // absent devices. With COM5 stored and ttyS5 listed as COM6, the adapter gets COM7.
        int n = 5;
        while (n <= 80 && (wynik.nazwy.contains(QStringLiteral("COM%1").arg(n)) || zajete.contains(QStringLiteral("COM%1").arg(n))))
            ++n;
        if (n > 80) break;
        // The port index is one less than the COM number, so COM7 goes in under 6;
        // ZapiszPortUrzadzenia adds the one back.
        UstawUrzadzeniePortu(n - 1, cel);
        wynik.nazwy << QStringLiteral("COM%1").arg(n);
        wynik.nowe.insert(n - 1, cel);
    }
    if (!nierozroznione.isEmpty())
        wynik.odmowa = QStringLiteral("Nie można rozróżnić adapterów USB (%1): żaden nie ma stałej nazwy w /dev/serial. "
                                      "Podłącz je pojedynczo i zapisz każdy port.")
                           .arg(nierozroznione.join(QStringLiteral(", ")));
    return wynik;
}

namespace {
QString folderZrodla;
std::function<QStringList()> systemoweZrodla;
}  // namespace

void UstawZrodloPortow(const QString& folderDev, std::function<QStringList()> systemowe) {
    folderZrodla = folderDev;
    systemoweZrodla = std::move(systemowe);
}

PortyCOM ListaPortowCOM() {
    // Calling an empty std::function would throw, so a folder set without a function counts as no
    // system ports.
    if (!folderZrodla.isEmpty()) return ListaPortowCOM(folderZrodla, systemoweZrodla ? systemoweZrodla() : QStringList());
    QStringList systemowe;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) systemowe << p.systemLocation();
    return ListaPortowCOM(QStringLiteral("/dev"), systemowe);
}

bool ZapiszPortUrzadzenia(const PortyCOM& porty, int port, QString* powod) {
    const auto it = porty.nowe.find(port);
    // A port that is not a new mapping needs no write, and the file is not touched.
    if (it == porty.nowe.end()) return true;
    PlikIni ini(FolderProgramu::plik(QStringLiteral("ustawienia.ini")));
    if (ini.zapiszTekst(Sekcja, QStringLiteral("COM%1").arg(port + 1), it.value())) return true;
    if (powod) *powod = ini.bladZapisu();
    return false;
}

QString TekstNieZapisanoPortu(const QString& port, const QString& powod) {
    // One arg call with three texts fills the places together, so a "%1" inside a path or reason
    // is not replaced in turn.
    return QStringLiteral("Nie udało się zapisać portu %1 w pliku %2: %3")
        .arg(port, QDir::toNativeSeparators(FolderProgramu::plik(QStringLiteral("ustawienia.ini"))), powod);
}
