/*
 * Edits a working copy of an AI assistant query and coordinates its controls, saving and request
 * suggestions. Once the form is prepared, the query is loaded into the controls, and later edits
 * pass through ControlChange, which clears the can-close flag that decides whether closing asks to
 * save. Saving takes values from the controls on the calling thread, runs the core's save on a
 * worker and finishes in a queued callback, which may also carry out a close that was put off.
 * Suggestions are drawn at random, sized, grouped into rows and laid over the empty request box.
 */
#include "AIAssistantQueryDesignForm.h"

#include "AIAssistantChatOptionPanel.h"
#include "AIAssistantComboBox.h"
#include "AIAssistantQueryServices.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "DarkTheme.h"
#include "KorMiscAIQueryLists.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "StringListTarget.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QRandomGenerator>
#include <QRegion>
#include <QTextCursor>

using namespace libkorInterface;

namespace {

// The dialogs sit behind one static object that is built on first use, so a replacement applies to
// every form in the process, including those already open.
TAIAssistantQueryDesignDialogs &designDialogs()
{
    static TAIAssistantQueryDesignDialogs dialogs{
        [](const QString &AMessage) { return AskSaveChanges(AMessage); },
        [](const QString &ATitle, const QString &APrompt, QString &AValue) {
            return InputTextForSave(ATitle, APrompt, AValue);
        }};
    return dialogs;
}

// Drops repeats that differ only in letter case, keeping the first.
QStringList distinct(const QStringList &AStrings)
{
    QStringList kept;
    for (const QString &text : AStrings) {
        bool seen = false;
        for (const QString &other : std::as_const(kept))
            seen = seen || other.compare(text, Qt::CaseInsensitive) == 0;
        if (!seen)
            kept.append(text);
    }
    return kept;
}

} // namespace

void SetAIAssistantQueryDesignDialogs(const TAIAssistantQueryDesignDialogs &ADialogs)
{
    TAIAssistantQueryDesignDialogs &dialogs = designDialogs();
    // An empty function leaves the current dialog in place, so either one can be replaced alone.
    if (ADialogs.AskSaveChanges)
        dialogs.AskSaveChanges = ADialogs.AskSaveChanges;
    if (ADialogs.InputTextForSave)
        dialogs.InputTextForSave = ADialogs.InputTextForSave;
}

TAIAssistantQueryDesignForm::TAIAssistantQueryDesignForm(QWidget *AOwner) : TLibkorBaseForm(AOwner, Qt::Widget)
{
    SetFormType(FormTypeAIAssistantQueryForm);
    cbConfig = new TAIAssistantComboBox(this);
    cbConfig->hide();
    cbConfig->Flat = true;
    cbConfig->setFixedHeight(ScaleValue(24));
    cbConfig->NoItemString = Localization::rsAIActionNoAssistant;
    cbConfig->NoItemSelectedString = Localization::rsAIActionChooseAssistant;
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
    // Passing cbConfig as the sender tells cbConfigChange that it was such a choice.
    connect(cbConfig, &QComboBox::activated, this, [this] { cbConfigChange(cbConfig); });

    meRequest = new TTextHintMemo(this);
    meRequest->hide();
    meRequest->setObjectName(QStringLiteral("meRequest"));
    meRequest->SetAutoUpdateScrollBars(true);
    meRequest->setFrameShape(QFrame::NoFrame);
    meRequest->SetForwardEnterKey(false);
    meRequest->SetForwardEscapeKey(true);
    meRequest->SetTextHint(Localization::rsAIActionRequestHint);
    meRequest->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The filter catches Ctrl+Enter before the box handles it and lets the suggestions follow the
    // box's size and position.
    meRequest->installEventFilter(this);
    connect(meRequest, &QPlainTextEdit::textChanged, this, [this] { meRequestChange(); });

    btExpandCollapse = new TAIAssistantQueryExpandCollapseButton(this);
    btExpandCollapse->hide();
}

TAIAssistantQueryDesignForm::~TAIAssistantQueryDesignForm() = default;

void *TAIAssistantQueryDesignForm::GetContextObjectHandle()
{
    return CSFormHandle() && CoreFacade ? CoreFacade->designFormGetContextObjectRef(CSFormHandle()) : nullptr;
}

