#include "szukanieczujnika.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "konfiguracjaprogramu.h"
#include "polaczeniebazy.h"
#include "portyurzadzen.h"
#include "ponowidentyfikacja.h"
#include "ponowqvdl.h"
#include "ponowqvt.h"
#include "ponowradio.h"
#include "uslugiakwizycji.h"
#include "wspolne.h"
#include "zegar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

void CzekajWSzukaniu(int ms) {
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec();
}

TFszukanieCzujnika::TFszukanieCzujnika(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QString::fromUtf8("Wyszukiwanie urządzeń"));
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    LabelUwaga1 = new QLabel(this);
    LabelUwaga2 = new QLabel(this);
    LabelUwaga3 = new QLabel(this);
    for (QLabel* l : {LabelUwaga1, LabelUwaga2, LabelUwaga3}) {
        l->setWordWrap(true);
        lewa->addWidget(l);
    }
    LabelIlosc = new QLabel(this);
    lewa->addWidget(LabelIlosc);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    lewa->addWidget(ProgressBar1);
    lewa->addStretch();
    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    lewa->addWidget(Button1);
    uklad->addLayout(lewa);
    PanelZnalezione = new QWidget(this);
    auto* prawa = new QVBoxLayout(PanelZnalezione);
    prawa->setContentsMargins(0, 0, 0, 0);
    prawa->addWidget(new QLabel(QStringLiteral("Znalezione czujniki"), PanelZnalezione));
    ListaZnalezione = new QListWidget(PanelZnalezione);
    prawa->addWidget(ListaZnalezione);
    uklad->addWidget(PanelZnalezione);

    TimerSzukanie = new QTimer(this);
    TimerSzukanie->setInterval(500);
    TimerCentralki = new QTimer(this);
    TimerCentralki->setInterval(500);
    connect(TimerSzukanie, &QTimer::timeout, this, &TFszukanieCzujnika::TimerSzukanieTimer);
    connect(TimerCentralki, &QTimer::timeout, this, &TFszukanieCzujnika::TimerCentralkiTimer);
    connect(Button1, &QPushButton::clicked, this, &TFszukanieCzujnika::Button1Click);
    ktoryklempospytam = 0;
    iloscZnalezionych = 0;
}

TFszukanieCzujnika::~TFszukanieCzujnika() {
    wymiana_.przerwij();
    wymiana_.zaczekaj();
}

std::optional<int> TFszukanieCzujnika::wymien(const std::function<int()>& praca) {
    if (przerwijKrok_ || wymiana_.trwa()) return std::nullopt;
    int kod = Kod::BrakOdpowiedzi;
    if (wymiana_.wykonaj([&] { kod = praca(); })) return kod;
    // Stopped: an answer that came whole is still taken (an address the sensor took stays recorded).
    if (kod == Kod::OK) return kod;
    bezOdpowiedzi_ = true;
    return std::nullopt;
}

