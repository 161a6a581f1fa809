/*
 * Guides the user through calibrating sensors in three pages: choose the sensors, choose a
 * temperature point, then compare live readings with a reference and save the correction. Wypelnij
 * loads the sensors and the controller's address, and RozpocznijKalibracje selects the first
 * checked sensor and starts the timer. On each tick OdczytBiezacy refreshes temp, wilgotnosc and
 * roznica, the values from which ZapiszClick later works out what to store. Saving finds the
 * sensor's record in the controller's configuration by serial number, then reads, changes and
 * writes back one EEPROM page per quantity. NastepnyClick moves on to the next checked sensor and
 * closes the window after the last.
 */
#include "kalibracja.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "kalibracjaklempo.h"
#include "komendyklempos.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "ponowklempos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Markers far below a real temperature. OdczytBiezacy starts from -1000, which remains when the
// uncorrected read fails and is shown as a dot.
constexpr double BrakOdczytuKlempo = -100000;
constexpr double NieudanyOdczytKlempo = -1000;

QString zJednymMiejscem(double v) { return FormatWyswietlania::liczba(v, 1); }

// One decimal keeps the reference at the same resolution as the readings shown beside it. The
// given parent owns the box.
QDoubleSpinBox* poleWzorca(QWidget* r, double start) {
    auto* e = new QDoubleSpinBox(r);
    e->setDecimals(1);
    e->setRange(-100, 200);
    e->setValue(start);
    return e;
}
}  // namespace

