#include "DataEditWebView.h"

#include <QDesktopServices>

TDataEditWebView::TDataEditWebView(QWidget *parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // anchorClicked comes only from a click (or Enter on a focused link).
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
            url.scheme() == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    });
}

void TDataEditWebView::ShowDocument(const QByteArray &bytes)
{
    setHtml(QString::fromUtf8(bytes));
}

QVariant TDataEditWebView::loadResource(int, const QUrl &)
{
    // Whatever the document names outside itself stays unloaded.
    return {};
}
