/*
 * Builds the file bytes of an e-mail task, writes them to the task folder, and queues whatever
 * cannot be written. A hand-over first drains the queue through ponow(), which takes tasks off the
 * front one by one; only with an empty queue is the new task written directly, otherwise it joins
 * the back. The reason, start and written count of the current failure are members shared by these
 * steps, and pokaz() mirrors the queue to the panel after each change of state.
 */
#include "kolejkazadanemail.h"

#include "awariazapisu.h"
#include "przerwabazy.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString Zrodlo = QStringLiteral("Zadania e-mail");

QString folderZadan() { return QDir::toNativeSeparators(FolderZadanEmail()); }
}  // namespace

WynikPrzekazania KolejkaZadanEmail::przekaz(const KontoPoczty& konto, const QString& adresat, const QString& temat,
                                            const QStringList* tresc, const Log& log, QString* blad,
                                            std::function<void()> poZapisie,
                                            std::function<bool()> ponowiPoStarcie) {
    const std::optional<QByteArray> plik = TrescZadaniaEmail(konto, adresat, temat, tresc, QString());
    if (!plik) {
        const QString powod = QStringLiteral("niepoprawny port poczty");
        if (blad) *blad = powod;
        if (log) {
            log(adresat, QStringLiteral(": -> "));
            log(powod, QStringLiteral(": ERROR "));
        }
        return WynikPrzekazania::Odrzucone;
    }
    // The earlier tasks go first; their lines come before this one's.
    ponow();
    if (log) log(adresat, QStringLiteral(": -> "));
    // A queue still filled after ponow() means a write has just failed, so this task is not tried:
    // it would overtake the older ones. powod_ then already holds that failure's reason.
    if (zadania_.empty()) {
        QString powod;
        if (ZapiszPlikZadaniaEmail(*plik, &powod)) {
            if (log) log(QString(), QStringLiteral(": OK "));
            return WynikPrzekazania::Zapisane;
        }
        powod_ = powod;
    }
    const QDateTime teraz = Zegar::teraz();
    zadania_.push_back(
        {nastepneId_++, adresat, temat, *plik, teraz, log, std::move(poZapisie), std::move(ponowiPoStarcie)});
    if (blad) *blad = powod_;
    if (log) log(powod_ + QString::fromUtf8(" - wiadomość czeka w pamięci na zapis"), QStringLiteral(": ERROR "));
    // A valid poczatek_ marks a failure already announced, so a second or third kept task adds no
    // further system log line.
    if (!poczatek_.isValid()) {
        poczatek_ = teraz;
        zapisanychZPamieci_ = 0;
        LogujSystem(QString::fromUtf8("%1: nie zapisano zadania do %2 w folderze %3 (%4); wiadomości czekają w pamięci "
                                      "i zostaną zapisane w kolejności, gdy zapis się uda")
                        .arg(Zrodlo, adresat, folderZadan(), powod_));
    }
    pokaz();
    return WynikPrzekazania::Wstrzymane;
}

// Needs a non-empty queue. On failure the task stays at the front, unchanged, for the next try.
bool KolejkaZadanEmail::zapiszPierwsze() {
    Zadanie& z = zadania_.front();
    QString powod;
    const std::optional<QString> sciezka = ZapiszPlikZadaniaEmail(z.plik, &powod);
    if (!sciezka) {
        powod_ = powod;
        return false;
    }
    if (z.log) {
        z.log(z.adresat, QStringLiteral(": -> "));
        z.log(QString(), QStringLiteral(": OK "));
    }
    // Keeps the hand-over time, since the file itself is newer than the task by the time spent in
    // memory.
    zapisane_[QFileInfo(*sciezka).fileName()] = {z.przekazano, z.id};
    // Moved out first because pop_front() destroys z. Called last, the confirmation finds the task
    // already gone from the queue and counted, so it cannot be written twice.
    const std::function<void()> poZapisie = std::move(z.poZapisie);
    zadania_.pop_front();
    ++zapisanychZPamieci_;
    if (poZapisie) poZapisie();
    return true;
}

// The count spans several tries: with three tasks kept and only two written now, the panel shows
// 1; when the third succeeds later, the closing line reports 3.
void KolejkaZadanEmail::ponow() {
    if (zadania_.empty()) return;
    while (!zadania_.empty())
        if (!zapiszPierwsze()) {
            // Still failing: said already; the entry keeps the count and the reason current.
            pokaz();
            return;
        }
    const qint64 sekundy = poczatek_.isValid() ? poczatek_.secsTo(Zegar::teraz()) : 0;
    // Cleared so that the next failure is announced anew.
    poczatek_ = QDateTime();
    LogujSystem(QString::fromUtf8("%1: zapis w folderze %2 znów możliwy po %3, zapisano %4 wiadomości z pamięci")
                    .arg(Zrodlo, folderZadan(), DlugoscPrzerwy(sekundy))
                    .arg(zapisanychZPamieci_));
    pokaz();
}

std::map<QString, KolejkaZadanEmail::ZapisanyZPamieci> KolejkaZadanEmail::odbierzZapisane() {
    // Swapping with an empty map hands out each entry once.
    std::map<QString, ZapisanyZPamieci> w;
    w.swap(zapisane_);
    return w;
}

void KolejkaZadanEmail::ustawPanel(SygnalizacjaAlarmow* panel) {
    panel_ = panel;
    pokaz();
}

void KolejkaZadanEmail::pokaz() {
    if (!panel_) return;
    if (zadania_.empty()) {
        panel_->UsunWpisOgolny(WpisyAwarii::ZapisZadanEmail);
        return;
    }
    panel_->UstawWpisOgolny(WpisyAwarii::ZapisZadanEmail, QString::fromUtf8("Nie zapisano powiadomień e-mail"),
                           QString::fromUtf8("w pamięci: %1, zamknięcie programu je utraci; %2")
                               .arg(zadania_.size())
                               .arg(powod_),
                           false);
}

// An unset potwierdzeniaMozliwe counts as possible. Clearing the queue before pokaz() removes the
// panel entry.
void KolejkaZadanEmail::zamknij() {
    const auto ponowi = [](const Zadanie& z) { return z.ponowiPoStarcie && z.ponowiPoStarcie(); };
    if (!potwierdzeniaMozliwe || potwierdzeniaMozliwe()) {
        ponow();
    } else {
        // An alarm notice written now could not be stored as told and would go again after the start:
        // the tasks before the first such one alone, in their order.
        while (!zadania_.empty() && !ponowi(zadania_.front()) && zapiszPierwsze()) {
        }
    }
    for (const Zadanie& z : zadania_)
        LogujSystem(QString::fromUtf8("%1: zamknięcie programu, utracona niezapisana wiadomość do %2 \"%3\" "
                                      "przekazana %4 (%5)%6")
                        .arg(Zrodlo, z.adresat, z.temat, z.przekazano.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), powod_,
                             ponowi(z) ? QString::fromUtf8("; zostanie wysłana ponownie po starcie programu")
                                       : QString()));
    zadania_.clear();
    poczatek_ = QDateTime();
    pokaz();
}
