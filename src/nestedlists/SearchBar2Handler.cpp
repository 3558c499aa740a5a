/*
 * Holds the behaviour that handlers of the search bar share, whatever they search. The constructor
 * puts the handler into the frame and binds the frame's hooks to it; the destructor takes back
 * just what still points to it. SearchNext and SearchPrevious pass through the virtual DoSearch
 * and may then record the text, while the outcome reaches the bar separately through
 * UpdateFindControls. The show and close methods keep three things in step: the visibility of the
 * replace row, its check box and the bar's fixed height.
 */
#include "SearchBar2Handler.h"

#include "Localization.h"
#include "SearchBar2Frame.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// A null frame gives a handler without a bar. Focused, Showing, ShowingReplace and InitControls
// allow for that; the option getters and the show and close methods need a frame.
TSearchBar2Handler::TSearchBar2Handler(TSearchBar2Frame *frame) : FSearchBar2Frame(frame)
{
    if (!frame)
        return;
    frame->SetHandlerDirectly(this);
    frame->UpdateLayout();
    BindHooks(true);
    // The descendants finish their own fields first and then run their
    // InitControls; the base's part runs here.
    TSearchBar2Handler::InitControls();
}

// The hooks hold a bare pointer to this handler, so they must not outlive it. Each mark is
// compared first because a later handler may have taken the frame over, and its hooks have to
// stay.
TSearchBar2Handler::~TSearchBar2Handler()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!frame)
        return;
    if (frame->SearchBar2Handler() == this)
        frame->SetHandlerDirectly(nullptr);
    // The find box can still fire (its focus leaving as the window closes).
    if (frame->HooksOwner == this) {
        for (TSearchBar2Frame::TNotifyEvent *hook :
             {&frame->CbFindOnSelect, &frame->CbFindOnSelectItem, &frame->MiHighlightAllOnClick,
              &frame->MiFindDataOnClick, &frame->MiFindColumnOnClick})
            *hook = nullptr;
        frame->HooksOwner = nullptr;
    }
    // Tested apart from the other hooks: after another handler calls BindHooks(false), this one
    // still owns the clear hook although HooksOwner has changed.
    if (frame->ClearHookOwner == this) {
        frame->CbFindOnClearAllItems = nullptr;
        frame->ClearHookOwner = nullptr;
    }
}

// Overwrites whatever was bound before, so the last handler to call it owns the hooks. The lambdas
// call virtual methods at event time, which lets a descendant's overrides run even though the base
// constructor did the binding.
void TSearchBar2Handler::BindHooks(bool clearHookToo)
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    frame->HooksOwner = this;
    frame->CbFindOnSelect = [this](QObject *sender) { HandleCbFindSelect(sender); };
    frame->CbFindOnSelectItem = [this](QObject *sender) { HandleCbFindSelectItem(sender); };
    if (clearHookToo) {
        frame->ClearHookOwner = this;
        frame->CbFindOnClearAllItems = [this](QObject *sender) { HandleCbFindClearAllItems(sender); };
    }
    frame->MiHighlightAllOnClick = [this](QObject *sender) { HandleHighlightAllClick(sender); };
    frame->MiFindDataOnClick = [this](QObject *sender) { HandleFindDataClick(sender); };
    frame->MiFindColumnOnClick = [this](QObject *sender) { HandleFindColumnClick(sender); };
}

bool TSearchBar2Handler::Focused() const { return FSearchBar2Frame && FSearchBar2Frame->Focused(); }
// isHidden looks at the bar's own state, so a bar inside a window that is itself not visible still
// counts as showing.
bool TSearchBar2Handler::Showing() const { return FSearchBar2Frame && !FSearchBar2Frame->isHidden(); }
bool TSearchBar2Handler::ShowingReplace() const
{
    return FAllowReplace && FSearchBar2Frame && !FSearchBar2Frame->PanelReplace->isHidden();
}