void TFszukanieCzujnika::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TFszukanieCzujnika::FormShow() {
    for (bool& z : ZajeteAdresy) z = false;
    ileznalazl = 0;
    if (Tryb_szukania < 2) {
        TimerSzukanie->start();
        PanelZnalezione->hide();
        resize(325, height());
        if (NowaKablowa > 1) {
            try {
                ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikiWCentr"));
                q.zamknij();
                q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centr);
                for (q.otworz(); !q.eof(); q.nastepny()) {
                    const int a = q.pole(QStringLiteral("ADRESRS485")).toInt();
                    if (a >= 1 && a <= 32) ZajeteAdresy[a] = true;
                }
                q.zamknij();
            } catch (const BladBazy& e) {
                // An address given without knowing those taken might clash on the bus: none is given.
                adresyNieznane_ = true;
                bladBazy(e.komunikat());
            }
        }
        if (NowaKablowa == 0) {
            LabelUwaga1->setText(QString::fromUtf8(
                "UWAGA! Wyszukiwane sa tylko czujniki podłączone do PC bez pośrednictwa centralek"));
            LabelUwaga2->hide();
            LabelUwaga3->hide();
        } else {
            LabelUwaga2->setText(QString::fromUtf8(
                "UWAGA! W przypadku nowej instalacji należy wprowadzić kolejno czujniki w tryb serwisowy."));
            LabelUwaga3->setText(QString::fromUtf8(
                "Jeżeli system jest już skonfigurowany należy pominąć ten krok wybierając przycisk Zamknij"));
            LabelUwaga1->hide();
        }
        maxAdres = PierwszyAdresParkowania;
    } else {
        LabelUwaga1->hide();
        LabelUwaga2->setText(QString::fromUtf8("         Wyszukiwanie czujników. "));
        LabelUwaga3->setText(QString::fromUtf8("Po znalezieniu czujnik zostanie dopisany do bazy."));
        ile_czujnikow = 0;
        try_testowy = false;
        pytajZigBit = true;
        TimerCentralki->setInterval(500);
        // The controller is made ready once the window shows (its exchanges wait beside it); the
        // reads follow.
        QTimer::singleShot(0, this, [this] {
            if (zakonczono_ || jestObsluga) return;
            jestObsluga = true;
            InicjujCentralke();
            jestObsluga = false;
            if (zamknijPoKroku_) {
                close();
                return;
            }
            if (!zakonczono_) TimerCentralki->start();
        });
        PanelZnalezione->show();
        resize(453, height());
    }
    LabelIlosc->setText(QString::fromUtf8("Liczba znalezionych czujników: 0"));
}

void TFszukanieCzujnika::TimerSzukanieTimer() {
    if (jestObsluga || zakonczono_) return;
    jestObsluga = true;
    TimerSzukanie->stop();
    SzukajBezposrednio();
    jestObsluga = false;
    if (zamknijPoKroku_) {
        close();
        return;
    }
    if (!zakonczono_) TimerSzukanie->start();
}

void TFszukanieCzujnika::TimerCentralkiTimer() {
    if (jestObsluga || zakonczono_) return;
    jestObsluga = true;
    TimerCentralki->stop();
    ++licznikOdczytowCentralki;
    PrzeszukajCentralke();
    TimerCentralki->setInterval(CoIleCzytacCentralke);
    jestObsluga = false;
    if (zamknijPoKroku_) {
        close();
        return;
    }
    if (!zakonczono_) TimerCentralki->start();
}

void TFszukanieCzujnika::Button1Click() { zamknijOkno(); }

void TFszukanieCzujnika::reject() { zamknijOkno(); }

void TFszukanieCzujnika::zamknijOkno() {
    // The end of the search is already under way (the close that began it is not taken twice): it
    // stops at its exchange in hand.
    if (konczy_) {
        przerwijKrok_ = true;
        wymiana_.przerwij();
        return;
    }
    close();
}

void TFszukanieCzujnika::closeEvent(QCloseEvent* e) {
    // A step under way stops at its exchange in hand, after that try; the window closes after it.
    if (jestObsluga) {
        zamknijPoKroku_ = true;
        przerwijKrok_ = true;
        wymiana_.przerwij();
        e->ignore();
        return;
    }
    if (!zakonczono_) {
        zakonczono_ = true;
        ZakonczSzukanie();
    }
    e->accept();
    done(QDialog::Accepted);
}

void TFszukanieCzujnika::zamknijSam() { zamknijPoKroku_ = true; }

// ---- shared steps ----

TDaneCzujnika TFszukanieCzujnika::nowyWiersz() const {
    TDaneCzujnika d;
    d.nr_czujnika = -1;
    d.AlarmTA = 0;
    d.AlarmHA = 0;
    d.DoCentrli = 1;
    d.Nr_centr = nr_centr;
    d.aktywny = 1;
    if (Tryb_szukania < 2) {
        d.port = nr_portu;
        d.trans = 6;
    } else {
        d.port = tCentr.port;
        d.trans = tCentr.predkosc;
    }
    return d;
}

void TFszukanieCzujnika::pokazIlosc() {
    LabelIlosc->setText(QString::fromUtf8("Liczba znalezionych czujników: ") + QString::number(ileznalazl));
}

bool TFszukanieCzujnika::naLiscie(const QString& tekst) const {
    return !ListaZnalezione->findItems(tekst, Qt::MatchExactly).isEmpty();
}