TfKalibracja::TfKalibracja(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Kalibracja"));
    auto* uklad = new QVBoxLayout(this);
    // Pages are switched by index, so the order in which they are added matters: 0 for the
    // sensors, 1 for the point, 2 for the calibration.
    Strony = new QStackedWidget(this);
    uklad->addWidget(Strony);

    auto* s1 = new QWidget;
    s1->setObjectName(QStringLiteral("Strona1"));
    auto* u1 = new QVBoxLayout(s1);
    u1->addWidget(new QLabel(QStringLiteral("Wybrane czujniki"), s1));
    ListaCzujnikow = new QListWidget(s1);
    u1->addWidget(ListaCzujnikow);
    auto* d1 = new QHBoxLayout;
    ButtonDalej = new QPushButton(QStringLiteral("Dalej >>"), s1);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), s1);
    d1->addStretch();
    d1->addWidget(ButtonDalej);
    d1->addWidget(ButtonZamknij);
    u1->addLayout(d1);
    Strony->addWidget(s1);

    auto* s2 = new QWidget;
    s2->setObjectName(QStringLiteral("Strona2"));
    auto* u2 = new QVBoxLayout(s2);
    auto* punkty = new QGroupBox(QStringLiteral(" Wybierz punkt kalibracyjny "), s2);
    auto* up = new QVBoxLayout(punkty);
    const char* const nazwy[] = {"  -20 stopni Celsjusza", "  0    stopni Celsjusza", "  25  stopni Celsjusza",
                                 "  70  stopni Celsjusza"};
    // Button i stands for calibration point i + 1 in RozpocznijKalibracje, so the captions must
    // keep the order of those points.
    for (int i = 0; i < 4; ++i) {
        Punkty[i] = new QRadioButton(QString::fromUtf8(nazwy[i]), punkty);
        up->addWidget(Punkty[i]);
    }
    Punkty[0]->setChecked(true);
    u2->addWidget(punkty);
    auto* d2 = new QHBoxLayout;
    ButtonWstecz = new QPushButton(QStringLiteral("<< Wstecz"), s2);
    ButtonKalibruj = new QPushButton(QStringLiteral("Kalibruj"), s2);
    d2->addStretch();
    d2->addWidget(ButtonWstecz);
    d2->addWidget(ButtonKalibruj);
    u2->addLayout(d2);
    Strony->addWidget(s2);

    auto* s3 = new QWidget;
    s3->setObjectName(QStringLiteral("Strona3"));
    auto* u3 = new QVBoxLayout(s3);
    NazwaCzujnika = new QLabel(s3);
    u3->addWidget(NazwaCzujnika);
    auto* f = new QFormLayout;
    CheckTemperatura = new QCheckBox(QStringLiteral("Temperatura"), s3);
    CheckTemperatura->setChecked(true);
    f->addRow(CheckTemperatura);
    WzorzecT = poleWzorca(s3, 0);
    f->addRow(QStringLiteral("Wzorzec:"), WzorzecT);
    BezKorekty = new QLabel(QStringLiteral("."), s3);
    f->addRow(QStringLiteral("Bez korekty:"), BezKorekty);
    ZKorekta = new QLabel(QStringLiteral("."), s3);
    f->addRow(QStringLiteral("Z aktualną korektą:"), ZKorekta);
    Odchylka = new QLabel(s3);
    f->addRow(QStringLiteral("Odchyłka"), Odchylka);
    PunktKalibracji = new QLabel(s3);
    f->addRow(QStringLiteral("Kalibracja dla punktu: "), PunktKalibracji);
    CheckWilgotnosc = new QCheckBox(QStringLiteral("Wilgotność"), s3);
    CheckWilgotnosc->setChecked(true);
    f->addRow(CheckWilgotnosc);
    WzorzecH = poleWzorca(s3, 50.0);
    f->addRow(QStringLiteral("Wzorzec:"), WzorzecH);
    BiezacaWilgotnosc = new QLabel(QStringLiteral("."), s3);
    auto* wh = new QHBoxLayout;
    wh->addWidget(BiezacaWilgotnosc);
    wh->addWidget(new QLabel(QStringLiteral("%"), s3));
    f->addRow(QStringLiteral("Bieżący odczyt:"), wh);
    u3->addLayout(f);
    auto* d3 = new QHBoxLayout;
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), s3);
    ButtonNastepny = new QPushButton(QStringLiteral("Następny"), s3);
    d3->addStretch();
    d3->addWidget(ButtonZapisz);
    d3->addWidget(ButtonNastepny);
    u3->addLayout(d3);
    Strony->addWidget(s3);

    Timer = new QTimer(this);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TfKalibracja::OdczytBiezacy);
    connect(ButtonDalej, &QPushButton::clicked, this, [this] { Strony->setCurrentIndex(1); });
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonWstecz, &QPushButton::clicked, this, [this] { Strony->setCurrentIndex(0); });
    connect(ButtonKalibruj, &QPushButton::clicked, this, &TfKalibracja::RozpocznijKalibracje);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TfKalibracja::ZapiszClick);
    connect(ButtonNastepny, &QPushButton::clicked, this, &TfKalibracja::NastepnyClick);
    connect(WzorzecT, &QDoubleSpinBox::valueChanged, this, &TfKalibracja::PrzeliczRoznice);
    connect(WzorzecH, &QDoubleSpinBox::valueChanged, this, &TfKalibracja::PrzeliczRoznice);
    // QDialog emits finished after both accept() and reject(), so one handler stops the readings
    // and drops wstrzymanie_ for each way of closing.
    connect(this, &QDialog::finished, this, [this] {
        Timer->stop();
        wstrzymanie_.reset();
    });
}

// Covers a window destroyed without having been finished. Stopping the timer and resetting twice
// does no harm.
TfKalibracja::~TfKalibracja() {
    Timer->stop();
    wstrzymanie_.reset();
}

// List rows and entries of czujniki are added in pairs, so the same index refers to the same
// sensor in both. Sorting or removing rows in only one of them would calibrate the wrong sensor.
void TfKalibracja::Wypelnij(int nrCentralki) {
    czujniki.clear();
    ListaCzujnikow->clear();
    if (!DMbazy) return;
    try {
        // This is a reference to a query kept by DMbazy, so it is closed before the parameter
        // changes and again after the last row.
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikiWCentr"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
        for (q.otworz(); !q.eof(); q.nastepny()) {
            auto* e = new QListWidgetItem(q.pole(QStringLiteral("NAZWA")).toString(), ListaCzujnikow);
            e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
            e->setCheckState(Qt::Checked);
            TDaneCK c;
            c.nr = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
            c.adresRSCzuj = q.pole(QStringLiteral("ADRESRS485")).toInt();
            c.wcentr = q.pole(QStringLiteral("NR_W_CENTRALCE")).toInt();
            // The serial number is stored as text; one that is no number becomes 0. znajdzRekord
            // later searches the controller's configuration for this value.
            c.nrSeryjny = q.pole(QStringLiteral("NUMER_SERYJNY")).toString().trimmed().toInt();
            czujniki.append(c);
        }
        q.zamknij();
    } catch (const BladBazy&) {
    }
    const UslugiSieci::CentralkaSieci c = UslugiSieci::CzytajCentralke(nrCentralki);
    t = c.t;
    adresCentr = c.adres;
}