bool TSearchBar2Handler::FindDataChecked() const { return FSearchBar2Frame->miFindData->isChecked(); }
bool TSearchBar2Handler::FindColumnChecked() const { return FSearchBar2Frame->miFindColumn->isChecked(); }
bool TSearchBar2Handler::HighlightAllChecked() const { return FSearchBar2Frame->miHighlightAll->isChecked(); }
bool TSearchBar2Handler::IncrementalSearchChecked() const
{
    return FSearchBar2Frame->miIncrementalSearch->isChecked();
}
bool TSearchBar2Handler::MatchCaseChecked() const { return FSearchBar2Frame->miMatchCase->isChecked(); }
bool TSearchBar2Handler::RegexChecked() const { return FSearchBar2Frame->miRegex->isChecked(); }
bool TSearchBar2Handler::WholeWordChecked() const { return FSearchBar2Frame->miWholeWord->isChecked(); }
// Reads cbFind through the frame at each call, because the frame can swap the box for another one.
QString TSearchBar2Handler::FindText() const { return FSearchBar2Frame->cbFind->currentText(); }
QString TSearchBar2Handler::ReplaceText() const { return FSearchBar2Frame->edReplace->text(); }

void TSearchBar2Handler::SetAllowReplace(bool value)
{
    FAllowReplace = value;
    FSearchBar2Frame->ckReplace->setVisible(value);
    FSearchBar2Frame->laMessage->setVisible(value);
    if (!value)
        CloseReplace();
}

void TSearchBar2Handler::DisableControls() { FSearchBar2Frame->EnableDisableControls(false); }

// The last result is read back from the warning label: UpdateFindControls leaves its text empty
// after a hit and fills it after a miss. The frame is enabled first so that the buttons can then
// be set from the text.
void TSearchBar2Handler::EnableControls()
{
    FSearchBar2Frame->EnableDisableControls(true);
    UpdateFindControls(FSearchBar2Frame->laWarning->text().isEmpty());
}

void TSearchBar2Handler::InitControls()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!frame)
        return;
    frame->miIncrementalSearch->setChecked(true);
    frame->miHighlightAll->setChecked(true);
    frame->btFindPrev->setEnabled(false);
    frame->btFindNext->setEnabled(false);
    frame->laWarning->clear();
    frame->PanelReplace->hide();
    frame->btReplace->setEnabled(false);
    frame->btReplaceAll->setEnabled(false);
}

// Does nothing while the whole frame is disabled, so a caller that disabled it must enable it
// before reporting a result. Text without a hit keeps previous and next usable but disables both
// replace buttons; empty text disables all four.
void TSearchBar2Handler::UpdateFindControls(bool found)
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!frame->isEnabled())
        return;
    const bool any = !FindText().isEmpty();
    frame->btFindNext->setEnabled(frame->cbFind->isEnabled() && any);
    frame->btFindPrev->setEnabled(frame->cbFind->isEnabled() && any);
    frame->laWarning->setVisible(!found);
    frame->laMessage->setVisible(found);
    frame->laWarning->setText(found ? QString() : Localization::rsSearchBarPhraseNotFound);
    // The colour is chosen again at each call, so a changed theme shows with the next result.
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    QPalette warning = frame->laWarning->palette();
    warning.setColor(QPalette::WindowText, dark ? QColor(0xEE, 0x64, 0x63) : QColor(0xED, 0x1C, 0x24));
    frame->laWarning->setPalette(warning);
    frame->btReplace->setEnabled(found && any);
    frame->btReplaceAll->setEnabled(found && any);
}

void TSearchBar2Handler::HandleCbFindClearAllItems(QObject *)
{
    if (SupportsSearchHistory())
        FSearchHistoryList.clear();
}

// The text is recorded whether or not it was found, since the result is not consulted here. With
// SetFocusToMainControl off, the search leaves no trace in the history.
void TSearchBar2Handler::SearchNext()
{
    DoSearch(true);
    if (SetFocusToMainControl)
        RecordSearchHistory();
}

void TSearchBar2Handler::SearchPrevious()
{
    DoSearch(false);
    if (SetFocusToMainControl)
        RecordSearchHistory();
}

