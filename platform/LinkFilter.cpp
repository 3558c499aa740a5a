/*
 * Decides by scheme whether a link may go to the desktop, and hands it over if so. CheckLink
 * parses strictly, settles web links itself and leaves mail links to checkMail; each refusal is
 * built by refused, so its message holds both the reason and the link. OpenLink acts on that
 * verdict and opens the parsed URL, not the raw text.
 */
#include "LinkFilter.h"

#include "MessageDialog.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

namespace zplatform {

namespace {

// One address: a local part and a domain, nothing that could be read as a
// path, a second header or a space.
bool isMailAddress(const QString &address)
{
    // Exactly one @ with something on both sides: a@b matches, a@b@c and @b do not.
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s/\\\\?&<>\"]+@[^@\\s/\\\\?&<>\"]+$"));
    return pattern.match(address).hasMatch();
}

LinkVerdict refused(const QString &link, const QString &why)
{
    return {false, QUrl(), QStringLiteral("The link cannot be opened: %1\n%2").arg(why, link)};
}

QString whatOpens(LinkKinds kinds)
{
    return kinds == LinkKinds::WebOnly
               ? QStringLiteral("only web links (http or https) are handed to the desktop.")
               : QStringLiteral("only web links (http or https) and mail links (mailto) are handed to the desktop.");
}

LinkVerdict checkMail(const QString &link, const QUrl &url)
{
    if (!url.host().isEmpty() || !url.fragment().isEmpty())
        return refused(link, QStringLiteral("the mail link is not a plain address."));
    // Decoding comes before the check, so an address with %3F is judged by its question mark and
    // refused. An empty path splits into one empty string, which fails the pattern too.
    const QStringList addresses = url.path(QUrl::FullyDecoded).split(QLatin1Char(','));
    for (const QString &address : addresses) {
        if (!isMailAddress(address.trimmed()))
            return refused(link, QStringLiteral("the mail link has no valid address."));
    }
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString header = name.toLower();
        if (header != QLatin1String("subject") && header != QLatin1String("body"))
            return refused(link, QStringLiteral("a mail link may carry only a subject and a body, not \"%1\".")
                                     .arg(name));
    }
    return {true, url, QString()};
}

} // namespace

LinkVerdict CheckLink(const QString &link, LinkKinds kinds)
{
    const QString text = link.trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return refused(text, QStringLiteral("it is not a valid address; ") + whatOpens(kinds));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return refused(text, QStringLiteral("the web link names no host."));
        return {true, url, QString()};
    }
    if (scheme == QLatin1String("mailto") && kinds == LinkKinds::WebAndMail)
        return checkMail(text, url);
    // A mailto link under WebOnly also ends here, as does a text without a scheme.
    return refused(text, whatOpens(kinds));
}

bool OpenLink(const QString &link, LinkKinds kinds)
{
    const LinkVerdict verdict = CheckLink(link, kinds);
    if (!verdict.allowed) {
        MessageDlg(verdict.reason, MessageType::Error, ButtonOK);
        return false;
    }
    // False can also mean that the link was allowed but the desktop did not take it.
    return QDesktopServices::openUrl(verdict.url);
}

} // namespace zplatform
