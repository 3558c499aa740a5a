/*
 * Lets the user edit a projection: a choice between including and excluding fields above a list of
 * rows, with a strip of move and apply buttons below. PrepareShow fills the list and the choices
 * from a projection handle; later edits arrive in ProjectionListChanged, which marks them pending
 * and tells the owner. Apply writes them back through SaveProjections, then calls the owner's
 * handler and clears the mark. The connection type lives in the list and steers SetFieldList, so
 * it has to be set before the fields are.
 */
#include "ProjectionEditorFrame.h"

#include "CMProjections.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "SortEditorFrame.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace editorframes;
using namespace libkorInterface;

TProjectionNestedListFrame::TProjectionNestedListFrame(QWidget *AOwner) : QWidget(AOwner)
{
    resize(320, 240);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPanelTop = new QWidget(this);
    FPanelTop->setFixedHeight(30);
    FillColor(FPanelTop, clWindow);
    auto *top = new QHBoxLayout(FPanelTop);
    top->setContentsMargins(14, 3, 0, 0);
    top->setSpacing(0);
    FrbInclude = new QRadioButton(FPanelTop);
    FrbInclude->setText(Localization::rsProjectionInclude);
    FlaSeparator = new TLabel(FPanelTop);
    FlaSeparator->setText(QStringLiteral("|"));
    FlaSeparator->setAlignment(Qt::AlignCenter);
    FlaSeparator->setFixedWidth(20);
    FrbExclude = new QRadioButton(FPanelTop);
    FrbExclude->setText(Localization::rsProjectionExclude);
    FcbExcludeUnderScoreID = new TCheckBox(FPanelTop);
    FcbExcludeUnderScoreID->setText(Localization::rsProjectionExcludeId);
    // Stays hidden until SetConnType gets ccMONGODB.
    FcbExcludeUnderScoreID->hide();
    top->addWidget(FrbInclude);
    top->addWidget(FlaSeparator);
    top->addWidget(FrbExclude);
    top->addSpacing(50);
    top->addWidget(FcbExcludeUnderScoreID);
    top->addStretch(1);
    layout->addWidget(FPanelTop);

    FProjectionNestedList = new TProjectionNestedList(this);
    FProjectionNestedList->SetParentFrame(this);
    FProjectionNestedList->OnNestedListChanged = [this](QObject *) { ProjectionListChanged(); };
    layout->addWidget(FProjectionNestedList, 1);
    // Has to run before the connects below, which use the buttons passed to it here.
    BuildBottomStrip(this, FPanelBottom, FbtMoveUp, FbtMoveDown, FPanelApply, FbtApply, FPanelCriteriaEdited,
                     FlaCriteriaEdited, FApplyButton);
    layout->addWidget(FPanelBottom);
    connect(FbtMoveUp, &QToolButton::clicked, this, [this] { FProjectionNestedList->MoveSelectedNodes(true); });
    connect(FbtMoveDown, &QToolButton::clicked, this, [this] { FProjectionNestedList->MoveSelectedNodes(false); });
    connect(FbtApply, &QToolButton::clicked, this, [this] { Apply(); });
    connect(FApplyButton, &QPushButton::clicked, this, [this] { Apply(); });
    AttachChoiceHandlers(true);
    SetParentFormID(0);
}

// Scales a design length by the control's factor and rounds it: at 1.5, S(26) gives 39.
int TProjectionNestedListFrame::S(int Value) const { return qRound(Value * ControlScaleFactor(this)); }

// Old connections are dropped even when attaching, so calling this twice with true still reports a
// click once.
void TProjectionNestedListFrame::AttachChoiceHandlers(bool Attach)
{
    for (const QMetaObject::Connection &connection : FChoiceConnections)
        disconnect(connection);
    FChoiceConnections.clear();
    if (!Attach)
        return;
    // Clicks only: setting the choices in code reports nothing.
    FChoiceConnections.append(connect(FrbInclude, &QRadioButton::clicked, this, [this] { ProjectionListChanged(); }));
    FChoiceConnections.append(connect(FrbExclude, &QRadioButton::clicked, this, [this] { ProjectionListChanged(); }));
    FChoiceConnections.append(
        connect(FcbExcludeUnderScoreID, &QCheckBox::clicked, this, [this] { ProjectionListChanged(); }));
}

