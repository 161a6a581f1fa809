/*
 * Edits the remote access settings and starts the separate analyser program when they are saved
 * with the service turned on. The settings live in two files: the on/off switch in one, the user
 * name and password in the other. PokazUstawieniaFtp creates the dialog, loads the stored values
 * with FormShow and then runs it; saving writes both files before the analyser is started. A flag
 * shared across the process keeps a repeated save from starting a second analyser.
 */
#include "ustawieniaftp.h"

#include "folderprogramu.h"
#include "komunikaty.h"
#include "plikini.h"
#include "procesypotomne.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>

namespace {
// Records that a start succeeded, not that the process is still running; only Zapomnij clears it.
std::atomic<bool> analizatorUruchomiony{false};

const QString ustawieniaPlik = QStringLiteral("ustawienia.ini");
const QString konfigPlik = QStringLiteral("konfig.ini");

// The file exists and only its owner may read it before a secret is written into it; a rewrite keeps
// the mode.
void chronPlik(const QString& sciezka) {
    // A missing file is created empty first, because permissions can only be set on a file that
    // exists. An existing one is not opened, so its content stays.
    QFile f(sciezka);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
}  // namespace

namespace AnalizatorZdalny {
bool Uruchom() {
    if (analizatorUruchomiony) return true;
    // The two spellings are different files where the file system is case-sensitive. The first
    // that is an executable file and starts is taken; a failed start moves on to the next.
    for (const QString& nazwa : {QStringLiteral("analizatorsundrel"), QStringLiteral("analizatorSundrel")}) {
        const QFileInfo f(FolderProgramu::plik(nazwa));
        if (!f.isFile() || !f.isExecutable()) continue;
        if (ProcesyPotomne::UruchomOdlaczony(f.absoluteFilePath(), {}, FolderProgramu::sciezka())) {
            analizatorUruchomiony = true;
            return true;
        }
    }
    return false;
}

// Stops no process: it only lets the next Uruchom start the analyser again.
void Zapomnij() { analizatorUruchomiony = false; }
}  // namespace AnalizatorZdalny

TFUstawieniaFtp::TFUstawieniaFtp(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Ustawienia zdalnego dostępu"));
    CheckBox1 = new QCheckBox(QStringLiteral("Włącz obsługę serwera dla zdalnych central rejestrujących"), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit3->setEchoMode(QLineEdit::Password);
    auto* etykietaIp = new QLabel(QStringLiteral("Adres IP serwera FTP"), this);
    etykietaIp->hide();
    Edit1->hide();
    BitBtn1 = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    auto* formularz = new QFormLayout;
    formularz->addRow(QStringLiteral("Użytkownik "), Edit2);
    formularz->addRow(QStringLiteral("Hasło "), Edit3);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(BitBtn1);
    przyciski->addWidget(BitBtn2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(CheckBox1);
    uklad->addLayout(formularz);
    uklad->addLayout(przyciski);
    // The dialog is held at its layout's size hint, so the user cannot resize it.
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, &TFUstawieniaFtp::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFUstawieniaFtp::BitBtn2Click);
}

// Must be called before the dialog is run, since the constructor leaves the controls empty. A
// missing key gives an unticked box or an empty field, and of the stored numbers only 1 ticks the
// box.
void TFUstawieniaFtp::FormShow() {
    CheckBox1->setChecked(PlikIni(ustawieniaPlik).czytajInt(QStringLiteral("Parametry"), QStringLiteral("AktywnyFTP"), 0) == 1);
    const PlikIni konfig(konfigPlik);
    Edit2->setText(konfig.czytajTekst(QStringLiteral("Ustawienia"), QStringLiteral("FTPUser"), QString()));
    Edit3->setText(konfig.czytajTekst(QStringLiteral("Ustawienia"), QStringLiteral("FTPp"), QString()));
}

// The two files are written independently: a failure in the first is shown, and the second is
// still tried.
void TFUstawieniaFtp::BitBtn1Click() {
    PlikIni konfig(konfigPlik);
    chronPlik(konfig.sciezka());
    // A file that cannot be written keeps what it held and is said with its reason.
    if (!konfig.zapiszKlucze(QStringLiteral("Ustawienia"),
                             {{QStringLiteral("FTPUser"), Edit2->text()}, {QStringLiteral("FTPp"), Edit3->text()}}))
        PokazNieZapisanoPliku(konfig.sciezka(), konfig.bladZapisu());
    // Applied again after the write, so that the owner-only mode does not depend on how the write
    // treated the file.
    chronPlik(konfig.sciezka());
    PlikIni ustawienia(ustawieniaPlik);
    if (!ustawienia.zapiszInt(QStringLiteral("Parametry"), QStringLiteral("AktywnyFTP"), CheckBox1->isChecked() ? 1 : 0))
        PokazNieZapisanoPliku(ustawienia.sciezka(), ustawienia.bladZapisu());
    // An analyser already running goes on until the program ends.
    if (CheckBox1->isChecked()) AnalizatorZdalny::Uruchom();
    accept();
}

void TFUstawieniaFtp::BitBtn2Click() { reject(); }

void PokazUstawieniaFtp(QWidget* rodzic) {
    TFUstawieniaFtp okno(rodzic);
    okno.FormShow();
    // Comes after FormShow so that the size is taken with the controls already filled, and before
    // the dialog is run.
    okno.adjustSize();
    WykonajModalnie(okno);
}
