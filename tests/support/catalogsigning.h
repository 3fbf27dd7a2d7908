#pragma once

#include "app/catalogs/catalogsignature.h"

#include <QByteArray>

#include <sodium.h>

// A key pair of the test's own, installed as the trusted catalogue key while it lives.
class TestCatalogKey
{
public:
    TestCatalogKey()
    {
        if (sodium_init() < 0)
            return;
        crypto_sign_keypair(m_public, m_secret);
        catalogsignature::setPublicKeyForTests(
            QByteArray(reinterpret_cast<const char *>(m_public), sizeof m_public));
    }
    ~TestCatalogKey()
    {
        catalogsignature::setPublicKeyForTests({});
        sodium_memzero(m_secret, sizeof m_secret);
    }
    TestCatalogKey(const TestCatalogKey &) = delete;
    TestCatalogKey &operator=(const TestCatalogKey &) = delete;

    // The detached signature of `body`, as raw bytes.
    QByteArray sign(const QByteArray &body) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig,
                             nullptr,
                             reinterpret_cast<const unsigned char *>(body.constData()),
                             static_cast<unsigned long long>(body.size()),
                             m_secret);
        return QByteArray(reinterpret_cast<const char *>(sig), sizeof sig);
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES] = {};
};
