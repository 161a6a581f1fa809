#include "autoraportcsv.h"

#include "awariazapisu.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "odczytpliku.h"
#include "plikini.h"
#include "plikiniznacznikdnia.h"
#include "pomocnicze.h"
#include "sygnalizacjaalarmow.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "wydrukgrupy.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QCheckBox>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace UslugiRaportow {
std::function<bool(const QString&, const QString&, const QString&, const QStringList&)> MySendMessageAtt =
    [](const QString& adres, const QString& temat, const QString& zalacznik, const QStringList& tresc) {
        const KontoPoczty konto = FMain ? FMain->ustawienia.kontoPoczty() : KontoPoczty{};
        QString blad;
        const bool zapisane = ZapiszZadanieEmail(konto, adres, temat, &tresc, zalacznik, &blad).has_value();
        try {
            LogEmail(LiniaLogu(adres + (zapisane ? QStringLiteral(" OK") : QStringLiteral(" ERROR ") + blad), QStringLiteral(": -> ")));
        } catch (const std::exception&) {
        }
        return zapisane;
    };
}  // namespace UslugiRaportow

TfUstawAutoCSV::TfUstawAutoCSV(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia automatycznego raportu CSV"));
    auto* uklad = new QVBoxLayout(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Tworzyć automatycznie raport CSV"), this);
    uklad->addWidget(CheckBox1);
    auto* pola = new QFormLayout;
    SpinOd = new QSpinBox(this);
    SpinOd->setRange(0, 23);
    SpinIle = new QSpinBox(this);
    SpinIle->setRange(-1000000, 1000000);
    EditMail = new QLineEdit(this);
    EditMail->setMaxLength(50);
    pola->addRow(QStringLiteral("O której godzinia rozpocząć raport"), SpinOd);
    pola->addRow(QStringLiteral("Ile godzin wstecz ma zawierać raport:"), SpinIle);
    pola->addRow(QStringLiteral("Adres mail na który raport zostanie wysłany"), EditMail);
    uklad->addLayout(pola);
    QHBoxLayout* dol = PomocList::PrzyciskiZapisu(this, btnZapisz, btnZamknij);
    dol->insertStretch(0);
    uklad->addLayout(dol);
    connect(btnZapisz, &QPushButton::clicked, this, &TfUstawAutoCSV::ZapiszClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void TfUstawAutoCSV::ustaw() {
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from GRUPY_CZUJNIKOW  where NR_GRUPY= :NR"));
    q.ustawParametr(QStringLiteral("NR"), FNR_GRUPY);
    q.otworz();
    if (q.eof()) return;
    CheckBox1->setChecked(q.pole(QStringLiteral("ROBIC_RAP")).toInt() == 1);
    SpinOd->setValue(q.pole(QStringLiteral("OD_KTOREJ")).toInt());
    SpinIle->setValue(q.pole(QStringLiteral("ILE_GODZIN")).toInt());
    EditMail->setText(q.pole(QStringLiteral("EMAIL")).toString());
    q.zamknij();
}

void TfUstawAutoCSV::ZapiszClick() {
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("update GRUPY_CZUJNIKOW set ROBIC_RAP= :ROBIC_RAP, OD_KTOREJ = :OD_KTOREJ, "
                                   "ILE_GODZIN= :ILE_GODZIN, EMAIL = :EMAIL  where NR_GRUPY = :NR_GRUPY"));
    q.ustawParametr(QStringLiteral("ROBIC_RAP"), CheckBox1->isChecked() ? 1 : 0);
    q.ustawParametr(QStringLiteral("OD_KTOREJ"), SpinOd->value());
    q.ustawParametr(QStringLiteral("ILE_GODZIN"), SpinIle->value());
    q.ustawParametr(QStringLiteral("EMAIL"), EditMail->text());
    q.ustawParametr(QStringLiteral("NR_GRUPY"), FNR_GRUPY);
    DMbazy->WykonajZapis(q);
    accept();
}

void PokazUstawieniaAutoCSV(int nrGrupy) {
    TfUstawAutoCSV okno;
    okno.FNR_GRUPY = nrGrupy;
    okno.ustaw();
    WykonajModalnie(okno);
}

namespace {
// The attachments named by the task files waiting in "EMAIL_SENDER" or in its folder of failed tasks
// "nieudane", as absolute paths; nothing when a task or a folder is there but cannot be read, for its
// attachment may be any of the files.
std::optional<QSet<QString>> ZalacznikiWKolejcePoczty() {
    QSet<QString> wynik;
    const QString kolejka = FolderProgramu::plik(QStringLiteral("EMAIL_SENDER"));
    for (const QString& f : {kolejka, kolejka + QStringLiteral("/nieudane")}) {
        const QFileInfo info(f);
        if (!info.exists() && !info.isSymLink()) continue;
        if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return std::nullopt;
        const QDir d(f);
        for (const QString& n : d.entryList({QStringLiteral("*.emt")}, QDir::Files | QDir::System)) {
            const OdczytPliku o = OdczytPliku::czytaj(d.absoluteFilePath(n));
            if (o.stan == OdczytPliku::Stan::Brak) continue;  // sent meanwhile
            if (o.stan != OdczytPliku::Stan::Odczytany) return std::nullopt;
            const std::optional<ZadanieEmail> z = CzytajZadanieEmail(o.bajty);
            if (z && !z->zalacznik.isEmpty()) wynik.insert(QFileInfo(z->zalacznik).absoluteFilePath());
        }
    }
    return wynik;
}
}  // namespace

namespace {
// The reports whose file could not be written, by group: the day's report and the reason, each said
// once (a line and the panel's entry) however often the check tries again; a report of another day or
// a failure of another cause is said anew.
struct NieudanyRaport {
    QDate dzien;
    QString nazwa, plik, powod;
};
QMap<int, NieudanyRaport>& nieudaneRaporty() {
    static QMap<int, NieudanyRaport> m;
    return m;
}

// One entry for all of them: the panel has one per type.
void pokazNieudaneRaporty() {
    SygnalizacjaAlarmow* panel = FMain ? FMain->panelPowiadomien : nullptr;
    if (!panel) return;
    const QMap<int, NieudanyRaport>& m = nieudaneRaporty();
    if (m.isEmpty()) {
        panel->UsunWpisOgolny(WpisyAwarii::RaportCSV);
        return;
    }
    QStringList grupy, opisy;
    for (const NieudanyRaport& r : m) {
        grupy << r.nazwa;
        opisy << QStringLiteral("%1: %2").arg(QFileInfo(r.plik).fileName(), r.powod);
    }
    panel->UstawWpisOgolny(WpisyAwarii::RaportCSV,
                           QStringLiteral("Nie zapisano raportu CSV grupy %1").arg(grupy.join(QStringLiteral(", "))),
                           opisy.join(QStringLiteral("; ")), false);
}

void raportNieZapisany(int nr_grupy, const QString& nazwagr, const QDate& dzien, const QString& plik, const QString& powod) {
    QMap<int, NieudanyRaport>& m = nieudaneRaporty();
    const auto it = m.constFind(nr_grupy);
    if (it != m.constEnd() && it->dzien == dzien && it->powod == powod) return;
    m.insert(nr_grupy, {dzien, nazwagr, plik, powod});
    LogujSystem(QStringLiteral("Raport CSV grupy %1: nie zapisano pliku %2 (%3); raport nie został wysłany, "
                               "kolejna próba co minutę")
                    .arg(nazwagr, QDir::toNativeSeparators(plik), powod));
    pokazNieudaneRaporty();
}

void raportZapisany(int nr_grupy, const QString& nazwagr, const QString& plik) {
    if (!nieudaneRaporty().remove(nr_grupy)) return;
    LogujSystem(QStringLiteral("Raport CSV grupy %1: plik %2 zapisany").arg(nazwagr, QDir::toNativeSeparators(plik)));
    pokazNieudaneRaporty();
}
}  // namespace

QString PlikRaportuCSV(int nr_grupy, const QDate& dzien) {
    return FolderProgramu::plik(QStringLiteral("eksport%1_%2.csv").arg(nr_grupy).arg(dzien.toString(QStringLiteral("yyyyMMdd"))));
}

void SprawdzAutomatyczneRaportyCSV() {
    if (DostepDoUrzadzen::TrybPracy() != 1) return;
    struct Grupa {
        int nr, godzina, ile;
        QString mail, nazwa;
    };
    QVector<Grupa> grupy;
    {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from GRUPY_CZUJNIKOW  where ROBIC_RAP=1"));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            if (q.pole(QStringLiteral("ROBIC_RAP")).toInt() != 1) continue;
            const QString mail = q.pole(QStringLiteral("EMAIL")).toString();
            if (mail.trimmed().isEmpty()) continue;
            grupy.append({q.pole(QStringLiteral("NR_GRUPY")).toInt(), q.pole(QStringLiteral("OD_KTOREJ")).toInt(),
                          q.pole(QStringLiteral("ILE_GODZIN")).toInt(), mail, q.pole(QStringLiteral("NAZWAGR")).toString()});
        }
    }
    for (const Grupa& g : grupy) SprawdzCzyRobiCraportCSV(g.nr, g.godzina, g.ile, g.mail, g.nazwa);
}

void SprawdzCzyRobiCraportCSV(int nr_grupy, int godzina, int ilegodzin, const QString& mail, const QString& nazwagr) {
    const QString naprawa = FolderProgramu::plik(QStringLiteral("naprawa.ini"));
    const QString klucz = QStringLiteral("LastCSV") + QString::number(nr_grupy);
    const int ostatni = ZnacznikDnia::czytaj(naprawa, QStringLiteral("Opcje"), klucz);
    const QDateTime teraz = Zegar::teraz();
    const int dzis = int(std::floor(CzasDni::naDni(QDateTime(teraz.date(), QTime(0, 0)))));
    if (ostatni >= dzis || teraz.time().hour() < godzina) return;

    // Each report gets a file of its own, so two groups due in one check never share one. The group's
    // earlier files go, except those a task still waiting in the mail queue is to send.
    // With the queue unreadable every earlier file stays.
    const QDir folder(FolderProgramu::sciezka());
    if (const std::optional<QSet<QString>> wKolejce = ZalacznikiWKolejcePoczty()) {
        for (const QString& stary :
             folder.entryList({QStringLiteral("eksport%1_*.csv").arg(nr_grupy)}, QDir::Files)) {
            const QString sciezka = folder.absoluteFilePath(stary);
            if (!wKolejce->contains(QFileInfo(sciezka).absoluteFilePath())) QFile::remove(sciezka);
        }
    }
    // The hours are counted back on the wall clock: with 24, every wall hour is in exactly one daily
    // report, also on the days the clock changes.
    const QDateTime doCzasu = CzasLokalnyZPol(teraz.date(), QTime(godzina, 0));
    const QDateTime odCzasu = PrzesunNaZegarze(teraz.date(), QTime(godzina, 0), -qint64(ilegodzin) * 3600);
    const QString plik = PlikRaportuCSV(nr_grupy, teraz.date());
    QString powod;
    const int wynik = EksportujGrupeDoPliku(SkladRaportu::Grupa(nr_grupy), WszystkieProbki, 15, plik, nazwagr,
                                            QString(), odCzasu, doCzasu, &powod);
    if (wynik < 0) raportNieZapisany(nr_grupy, nazwagr, teraz.date(), plik, powod);
    if (wynik != 1) return;
    raportZapisany(nr_grupy, nazwagr, plik);
    const QStringList tresc{QStringLiteral("Raport CSV. Grupa: ") + nazwagr};
    if (!UslugiRaportow::MySendMessageAtt(mail, QStringLiteral("Auto CSV. Grupa: ") + nazwagr, plik, tresc)) return;
    // The day is done once its task exists; a failed one is tried again at the next check.
    ZnacznikDnia::zapisz(naprawa, QStringLiteral("Opcje"), klucz, dzis, QStringLiteral("Raport CSV"));
}