// Keeps the history list and the box's items in the same order, newest first. With [a, b, c] and
// the text "B", the old b leaves both and the list becomes [B, a, c], in the new spelling.
void TSearchBar2Handler::RecordSearchHistory()
{
    if (!SupportsSearchHistory())
        return;
    // Copied before the items change, because removing items or changing the current index can
    // alter the box's edit text.
    const QString text = FindText();
    if (text.isEmpty())
        return;
    TZelmoraComboBox *box = FSearchBar2Frame->cbFind;
    const auto itemIndex = [box](const QString &t) {
        return box->findText(t, Qt::MatchFixedString); // case-insensitive
    };
    int at = -1;
    for (int i = 0; i < FSearchHistoryList.size() && at < 0; ++i)
        if (FSearchHistoryList[i].compare(text, Qt::CaseInsensitive) == 0)
            at = i;
    // Already the newest entry: it keeps its old spelling, so "ABC" searched right after "abc"
    // changes nothing.
    if (at == 0)
        return;
    // The box's own text survives the reshuffle of its items.
    if (at > 0) {
        // The item is looked up by text instead of reusing the list index; an entry that the box
        // does not hold gives -1 and is skipped.
        const int item = itemIndex(FSearchHistoryList[at]);
        if (item >= 0)
            box->removeItem(item);
        box->setCurrentIndex(-1);
        FSearchHistoryList.removeAt(at);
    } else if (FSearchHistoryList.size() >= MaxSearchHistory) {
        // A full history gives up its oldest entry, found by its text.
        const QString oldest = FSearchHistoryList.takeAt(MaxSearchHistory - 1);
        const int item = itemIndex(oldest);
        if (item >= 0)
            box->removeItem(item);
        // With 500 entries, takeAt(499) has left 499 and this loop does not run. It trims a longer
        // list to 499, so that the insert below ends at 500.
        while (FSearchHistoryList.size() >= MaxSearchHistory)
            FSearchHistoryList.removeLast();
    }
    box->insertItem(0, text);
    box->setCurrentIndex(itemIndex(text));
    box->setEditText(text);
    FSearchHistoryList.insert(0, text);
}

// The box's visibility is tested relative to the frame, and the frame's own state separately. The
// text is selected even when the focus cannot move, so the next typing replaces it.
void TSearchBar2Handler::FocusFindBox()
{
    TZelmoraComboBox *box = FSearchBar2Frame->cbFind;
    if (box->isEnabled() && box->isVisibleTo(FSearchBar2Frame) && !FSearchBar2Frame->isHidden())
        box->setFocus();
    if (box->lineEdit())
        box->lineEdit()->selectAll();
}

bool TSearchBar2Handler::ReplaceRowReady()
{
    if (!FAllowReplace)
        return false;
    if (!ShowingReplace()) {
        ShowReplace();
        return false;
    }
    return true;
}

// A hidden bar opens with the find row alone; a bar already open keeps its replace row. Either way
// an old warning is cleared, because the controls are updated as if the last search had succeeded.
void TSearchBar2Handler::ShowFind()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (frame->isHidden()) {
        frame->PanelReplace->hide();
        frame->setFixedHeight(frame->FindRowHeight() + 1);
        frame->show();
        frame->UpdateLayout();
    }
    FocusFindBox();
    UpdateFindControls(true);
}

void TSearchBar2Handler::CloseFind(bool)
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    frame->PanelReplace->hide();
    frame->ckReplace->setChecked(false);
    frame->setFixedHeight(frame->FindRowHeight() + 1);
    frame->hide();
}

// Without the replace permission this amounts to ShowFind. If the row is already open, the focus
// stays where ShowFind put it. Rows of 30 and 28 pixels give a bar of 59.
void TSearchBar2Handler::ShowReplace()
{
    ShowFind();
    TSearchBar2Frame *frame = FSearchBar2Frame;
    if (!FAllowReplace || !frame->PanelReplace->isHidden())
        return;
    frame->PanelReplace->show();
    frame->setFixedHeight(frame->FindRowHeight() + frame->ReplaceRowHeight() + 1);
    if (frame->edReplace->isEnabled())
        frame->edReplace->setFocus();
    frame->edReplace->selectAll();
    frame->ckReplace->setChecked(true);
}

void TSearchBar2Handler::CloseReplace()
{
    TSearchBar2Frame *frame = FSearchBar2Frame;
    frame->PanelReplace->hide();
    frame->ckReplace->setChecked(false);
    frame->setFixedHeight(frame->FindRowHeight() + 1);
    FocusFindBox();
}

// Leaves FReplaceAllMode as it is: a descendant that ends the mode must clear it after this call,
// since the test here reads it.
void TSearchBar2Handler::Apply(bool)
{
    if (FReplaceAllMode)
        FSearchBar2Frame->ShowWarningOrMessage(true, QString());
}

void TSearchBar2Handler::Cancel(bool)
{
    UpdateFindControls(true);
    if (FReplaceAllMode)
        FSearchBar2Frame->ShowWarningOrMessage(true, QString());
    else
        FSearchBar2Frame->EnableDisableControls(true);
}
