/*
 * Handles the keys of the chat's input memo and the dialogs that attach forms, schema objects and
 * instructions. A key goes to the parent frame first, then to the Enter rules, then to the
 * history. The history has no list of its own: it walks the message panels for requests, with
 * FInputHistoryCursor as the index of the recalled one, or negative while the user's own draft is
 * shown. The dialogs start from what plAttachment holds and write back to it after they were
 * accepted.
 */
#include "AIAssistantChatSessionPanel.h"

#include "AIAssistantAttachFormsDialog.h"
#include "AIAssistantAttachSchemaDialog.h"
#include "AIAssistantChatAttachmentPanel.h"
#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantFrame.h"
#include "AIAssistantInstructionsDialog.h"
#include "CCZelmora.h"
#include "CMOptions.h"
#include "TextHintMemo.h"
#include "libpell.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QToolButton>

using namespace libkorInterface;

// ------------------------------------------------------------------ input

int TAIAssistantChatSessionPanel::EnterKeyAction(Qt::KeyboardModifiers AModifiers, TAIAssistantEnterKeyAction AOption)
{
    // Gives 1 for send, 2 for a line break and 0 for neither. With mekaSubmit, Enter sends while
    // Shift+Enter and Ctrl+Enter break the line; otherwise Ctrl+Enter sends and the other two
    // break. Alt or a combination such as Ctrl+Shift gives 0. The mask drops flags that are no
    // real modifier, such as the keypad's.
    const Qt::KeyboardModifiers mods = AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                     Qt::MetaModifier);
    if (mods == Qt::NoModifier)
        return AOption == mekaSubmit ? 1 : 2;
    if (mods == Qt::ShiftModifier)
        return 2;
    if (mods == Qt::ControlModifier)
        return AOption == mekaSubmit ? 2 : 1;
    return 0;
}

bool TAIAssistantChatSessionPanel::InputKeyDown(QKeyEvent *AEvent)
{
    if (ParentFrame && ParentFrame->FrameKeyDown(AEvent))
        return true;
    const int key = AEvent->key();
    // Qt adds the keypad flag to keys of the number pad, and on macOS to the arrow keys; left in,
    // it would make the exact comparisons with Ctrl below fail.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        switch (EnterKeyAction(mods, ZelmoraOptions.AIAssistantEnterKeyAction)) {
        case 1: SendRequestClick(false); break;
        case 2: meInput->textCursor().insertText(QStringLiteral("\n")); break;
        default: break;
        }
        // Enter counts as handled even when the action is 0, so the memo does not insert a break
        // of its own for it.
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Up) {
        InputHistoryPrevious();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Down) {
        InputHistoryNext();
        return true;
    }
    return false;
}

void TAIAssistantChatSessionPanel::InputHistoryPrevious()
{
    if (FInputHistoryCursor == 0)
        return;
    // From the draft the walk starts at the newest panel, otherwise just before the recalled one.
    // For request, answer, request, answer it stops at 2, then at 0, and InputHistoryNext leads
    // back to 2 and then to the draft.
    const qsizetype start = FInputHistoryCursor < 0 ? FMessagePanelList.size() - 1 : FInputHistoryCursor - 1;
    for (qsizetype k = start; k >= 0; --k) {
        void *handle = FMessagePanelList.at(k)->MessageHandle();
        if (!handle || CoreFacade->aiAssistantMessageObtainType(handle) != AIAssistantChatMessageTypeRequest)
            continue;
        // The draft is saved just when it is being left; on later steps the memo holds a recalled
        // message, which would overwrite it.
        if (FInputHistoryCursor < 0)
            FInputHistoryCache = meInput->toPlainText();
        meInput->setPlainText(CoreFacade->aiAssistantMessageObtainText(handle));
        meInput->moveCursor(QTextCursor::End);
        FInputHistoryCursor = qint32(k);
        return;
    }
}

