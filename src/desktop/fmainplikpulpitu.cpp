// Desktop files and per-user desktops: the active page written to a ".qvp" file and to the current
// user's UZYTKOWNICY.PULPIT, and read back from the user's row (through the temporary copy
// "tmp1.qvp") or from a file.

#include "fmain.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "framepod.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "odczytpliku.h"
#include "oknopodglad2.h"
#include "plikpulpitu.h"
#include "polaczeniebazy.h"
#include "pulpitwiersze.h"
#include "wspolne.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <vector>

namespace {
struct FlagaWczytywania {
    FlagaWczytywania() { WczytywaniePulpitu = true; }
    ~FlagaWczytywania() { WczytywaniePulpitu = false; }
};

// The save or open dialog of desktop files; an empty name when cancelled.
QString wybierzPlikPulpitu(QWidget* rodzic, bool zapis) {
    QFileDialog d(rodzic);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilter(QStringLiteral("Kerrowin (*.qvp)"));
    d.setDefaultSuffix(QStringLiteral("qvp"));
    d.setAcceptMode(zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setDirectory(FolderProgramu::sciezka());
    if (WykonajModalnie(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}
}  // namespace

void TFMain::ZapiszPanel(const QString& nazwa) {
    FlagaWczytywania flaga;
    // The close and a change of user never write a desktop that was not read whole over the stored
    // one; a file the user picks is his to write.
    if (!nazwa.isEmpty() && !pulpitNiepelny.isEmpty()) {
        LogujSystem(QStringLiteral("Pulpit nie został zapisany: nie został wczytany w całości (%1); "
                                   "zapisany pulpit użytkownika i plik %2 pozostają bez zmian")
                        .arg(pulpitNiepelny, QFileInfo(nazwa).fileName()));
        return;
    }
    TFramepod* strona = AktywnaStrona();
    if (!strona) return;
    const QString plik = nazwa.isEmpty() ? wybierzPlikPulpitu(this, true) : nazwa;
    if (plik.isEmpty()) return;

    NaglowekPulpitu n;
    n.tlo = strona->tlo;
    n.wyglad = Wygladczujnika;
    n.kolory = {int32_t(ustawienia.kolortemp),    int32_t(ustawienia.KolortempbezTla), int32_t(ustawienia.KolorWilg),
                int32_t(ustawienia.KolorWilgBezTla), int32_t(ustawienia.KolorPodpisu),  int32_t(ustawienia.KolorTlaPodpisu)};
    n.siatka = ustawienia.JestSiatka;
    n.przezroczyste = ustawienia.PrzezroczysteNapisy;
    n.szerokosc = strona->PanelPod->width();
    n.wysokosc = strona->PanelPod->height();
    QList<TOknoPodglad2*> kolejnosc;
    for (TOknoPodglad2* k : listaOkien)
        if (k->parentWidget() == strona->PanelPod) kolejnosc << k;
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [](const TOknoPodglad2* a, const TOknoPodglad2* b) { return a->nrSortowanie < b->nrSortowanie; });
    QList<BlokPulpitu> bloki;
    for (const TOknoPodglad2* k : kolejnosc) bloki << BlokPulpitu{k->nr_czujnika, k->x(), k->y(), k->FWybrany};
    const QString tekst = PlikPulpitu::Tekst(n, bloki);

    if (!nazwa.isEmpty()) ZapiszPulpitUzytkownika(tekst);
    // Also the desktop the close and a change of user keep: said in the shared box, which a close on a
    // stop signal logs instead.
    QString powod;
    if (!PlikPulpitu::ZapiszPlik(plik, tekst, &powod)) PokazNieZapisanoPliku(plik, powod);
}

void TFMain::ZapiszPulpitUzytkownika(const QString& tekst) {
    if (!DMbazy || !DMbazy->IBDatabase1.otwarte()) return;
    try {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("update UZYTKOWNICY set PULPIT = :PULPIT where NR_UZYTKOWNIKA = :NR"));
        q.ustawParametr(QStringLiteral("PULPIT"), tekst);
        q.ustawParametr(QStringLiteral("NR"), int(Wspolne::NrUzytkownika));
        DMbazy->WykonajZapis(q);
    } catch (const BladBazy&) {
        // A desktop that cannot be stored stays in the file.
    }
}

namespace {
// A database read of the desktop that failed: the engine's words, and whether the connection was lost
// (the server stopped, silent or cut off) rather than the read refused.
struct BladOdczytuPulpitu {
    QString tekst;
    bool utrata = false;
};

BladOdczytuPulpitu bladOdczytu(const BladBazy& e) {
    const bool utracone = DMbazy && DMbazy->IBDatabase1.utracone();
    return {e.komunikat().trimmed(), e.utrataPolaczenia() || utracone};
}

// The main connection is closed or known lost: no read is tried on it.
std::optional<BladOdczytuPulpitu> bazaBezPolaczenia() {
    if (!DMbazy) return std::nullopt;
    const PolaczenieBazy& b = DMbazy->IBDatabase1;
    if (b.otwarte() && !b.utracone()) return std::nullopt;
    QString tekst = b.otwarte() ? b.tekstUtraty() : DMbazy->OstatniBladOtwarcia();
    if (tekst.isEmpty()) tekst = QStringLiteral("Database is not open");
    return BladOdczytuPulpitu{tekst, true};
}
}  // namespace

void TFMain::WczytajPanel(const QString& nazwa, std::optional<QString>* utrata) {
    FlagaWczytywania flaga;
    TFramepod* strona = AktywnaStrona();
    if (!strona) return;
    // A read that failed: on a lost connection the caller that waits for the database is told and
    // the page is left as it was; otherwise the desktop shown is not the stored one, and it is said.
    std::optional<BladOdczytuPulpitu> blad;
    const auto przerwane = [&] {
        if (utrata && blad->utrata) {
            *utrata = blad->tekst;
            return;
        }
        pulpitNiepelny = blad->tekst;
        LogujSystem(QStringLiteral("Pulpit nie został wczytany w całości z bazy danych (%1); nie zostanie zapisany "
                                   "przy zamknięciu programu ani zmianie użytkownika")
                        .arg(blad->tekst));
    };
    QString plik;
    std::optional<QString> tekstPulpitu;
    if (nazwa.isEmpty()) {
        plik = wybierzPlikPulpitu(this, false);
        if (plik.isEmpty()) return;
    } else {
        std::optional<QString> pulpit;
        if (dmbazy2 && DMbazy) {
            blad = bazaBezPolaczenia();
            if (!blad) {
                try {
                    HakOdczytuPulpitu(OdczytBazyPulpitu::Uzytkownik);
                    ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qDaneUsera"));
                    q.ustawParametr(QStringLiteral("NR_UZYTKOWNIKA"), int(Wspolne::NrUzytkownika));
                    q.otworz();
                    if (!q.eof()) pulpit = q.pole(QStringLiteral("PULPIT")).toString();
                    q.zamknij();
                } catch (const BladBazy& e) {
                    blad = bladOdczytu(e);
                }
            }
            // A user whose row could not be read has no answer in the file: the page stays.
            if (blad) {
                przerwane();
                return;
            }
        }
        if (pulpit) {
            plik = FolderProgramu::plik(QStringLiteral("tmp%1.qvp").arg(AktywnyPodklad));
            // The copy beside the program is a by-product: when it cannot be written the user's
            // desktop is still read from the database's text, never from an older copy.
            if (!PlikPulpitu::ZapiszPlik(plik, *pulpit)) tekstPulpitu = *pulpit;
        } else {
            plik = QFileInfo(nazwa).isAbsolute() ? nazwa : FolderProgramu::plik(nazwa);
        }
    }
    if (!tekstPulpitu) {
        const OdczytPliku f = OdczytPliku::czytaj(plik);
        if (f.stan == OdczytPliku::Stan::Nieczytelny && !nazwa.isEmpty()) {
            // The program's own desktop file that is there but cannot be read is no empty desktop: what
            // is shown is not it, so the close does not write over it.
            pulpitNiepelny = QStringLiteral("plik %1: %2").arg(QDir::toNativeSeparators(plik), f.powod);
            LogujSystem(QStringLiteral("Pulpit nie został wczytany z pliku %1 (%2); nie zostanie zapisany przy "
                                       "zamknięciu programu ani zmianie użytkownika")
                            .arg(QDir::toNativeSeparators(plik), f.powod));
            return;
        }
        if (f.stan != OdczytPliku::Stan::Odczytany) return;
        tekstPulpitu = Kodowanie::zPliku(f.bajty);
    }
    const OdczytPulpitu o = PlikPulpitu::Czytaj(*tekstPulpitu);

    // The rows of the tiles to be placed, read before the page changes: a connection lost on the way
    // leaves the page as it was. A row refused otherwise drops only its tile.
    ZakresWierszyPulpitu zakres(*this);
    std::vector<std::optional<WierszCzujnikaPulpitu>> wiersze(o.bloki.size());
    std::optional<BladOdczytuPulpitu> odmowa;
    const auto czytaj = [&](const std::function<void()>& odczyt) {
        try {
            odczyt();
        } catch (const BladBazy& e) {
            const BladOdczytuPulpitu b = bladOdczytu(e);
            if (b.utrata) blad = b;
            else if (!odmowa) odmowa = b;
        }
        return !blad;
    };
    bool cale = czytaj([&] {
        HakOdczytuPulpitu(OdczytBazyPulpitu::Grupy);
        zakres.czytajGrupy();
    });
    for (size_t i = 0; cale && i < o.bloki.size(); ++i)
        cale = czytaj([&] {
            HakOdczytuPulpitu(OdczytBazyPulpitu::Czujnik);
            wiersze[i] = CzytajCzujnikPulpitu(*this, o.bloki[i].nr);
        });
    if (blad) {
        przerwane();
        return;
    }

    // 5. The page's tiles go.
    kafelMenu = nullptr;
    const QList<TOknoPodglad2*> stare = listaOkien;
    for (TOknoPodglad2* k : stare)
        if (k->parentWidget() == strona->PanelPod) {
            listaOkien.removeOne(k);
            delete k;
        }

    // 6. The header; the fields not read keep their values.
    NaglowekPulpitu n;
    n.wyglad = Wygladczujnika;
    n.kolory = {int32_t(ustawienia.kolortemp),    int32_t(ustawienia.KolortempbezTla), int32_t(ustawienia.KolorWilg),
                int32_t(ustawienia.KolorWilgBezTla), int32_t(ustawienia.KolorPodpisu),  int32_t(ustawienia.KolorTlaPodpisu)};
    n.siatka = ustawienia.JestSiatka;
    n.przezroczyste = ustawienia.PrzezroczysteNapisy;
    const bool zRozmiarem = PlikPulpitu::Zastosuj(o, n);
    strona->tlo = n.tlo;
    Wygladczujnika = n.wyglad;
    ustawienia.kolortemp = uint32_t(n.kolory[0]);
    ustawienia.KolortempbezTla = uint32_t(n.kolory[1]);
    ustawienia.KolorWilg = uint32_t(n.kolory[2]);
    ustawienia.KolorWilgBezTla = uint32_t(n.kolory[3]);
    ustawienia.KolorPodpisu = uint32_t(n.kolory[4]);
    ustawienia.KolorTlaPodpisu = uint32_t(n.kolory[5]);
    ustawienia.JestSiatka = n.siatka;
    ustawienia.PrzezroczysteNapisy = n.przezroczyste;

    // 7.
    UstawPodklad();

    // 8. One tile per block, in the file's order.
    OdczytWstepny = true;
    for (size_t i = 0; i < o.bloki.size(); ++i) {
        const BlokPulpitu& b = o.bloki[i];
        const std::optional<WierszCzujnikaPulpitu>& w = wiersze[i];
        TOknoPodglad2* k = nullptr;
        if (!w || ZnajdzOknoCzujnika(b.nr, k)) continue;
        DodajOknoCzujnika(b.nr, w->typ, w->nazwa, b.left, b.top, true);
        if (!ZnajdzOknoCzujnika(b.nr, k)) continue;
        if (w->aktywny == 0) k->setAktywny(false);
        k->setWybrany(b.wybrany);
    }
    OdczytWstepny = false;

    // 9 - 11.
    if (!strona->tlo.isEmpty() && zRozmiarem) strona->PanelPod->resize(n.szerokosc, n.wysokosc);
    static const char* const pozycje[] = {"Duże czujniki", "Średnie czujniki", "Małe tła"};
    if (QAction* a = akcja(QString::fromUtf8(pozycje[Wygladczujnika - 3])); a && !a->isChecked()) a->trigger();
    PanelPodResize();

    // The tiles' own reads (their controller, their values) may have met the loss: the desktop is
    // then read again once the database answers.
    if (const std::optional<BladOdczytuPulpitu> poUtracie = bazaBezPolaczenia(); poUtracie && !nazwa.isEmpty()) {
        blad = poUtracie;
        przerwane();
        return;
    }
    if (odmowa) {
        blad = odmowa;
        przerwane();
        return;
    }
    pulpitNiepelny.clear();
}

void TFMain::ACTZapiszExecute() { ZapiszPanel(QString()); }

void TFMain::ACTOtworzPanelExecute() {
    WczytajPanel(QString());
    ustawWidoczne({QString::fromUtf8("Powiększenie"), QStringLiteral("Pomniejszenie"), QStringLiteral("Dopasuj do okna"),
                   QString::fromUtf8("Rozciągnij do okna")},
                  StronaMaTlo());
}
