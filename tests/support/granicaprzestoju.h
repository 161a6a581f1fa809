#pragma once
// The bound of a stall test: how long a window's loop may stand still while a device beside it keeps
// silent, and how long that device's tries must last for the test to tell the fault from a busy
// machine. The fault such a test guards against, a device exchange run on the window's own thread,
// stands the loop still for all of the exchange's tries (13 s and more in the program), never less
// than the sum of their time-outs; a busy machine stood a loop still for 1.4 s with no fault at all,
// and how long it may do so has no such floor. So the bound stands at several seconds, over twice the
// busy machine's stall, and every exchange a stall test waits through has tries whose time-outs alone
// add up to a second more than the bound.

#include "czasodpowiedzi.h"

// The longest a loop may stand still in a stall test (scaled with the stage).
inline int NajdluzszyPrzestoj() { return 3000 * SkalaCzasuTestow(); }

// How long a silent device's try waits in a stall test whose exchanges make at least `proby` tries
// each: together a second longer than the bound (scaled with the stage like the bound).
inline int CiszaProbyPrzestoju(int proby) { return CzasCiszy((4000 + proby - 1) / proby); }
