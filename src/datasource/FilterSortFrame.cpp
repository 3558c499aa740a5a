/*
 * Hosts a filter list, a sort row, a records row and an Apply bar in one widget, and tracks
 * whether the criteria on show still wait to be applied. Edits reported by the list set a pending
 * flag and show the edited mark; Apply hands over filter and sorts, calls the owner's refresh
 * callback and clears the flags. Folding and unfolding set the fixed height of the parent widget,
 * computed from the visible parts and the remembered filter height. SetupControls reads the
 * support flags and PrepareShow the handles, so the owner must set those before the calls.
 */
#include "FilterSortFrame.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

// Reads the option on each call, so a color routine run after a theme change picks up the new
// theme.
bool darkTheme() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// The height of the filter part when the frame is first expanded.
constexpr int DefaultFilterHeight = 120;

} // namespace

TFilterSortFrame::TFilterSortFrame(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FilterSortFrame"));
    CreateLayoutPanels();
    FFilterNestedListFrame = new TFilterNestedListFrame(FPanelFilter);
    FPanelFilter->layout()->addWidget(FFilterNestedListFrame);
    CreateSortPart();
    CreateSortMemo();

    FPanelBottom = new QWidget(FPanelClient);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    FPanelBottom->setFocusPolicy(Qt::ClickFocus);
    // The Apply button and the edited mark stand at places of their own
    // (PlaceApplyBar), not in a row.
    FApplyButton = new QPushButton(FPanelBottom);
    FApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    FApplyButton->installEventFilter(this);
    FPanelCriteriaEdited = new QWidget(FPanelBottom);
    FPanelCriteriaEdited->setObjectName(QStringLiteral("PanelCriteriaEdited"));
    FlaCriteriaEdited = new QLabel(Localization::rsFilterCriteriaEdited, FPanelCriteriaEdited);
    FlaCriteriaEdited->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FPanelCriteriaEdited->hide();
    ApplyApplyBarColors();
    ArrangePanels();

    // The frame shows its own edited mark and Apply bar; the list keeps only
    // its up and down buttons.
    FFilterNestedListFrame->OnFilterFrameChanged = [this](QObject *) { HandleCriteriaChanged(); };
    FFilterNestedListFrame->OnCollapseClick = [this](QObject *) { HandleCollapseClick(); };
    FFilterNestedListFrame->OnToggleEditMode = [this](bool isTextMode) { ToggleEditMode(isTextMode); };
    FFilterNestedListFrame->OnlyUpDown = true;
    FFilterNestedListFrame->SetAlwaysApply(true);
    FFilterNestedListFrame->PanelCriteriaEdited()->hide();
    // The click callback runs before Apply, so its handler still sees the pending flags set and
    // the criteria not yet saved. Ctrl+R goes straight to Apply and does not fire this callback.
    connect(FApplyButton, &QPushButton::clicked, this, [this] {
        if (OnFrameApplyButtonClick)
            OnFrameApplyButtonClick(this);
        Apply(true);
    });
    SetLocalization();
    // Comes last because it measures the caption and then places the edited mark, so the button,
    // the label and their texts must exist by now.
    UpdateApplyButton();
}

void TFilterSortFrame::SetParentFormID(quint32 Value)
{
    FParentFormID = Value;
    FFilterNestedListFrame->ParentFormID = Value;
}

// Set this before SetFieldList, which reads FConnType to decide whether the field names are
// sorted.
void TFilterSortFrame::SetConnType(TCCConnType Value)
{
    FConnType = Value;
    FFilterNestedListFrame->SetConnType(Value);
}

void TFilterSortFrame::SetAllowCustomFieldName(bool Value)
{
    FAllowCustomFieldName = Value;
    FFilterNestedListFrame->SetAllowCustomFieldName(Value);
}

void TFilterSortFrame::SetUseCustomApplyCaption(bool Value)
{
    FUseCustomApplyCaption = Value;
    UpdateApplyButton();
}

