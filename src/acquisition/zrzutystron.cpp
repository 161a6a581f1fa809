#include "zrzutystron.h"

#include "folderprogramu.h"
#include "wspolne.h"

#include <QFile>
#include <QSaveFile>

namespace {
QString PlikZrzutu(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }
}  // namespace

void DopiszZrzut(const QString& nazwa, const QByteArray& bajty, const QString& etykieta, bool separator) {
    QFile f(PlikZrzutu(nazwa));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QByteArray linia = (etykieta + BajtyNaHex(bajty, true)).toLatin1() + "\r\n";
    if (separator) linia += " \r\n";
    f.write(linia);
}

void ZastapZrzut(const QString& nazwa, const QByteArray& bajty) {
    QSaveFile f(PlikZrzutu(nazwa));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(BajtyNaHex(bajty, true).toLatin1() + "\r\n");
    f.commit();
}
