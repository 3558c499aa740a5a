// The one filter for every link the program hands to the desktop (a link in
// a dialog, a notification, a workspace label, a -uri start parameter): a
// link from a file or another program must not start a handler of its own
// choosing. Allowed are web links (http and https, with a host) and mail
// links (mailto, with an address, carrying no header but a subject and a
// body); anything else is refused with a message that says why. A link
// another process hands over may only be a web link.
#pragma once

#include <QString>
#include <QUrl>

namespace zplatform {

// Which links a place lets through: web and mail links, or (for a link that
// another process hands over) web links only.
enum class LinkKinds { WebAndMail, WebOnly };

struct LinkVerdict {
    bool allowed = false;
    QUrl url;       // the link as it is opened, when allowed
    QString reason; // why not, fit to show, when refused
};

LinkVerdict CheckLink(const QString &link, LinkKinds kinds = LinkKinds::WebAndMail);
inline bool IsSafeLink(const QString &link, LinkKinds kinds = LinkKinds::WebAndMail)
{
    return CheckLink(link, kinds).allowed;
}

// Hands an allowed link to the desktop; a refused one is not opened and its
// reason is shown in an error box. Answers whether it was handed over.
bool OpenLink(const QString &link, LinkKinds kinds = LinkKinds::WebAndMail);

} // namespace zplatform