void TFilterSortFrame::SetCustomApplyCaption(const QString &Value)
{
    FCustomApplyCaption = Value;
    UpdateApplyButton();
}

// Applies the owner's options, the scaled sizes and the interface font. The steps at the end
// depend on the earlier ones: the button width follows the font, and the panel update follows the
// heights.
void TFilterSortFrame::SetupControls()
{
    // The filter's title bar holds its fold button, and its mode toggle
    // where text mode is offered.
    if (CanCollapse || FSupportTextMode)
        FFilterNestedListFrame->EnableFilterTitle(CanCollapse);
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont)) {
        FApplyButton->setFont(*font);
        FlaCriteriaEdited->setFont(*font);
    }
    // NonFilterHeight reads these fixed heights back through maximumHeight, so a part without a
    // fixed height would add Qt's huge default maximum to the frame's height.
    FPanelBottom->setFixedHeight(ScaledValue(40));
    FPanelRecords->setFixedHeight(ScaledValue(39));
    FPanelSort->setFixedHeight(ScaledValue(39));
    FSortMetricFrame->SetCollectionItemWidth(ScaledValue(50));
    FSortMetricFrame->SetCollectionItemMaxWidth(ScaledValue(450));
    FSortMetricFrame->SetCollectionItemHeight(ScaledValue(22));
    FSortMetricFrame->SetCollectionInvisiblePadding(0);
    FSortMetricFrame->SetCollectionItemSpacing(ScaledValue(10));
    FSortMetricFrame->SetCollectionItemPadding(
        QMargins(ScaledValue(10), ScaledValue(6), ScaledValue(10), ScaledValue(6)));
    FSortMetricFrame->PrepareShow();
    // With sorting on, the list's clear command is routed to the frame, so that it clears the
    // sorts together with the filters.
    if (SupportSort)
        FFilterNestedListFrame->SetClearFilterSort([this](QObject *) { ClearAllFiltersAndSorts(); });
    SetupSortMemo();
    FFilterNestedListFrame->SetupControls();
    UpdateApplyButton();
    UpdatePanels();
    UpdateCriteriaEdited();
}

// Loads the criteria from the handles into the controls. Without a sort handle the present sort
// items stay as they are.
void TFilterSortFrame::PrepareShow()
{
    FFilterNestedListFrame->PrepareShow(FilterHandle);
    if (SortHandle)
        LoadSortItems(SortHandle);
    RebuildPills({});
    // Reset after loading, so a change reported while the controls were being filled does not
    // leave the frame marked as edited.
    FPendingChanges = false;
    FRecordsPendingChanges = false;
    FFilterNestedListFrame->SetPendingChanges(false);
    // An apply error is kept while a filter or sort is still there, since it may concern those
    // criteria; with neither left it has no subject.
    if (!IsFiltered() && !IsSorted())
        FApplyErrored = false;
    UpdatePanels();
    UpdateCriteriaEdited();
}

// Colors are set for the dark theme only; in any other theme the widgets are left untouched.
void TFilterSortFrame::ApplyTheme()
{
    if (!darkTheme())
        return;
    // The cast gives the braced list a single element type, which the loop needs to deduce it; the
    // list of text widgets below names its type instead.
    for (QWidget *panel : {static_cast<QWidget *>(this), FPanelLeft, FPanelClient, FPanelFilter, FPanelSort,
                           FPanelSortTitle, FPanelIntegratedSortText, FPanelToggleSortEditMode, FPanelRecords,
                           FPanelBottom, FPanelCriteriaEdited, FPanelVerticalFilterSort, FPanelVerticalFilter,
                           FPanelVerticalBorder, FPanelVerticalSort, FEEPanel})
        SetControlColor(panel, 0x282828);
    for (QWidget *line : {FPanelFilterBorder, FPanelSortBorder, FPanelVerticalBorderLine})
        SetControlColor(line, 0x505050);
    ApplyApplyBarColors();
    for (QWidget *text : std::initializer_list<QWidget *>{FlaSortTitle, FlaRecordsTitle, FrbSortBuilderMode,
                                                          FrbSortTextMode})
        SetControlFontColor(text, 0xDCDCDC);
    FFilterNestedListFrame->ApplyTheme();
}