void TAIAssistantQueryDesignForm::DoPrepareShowDone()
{
    // The cast gives null when the edited object is of another type, and the methods that use the
    // query test for that. The query is fetched before DoAfterPrepareShow so that it is there
    // while the controls load.
    FDirtyQuery = dynamic_cast<TCMAIAssistantQuery *>(DirtyObject());
    // The set holds one bit per use case, so use case 2 is stored as 4; this replaces whatever set
    // the query had.
    if (FDirtyQuery && FDirtyQuery->FCCHandle)
        FDirtyQuery->SetUseCases(TCMAIAssistantQueryUseCaseSet(1u << quint32(FUseCase)));
    DoAfterPrepareShow();
    FPrepareShowDone = true;
    if (OnPrepareShowDone)
        OnPrepareShowDone(this);
}

void TAIAssistantQueryDesignForm::DoAfterPrepareShow()
{
    SetupControls();
    ObjectToControl();
    UpdateConfigList();
    // Last, so that what loading changed leaves the form clean.
    SetCanClose(true);
}

TCMAIAssistantQuery *TAIAssistantQueryDesignForm::GetDirtyQuery()
{
    // Without a core handle there is nothing to save into or fetch from, so the pointer goes back
    // as it is and may be null.
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle)
        return FDirtyQuery;
    // Only a custom query takes over what the controls hold before its properties are fetched
    // again; other types keep their stored values.
    if (FDirtyQuery->GetQueryType() == AIAssistantQueryTypeCustom)
        SaveToDirtyQuery();
    FDirtyQuery->fetchProperties();
    return FDirtyQuery;
}

void TAIAssistantQueryDesignForm::ControlChange(QObject *Sender)
{
    Q_UNUSED(Sender);
    // A false can-close flag is this form's mark for unsaved changes, which NeedAskSave reads. It
    // is set before the listener runs, so the listener already sees the form as changed.
    SetCanClose(false);
    if (OnControlChange)
        OnControlChange(this);
}

void TAIAssistantQueryDesignForm::RequestAskAI()
{
    if (CanAskAI() && OnRequestAskAI)
        OnRequestAskAI(this);
}

void TAIAssistantQueryDesignForm::SetUserInfo(TAIAssistantQueryUserInfo *AValue)
{
    // The pointer is kept rather than a copy, and cbConfigChange writes the chosen assistant's
    // UUID through it, so the object has to stay alive while the form uses it.
    FUserInfo = AValue;
    UserInfoChanged(AValue);
}

void TAIAssistantQueryDesignForm::UpdateConfigList()
{
    {
        // Listeners are kept from seeing the half-filled list. Without user info, or when its
        // assistant is not listed, the index is -1 and nothing is selected.
        const QSignalBlocker quiet(cbConfig);
        cbConfig->LoadConfigList(VisibleAIAssistantConfigs);
        const int index = FUserInfo ? cbConfig->IndexOfConfig(FUserInfo->ConfigUUID) : -1;
        cbConfig->setCurrentIndex(index);
    }
    // The null sender marks this as a reload, so the application's default assistant stays as it
    // is.
    cbConfigChange(nullptr);
}

void TAIAssistantQueryDesignForm::cbConfigChange(QObject *Sender)
{
    SetupControls();
    TCMAIAssistantConfig *config = cbConfig->currentIndex() >= 0 ? cbConfig->ConfigAt(cbConfig->currentIndex()) : nullptr;
    if (config) {
        if (FUserInfo)
            FUserInfo->ConfigUUID = config->FUUID_Cache;
        // Only the user's own pick changes the application's default.
        if (Sender == cbConfig)
            SelectDefaultAIAssistantConfig(config->FUUID_Cache);
    }
    // Listeners are told even when no assistant is selected, so they must cope with an empty
    // choice.
    if (OnConfigChange)
        OnConfigChange(this);
}

void TAIAssistantQueryDesignForm::meRequestChange()
{
    // While control changes are disabled, new text neither marks the form as changed nor touches
    // the suggestions.
    if (!IsControlChangeEnabled())
        return;
    ControlChange(meRequest);
    // Visibility is settled before the layout test: the first character typed hides the panel and
    // makes the layout unnecessary, while clearing the box can bring it back and calls for one.
    UpdateRequestSuggestionVisibility();
    if (plRequestSuggestion && plRequestSuggestion->isVisible())
        LayoutRequestSuggestions();
}

bool TAIAssistantQueryDesignForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if ((AWatched == plRequestSuggestion || AWatched == laRequestSuggestion) &&
        AEvent->type() == QEvent::MouseButtonPress) {
        meRequest->setFocus(Qt::MouseFocusReason);
        return true;
    }
    // The suggestions follow the box when the window's layout moves or
    // sizes it.
    if (AWatched == meRequest && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Move) &&
        !FRequestSuggestionBubbleList.isEmpty())
        LayoutRequestSuggestions();
    if (AWatched == meRequest && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric pad also carries the keypad modifier. Keeping only these four lets
        // the exact comparison with Ctrl below work for both Enter keys.
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (enter && (mods & Qt::ControlModifier)) {
            // Ctrl+Enter never breaks the line; with exactly Ctrl it asks.
            if (mods == Qt::ControlModifier)
                RequestAskAI();
            return true;
        }
    }
    return TLibkorBaseForm::eventFilter(AWatched, AEvent);
}

int TAIAssistantQueryDesignForm::AskSave() { return designDialogs().AskSaveChanges(Localization::rsAIActionAskSave); }

// A form for a new query closes without asking, even when it holds changes.
bool TAIAssistantQueryDesignForm::NeedAskSave() { return !IsNewDesignForm() && !CanClose(); }

void TAIAssistantQueryDesignForm::FormCloseQuery(bool &CanCloseNow)
{
    CanCloseNow = true;
    // While a save is running the form stays open, since the queued callback still has to finish
    // its work on it.
    if (FSaving) {
        CanCloseNow = false;
        return;
    }
    if (!NeedAskSave())
        return;
    switch (AskSave()) {
    // Answer 2 keeps the form open and drops any pending close, 6 saves first, and 7 closes and
    // discards the changes.
    case 2:
        CanCloseNow = false;
        FCloseAfterSave = false;
        break;
    case 6:
        // The save finishes later, so the close is refused for now and noted in the flag. The
        // save's callback closes the form once the save has succeeded.
        CanCloseNow = false;
        FCloseAfterSave = true;
        SaveAIAssistantQuery(false);
        break;
    case 7:
        CanCloseNow = true;
        // With the changes given up, the form counts as clean, so another close request does not
        // ask again.
        SetCanClose(true);
        FCloseAfterSave = false;
        break;
    default: break;
    }
}

void TAIAssistantQueryDesignForm::SaveAIAssistantQuery(bool SaveAs)
{
    // One save runs at a time; a second request during a save is ignored.
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle || FSaving)
        return;
    const bool askName = SaveAs || IsNewDesignForm();
    if (askName) {
        QString name;
        // Only the answer 1 accepts the name. Any other leaves before the query is written to or
        // the interface is disabled.
        if (designDialogs().InputTextForSave(Localization::rsAIActionSaveAsCaption,
                                             Localization::rsAIActionName + QStringLiteral(":"), name) != 1)
            return;
        // A save in place keeps the name it has; only a prompted name is written.
        FDirtyQuery->SetName(name);
    }
    // The worker reads no controls, so their values must be in the query before it starts.
    SaveToDirtyQuery();
    // The pin belongs to the list, which pins and unpins the saved query
    // itself while this form holds its copy: the copy takes the pin the
    // user set last instead of writing back the one it was opened with.
    if (auto *saved = dynamic_cast<TCMAIAssistantQuery *>(ObtainCMBaseByHandle(GetContextObjectHandle(), true))) {
        bool pinned = false;
        {
            // The inner block ends the read access as soon as the pin is copied, before the
            // working copy is written.
            TCMAccessBracket bracket(*saved, TCMAccessBracket::Read);
            pinned = saved->Pinned();
        }
        FDirtyQuery->SetPinned(pinned);
    }
    // Set before the listener is called, so that a close or another save requested from there is
    // already turned away.
    FSaving = true;
    if (OnSaveBegin)
        OnSaveBegin(this);
    // Shared ownership keeps the bookmark alive through the worker and the queued callback until
    // EnableUI has used it, even though this method returned long before.
    auto bookmark = std::make_shared<TEnableDisableBookmark>();
    DisableUI(bookmark.get());
    // The ID and the handle are read here, because the form may be destroyed while the worker
    // runs. The worker uses only these captured values and no members of the form.
    const quint32 formID = FormID();
    void *service = CSFormHandle();
    ThreadCenter->StartThread([this, formID, service, askName, bookmark] {
        // Zero means success. A missing core counts as a failure with the value 2, so the form
        // keeps its unsaved state.
        const qint32 result = CoreFacade ? CoreFacade->designFormSave(service, askName) : 2;
        ThreadCenter->Queue([this, formID, result, bookmark] {
            // This test comes before any member is touched: the captured pointer may belong to a
            // form that is gone, and only the ID can tell.
            if (!IsFormAlive(formID))
                return;
            FSaving = false;
            if (result == 0)
                SetCanClose(true);
            EnableUI(bookmark.get());
            if (OnSaveEnd)
                OnSaveEnd(this, result);
            // After a failed save CanClose is still false, so the form stays open with the user's
            // changes. The flag is cleared before closing, and a listener for OnClose replaces the
            // form's own close.
            if (CanClose() && FCloseAfterSave) {
                FCloseAfterSave = false;
                if (OnClose)
                    OnClose(this);
                else
                    close();
            }
        });
    });
}

