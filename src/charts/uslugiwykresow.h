#pragma once
// The windows of other parts that a chart opens, each an entry of this table (haczyk.h). Until the
// program's assembly connects an entry it holds the stand-in, which does nothing. The cycle it breaks:
// charts -> notification windows (the alarm area's description), a library on the charts' own layer.

#include "haczyk.h"

#include <QDateTime>

namespace UslugiWykresow {
// Description editor of an alarm area: sensor, archive number, archived, area start.
extern Haczyk<void(int nr, int archiwum, bool arch, const QDateTime& start)> PokazOpisObszaru;
}  // namespace UslugiWykresow
