// Users, login and work mode of the main window: the user of the run, the user type's commands, the
// change of user through the login panel, the work mode, the archive installation, and the start of
// the user administration program, the updater and the archiving program's settings.

#include "uzytkownicy.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "fmain.h"
#include "oknopodglad2.h"
#include "folderprogramu.h"
#include "formatwyswietlania.h"
#include "koddostepu.h"
#include "komunikaty.h"
#include "logowanie.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "programypomocnicze.h"
#include "wspolne.h"
#include "zegar.h"

#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QToolButton>
#include <optional>

namespace {
const QString Opcje = QStringLiteral("Opcje");
const QString KluczNumeru = QStringLiteral("backParam");
const QString KluczCzasu = QStringLiteral("backParamCzas");

struct WierszUzytkownika {
    bool jest = false;
    QString nazwa;  // login name
    QString wyswietlana;
    int typ = 0;
    int prawa = 0;
    // The database did not answer: its connection was lost (or is closed), with the engine's words.
    // No row then says nothing of the user.
    std::optional<QString> utrata;
};

// The user's row read with the named statement (bound number); no row on any other database error.
WierszUzytkownika czytajUzytkownika(int nr) {
    WierszUzytkownika w;
    if (!dmbazy2) return w;
    PolaczenieBazy* baza = DMbazy ? &DMbazy->IBDatabase1 : nullptr;
    if (baza && (!baza->otwarte() || baza->utracone())) {
        w.utrata = baza->otwarte() ? baza->tekstUtraty() : DMbazy->OstatniBladOtwarcia();
        return w;
    }
    try {
        ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qDaneUsera"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_UZYTKOWNIKA"), nr);
        q.otworz();
        if (!q.eof()) {
            w.jest = true;
            w.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            w.wyswietlana = q.pole(QStringLiteral("IMIE")).toString() + QStringLiteral("  ") +
                            q.pole(QStringLiteral("NAZWISKO")).toString();
            w.typ = q.pole(QStringLiteral("TYP")).toInt();
            w.prawa = q.maPole(QStringLiteral("PRAWA")) ? q.pole(QStringLiteral("PRAWA")).toInt() : 0;
        }
        q.zamknij();
    } catch (const BladBazy& e) {
        w = WierszUzytkownika{};
        if (e.utrataPolaczenia() || (baza && baza->utracone())) w.utrata = e.komunikat();
    }
    return w;
}

}  // namespace

bool ZapiszZnacznikRestartu(int nrUzytkownika, QString* powod) {
    PlikIni naprawa(QStringLiteral("naprawa.ini"));
    if (naprawa.zapiszKlucze(Opcje, {{KluczNumeru, QString::number(nrUzytkownika)},
                                     {KluczCzasu, Zegar::teraz().toString(Qt::ISODateWithMs)}}))
        return true;
    if (powod) *powod = naprawa.bladZapisu();
    return false;
}

bool ZuzyjZnacznikRestartu(int nrUzytkownika, QString* powod) {
    const auto nie = [powod](const QString& dlaczego) {
        if (powod) *powod = dlaczego;
        return false;
    };
    PlikIni naprawa(QStringLiteral("naprawa.ini"));
    if (naprawa.stan() == PlikIni::Stan::Nieczytelny)
        return nie(QStringLiteral("nie można odczytać pliku %1 (%2)").arg(naprawa.sciezka(), naprawa.bladOdczytu()));
    if (!naprawa.maKlucz(Opcje, KluczCzasu))
        return nie(QStringLiteral("plik %1 nie ma znacznika ponownego uruchomienia (nie został zapisany przy zamknięciu)")
                       .arg(naprawa.sciezka()));
    const QString tekst = naprawa.czytajTekst(Opcje, KluczCzasu, QString());
    const QDateTime zapisany = QDateTime::fromString(tekst, Qt::ISODateWithMs);
    const int nr = naprawa.czytajInt(Opcje, KluczNumeru, 0);
    naprawa.usunKlucz(Opcje, KluczCzasu);
    if (!zapisany.isValid()) return nie(QStringLiteral("znacznik ponownego uruchomienia \"%1\" nie jest czasem").arg(tekst));
    if (nr != nrUzytkownika || nr < 1)
        return nie(QStringLiteral("znacznik ponownego uruchomienia wskazuje użytkownika %1, nie %2").arg(nr).arg(nrUzytkownika));
    const qint64 wiek = zapisany.msecsTo(Zegar::teraz());
    if (wiek < 0 || wiek > WaznoscZnacznikaRestartuMs)
        return nie(QStringLiteral("znacznik ponownego uruchomienia z %1 jest nieważny (ważny %2 minut)")
                       .arg(FormatWyswietlania::dataCzas(zapisany))
                       .arg(WaznoscZnacznikaRestartuMs / 60000));
    return true;
}

