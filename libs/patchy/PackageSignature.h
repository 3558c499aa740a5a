// The check that an update package comes from the maker: its bytes carry a
// signature made with the maker's private key, verified here against the
// public update key (PEM; Ed25519, or RSA with SHA-256).
#pragma once

#include <string>

namespace patchy_internal {

// Whether signature (raw bytes) signs the file's content with the key.
// False for a missing file, an unreadable key or an empty signature.
bool VerifyFileSignature(const std::string &filePath, const std::string &signature,
                         const std::string &publicKeyPem);

// Standard base64 without line breaks; decoding answers false on bad input.
std::string EncodeBase64(const std::string &bytes);
bool DecodeBase64(const std::string &text, std::string &bytes);

} // namespace patchy_internal
