/*
 * Turns a help topic into a file path under the program folder and opens it, showing a box instead
 * when the file is missing or the opener reports failure.
 */
#include "pomoc.h"

#include "folderprogramu.h"
#include "komunikaty.h"
#include "procesypotomne.h"

#include <QUrl>
#include <QFileInfo>

namespace {
// Empty until UstawOtwieraniePomocy fills it; while empty, PokazPomoc uses ProcesyPotomne.
std::function<bool(const QUrl&)>& otwieranie() {
    static std::function<bool(const QUrl&)> o;
    return o;
}
}  // namespace

QString PlikPomocy(const QString& temat) {
    // For "sundrel.chm::/alarmy.html" this leaves ":/alarmy.html", and the cut after the last
    // slash leaves "alarmy.html". Where a mark is absent, lastIndexOf gives -1 and the whole text
    // stays.
    QString nazwa = temat.mid(temat.lastIndexOf(QStringLiteral("::/")) + 1);
    nazwa = nazwa.mid(nazwa.lastIndexOf(QLatin1Char('/')) + 1);
    if (nazwa.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) nazwa.chop(5);
    return QStringLiteral("help/") + nazwa + QStringLiteral(".html");
}

QString TekstBrakuPomocy(const QString& temat) { return QStringLiteral("Brak pliku pomocy: ") + PlikPomocy(temat); }

void PokazPomoc(const QString& temat) {
    const QString plik = FolderProgramu::plik(PlikPomocy(temat));
    if (!QFileInfo::exists(plik)) {
        PokazInfo(TekstBrakuPomocy(temat));
        return;
    }
    const QUrl adres = QUrl::fromLocalFile(plik);
    if (otwieranie() ? !otwieranie()(adres) : !ProcesyPotomne::OtworzAdres(adres))
        PokazInfo(QStringLiteral("Nie można otworzyć pliku pomocy: ") + PlikPomocy(temat));
}

void UstawOtwieraniePomocy(std::function<bool(const QUrl&)> otworz) { otwieranie() = std::move(otworz); }
