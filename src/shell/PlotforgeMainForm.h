// The hidden hub window that lives for the whole run. It is never shown. It
// receives the parameters that a second copy of the program hands over.
#pragma once

#include <QStringList>
#include <QWidget>

namespace zplatform { class InstanceChannel; }

class TPlotforgeMainForm : public QWidget {
    Q_OBJECT
public:
    // Listens for hand-overs under channelName (the user's channel unless a
    // test gives its own).
    explicit TPlotforgeMainForm(const QString &channelName = QString(), QWidget *parent = nullptr);
    ~TPlotforgeMainForm() override;

    // The hand-over receiver: the parameters of the received block go to
    // the core library's command manager, and a job it accepts runs on a
    // thread-centre thread.
    virtual void WMCopyData(const QByteArray &block);

    // The start-up work after the first workspace window exists.
    void AfterFirstShowStartUp();

    // Whether this copy counts as running for another one: it shows a
    // workspace window whose caption ends with the product title.
    static bool ShowsWorkspaceWindow();

    bool IsListening() const;

private:
    zplatform::InstanceChannel *FChannel;
};

// Set by the update dialog when the user chose to restart after an update;
// the program block reads it after the message loop.
extern bool UpdateRestartRequested;

// Whether window is a window whose caption ends with the product title,
// letter case counting; a caption shorter than the title is compared whole.
bool WindowCaptionEndsWithAppTitle(const QWidget *window);

// The channel under which the running copy listens: the user's own, unless
// the environment names another (tests).
QString InstanceChannelName();
