#pragma once
// How long a message that cannot go out yet waits between its tries, for the e-mail sender and the
// GSM modem driver alike: while a relay or a modem as a whole cannot send, its messages are tried
// again after a pause that doubles from 10 seconds up to 5 minutes, for at least a day.

#include <QtGlobal>
#include <algorithm>

// The longest pause; a due time further ahead than this comes from a clock set back, and counts as
// due now.
constexpr qint64 PauzaPonowieniaMaksMs() { return 5 * 60 * 1000; }

// The pause after the n-th failed try in a row (n >= 1): 10 s, 20 s, 40 s, ... at most 5 min.
inline qint64 PauzaPonowieniaMs(int nieudanychProb) {
    const int n = std::clamp(nieudanychProb, 1, 16);
    return std::min<qint64>(10000LL << (n - 1), PauzaPonowieniaMaksMs());
}

// A message that still cannot go out this long after its first failed try (or after it was queued)
// is given up.
constexpr qint64 CzasPonawianiaMs() { return 24LL * 60 * 60 * 1000; }

// Minutes after which a message not yet delivered is shown as such.
constexpr int MinutyDoZgloszeniaNiedoreczenia() { return 5; }
