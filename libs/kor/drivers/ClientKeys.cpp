#include "ClientKeys.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// The file's bytes, when it is a regular file within the size limit (a
// device or a pipe would never end).
std::optional<std::string> keyFileBytes(const std::string &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxClientKeyFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    bytes.resize(std::size_t(size) + 1);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A file that grew since it was measured is not read further.
    if (std::size_t(in.gcount()) > size)
        return std::nullopt;
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// What the pass-phrase callback of the PEM reader is given and tells.
struct PassphraseRequest {
    const std::string *passphrase = nullptr; // null: none to give
    bool asked = false;
};

int passphraseCallback(char *buffer, int size, int, void *userdata)
{
    auto *request = static_cast<PassphraseRequest *>(userdata);
    request->asked = true;
    if (!request->passphrase || size <= 0)
        return -1; // stops the reading: the key is locked
    const std::size_t length = std::min(request->passphrase->size(), std::size_t(size));
    std::memcpy(buffer, request->passphrase->data(), length);
    return int(length);
}

// Reads the first private key of bytes (a file may hold certificates as
// well): whether the reader asked for a pass phrase, and whether the key
// came out.
struct ReadOutcome {
    bool asked = false;
    bool read = false;
};

ReadOutcome readKey(const std::string &bytes, const std::string *passphrase)
{
    ReadOutcome outcome;
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        return outcome;
    BIO *memory = BIO_new_mem_buf(bytes.data(), int(bytes.size()));
    if (!memory)
        return outcome;
    PassphraseRequest request{passphrase, false};
    EVP_PKEY *key = PEM_read_bio_PrivateKey(memory, nullptr, &passphraseCallback, &request);
    BIO_free(memory);
    // The reader's complaints are its own; the outcome says all we need.
    ERR_clear_error();
    outcome.asked = request.asked;
    outcome.read = key != nullptr;
    EVP_PKEY_free(key);
    return outcome;
}

} // namespace

ClientKeyLock clientKeyLock(const std::string &path)
{
    if (path.empty())
        return ClientKeyLock::Unreadable;
    const std::optional<std::string> bytes = keyFileBytes(path);
    if (!bytes)
        return ClientKeyLock::Unreadable;
    const ReadOutcome outcome = readKey(*bytes, nullptr);
    if (outcome.read)
        return ClientKeyLock::Unlocked;
    return outcome.asked ? ClientKeyLock::Locked : ClientKeyLock::Unreadable;
}

bool clientKeyOpensWith(const std::string &path, const std::string &passphrase)
{
    const std::optional<std::string> bytes = keyFileBytes(path);
    return bytes && readKey(*bytes, &passphrase).read;
}

bool takesClientKeyPassphrase(TCCConnType connType)
{
    return connType == ccPGSQL || connType == ccMYSQL || connType == ccMARIADB || connType == ccMONGODB;
}

Status checkClientKeyPassphrase(const ConnectionSettings &settings)
{
    if (!settings.ssl || settings.sslKey.empty() || !takesClientKeyPassphrase(settings.connType) ||
        clientKeyLock(settings.sslKey) != ClientKeyLock::Locked)
        return Status::success();
    if (settings.sslKeyPassword.empty())
        return Status::failure("The client key \"" + settings.sslKey +
                               "\" is locked by a pass phrase, and none was given.");
    if (!clientKeyOpensWith(settings.sslKey, settings.sslKeyPassword))
        return Status::failure("The pass phrase of the client key \"" + settings.sslKey + "\" is wrong.");
    return Status::success();
}

} // namespace korlib::drivers
