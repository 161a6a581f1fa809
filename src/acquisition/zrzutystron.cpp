/*
 * Both entry points turn bytes into hex text, write it under data/ in the program's folder, one by
 * appending and one by replacing, and hand the outcome to a shared set of failing paths that
 * decides whether the log gets a line.
 */
#include "zrzutystron.h"

#include "folderprogramu.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"

#include <QFile>

#include <mutex>
#include <set>

namespace {
QString PlikZrzutu(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }

// The files whose last append failed: a file that keeps failing is logged once, until it takes a line.
std::mutex blokadaNieudanych;
std::set<QString> nieudane;

// insert().second is true only for a path not yet in the set, so a repeated failure stays silent
// until a success erases it. The lock is held during LogujSystem, which therefore must not lead
// back here.
void ZapamietajWynik(const QString& sciezka, bool udany, const QString& wpis) {
    std::lock_guard l(blokadaNieudanych);
    if (udany) {
        nieudane.erase(sciezka);
    } else if (nieudane.insert(sciezka).second) {
        LogujSystem(wpis);
    }
}
}  // namespace

void DopiszZrzut(const QString& nazwa, const QByteArray& bajty, const QString& etykieta, bool separator) {
    const QString sciezka = PlikZrzutu(nazwa);
    QFile f(sciezka);
    QByteArray linia = (etykieta + BajtyNaHex(bajty, true)).toLatin1() + "\r\n";
    if (separator) linia += " \r\n";
    // flush() belongs to the test because write() may only have filled QFile's buffer.
    const bool udany = f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(linia) == linia.size() && f.flush();
    ZapamietajWynik(sciezka, udany, QStringLiteral("Strony nie dopisane do pliku data/%1").arg(nazwa));
}

bool ZastapZrzut(const QString& nazwa, const QByteArray& bajty) {
    const QString sciezka = PlikZrzutu(nazwa);
    QString powod;
    const bool udany = ZapisCalegoPliku::zapisz(sciezka, BajtyNaHex(bajty, true).toLatin1() + "\r\n", &powod);
    ZapamietajWynik(sciezka, udany, QStringLiteral("Strony nie zapisane do pliku data/%1: %2").arg(nazwa, powod));
    return udany;
}
