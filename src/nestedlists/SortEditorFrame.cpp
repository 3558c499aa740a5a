/*
 * Hosts a list of sort criteria above a strip with move and apply buttons. The free functions in
 * editorframes build, scale and update such a strip from the widgets handed to them, and the frame
 * class keeps the state behind it. An edit in the list marks changes as pending, which updates the
 * apply panel; Apply saves the list, calls the handler and clears the mark. PrepareShow must run
 * before the frame is used, as it scales the strip and loads the list.
 */
#include "SortEditorFrame.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace editorframes {

namespace {
// Rounds to whole pixels: at a factor of 1.5, 23 becomes 34.5 and then 35.
int scaled(const QWidget *w, int v) { return qRound(v * ControlScaleFactor(w)); }
} // namespace

void FillColor(QWidget *Widget, TColor Color)
{
    // A plain child widget normally lets its parent's background show through, so the colour needs
    // this to be painted.
    Widget->setAutoFillBackground(true);
    SetControlColor(Widget, Color);
}

// Creates the strip and returns its widgets through the reference parameters; their Qt parents own
// them. Positions here are unscaled, and LayoutStrip later sets the scaled ones. Icons come from
// LoadStripGlyphs.
void BuildBottomStrip(QWidget *Frame, QWidget *&PanelBottom, QToolButton *&MoveUp, QToolButton *&MoveDown,
                      QWidget *&PanelApply, QToolButton *&ApplyTool, QWidget *&PanelCriteriaEdited,
                      TLabel *&CriteriaEdited, QPushButton *&ApplyButton)
{
    PanelBottom = new QWidget(Frame);
    PanelBottom->setFixedHeight(30);
    FillColor(PanelBottom, clWindow);
    MoveUp = new QToolButton(PanelBottom);
    MoveUp->setAutoRaise(true);
    MoveUp->setGeometry(12, 4, 23, 22);
    MoveUp->setToolTip(Localization::rsListMoveUp);
    MoveDown = new QToolButton(PanelBottom);
    MoveDown->setAutoRaise(true);
    MoveDown->setGeometry(41, 4, 23, 22);
    MoveDown->setToolTip(Localization::rsListMoveDown);
    PanelApply = new QWidget(PanelBottom);
    PanelApply->setGeometry(70, 4, 123, 22);
    FillColor(PanelApply, clWindow);
    // Stays hidden until UpdateApplyPanel is told that there is an apply handler.
    PanelApply->hide();
    auto *applyRow = new QHBoxLayout(PanelApply);
    applyRow->setContentsMargins(0, 0, 0, 0);
    applyRow->setSpacing(0);
    ApplyTool = new QToolButton(PanelApply);
    ApplyTool->setAutoRaise(true);
    ApplyTool->setEnabled(false);
    ApplyTool->setText(Localization::rsListApply);
    ApplyTool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ApplyButton = new QPushButton(PanelApply);
    ApplyButton->setText(Localization::rsListApply);
    // The coloured apply button of the charts mode.
    ApplyButton->setStyleSheet(QStringLiteral("QPushButton{background:rgb(65,155,249);color:white;border:none}"
                                              "QPushButton:pressed{background:rgb(61,165,221)}"));
    ApplyButton->hide();
    ApplyButton->setEnabled(false);
    PanelCriteriaEdited = new QWidget(PanelApply);
    // A provisional width; LayoutStrip replaces it with one measured from the caption.
    PanelCriteriaEdited->setFixedWidth(100);
    auto *editedColumn = new QVBoxLayout(PanelCriteriaEdited);
    editedColumn->setContentsMargins(0, 0, 0, 0);
    CriteriaEdited = new TLabel(PanelCriteriaEdited);
    CriteriaEdited->setText(Localization::rsListCriteriaEdited);
    CriteriaEdited->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    CriteriaEdited->setFont(font);
    SetControlFontColor(CriteriaEdited, clBtnShadow);
    // The stretch takes the spare height and pushes the caption to the bottom.
    editedColumn->addStretch(1);
    editedColumn->addWidget(CriteriaEdited);
    // Both buttons have the same stretch, but UpdateApplyPanel shows only one of them, which then
    // takes all the width left beside the caption.
    applyRow->addWidget(ApplyTool, 1);
    applyRow->addWidget(ApplyButton, 1);
    applyRow->addWidget(PanelCriteriaEdited);
}

