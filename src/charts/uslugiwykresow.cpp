/*
 * Defines the hook that the header only declares, under its table and entry names.
 */
#include "uslugiwykresow.h"

namespace UslugiWykresow {
Haczyk<void(int, int, bool, const QDateTime&)> PokazOpisObszaru{"UslugiWykresow", "PokazOpisObszaru"};
}  // namespace UslugiWykresow
