/*
 * Stores each record twice, in the model and in its slot of a sector, reading the sector back
 * first so that its other slots survive.
 */
#include "rekordysieciowe.h"

namespace devsim {

namespace {
constexpr int DlugoscRekordu = 64;
constexpr uint32_t RekordowWSektorze = 8;
}  // namespace

void ZapiszRekordySieciowe(ModelOmnibloc& model, PamiecSektorow& pamiec, uint32_t pierwszy,
                           const std::vector<QByteArray>& rekordy) {
    for (size_t i = 0; i < rekordy.size(); ++i) {
        const uint32_t numer = pierwszy + uint32_t(i);
        const QByteArray rekord = rekordy[i].leftJustified(DlugoscRekordu, '\0', true);
        model.zmien([&](StanOmnibloc& s) { s.rekordy[numer] = rekord; });
        const uint32_t n = numer / RekordowWSektorze;
        QByteArray sektor = pamiec.sektor(n);
        // A sector still equal to its own pattern is rebuilt from the record patterns, which the
        // model's view is to match.
        if (sektor == WzorSektora(n)) {
            sektor.clear();
            for (uint32_t r = 0; r < RekordowWSektorze; ++r) sektor += WzorRekorduOmnibloc(n * RekordowWSektorze + r);
        }
        // Record 13 goes to sector 1, slot 5, byte 320.
        sektor.replace(int(numer % RekordowWSektorze) * DlugoscRekordu, DlugoscRekordu, rekord);
        pamiec.ustaw(n, sektor);
    }
}

}  // namespace devsim