void TAIAssistantQueryDesignForm::SetDefaultFocus()
{
    if (isVisible() && isEnabled())
        setFocus();
}

// ---- Request suggestions -------------------------------------------------------------

void TAIAssistantQueryDesignForm::ObtainRequestSuggestionList(TCMMiscInfo AKind, bool AIsNewForm,
                                                              QStringList &AStrings)
{
    // Cleared before the checks, so a missing query gives an empty list rather than what the
    // caller's list held.
    AStrings.clear();
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle || !CoreFacade)
        return;
    STMiscAIAssistantQueryRequestSuggestionParams params;
    InitMiscAIAssistantQueryRequestSuggestionParams(params);
    params.IsNewForm = AIsNewForm;
    StringObjectList list;
    CoreFacade->obtainMiscList(FDirtyQuery->FCCHandle, AKind, &params, false, false, &list);
    for (qsizetype i = 0; i < list.Count(); ++i)
        AStrings.append(list.Strings(i));
}

// Can be called repeatedly: the panel and its title are made once, and later calls only check the
// parent.
void TAIAssistantQueryDesignForm::CreateRequestSuggestionPanel()
{
    if (!plRequestSuggestion) {
        plRequestSuggestion = new QFrame(this);
        plRequestSuggestion->setFocusPolicy(Qt::NoFocus);
        plRequestSuggestion->hide();
        laRequestSuggestion = new QLabel(plRequestSuggestion);
        // The panel lies on the request box: a press anywhere on it but on
        // a suggestion is meant for the box.
        plRequestSuggestion->installEventFilter(this);
        laRequestSuggestion->installEventFilter(this);
    }
    // The panel is placed with the request box's geometry, so both need the same parent. Qt hides
    // a widget when its parent changes, which is why callers settle the visibility after this
    // call.
    if (QWidget *parent = meRequest->parentWidget(); parent && parent != plRequestSuggestion->parentWidget())
        plRequestSuggestion->setParent(parent);
}

void TAIAssistantQueryDesignForm::UpdateRequestSuggestionVisibility()
{
    if (!plRequestSuggestion)
        return;
    // Suggestions show only over an empty box; typing one character is enough to hide them.
    const bool show = ShowRequestSuggestions() && meRequest->toPlainText().isEmpty() &&
                      !FRequestSuggestionBubbleList.isEmpty();
    plRequestSuggestion->setVisible(show);
    if (show)
        plRequestSuggestion->raise();
}

void TAIAssistantQueryDesignForm::BuildRequestSuggestions()
{
    if (!ShowRequestSuggestions()) {
        if (plRequestSuggestion)
            plRequestSuggestion->hide();
        return;
    }
    CreateRequestSuggestionPanel();
    QStringList captions, texts;
    GetRequestSuggestionCaptions(captions);
    GetRequestSuggestionTexts(texts);
    const int maximum = GetMaxRequestSuggestionCount();
    QStringList chosenCaptions, chosenTexts;
    if (maximum > 0) {
        captions = distinct(captions);
        texts = distinct(texts);
        // Limiting the count to the captions left after removing repeats guarantees that the loop
        // below ends, as each round takes one away.
        const int count = qMin(maximum, int(captions.size()));
        while (chosenCaptions.size() < count) {
            // Each draw removes its caption, so none is shown twice. With a maximum of 3 and 10
            // captions, the draws choose among 10, then 9, then 8.
            const int at = int(QRandomGenerator::global()->bounded(captions.size()));
            chosenCaptions.append(captions.takeAt(at));
            if (at < texts.size())
                chosenTexts.append(texts.takeAt(at));
        }
    }
    // Bubbles are reused while their number stays the same and only get new texts; a different
    // number replaces them all.
    if (chosenCaptions.size() != FRequestSuggestionBubbleList.size()) {
        qDeleteAll(FRequestSuggestionBubbleList);
        FRequestSuggestionBubbleList.clear();
        for (int i = 0; i < chosenCaptions.size(); ++i) {
            auto *bubble = new TAIAssistantChatOptionPanel(plRequestSuggestion);
            bubble->setCursor(Qt::PointingHandCursor);
            bubble->OptionType = otSample;
            bubble->OnClick = [this, bubble](QObject *) { RequestSuggestionClick(bubble); };
            FRequestSuggestionBubbleList.append(bubble);
        }
    }
    for (int i = 0; i < chosenCaptions.size(); ++i) {
        FRequestSuggestionBubbleList[i]->Text = chosenCaptions[i];
        // An empty second text makes a click insert the caption itself.
        FRequestSuggestionBubbleList[i]->Text2 = i < chosenTexts.size() ? chosenTexts[i] : QString();
    }
    // An empty list must not go to LayoutRequestSuggestions, which answers an empty list by
    // calling this method again; the two would then call each other without end.
    if (!FRequestSuggestionBubbleList.isEmpty())
        LayoutRequestSuggestions();
    else
        UpdateRequestSuggestionVisibility();
}