// Selects the first checked sensor at or after index od. With rows 0 and 3 checked, od = 1 selects
// 3 and od = 4 returns false, leaving the current sensor unchanged.
bool TfKalibracja::ustawCzujnik(int od) {
    for (int i = od; i < czujniki.size(); ++i)
        if (ListaCzujnikow->item(i)->checkState() == Qt::Checked) {
            aktualnyczujnik = i;
            NazwaCzujnika->setText(ListaCzujnikow->item(i)->text());
            return true;
        }
    return false;
}

void TfKalibracja::RozpocznijKalibracje() {
    if (DostepDoUrzadzen::Odmowa()) return;
    Strony->setCurrentIndex(2);
    WzorzecT->setFocus();
    // Points count from 1, buttons from 0: the third button, i = 2, gives point 3. Its temperature
    // becomes the starting reference, which the user can still change.
    int punkt = 1;
    for (int i = 0; i < 4; ++i)
        if (Punkty[i]->isChecked()) punkt = i + 1;
    WzorzecT->setValue(KalibracjaKlempo::TemperaturaPunktu(punkt));
    // With no sensor checked there is nothing to calibrate, and the window closes before the timer
    // has started.
    if (!ustawCzujnik(0)) {
        reject();
        return;
    }
    // Created once and kept while the user moves between sensors; closing the window releases it.
    if (!wstrzymanie_) wstrzymanie_.emplace();
    Timer->start();
}

// The timer rests during the exchange, so a slow answer cannot let a second reading start on top
// of the first. It is started again only if it was running on entry. An exchange that was not
// carried through leaves the display untouched and the timer stopped.
void TfKalibracja::OdczytBiezacy() {
    if (aktualnyczujnik < 0) return;
    const bool dzialal = Timer->isActive();
    Timer->stop();
    // Copies for the exchange, which thus does not depend on the window's fields while it runs.
    const TDaneCK c = czujniki[aktualnyczujnik];
    const uint8_t adres = uint8_t(adresCentr);
    const TParamTrans tc = t;
    TDaneQVT d, k;
    int wBez = -1, wZ = -1;
    // The live readings show no wait notice: they come every half second.
    if (!wymienBezKomunikatu([&] {
            // The sensor is read twice, once without and once with its present correction, so that
            // the user can compare both values.
            wBez = OdczytajCzujnikKLEMPOSBezKorektyPonow(d, adres, uint8_t(c.adresRSCzuj), uint8_t(c.wcentr), tc);
            wZ = OdczytajCzujnikKLEMPOSPonow(k, adres, uint8_t(c.adresRSCzuj), uint8_t(c.wcentr), tc);
        }))
        return;
    double bez = NieudanyOdczytKlempo;
    if (wBez == 0) bez = d.temperatura;
    // Only a good corrected reading replaces the values used for saving. With a reference of 25.0
    // and a reading of 24.4 the difference is 0.6. A negative humidity is shown as a dot.
    if (wZ == 0) {
        temp = k.temperatura;
        wilgotnosc = k.wilg;
        roznica = WzorzecT->value() - temp;
        Odchylka->setText(zJednymMiejscem(roznica));
        BiezacaWilgotnosc->setText(wilgotnosc < 0 ? QStringLiteral(".") : FormatWyswietlania::liczba(wilgotnosc, 0));
    }
    ZKorekta->setText(bez > BrakOdczytuKlempo ? zJednymMiejscem(temp) : QStringLiteral("."));
    BezKorekty->setText(bez == NieudanyOdczytKlempo || bez == BrakOdczytuKlempo ? QStringLiteral(".") : zJednymMiejscem(bez));
    if (dzialal) Timer->start();
}

