// The presentations of TFilterSortFrame: its panels stacked, tabbed or (for
// MongoDB in text mode) filter and sort side by side; the record-limit row;
// builder and text mode with the sort text editor.
#include "FilterSortFrame.h"

#include "ApplyEditorOptions.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMSchema.h"
#include "EEAutoCompleteMemo.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "RuntimeLibrary.h"
#include "ScaledFont.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"
#include "libolm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// ToggleEditMode sets one of these two hints on the sort editor when it enters text mode: MongoDB
// gets an object with 1 or -1 per field, every other connection type a comma-separated list with
// ASC or DESC.
const char *const MongoSortPlaceholder = "{\r\n    <Field>: 1, // ASC\r\n    <Field>: -1 // DESC\r\n}";
const char *const SqlSortPlaceholder = "<Field> ASC, <Field> DESC";

// The parent owns the panel, so nothing here deletes it. The object name makes it reachable by
// findChild and style sheets.
QWidget *newPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// A plain QWidget paints no background of its own, so autoFillBackground is needed for the grey to
// show. The caller sets the thickness: a fixed width for an upright line, a fixed height for a
// level one.
QWidget *newLine(QWidget *parent, const char *name)
{
    QWidget *line = newPanel(parent, name);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor(227, 227, 227));
    line->setPalette(palette);
    return line;
}

} // namespace

// Turns a design size into one for the present control scale, rounded to whole pixels: at a factor
// of 1.5, 39 gives 58.5 and so 59.
int TFilterSortFrame::ScaledValue(int value) const { return qRound(value * ControlScaleFactor(this)); }

