// The library's string encryption. The cipher is the program's: the routine
// it registered for encrypting texts does the work, so that what the library
// encrypts, the program and the other in-house libraries can decrypt.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korlib {

// The registered cipher's text for plain (its bytes up to the first zero
// byte); nullopt when the program registered no encryption routine, when
// the answer would not fit a buffer the routine can be given, or when the
// routine refused the text (no cipher for a text that is not empty).
std::optional<std::string> encryptString(std::string_view plain);

// The longest secret a cipher's text is taken for.
inline constexpr std::size_t MaxSecretBytes = 32 * 1024;

// Whether text may be a cipher's text at all: not longer than the cipher
// makes of a secret of MaxSecretBytes. Its form is the program's to judge
// (its routine gives nothing for a text it did not write); this is read
// without the cipher, so that it may be asked under the store's lock.
bool isCipherText(std::string_view text);

// The plain text of a cipher's text; nullopt when the program registered no
// decryption routine, when cipher is longer than any cipher's text
// (isCipherText), or when it gives no secret a user typed: nothing for a
// text that is not empty, or bytes that are not UTF-8.
std::optional<std::string> decryptString(std::string_view cipher);

// The same secret under the key the cipher writes with now: a text an older
// key wrote comes back under the current one. nullopt when either routine
// is missing.
std::optional<std::string> reencryptString(std::string_view cipher);

} // namespace korlib
