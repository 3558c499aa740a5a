/*
 * Turns a feed's raw answer into version numbers, a message and a Release, touching neither
 * network nor shared state. The three version numbers must all be present before the package is
 * looked at. The package address is then made absolute against the feed's own, and the signature
 * goes from base64 to the raw bytes that the later file check takes.
 */
#include "UpdateFeed.h"

#include "PackageSignature.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace patchy_internal {

bool readRelease(const std::string &feedAddress, const std::string &body, std::int32_t &major,
                 std::int32_t &minor, std::int32_t &revision, std::string &message, Release &release)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    const QJsonObject answer = document.object();
    const auto whole = [&](const char *name, std::int32_t &target) {
        const QJsonValue value = answer.value(QLatin1String(name));
        // Accepts 3 or 3.0 and refuses 3.5 or 3000000000, for which toInt() answers 0 and so
        // differs from the double.
        if (!value.isDouble() || value.toDouble() != double(value.toInt()) || value.toInt() < 0)
            return false;
        target = value.toInt();
        return true;
    };
    message = answer.value(QLatin1String("message")).toString().toStdString();
    if (error.error != QJsonParseError::NoError || !document.isObject() || !whole("major", major) ||
        !whole("minor", minor) || !whole("revision", revision)) {
        message = "The update feed did not answer with a release description.";
        return false;
    }
    const QString package = answer.value(QLatin1String("package")).toString();
    if (package.isEmpty()) {
        // Without a package the version numbers still count as an answer; the emptied release
        // makes a later download refuse.
        release = {};
        return true;
    }
    const QUrl address = QUrl(QString::fromStdString(feedAddress)).resolved(QUrl(package));
    if (!address.isValid() || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        message = "The update feed named a package address that is not a web address.";
        return false;
    }
    release.packageAddress = address.toString(QUrl::FullyEncoded).toStdString();
    release.signature.clear();
    // A signature that does not decode is left empty, and VerifyFileSignature answers false for an
    // empty one.
    if (!DecodeBase64(answer.value(QLatin1String("signature")).toString().toStdString(), release.signature))
        release.signature.clear();
    return true;
}

} // namespace patchy_internal