void TFszukanieCzujnika::dopiszNaListe(const QString& tekst) { ListaZnalezione->addItem(tekst); }

void TFszukanieCzujnika::dopiszNowy(int nr) { noweCzujniki << QString::number(nr); }

bool TFszukanieCzujnika::zachowajUstawienia(TDaneCzujnika& d, int nr, QString& blad) {
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nr);
        q.otworz();
        if (!q.eof()) {
            d.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            d.AlarmTA = q.pole(QStringLiteral("ALARM_T_AKTYWNY")).toInt();
            d.AlarmHA = q.pole(QStringLiteral("ALARM_H_AKTYWNY")).toInt();
            d.AlarmTmin = q.pole(QStringLiteral("ALARM_T_MIN")).toDouble();
            d.AlarmTmax = q.pole(QStringLiteral("ALARM_T_MAX")).toDouble();
            d.AlarmHmin = q.pole(QStringLiteral("ALARM_H_MIN")).toDouble();
            d.AlarmHmax = q.pole(QStringLiteral("ALARM_H_MAX")).toDouble();
            d.czas_trwania_alarmu = q.pole(QStringLiteral("CZAS_TRWANIA_ALARMU")).toInt();
        }
        q.zamknij();
        return true;
    } catch (const BladBazy& e) {
        blad = e.komunikat();
        return false;
    }
}

void TFszukanieCzujnika::bladBazy(const QString& powod) {
    if (zgloszonoBladBazy_) return;
    zgloszonoBladBazy_ = true;
    LogujSystem(QStringLiteral("Wyszukiwanie urządzeń: błąd bazy danych (%1); urządzenia, których to dotyczy, nie "
                               "zostały zapisane w całości").arg(powod.simplified()));
}

void TFszukanieCzujnika::zapiszIdentyfikacje(int nr, const QString& numerSeryjny, const QString& numerUrzadzenia) {
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZapiszParametry"));
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr);
        q.ustawParametr(QStringLiteral("NUMER_SERYJNY"), numerSeryjny);
        q.ustawParametr(QStringLiteral("NUMER_URZADZENIA"), numerUrzadzenia);
        q.ustawParametr(QStringLiteral("WERSJA_PROGRAMU"), QString());
        q.ustawParametr(QStringLiteral("DATA_PRODUKCJI"), QString());
        std::unique_ptr<BladBazy> blad;
        // A row without its serial number is not found by it at the next search, which would add it again.
        if (!WykonajZapisZBledem(q, blad)) bladBazy(blad ? blad->komunikat() : QString());
    } catch (const BladBazy& e) {
        bladBazy(e.komunikat());
    }
}

void TFszukanieCzujnika::zapiszDrugiKanal(TDaneCzujnika d) {
    const int pierwszy = d.nr_czujnika;
    int drugi = -1;
    QString nazwa;
    // Only a channel behind a controller position is certain to be the same device; on the PC's own
    // line every channel is a new row.
    if (d.Nr_centr > 0) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select c1.nr_czujnika,c1.nazwa from czujniki c1,czujniki c2 where c2.nr_czujnika = "
                                           ":nr and c1.nr_centralki=c2.nr_centralki and c1.typ_czujnika = c2.typ_czujnika "
                                           "and c1.PODLDOCENTRLI=c2.PODLDOCENTRLI and\nc1.NR_W_CENTRALCE = c2.NR_W_CENTRALCE "
                                           "and c1.nr_czujnika <> c2.nr_czujnika"));
            q.ustawParametr(QStringLiteral("nr"), pierwszy);
            q.otworz();
            if (!q.eof()) {
                drugi = q.pole(0).toInt();
                nazwa = q.pole(1).toString();
            }
        } catch (const BladBazy& e) {
            // A second row added now might duplicate the one that could not be read.
            bladBazy(e.komunikat());
            return;
        }
    }
    if (drugi > 0) {
        d.nr_czujnika = drugi;
        d.nazwa = nazwa;
    } else {
        d.nr_czujnika = -1;
        d.nazwa += QStringLiteral(" 2");
    }
    const int nr = DMbazy->zapiszCzujnik(d);
    if (nr <= 0) return;
    if (drugi <= 0) dopiszNowy(nr);
    try {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("update czujniki set NUMER_URZADZENIA= :NRU where NR_CZUJNIKA = :NR"));
        q.ustawParametr(QStringLiteral("NRU"), QStringLiteral("1"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        std::unique_ptr<BladBazy> blad;
        if (!WykonajZapisZBledem(q, blad)) bladBazy(blad ? blad->komunikat() : QString());
    } catch (const BladBazy& e) {
        bladBazy(e.komunikat());
    }
}

