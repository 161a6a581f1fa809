#include "zastepcze_szukanie.h"

namespace Zastepcze {
// Not a window: no box in the middle of a search, only the result that nothing was written.
bool ZapiszObszaryCentralki(const QString&, const QString&, const QString&, const QString&, const QString&) {
    return false;
}
}  // namespace Zastepcze
