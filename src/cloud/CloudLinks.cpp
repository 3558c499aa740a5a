/*
 * Decides which web addresses may be opened, opens them, and makes labels that act as links.
 * OpenCloudURL passes an address on only after IsSafeCloudURL accepts it. MakeCloudLink puts the
 * hover and click behaviour into an event filter, so a plain QLabel is enough.
 */
#include "CloudLinks.h"

#include "MessageDialogs.h"
#include "ShellFiles.h"
#include "Localization.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QUrl>

bool IsSafeCloudURL(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = parsed.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

bool OpenCloudURL(QWidget *owner, const QString &url)
{
    if (url.isEmpty())
        return false;
    if (!IsSafeCloudURL(url)) {
        qWarning("cloud: refused to open an address that is not https");
        ShowErrorMessage(Localization::rsTheServerGaveAnAddressThatCannotBeOpenedSafely);
        return false;
    }
    return ShellExecuteFile(owner, url, QString(), QCoreApplication::applicationDirPath(), 1);
}

namespace {

class LinkFilter : public QObject {
public:
    // The label is the filter's parent, so the filter and the callback it holds are destroyed with
    // the label.
    LinkFilter(QLabel *owner, std::function<void()> run) : QObject(owner), FRun(std::move(run)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        QFont font = label->font();
        switch (event->type()) {
        case QEvent::Enter:
            // A disabled label gets no underline on entry, in step with the click test below.
            font.setUnderline(label->isEnabled());
            label->setFont(font);
            break;
        case QEvent::Leave:
            font.setUnderline(false);
            label->setFont(font);
            break;
        case QEvent::MouseButtonRelease:
            if (label->isEnabled() && FRun)
                FRun();
            return true;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> FRun;
};

} // namespace

QLabel *MakeCloudLink(QWidget *parent, std::function<void()> run)
{
    auto *label = new QLabel(parent);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LinkFilter(label, std::move(run)));
    return label;
}
