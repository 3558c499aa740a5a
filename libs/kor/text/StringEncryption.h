// The library's string encryption. The cipher is the program's: the routine
// it registered for encrypting texts does the work, so that what the library
// encrypts, the program and the other in-house libraries can decrypt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korlib {

// The registered cipher's text for plain (its bytes up to the first zero
// byte); nullopt when the program registered no encryption routine, when
// the answer would not fit a buffer the routine can be given, or when the
// routine refused the text (no cipher for a text that is not empty).
std::optional<std::string> encryptString(std::string_view plain);

// The plain text of a cipher's text; nullopt when the program registered no
// decryption routine.
std::optional<std::string> decryptString(std::string_view cipher);

// The same secret under the key the cipher writes with now: a text an older
// key wrote comes back under the current one. nullopt when either routine
// is missing.
std::optional<std::string> reencryptString(std::string_view cipher);

} // namespace korlib