// Builds the widget tree once: the tab strip on the left, the client panel beside it, and in the
// client each part that a presentation may use. The parts are only created here; ArrangePanels
// later puts those in use into FClientLayout, which stays empty until then. CreateSortTitle and
// CreateRecordsPanel hang their panels on FPanelClient, so it must exist before they run.
void TFilterSortFrame::CreateLayoutPanels()
{
    auto *frameLayout = new QHBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    // The tab strip: two images, the selected one drawn in colour.
    FPanelLeft = newPanel(this, "PanelLeft");
    auto *left = new QHBoxLayout(FPanelLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    QWidget *buttons = newPanel(FPanelLeft, "PanelLeftButton");
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(2, 4, 2, 4);
    buttonLayout->setSpacing(4);
    // Both images share this set-up and differ only in name and in the member function their click
    // calls.
    const auto tab = [this, buttons, buttonLayout](const char *name, void (TFilterSortFrame::*select)()) {
        auto *image = new QToolButton(buttons);
        image->setObjectName(QString::fromLatin1(name));
        image->setAutoRaise(true);
        image->setIconSize(QSize(16, 16));
        image->setFixedSize(24, 24);
        connect(image, &QToolButton::clicked, this, select);
        buttonLayout->addWidget(image);
        return image;
    };
    FimFilter = tab("imFilter", &TFilterSortFrame::ShowTabbedFilter);
    FimSort = tab("imSort", &TFilterSortFrame::ShowTabbedSort);
    buttonLayout->addStretch(1);
    left->addWidget(buttons);
    QWidget *leftBorder = newLine(FPanelLeft, "PanelLeftBorder");
    leftBorder->setFixedWidth(1);
    left->addWidget(leftBorder);
    // The strip stays hidden until UpdatePanels finds the frame tabbed with both a filter and a
    // sort page to switch between.
    FPanelLeft->hide();
    frameLayout->addWidget(FPanelLeft);

    FPanelClient = newPanel(this, "PanelClient");
    FClientLayout = new QVBoxLayout(FPanelClient);
    FClientLayout->setContentsMargins(0, 0, 0, 0);
    FClientLayout->setSpacing(0);
    frameLayout->addWidget(FPanelClient, 1);

    FPanelFilter = newPanel(FPanelClient, "PanelFilter");
    auto *filterLayout = new QVBoxLayout(FPanelFilter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    FPanelFilterBorder = newLine(FPanelClient, "PanelFilterBorder");
    FPanelFilterBorder->setFixedHeight(1);
    CreateSortTitle();
    FPanelSort = newPanel(FPanelClient, "PanelSort");
    // A fixed height also tells ArrangePanels that the sort row does not fill the page;
    // ArrangeSortPart lifts it where it should.
    FPanelSort->setFixedHeight(39);
    auto *sortLayout = new QVBoxLayout(FPanelSort);
    sortLayout->setContentsMargins(2, 0, 0, 0);
    sortLayout->setSpacing(0);
    FPanelSortBorder = newLine(FPanelClient, "PanelSortBorder");
    FPanelSortBorder->setFixedHeight(1);
    CreateRecordsPanel();

    // Filter and sort side by side, each half of the width, a line between.
    FPanelVerticalFilterSort = newPanel(FPanelClient, "PanelVerticalFilterSort");
    auto *vertical = new QHBoxLayout(FPanelVerticalFilterSort);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    FPanelVerticalFilter = newPanel(FPanelVerticalFilterSort, "PanelVerticalFilter");
    (new QVBoxLayout(FPanelVerticalFilter))->setContentsMargins(0, 0, 0, 0);
    FPanelVerticalBorder = newPanel(FPanelVerticalFilterSort, "PanelVerticalBorder");
    FPanelVerticalBorder->setFixedWidth(1);
    auto *borderLayout = new QVBoxLayout(FPanelVerticalBorder);
    borderLayout->setContentsMargins(0, 0, 0, 0);
    FPanelVerticalBorderLine = newLine(FPanelVerticalBorder, "PanelVerticalBorderLine");
    borderLayout->addWidget(FPanelVerticalBorderLine);
    FPanelVerticalSort = newPanel(FPanelVerticalFilterSort, "PanelVerticalSort");
    auto *verticalSort = new QVBoxLayout(FPanelVerticalSort);
    verticalSort->setContentsMargins(0, 0, 0, 0);
    verticalSort->setSpacing(0);
    // Equal stretch factors share the width evenly, while the border between has none and keeps
    // its single pixel.
    vertical->addWidget(FPanelVerticalFilter, 1);
    vertical->addWidget(FPanelVerticalBorder);
    vertical->addWidget(FPanelVerticalSort, 1);
    FPanelVerticalFilterSort->hide();
}

void TFilterSortFrame::CreateSortTitle()
{
    FPanelSortTitle = newPanel(FPanelClient, "PanelSortTitle");
    FPanelSortTitle->setFixedHeight(39);
    auto *title = new QHBoxLayout(FPanelSortTitle);
    title->setContentsMargins(11, 0, 8, 0);
    title->setSpacing(8);
    QWidget *labelPanel = newPanel(FPanelSortTitle, "PanelSortTitleLabel");
    auto *labelLayout = new QVBoxLayout(labelPanel);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    FlaSortTitle = new QLabel(labelPanel);
    FlaSortTitle->setObjectName(QStringLiteral("laSortTitle"));
    QFont bold = FlaSortTitle->font();
    bold.setBold(true);
    FlaSortTitle->setFont(bold);
    labelLayout->addWidget(FlaSortTitle);
    title->addWidget(labelPanel);
    // Holder for the sort text editor inside the title row. It is empty until PlaceSortMemo moves
    // the editor here for stacked text mode, and its stretch keeps the toggle at the right edge.
    FPanelIntegratedSortText = newPanel(FPanelSortTitle, "PanelIntegratedSortText");
    auto *integrated = new QVBoxLayout(FPanelIntegratedSortText);
    integrated->setContentsMargins(0, 0, 0, 0);
    title->addWidget(FPanelIntegratedSortText, 1);
    FPanelToggleSortEditMode = newPanel(FPanelSortTitle, "PanelToggleSortEditMode");
    auto *toggle = new QHBoxLayout(FPanelToggleSortEditMode);
    toggle->setContentsMargins(0, 0, 0, 0);
    // The two radio buttons exclude each other because they share a parent; moving one to another
    // panel would need a button group.
    FrbSortBuilderMode = new QRadioButton(FPanelToggleSortEditMode);
    FrbSortBuilderMode->setObjectName(QStringLiteral("rbSortBuilderMode"));
    FrbSortBuilderMode->setChecked(true);
    FrbSortTextMode = new QRadioButton(FPanelToggleSortEditMode);
    FrbSortTextMode->setObjectName(QStringLiteral("rbSortTextMode"));
    toggle->addWidget(FrbSortBuilderMode);
    toggle->addWidget(FrbSortTextMode);
    title->addWidget(FPanelToggleSortEditMode);
    FPanelToggleSortEditMode->hide();
    FPanelSortTitle->hide();
    // Either button switches the filter editor, which switches the frame.
    for (QRadioButton *button : {FrbSortBuilderMode, FrbSortTextMode})
        connect(button, &QRadioButton::clicked, this,
                [this] { FFilterNestedListFrame->ToggleEditMode(FrbSortTextMode->isChecked()); });
}

void TFilterSortFrame::CreateRecordsPanel()
{
    FPanelRecords = newPanel(FPanelClient, "PanelRecords");
    // With click focus, a click on the bare part of the row takes the focus away from the record
    // edit.
    FPanelRecords->setFocusPolicy(Qt::ClickFocus);
    FPanelRecords->setFixedHeight(39);
    auto *row = new QHBoxLayout(FPanelRecords);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(10);
    FlaRecordsTitle = new QLabel(FPanelRecords);
    FlaRecordsTitle->setObjectName(QStringLiteral("laRecordsTitle"));
    QFont bold = FlaRecordsTitle->font();
    bold.setBold(true);
    FlaRecordsTitle->setFont(bold);
    FcbRecords = new QComboBox(FPanelRecords);
    FcbRecords->setObjectName(QStringLiteral("cbRecords"));
    // The edit starts hidden to match the combo's first entry, no limit. Its text is kept while
    // hidden, so choosing the limit brings back the last number, at first 1000.
    FedRecords = new QLineEdit(QStringLiteral("1000"), FPanelRecords);
    FedRecords->setObjectName(QStringLiteral("edRecords"));
    FedRecords->hide();
    FedRecords->installEventFilter(this);
    row->addWidget(FlaRecordsTitle);
    row->addSpacing(1);
    row->addWidget(FcbRecords);
    row->addWidget(FedRecords);
    row->addStretch(1);
    FPanelRecords->hide();
    // activated fires for a choice by the user, not for setCurrentIndex, so SetUseFirstRecords has
    // to do these same two steps itself. Index 1 is the "first N" entry.
    connect(FcbRecords, &QComboBox::activated, this, [this](int index) {
        FedRecords->setVisible(index == 1);
        HandleRecordsChanged();
    });
    // Pasted text is not checked; a typed key is, in the event filter.
    connect(FedRecords, &QLineEdit::textEdited, this, [this] { HandleRecordsChanged(); });
}

// Creates the sort text editor and its context menu. The native editor is set up only when its
// library has loaded; without it the memo is still a child widget with a place in the layout, and
// the methods that read or write its text test HandleAllocated first.
void TFilterSortFrame::CreateSortMemo()
{
    FEEPanel = newPanel(FPanelSort, "EEPanel");
    auto *memoLayout = new QVBoxLayout(FEEPanel);
    memoLayout->setContentsMargins(0, ScaledValue(9), 0, 0);
    FEEMemo = new TEEAutoCompleteMemo(bsNone);
    FEEMemo->setObjectName(QStringLiteral("EEMemo"));
    const bool dark = ZelmoraOptions.ZelmoraTheme == themeDark;
    if (LibolmLoadStatus() == zplatform::LoadStatusLoaded) {
        FEEMemo->SetDarkTheme(dark);
        FEEMemo->InitEditor(FEEPanel);
        ApplyEditorOptionsToMemo(FEEMemo, FConnType);
        // Colour, line numbers, folding and read-only state follow the general editor options, so
        // the values set here are the ones that remain in force for this small editor.
        FEEMemo->SetColor(dark ? 0x303030 : 0xF9F9F9);
        FEEMemo->SetShowLineNumber(false);
        FEEMemo->SetUseFolding(false);
        FEEMemo->SetReadOnly(false);
    } else {
        FEEMemo->setParent(FEEPanel);
    }
    memoLayout->addWidget(FEEMemo);
    FEEPanel->hide();
    FPanelSort->layout()->addWidget(FEEPanel);

    FPopupMenuSortText = new QMenu(this);
    FPopupMenuSortText->setObjectName(QStringLiteral("PopupMenuSortText"));
    // The menu in display order; an entry with a null caption becomes a separator. Captions are
    // held by pointer and read when the loop below builds the actions.
    const struct {
        const QString *caption;
        void (TEEMemo::*run)();
    } entries[] = {
        {&Localization::rsFilterUndo, &TEEMemo::Undo},   {&Localization::rsFilterRedo, &TEEMemo::Redo},
        {nullptr, nullptr},                               {&Localization::rsFilterCut, &TEEMemo::Cut},
        {&Localization::rsFilterCopy, &TEEMemo::Copy},   {&Localization::rsFilterPaste, &TEEMemo::Paste},
        {nullptr, nullptr},                               {&Localization::rsFilterSelectAll, &TEEMemo::SelectAll},
    };
    for (const auto &entry : entries) {
        if (!entry.caption) {
            FPopupMenuSortText->addSeparator();
            continue;
        }
        // The member pointer is copied because entry refers into a local table that is gone by the
        // time the action is triggered.
        const auto run = entry.run;
        FPopupMenuSortText->addAction(*entry.caption, this, [this, run] { (FEEMemo->*run)(); });
    }
    // Only with this policy does the widget emit customContextMenuRequested, on which the menu
    // below depends.
    FEEMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEEMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FPopupMenuSortText->popup(FEEMemo->mapToGlobal(at)); });
}