void TFilterSortFrame::ApplyApplyBarColors()
{
    // The same blue button in both themes, its text in the window colour
    // (white on the dark theme's dark windows too); the edited mark grey.
    const QString text = darkTheme() ? QStringLiteral("white") : ColorToQColor(clWindow).name();
    FApplyButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(65, 155, 249); color: %1; border: 0; } "
                                               "QPushButton:pressed { background: rgb(61, 165, 221); }")
                                    .arg(text));
    SetControlFontColor(FlaCriteriaEdited, darkTheme() ? 0x808080 : clBtnShadow);
}

void TFilterSortFrame::PlaceApplyBar()
{
    // The button at 11, 6 in a holder 23 wider than itself; the mark at 144
    // unless a long caption reaches past that, 36 high and its text + 16 wide.
    FApplyButton->setGeometry(ScaledValue(11), ScaledValue(6), FApplyButton->width(), ScaledValue(24));
    // At scale 1 a button 80 wide ends its holder at 11 + 80 + 12 = 103, so the mark stays at 144;
    // a button 150 wide gives 173, and the mark moves there.
    const int holderRight = ScaledValue(11) + FApplyButton->width() + ScaledValue(12);
    const int markHeight = ScaledValue(36);
    const int markWidth = FlaCriteriaEdited->fontMetrics().horizontalAdvance(FlaCriteriaEdited->text()) + ScaledValue(16);
    FPanelCriteriaEdited->setGeometry(std::max(ScaledValue(144), holderRight), (ScaledValue(40) - markHeight) / 2,
                                      markWidth, markHeight);
    const int labelHeight = ScaledValue(20);
    FlaCriteriaEdited->setGeometry(0, (markHeight - labelHeight) / 2, markWidth, labelHeight);
}

void TFilterSortFrame::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // Ctrl+R applies wherever the focus is inside the frame's key handling. Alt is excluded
    // because AltGr can arrive as Ctrl+Alt. Key is set to 0 to tell the caller that the stroke is
    // used up.
    if (Key == Qt::Key_R && (Shift & ssCtrl) && !(Shift & ssAlt)) {
        Apply(true);
        Key = 0;
        return;
    }
    if (FFilterNestedListFrame->IsFocused())
        FFilterNestedListFrame->HandleKeyDown(Sender, Key, Shift);
}

