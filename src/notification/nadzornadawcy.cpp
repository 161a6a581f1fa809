#include "nadzornadawcy.h"

#include "folderprogramu.h"
#include "nadawcazadan.h"
#include "procesyprogramu.h"
#include "programypomocnicze.h"
#include "strazprogramu.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QFileInfo>

namespace {
const QString NazwaNadawcy = QStringLiteral("EMAIL_SENDER\\sendrix.exe");
constexpr qint64 OdstepStartowMs = 60 * 1000;
// A sender gone again sooner than this after its start did not run: it keeps ending.
constexpr qint64 KrotkiBiegMs = 5 * 60 * 1000;

void loguj(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

// From a to b in ms; a clock set back gives a negative value.
qint64 od(const QDateTime& a, const QDateTime& b) { return a.isValid() ? a.msecsTo(b) : -1; }

// Its lock is held, or, its lock file gone or replaced, its process still serves this folder.
bool nadawcaDziala() {
    return JedynaInstancja::trzymana(PlikBlokadyNadawcy(FolderProgramu::plik(QStringLiteral("EMAIL_SENDER")))) ||
           !ProcesyProgramu::Dzialajace(QFileInfo(ProgramyPomocnicze::NazwaPliku(NazwaNadawcy)).fileName(),
                                        FolderProgramu::sciezka())
                .isEmpty();
}
}  // namespace

NadzorNadawcy::NadzorNadawcy(SygnalizacjaAlarmow& panel) : panel_(panel) {}

QString NadzorNadawcy::TekstNaglowka() { return QString::fromUtf8("Nie działa wysyłanie e-mail"); }

QString NadzorNadawcy::TekstNieUruchomiono() {
    return QString::fromUtf8("nie można uruchomić programu ") + ProgramyPomocnicze::NazwaPliku(NazwaNadawcy);
}

QString NadzorNadawcy::TekstCiaglyKoniec() {
    return QString::fromUtf8("program %1 ciągle się kończy").arg(ProgramyPomocnicze::NazwaPliku(NazwaNadawcy));
}

void NadzorNadawcy::uruchom() {
    pilnuje_ = true;
    start(Zegar::teraz());
}

void NadzorNadawcy::start(const QDateTime& teraz) {
    ostatniaProba_ = teraz;
    QString powod;
    startNieudany_ = !ProgramyPomocnicze::Uruchom(NazwaNadawcy, {}, nullptr, &powod);
    if (startNieudany_) powod_ = powod;
    else ostatniStart_ = teraz;
    pokaz();
}

void NadzorNadawcy::zmianaTrybu(bool bezposredni) {
    if (!bezposredni) {
        pilnuje_ = false;
        odpocznij();
        return;
    }
    pilnuje_ = true;
    // Its e-mails wait from now on: a sender that does not run is started at once, not after the
    // minute between the watch's starts.
    if (!nadawcaDziala()) start(Zegar::teraz());
}

// A client's e-mails are not this workstation's to send: nothing to say about its sender.
void NadzorNadawcy::odpocznij() {
    startNieudany_ = false;
    szybkichKoncow_ = 0;
    if (!pokazany_.isEmpty()) panel_.UsunWpisOgolny(TypNadawcaNieDziala);
    pokazany_.clear();
}

void NadzorNadawcy::sprawdz() {
    if (!pilnuje_) return;
    if (trybBezposredni && !trybBezposredni()) {
        odpocznij();
        return;
    }
    const QDateTime teraz = Zegar::teraz();
    const qint64 odStartu = od(ostatniStart_, teraz);
    if (nadawcaDziala()) {
        startNieudany_ = false;
        // It has run long enough since its last start: it no longer keeps ending.
        if (odStartu < 0 || odStartu >= KrotkiBiegMs) szybkichKoncow_ = 0;
        pokaz();
        return;
    }
    const qint64 odProby = od(ostatniaProba_, teraz);
    if (odProby >= 0 && odProby < OdstepStartowMs) return;
    if (!startNieudany_) szybkichKoncow_ = odStartu >= 0 && odStartu < KrotkiBiegMs ? szybkichKoncow_ + 1 : 0;
    start(teraz);
}

// The entry and the log follow the changes only: a failure that lasts is said once.
void NadzorNadawcy::pokaz() {
    const QString opis = !nieDziala() ? QString() : startNieudany_ ? TekstNieUruchomiono() : TekstCiaglyKoniec();
    if (opis == pokazany_) return;
    if (opis.isEmpty()) {
        panel_.UsunWpisOgolny(TypNadawcaNieDziala);
        loguj(QString::fromUtf8("Wysyłanie e-mail działa ponownie: program %1 uruchomiony")
                  .arg(ProgramyPomocnicze::NazwaPliku(NazwaNadawcy)));
    } else {
        panel_.UstawWpisOgolny(TypNadawcaNieDziala, TekstNaglowka(), opis, false);
        if (pokazany_.isEmpty())
            loguj(TekstNaglowka() + QStringLiteral(": ") + opis +
                  (startNieudany_ ? QStringLiteral(" (%1)").arg(powod_) : QString()) +
                  QString::fromUtf8(", powiadomienia e-mail nie są wysyłane"));
    }
    pokazany_ = opis;
}
