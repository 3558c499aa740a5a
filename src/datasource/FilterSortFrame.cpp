#include "FilterSortFrame.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

bool darkTheme() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

// The height of the filter part when the frame is first expanded.
constexpr int DefaultFilterHeight = 120;

} // namespace

TFilterSortFrame::TFilterSortFrame(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("FilterSortFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FPanelFilter = new QWidget(this);
    FPanelFilter->setObjectName(QStringLiteral("PanelFilter"));
    auto *filterLayout = new QVBoxLayout(FPanelFilter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    FFilterNestedListFrame = new TFilterNestedListFrame(FPanelFilter);
    filterLayout->addWidget(FFilterNestedListFrame);
    layout->addWidget(FPanelFilter, 1);
    FPanelFilterBorder = new QWidget(this);
    FPanelFilterBorder->setObjectName(QStringLiteral("PanelFilterBorder"));
    FPanelFilterBorder->setFixedHeight(1);
    layout->addWidget(FPanelFilterBorder);
    FPanelSort = new QWidget(this);
    FPanelSort->setObjectName(QStringLiteral("PanelSort"));
    FPanelSort->setFixedHeight(39);
    auto *sortLayout = new QVBoxLayout(FPanelSort);
    sortLayout->setContentsMargins(2, 0, 0, 0);
    layout->addWidget(FPanelSort);
    CreateSortPart();

    FPanelBottom = new QWidget(this);
    FPanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    FPanelBottom->setFocusPolicy(Qt::ClickFocus);
    auto *bottom = new QHBoxLayout(FPanelBottom);
    bottom->setContentsMargins(11, 6, 11, 6);
    bottom->setSpacing(10);
    FApplyButton = new QPushButton(FPanelBottom);
    FApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    FApplyButton->setFixedHeight(24);
    bottom->addWidget(FApplyButton);
    FPanelCriteriaEdited = new QWidget(FPanelBottom);
    FPanelCriteriaEdited->setObjectName(QStringLiteral("PanelCriteriaEdited"));
    auto *edited = new QHBoxLayout(FPanelCriteriaEdited);
    edited->setContentsMargins(0, 0, 0, 0);
    FlaCriteriaEdited = new QLabel(Localization::rsFilterCriteriaEdited, FPanelCriteriaEdited);
    edited->addWidget(FlaCriteriaEdited);
    FPanelCriteriaEdited->hide();
    bottom->addWidget(FPanelCriteriaEdited);
    bottom->addStretch(1);
    layout->addWidget(FPanelBottom);

    // The frame shows its own edited mark and Apply bar; the list keeps only
    // its up and down buttons.
    FFilterNestedListFrame->OnFilterFrameChanged = [this](QObject *) { HandleCriteriaChanged(); };
    FFilterNestedListFrame->OnCollapseClick = [this](QObject *) { HandleCollapseClick(); };
    FFilterNestedListFrame->OnlyUpDown = true;
    FFilterNestedListFrame->SetAlwaysApply(true);
    FFilterNestedListFrame->PanelCriteriaEdited()->hide();
    connect(FApplyButton, &QPushButton::clicked, this, [this] {
        if (OnFrameApplyButtonClick)
            OnFrameApplyButtonClick(this);
        Apply(true);
    });
    UpdateApplyButton();
}

void TFilterSortFrame::SetParentFormID(quint32 Value)
{
    FParentFormID = Value;
    FFilterNestedListFrame->ParentFormID = Value;
}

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

void TFilterSortFrame::SetupControls()
{
    if (CanCollapse)
        FFilterNestedListFrame->EnableFilterTitle(true);
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont)) {
        FApplyButton->setFont(*font);
        FlaCriteriaEdited->setFont(*font);
    }
    const double scale = ControlScaleFactor(this);
    const auto S = [scale](int value) { return qRound(value * scale); };
    FPanelBottom->setFixedHeight(S(40));
    FPanelSort->setFixedHeight(S(39));
    FSortMetricFrame->SetCollectionItemWidth(S(50));
    FSortMetricFrame->SetCollectionItemMaxWidth(S(450));
    FSortMetricFrame->SetCollectionItemHeight(S(22));
    FSortMetricFrame->SetCollectionInvisiblePadding(0);
    FSortMetricFrame->SetCollectionItemSpacing(S(10));
    FSortMetricFrame->SetCollectionItemPadding(QMargins(S(10), S(6), S(10), S(6)));
    FSortMetricFrame->PrepareShow();
    if (SupportSort)
        FFilterNestedListFrame->SetClearFilterSort([this](QObject *) { ClearAllFiltersAndSorts(); });
    // The parts a host switched off never show.
    FPanelFilter->setVisible(SupportFilter);
    FPanelSort->setVisible(SupportSort);
    FPanelFilterBorder->setVisible(SupportSort);
    FFilterNestedListFrame->SetupControls();
    UpdateApplyButton();
    UpdateCriteriaEdited();
}