// The filter and sorts are handed over before the refresh callback, so the owner reloads with the
// new criteria. The flags are cleared after it, so the callback still sees them set, and the
// status callback comes last to report the settled state.
void TFilterSortFrame::Apply(bool needRefreshTable)
{
    if (SupportFilter)
        FFilterNestedListFrame->Apply(false);
    if (SupportSort)
        SaveSortItems();
    if (needRefreshTable && OnFrameItemApply)
        OnFrameItemApply(this);
    FPendingChanges = false;
    FRecordsPendingChanges = false;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

// Hands over the filter alone: it does not check SupportFilter, save the sorts, request a refresh
// or clear the frame's pending flags itself.
void TFilterSortFrame::ApplyFilter() { FFilterNestedListFrame->Apply(false); }

// The list receives just the names passed in, while FFieldList gathers them over several calls
// unless ClearExisting is set. A name already there is skipped and keeps its first object.
void TFilterSortFrame::SetFieldList(const TFilterStringList &AStrings, bool ClearExisting)
{
    if (ClearExisting)
        FFieldList.Clear();
    FFilterNestedListFrame->SetFieldNameList(AStrings, FConnType != ccMONGODB);
    for (int i = 0; i < AStrings.Count(); ++i)
        if (!FFieldList.Names.contains(AStrings.Names[i]))
            FFieldList.AddObject(AStrings.Names[i], AStrings.Objects[i]);
    if (FConnType == ccMONGODB)
        FFieldList.Sort();
}

bool TFilterSortFrame::IsFiltered() const { return FFilterNestedListFrame->Filtered(); }

// The owner's callback, when set, decides alone. Otherwise text mode counts a script that is more
// than white space, and builder mode counts any sort item.
bool TFilterSortFrame::IsSorted() const
{
    if (OnGetSorted)
        return OnGetSorted();
    return FIsTextMode ? !SortsScript().trimmed().isEmpty() : !FSortItemList.isEmpty();
}

bool TFilterSortFrame::isCustomFiltered() const
{
    return !FFilterNestedListFrame->FirstCustomFilterExpression().isEmpty();
}

bool TFilterSortFrame::IsFieldFiltered(const QString &FieldName) const
{
    return FFilterNestedListFrame->IsFieldFiltered(FieldName);
}

bool TFilterSortFrame::IsFieldFilteredAndApplied(const QString &FieldName) const
{
    return FFilterNestedListFrame->IsFieldFilteredAndApplied(FieldName);
}

bool TFilterSortFrame::IsFocused() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return FFilterNestedListFrame->IsFocused();
    // isAncestorOf does not cross a window border, so focus in a separate window opened from one
    // of these parts is not counted here.
    for (const QWidget *part : {static_cast<const QWidget *>(FSortMetricFrame), static_cast<const QWidget *>(FPanelBottom),
                                static_cast<const QWidget *>(FPanelRecords)})
        if (focus == part || part->isAncestorOf(focus))
            return true;
    return FFilterNestedListFrame->IsFocused();
}

void TFilterSortFrame::SetShowApplyHint(bool Value) { FShowApplyHint = Value; }

void TFilterSortFrame::SetFilterIconImageName(const QString &Value)
{
    QImage image;
    LoadImageFromResourceName(this, &image, Value, false, true);
    // A picture that could not be loaded leaves the previous icon in place.
    if (!image.isNull())
        FFilterNestedListFrame->FilterIcon()->SetPngImage(&image);
    FFilterNestedListFrame->FilterIcon()->update();
}

