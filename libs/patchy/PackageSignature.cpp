/*
 * Checks a file against a detached signature with OpenSSL, and converts between raw bytes and
 * Base64 text. VerifyFileSignature takes the signature as raw bytes, so one held as text has to
 * pass through DecodeBase64 first.
 */
#include "PackageSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace patchy_internal {

namespace {

// These deleters let unique_ptr release the OpenSSL objects on each of the early returns below.
struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

} // namespace

// Answers false for an unreadable file or key just as for a signature that does not match, so a
// caller cannot tell the cases apart.
bool VerifyFileSignature(const std::string &filePath, const std::string &signature,
                         const std::string &publicKeyPem)
{
    if (signature.empty() || publicKeyPem.empty())
        return false;
    std::ifstream file(filePath, std::ios::binary);
    if (!file)
        return false;
    // The whole file is held in memory, because Ed25519 verification takes the message in one
    // piece.
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;

    // The BIO reads straight from the string's memory without copying it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())));
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context)
        return false;
    // Ed25519 signs the message itself; other keys sign its SHA-256.
    const int type = EVP_PKEY_get_base_id(key.get());
    const EVP_MD *digest = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448 ? nullptr : EVP_sha256();
    if (EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; 0 is a mismatch and a negative value an error, which a plain truth
    // test would accept.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char *>(content.data()),
                            content.size()) == 1;
}

std::string EncodeBase64(const std::string &bytes)
{
    // Each started group of 3 bytes gives 4 characters, plus one for the terminating zero that
    // OpenSSL writes: 4 bytes need 9, and the resize below leaves 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                                       reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    text.resize(size_t(length));
    return text;
}

// The contents of bytes count only when the result is true.
bool DecodeBase64(const std::string &text, std::string &bytes)
{
    std::string clean;
    for (char c : text)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            clean += c;
    if (clean.empty() || clean.size() % 4 != 0)
        return false;
    bytes.assign(3 * clean.size() / 4, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(bytes.data()),
                                       reinterpret_cast<const unsigned char *>(clean.data()), int(clean.size()));
    if (length < 0)
        return false;
    // The block decoder counts the padding as zero bytes.
    size_t padding = 0;
    // For "TQ==" the decoder reports 3 bytes; the two padding signs are taken off and 1 byte
    // remains.
    while (padding < 2 && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    bytes.resize(size_t(length) - padding);
    return true;
}

} // namespace patchy_internal
