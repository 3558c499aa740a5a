// The rounded, clickable chip of the chat: an AI configuration to ask
// (picture, name and the model in grey), the "More" chip, or a sample
// question that wraps. The creator sets type, picture and texts and then
// calls SetupControls, which gives the chip its look and size. Main thread.
#pragma once

#include "RoundedPanel.h"

enum TAIAssistantChatOptionType { otUnknown, otConfig, otMore, otSample };
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

class TAIAssistantChatOptionPanel : public TRoundedPanel
{
    Q_OBJECT

public:
    explicit TAIAssistantChatOptionPanel(QWidget *AOwner = nullptr);

    TAIAssistantChatOptionType OptionType = otUnknown;
    QString ResourceName;
    QString Text;
    TColor TextColor = 0;
    QString Text2;
    TColor Text2Color = 0;
    TEllipsisPosition Ellipsis = epNone;
    bool WordWrap = false;
    // A configuration chip's core handle.
    void *Tag = nullptr;

    void SetupControls() override;
    // The rectangle the content needs; draws it unless AMeasureOnly.
    QRect DrawContent(QPainter *APainter, bool AMeasureOnly);

protected:
    void DrawCaption(QPainter &APainter) override;

private:
    QImage Picture() const;
};