// Ties the editor to the frame once it exists. OnTextModified is the way in for text edits:
// HandleSortTextModified records them for the next mode switch.
void TFilterSortFrame::SetupSortMemo()
{
    FEEMemo->SetAutoCompleteParentInfo(QString());
    FEEMemo->OnTextModified = [this](qint64, qint64) { HandleSortTextModified(); };
    if (FEEMemo->HandleAllocated()) {
        // Only MongoDB needs a different language here; all other types start with the MySQL one
        // until SetFEEMemoSchema passes the real connection type.
        FEEMemo->SetLanguageWithConnType(FConnType == ccMONGODB ? ccMONGODB : ccMYSQL);
        FEEMemo->SetShowLineNumber(false);
    }
}

void TFilterSortFrame::SetLocalization()
{
    FimFilter->setToolTip(Localization::rsDSDFilter);
    FimSort->setToolTip(Localization::rsDSDSort);
    FlaSortTitle->setText(Localization::rsFilterSortSortBy);
    FlaRecordsTitle->setText(Localization::rsFilterSortRecords);
    FrbSortBuilderMode->setText(Localization::rsFilterBuilderMode);
    FrbSortTextMode->setText(Localization::rsFilterTextMode);
    FcbRecords->clear();
    // The order is a contract: index 0 is no limit and index 1 the first N records, which
    // IsLimited, SetUseFirstRecords and the combo's handler all test by number.
    FcbRecords->addItems({Localization::rsFilterSortNoLimit, Localization::rsFilterSortFirst});
    FcbRecords->setCurrentIndex(0);
    // The combo is as wide as the title and a little more; the edit as wide
    // as the title.
    const int titleWidth = FlaRecordsTitle->fontMetrics().horizontalAdvance(FlaRecordsTitle->text());
    // The size hint wins when the entries are wider than the title. With a title of 60 and a hint
    // of 90 the combo gets at least 90 and the edit 60; a title of 40 leaves the edit at its floor
    // of 48.
    FcbRecords->setMinimumWidth(std::max(titleWidth + 5, FcbRecords->sizeHint().width()));
    FedRecords->setFixedWidth(std::max(titleWidth, 48));
}

