// TDataEditWebView: the web pane of the data viewer's editor panel. It
// shows the current value as an HTML document and nothing more: it loads
// no resource from outside the value (no remote pictures, style sheets or
// frames), never follows a link by itself, and opens a link in the user's
// browser only when the user clicks it. Main thread only.
#pragma once

#include <QTextBrowser>

class TDataEditWebView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TDataEditWebView(QWidget *parent = nullptr);

    // Shows the bytes as an HTML document (UTF-8).
    void ShowDocument(const QByteArray &bytes);

    QVariant loadResource(int type, const QUrl &name) override;
};
