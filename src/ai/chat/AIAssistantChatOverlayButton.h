// A small square button with a picture that floats over the chat (scroll to
// the message above, scroll to the bottom). The second press of a quick
// pair is a click of its own, as Qt delivers its release. Main thread.
#pragma once

#include "DarkThemeControls.h"

#include <QWidget>

class TAIAssistantChatOverlayButton : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatOverlayButton(QWidget *AOwner = nullptr);

    QString ImageResourceName;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
};
