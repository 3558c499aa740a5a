// The flat picture button of the AI chat's bars (manage chats, new chat,
// more actions, expand or collapse, find previous and next, close).
//
// Its picture is one drawing for both themes. While the button cannot be
// pressed the picture is drawn at half strength over whatever is behind
// it, so it is always fainter than the pressable picture; the look the
// toolkit would derive instead follows the application's colours, not the
// bar's, and comes out brighter on a dark bar.
//
// A click often makes the host resize or re-dock the panel, which moves the
// button away from a pointer that never moved: no leave ever arrives then,
// so the button drops its hover look itself once it has moved or been shown
// and the pointer is elsewhere.
//
// Main thread only.
#pragma once

#include <QToolButton>

class TAIAssistantBarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TAIAssistantBarButton(QWidget *AParent, const QString &AHint = QString(),
                                   const QString &AText = QString());

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    // Drops the hover look while the pointer is not over the button.
    void DropStaleHover();
    bool FHoverCheckQueued = false;
};
