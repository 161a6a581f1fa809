#pragma once
// Windows of the sensor dialog's part that the service windows open, not part of this build yet.

namespace Zastepcze {
// The 15-second answer wait box.
void PokazOczekiwanie();
}  // namespace Zastepcze
