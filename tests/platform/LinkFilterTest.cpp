// The one filter every link passes before the desktop opens it.
#include "LinkFilter.h"
#include "MessageDialog.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

using namespace zplatform;

namespace {

// Each row goes through both CheckLink and IsSafeLink, so the verdict with a reason and the plain
// yes or no must agree for the same text.
TEST(LinkFilterTest, OnlyWebLinksWithAHostAndPlainMailLinksPass)
{
    struct Case {
        const char *link;
        bool allowed;
        const char *why; // a piece of the reason of a refused link
    };
    // The passing rows include an upper-case scheme and blanks around the link. In the row with
    // "Subject=x&bcc=...", the reason must name "bcc", so a permitted field ahead of it, whatever
    // its case, does not end the check of the query.
    const Case cases[] = {
        {"https://example.org/help?a=1&b=2", true, ""},
        {"HTTP://example.org", true, ""},
        {"  https://example.org/  ", true, ""},
        {"mailto:someone@example.org", true, ""},
        {"mailto:someone@example.org?subject=Hello&body=Line%20one", true, ""},
        {"mailto:a@example.org,b@example.org", true, ""},
        {"https://", false, "no host"},
        {"http:///nohost", false, "no host"},
        {"mailto:", false, "no valid address"},
        {"mailto:/etc/passwd", false, "no valid address"},
        {"mailto:nobody", false, "no valid address"},
        {"mailto:a@example.org?attach=/home/me/.ssh/id_rsa", false, "\"attach\""},
        {"mailto:a@example.org?cc=b@example.org", false, "\"cc\""},
        {"mailto:a@example.org?Subject=x&bcc=c@example.org", false, "\"bcc\""},
        {"file:///etc/passwd", false, "only web links"},
        {"javascript:alert(1)", false, "only web links"},
        {"smb://server/share", false, "only web links"},
        {"C:\\Windows\\notepad.exe", false, "only web links"},
        {"/usr/bin/xterm", false, "only web links"},
        {"not a link", false, "only web links"},
        {"", false, "not a valid address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const LinkVerdict verdict = CheckLink(QString::fromLatin1(c.link));
        EXPECT_EQ(verdict.allowed, c.allowed);
        EXPECT_EQ(IsSafeLink(QString::fromLatin1(c.link)), c.allowed);
        // The reason is looked at for refused links only; the empty why of an allowed row is never
        // compared.
        if (!c.allowed) {
            EXPECT_TRUE(verdict.reason.startsWith(QStringLiteral("The link cannot be opened: ")))
                << verdict.reason.toStdString();
            EXPECT_TRUE(verdict.reason.contains(QString::fromLatin1(c.why))) << verdict.reason.toStdString();
        }
    }
}

// The same mailto link passes in the test above, where no kinds are given; WebOnly alone turns it
// down, with a reason of its own.
TEST(LinkFilterTest, AHandedOverLinkMayOnlyBeAWebLink)
{
    EXPECT_TRUE(IsSafeLink(QStringLiteral("https://example.org/"), LinkKinds::WebOnly));
    const LinkVerdict mail = CheckLink(QStringLiteral("mailto:someone@example.org"), LinkKinds::WebOnly);
    EXPECT_FALSE(mail.allowed);
    EXPECT_TRUE(mail.reason.contains(QStringLiteral("only web links (http or https) are handed to the desktop")))
        << mail.reason.toStdString();
    EXPECT_FALSE(IsSafeLink(QStringLiteral("file:///etc/passwd"), LinkKinds::WebOnly));
}

// Records what the desktop was handed, and what boxes were shown.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Qt calls this slot by the name given to setUrlHandler, with the QUrl as its one argument, so
    // a rename must be made in both places.
    void open(const QUrl &url) { opened << url.toString(); }
};

TEST(LinkFilterTest, ARefusedLinkIsShownWithItsReasonAndNeverReachesTheDesktop)
{
    Recorder recorder;
    const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                              QStringLiteral("file"), QStringLiteral("smb")};
    // The refused schemes get the handler too: a link let through by mistake lands in the recorder
    // instead of starting a real program.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    QStringList boxes;
    // The hook answers mrOk in place of the user, and the previous hook is kept to be put back.
    const MessageDialogHook old = SetMessageDialogHook([&](MessageType type, const QString &text, unsigned) {
        EXPECT_EQ(type, MessageType::Error);
        boxes << text;
        return int(mrOk);
    });

    EXPECT_TRUE(OpenLink(QStringLiteral("https://example.org/a")));
    EXPECT_FALSE(OpenLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(OpenLink(QStringLiteral("smb://server/share")));
    EXPECT_FALSE(OpenLink(QStringLiteral("mailto:a@example.org?attach=x")));

    // Hook and handlers refer to locals of this test, so they are undone before the ASSERT below,
    // which can leave the function early.
    SetMessageDialogHook(old);
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(recorder.opened, QStringList{QStringLiteral("https://example.org/a")});
    // One box for each of the three refusals and none for the opened link; boxes[0] is read only
    // once the count holds.
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("file:///etc/passwd")));
}

} // namespace

#include "LinkFilterTest.moc"