void TFilterSortFrame::PrepareShow()
{
    FFilterNestedListFrame->PrepareShow(FilterHandle);
    if (SortHandle)
        LoadSortItems(SortHandle);
    RebuildPills({});
    FPendingChanges = false;
    FFilterNestedListFrame->SetPendingChanges(false);
    if (!IsFiltered() && !IsSorted())
        FApplyErrored = false;
    if (CanCollapse)
        FFilterNestedListFrame->IsCollapsed ? Collapse() : Expand();
    FFilterNestedListFrame->ToggleCollapseExpand();
    UpdateCriteriaEdited();
}

void TFilterSortFrame::ApplyTheme()
{
    if (!darkTheme())
        return;
    for (QWidget *panel : {static_cast<QWidget *>(this), FPanelFilter, FPanelSort, FPanelBottom, FPanelCriteriaEdited})
        SetControlColor(panel, 0x282828);
    SetControlColor(FPanelFilterBorder, 0x505050);
    SetControlFontColor(FlaCriteriaEdited, 0x808080);
    FFilterNestedListFrame->ApplyTheme();
    FApplyButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(65, 155, 249); color: white; border: 0; "
                                               "padding: 0 17px; } QPushButton:pressed { background: rgb(61, 165, "
                                               "221); }"));
}

void TFilterSortFrame::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    if (Key == Qt::Key_R && (Shift & ssCtrl) && !(Shift & ssAlt)) {
        Apply(true);
        Key = 0;
        return;
    }
    if (FFilterNestedListFrame->IsFocused())
        FFilterNestedListFrame->HandleKeyDown(Sender, Key, Shift);
}

void TFilterSortFrame::Apply(bool needRefreshTable)
{
    if (SupportFilter)
        FFilterNestedListFrame->Apply(false);
    if (SupportSort)
        SaveSortItems();
    if (needRefreshTable && OnFrameItemApply)
        OnFrameItemApply(this);
    FPendingChanges = false;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

void TFilterSortFrame::ApplyFilter() { FFilterNestedListFrame->Apply(false); }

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

void TFilterSortFrame::SetApplyErrored(bool Value)
{
    FApplyErrored = Value;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

void TFilterSortFrame::HandleCriteriaChanged()
{
    FApplyErrored = false;
    FPendingChanges = true;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

void TFilterSortFrame::HandleCollapseClick()
{
    FFilterNestedListFrame->IsCollapsed ? Expand() : Collapse();
    if (OnCollapse)
        OnCollapse(this);
}

void TFilterSortFrame::Collapse()
{
    if (!FFilterNestedListFrame->IsCollapsed && FPanelFilter->height() > 0)
        FFilterPanelHeight = FPanelFilter->height();
    FFilterNestedListFrame->IsCollapsed = true;
    FPanelBottom->hide();
    UpdateFrameHeight();
}

void TFilterSortFrame::Expand()
{
    FFilterNestedListFrame->IsCollapsed = false;
    FPanelBottom->show();
    UpdateFrameHeight();
}

void TFilterSortFrame::UpdateFrameHeight()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    const double scale = ControlScaleFactor(this);
    int height = FFilterNestedListFrame->ObtainPanelTopHeight();
    if (!CanCollapse || !FFilterNestedListFrame->IsCollapsed) {
        const int filter = FFilterPanelHeight > 0 ? FFilterPanelHeight : qRound(DefaultFilterHeight * scale);
        height = FPanelBottom->height() + (SupportFilter ? filter : 0) +
                 (SupportSort ? FPanelSort->height() + FPanelFilterBorder->height() : 0);
    }
    host->setFixedHeight(height);
}

void TFilterSortFrame::UpdateCriteriaEdited()
{
    FPanelCriteriaEdited->setVisible(FPendingChanges);
    FFilterNestedListFrame->UpdateUpDownVisibility();
}

void TFilterSortFrame::UpdateApplyButton()
{
    const QString caption = FUseCustomApplyCaption ? FCustomApplyCaption : Localization::rsFilterSortApply;
    FApplyButton->setText(caption);
    QString plain = caption;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    plain.replace(QChar(1), QLatin1Char('&'));
    FApplyButton->setToolTip(plain + QStringLiteral(" (Ctrl+R)"));
    FApplyButton->setFixedWidth(FApplyButton->fontMetrics().horizontalAdvance(plain) + 34);
}

void TFilterSortFrame::FireStatusChanged()
{
    if (OnFrameStatusChanged)
        OnFrameStatusChanged(this);
}
