#include "portykom.h"

#include "folderprogramu.h"
#include "plikini.h"
#include "ustawieniaprotokolu.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

QStringList PodajPortyCOM() {
    QStringList porty;
    QStringList urzadzenia;
    const PlikIni ini(FolderProgramu::plik(QStringLiteral("ustawienia.ini")));
    for (int n = 1; n <= 80; ++n) {
        const QString urz = ini.czytajTekst(QStringLiteral("Porty"), QStringLiteral("COM%1").arg(n), QString());
        if (urz.isEmpty() || !QFileInfo::exists(urz)) continue;
        porty << QStringLiteral("COM%1").arg(n);
        urzadzenia << QFileInfo(urz).canonicalFilePath();
    }
    const QDir poId(QStringLiteral("/dev/serial/by-id"));
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        const QString sciezka = p.systemLocation();
        if (urzadzenia.contains(QFileInfo(sciezka).canonicalFilePath())) continue;
        const QString nazwa = p.portName();
        if (nazwa.startsWith(QLatin1String("ttyS"))) {
            bool ok = false;
            const int n = nazwa.mid(4).toInt(&ok);
            const QString com = QStringLiteral("COM%1").arg(n + 1);
            if (ok && !porty.contains(com)) porty << com;
        } else if (nazwa.startsWith(QLatin1String("ttyUSB")) || nazwa.startsWith(QLatin1String("ttyACM"))) {
            int n = 5;
            while (porty.contains(QStringLiteral("COM%1").arg(n))) ++n;
            QString cel = sciezka;
            for (const QFileInfo& f : poId.entryInfoList(QDir::System | QDir::Files))
                if (f.canonicalFilePath() == QFileInfo(sciezka).canonicalFilePath()) cel = f.absoluteFilePath();
            UstawUrzadzeniePortu(n - 1, cel);
            porty << QStringLiteral("COM%1").arg(n);
        }
    }
    return porty;
}
