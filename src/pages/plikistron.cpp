/*
 * Reads stored radio pages back from text files and appends new lines to such files. Both readers
 * turn hexadecimal text into bytes, insist on an exact length and let DekodujStroneRadio interpret
 * the header. The page reader takes lines two at a time, so a page appended to its file needs a
 * second line after it.
 */
#include "plikistron.h"

#include "folderprogramu.h"
#include "kluczstron.h"
#include "wspolne.h"

#include <QFile>
#include <QTextStream>

namespace {
constexpr int DlugoscOdpowiedziFlash = 521;
constexpr int DlugoscLiniiStrony = 540;

QString PlikDanych(const QString& nazwa) { return FolderProgramu::plik(QStringLiteral("data/") + nazwa); }
}  // namespace

int CzytajPlikFlash(qint64 klucz, QByteArray& tekst, InfoStronyRadio& info) {
    QFile f(PlikDanych(PlikStronyFlash(klucz)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
    QTextStream s(&f);
    const QByteArray bajty = HexNaBajty(s.readLine(), DlugoscOdpowiedziFlash);
    if (bajty.size() != DlugoscOdpowiedziFlash) return 1;
    InfoStronyRadio odczytane = info;
    DekodujStroneRadio(bajty, nullptr, PoczatekStronyWOdpowiedzi, odczytane, 0, 0, true);
    info = odczytane;
    tekst = bajty;
    return 0;
}

int CzytajStroneZPliku(qint64 nr, int nr_strony, QByteArray& tekst) {
    QFile f(PlikDanych(PlikStronDanych(nr)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
    QTextStream s(&f);
    bool znaleziona = false;
    QByteArray wynik;
    while (!s.atEnd()) {
        const QString linia = s.readLine();
        // Read even when the page line is then rejected, or the pairs would fall out of step.
        s.readLine();  // the separator
        const QByteArray bajty = HexNaBajty(linia, DlugoscLiniiStrony);
        // Only whole data page answers count: a line cut short (caught while it was written) or of
        // another layout is passed over.
        if (bajty.size() != DlugoscLiniiStrony) continue;
        InfoStronyRadio info;
        // With -1 set beforehand, a decode that sets no number cannot match a page numbered 0 or
        // above.
        info.nr_strony = -1;
        if (DekodujStroneRadio(bajty, nullptr, PoczatekStronyWPliku, info, 0, 0, true) == 1) continue;
        if (info.nr_strony == nr_strony) {
            // The search does not stop here, so a later copy of the page replaces an earlier one.
            wynik = bajty;
            znaleziona = true;
        }
    }
    if (!znaleziona) return 1;
    tekst = wynik;
    return 0;
}

bool DopiszDoPlikuDanych(const QByteArray& dane, const QString& nazwa) {
    QFile f(PlikDanych(nazwa));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray linia = BajtyNaHex(dane, true).toLatin1() + "\r\n";
    // Flushing belongs to the result, since a write may so far have reached only the buffer.
    return f.write(linia) == linia.size() && f.flush();
}
