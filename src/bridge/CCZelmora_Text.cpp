// Text services: JSON beautifying, escaping, identifier formatting and the
// core library's string encryption.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using libkorInterface::TCCConnType;

namespace {

// A byte-string result given through a text pointer that the entry may
// leave nil.
template <class Entry, class... A> QByteArray guardedByteText(Entry entry, A &&...args)
{
    return callFor<GuardedByteTextOut, QByteArray>(entry, std::forward<A>(args)...);
}

} // namespace

QString TCCZelmora::jsonBeautify(const QString &jsonStr)
{
    return guardedText(kor::jsonBeautify, FCCHandle, CountedTextIn(jsonStr), result);
}

QString TCCZelmora::jsonBeautify(const char *data, qint64 dataLength)
{
    return guardedText(kor::jsonBeautify, FCCHandle, data, dataLength, result);
}

bool TCCZelmora::jsonBeautify(const QString &jsonStr, QString &beautifiedStr)
{
    // Encoded before beautifiedStr is cleared: the two may be one string.
    CountedTextIn json(jsonStr);
    return callBool(kor::jsonBeautify, FCCHandle, json, GuardedTextOut(beautifiedStr));
}

bool TCCZelmora::jsonBeautify(const char *data, qint64 dataLength, QString &beautifiedStr)
{
    return callBool(kor::jsonBeautify, FCCHandle, data, dataLength, GuardedTextOut(beautifiedStr));
}

QByteArray TCCZelmora::escapeStr(const QByteArray &str, TCCConnType connType)
{
    return guardedByteText(kor::escapeStr, FCCHandle, CountedByteTextIn(str), connType, result);
}

QString TCCZelmora::escapeStr(const QString &str, TCCConnType connType)
{
    return guardedText(kor::escapeStr, FCCHandle, CountedTextIn(str), connType, result);
}

QByteArray TCCZelmora::unescapeStr(const QByteArray &str, TCCConnType connType)
{
    return guardedByteText(kor::unescapeStr, FCCHandle, CountedByteTextIn(str), connType, result);
}

QString TCCZelmora::unescapeStr(const QString &str, TCCConnType connType)
{
    return guardedText(kor::unescapeStr, FCCHandle, CountedTextIn(str), connType, result);
}

QByteArray TCCZelmora::escapeBytea(const QByteArray &str, void *connSession, TCCConnType connType)
{
    return guardedByteText(kor::escapeBytea, FCCHandle, CountedByteTextIn(str), connSession, connType, result);
}

QString TCCZelmora::escapeBytea(const QString &str, void *connSession, TCCConnType connType)
{
    return guardedText(kor::escapeBytea, FCCHandle, CountedTextIn(str), connSession, connType, result);
}

QByteArray TCCZelmora::formatIdentifier(const QByteArray &identifier, TCCConnType connType, qint32 serverVersion)
{
    return guardedByteText(kor::formatIdentifier, FCCHandle, CountedByteTextIn(identifier), connType, serverVersion,
                           result);
}

QString TCCZelmora::formatIdentifier(const QString &identifier, TCCConnType connType, qint32 serverVersion)
{
    return guardedText(kor::formatIdentifier, FCCHandle, CountedTextIn(identifier), connType, serverVersion, result);
}

QByteArray TCCZelmora::smartFormatIdentifier(const QByteArray &identifier, TCCConnType connType,
                                             qint32 serverVersion)
{
    return guardedByteText(kor::smartFormatIdentifier, FCCHandle, CountedByteTextIn(identifier), connType,
                           serverVersion, result);
}

QString TCCZelmora::smartFormatIdentifier(const QString &identifier, TCCConnType connType, qint32 serverVersion)
{
    return guardedText(kor::smartFormatIdentifier, FCCHandle, CountedTextIn(identifier), connType, serverVersion,
                       result);
}

QByteArray TCCZelmora::smartFormatIdentifierWithHolder(const QByteArray &identifier, void *hCMHolder)
{
    return guardedByteText(kor::smartFormatIdentifierWithHolder, FCCHandle, CountedByteTextIn(identifier), hCMHolder,
                           result);
}

QString TCCZelmora::smartFormatIdentifierWithHolder(const QString &identifier, void *hCMHolder)
{
    return guardedText(kor::smartFormatIdentifierWithHolder, FCCHandle, CountedTextIn(identifier), hCMHolder, result);
}

QByteArray TCCZelmora::unformatIdentifier(const QByteArray &identifier, TCCConnType connType, qint32 serverVersion)
{
    return guardedByteText(kor::unformatIdentifier, FCCHandle, CountedByteTextIn(identifier), connType,
                           serverVersion, result);
}

QString TCCZelmora::unformatIdentifier(const QString &identifier, TCCConnType connType, qint32 serverVersion)
{
    return guardedText(kor::unformatIdentifier, FCCHandle, CountedTextIn(identifier), connType, serverVersion,
                       result);
}

QByteArray TCCZelmora::encryptStr(const QByteArray &plainStr)
{
    return guardedByteText(kor::encryptStr, FCCHandle, ByteTextIn(plainStr), result);
}

QString TCCZelmora::encryptStr(const QString &plainStr)
{
    return DecodeFromCodePage(encryptStr(toUtf8(plainStr)), CodePageUTF8);
}
