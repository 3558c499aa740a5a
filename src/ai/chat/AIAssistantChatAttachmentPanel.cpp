/*
 * Keeps a chat's attached windows and database objects as bubbles, lays them out in wrapping lines
 * and reports each change. Attaching and detaching edit FFormBubbleList or FObjectBubbleList and
 * then call Changed, which rebuilds the layout, sends the complete set through Sender and calls
 * OnChange. Two permanent bubbles, kept out of both lists, offer the active window and schema
 * until these are attached. Reading the attached windows first refreshes their bubbles and drops
 * those whose window is gone.
 */
#include "AIAssistantChatAttachmentPanel.h"

#include "AIAssistantChatRoutines.h"
#include "CMBase.h"
#include "CMSchema.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_Strings.h"

#include <algorithm>

namespace {

// Schemas first, then tables, views and materialized views; other kinds
// after them in their list order.
int GroupKey(TCMBase *AObject)
{
    const TGroupName group = ObtainChildListKindOfObjectType(AObject->ObjectType());
    switch (group) {
    case gnSchema: return 0;
    case gnTable: return 1;
    case gnView: return 2;
    case gnMView: return 3;
    default: return int(group);
    }
}

} // namespace

TAIAssistantChatAttachmentPanel::TAIAssistantChatAttachmentPanel(QWidget *AOwner) : QWidget(AOwner)
{
    setAutoFillBackground(true);
    bbActiveForm = new TAIAssistantChatAttachmentBubble(this);
    bbActiveForm->OnAttachClick = [this](QObject *) { BubbleAttachClick(bbActiveForm); };
    bbActiveSchema = new TAIAssistantChatAttachmentBubble(this);
    bbActiveSchema->OnAttachClick = [this](QObject *) { BubbleAttachClick(bbActiveSchema); };
    plSeparator = new QWidget(this);
    plSeparator->setAutoFillBackground(true);
    bbActiveForm->hide();
    bbActiveSchema->hide();
    plSeparator->hide();
}

// Scales a pixel measure and rounds to the nearest whole: 6 at a factor of 1.25 is 7.5 and becomes
// 8.
int TAIAssistantChatAttachmentPanel::S(int AValue) const { return qRound(AValue * ControlScaleFactor(this)); }

TAIAssistantChatAttachmentBubble *TAIAssistantChatAttachmentPanel::NewBubble()
{
    auto *bubble = new TAIAssistantChatAttachmentBubble(this);
    bubble->hide();
    bubble->OnDetachClick = [this](QObject *sender) {
        BubbleDetachClick(static_cast<TAIAssistantChatAttachmentBubble *>(sender));
    };
    return bubble;
}

// Works out the suggestions, then places all the bubbles. Each bubble's own SetupControls must run
// before the placing, which reads its width and height.
void TAIAssistantChatAttachmentPanel::SetupControls()
{
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    SetControlColor(this, dark ? 0x282828 : clWindow);
    STAIChatAttachFormInfo suggestedForm;
    if (ActiveForm)
        suggestedForm = ActiveForm->ObtainAIChatAttachmentInfo(true);
    TCMSchema *suggestedSchema =
        ActiveSchema && AIAssistantSupportsConnType(ActiveSchema->GetConnType()) ? ActiveSchema : nullptr;
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList)) {
        bubble->SetupControls();
        // A window that is already attached is not suggested a second time.
        if (suggestedForm.FormServiceHandle && bubble->AttachFormInfo.FormServiceHandle == suggestedForm.FormServiceHandle)
            suggestedForm.Init();
    }
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FObjectBubbleList)) {
        bubble->SetupControls();
        if (bubble->AttachObjectList.size() == 1 && bubble->AttachObjectList.first() == suggestedSchema)
            suggestedSchema = nullptr;
    }
    // Filled before its SetupControls call, which takes caption, picture and size from this field.
    bbActiveForm->AttachFormInfo = suggestedForm;
    bbActiveForm->SetupControls();
    bbActiveForm->setVisible(suggestedForm.FormServiceHandle != nullptr);
    bbActiveSchema->AttachObjectList.clear();
    if (suggestedSchema)
        bbActiveSchema->AttachObjectList << suggestedSchema;
    bbActiveSchema->SetupControls();
    bbActiveSchema->setVisible(!bbActiveSchema->AttachObjectList.isEmpty());

    SetControlColor(plSeparator, dark ? 0x404040 : clBtnFace);
    plSeparator->resize(S(1), bbActiveForm->height());
    // Asks isHidden() and not isVisible(): the panel hides itself when empty, and children of a
    // hidden parent are never visible, so isVisible() would keep the panel from coming back.
    const bool windows = !bbActiveForm->isHidden() || !FFormBubbleList.isEmpty();
    const bool objects = !bbActiveSchema->isHidden() || !FObjectBubbleList.isEmpty();
    plSeparator->setVisible(windows && objects);

    QList<QWidget *> flow;
    if (!bbActiveForm->isHidden())
        flow << bbActiveForm;
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList))
        flow << bubble;
    if (!plSeparator->isHidden())
        flow << plSeparator;
    if (!bbActiveSchema->isHidden())
        flow << bbActiveSchema;
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FObjectBubbleList))
        flow << bubble;
    if (flow.isEmpty()) {
        resize(width(), 0);
        hide();
        return;
    }
    // At scale 1 and width 200, bubbles 108 and 90 wide and 24 high run so: the first sits at 6,4
    // and moves x to 120; 120 + 90 + 6 = 216 is over 200, so the second goes to 6,32, and the
    // panel becomes 60 high.
    int x = S(6);
    int y = S(4);
    int lineBottom = y;
    for (int i = 0; i < flow.size(); ++i) {
        QWidget *control = flow.at(i);
        // The check on i keeps the first control on the first line even when it is wider than the
        // panel.
        if (i > 0 && x + control->width() + S(6) > width()) {
            x = S(6);
            y = lineBottom + S(4);
        }
        control->move(x, y);
        control->show();
        // QRect's right() and bottom() name the last pixel inside, hence the + 1 for the edge.
        x = control->geometry().right() + 1 + S(6);
        lineBottom = qMax(lineBottom, control->geometry().bottom() + 1);
    }
    resize(width(), flow.last()->geometry().bottom() + 1 + S(4));
    show();
}

