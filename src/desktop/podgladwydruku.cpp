#include "podgladwydruku.h"

#include "komunikaty.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace PodgladWydruku {
namespace {

QString tekstBledu(const QString& plik, const QString& powod) {
    return QStringLiteral("Nie udało się zapisać wydruku do pliku %1: %2\r\nPlik pozostał taki, jaki był przed "
                          "drukowaniem.")
        .arg(QDir::toNativeSeparators(plik), powod);
}

// The print to a file: the engine gets the temporary's name, the file's own name comes back after.
QString drukujDoPliku(QPrinter& drukarka, const QString& plik, const std::function<void(QPrinter&)>& rysuj) {
    ZapisCalegoPliku::Tymczasowy tymczasowy(plik);
    if (!tymczasowy.przygotowanie()) return tekstBledu(plik, tymczasowy.przygotowanie().powod);
    drukarka.setOutputFileName(tymczasowy.sciezka());
    rysuj(drukarka);
    drukarka.setOutputFileName(plik);
    const ZapisCalegoPliku::Wynik w = tymczasowy.zakoncz(&wadaPdf);
    return w ? QString() : tekstBledu(plik, w.powod);
}

}  // namespace

QString wadaPdf(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const QByteArray poczatek = f.read(5);
    QByteArray koniec;
    if (f.size() > 0 && f.seek(std::max<qint64>(0, f.size() - 1024))) koniec = f.readAll();
    if (poczatek == "%PDF-" && koniec.trimmed().endsWith("%%EOF")) return QString();
    QString wada = QStringLiteral("wydruk niepełny, plik PDF nie ma zakończenia");
    // The engine drops its write errors: a file system without room is the usual cause, said as such.
    struct statvfs miejsce {};
    if (::statvfs(QFile::encodeName(sciezka).constData(), &miejsce) == 0 && miejsce.f_bavail == 0)
        wada += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(ENOSPC)) + QLatin1Char(')');
    return wada;
}

void pokaz(QPrinter& drukarka, QWidget* rodzic, const QString& tytul, const std::function<void(QPrinter&)>& rysuj) {
    QPrintPreviewDialog okno(&drukarka, rodzic);
    if (!tytul.isEmpty()) okno.setWindowTitle(tytul);
    QString blad;
    QObject::connect(&okno, &QPrintPreviewDialog::paintRequested, &okno, [&](QPrinter* p) {
        // The preview paints its pages through an engine of its own; the print itself goes to the
        // printer, or to the file the print dialog named.
        const QPaintEngine* silnik = p->paintEngine();
        const QString plik = p->outputFileName();
        if (plik.isEmpty() || (silnik && silnik->type() == QPaintEngine::Picture)) {
            rysuj(*p);
            return;
        }
        blad = drukujDoPliku(*p, plik, rysuj);
    });
    WykonajModalnie(okno);
    if (!blad.isEmpty()) PokazInfo(blad);
}

}  // namespace PodgladWydruku