int TFMain::UstalUzytkownika(std::optional<QString>* utrata) {
    // 1. An archive installation works as user 1.
    if (Wspolne::TrybArchiwum) return 1;

    int nr = 0;
    QString loginWstepny;
    // A user read on a lost connection is not taken for one that does not exist: the caller that
    // asks waits for the database and asks again.
    const auto bezOdpowiedzi = [utrata](const WierszUzytkownika& w) {
        if (!utrata || !w.utrata) return false;
        *utrata = w.utrata;
        return true;
    };
    // 2. "U" and a number: logged in only on the restart after this workstation's optimisation,
    // otherwise the user is preselected in the login window. The restart mark is used up at the
    // first try and its verdict kept for the tries after a lost connection. "U 0" (the repair program
    // could not read the number) logs nobody in, but its mark is used up all the same.
    if (ParametryStartu.size() >= 2 && ParametryStartu[0] == QLatin1String("U")) {
        bool liczba = false;
        const int zLinii = ParametryStartu[1].toInt(&liczba);
        if (liczba && !restartStartu_) restartStartu_ = ZuzyjZnacznikRestartu(zLinii, &bezZnacznikaRestartu_);
        if (liczba && zLinii != 0) {
            const bool restart = *restartStartu_;
            const WierszUzytkownika w = czytajUzytkownika(zLinii);
            if (bezOdpowiedzi(w)) return 0;
            if (w.jest && restart) {
                nr = zLinii;
                Wspolne::NazwaUzytkownika = w.wyswietlana;  // the rights are not read on this path
            } else if (w.jest) {
                loginWstepny = w.nazwa;
            }
        }
    }
    // 3. The repair program's settings and the alarm sound switch.
    FPNaprawa = std::make_unique<PlikIni>(QStringLiteral("naprawa.ini"));
    SpeedButton12->setChecked(FPNaprawa->czytajInt(Opcje, QStringLiteral("sound"), 0) == 1);
    // 4. The default user when no login is required.
    if (ustawienia.WymagaUwierzytelnienia == 0 && nr == 0) {
        const WierszUzytkownika w = czytajUzytkownika(ustawienia.DomyslnyUser);
        if (bezOdpowiedzi(w)) return 0;
        if (w.jest) {
            nr = ustawienia.DomyslnyUser;
            Wspolne::NazwaUzytkownika = w.wyswietlana;
            Wspolne::PrawaUzytkownika = w.prawa;
        }
    }
    // 5. The login window. The restart after the night optimisation that logged nobody in was
    // started by the repair program, not by a person: nobody may come to the window for hours, so
    // polling starts at once under it, as the polling watchdog would start it after its half hour.
    if (nr == 0) {
        if (Konserwacja::DzienOptymalizacjiZArgumentow(ParametryStartu, Konserwacja::NumerDnia(Zegar::teraz())) > 0) {
            const QString powod = !restartStartu_                  ? QStringLiteral("nie podano użytkownika")
                                  : bezZnacznikaRestartu_.isEmpty() ? QStringLiteral("użytkownik %1 nie istnieje").arg(ParametryStartu.value(1))
                                                                    : bezZnacznikaRestartu_;
            LogujSystem(QStringLiteral("Ponowne uruchomienie po optymalizacji bazy bez zalogowania użytkownika: %1. "
                                       "Odczyt czujników i alarmy działają bez zalogowanego użytkownika, okno logowania "
                                       "czeka na użytkownika")
                            .arg(powod));
            TimerAwariaTimer();
        }
        nr = PokazLogowanie(DMbazy, loginWstepny);
    }
    return nr;
}