void TAIAssistantChatAttachmentPanel::AttachForms(const QList<TBaseForm *> &AFormList)
{
    if (AFormList.isEmpty())
        return;
    for (TBaseForm *form : AFormList) {
        // Bubbles added earlier in this loop are checked too, so a window listed twice gets one
        // bubble.
        const bool held = std::any_of(FFormBubbleList.cbegin(), FFormBubbleList.cend(),
                                      [form](const auto *bubble) { return bubble->AttachFormInfo.Form == form; });
        if (held || !form)
            continue;
        TAIAssistantChatAttachmentBubble *bubble = NewBubble();
        // Set before SetChecked, which already builds the caption and size from it.
        bubble->AttachFormInfo = form->ObtainAIChatAttachmentInfo(true);
        bubble->SetChecked(true);
        bubble->show();
        FFormBubbleList << bubble;
    }
    // Called once after the loop, so a whole list of windows causes one layout and one send.
    Changed();
}

void TAIAssistantChatAttachmentPanel::AttachObjects(const QList<TCMBase *> &AObjectList)
{
    if (AObjectList.isEmpty())
        return;
    // A single object that already has a bubble of its own ends the call without a layout or a
    // send.
    if (AObjectList.size() == 1) {
        for (const TAIAssistantChatAttachmentBubble *bubble : std::as_const(FObjectBubbleList))
            if (bubble->AttachObjectList.size() == 1 && bubble->AttachObjectList.first() == AObjectList.first())
                return;
    }
    // One bubble per kind, each keeping the order of the list.
    QStringList kinds;
    // Runs parallel to kinds, one group per entry. Table A, view V, table B give two groups, A
    // with B and then V. A group is made just before its first object goes in, so none is empty
    // and first() in the sort below is valid.
    QList<QList<TCMBase *>> groups;
    for (TCMBase *object : AObjectList) {
        if (!object)
            continue;
        const QString kind = object->ObjectTypeString();
        qsizetype at = kinds.indexOf(kind);
        if (at < 0) {
            kinds << kind;
            groups << QList<TCMBase *>();
            at = kinds.size() - 1;
        }
        groups[at] << object;
    }
    QList<TAIAssistantChatAttachmentBubble *> made;
    for (const QList<TCMBase *> &group : std::as_const(groups)) {
        TAIAssistantChatAttachmentBubble *bubble = NewBubble();
        bubble->AttachObjectList = group;
        bubble->SetChecked(true);
        bubble->show();
        made << bubble;
    }
    // Sorts just the new bubbles, which then follow those already there. A view, a table and a
    // schema have the keys 2, 1 and 0 and come out as schema, table, view; equal keys fall back to
    // the type name.
    std::stable_sort(made.begin(), made.end(), [](auto *a, auto *b) {
        TCMBase *first = a->AttachObjectList.first();
        TCMBase *second = b->AttachObjectList.first();
        const int ka = GroupKey(first);
        const int kb = GroupKey(second);
        if (ka != kb)
            return ka < kb;
        return NaturalCompareStr(first->ObjectTypeString(), second->ObjectTypeString()) < 0;
    });
    FObjectBubbleList << made;
    Changed();
}

void TAIAssistantChatAttachmentPanel::DetachForm(TBaseForm *AForm)
{
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList)) {
        if (bubble->AttachFormInfo.Form == AForm) {
            // This takes the bubble out of the list being walked, so the loop must not go on
            // afterwards.
            BubbleDetachClick(bubble);
            return;
        }
    }
}