// ---- direct search ----

int TFszukanieCzujnika::TypZInfo(int typ, int podtyp) {
    switch (typ) {
    case 1: return podtyp != 0 ? 4 : 3;
    case 2: return podtyp != 0 ? 2 : 1;
    case 3: return 8;
    case 4: return 16;
    default: return 1;
    }
}

int TFszukanieCzujnika::NumerOprogramowania(const QString& wersja) {
    if (!wersja.contains(QLatin1Char('.'))) return 0;
    bool ok = false;
    const int n = wersja.mid(2, 2).toInt(&ok);
    return ok ? n : 0;
}

int TFszukanieCzujnika::WezMaxAdres() {
    const TParamTrans t{nr_portu, 6, 0, 0};
    while (maxAdres < KoniecAdresowParkowania) {
        const int adres = maxAdres;
        TInfo info;
        const std::optional<int> odczyt = wymien([&] { return OdczytInfoCzujnikPonow(info, uint8_t(adres), -1, t); });
        if (!odczyt) return -1;
        const int w = *odczyt;
        ++maxAdres;
        CzekajWSzukaniu(100);
        if (w == Kod::BrakOdpowiedzi) return adres;
        // A line that cannot be opened tells nothing about the addresses on it.
        if (w == Kod::BladPortu) return -1;
    }
    return -1;
}

int TFszukanieCzujnika::WolnyAdres(bool dwaAdresy) {
    if (NowaKablowa == 0) {
        QString powod;
        const std::optional<int> adres = DMbazy->WezWolnyAdresRS(&powod);
        if (!adres) bladBazy(powod);
        return adres.value_or(-1);
    }
    if (adresyNieznane_) return -1;
    for (int i = 1; i <= 32; ++i) {
        if (ZajeteAdresy[i]) continue;
        if (dwaAdresy && i + 1 <= 32 && ZajeteAdresy[i + 1]) continue;
        return i;
    }
    return 33;
}

void TFszukanieCzujnika::SzukajBezposrednio() {
    const TParamTrans t{nr_portu, 6, 0, 0};
    TInfo info;
    const std::optional<int> w = wymien([&] { return OdczytInfoCzujnikPonow(info, AdresSerwisowy, -1, t); });
    if (!w) return;
    CzekajWSzukaniu(100);
    if (*w != Kod::OK) return;
    const int typ = TypZInfo(info.typ, info.podtyp);
    const int oprogramowanie = NumerOprogramowania(info.wersja_programu);
    bool nowsze = (typ == 2 && oprogramowanie >= 8) || (typ == 4 && oprogramowanie >= 13) || typ == 16;
    if (oprogramowanie > 40) nowsze = false;
    const int adres = nowsze ? WezMaxAdres() : WolnyAdres(false);
    // No address free to park on: the sensor stays in service mode for another try.
    if (adres <= 0 || adres >= KoniecAdresowParkowania) return;
    CzekajWSzukaniu(500);
    if (wymien([&] { return ZapiszAdresQVTPonow(AdresSerwisowy, uint8_t(adres), t); }) != Kod::OK) return;
    CzekajWSzukaniu(500);

    TDaneCzujnika d = nowyWiersz();
    d.nazwa = QStringLiteral("Czujnik ") + QString::number(adres);
    d.typ_czujnika = typ;
    d.coilerej = 30;
    d.adresRS = adres;
    d.DoCentrli = 0;
    d.Nr_centr = 0;
    d.jedn1 = 0;
    d.jedn2 = 2;
    d.czas_trwania_alarmu = 0;
    TabCzujniki.append(d);
    ++iloscZnalezionych;
    ++ileznalazl;
    pokazIlosc();

    if (!nowsze) {
        if (adres >= 1 && adres <= 32) ZajeteAdresy[adres] = true;
        if (NowaKablowa == 0) {
            const int nr = DMbazy->zapiszCzujnik(d);
            if (nr > 0) {
                TabCzujniki.last().nr_czujnika = nr;
                dopiszNowy(nr);
                wynik = nr;
                ZapiszDoBazyInfo(nr, info.data_produkcji, info.wersja_programu, info.numer_seryjny,
                                 QString::number(info.numer));
                typczujn = typ;
            }
        }
    }
    if (typ == 16) {
        TDaneCzujnika l = d;
        l.nazwa = QStringLiteral("Czujnik ") + QString::number(adres + 1);
        l.typ_czujnika = 17;
        l.adresRS = adres + 1;
        // A counter at its final address is stored with its flow meter.
        if (!nowsze) {
            if (adres + 1 <= 32) ZajeteAdresy[adres + 1] = true;
            if (NowaKablowa == 0) {
                const int nr = DMbazy->zapiszCzujnik(l);
                if (nr > 0) l.nr_czujnika = nr;
            }
        }
        TabCzujniki.append(l);
        ++iloscZnalezionych;
        ++ileznalazl;
        pokazIlosc();
    }
}