void LoadStripGlyphs(QWidget *Frame, QToolButton *MoveUp, QToolButton *MoveDown, QToolButton *ApplyTool)
{
    // The theme is read on each call, so calling this again after a theme change picks the
    // matching icons.
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    LoadImageFromResourceName(Frame, MoveUp, ObtainThemedResourceName(QStringLiteral("BB2_PREVIOUS_RECORD"), dark),
                              false, true);
    LoadImageFromResourceName(Frame, MoveDown, ObtainThemedResourceName(QStringLiteral("BB2_NEXT_RECORD"), dark),
                              false, true);
    LoadImageFromResourceName(Frame, ApplyTool, ObtainThemedResourceName(QStringLiteral("PDBN_POST"), dark), false,
                              true);
}

void LayoutStrip(QWidget *Frame, QWidget *PanelBottom, QToolButton *MoveUp, QToolButton *MoveDown,
                 QWidget *PanelApply, QWidget *PanelCriteriaEdited, TLabel *CriteriaEdited)
{
    PanelBottom->setFixedHeight(scaled(Frame, 30));
    MoveUp->setGeometry(scaled(Frame, 12), scaled(Frame, 4), scaled(Frame, 23), scaled(Frame, 22));
    MoveDown->setGeometry(scaled(Frame, 41), scaled(Frame, 4), scaled(Frame, 23), scaled(Frame, 22));
    // Only the horizontal position is set here. UpdateApplyPanel keeps this x and sets the rest of
    // the geometry.
    PanelApply->move(scaled(Frame, 70), PanelApply->y());
    CriteriaEdited->setFixedHeight(scaled(Frame, 20));
    // Fits the caption in its current font and language: a text 90 pixels wide at a factor of 1
    // gives 106.
    PanelCriteriaEdited->setFixedWidth(CriteriaEdited->fontMetrics().horizontalAdvance(CriteriaEdited->text()) +
                                       scaled(Frame, 16));
}

// Derives the whole look of the apply panel from the flags passed in, so it can be called after
// any change. LayoutStrip should have run first, since the panel's x and the caption width are
// taken from the widgets.
void UpdateApplyPanel(QWidget *Frame, bool HasApply, bool ChartsMode, bool PendingChanges, bool AlwaysApply,
                      QWidget *PanelApply, QToolButton *ApplyTool, QPushButton *ApplyButton,
                      QWidget *PanelCriteriaEdited)
{
    PanelApply->setVisible(HasApply);
    if (!HasApply)
        return;
    ApplyTool->setVisible(!ChartsMode);
    ApplyButton->setVisible(ChartsMode);
    // Both buttons get the same state, so switching the mode never reveals one with an outdated
    // state.
    ApplyTool->setEnabled(PendingChanges || AlwaysApply);
    ApplyButton->setEnabled(PendingChanges || AlwaysApply);
    PanelCriteriaEdited->setVisible(PendingChanges);
    // The caption takes up room only while it is shown.
    const int edited = PendingChanges ? PanelCriteriaEdited->width() : 0;
    if (ChartsMode) {
        const int width = ApplyButton->fontMetrics().horizontalAdvance(ApplyButton->text()) + scaled(Frame, 20);
        PanelApply->setGeometry(PanelApply->x(), scaled(Frame, 6), width + edited, scaled(Frame, 18));
    } else {
        // Sized by hand because the panel is not in a layout. With a text of 30 pixels, a factor
        // of 1 and a caption panel of 106, the width is 60 with no changes pending and 166 with
        // them.
        const int width = ApplyTool->fontMetrics().horizontalAdvance(ApplyTool->text()) + scaled(Frame, 30);
        PanelApply->setGeometry(PanelApply->x(), scaled(Frame, 4), width + edited, scaled(Frame, 22));
    }
}

// Counts nested disable calls so that only the outermost pair changes the frame. Two calls with
// false raise the count to 2; the first true lowers it to 1 and the frame stays disabled, and the
// second enables it. A further true leaves the count at 0.
void SetEnabledCounted(QWidget *Frame, int &DisableCount, bool Value)
{
    // The frame's own flag, not what it shows: a frame disabled while its parent
    // was disabled must stay disabled when the parent comes back.
    const bool ownEnabled = !Frame->testAttribute(Qt::WA_ForceDisabled);
    if (!Value && DisableCount == 0 && ownEnabled)
        Frame->setEnabled(false);
    else if (Value && DisableCount == 1 && !ownEnabled)
        Frame->setEnabled(true);
    // The count changes only after the tests above, which need its value from before this call.
    if (!Value)
        ++DisableCount;
    else if (DisableCount > 0)
        --DisableCount;
}