bool TFMain::ZmianaUzytkownika(int typ, std::optional<QString>* utrata) {
    // The parameter is the user number.
    const int nr = typ;
    int typUzytkownika = 3;
    if (!Wspolne::TrybArchiwum) {
        const WierszUzytkownika w = czytajUzytkownika(nr);
        // The start-up waits for the database rather than apply the fewest rights for a user it could
        // not read.
        if (utrata && w.utrata) {
            *utrata = w.utrata;
            return false;
        }
        typUzytkownika = w.typ;
    }
    // A row without a role (-1, or any unknown one) gets the fewest rights rather than keeping the
    // commands of the user before.
    if (typUzytkownika < 0 || typUzytkownika > 3) typUzytkownika = 0;
    TypUzytkownika = typUzytkownika;

    const QStringList polecenia = {
        QStringLiteral("Konfiguruj czujnik"), QStringLiteral("Planowane wyłączenie alarmów"),
        QStringLiteral("Nowy czujnik"),       QStringLiteral("Konfiguracja programu"),
        QStringLiteral("Wyszukaj czujniki"),  QStringLiteral("Nowa centralka"),
        QStringLiteral("Umieść czujnik"),     QStringLiteral("Lista czujników"),
        QStringLiteral("Lista centralek"),    QStringLiteral("Archiwum"),
        QStringLiteral("Usuń czujnik"),       QStringLiteral("Ustawienia wydruku")};
    const QStringList menuUstawien = {QStringLiteral("Wygląd"), QStringLiteral("Poziomy alarmów"),
                                      QStringLiteral("Grupy poziomów alarmowych"),
                                      QStringLiteral("Grupy godzin rejestracji")};
    const QStringList kreatory = {QStringLiteral("Dodaj czujniki"), QStringLiteral("Dodaj rejestrator")};
    QAction* serwis = akcja(QStringLiteral("Opcje serwisowe"));
    QAction* sygnal = akcja(QStringLiteral("Wykaz poziomu sygnału"));
    if (typUzytkownika == 0) {
        ustawWlaczone(polecenia + kreatory + menuUstawien, false);
        serwis->setVisible(false);
        sygnal->setVisible(false);
        akcja(QStringLiteral("Grupy czujników"))->setEnabled(true);
    } else if (typUzytkownika >= 1 && typUzytkownika <= 3) {
        ustawWlaczone(menuUstawien + QStringList{QStringLiteral("Grupy czujników")} + polecenia, true);
        if (TrybPracy == 1) ustawWlaczone(kreatory, true);
        sygnal->setVisible(true);
        serwis->setVisible(false);
        if (typUzytkownika == 3) serwis->setVisible(true);
    }
    ustawOdczytCentralekKablowych();
    // Ctrl+N goes with the rights of "Konfiguruj czujnik", never with what a tile's menu shows.
    akcjaWymagana(QStringLiteral("actrecznieczuj"))->setEnabled(typUzytkownika != 0 && !Wspolne::TrybArchiwum);
    // A restricted user cannot drag tiles.
    for (TOknoPodglad2* kafel : listaOkien)
        kafel->setMoveWho(typUzytkownika != 0 ? TOknoPodglad2::mwSelf : TOknoPodglad2::mwNone);
    return true;
}

void TFMain::PanelLogowanieClick() {
    WczytywaniePulpitu = true;
    struct Koniec {
        ~Koniec() { WczytywaniePulpitu = false; }
    } koniec;
    // A cancelled window leaves the current user as he was, his name and rights included.
    const QString poprzedniaNazwa = Wspolne::NazwaUzytkownika;
    const int poprzedniePrawa = Wspolne::PrawaUzytkownika;
    const int nr = PokazLogowanie(DMbazy);
    if (nr > 0) {
        const QString pulpit = FolderProgramu::plik(QStringLiteral("default.qvp"));
        const int poprzedni = AktywnyPodklad;
        AktywnyPodklad = 1;
        ZapiszPanel(pulpit);
        zablokujPrzyciskiStron();
        AktywnyPodklad = poprzedni;
        Wspolne::NrUzytkownika = nr;
        CzyscPamiec();
        ZmianaUzytkownika(nr);
        AktywnyPodklad = 1;
        WczytajPanel(pulpit);
        for (QToolButton* b : PrzyciskiStron) b->setEnabled(true);
        ustawAkcjePowiekszenia();
    } else {
        Wspolne::NazwaUzytkownika = poprzedniaNazwa;
        Wspolne::PrawaUzytkownika = poprzedniePrawa;
    }
    UstawPanelStatusu(0, QLatin1Char(' ') + Wspolne::NazwaUzytkownika);
}

