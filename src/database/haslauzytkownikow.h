#pragma once
// User passwords of table UZYTKOWNICY are kept as salted, slow hashes (PBKDF2-HMAC-SHA256 with a
// random 16-byte salt) and compared in the program, never in SQL. A stored value reads
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"
// (at most 128 characters). A stored value in any other form is a password kept as typed by older
// versions; the login accepts it once and replaces it by its hash.

#include <QString>

namespace HaslaUzytkownikow {
// The stored form of a password.
QString Skrot(const QString& haslo);
// Whether a stored value is a hash of this module.
bool JestSkrotem(const QString& zapisane);
// Compares a typed password with a stored hash in constant time; false for a value that is no hash.
bool Sprawdz(const QString& haslo, const QString& zapisane);
// Spends the time of one check without a stored hash, so that an unknown login name takes as long
// as a wrong password.
void SprawdzPozornie(const QString& haslo);
// Iterations of new hashes (default 600000). Stored hashes keep their own count.
void UstawLiczbeIteracji(int n);
int LiczbaIteracji();
}  // namespace HaslaUzytkownikow