void TAIAssistantChatAttachmentPanel::BubbleAttachClick(TAIAssistantChatAttachmentBubble *ABubble)
{
    // The suggestion bubble itself stays for reuse; its content is copied into a new bubble.
    // Prepending puts that one where the suggestion stood, and the layout run by Changed then
    // finds the match and withdraws the suggestion.
    TAIAssistantChatAttachmentBubble *bubble = NewBubble();
    if (ABubble == bbActiveForm) {
        bubble->AttachFormInfo = ABubble->AttachFormInfo;
        FFormBubbleList.prepend(bubble);
    } else if (ABubble == bbActiveSchema) {
        bubble->AttachObjectList = ABubble->AttachObjectList;
        FObjectBubbleList.prepend(bubble);
    } else {
        delete bubble;
        return;
    }
    bubble->SetChecked(true);
    bubble->show();
    Changed();
}

void TAIAssistantChatAttachmentPanel::BubbleDetachClick(TAIAssistantChatAttachmentBubble *ABubble)
{
    if (!ABubble)
        return;
    // Taken out of both lists, so callers need not say which kind of bubble it is. This comes
    // before Changed, so that neither the layout nor the set sent still counts it.
    FFormBubbleList.removeAll(ABubble);
    FObjectBubbleList.removeAll(ABubble);
    ABubble->hide();
    Changed();
    // Deferred because the call can come from the click of the bubble's own delete button, which
    // must outlive its handler.
    ABubble->deleteLater();
}

QList<TBaseForm *> TAIAssistantChatAttachmentPanel::ObtainAttachedForms(bool AForDisplayOnly)
{
    // Refreshing can detach bubbles of closed windows, so this read may itself send a new set and
    // call OnChange.
    RefreshFormBubbles(AForDisplayOnly);
    QList<TBaseForm *> forms;
    for (const TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList))
        if (bubble->Checked())
            forms << bubble->AttachFormInfo.Form;
    return forms;
}

QList<void *> TAIAssistantChatAttachmentPanel::ObtainAttachedFormServiceHandles(bool AForDisplayOnly)
{
    RefreshFormBubbles(AForDisplayOnly);
    QList<void *> handles;
    for (const TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList))
        if (bubble->Checked())
            handles << bubble->AttachFormInfo.FormServiceHandle;
    return handles;
}

QList<void *> TAIAssistantChatAttachmentPanel::ObtainAttachedObjectHandles() const
{
    QList<void *> handles;
    for (const TAIAssistantChatAttachmentBubble *bubble : FObjectBubbleList)
        if (bubble->Checked())
            for (TCMBase *object : bubble->AttachObjectList)
                handles << object->FCCHandle;
    return handles;
}

void TAIAssistantChatAttachmentPanel::RefreshFormBubbles(bool AForDisplayOnly)
{
    if (FDestroying)
        return;
    // Collected first and detached after the loop, since DetachForm changes the list being walked.
    QList<TBaseForm *> gone;
    for (TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList)) {
        // The window is looked up by its ID before the pointer is followed, because the pointer
        // may outlast the window. The pointers put in gone are just compared, not followed.
        if (IsFormAlive(bubble->AttachFormInfo.FormID) && bubble->AttachFormInfo.Form)
            bubble->AttachFormInfo = bubble->AttachFormInfo.Form->ObtainAIChatAttachmentInfo(AForDisplayOnly);
        else
            gone << bubble->AttachFormInfo.Form;
    }
    for (TBaseForm *form : std::as_const(gone))
        DetachForm(form);
    SetupControls();
}

// The layout comes first and OnChange last, so a listener finds the panel at its new height.
void TAIAssistantChatAttachmentPanel::Changed()
{
    SetupControls();
    UpdateAttachedToLibKorAsync();
    if (OnChange)
        OnChange(this);
}

// Builds the set from the current bubbles, empty lists included, so detaching the last one clears
// it in the core library as well. It holds handles and flags and no bubbles, so the worker thread
// does not touch the widgets. Without a session nothing is sent.
void TAIAssistantChatAttachmentPanel::UpdateAttachedToLibKorAsync()
{
    if (!SessionHandle)
        return;
    TAIAssistantAttachmentSet set;
    set.Session = SessionHandle;
    for (const TAIAssistantChatAttachmentBubble *bubble : std::as_const(FFormBubbleList))
        if (bubble->Checked())
            set.FormServices << bubble->AttachFormInfo.FormServiceHandle;
    set.Objects = ObtainAttachedObjectHandles();
    set.IncludeFieldTypes = IncludeFieldTypes;
    set.IncludePrimaryKeys = IncludePrimaryKeys;
    set.IncludeForeignKeys = IncludeForeignKeys;
    Sender.Send(set);
}
