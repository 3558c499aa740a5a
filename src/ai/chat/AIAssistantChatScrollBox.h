// The scrolling column that holds the message panels of one chat. A resize
// keeps a view that was at the bottom at the bottom; focusing an editor in a
// message never makes the chat jump; a rectangle can be brought into view.
// Main thread.
#pragma once

#include "DarkThemeControls.h"

class TAIAssistantChatScrollBox : public TScrollBox
{
    Q_OBJECT

public:
    explicit TAIAssistantChatScrollBox(QWidget *AOwner = nullptr);

    TNotifyEvent OnVScroll;

    bool IsVertScrollBarAtBottom() const;
    void ScrollToBottom();
    // A rectangle relative to the visible area; one larger than the view
    // shows its top-left.
    void ScrollToClientRect(QRect ARect);
    void ScrollToScreenRect(const QRect &ARect);
    // In the light theme the vertical bar shows a grey thumb on a light
    // track, so that the thumb stands out as the piece that moves; in the
    // dark theme the program's own bar is drawn.
    void SetLightBar(bool AValue);

private:
    QStyle *FLightBarStyle = nullptr;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    bool focusNextPrevChild(bool ANext) override;
};
