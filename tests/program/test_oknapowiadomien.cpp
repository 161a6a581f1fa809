// The notification settings windows in the running program: the main window's menu commands and the
// lists' entries that the assembly connects open the windows (levels, address groups, alarm areas, the
// group number-and-name dialog).

#include "stanowiskookien.h"

#include "adresypowiadomien.h"
#include "fmain.h"
#include "powiadomienia.h"

#include <QAction>
#include <QPushButton>

namespace {
class OknaWProgramie : public StanowiskoOkien {
protected:
    void SetUp() override {
        StanowiskoOkien::SetUp();
        if (HasFatalFailure()) return;
        okno_ = std::make_unique<TFMain>();
        PodlaczOknaPowiadomien(*okno_);
    }
    void TearDown() override {
        OdlaczOknaPowiadomien();
        okno_.reset();
        StanowiskoOkien::TearDown();
    }
    std::unique_ptr<TFMain> okno_;
};

TEST_F(OknaWProgramie, MenuAndListEntriesOpenTheWindows) {
    QStringList otwarte;
    dialog_ = [&](QDialog& d) {
        otwarte << QString::fromLatin1(d.metaObject()->className()) + ":" + d.windowTitle();
        if (auto* g = dynamic_cast<Tfgrupyadr*>(&d)) otwarte.last() += g->btnWybierz->isHidden() ? " bez wyboru" : " z wyborem";
        return int(QDialog::Rejected);
    };
    for (const char* n : {"Poziomy alarmów", "Grupy poziomów alarmowych"}) {
        QAction* a = okno_->akcja(QString::fromUtf8(n));
        ASSERT_NE(a, nullptr) << n;
        a->trigger();
    }
    UslugiList::PokazObszaryAlarmowe({"1"}, 0, false, T0, T0.addDays(1));
    EXPECT_FALSE(UslugiList::EdytujGrupe(-1, "GRUPY_CZESTOTLIWOSCI_NAG"));
    EXPECT_EQ(otwarte, (QStringList{"Tflistpozala:Lista poziomów", "Tfgrupyadr:Grupy adresów bez wyboru",
                                    "TFListaObszarow:Obszary alarmowe", "OknaPowiadomien::TFNowyCzujnikN:"}));
}
}  // namespace
