// The read-only text of what the AI receives. Opened from a message's
// attachment button it shows that message's attachment value ("Attachments")
// at once; opened for a chat session it first hands the session's current
// attachments to the core library on a thread-centre thread, then shows the
// instructions the AI assistant centre composes for the session ("View
// Instructions"), "Preparing..." until they arrive. A dialog closed before
// then drops the late text.
//
// The text is the core library's: the configuration's own instructions and
// the description of the attached objects; it never holds the key. Main
// thread; the worker step touches no control.
#pragma once

#include "BaseForm.h"

#include <QList>

class QLabel;
class QPushButton;
class TTextHintMemo;
class TCMAIAssistantChatMessageValue;

class TAIAssistantInstructionsDialog : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAIAssistantInstructionsDialog(QWidget *AOwner = nullptr);

    void SetMessageAttachment(TCMAIAssistantChatMessageValue *AValue) { FMessageAttachment = AValue; }
    // The chat session and what its attachment panel holds now.
    void SetSessionAttachments(void *ASession, const QList<void *> &AFormServices, const QList<void *> &AObjects,
                               bool AIncludeFieldTypes, bool AIncludePrimaryKeys, bool AIncludeForeignKeys);
    void PrepareShow();

    bool Preparing() const { return FPreparing; }
    QString InstructionsText() const;

protected:
    void FormClose(TCloseAction &Action) override;
    void showEvent(QShowEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void UpdateControls();

    QWidget *plInstructions = nullptr;
    QLabel *laPreparing = nullptr;
    TTextHintMemo *meInstructions = nullptr;
    QPushButton *btClose = nullptr;
    bool FPreparing = false;
    // Closed: text that arrives later is dropped.
    bool FClosed = false;
    TCMAIAssistantChatMessageValue *FMessageAttachment = nullptr;
    void *FSession = nullptr;
    QList<void *> FFormServices;
    QList<void *> FObjects;
    bool FIncludeFieldTypes = true;
    bool FIncludePrimaryKeys = true;
    bool FIncludeForeignKeys = true;
};