// Follows a changed reference without waiting for the next reading, using the last temperature
// read. A reference that belongs to no point shows question marks, and zapiszTemperature refuses
// it.
void TfKalibracja::PrzeliczRoznice() {
    roznica = WzorzecT->value() - temp;
    Odchylka->setText(zJednymMiejscem(roznica));
    const int p = KalibracjaKlempo::ZnajdzPunktKalibracji(WzorzecT->value());
    PunktKalibracji->setText(p < 0 ? QStringLiteral("???") : QString::number(KalibracjaKlempo::TemperaturaPunktu(p)));
}

// Fetches the four configuration areas in one exchange, joins them and looks up the sensor by
// serial number. The caller's record gets its address and ROM only on success, so after a failure
// adres still marks it as not found.
bool TfKalibracja::znajdzRekord(TDaneCK& c) {
    QByteArray obszary;
    bool odczytane = true;
    const uint8_t centralka = uint8_t(adresCentr);
    const TParamTrans tc = t;
    if (!wymien([&] {
            for (int o = 0; o < 4; ++o) {
                QByteArray odp;
                // An answer must hold 6 leading bytes plus a full area. A shorter one would shift
                // the areas joined after it, and the search would work out a wrong record.
                if (CzytajKonfiguracjeKlemposPonow(odp, uint8_t(o), centralka, tc) != 0 ||
                    odp.size() < 6 + DlugoscObszaruKlempos) {
                    odczytane = false;
                    return;
                }
                // The 6 leading bytes are dropped, so the areas join without gaps.
                obszary += odp.mid(6, DlugoscObszaruKlempos);
            }
        }))
        return false;
    if (!odczytane) {
        PokazWiadomosc(QStringLiteral("Nie udało się odczytać konfiguracji czujników z centralki. Nie można dokonac kalibracji"));
        return false;
    }
    int adres = -1;
    QByteArray rom;
    if (!KalibracjaKlempo::ZnajdzRekord(obszary, c.nrSeryjny, adres, rom)) {
        PokazWiadomosc(QStringLiteral("Czujnika nie ma w konfiguracji centralki. Nie można dokonac kalibracji"));
        return false;
    }
    c.adres = adres;
    c.ROM = rom;
    return true;
}

// The difference and the point are checked before the controller is contacted, so a refused value
// costs no exchange. Page 4 is then read, corrected in memory and written back.
bool TfKalibracja::zapiszTemperature(TDaneCK& c) {
    // Subtracting decimal values in binary floating point can give slightly more than the exact
    // limit. The small tolerance lets a difference of exactly the limit pass.
    if (std::fabs(roznica) > KalibracjaKlempo::MaksRoznica + 1e-9) {
        PokazWiadomosc(QStringLiteral("Róznica między odczytaną wartością a wzorcem jest większa niż 2 stopnie. Nie można dokonac kalibracji"));
        return false;
    }
    const int punkt = KalibracjaKlempo::ZnajdzPunktKalibracji(WzorzecT->value());
    if (punkt < 0) {
        PokazWiadomosc(QStringLiteral("Wybrana wartość wzorcowa nie pasuje do żadnego przedziału"));
        return false;
    }
    // A negative address means the record has not been looked up yet. After a successful lookup
    // here, zapiszWilgotnosc uses the same address and ROM without reading the configuration
    // again.
    if (c.adres < 0 && !znajdzRekord(c)) return false;
    QByteArray strona;
    // Must follow the lookup: an address of -1 would turn into record 255 in this cast.
    const uint8_t adres = uint8_t(adresCentr), rekord = uint8_t(c.adres);
    const TParamTrans tc = t;
    // An empty result means the exchange was not completed, and the save ends without a message. A
    // non-zero code is a failed read and is reported.
    const std::optional<int> odczyt = wymienWynik([&] { return OdczytEEpromKlemposPonow(strona, adres, rekord, 4, tc); });
    if (!odczyt) return false;
    if (*odczyt != 0) {
        PokazWiadomosc(QStringLiteral("Błąd odczytu strony EEProm"));
        return false;
    }
    QString blad;
    // The correction is made in the page just read. If it is refused, the reason is shown and
    // nothing is written.
    if (!KalibracjaKlempo::UstawKorekteTemperatury(strona, punkt, roznica, temp, blad)) {
        PokazWiadomosc(blad);
        return false;
    }
    const std::optional<int> zapis = wymienWynik([&] { return ZapiszEEpromKlemposPonow(strona, adres, rekord, 4, tc); });
    if (!zapis) return false;
    if (*zapis != 0) {
        PokazWiadomosc(QStringLiteral("Błąd Zapisu strony EEprom"));
        return false;
    }
    return true;
}

