#pragma once

// The cipher that keeps secret options (the proxy password) out of the
// registry in the clear, the same cipher with its own key for the core
// library's string encryption callback, the hexadecimal text form both use,
// and MD5 fingerprints as hexadecimal text.
//
// Stored cipher texts outlive the program that wrote them, so the format is
// fixed byte for byte:
//   - the plain bytes (UTF-8 for option values) are encrypted with Blowfish
//     into exactly as many cipher bytes: no padding, header or stored IV;
//   - the Blowfish key is the SHA-1 digest (all 20 bytes) of a key text, the
//     upper-case hexadecimal form without leading zeros of a 32-bit number;
//   - the chaining value starts as the block of eight 0xFF bytes encrypted
//     once with that key; each full block is C = E(P xor CV), and then
//     CV = CV xor C (a running xor of all cipher blocks, not the last block);
//   - a trailing partial block of r bytes is the input xor the first r bytes
//     of E(CV), so it decrypts the same way it encrypts;
//   - the cipher bytes are stored as upper-case hexadecimal text, two digits
//     per byte, high nibble first, nothing else.
//
// Every routine is a free function that sets up its own cipher or hash, so
// any thread may call any of them. None reports an error.

#include <QtGlobal>

#include <functional>

class QByteArray;
class QString;

// ---- Key numbers -------------------------------------------------------------
// Writer and reader must use the same number: a stored text decrypts only with
// the number that wrote it. The settings store may override the defaults; the
// setters take effect for every later call, on any thread.

inline constexpr quint32 DefaultOptionCipherKey = 0x7A3E91C5u;
inline constexpr quint32 DefaultStringCipherKeyConstant = 0x4D2B86F3u;

// The key number of the option cipher (EncryptOptionString / DecryptOptionString).
quint32 OptionCipherKey();
void SetOptionCipherKey(quint32 keyNumber);

// The key number of the core library's string encryption callbacks.
quint32 StringCipherKeyConstant();
void SetStringCipherKeyConstant(quint32 keyNumber);

// The key text of a key number: upper-case hexadecimal without leading zeros,
// one to eight characters (0 gives "0").
QByteArray CipherKeyText(quint32 keyNumber);

// ---- The cipher with an explicit key text ------------------------------------
// A fresh cipher per call: every text starts from the initial chaining value.
// The result has exactly as many bytes as the input.

QByteArray EncryptCipherBytes(const QByteArray &plain, const QByteArray &keyText);
QByteArray DecryptCipherBytes(const QByteArray &cipher, const QByteArray &keyText);

// The same in the stored form: plain bytes in, upper-case hexadecimal text out,
// and back. Hexadecimal input is read by HexTextToBytes (either case).
QByteArray EncryptToHexText(const QByteArray &plain, const QByteArray &keyText);
QByteArray DecryptFromHexText(const QByteArray &hexText, const QByteArray &keyText);

// ---- The user's own key ------------------------------------------------------
// A random key made for each user on first use and kept in a file of the
// settings store that only the user may read. Once it is installed, secrets
// are written under it, marked by UserKeyMark in front of their hexadecimal
// digits. A text without the mark was written under the built-in key numbers
// and still decrypts; it is written under the user's key when next saved.
// With no user key installed, everything is as before: the built-in keys.

inline constexpr char UserKeyMark[] = "U1:";
inline constexpr char UserKeyFileName[] = "cipher.key";

// Where the user's key is kept: read when a secret is first decrypted, made
// (LoadOrCreateUserCipherKey) when one is first encrypted. Empty: no user
// key, the built-in keys only.
void SetUserCipherKeyFile(const QString &path);
// Installs the key text of the user's key directly (empty: none, and no
// key file either).
void SetUserCipherKey(const QByteArray &keyText);
// The user's key; made in its file first when create is set and there is
// none yet. Empty when there is no user key; then problem, when given, says
// why a key file that is set could not give one.
QByteArray UserCipherKey(bool create = false, QString *problem = nullptr);