// ---- Panels

void TFilterSortFrame::UpdateTabImages()
{
    const auto load = [this](QToolButton *image, const QString &name) {
        QImage picture;
        LoadImageFromResourceName(this, &picture, name, false, true);
        image->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
        // Without a picture the tab falls back to its tool tip as text, so SetLocalization has to
        // set the tool tips before the images are loaded.
        if (picture.isNull())
            image->setText(image->toolTip());
    };
    // Both images are loaded each time, since a change of tab turns one to its selected form and
    // the other back.
    load(FimFilter, FSortTabSelected ? QStringLiteral("TAB_FILTER") : QStringLiteral("TAB_FILTER_SELECTED"));
    load(FimSort, FSortTabSelected ? QStringLiteral("TAB_SORT_SELECTED") : QStringLiteral("TAB_SORT"));
}

// The one place that turns flags, tab, mode and connection type into visible parts. The setters
// change their field and then call this. The branches below rank the presentations: collapsible
// comes first, then tabs, then stacked or side by side.
void TFilterSortFrame::UpdatePanels()
{
    FimFilter->setVisible(SupportFilter);
    FimSort->setVisible(SupportSort);
    UpdateTabImages();
    // A strip with one page would have nothing to switch to, so a tabbed frame that supports only
    // filter or only sort is laid out by the last branch.
    const bool tabStrip = FIsTabbed && SupportFilter && SupportSort;
    FPanelLeft->setVisible(tabStrip);
    if (CanCollapse) {
        FFilterNestedListFrame->IsCollapsed ? Collapse() : Expand();
        FFilterNestedListFrame->ToggleCollapseExpand();
    }
    // The pills are built anew from FSortItemList with nothing selected, so a selection does not
    // survive a new layout.
    if (SupportSort && SortHandle) {
        FPanelSort->layout()->setContentsMargins(2, 0, 0, 0);
        FSortMetricFrame->SetShowCollectionViewTitle(!FIsTabbed);
        RebuildPills({});
    }
    const bool mongo = FConnType == ccMONGODB;
    if (CanCollapse) {
        SetVerticalFilterSort(false);
        FPanelSortTitle->hide();
        FPanelToggleSortEditMode->hide();
        FPanelFilter->setVisible(SupportFilter);
        FPanelSort->setVisible(SupportSort);
        FPanelFilterBorder->setVisible(SupportSort);
        ShowRecordsPanel(SupportRecords);
    } else if (tabStrip) {
        SetVerticalFilterSort(false);
        ShowRecordsPanel(false);
        ShowFilterPanel(!FSortTabSelected);
        ShowSortPanel(FSortTabSelected);
    } else {
        // Comes before the Show calls because ChangeShownParts reads FVerticalFilterSort to decide
        // whether the filter height is to be remembered.
        SetVerticalFilterSort(mongo && FIsTextMode && SupportFilter && SupportSort);
        ShowRecordsPanel(SupportRecords);
        ShowSortPanel(SupportSort);
        ShowFilterPanel(SupportFilter);
    }
    // The filter editor follows the mode and comes back here, which only
    // refreshes what shows.
    if (!CanCollapse)
        FFilterNestedListFrame->ToggleEditMode(FIsTextMode);
}