void TProjectionNestedListFrame::SetParentFormID(quint32 Value)
{
    FParentFormID = Value;
    // The rows read it through the list's frame.
    setProperty("ParentFormID", Value);
}

void TProjectionNestedListFrame::SetProjectionMode(TProjectionMode Value)
{
    if (Value == FProjectionMode)
        return;
    FProjectionMode = Value;
    UpdateApplyPanel();
}

void TProjectionNestedListFrame::SetAlwaysApply(bool Value)
{
    if (Value == FAlwaysApply)
        return;
    FAlwaysApply = Value;
    UpdateApplyPanel();
}

void TProjectionNestedListFrame::SetPendingChanges(bool Value)
{
    if (Value == FPendingChanges)
        return;
    FPendingChanges = Value;
    UpdateApplyPanel();
}

// Refreshes the apply panel because its state depends on whether a handler is set at all.
void TProjectionNestedListFrame::SetOnApply(TNotifyEvent Value)
{
    FOnApply = std::move(Value);
    UpdateApplyPanel();
}

// Affects later SetFieldList calls only; fields already in the list are neither filtered nor
// sorted again.
void TProjectionNestedListFrame::SetConnType(TCCConnType Value)
{
    FProjectionNestedList->ConnType = Value;
    FcbExcludeUnderScoreID->setVisible(Value == ccMONGODB);
}

// Collects again before asking, so the answer does not rest on an earlier collection.
bool TProjectionNestedListFrame::Projected()
{
    FProjectionNestedList->CollectProjectedFields();
    return FProjectionNestedList->IsProjected();
}

void TProjectionNestedListFrame::ProjectionListChanged()
{
    // Marked before the event, so the owner's handler already finds the change pending.
    SetPendingChanges(true);
    if (OnProjectionFrameChanged)
        OnProjectionFrameChanged(this);
}

void TProjectionNestedListFrame::UpdateApplyPanel()
{
    // The namespace is needed: inside this method the plain name would find the method itself.
    editorframes::UpdateApplyPanel(this, bool(FOnApply), FProjectionMode == pmCharts, FPendingChanges, FAlwaysApply,
                                   FPanelApply, FbtApply, FApplyButton, FPanelCriteriaEdited);
}

// Merges names into the list's fields and skips those already there: a, b merged with b, c gives
// a, b, c. With ClearExisting the result holds the new names alone.
void TProjectionNestedListFrame::SetFieldList(const TFilterStringList &AStrings, bool ClearExisting)
{
    TFilterStringList &fields = FProjectionNestedList->FieldList();
    if (ClearExisting)
        fields.Clear();
    const bool mongo = FProjectionNestedList->ConnType == ccMONGODB;
    for (int i = 0; i < AStrings.Count(); ++i) {
        // For MongoDB this field is not offered as a row; the check box in the top panel covers
        // it.
        if (mongo && AStrings.Names[i] == QLatin1String("_id"))
            continue;
        if (fields.IndexOf(AStrings.Names[i]) < 0)
            fields.AddObject(AStrings.Names[i], AStrings.Objects[i]);
    }
    // Other connection types keep the order in which the names came.
    if (mongo)
        fields.Sort();
}