bool IsSelectAllKey(const QKeyEvent *Event)
{
    // The keypad flag says only where the key sits, so it is dropped before the modifiers are
    // tested.
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    // Alt is excluded because AltGr can arrive as Ctrl+Alt on Windows and then types a character.
    // Shift is not tested, so Ctrl+Shift+A also counts.
    return Event->key() == Qt::Key_A && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
}

// Tells whether a key belongs to the criteria list. Navigation keys, Space and Delete count with
// any modifiers, while A needs Ctrl without Alt.
bool IsCriteriaListKey(const QKeyEvent *Event, bool WithClipboard)
{
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    switch (Event->key()) {
    case Qt::Key_Space:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_A:
        return ctrl;
    case Qt::Key_C:
    case Qt::Key_V:
        // Without clipboard support, Ctrl+C and Ctrl+V are not claimed, and the caller can leave
        // them to others.
        return ctrl && WithClipboard;
    default:
        return false;
    }
}

void ScrollOneLine(TNestedList *List, const QWheelEvent *Event)
{
    // Moves a single step per event however large the delta is: 120 and 240 both go up one step.
    List->verticalScrollBar()->triggerAction(Event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                                         : QAbstractSlider::SliderSingleStepAdd);
}

} // namespace editorframes

using namespace editorframes;

TSortNestedListFrame::TSortNestedListFrame(QWidget *AOwner) : QWidget(AOwner)
{
    resize(320, 240);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FSortNestedList = new TSortNestedList(this);
    FSortNestedList->SetParentFrame(this);
    // Edits in the list reach the frame through this callback, which marks them as pending and
    // passes them on to OnSortFrameChanged.
    FSortNestedList->OnNestedListChanged = [this](QObject *) { SortListChanged(); };
    layout->addWidget(FSortNestedList, 1);
    BuildBottomStrip(this, FPanelBottom, FbtMoveUp, FbtMoveDown, FPanelApply, FbtApply, FPanelCriteriaEdited,
                     FlaCriteriaEdited, FApplyButton);
    layout->addWidget(FPanelBottom);
    connect(FbtMoveUp, &QToolButton::clicked, this, [this] { FSortNestedList->MoveSelectedNodes(true); });
    connect(FbtMoveDown, &QToolButton::clicked, this, [this] { FSortNestedList->MoveSelectedNodes(false); });
    connect(FbtApply, &QToolButton::clicked, this, [this] { Apply(true); });
    connect(FApplyButton, &QPushButton::clicked, this, [this] { Apply(true); });
    // Sets the dynamic property from the start, so a reader finds 0 instead of an invalid value.
    SetParentFormID(0);
}

int TSortNestedListFrame::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

void TSortNestedListFrame::SetParentFormID(quint32 Value)
{
    FParentFormID = Value;
    // The rows read it through the list's frame.
    setProperty("ParentFormID", Value);
}

// The mode chooses which of the two apply buttons is shown; an unchanged value returns early and
// spares the update.
void TSortNestedListFrame::SetSortMode(TSortMode Value)
{
    if (Value == FSortMode)
        return;
    FSortMode = Value;
    UpdateApplyPanel();
}

void TSortNestedListFrame::SetAlwaysApply(bool Value)
{
    if (Value == FAlwaysApply)
        return;
    FAlwaysApply = Value;
    UpdateApplyPanel();
}

void TSortNestedListFrame::SetPendingChanges(bool Value)
{
    if (Value == FPendingChanges)
        return;
    FPendingChanges = Value;
    UpdateApplyPanel();
}

void TSortNestedListFrame::SetOnApply(TSortApplyEvent Value)
{
    FOnApply = std::move(Value);
    // The panel depends on whether a handler exists, so assigning an empty one hides it.
    UpdateApplyPanel();
}

bool TSortNestedListFrame::Sorted()
{
    // Collected afresh before asking, so the answer does not rest on an earlier collection.
    // IsFieldSorted does the same.
    FSortNestedList->CollectSortedFields();
    return FSortNestedList->IsSorted();
}

bool TSortNestedListFrame::IsFieldSorted(const QString &FieldName)
{
    FSortNestedList->CollectSortedFields();
    return FSortNestedList->IsFieldSorted(FieldName);
}