// The key kept in the file at path, made there with a fresh random key
// (mode 0600, in a folder made 0700) when the file is missing. A file that
// reads but holds no key (empty, garbage) is replaced by a fresh key, and
// what it held is kept beside it as "<path>.unusable". A folder in its place,
// or a file that cannot be read, is left alone. Empty, with a message fit
// for the user that names the path in problem, when no key can be had.
QByteArray LoadOrCreateUserCipherKey(const QString &path, QString *problem = nullptr);

// Called with that message, on the thread that tried to store a secret,
// each time a secret is refused because the user's key cannot be had (see
// EncryptStoredSecret). The program shows it; an empty handler shows nothing.
void SetUserCipherKeyProblemHandler(std::function<void(const QString &problem)> handler);

// The stored form of plain under a key made for this run alone and never
// written anywhere: what a secret is kept as when the user's key cannot be
// had (EncryptStoredSecret refused it), so that it serves until the program
// ends. Its mark names the run; a later run reads it as no secret.
QByteArray EncryptForThisRun(const QByteArray &plain);

// Whether a stored text was written under the user's key.
bool IsUnderUserCipherKey(const QByteArray &stored);

// Whether stored has the form EncryptStoredSecret writes: UserKeyMark, the
// mark of a run's key (EncryptForThisRun) or nothing, then an even, non-zero
// number of hexadecimal digits. A kept
// value of any other form (damaged, cut) holds no secret.
bool IsStoredSecretText(const QByteArray &stored);

// The stored form of plain under the key number in use: the user's key
// takes the place of the built-in number (builtInNumber), marked, when there
// is a user key; a number the settings store names instead is kept, as is
// the built-in one without a user key (EncryptToHexText). A user key file
// that is set but gives no key refuses the secret: the answer is empty,
// refused is set, and the problem handler hears why; the built-in key never
// stands in for it. Decrypting reads both forms; a marked text without the
// user's key gives nothing.
QByteArray EncryptStoredSecret(const QByteArray &plain, quint32 keyNumber, quint32 builtInNumber,
                               bool *refused = nullptr);
QByteArray DecryptStoredSecret(const QByteArray &stored, quint32 keyNumber);

// ---- Option values -----------------------------------------------------------

// The stored text of an option value: its UTF-8 bytes encrypted with the key
// text of OptionCipherKey(), as 2 x (UTF-8 byte count) hexadecimal digits
// (or under the user's key, see EncryptStoredSecret). The empty value gives
// the empty text. A refused value gives the empty text with refused set:
// the caller keeps what was stored before.
QString EncryptOptionString(const QString &value, bool *refused = nullptr);

// The value of a stored text. Text that EncryptOptionString did not write
// still decrypts to some bytes, which are then decoded as UTF-8.
QString DecryptOptionString(const QString &storedText);

// ---- Hexadecimal text --------------------------------------------------------

// 2 x count upper-case hexadecimal digits, high nibble first. A negative count
// means up to the first zero byte. Null data or a count of 0 gives an empty
// byte string.
QByteArray BytesToHexText(const void *data, qsizetype count);

// Decodes count digits (negative: up to the first zero byte) in pairs, the
// first of a pair being the high nibble, into (count + 1) / 2 bytes. Lower-case
// letters count as upper case. Nothing is rejected: a character below '9' + 1
// counts as its code minus '0', any other as its code minus 'A' + 10, and each
// byte keeps the low eight bits of high x 16 + low. A lone last digit is the
// high nibble of the last byte, whose low nibble is 0. Null text gives an
// empty byte string.
QByteArray HexTextToBytes(const char *text, qsizetype count);

// ---- Fingerprints ------------------------------------------------------------

// 32 upper-case hexadecimal digits of the MD5 digest of the string's UTF-16LE
// units (two bytes per unit, no terminator, no byte-order mark).
QString StringToMD5Hex(const QString &text);

// 32 upper-case hexadecimal digits of the MD5 digest of the bytes.
QByteArray AnsiStringToMD5Hex(const QByteArray &text);
