#include "app/catalogs/catalogsignature.h"

#include <QMutex>
#include <QMutexLocker>

#include <sodium.h>

namespace catalogsignature {

namespace {

// The public half of the release key that signs the server's tool catalogue.
const unsigned char kReleaseKey[crypto_sign_PUBLICKEYBYTES] = {
    0xeb, 0x31, 0xeb, 0xf7, 0x3d, 0x30, 0xf1, 0x99, 0x79, 0x43, 0x3b, 0x42, 0x95, 0xa2, 0xfa, 0x03,
    0xd0, 0x9b, 0x5a, 0x4a, 0x91, 0xb2, 0x63, 0x28, 0x14, 0x62, 0x3b, 0x7e, 0x13, 0x6f, 0x4a, 0x0d,
};

QMutex g_mutex;
QByteArray g_testKey;

QByteArray publicKey()
{
    QMutexLocker lock(&g_mutex);
    if (g_testKey.size() == crypto_sign_PUBLICKEYBYTES)
        return g_testKey;
    return QByteArray(reinterpret_cast<const char *>(kReleaseKey), sizeof kReleaseKey);
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QByteArray decode(const QByteArray &signature)
{
    if (signature.size() == crypto_sign_BYTES)
        return signature;
    const auto decoded = QByteArray::fromBase64Encoding(signature.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == crypto_sign_BYTES)
        return decoded.decoded;
    return QByteArray();
}

bool verify(const QByteArray &body, const QByteArray &signature)
{
    const QByteArray sig = decode(signature);
    if (sig.isEmpty() || body.isEmpty() || !sodiumReady())
        return false;
    const QByteArray key = publicKey();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                       reinterpret_cast<const unsigned char *>(body.constData()),
                                       static_cast<unsigned long long>(body.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
           == 0;
}

Trust trustOf(const QByteArray &body, const QByteArray &signature)
{
    return verify(body, signature) ? Trust::Full : Trust::DataOnly;
}

void setPublicKeyForTests(const QByteArray &key)
{
    QMutexLocker lock(&g_mutex);
    g_testKey = key;
}

} // namespace catalogsignature
