// The general recipient lists of the assembled program when they cannot be read (a folder in place of
// "EmailA.txt", a link to nothing in place of "SMSn.txt"): the start's check of settings files says
// each once in the system log and by a panel entry kept while it lasts; the e-mail and GSM settings
// windows from the menu say it and leave the files' places as they were, the settings stored.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "kodowanie.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjipoczty.h"
#include "powiadomieniaokna.h"
#include "sygnalizacjaalarmow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
class ListyOdbiorcowProgramu : public StanowiskoProgramu {
protected:
    QStringList log() const {
        QFile f(plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    QString wpis(int typ) const {
        for (const WpisPowiadomienia& w : program->powiadomienia().sygnalizacja().wpisy())
            if (w.typ_alarmu == typ) return w.komunikat1;
        return QString();
    }
};

TEST_F(ListyOdbiorcowProgramu, StartIOknaMowiaONieczytelnejLiscie) {
    ASSERT_TRUE(QDir().mkdir(plik("EmailA.txt")));
    ASSERT_TRUE(QFile::link(plik("udzial/SMSn.txt"), plik("SMSn.txt")));
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();

    for (const char* n : {"EmailA.txt", "SMSn.txt"}) {
        const QStringList l = log().filter(QString::fromUtf8("Lista odbiorców %1 nieczytelna (").arg(plik(n)));
        EXPECT_EQ(l.size(), 1) << n << "\n" << log().join('\n').toStdString();
    }
    EXPECT_EQ(wpis(WpisyAwarii::ListaEmailNieczytelna), QString::fromUtf8("Nieczytelna lista odbiorców EmailA.txt"));
    EXPECT_EQ(wpis(WpisyAwarii::ListaSMSNieczytelna), QString::fromUtf8("Nieczytelna lista odbiorców SMSn.txt"));

    // The windows from the menu.
    QStringList etykiety;
    odpowiedzDialogu = [&](QDialog& d) {
        if (auto* k = dynamic_cast<TFOpcje*>(&d)) {
            etykiety << k->EtykietaListy->text();
            k->EditSerwer->setText("nowy.chlodnia.test");
            k->ButtonZapisz->click();
        } else if (auto* g = dynamic_cast<TFkonfigSMS*>(&d)) {
            etykiety << g->EtykietaListy->text();
            g->ButtonZapisz->click();
        }
        return d.result();
    };
    o.akcja(QString::fromUtf8("Powiadamianie o alarmach przez E-mail"))->trigger();
    o.akcja(QString::fromUtf8("Konfiguracja GSM"))->trigger();
    ASSERT_EQ(etykiety.size(), 2);
    EXPECT_TRUE(etykiety[0].startsWith(QString::fromUtf8("Nie można odczytać pliku EmailA.txt ("))) << etykiety[0].toStdString();
    EXPECT_TRUE(etykiety[1].startsWith(QString::fromUtf8("Nie można odczytać pliku SMSn.txt ("))) << etykiety[1].toStdString();
    EXPECT_EQ(o.ustawienia.SerwerPoczty, "nowy.chlodnia.test");
    EXPECT_TRUE(QFileInfo(plik("EmailA.txt")).isDir());
    EXPECT_EQ(QFile::symLinkTarget(plik("SMSn.txt")), plik("udzial/SMSn.txt"));
    // Said once, whoever met them since.
    EXPECT_EQ(log().filter(QString::fromUtf8("Lista odbiorców")).size(), 2) << log().join('\n').toStdString();

    // Readable again: the next read ends the entry.
    ASSERT_TRUE(QDir().rmdir(plik("EmailA.txt")));
    {
        QFile f(plik("EmailA.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lista@chlodnia.test\r\n");
    }
    EXPECT_EQ(CzytajListeOdbiorcow("EmailA.txt").linie, QStringList({"lista@chlodnia.test"}));
    EXPECT_TRUE(wpis(WpisyAwarii::ListaEmailNieczytelna).isEmpty());
    EXPECT_FALSE(wpis(WpisyAwarii::ListaSMSNieczytelna).isEmpty());
}
}  // namespace