void TFilterSortFrame::SetApplyErrored(bool Value)
{
    FApplyErrored = Value;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

// A new edit drops the earlier apply error, as that error belonged to criteria that have now
// changed. The flags are set before the mark and the status callback, which both show the new
// state.
void TFilterSortFrame::HandleCriteriaChanged()
{
    FApplyErrored = false;
    FPendingChanges = true;
    FFilterSortBuilderModified = true;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

void TFilterSortFrame::HandleCollapseClick()
{
    // The conditional is used for its calls, not its value. OnCollapse then fires for folding and
    // unfolding alike, after the height has changed.
    FFilterNestedListFrame->IsCollapsed ? Expand() : Collapse();
    if (OnCollapse)
        OnCollapse(this);
}

void TFilterSortFrame::Collapse()
{
    // The height must be taken before the fold changes the layout. A second Collapse in a row
    // skips this, so the folded height never replaces the remembered one.
    if (!FFilterNestedListFrame->IsCollapsed && FPanelFilter->height() > 0)
        FFilterPanelHeight = FPanelFilter->height();
    FFilterNestedListFrame->IsCollapsed = true;
    FPanelBottom->hide();
    UpdateFrameHeight();
}

void TFilterSortFrame::Expand()
{
    FFilterNestedListFrame->IsCollapsed = false;
    // Shown before the height update, because NonFilterHeight counts only the parts that are
    // visible.
    FPanelBottom->show();
    UpdateFrameHeight();
}

int TFilterSortFrame::NonFilterHeight() const
{
    // isVisibleTo ignores whether the frame itself is on screen, so the sum is also right before
    // the first show; hidden parts count as 0.
    const auto shown = [this](const QWidget *part) { return part->isVisibleTo(this) ? part->maximumHeight() : 0; };
    if (FVerticalFilterSort)
        return shown(FPanelBottom) + shown(FPanelRecords) + shown(FPanelSortBorder);
    return shown(FPanelBottom) + shown(FPanelSortTitle) + shown(FPanelSort) + shown(FPanelFilterBorder) +
           shown(FPanelRecords) + shown(FPanelSortBorder);
}

void TFilterSortFrame::RememberFilterHeight()
{
    // Only a laid-out, unfolded filter has a height worth keeping.
    QWidget *host = parentWidget();
    if (!host || !isVisible() || FIsTabbed || (CanCollapse && FFilterNestedListFrame->IsCollapsed))
        return;
    // With a parent 300 high and 120 taken by the other parts, 180 is remembered. Zero or less
    // means the parent is too small to tell, and the old height stays.
    const int filter = host->height() - NonFilterHeight();
    if (filter > 0)
        FFilterPanelHeight = filter;
}

// Sets the parent's height, not the frame's own. In a tab the parent is left alone.
void TFilterSortFrame::UpdateFrameHeight()
{
    QWidget *host = parentWidget();
    if (!host || FIsTabbed)
        return;
    int height = FFilterNestedListFrame->ObtainPanelTopHeight();
    if (!CanCollapse || !FFilterNestedListFrame->IsCollapsed) {
        // Without a remembered height the scaled default is used: at scale 1, 120 plus 80 of other
        // parts makes 200.
        const int filter = FFilterPanelHeight > 0 ? FFilterPanelHeight : ScaledValue(DefaultFilterHeight);
        const bool filterShown = FVerticalFilterSort || FPanelFilter->isVisibleTo(this);
        height = NonFilterHeight() + (filterShown ? filter : 0);
    }
    host->setFixedHeight(height);
}

// The list's own default plus the Apply bar, then 39 and a 1 pixel line for each visible row. At
// scale 1 a list of 100 with both rows gives 100 + 40 + 40 + 40 = 220.
int TFilterSortFrame::ObtainDefaultHeight()
{
    int height = FFilterNestedListFrame->ObtainDefaultHeight() + ScaledValue(40);
    if (FPanelSort->isVisibleTo(this))
        height += ScaledValue(39) + 1;
    if (FPanelRecords->isVisibleTo(this))
        height += ScaledValue(39) + 1;
    return height;
}

void TFilterSortFrame::UpdateCriteriaEdited()
{
    // Pending record changes count only where the records part is supported.
    FPanelCriteriaEdited->setVisible(FPendingChanges || (SupportRecords && FRecordsPendingChanges));
    FFilterNestedListFrame->UpdateUpDownVisibility();
}

void TFilterSortFrame::UpdateApplyButton()
{
    const QString caption = FUseCustomApplyCaption ? FCustomApplyCaption : Localization::rsFilterSortApply;
    FApplyButton->setText(caption);
    QString plain = caption;
    // Strips the shortcut marks but keeps escaped ampersands: "&Save && Go" has its pair parked as
    // a control character, loses the single mark, then gets one ampersand back as "Save & Go". The
    // hint and width use this text, as the button draws it.
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    plain.replace(QChar(1), QLatin1Char('&'));
    FApplyButton->setToolTip(plain + QStringLiteral(" (Ctrl+R)"));
    FApplyButton->setFixedWidth(FApplyButton->fontMetrics().horizontalAdvance(plain) + 34);
    // Must follow the width change, since the place of the edited mark is derived from the
    // button's width.
    PlaceApplyBar();
}

void TFilterSortFrame::FireStatusChanged()
{
    if (OnFrameStatusChanged)
        OnFrameStatusChanged(this);
}