void TFilterSortFrame::ShowSortPanel(bool show)
{
    ChangeShownParts([this, show] { ArrangeSortPart(show); });
}

// Chooses between two forms. In tabs, and for MongoDB text, FPanelSort has a free height and holds
// the editor under a low title. Otherwise it is a fixed row for the pills, and in text mode the
// title row takes over with the editor inside it. For example, stacked SQL text shows the title
// and hides FPanelSort, while the stacked builder does the reverse.
void TFilterSortFrame::ArrangeSortPart(bool show)
{
    const bool mongoText = FIsTextMode && FConnType == ccMONGODB;
    FPanelSortTitle->setVisible(show && (FIsTabbed || FIsTextMode));
    FPanelFilterBorder->setVisible(show && !FIsTabbed && !mongoText);
    FPanelToggleSortEditMode->setVisible(FIsTabbed || (mongoText && FSupportTextMode));
    FEEPanel->setVisible(FIsTextMode);
    FSortMetricFrame->setVisible(!FIsTextMode);
    const bool stretch = FIsTabbed || (mongoText && show);
    if (stretch) {
        // The editor, or the pills of a tab, fill the page under a low title.
        PlaceSortMemo(FPanelSort, ScaledValue(9));
        FPanelSortTitle->setFixedHeight(ScaledValue(24));
        // setFixedHeight sets both minimum and maximum, so both must be reset before the panel can
        // stretch. ArrangePanels takes the open maximum as its sign that the sort part fills the
        // page.
        FPanelSort->setMinimumHeight(0);
        FPanelSort->setMaximumHeight(QWIDGETSIZE_MAX);
        FPanelSort->setVisible(show);
    } else {
        PlaceSortMemo(FPanelIntegratedSortText, ScaledValue(5));
        FPanelSort->setFixedHeight(ScaledValue(39));
        FPanelSortTitle->setFixedHeight(ScaledValue(39));
        // In text mode the title row holds the editor; the pills' row goes.
        FPanelSort->setVisible(show && !FIsTextMode);
    }
}

void TFilterSortFrame::ShowFilterPanel(bool show)
{
    ChangeShownParts([this, show] { FPanelFilter->setVisible(show); });
}

void TFilterSortFrame::ShowRecordsPanel(bool show)
{
    ChangeShownParts([this, show] {
        FPanelRecords->setVisible(show);
        FPanelSortBorder->setVisible(show);
        UpdateCriteriaEdited();
    });
}

// Every change of a stacked or tabbed part goes through these steps in this order. The filter
// height is taken while the host's height still fits the old set of parts; after the change the
// same sum would give another result. Side by side there is no filter row to measure, so the value
// from SetVerticalFilterSort stays.
void TFilterSortFrame::ChangeShownParts(const std::function<void()> &change)
{
    if (!FVerticalFilterSort)
        RememberFilterHeight();
    change();
    ArrangePanels();
    UpdateFrameHeight();
}

// There is one sort editor for all presentations, moved between holders instead of duplicated, so
// its text survives a new layout. When it is already in the holder, only the top margin changes.
void TFilterSortFrame::PlaceSortMemo(QWidget *holder, int topMargin)
{
    FEEPanel->layout()->setContentsMargins(0, topMargin, 0, 0);
    if (FEEPanel->parentWidget() == holder)
        return;
    // setParent hides a widget, so its visibility within the frame is read before the move and set
    // again after it.
    const bool shown = FEEPanel->isVisibleTo(this);
    if (QLayout *old = FEEPanel->parentWidget() ? FEEPanel->parentWidget()->layout() : nullptr)
        old->removeWidget(FEEPanel);
    FEEPanel->setParent(holder);
    holder->layout()->addWidget(FEEPanel);
    FEEPanel->setVisible(shown);
}

