// One attachment of a chat in the input area: a window (its caption and
// picture) or a group of database objects of one kind ("3 Table", or the
// name of a single object). Attached, it is outlined in blue and has a
// delete button; as a suggestion it is dashed and grey with an add picture,
// and a click attaches it. Main thread.
#pragma once

#include "BaseForm.h"
#include "RoundedPanel.h"

#include <QList>

class QToolButton;
class TCMBase;

class TAIAssistantChatAttachmentBubble : public TRoundedPanel
{
    Q_OBJECT

public:
    explicit TAIAssistantChatAttachmentBubble(QWidget *AOwner = nullptr);

    STAIChatAttachFormInfo AttachFormInfo;
    // The objects of an object bubble; borrowed from the object tree.
    QList<TCMBase *> AttachObjectList;
    TNotifyEvent OnAttachClick;
    TNotifyEvent OnDetachClick;

    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    bool IsFormBubble() const { return AttachFormInfo.FormServiceHandle != nullptr; }
    bool IsObjectBubble() const { return !IsFormBubble() && !AttachObjectList.isEmpty(); }
    QToolButton *DetachButton() const { return btDetach; }
    qint32 PictureIndex() const { return FImageIndex; }

    void SetupControls() override;

protected:
    void DrawCaption(QPainter &APainter) override;

private:
    QWidget *plDetach = nullptr;
    QToolButton *btDetach = nullptr;
    bool FChecked = false;
    qint32 FImageIndex = -1;
};

// The caption of an object bubble: the single object's display name, else
// the count and the kind ("Table" for tables).
QString ObtainObjectBubbleCaption(const QList<TCMBase *> &AObjects);
