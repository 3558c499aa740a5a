// The container of a chat's input area: a rounded, outlined box inset from
// its edges by BorderPadding, drawn anti-aliased. Main thread.
#pragma once

#include "ColorTypes.h"

#include <QMargins>
#include <QWidget>

class TAIAssistantChatInputPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatInputPanel(QWidget *AOwner = nullptr);

    TColor Color = 0xFFFFFF;
    TColor BorderColor = 0xA2A2A2;
    QMargins BorderPadding;
    // The box's rectangle: the client area less the padding.
    QRect BoxRect() const { return rect().marginsRemoved(BorderPadding); }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
};
