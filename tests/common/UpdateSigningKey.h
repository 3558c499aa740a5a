// A throw-away Ed25519 key pair for tests of update packages: the public key
// as PEM text (what the setting holds) and signatures made with the private
// key, base64-encoded as the update feed carries them.
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QByteArray>
#include <QString>

class UpdateSigningKey {
public:
    UpdateSigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~UpdateSigningKey() { EVP_PKEY_free(m_key); }
    UpdateSigningKey(const UpdateSigningKey &) = delete;
    UpdateSigningKey &operator=(const UpdateSigningKey &) = delete;

    QString publicPem() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, m_key);
        char *data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        const QString pem = QString::fromLatin1(data, length);
        BIO_free(bio);
        return pem;
    }

    QByteArray signBase64(const QByteArray &content) const
    {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        std::size_t length = 64;
        QByteArray signature(int(length), '\0');
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(content.constData()), std::size_t(content.size()));
        EVP_MD_CTX_free(context);
        signature.resize(int(length));
        return signature.toBase64();
    }

private:
    EVP_PKEY *m_key;
};