void TAIAssistantChatSessionPanel::InputHistoryNext()
{
    if (FInputHistoryCursor < 0)
        return;
    for (qsizetype k = FInputHistoryCursor + 1; k < FMessagePanelList.size(); ++k) {
        void *handle = FMessagePanelList.at(k)->MessageHandle();
        if (!handle || CoreFacade->aiAssistantMessageObtainType(handle) != AIAssistantChatMessageTypeRequest)
            continue;
        meInput->setPlainText(CoreFacade->aiAssistantMessageObtainText(handle));
        meInput->moveCursor(QTextCursor::End);
        FInputHistoryCursor = qint32(k);
        return;
    }
    // Past the newest request the draft comes back, and the negative cursor makes a further step
    // forward do nothing.
    meInput->setPlainText(FInputHistoryCache);
    meInput->moveCursor(QTextCursor::End);
    FInputHistoryCursor = -1;
}

// ----------------------------------------------------------------- attach

void TAIAssistantChatSessionPanel::PopupAttachMenu()
{
    pmAttach->popup(btAttachSchema->mapToGlobal(QPoint(0, btAttachSchema->height())));
}

void TAIAssistantChatSessionPanel::UpdateAttachMenu()
{
    // ObtainAttachableForms, when set, takes the place of the dialog's own search for forms;
    // ShowAttachFormsDialog makes the same choice, so menu and dialog agree.
    const QList<TBaseForm *> forms =
        ObtainAttachableForms ? ObtainAttachableForms() : TAIAssistantAttachFormsDialog::ObtainAttachableForms();
    miAttachForms->setVisible(!forms.isEmpty());
    miAttachSeparator->setVisible(miAttachForms->isVisible());
}

void TAIAssistantChatSessionPanel::ShowAttachFormsDialog()
{
    TAIAssistantAttachFormsDialog dialog(this);
    // The forms already attached are handed over before the list is filled, and afterwards
    // NewAttachForms gives the ones to add.
    dialog.AttachedForms = plAttachment->ObtainAttachedForms(true);
    if (ObtainAttachableForms)
        dialog.Fill(ObtainAttachableForms());
    else
        dialog.PrepareShow();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<TBaseForm *> forms = dialog.NewAttachForms();
    if (!forms.isEmpty())
        plAttachment->AttachForms(forms);
}

void TAIAssistantChatSessionPanel::ShowAttachSchemaDialog()
{
    QList<TCMBase *> objects;
    // The choices go into local copies first, so that a cancelled dialog leaves the three flags of
    // plAttachment unchanged.
    bool fieldTypes = plAttachment->IncludeFieldTypes;
    bool foreignKeys = plAttachment->IncludeForeignKeys;
    bool primaryKeys = plAttachment->IncludePrimaryKeys;
    bool accepted = false;
    if (PickObjectsToAttach) {
        accepted = PickObjectsToAttach(objects, fieldTypes, foreignKeys, primaryKeys);
    } else {
        TAIAssistantAttachSchemaDialog dialog(this);
        dialog.ActiveHolder = ParentFrame ? ParentFrame->ActiveHolder() : nullptr;
        dialog.PrepareShow();
        if (dialog.exec() == QDialog::Accepted) {
            accepted = true;
            objects = dialog.SelectedObjects();
            fieldTypes = dialog.IncludeFieldTypes();
            foreignKeys = dialog.IncludeForeignKeys();
            primaryKeys = dialog.IncludePrimaryKeys();
        }
    }
    if (!accepted)
        return;
    // The flags are taken over even if no object was picked, so accepting the dialog can change
    // them alone. They are set before AttachObjects runs.
    plAttachment->IncludeFieldTypes = fieldTypes;
    plAttachment->IncludeForeignKeys = foreignKeys;
    plAttachment->IncludePrimaryKeys = primaryKeys;
    if (!objects.isEmpty())
        plAttachment->AttachObjects(objects);
}

void TAIAssistantChatSessionPanel::ShowInstructionsDialog()
{
    if (!Session)
        return;
    // Comes before the handles are collected below, so that the dialog gets them from the
    // refreshed attachments.
    RefreshAttachments();
    TAIAssistantInstructionsDialog dialog(this);
    // The order of the flags here is field types, primary keys, foreign keys, while
    // PickObjectsToAttach takes foreign before primary keys. All are plain bools, so the compiler
    // would not notice a swap.
    dialog.SetSessionAttachments(Session->FCCHandle, plAttachment->ObtainAttachedFormServiceHandles(false),
                                 plAttachment->ObtainAttachedObjectHandles(), plAttachment->IncludeFieldTypes,
                                 plAttachment->IncludePrimaryKeys, plAttachment->IncludeForeignKeys);
    dialog.PrepareShow();
    dialog.exec();
}
