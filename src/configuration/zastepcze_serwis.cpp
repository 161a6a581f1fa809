/*
 * Shows a message box in place of the wait window.
 */
#include "zastepcze_serwis.h"

#include "komunikaty.h"

namespace Zastepcze {
void PokazOczekiwanie() { PokazInfo(QStringLiteral("To okno nie jest dostępne w tej wersji programu.")); }
}  // namespace Zastepcze