// Rebuilds the client layout from nothing. Deleting a taken item frees only the layout's entry;
// the widget lives on under its parent. Hidden parts are added too, as a layout gives them no
// room.
void TFilterSortFrame::ArrangePanels()
{
    // From the top: the filter filling the rest, then its border, the sort
    // title and the sort row, the record row with its border, the Apply bar.
    // In a tab the selected page fills the client instead.
    while (FClientLayout->count() > 0)
        delete FClientLayout->takeAt(0);
    // Read from the panel itself, so ArrangeSortPart must have run before this for a change of
    // presentation to be seen.
    const bool sortFills = FPanelSort->maximumHeight() == QWIDGETSIZE_MAX;
    // Side by side, the filter, title and sort panels belong to the two halves. Adding them to the
    // client layout as well would pull them out again.
    if (FVerticalFilterSort) {
        FClientLayout->addWidget(FPanelVerticalFilterSort, 1);
    } else {
        FClientLayout->addWidget(FPanelFilter, sortFills ? 0 : 1);
        FClientLayout->addWidget(FPanelFilterBorder);
        FClientLayout->addWidget(FPanelSortTitle);
        FClientLayout->addWidget(FPanelSort, sortFills ? 1 : 0);
    }
    FClientLayout->addWidget(FPanelSortBorder);
    FClientLayout->addWidget(FPanelRecords);
    // With the filter hidden and no other part filling the page, this takes up the spare height,
    // keeping the rows at the top and the Apply bar at the bottom.
    if (!FPanelFilter->isVisibleTo(this) && !sortFills && !FVerticalFilterSort)
        FClientLayout->addStretch(1);
    FClientLayout->addWidget(FPanelBottom);
}

// Moves the filter, sort title and sort row between the client panel and the two halves, and
// carries the height across. With a remembered height of 180, a filter now 200 high and a sort row
// of 39, the side-by-side part gets 200 + 39 + 1 = 240. UpdatePanels calls this in every branch,
// so an unchanged state returns before anything is moved or measured.
void TFilterSortFrame::SetVerticalFilterSort(bool on)
{
    if (on == FVerticalFilterSort)
        return;
    const bool bothShown = SupportFilter && SupportSort;
    if (on) {
        // The height the stacked parts had becomes the side-by-side height.
        FFilterPanelHeight = (FPanelFilter->isVisibleTo(this) ? std::max(FFilterPanelHeight, FPanelFilter->height()) : 0) +
                             (FPanelSort->isVisibleTo(this) ? FPanelSort->height() : 0) + 1;
        // Adding a widget to a layout of another parent also moves it under that parent. The title
        // goes in before the sort row, which puts it on top.
        FPanelVerticalFilter->layout()->addWidget(FPanelFilter);
        FPanelVerticalSort->layout()->addWidget(FPanelSortTitle);
        FPanelVerticalSort->layout()->addWidget(FPanelSort);
        FPanelFilterBorder->hide();
        FPanelVerticalBorder->setVisible(bothShown);
        // The same 24 as the low title in ArrangeSortPart, so the dividing line begins below the
        // title.
        FPanelVerticalBorder->layout()->setContentsMargins(0, ScaledValue(24), 0, 0);
        FPanelVerticalFilter->setVisible(SupportFilter);
        FPanelVerticalSort->setVisible(SupportSort);
        // One toggle, the frame's, serves filter and sort.
        FFilterNestedListFrame->SetPanelToggleEditModeVisible(false);
        FPanelVerticalFilterSort->show();
    } else {
        // On the way back the whole side-by-side height goes to the filter; it must be read before
        // the panel is hidden below.
        FFilterPanelHeight = FPanelVerticalFilterSort->height();
        // The new parent leaves these three hidden. UpdatePanels, the caller, then sets the
        // visibility each of them needs.
        for (QWidget *part : {FPanelFilter, FPanelSortTitle, FPanelSort}) {
            part->parentWidget()->layout()->removeWidget(part);
            part->setParent(FPanelClient);
        }
        FPanelVerticalFilterSort->hide();
        FFilterNestedListFrame->SetPanelToggleEditModeVisible(true);
    }
    // ArrangePanels reads this flag, so it has to change first.
    FVerticalFilterSort = on;
    ArrangePanels();
}

// The support flags are public fields, and writing one alone changes nothing on screen. This and
// the next two methods set the flag and lay out at once.
void TFilterSortFrame::UpdateFilterShowHide(bool show)
{
    SupportFilter = show;
    UpdatePanels();
}

void TFilterSortFrame::UpdateSortShowHide(bool show)
{
    SupportSort = show;
    UpdatePanels();
}

void TFilterSortFrame::UpdateRecordsShowHide(bool show)
{
    SupportRecords = show;
    UpdatePanels();
}

// ---- Tabs