// Works like the temperature save but on page 3, and the correction also needs the sensor's ROM,
// which znajdzRekord supplies. The reference comes from the user, the measured value from the last
// live reading.
bool TfKalibracja::zapiszWilgotnosc(TDaneCK& c) {
    if (c.adres < 0 && !znajdzRekord(c)) return false;
    QByteArray strona;
    const uint8_t adres = uint8_t(adresCentr), rekord = uint8_t(c.adres);
    const TParamTrans tc = t;
    const std::optional<int> odczyt = wymienWynik([&] { return OdczytEEpromKlemposPonow(strona, adres, rekord, 3, tc); });
    if (!odczyt) return false;
    if (*odczyt != 0) {
        PokazWiadomosc(QStringLiteral("Błąd odczytu strony EEProm"));
        return false;
    }
    QString blad;
    if (!KalibracjaKlempo::UstawKorekteWilgotnosci(strona, WzorzecH->value(), wilgotnosc, c.ROM, blad)) {
        PokazWiadomosc(blad);
        return false;
    }
    // The pause between reading and writing the page is spent inside the exchange, so the window's
    // thread does not sleep. The length is copied first, so the exchange uses no field of the
    // window.
    const int odstep = OdstepZapisuMs;
    const std::optional<int> zapis = wymienWynik([&] {
        CzekajMs(odstep);
        return ZapiszEEpromKlemposPonow(strona, adres, rekord, 3, tc);
    });
    if (!zapis) return false;
    if (*zapis != 0) {
        PokazWiadomosc(QStringLiteral("Błąd Zapisu strony EEprom"));
        return false;
    }
    return true;
}

void TfKalibracja::ZapiszClick() {
    // Stopped first, so that no new reading replaces temp, wilgotnosc or roznica while they are
    // being saved.
    Timer->stop();
    if (aktualnyczujnik < 0) return;
    if (DostepDoUrzadzen::Odmowa()) return;
    // A reference, not a copy: the address and ROM found during the temperature save must still be
    // there for the humidity save.
    TDaneCK& c = czujniki[aktualnyczujnik];
    // The record is read afresh for every save.
    c.adres = -1;
    c.ROM.clear();
    // Temperature goes first, and its failure also skips humidity. If only the humidity save
    // fails, the temperature correction already written stays in the controller.
    if (CheckTemperatura->isChecked() && !zapiszTemperature(c)) return;
    // A humidity of 0 or below is not calibrated, even with the box checked; the save then counts
    // as successful without it.
    if (CheckWilgotnosc->isChecked() && wilgotnosc > 0 && !zapiszWilgotnosc(c)) return;
    Timer->start();
    PokazWiadomosc(QStringLiteral("Kalibracja czujnika zakończona pomyślnie"));
}

// The search starts just after the current sensor, so unchecked rows are skipped. When none is
// left, accept() closes the window and the finished handler does the cleaning up.
void TfKalibracja::NastepnyClick() {
    Timer->stop();
    if (!ustawCzujnik(aktualnyczujnik + 1)) {
        accept();
        return;
    }
    Timer->start();
}

// The sensors and the controller's address must be loaded before the window is shown, since the
// pages rely on both.
void PokazKalibracje(int nrCentralki, int) {
    TfKalibracja okno;
    okno.Wypelnij(nrCentralki);
    WykonajModalnie(okno);
}
