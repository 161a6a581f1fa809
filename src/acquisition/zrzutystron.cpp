#include "zrzutystron.h"

#include "folderprogramu.h"

#include <QFile>
#include <QSaveFile>

namespace {
QString PlikZrzutu(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }
}  // namespace

QString HexZrzutu(const QByteArray& bajty) {
    static const char cyfry[] = "0123456789ABCDEF";
    QString s;
    s.reserve(bajty.size() * 3);
    for (char c : bajty) {
        const auto b = uint8_t(c);
        s += QLatin1Char(cyfry[b >> 4]);
        s += QLatin1Char(cyfry[b & 0x0F]);
        s += QLatin1Char(' ');
    }
    return s;
}

void DopiszZrzut(const QString& nazwa, const QByteArray& bajty, const QString& etykieta, bool separator) {
    QFile f(PlikZrzutu(nazwa));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QByteArray linia = (etykieta + HexZrzutu(bajty)).toLatin1() + "\r\n";
    if (separator) linia += " \r\n";
    f.write(linia);
}

void ZastapZrzut(const QString& nazwa, const QByteArray& bajty) {
    QSaveFile f(PlikZrzutu(nazwa));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(HexZrzutu(bajty).toLatin1() + "\r\n");
    f.commit();
}