void TFszukanieCzujnika::PrzeadresujNowe() {
    LabelIlosc->clear();
    ileznalazl = 0;
    const TParamTrans t{nr_portu, 6, 0, 0};
    for (int i = 0; i < TabCzujniki.size(); ++i) {
        TDaneCzujnika& e = TabCzujniki[i];
        if (e.typ_czujnika == 17 || e.adresRS < PierwszyAdresParkowania) continue;
        CzekajWSzukaniu(100);
        TInfo przed;
        const uint8_t zaparkowany = uint8_t(e.adresRS);
        const std::optional<int> w1 = wymien([&] { return OdczytInfoCzujnikPonow(przed, zaparkowany, -1, t); });
        if (!w1) return;
        CzekajWSzukaniu(500);
        if (*w1 != Kod::OK) continue;
        const bool przeplyw = e.typ_czujnika == 16;
        const int nowy = WolnyAdres(przeplyw);
        CzekajWSzukaniu(500);
        if (nowy <= 0 || nowy >= KoniecAdresowParkowania) continue;
        // The write and the read that confirms it are one whole: a sensor that took its new address is
        // always read back there, so that its row follows it.
        TInfo po;
        int w3 = Kod::BrakOdpowiedzi;
        const std::optional<int> w2 = wymien([&] {
            const int w = ZapiszAdresQVTPonow(zaparkowany, uint8_t(nowy), t);
            if (w == Kod::OK)
                WatekWymiany::bezPrzerwania([&] {
                    CzekajMs(600);
                    w3 = OdczytInfoCzujnikPonow(po, uint8_t(nowy), -1, t);
                });
            return w;
        });
        if (!w2) return;
        e.nazwa = QStringLiteral("Czujnik ") + QString::number(nowy);
        if (*w2 != Kod::OK) continue;
        if (nowy >= 1 && nowy <= 32) ZajeteAdresy[nowy] = true;
        if (przeplyw && nowy + 1 <= 32) ZajeteAdresy[nowy + 1] = true;
        if (w3 != Kod::OK || po.typ != przed.typ) continue;
        e.adresRS = nowy;
        int wartosc = 0;
        if (NowaKablowa > 0) {
            wartosc = 1;
        } else {
            wartosc = DMbazy->zapiszCzujnik(e);
            if (wartosc > 0) e.nr_czujnika = wartosc;
            if (przeplyw && i + 1 < TabCzujniki.size()) {
                TDaneCzujnika& l = TabCzujniki[i + 1];
                l.adresRS = nowy + 1;
                l.nazwa = QStringLiteral("Czujnik ") + QString::number(nowy + 1);
                const int nrL = DMbazy->zapiszCzujnik(l);
                if (nrL > 0) l.nr_czujnika = nrL;
            }
            if (e.typ_czujnika == 8 && wartosc > 0) zapiszDrugiKanal(e);
        }
        if (wartosc > 0) {
            if (NowaKablowa == 0) dopiszNowy(wartosc);
            typczujn = e.typ_czujnika;
            ++ileznalazl;
            pokazIlosc();
        }
    }
}

