// The attachments of a chat session in its input area: one bubble per
// attached window and per group of attached database objects of one kind,
// and two suggestions (the window and the schema the user works in). After
// every change the complete set goes to the core library for the session,
// one set after another (TAIAssistantAttachmentSender); without a session
// nothing is sent. Main thread.
#pragma once

#include "AIAssistantAttachmentSender.h"
#include "AIAssistantChatAttachmentBubble.h"

#include <QList>
#include <QWidget>

class TCMSchema;

class TAIAssistantChatAttachmentPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TAIAssistantChatAttachmentPanel(QWidget *AOwner = nullptr);

    // The chat session the attachments belong to; nil before it exists.
    void *SessionHandle = nullptr;
    bool IncludeFieldTypes = true;
    bool IncludeForeignKeys = true;
    bool IncludePrimaryKeys = true;
    // What the side panel works with: suggested for attaching.
    TBaseForm *ActiveForm = nullptr;
    TCMSchema *ActiveSchema = nullptr;
    TNotifyEvent OnChange;
    TAIAssistantAttachmentSender Sender;

    void SetupControls();
    void AttachForms(const QList<TBaseForm *> &AFormList);
    void AttachObjects(const QList<TCMBase *> &AObjectList);
    void DetachForm(TBaseForm *AForm);
    QList<TBaseForm *> ObtainAttachedForms(bool AForDisplayOnly);
    QList<void *> ObtainAttachedFormServiceHandles(bool AForDisplayOnly);
    QList<void *> ObtainAttachedObjectHandles() const;
    // Windows that closed leave; the others' bubbles are told afresh.
    void RefreshFormBubbles(bool AForDisplayOnly);
    // Lays out, hands the set to the core library and tells OnChange.
    void Changed();

    const QList<TAIAssistantChatAttachmentBubble *> &FormBubbles() const { return FFormBubbleList; }
    const QList<TAIAssistantChatAttachmentBubble *> &ObjectBubbles() const { return FObjectBubbleList; }
    TAIAssistantChatAttachmentBubble *ActiveFormBubble() const { return bbActiveForm; }
    TAIAssistantChatAttachmentBubble *ActiveSchemaBubble() const { return bbActiveSchema; }
    QWidget *Separator() const { return plSeparator; }

private:
    TAIAssistantChatAttachmentBubble *NewBubble();
    void BubbleAttachClick(TAIAssistantChatAttachmentBubble *ABubble);
    void BubbleDetachClick(TAIAssistantChatAttachmentBubble *ABubble);
    void UpdateAttachedToLibKorAsync();
    int S(int AValue) const;

    TAIAssistantChatAttachmentBubble *bbActiveForm = nullptr;
    TAIAssistantChatAttachmentBubble *bbActiveSchema = nullptr;
    QWidget *plSeparator = nullptr;
    QList<TAIAssistantChatAttachmentBubble *> FFormBubbleList;
    QList<TAIAssistantChatAttachmentBubble *> FObjectBubbleList;
    bool FDestroying = false;
};