void TFilterSortFrame::SetIsTabbed(bool Value)
{
    if (Value == FIsTabbed)
        return;
    QWidget *host = parentWidget();
    // Taken before UpdatePanels, which may alter the parts the host was sized for. Without a
    // parent there is nothing to resize and the value goes unused.
    int height = host ? host->height() : 0;
    const bool recordsShown = FPanelRecords->isVisibleTo(this);
    FIsTabbed = Value;
    UpdatePanels();
    // Both parts have a fixed height, so their maximum is valid even while hidden. With 39 + 1 =
    // 40, a host of 300 goes to 260 when tabs hide the record row, and back to 300 when it
    // returns.
    const int recordRow = FPanelRecords->maximumHeight() + FPanelSortBorder->maximumHeight();
    if (recordsShown != FPanelRecords->isVisibleTo(this))
        height += recordsShown ? -recordRow : recordRow;
    // Set last, so that this height stands whatever the new layout did before it.
    if (host)
        host->setFixedHeight(height);
}

// The selected tab is remembered apart from FIsTabbed: leaving the tabs does not reset it, and
// coming back opens the same page.
void TFilterSortFrame::ShowTabbedFilter()
{
    FSortTabSelected = false;
    UpdatePanels();
}

void TFilterSortFrame::ShowTabbedSort()
{
    FSortTabSelected = true;
    UpdatePanels();
}

// ---- Record limit

void TFilterSortFrame::HandleRecordsChanged()
{
    // A new edit withdraws the mark of a failed apply. The host is told last, so it reads the new
    // state in its handler.
    FApplyErrored = false;
    FRecordsPendingChanges = true;
    UpdateCriteriaEdited();
    FireStatusChanged();
}

// Asks the combo, while UseFirstRecords asks the edit. The two agree because the combo's handler
// and SetUseFirstRecords each change both.
bool TFilterSortFrame::IsLimited() const { return FcbRecords->currentIndex() == 1; }

// Empty text, pasted letters and a number too large for int, such as 3000000000, all fail to
// convert and give 0.
int TFilterSortFrame::GetFirstRecordsValue() const
{
    bool ok = false;
    const int value = FedRecords->text().toInt(&ok);
    return ok ? value : 0;
}

// Visibility is asked relative to the record row, so the answer holds even while the whole row is
// hidden, as it is in tabs.
bool TFilterSortFrame::UseFirstRecords() const { return FedRecords->isVisibleTo(FPanelRecords); }

// Counts as an edit even when the value stays the same: the record limit is pending afterwards and
// the host is notified.
void TFilterSortFrame::SetUseFirstRecords(bool Value)
{
    FcbRecords->setCurrentIndex(Value ? 1 : 0);
    FedRecords->setVisible(Value);
    HandleRecordsChanged();
}