// ---- closing ----

void TFszukanieCzujnika::ZakonczSzukanie() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    TimerSzukanie->stop();
    TimerCentralki->stop();
    // The end takes its exchanges even after a close that cut a step; a further close cuts it.
    konczy_ = true;
    przerwijKrok_ = false;
    struct Koniec {
        bool& k;
        ~Koniec() { k = false; }
    } koniec{konczy_};
    if (Tryb_szukania < 2) {
        PrzeadresujNowe();
        return;
    }
    if (nr_centr <= 0 || !czytajCentralke()) return;
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    // A controller that gave no answer to the exchange the close stopped is not waited out again.
    if (!bezOdpowiedzi_) {
        switch (typCentr) {
        case 0: {
            CzekajWSzukaniu(100);
            wymien([&] { return GotowoscDoSzukaniaQVDLPonow(0, a, t); });
            CzekajWSzukaniu(200);
            break;
        }
        case 1: wymien([&] { return KoniecTrybTestowyRadioPonow(a, t); }); break;
        case 2: ZakonczKlempos(); break;
        default: break;
        }
    }
    przywrocAktywne();
}

void TFszukanieCzujnika::przywrocAktywne() {
    // Nothing was read from the controller: its sensors keep the activity they had.
    if (odczytanoTabele_ || aktywnePrzedSzukaniem_.isEmpty()) return;
    for (int nr : aktywnePrzedSzukaniem_) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                            QStringLiteral("update czujniki set aktywny = 1 where nr_czujnika = :nr"));
            q.ustawParametr(QStringLiteral("nr"), nr);
            std::unique_ptr<BladBazy> blad;
            if (!WykonajZapisZBledem(q, blad)) bladBazy(blad ? blad->komunikat() : QString());
        } catch (const BladBazy& e) {
            bladBazy(e.komunikat());
        }
    }
}

// ---- show routine ----

int PokazWyszukiwanie(QStringList& lista, int& typ, int tryb, int port, int gora, int nrCentralki, int nowaKablowa) {
    if (DostepDoUrzadzen::Odmowa()) return -1;
    PortyCOM porty;
    if (tryb < 2 && nowaKablowa == 0) {
        porty = ListaPortowCOM();
        if (!porty.odmowa.isEmpty()) PokazInfo(porty.odmowa);
        port = WybierzPort(porty.nazwy);
        if (port < 0) return -1;
    }
    auto okno = std::make_unique<TFszukanieCzujnika>();
    okno->NowaKablowa = nowaKablowa;
    okno->nr_portu = port;
    okno->wynik = 0;
    okno->nr_centr = nrCentralki;
    okno->typczujn = -1;
    okno->Tryb_szukania = tryb;
    okno->noweCzujniki.clear();
    okno->adjustSize();
    if (gora != 0) {
        WysrodkujNaEkranie(*okno);
        okno->move(okno->x(), gora);
    } else {
        WysrodkujNaEkranie(*okno);
    }
    WykonajModalnie(*okno);
    if (nrCentralki > 0) {
        // The event names the controller; without its name it is recorded all the same.
        QString nazwa;
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), nrCentralki);
            q.otworz();
            if (!q.eof()) nazwa = q.pole(QStringLiteral("NAZWA")).toString();
            q.zamknij();
        } catch (const BladBazy&) {
        }
        ZapiszZdarzenie(11, nazwa);
    }
    // The sensors stored on a USB adapter keep their port at the next start only through its
    // "[Porty]" line.
    QString powod;
    if (okno->wynik > 0 && !ZapiszPortUrzadzenia(porty, port, &powod))
        PokazInfo(TekstNieZapisanoPortu(QStringLiteral("COM%1").arg(port + 1), powod));
    lista << okno->noweCzujniki;
    typ = okno->typczujn;
    return okno->wynik;
}