uint8_t TFMain::UstawTrybPracy(uint8_t m) {
    // Every mode other than 1 works as a network client.
    const bool bezposredni = m == 1;
    akcja(QStringLiteral("Optymalizacja bazy danych"))->setVisible(bezposredni);
    UstawPanelStatusu(1, bezposredni ? QStringLiteral("Tryb bezpośredni") : QStringLiteral("Tryb sieciowy"));
    // Each exchange opens and frees its own port: no device port stays open to be closed here.
    for (QWidget* w : PrzyciskiTrybuBezposredniego) w->setVisible(bezposredni);
    ustawWlaczone({QStringLiteral("Powiadamianie o alarmach przez E-mail"), QStringLiteral("Konfiguracja GSM"),
                   QString::fromUtf8("Import rejestracji z plików stron"), QStringLiteral("Wykonaj odczyt"),
                   QStringLiteral("Nowy czujnik"), QStringLiteral("Wyszukaj czujniki"),
                   QStringLiteral("Dodaj rejestrator"), QStringLiteral("Dodaj czujniki")},
                  bezposredni);
    TrybPracy = m;
    ustawOdczytCentralekKablowych();
    return m;
}

void TFMain::UkryjPoleceniaArchiwum() {
    ustawWidoczne({QStringLiteral("Konfiguruj czujnik"), QStringLiteral("Wykonaj odczyt"),
                   QStringLiteral("Wykaz poziomu sygnału"), QStringLiteral("Planowane wyłączenie alarmów"),
                   QStringLiteral("Dodaj czujniki"), QStringLiteral("Nowa centralka"),
                   QStringLiteral("Dodaj rejestrator"), QStringLiteral("Postęp rejestracji"),
                   QStringLiteral("Ustawienia"), QStringLiteral("Opcje serwisowe")},
                  false);
    ustawOdczytCentralekKablowych();
    PanelLogowanie->hide();
    PanelLogowanie->setEnabled(false);
    akcja(QStringLiteral("Nowy czujnik"))->setEnabled(false);
    akcjaWymagana(QStringLiteral("actrecznieczuj"))->setEnabled(false);
}

namespace {
// A sibling program started by a user's command: a missing one, or one that did not start, is named
// in a box and the monitoring program goes on.
bool uruchomPolecone(const QString& nazwa, const QStringList& argumenty = {}) {
    if (ProgramyPomocnicze::Sciezka(nazwa).isEmpty()) {
        PokazInfo(ProgramyPomocnicze::TekstBrakuProgramu(nazwa));
        return false;
    }
    if (ProgramyPomocnicze::Uruchom(nazwa, argumenty)) return true;
    PokazInfo(ProgramyPomocnicze::TekstNieUruchomiono(nazwa));
    return false;
}
}  // namespace

void TFMain::Administratorpraw1Click() {
    // The access code and the connection string are what the user administration program expects.
    uruchomPolecone(QStringLiteral("wardhall.exe"), {KodDostepuAdministracji(), Wspolne::NazwaBazy});
}

void TFMain::aktualizacje1Click() {
    if (uruchomPolecone(QStringLiteral("uptolvery.exe"))) ZamknijCicho();
}

void TFMain::Optymalizacjabazydanych1Click() {
    // The close starts the repair program, which optimises the database and starts this program
    // again: without it the program stays.
    if (ProgramyPomocnicze::Sciezka(QStringLiteral("Mendwell.exe")).isEmpty()) {
        PokazInfo(ProgramyPomocnicze::TekstBrakuProgramu(QStringLiteral("Mendwell.exe")));
        return;
    }
    ZrobicRefreshBAzy = true;
    ZamknijCicho();
}

void TFMain::Ustawieniaautomatycznegoarchiwum1Click() {
    uruchomPolecone(QStringLiteral("Hoardkit.exe"), {QStringLiteral("/K")});
}
