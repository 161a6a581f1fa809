/*
 * Turns passwords into salted PBKDF2 hashes and checks typed passwords against them, using
 * OpenSSL. Skrot writes the iteration count and the salt into the text it returns, and Sprawdz
 * repeats the calculation with those stored values, so changing the count for new hashes leaves
 * the old ones valid. JestSkrotem decides what counts as a hash and guards Sprawdz.
 */
#include "haslauzytkownikow.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace {
const QString znacznik = QStringLiteral("pbkdf2-sha256");
constexpr int dlugoscSoli = 16;
constexpr int dlugoscSkrotu = 32;
// Hashes of other forms are not accepted above this count (a stored value cannot stall the login).
constexpr int maksIteracji = 10000000;
std::atomic<int> iteracje{600000};

// The password enters as UTF-8. Another encoding here would make stored hashes of passwords with
// Polish letters stop matching.
QByteArray pbkdf2(const QString& haslo, const QByteArray& sol, int n) {
    const QByteArray h = haslo.toUtf8();
    QByteArray wynik(dlugoscSkrotu, '\0');
    if (PKCS5_PBKDF2_HMAC(h.constData(), static_cast<int>(h.size()), reinterpret_cast<const unsigned char*>(sol.constData()),
                          static_cast<int>(sol.size()), n, EVP_sha256(), dlugoscSkrotu,
                          reinterpret_cast<unsigned char*>(wynik.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return wynik;
}
}  // namespace

namespace HaslaUzytkownikow {

QString Skrot(const QString& haslo) {
    QByteArray sol(dlugoscSoli, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sol.data()), dlugoscSoli) != 1)
        throw std::runtime_error("no random salt");
    // Read once, so the count written in the text is the one used for the hash even if another
    // thread changes the setting meanwhile.
    const int n = iteracje;
    return znacznik + QLatin1Char('$') + QString::number(n) + QLatin1Char('$') + QString::fromLatin1(sol.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(pbkdf2(haslo, sol, n).toBase64());
}

bool JestSkrotem(const QString& zapisane) {
    const QStringList cz = zapisane.split(QLatin1Char('$'));
    if (cz.size() != 4 || cz[0] != znacznik) return false;
    bool ok = false;
    const int n = cz[1].toInt(&ok);
    if (!ok || n < 1 || n > maksIteracji) return false;
    // Strict decoding refuses stray characters. The salt may have any length but zero; the hash
    // must be exactly 32 bytes, which the comparison in Sprawdz relies on.
    const auto sol = QByteArray::fromBase64Encoding(cz[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto skrot = QByteArray::fromBase64Encoding(cz[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return sol && skrot && !sol.decoded.isEmpty() && skrot.decoded.size() == dlugoscSkrotu;
}

bool Sprawdz(const QString& haslo, const QString& zapisane) {
    if (!JestSkrotem(zapisane)) return false;
    const QStringList cz = zapisane.split(QLatin1Char('$'));
    const QByteArray sol = QByteArray::fromBase64(cz[2].toLatin1());
    const QByteArray wzor = QByteArray::fromBase64(cz[3].toLatin1());
    const QByteArray obliczony = pbkdf2(haslo, sol, cz[1].toInt());
    return CRYPTO_memcmp(obliczony.constData(), wzor.constData(), dlugoscSkrotu) == 0;
}

void SprawdzPozornie(const QString& haslo) { pbkdf2(haslo, QByteArray(dlugoscSoli, '\0'), iteracje); }

// Clamped to the range JestSkrotem accepts, so a new hash is always recognised later: 0 becomes 1,
// 20000000 becomes 10000000.
void UstawLiczbeIteracji(int n) { iteracje = std::clamp(n, 1, maksIteracji); }
int LiczbaIteracji() { return iteracje; }

}  // namespace HaslaUzytkownikow