void TSortNestedListFrame::SortListChanged()
{
    // Marked before the event is raised, so a handler that looks at the frame already finds the
    // change pending.
    SetPendingChanges(true);
    if (OnSortFrameChanged)
        OnSortFrameChanged(this);
}

void TSortNestedListFrame::UpdateApplyPanel()
{
    // The qualifier is required: inside the class the plain name finds this member, which hides
    // the free function and takes no arguments.
    editorframes::UpdateApplyPanel(this, bool(FOnApply), FSortMode == smCharts, FPendingChanges, FAlwaysApply,
                                   FPanelApply, FbtApply, FApplyButton, FPanelCriteriaEdited);
}

void TSortNestedListFrame::PrepareShow(void *SortHandle)
{
    LoadStripGlyphs(this, FbtMoveUp, FbtMoveDown, FbtApply);
    // Must come before UpdateApplyPanel, which reads the caption width and the panel position set
    // here.
    LayoutStrip(this, FPanelBottom, FbtMoveUp, FbtMoveDown, FPanelApply, FPanelCriteriaEdited, FlaCriteriaEdited);
    UpdateApplyPanel();
    // The handle has to be in place before LoadListData runs, so that the list loads with the new
    // one.
    FSortNestedList->SortHandle = SortHandle;
    FSortNestedList->LoadListData();
}

// Writes the list back; the sorted fields are collected again only if the caller asks for it, as
// Apply does.
void TSortNestedListFrame::SaveSorts(bool MarkFieldsSorted)
{
    FSortNestedList->SaveListData();
    if (MarkFieldsSorted)
        FSortNestedList->CollectSortedFields();
}

// Does nothing without pending changes unless AlwaysApply is set. The list is saved even when
// there is no handler to call, and needChainApply is only passed on to the handler.
void TSortNestedListFrame::Apply(bool needChainApply)
{
    if (!FPendingChanges && !FAlwaysApply)
        return;
    SaveSorts(true);
    if (FOnApply)
        FOnApply(needChainApply);
    // Cleared last, so the frame still reports pending changes while the handler runs.
    SetPendingChanges(false);
}

void TSortNestedListFrame::SetFieldList(const TFilterStringList &AStrings, bool ClearExisting,
                                        const QStringList *SubInfos)
{
    TFilterStringList &fields = FSortNestedList->FieldList();
    QStringList &subInfos = FSortNestedList->FieldSubInfoList();
    if (ClearExisting) {
        fields.Clear();
        subInfos.clear();
    }
    for (int i = 0; i < AStrings.Count(); ++i) {
        // Skips names already in the list, whether from before or from this call: with a, b, a the
        // last one is dropped.
        if (fields.IndexOf(AStrings.Names[i]) >= 0)
            continue;
        fields.AddObject(AStrings.Names[i], AStrings.Objects[i]);
        // Each added name gets exactly one entry here. The text is empty when SubInfos is null or
        // shorter than the names; i indexes the source lists, not the target.
        subInfos.append(SubInfos && i < SubInfos->size() ? (*SubInfos)[i] : QString());
    }
    if (FSortNestedList->ConnType == libkorInterface::ccMONGODB)
        fields.Sort();
}

void TSortNestedListFrame::ApplyTheme()
{
    FSortNestedList->ApplyTheme();
    // The list themes itself in either case; the colours below are for the dark theme only.
    if (ZelmoraOptions.ZelmoraTheme != themeDark)
        return;
    ApplyDarkThemeToControl(this);
    FApplyButton->setEnabled(false);
    // The casts give the list elements one common type, without which the braces would not
    // compile. Filling comes after the general dark theme call, so this grey is the one that
    // stays.
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(FSortNestedList),
                            static_cast<QWidget *>(FSortNestedList->ContentPanel()), FPanelBottom, FPanelApply,
                            FPanelCriteriaEdited})
        FillColor(widget, 0x282828);
    SetControlFontColor(FlaCriteriaEdited, clBtnShadow);
}

// Calls must come in pairs, since each false needs its own true before the frame is enabled again.
void TSortNestedListFrame::SetEnabled(bool Value) { SetEnabledCounted(this, FDisableCount, Value); }

// Lets the wheel scroll the list from events that reach the frame itself, for example over the
// strip.
void TSortNestedListFrame::wheelEvent(QWheelEvent *event) { ScrollOneLine(FSortNestedList, event); }