bool TFilterSortFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Without ShowApplyHint the Apply button keeps its hint text but never
    // shows it.
    if (watched == FApplyButton && event->type() == QEvent::ToolTip && !FShowApplyHint)
        return true;
    // The record edit takes digits, Backspace and Enter; any other typed
    // character is dropped.
    if (watched == FedRecords && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter;
        // Tested before the digits, because Backspace and Enter carry a control character as text
        // and would be dropped as non-digits. Enter marks the limit as edited even if the number
        // is unchanged.
        if (control) {
            HandleRecordsChanged();
            return false;
        }
        // Keys without text, such as the arrows, and Ctrl combinations such as Ctrl+V pass through
        // to the edit.
        if (text.isEmpty() || key->modifiers().testFlag(Qt::ControlModifier))
            return false;
        // True means the key is swallowed: 7 gives false and reaches the edit, whose textEdited
        // then reports the change, while x gives true and goes no further.
        return !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Builder and text mode

void TFilterSortFrame::SetSupportTextMode(bool Value)
{
    FSupportTextMode = Value;
    FFilterNestedListFrame->SupportTextMode = Value;
}

bool TFilterSortFrame::GetIsTextMode() const { return FFilterNestedListFrame->IsTextMode(); }

// Reached through the filter editor, whether the switch began at a radio button here or in
// UpdatePanels. A call with the mode unchanged only refreshes visibility and buttons; this ends
// the round trip, since UpdatePanels itself calls the filter editor again.
void TFilterSortFrame::ToggleEditMode(bool linkedMode)
{
    const bool wasText = FIsTextMode;
    FIsTextMode = linkedMode;
    FEEPanel->setVisible(linkedMode);
    FSortMetricFrame->setVisible(!linkedMode);
    {
        // Checking one button unchecks the other, so both are kept silent, until the end of this
        // block only.
        const QSignalBlocker builder(FrbSortBuilderMode);
        const QSignalBlocker text(FrbSortTextMode);
        (linkedMode ? FrbSortTextMode : FrbSortBuilderMode)->setChecked(true);
    }
    if (wasText != linkedMode) {
        if (OnToggleFilterSortTextMode)
            OnToggleFilterSortTextMode(this);
        // With the tab strip shown, the page already fills the client, and swapping editor and
        // pills above is enough.
        if (!FPanelLeft->isVisibleTo(this))
            UpdatePanels();
        // One edited side is enough to convert both, as filter and sort switch together. With no
        // edit the text and the builder still match, and the user's own layout of the text is
        // kept.
        if (FFilterNestedListFrame->FilterTextModified || FSortTextModified || FFilterSortBuilderModified) {
            if (linkedMode)
                NotifyBuilderToText();
            else
                NotifyTextToBuilder();
        }
        // Cleared after the conversion, so that changes it makes to the editors are not taken for
        // edits at the next switch.
        FFilterNestedListFrame->FilterTextModified = false;
        FSortTextModified = false;
        FFilterSortBuilderModified = false;
    }
    if (linkedMode && FEEMemo->HandleAllocated())
        FEEMemo->SetTextPlaceholder(
            QString::fromLatin1(FConnType == ccMONGODB ? MongoSortPlaceholder : SqlSortPlaceholder));
}

// Without a handler nothing is saved to the core objects either, as no one would read them.
void TFilterSortFrame::NotifyBuilderToText()
{
    if (!OnToggleBuilderToText)
        return;
    // The host writes the scripts from the core objects, so they get the
    // builder's criteria first.
    FFilterNestedListFrame->SaveListData();
    SaveSortItems();
    OnToggleBuilderToText(this);
}

// The reverse order of NotifyBuilderToText: the host first parses the scripts into the core
// objects, and only then do the lists load from them. Loading earlier would show the old criteria.
void TFilterSortFrame::NotifyTextToBuilder()
{
    if (!OnToggleTextToBuilder)
        return;
    OnToggleTextToBuilder(this);
    FFilterNestedListFrame->LoadListData();
    FFilterNestedListFrame->SelectLastRow();
    // Without a core sort object there is nothing to load from, and the present pills stay.
    if (SortHandle) {
        LoadSortItems(SortHandle);
        RebuildPills({});
    }
}

QString TFilterSortFrame::FiltersScript() const { return FFilterNestedListFrame->FiltersScript(); }

void TFilterSortFrame::SetFiltersScript(const QString &Value) { FFilterNestedListFrame->SetFiltersScript(Value); }

QString TFilterSortFrame::SortsScript() const { return FEEMemo->HandleAllocated() ? FEEMemo->EEMemoText() : QString(); }

void TFilterSortFrame::SetSortsScript(const QString &Value)
{
    // Without an editor the text is not kept, so a later SortsScript returns an empty string.
    if (FEEMemo->HandleAllocated())
        FEEMemo->SetText(Value.toUtf8());
}

// The filter editor keeps a flag of its own, so both are set here. A host turns this on before
// writing the scripts and off after, or later edits by the user go unnoticed.
void TFilterSortFrame::SetDisableFilterSortTextChangeState(bool Value)
{
    FDisableFilterSortTextChangeState = Value;
    FFilterNestedListFrame->DisableFilterSortTextChangeState = Value;
}

// Sets the flag that makes the next switch to the builder run the conversion, then reports the
// edit as for any other criterion.
void TFilterSortFrame::HandleSortTextModified()
{
    if (FDisableFilterSortTextChangeState)
        return;
    FSortTextModified = true;
    HandleCriteriaChanged();
}

void TFilterSortFrame::SetFEEMemoSchema(TCMSchema *Schema)
{
    if (FEEMemo->HandleAllocated()) {
        FEEMemo->SetLanguageWithConnType(FConnType);
        // Names of the former schema go first. With a null schema, or with code completion turned
        // off, the list is left cleared.
        FEEMemo->ClearIdentifiers();
        void *holder = Schema ? Schema->FCCHandle : nullptr;
        if (ZelmoraOptions.UseCodeCompletion && holder && CoreFacade) {
            // The schema's own handle serves when the cache returns no separate holder for
            // fetching.
            void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(holder, false);
            FEEMemo->FetchIdentifiers_Async_FormID(fetchHolder ? fetchHolder : holder, {}, FParentFormID);
        }
    }
    FFilterNestedListFrame->SetFEEMemoSchema(Schema);
}

// A null object leaves both editors with the scope they had.
void TFilterSortFrame::SetFEEMemoObject(TCMBase *AObject)
{
    if (!AObject)
        return;
    // Both editors complete the fields of schema.object.
    FFilterNestedListFrame->SetFEEMemoObject(AObject);
    // The filter editor has just worked out the scope in the call above, and the sort editor
    // copies it, so the order of the two calls matters.
    FEEMemo->SetAutoCompleteParentInfo(FFilterNestedListFrame->AutoCompleteParentInfo());
}