void TAIAssistantQueryDesignForm::LayoutRequestSuggestions()
{
    if (!ShowRequestSuggestions()) {
        if (plRequestSuggestion)
            plRequestSuggestion->hide();
        return;
    }
    CreateRequestSuggestionPanel();
    if (FRequestSuggestionBubbleList.isEmpty()) {
        BuildRequestSuggestions();
        return;
    }
    if (!meRequest->parentWidget())
        return;
    // The visibility depends on the box's text, so it is refreshed before any measuring; a hidden
    // panel needs no layout.
    UpdateRequestSuggestionVisibility();
    if (!plRequestSuggestion->isVisible())
        return;
    const int m = ScaleValue(16), g = ScaleValue(8);
    const QRect memo = meRequest->geometry();
    // Everything stays inside the request box: whatever would run past its
    // edges (and over the sections beside it) is left out.
    const int maxW = qMax(memo.width() - 2 * m, ScaleValue(80));
    // With a margin of 16, a box 120 high leaves 88. Given a title of 16, a gap of 8 and rows of
    // 24, the content grows to 48 and then 80; a third row would reach 112, so two are kept.
    const int maxH = memo.height() - 2 * m;
    SizeRequestSuggestions(maxW);
    QList<QList<TAIAssistantChatOptionPanel *>> rows = RequestSuggestionRows(maxW, g);
    int contentW = laRequestSuggestion->width();
    int contentH = laRequestSuggestion->height();
    qsizetype fitting = 0;
    for (const auto &row : std::as_const(rows)) {
        int w = 0, h = 0;
        for (auto *bubble : row) {
            w += (w ? g : 0) + bubble->width();
            h = qMax(h, bubble->height());
        }
        // Stops at the first row that is too high, so a lower row after it is not moved up and the
        // order stays intact.
        if (contentH + g + h > maxH)
            break;
        contentW = qMax(contentW, w);
        contentH += g + h;
        ++fitting;
    }
    // These bubbles may still be showing from an earlier layout in a larger box, so they are
    // hidden explicitly.
    for (qsizetype i = fitting; i < rows.size(); ++i)
        for (auto *bubble : std::as_const(rows[i]))
            bubble->hide();
    rows.resize(fitting);
    if (rows.isEmpty()) {
        // Not even one suggestion fits: the box is left to the user.
        plRequestSuggestion->hide();
        return;
    }
    // Anchors the panel to the box's bottom right corner, inside the margin. In a box of 400 by
    // 120 at the origin, content of 200 by 80 goes to 184, 24. The lower limit of zero keeps it
    // from starting left of or above the box.
    plRequestSuggestion->setGeometry(memo.left() + qMax(0, memo.width() - contentW - m),
                                     memo.top() + qMax(0, memo.height() - contentH - m), contentW, contentH);
    PlaceRequestSuggestionRows(rows, contentW, g);
}