void TProjectionNestedListFrame::PrepareShow(void *ProjectionHandle)
{
    LoadStripGlyphs(this, FbtMoveUp, FbtMoveDown, FbtApply);
    FPanelTop->setFixedHeight(S(26));
    FPanelTop->layout()->setContentsMargins(S(14), S(3), 0, 0);
    FlaSeparator->setFixedWidth(S(20));
    // The width follows the text in the current font, plus room for the indicator: a text of 60
    // pixels gets 80 at scale 1.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(FrbInclude),
                                    static_cast<QAbstractButton *>(FrbExclude),
                                    static_cast<QAbstractButton *>(FcbExcludeUnderScoreID)})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + S(20));
    LayoutStrip(this, FPanelBottom, FbtMoveUp, FbtMoveDown, FPanelApply, FPanelCriteriaEdited, FlaCriteriaEdited);
    UpdateApplyPanel();
    // The list keeps the handle, and SaveProjections takes it from there later.
    FProjectionNestedList->ProjectionHandle = ProjectionHandle;
    FProjectionNestedList->LoadListData();

    AttachChoiceHandlers(false);
    // Reconnects the handlers on every way out of the method, an exception included.
    struct Reattach {
        TProjectionNestedListFrame *frame;
        ~Reattach() { frame->AttachChoiceHandlers(true); }
    } reattach{this};
    if (ProjectionHandle) {
        TCMProjections projections;
        projections.FCCHandle = ProjectionHandle;
        // Declared after projections, so it is destroyed first, while that object still exists.
        TCMAccessBracket bracket(projections, TCMAccessBracket::Read);
        const TCMProjectionType type = projections.GetProjectionType();
        // Radio buttons under one parent exclude each other, and Qt ignores unchecking the checked
        // one. Going from include to exclude, this line changes nothing and the next one switches
        // both. A type that is neither leaves the choice as it was.
        FrbInclude->setChecked(type == ProjectionTypeInclude);
        FrbExclude->setChecked(type == ProjectionTypeExclude);
        FcbExcludeUnderScoreID->setChecked(projections.ExcludeUnderScoreID());
    } else {
        FrbInclude->setChecked(true);
        FrbExclude->setChecked(false);
        FcbExcludeUnderScoreID->setChecked(false);
    }
}

// Stores the choices and then the rows. Without a handle the choices are skipped, but the list is
// still asked to save.
void TProjectionNestedListFrame::SaveProjections(bool MarkFieldsProjected)
{
    if (void *handle = FProjectionNestedList->ProjectionHandle) {
        TCMProjections projections;
        projections.FCCHandle = handle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
        // With neither button checked the stored type stays untouched.
        if (FrbInclude->isChecked())
            projections.SetProjectionType(ProjectionTypeInclude);
        else if (FrbExclude->isChecked())
            projections.SetProjectionType(ProjectionTypeExclude);
        // Written for every connection type; a hidden box passes on the state it last had.
        projections.setExcludeUnderScoreID(FcbExcludeUnderScoreID->isChecked());
    }
    // The bracket above has ended with its block, so the list saves outside it.
    FProjectionNestedList->SaveListData();
    if (MarkFieldsProjected)
        FProjectionNestedList->CollectProjectedFields();
}

// Does nothing without pending changes unless FAlwaysApply is set. Saving comes before the
// handler, so the handler can read the stored projection.
void TProjectionNestedListFrame::Apply()
{
    if (!FPendingChanges && !FAlwaysApply)
        return;
    SaveProjections(true);
    if (FOnApply)
        FOnApply(this);
    // Comes last, so a change reported while the handler runs is cleared as well.
    SetPendingChanges(false);
}

// The list is themed in every case, the frame's own panels only under the dark theme.
void TProjectionNestedListFrame::ApplyTheme()
{
    FProjectionNestedList->ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme != themeDark)
        return;
    ApplyDarkThemeToControl(this);
    FApplyButton->setEnabled(false);
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(FProjectionNestedList),
                            static_cast<QWidget *>(FProjectionNestedList->ContentPanel()), FPanelTop, FPanelBottom,
                            FPanelApply, FPanelCriteriaEdited})
        FillColor(widget, 0x282828);
    SetControlFontColor(FlaCriteriaEdited, clBtnShadow);
}

void TProjectionNestedListFrame::SetEnabled(bool Value) { SetEnabledCounted(this, FDisableCount, Value); }

// Passes wheel turns that reach the frame itself, such as those over the top panel, on to the
// list.
void TProjectionNestedListFrame::wheelEvent(QWheelEvent *event) { ScrollOneLine(FProjectionNestedList, event); }
