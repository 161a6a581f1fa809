/*
 * Gathers a text dump of a controller's answers and saves it, with a progress bar and a button
 * that both starts and stops. StartClick hands over to TworzDaneDiagnostyczne, which takes the
 * sensor list from the database, runs the reads as one exchange into a local buffer and then moves
 * the text to tresc_ for zapiszPlik. Two flags steer it: wyszukiwanie tells the window whether a
 * dump is wanted, while the atomic dalej_ tells the running exchange whether to go on. Each
 * outcome passes through zakoncz, which saves what is not yet saved and resets the controls.
 */
#include "danediagnostyczne.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "przerwaniewymiany.h"
#include "ponowidentyfikacja.h"
#include "ponowqvt.h"
#include "ponowradio.h"
#include "uslugisieci.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// One database row, copied before the exchange starts so that the exchange itself needs no query.
struct CzujnikZrzutu {
    int nrWCentralce = 0;
    int nrCzujnika = 0;
    bool aktywny = false;
};
}  // namespace

TFdaneDiagnostyczne::TFdaneDiagnostyczne(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Tworzenie danych diagnostycznych"));
    auto* u = new QVBoxLayout(this);
    u->addWidget(new QLabel(QStringLiteral("Dane diagnostyczne pomogą rozwiązać problem z centralką"), this));
    Postep = new QProgressBar(this);
    // The bar starts at 1 and gains 1 for each flash read. With the default 2048 reads the last
    // step would be 2049, which QProgressBar ignores as out of range.
    Postep->setRange(0, 2048);
    Postep->hide();
    u->addWidget(Postep);
    auto* dol = new QHBoxLayout;
    ButtonStart = new QPushButton(QStringLiteral("Start"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addStretch();
    dol->addWidget(ButtonStart);
    dol->addWidget(ButtonZamknij);
    u->addLayout(dol);
    connect(ButtonStart, &QPushButton::clicked, this, &TFdaneDiagnostyczne::StartClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &TFdaneDiagnostyczne::ZamknijClick);
}

// wyszukiwanie decides what the button does. Stopping resets the controls at once, although the
// exchange may still be finishing a read; its text is saved when it returns.
void TFdaneDiagnostyczne::StartClick() {
    if (wyszukiwanie) {
        wyszukiwanie = false;
        dalej_ = false;
        ButtonStart->setText(QStringLiteral("Start"));
        Postep->setValue(1);
        Postep->hide();
        return;
    }
    // A dump stopped a moment ago still ends its read in hand: no second one meanwhile.
    if (wymienia()) return;
    if (DostepDoUrzadzen::Odmowa()) return;
    wyszukiwanie = true;
    ButtonStart->setText(QStringLiteral("Stop"));
    Postep->show();
    // Gives the new caption and the bar a chance to appear before the database query below.
    QCoreApplication::processEvents();
    TworzDaneDiagnostyczne();
}

void TFdaneDiagnostyczne::ZamknijClick() {
    wyszukiwanie = false;
    dalej_ = false;
    reject();
}

// The flags fall before the base class handles the close, so the next check in the exchange
// already sees them.
void TFdaneDiagnostyczne::reject() {
    wyszukiwanie = false;
    dalej_ = false;
    OknoWymiany::reject();
}

namespace {
// Each entry is followed by an empty line. Being a free function, it can fill the exchange's local
// buffer as well as tresc_.
void Wpis(QByteArray& tresc, const QString& linia) { tresc += linia.toLatin1() + "\r\n\r\n"; }
}  // namespace

void TFdaneDiagnostyczne::wpis(const QString& linia) { Wpis(tresc_, linia); }

// The flag is cleared before the write, so the later call from zakoncz neither writes the file
// again nor repeats the error box. That second call returns true even after a failed write; only
// the first result tells whether the file was saved.
bool TFdaneDiagnostyczne::zapiszPlik() {
    if (!doZapisu_) return true;
    doZapisu_ = false;
    const QString plik = FolderProgramu::plik(QStringLiteral("diagn.txt"));
    QString powod;
    if (ZapisCalegoPliku::zapisz(plik, tresc_, &powod)) return true;
    PokazNieZapisanoPliku(plik, powod);
    return false;
}

void TFdaneDiagnostyczne::zrzut(const QByteArray& odpowiedz) { wpis(BajtyNaHex(odpowiedz)); }

// Saving comes first, and does nothing if the file was already written in this run.
void TFdaneDiagnostyczne::zakoncz() {
    zapiszPlik();
    wyszukiwanie = false;
    ButtonStart->setText(QStringLiteral("Start"));
    Postep->setValue(1);
    Postep->hide();
}

void TFdaneDiagnostyczne::UsunStaryZip() { QFile::remove(FolderProgramu::plik(QStringLiteral("diagn.zip"))); }

void TFdaneDiagnostyczne::TworzDaneDiagnostyczne() {
    const UslugiSieci::CentralkaSieci c = UslugiSieci::CzytajCentralke(nr_centralki);
    const uint8_t adres = uint8_t(c.adres);
    QVector<CzujnikZrzutu> czujniki;
    // Both stay 0 when there is no database or no sensor row.
    int pierwszyNr = 0, aktualnaStrona = 0;
    if (DMbazy) {
        // A database error is not reported here: the dump goes on with the rows read before it,
        // possibly none.
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select * from czujniki where NR_CENTRALKI = :NR_CENTRALKI"));
            q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centralki);
            for (q.otworz(); !q.eof(); q.nastepny()) {
                // The page number and the fallback sensor number come from the first row, whether
                // that sensor is active or not.
                if (czujniki.isEmpty()) {
                    pierwszyNr = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
                    aktualnaStrona = q.pole(QStringLiteral("AKTUALNA_STRONA")).toInt();
                }
                czujniki.append({q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt(), q.pole(QStringLiteral("NR_CZUJNIKA")).toInt(),
                                 q.pole(QStringLiteral("AKTYWNY")).toInt() == 1});
            }
        } catch (const BladBazy&) {
        }
    }
    Postep->setValue(1);

    // From here on zakoncz writes the file, even if nothing was gathered.
    tresc_.clear();
    doZapisu_ = true;
    WstrzymaniePrzepytywania wstrzymanie;
    // The partial dump is saved before the message appears, and the window closes after it.
    auto niepowodzenie = [this] {
        zakoncz();
        PokazInfo(TekstBrakuKomunikacji());
        reject();
    };

    // The whole dump is one exchange: it writes only its own locals and tells the bar of each flash
    // read through the window's queue.
    const int ileOdczytow = IleOdczytowFlash, odstep = OdstepOdczytowMs;
    dalej_ = true;
    QByteArray tresc;
    bool nieudany = false;
    const auto dump = [&, adres, t = c.t] {
        const auto dalej = [this] { return dalej_.load() && !PrzerwanieWymiany::Przerwano(); };
        // A close ends the dump at once; "Stop" lets it end as it always has (error registers, flash).
        const auto zamkniete = [] { return PrzerwanieWymiany::Przerwano(); };
        const auto zrzut = [&tresc](const QByteArray& o) { Wpis(tresc, BajtyNaHex(o)); };
        QByteArray odp;
        Wpis(tresc, QStringLiteral("Statusy czujnikow "));
        // A failed status read only leaves its entry without data; the dump continues.
        if (OdczytStatusAllRadioPonow(odp, adres, t) == 0) zrzut(odp);
        if (zamkniete()) return;
        Wpis(tresc, QStringLiteral("\"Mozg\" centralki: "));
        for (int s = 0; s < 4; ++s) {
            if (!dalej()) break;
            odp.clear();
            // Unlike the status read, a failure here ends the whole dump and is reported through
            // nieudany.
            if (OdczytajPamiecCentralkiRadiowejPonow(odp, uint8_t(s), adres, t) != 0) {
                nieudany = true;
                return;
            }
            zrzut(odp);
        }

        if (zamkniete()) return;
        // Ends up as the number of the last active sensor reached, or stays at the first row's
        // number. With 3 inactive and 5 and 7 active, the flash read-out uses 7; with none active
        // it uses 3.
        int nrFlash = pierwszyNr;
        for (const CzujnikZrzutu& w : czujniki) {
            if (!dalej()) break;
            if (!w.aktywny) continue;
            nrFlash = w.nrWCentralce;
            Wpis(tresc, QStringLiteral("Czujnik: ") + QString::number(w.nrWCentralce));
            TDaneQVT dane;
            odp.clear();
            Wpis(tresc, QStringLiteral("Odczyt"));
            if (OdczytajCzujnikQVTHRPonow(odp, dane, adres, w.nrCzujnika, w.nrWCentralce, t, 0, 0, false) == 0) zrzut(odp);
            if (zamkniete()) return;
            odp.clear();
            Wpis(tresc, QStringLiteral("Flash"));
            if (OdczytajFlashCentralkiRadiowejPonow(odp, w.nrWCentralce, adres, t) == 0) zrzut(odp);
        }

        if (zamkniete()) return;
        odp.clear();
        Wpis(tresc, QStringLiteral("Error status"));
        if (RejestryErrorStatusPonow(odp, adres, t) == 0) zrzut(odp);
        if (zamkniete()) return;

        // The flash read-out starts at the page before the current one; its own answer is not kept.
        odp.clear();
        // Page 12 gives 11, while 0 stays 0 rather than turning negative.
        OdczytajDataFlashCentralkiRadiowejPonow(odp, nrFlash, aktualnaStrona > 0 ? aktualnaStrona - 1 : 0, adres, t);
        int ile = 0;
        // The flag is checked before each pause, so a stop costs at most one more pause and read.
        // With the defaults the pauses alone take 2048 x 100 ms, about 205 seconds.
        while (dalej() && ile < ileOdczytow) {
            CzekajMs(odstep);
            odp.clear();
            if (OdczytajNextCentralkiRadiowejPonow(odp, adres, t) != 0) {
                nieudany = true;
                return;
            }
            zrzut(odp);
            ++ile;
            // Widgets may be touched only on the window's own thread, so the step is queued there
            // instead of being made from the exchange.
            QMetaObject::invokeMethod(
                this, [this] { Postep->setValue(Postep->value() + 1); }, Qt::QueuedConnection);
        }
    };
    // The exchange fills tresc and nieudany by reference, so they are read only after this call
    // returns.
    const bool doKonca = wymienBezKomunikatu(dump);
    tresc_ = tresc;
    if (!doKonca) {
        // Closed meanwhile: the file keeps the dump as far as it came.
        zakoncz();
        return;
    }
    if (nieudany) {
        niepowodzenie();
        return;
    }

    // A stop has cleared wyszukiwanie by now. A stopped dump is still written, but it brings no
    // offer of mail and leaves the window open.
    const bool calosc = wyszukiwanie;
    if (zapiszPlik() && calosc) {
        // An archive from an earlier run would not match the text just written.
        UsunStaryZip();
        if (ZadajPytanie(QStringLiteral("Dane diagnostyczne zostały utworzone. Chcesz opisać problem i wysłać pocztą?")) ==
            OdpowiedzTak) {
            QUrl adresPoczty(QStringLiteral("mailto:"));
            QUrlQuery zapytanie;
            zapytanie.addQueryItem(QStringLiteral("subject"), QStringLiteral("Problem PAVONA-soft"));
            zapytanie.addQueryItem(
                QStringLiteral("body"),
                QStringLiteral("Proszę opisać swój problem i dołączyć plik diagnostyczny diagn.zip, który znajduje się "
                               "w katalogu gdzie zainstalowany jest PAVONA-soft"));
            adresPoczty.setQuery(zapytanie);
            if (!UslugiSieci::OtworzAdres(adresPoczty))
                PokazInfo(QStringLiteral("Nie znaleziono programu pocztowego. Plik diagn.txt jest w katalogu programu."));
        }
    }
    // The file has been written above, so this only resets the controls. It also clears
    // wyszukiwanie, which is why the outcome was kept in calosc.
    zakoncz();
    if (calosc) accept();
}

void PokazDaneDiagnostyczne(int nrCentralki) {
    TFdaneDiagnostyczne okno;
    okno.nr_centralki = nrCentralki;
    okno.wyszukiwanie = false;
    WykonajModalnie(okno);
}