// The title and each bubble at their widths inside the box, wrapped where they run past it.
void TAIAssistantQueryDesignForm::SizeRequestSuggestions(int maxW)
{
    const TColor textColor = CurrentTheme() == themeDark ? TColor(0xF0F0F0) : clWindowText;
    laRequestSuggestion->setText(GetRequestSuggestionTitle());
    QPalette titlePalette = laRequestSuggestion->palette();
    titlePalette.setColor(laRequestSuggestion->foregroundRole(), ColorToQColor(textColor));
    laRequestSuggestion->setPalette(titlePalette);
    // Wrapping is turned off first to find the title's natural width, as an earlier layout may
    // have left it on. Only a title wider than the box is wrapped, with its height worked out for
    // that width.
    laRequestSuggestion->setWordWrap(false);
    laRequestSuggestion->adjustSize();
    if (laRequestSuggestion->width() > maxW) {
        laRequestSuggestion->setWordWrap(true);
        laRequestSuggestion->resize(maxW, laRequestSuggestion->heightForWidth(maxW));
    }
    for (TAIAssistantChatOptionPanel *bubble : std::as_const(FRequestSuggestionBubbleList)) {
        bubble->TextColor = textColor;
        // The bubble first gets far more room than the box has, so that its fit measures the text
        // on one line. Only a bubble still wider than maxW after that is narrowed and fitted
        // again.
        bubble->resize(qMax(ScaleValue(1000), 2 * maxW), bubble->height());
        bubble->SetupControls();
        if (bubble->width() > maxW) {
            bubble->resize(maxW, bubble->height());
            bubble->SetupControls();
            // Its height is the wrapped text's at that width; its own fit
            // measures the unwrapped line again.
            bubble->resize(qMin(bubble->width(), maxW), bubble->height());
        }
    }
}

// Rows: two narrow bubbles share one, any other fills a row alone.
QList<QList<TAIAssistantChatOptionPanel *>> TAIAssistantQueryDesignForm::RequestSuggestionRows(int maxW, int g) const
{
    QList<QList<TAIAssistantChatOptionPanel *>> rows;
    for (int i = 0; i < FRequestSuggestionBubbleList.size(); ++i) {
        TAIAssistantChatOptionPanel *a = FRequestSuggestionBubbleList[i];
        TAIAssistantChatOptionPanel *b = i + 1 < FRequestSuggestionBubbleList.size() ? FRequestSuggestionBubbleList[i + 1] : nullptr;
        // Both bubbles must be narrower than half the width and fit together with the gap. For a
        // maxW of 300 and a gap of 8, widths of 120 and 140 share a row at 268; a width of 160
        // stands alone, and its neighbour is tried with the next one.
        if (b && 2 * a->width() < maxW && 2 * b->width() < maxW && a->width() + g + b->width() <= maxW) {
            rows.append(QList<TAIAssistantChatOptionPanel *>{a, b});
            ++i;
        } else {
            rows.append(QList<TAIAssistantChatOptionPanel *>{a});
        }
    }
    return rows;
}

// The title at the top right, the rows under it aligned right, and the mask of what shows.
void TAIAssistantQueryDesignForm::PlaceRequestSuggestionRows(const QList<QList<TAIAssistantChatOptionPanel *>> &rows,
                                                             int contentW, int g)
{
    laRequestSuggestion->move(contentW - laRequestSuggestion->width(), 0);
    int top = laRequestSuggestion->height();
    for (const auto &row : std::as_const(rows)) {
        top += g;
        int right = contentW, h = 0;
        // Goes from the last bubble to the first, because rows are aligned right. With a contentW
        // of 268 and widths of 120 and 140, the second bubble goes to 128 and the first to 0.
        for (int i = int(row.size()) - 1; i >= 0; --i) {
            row[i]->move(right - row[i]->width(), top);
            row[i]->show();
            right -= row[i]->width() + g;
            h = qMax(h, row[i]->height());
        }
        top += h;
    }
    // The panel takes the mouse only where it shows something: between the
    // suggestions the box beneath is clicked.
    QRegion shown(laRequestSuggestion->geometry());
    for (const auto &row : std::as_const(rows))
        for (auto *bubble : row)
            shown += bubble->geometry();
    // The mask uses the panel's own coordinates, as the children's geometry does, and has to be
    // rebuilt whenever they move. Hidden rows are not in it.
    plRequestSuggestion->setMask(shown);
    plRequestSuggestion->raise();
}


void TAIAssistantQueryDesignForm::RequestSuggestionClick(TAIAssistantChatOptionPanel *ABubble)
{
    // Filling the box raises textChanged, and through meRequestChange the panel disappears because
    // the box is no longer empty. The caret then goes to the end, so the user can go on typing
    // after the suggestion.
    meRequest->setPlainText(ABubble->Text2.isEmpty() ? ABubble->Text : ABubble->Text2);
    meRequest->moveCursor(QTextCursor::End);
    if (meRequest->isVisible())
        meRequest->setFocus();
}
