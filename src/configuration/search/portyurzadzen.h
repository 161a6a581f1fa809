#pragma once
// The serial ports offered to a user: the "[Porty]" entries of "ustawienia.ini" whose device exists,
// then the ports the system reports. A USB serial adapter (ttyUSB*, ttyACM*) not yet in "[Porty]"
// gets the first free COMn from 5 up, mapped to its /dev/serial/by-id link (its by-path link when
// it has no id), so that it keeps its name when the kernel numbers the adapters differently. The
// mapping holds for this run at once and is written to "[Porty]" only when a row that uses the port
// is stored. Adapters that have neither link cannot be told apart once there are two of them: they
// are left out and the list carries the message that says so.

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

struct PortyCOM {
    QStringList nazwy;          // "COMn", without repeats, in the order above
    QMap<int, QString> nowe;    // port index (COM number minus 1) -> device of a new mapping
    QString odmowa;             // why adapters were left out; empty when none was
};

// folderDev: the device folder ("/dev"; a made-up folder in tests); systemowe: the device paths the
// system reports as serial ports.
PortyCOM ListaPortowCOM(const QString& folderDev, const QStringList& systemowe);
// The machine's own: "/dev" and the ports Qt reports, unless UstawZrodloPortow put others in.
PortyCOM ListaPortowCOM();
// Where ListaPortowCOM() looks: a device folder and the device paths taken for those the system
// reports (a made-up device tree in tests); an empty folder goes back to the machine's own.
void UstawZrodloPortow(const QString& folderDev, std::function<QStringList()> systemowe);
// Writes the new mapping of the port (if it is one) to "[Porty]"; false, with the system's reason in
// powod, when the file could not be written (it then keeps what it held, the database path included).
bool ZapiszPortUrzadzenia(const PortyCOM& porty, int port, QString* powod = nullptr);
// The box of a port that was not saved: the port as the window names it, the file and the reason.
QString TekstNieZapisanoPortu(const QString& port, const QString& powod);
