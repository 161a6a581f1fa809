// The program's assembly fills every hook table: no entry of any table is left on the stand-in, and
// the list checked is the registry the entries put themselves in, so a new entry cannot be left out.

#include "stanowiskoprogramu.h"

namespace {
class Zlozenie_ : public StanowiskoProgramu {};

TEST_F(Zlozenie_, ZadenWpisZadnejTabeliNieZostajeNaZastepstwie) {
    // Before the assembly the tables stand on their stand-ins: the check sees them.
    const QStringList przed = Haczyki::naZastepstwie();
    for (const char* tabela :
         {"OknaInnychCzesci", "UslugiList", "UslugiArchiwum", "UslugiOkna", "UslugiKonfCentralki",
          "UslugiSieci", "UslugiWykresow", "UslugiPowiadomien"})
        EXPECT_FALSE(Haczyki::wpisy(QLatin1String(tabela)).isEmpty()) << tabela;
    EXPECT_GT(przed.size(), 40);

    zloz();
    EXPECT_EQ(Haczyki::naZastepstwie(), QStringList());

    // The end of the program gives every entry back.
    program.reset();
    EXPECT_EQ(Haczyki::naZastepstwie(), przed);
}
}  // namespace
