/*
 * Builds and runs the object list of the workspace window: filter buttons, search box, a detail
 * view and an icon view on one model, and a status bar. FObjectList is the shared state; the model
 * reads it directly, so code that changes it must tell the model. RefreshObjectList asks the
 * source for handles, fetches and searches the objects here or on a worker, and passes them to
 * showObjectList, which installs and sorts them. Filter clicks, view switches and searches all
 * lead back to that refresh. User actions that concern the rest of the window leave as signals,
 * and pass numbers discard worker results that a newer request has overtaken.
 */
#include "WorkspaceObjectList.h"

#include "CMChartsChart.h"
#include "ChartsNarrowSplitter.h"
#include "CustomDrawGridViewFrame.h"
#include "ResourcePictures.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraColorButton.h"
#include "ZelmoraRoutines_Controls.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QAction>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int PlaceholderSize = 64;

// Shows the wait cursor for the lifetime of the object. Qt stacks override cursors, so the
// destructor takes back just this one, also when the block is left early.
class TCursorRestorer {
public:
    TCursorRestorer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorRestorer() { QApplication::restoreOverrideCursor(); }
};

// A picture of `size` with the named resource, fitted into 64 × 64 pixels,
// in its middle.
QPixmap placeholder(const QString &name, QSize size, double scale)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    // When the picture is missing or unreadable the transparent pixmap is returned at its full
    // size, so the tile keeps its frame and stays blank.
    if (const auto found = FindResourceInModules(name, scale)) {
        const QImage picture = LoadResourcePicture(*found);
        if (!picture.isNull()) {
            QPainter painter(&pixmap);
            // A picture of 128 × 64 shrinks to 64 × 32 and lands at (68, 59) in a tile of 200 ×
            // 150.
            const QImage fitted =
                picture.scaled(PlaceholderSize, PlaceholderSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted);
        }
    }
    return pixmap;
}

// The selected rows of a view, one index each: the grid view selects only
// the first column of a row, so a row counts when any of its cells does.
QModelIndexList selectedRowsOf(const QAbstractItemView *view)
{
    QModelIndexList rows;
    QList<int> seen;
    // In the detail view a selected row reports one index for each cell: two rows of five columns
    // give ten indexes, and two remain here. They come in the selection's order, not from top to
    // bottom, so GetSelectedObjects sorts them afterwards.
    for (const QModelIndex &index : view->selectionModel()->selectedIndexes())
        if (!seen.contains(index.row())) {
            seen.append(index.row());
            rows.append(index.sibling(index.row(), 0));
        }
    return rows;
}

} // namespace

// Item i is object i; the columns are the shown catalogue columns.
class TWorkspaceObjectListModel : public QAbstractTableModel {
public:
    explicit TWorkspaceObjectListModel(TWorkspaceObjectListFrame *frame) : QAbstractTableModel(frame), FFrame(frame) {}

    // Makes the views drop their indexes and ask again for rows and columns. The frame calls it
    // around changes to FObjectList, because the model has no copy of its own that could signal
    // them.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(FFrame->FObjectList.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        // At least one column is reported even with no column shown, since the icon view draws its
        // captions from column 0. For that column columnAt falls back to the name.
        return parent.isValid() ? 0 : qMax(1, int(FFrame->FShownColumns.size()));
    }
    TChartsListViewColumn columnAt(int section) const
    {
        return section < FFrame->FShownColumns.size() ? FFrame->FShownColumns.at(section) : lcName;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row beyond the end yields an empty value, so an index taken before the list shrank
        // does not read past it.
        if (!index.isValid() || index.row() >= int(FFrame->FObjectList.size()))
            return {};
        TChartsListObject &object = *FFrame->FObjectList[size_t(index.row())];
        const bool grid = FFrame->IsGridViewShown();
        switch (role) {
        case Qt::DisplayRole:
            // The icon view's caption is the name whatever the first shown column is; the detail
            // view goes by its columns.
            return ColumnCellText(object, grid && index.column() == 0 ? lcName : columnAt(index.column()));
        case Qt::EditRole:
            return object.Name;
        case Qt::ToolTipRole:
            if (grid)
                return GridItemTooltip(object, object.Name);
            // Over the refresh time of a data source: why its refresh failed.
            if (columnAt(index.column()) == lcDataRefreshTime && object.Kind == TChartsObjectKind::DataSource &&
                FFrame->FSource)
                if (const QString error = FFrame->FSource->RefreshErrorMsg(object); !error.isEmpty())
                    return error;
            return {};
        default:
            return {};
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Called by the view's delegate when a caption editor is confirmed. The change goes
        // through the frame, which owns the objects and announces the new name.
        if (role != Qt::EditRole || !index.isValid())
            return false;
        FFrame->commitRename(index.row(), value.toString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // A view refuses to edit an item without this flag. Unknown objects do not get it, in line
        // with the checks in RenameSelectedObject and commitRename.
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.isValid() && index.row() < int(FFrame->FObjectList.size()) &&
            FFrame->FObjectList[size_t(index.row())]->Kind != TChartsObjectKind::Unknown)
            flags |= Qt::ItemIsEditable;
        return flags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        if (const TChartsLvMainColumnItem *item = FFrame->FColumnItems.Find(columnAt(section)))
            return item->Caption;
        return {};
    }

private:
    TWorkspaceObjectListFrame *FFrame;
};

// The order matters. The catalogue and the model come before the views that use them, the header
// row creates the search box that ConnectViews needs, and the columns and the status text are
// filled in when the header and the label exist.
TWorkspaceObjectListFrame::TWorkspaceObjectListFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plObjectList"));
    AddWorkspaceColumnCatalogue(FColumnItems);
    FModel = new TWorkspaceObjectListModel(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FHeaderView = new QWidget(this);
    FHeaderView->setObjectName(QStringLiteral("plHeaderView"));
    layout->addWidget(FHeaderView);
    createHeaderViewButtons();
    BuildBody(layout);
    BuildStatusBar(layout);
    ConnectViews();

    UpdateListViewColumns();
    UpdateObjectListStatusText();
}

// The views and, right of them, the information pane share one
// splitter.
void TWorkspaceObjectListFrame::BuildBody(QVBoxLayout *layout)
{
    FBody = new QSplitter(Qt::Horizontal, this);
    FBody->setObjectName(QStringLiteral("spRight"));
    // Neither side can be dragged down to nothing. Extra width goes to the views, which have
    // stretch 1, while the pane added later gets 0 and keeps its width.
    FBody->setChildrenCollapsible(false);
    auto *views = new QWidget(FBody);
    views->setObjectName(QStringLiteral("plViews"));
    auto *viewsLayout = new QVBoxLayout(views);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    viewsLayout->setSpacing(0);
    FBody->addWidget(views);
    FBody->setStretchFactor(0, 1);
    layout->addWidget(FBody, 1);

    // The guideline shares the layout with both views, and showObjectList hides it as soon as the
    // list holds an object.
    FGuideline = new QWidget(views);
    FGuideline->setObjectName(QStringLiteral("plGuideline"));
    BuildGuideline();
    viewsLayout->addWidget(FGuideline);
    BuildListView(views, viewsLayout);
    BuildGridView(views, viewsLayout);
}

// The three steps of a first workspace, then the way to the sample.
void TWorkspaceObjectListFrame::BuildGuideline()
{
    FGuideline->setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(FGuideline);
    // The equal stretches above and below keep the panel in the middle of the height.
    outer->addStretch(1);
    auto *panel = new QWidget(FGuideline);
    panel->setObjectName(QStringLiteral("plGuideline2"));
    auto *layout = new QVBoxLayout(panel);
    layout->setSpacing(12);
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    const auto label = [panel](const QString &text, int pointSize, const QString &name) {
        auto *caption = new QLabel(text, panel);
        caption->setObjectName(name);
        QFont font = caption->font();
        font.setPointSize(pointSize);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignCenter);
        return caption;
    };
    const auto picture = [this, panel](const char *name) {
        auto *image = new QLabel(panel);
        image->setObjectName(QString::fromLatin1(name));
        image->setPixmap(LoadScaledResourcePixmap(QString::fromLatin1(name), FScaleFactor));
        image->setAlignment(Qt::AlignCenter);
        return image;
    };
    layout->addWidget(label(Localization::rsChartsGuidelineTitle, 14, QStringLiteral("laGuidelineTitle")));
    auto *steps = new QHBoxLayout;
    const QString *const stepTexts[] = {&Localization::rsChartsGuidelineStep1, &Localization::rsChartsGuidelineStep2,
                                        &Localization::rsChartsGuidelineStep3};
    const char *const stepPictures[] = {"CHARTS_GUIDELINE01", "CHARTS_GUIDELINE02", "CHARTS_GUIDELINE03"};
    for (int i = 0; i < 3; ++i) {
        // An arrow goes in front of the second and the third step, so three steps get two arrows.
        if (i > 0)
            steps->addWidget(picture("CHARTS_GUIDELINEARROW"));
        auto *step = new QVBoxLayout;
        step->addWidget(picture(stepPictures[i]));
        step->addWidget(label(*stepTexts[i], 11, QStringLiteral("laGuidelineStep%1").arg(i + 1)));
        steps->addLayout(step);
    }
    layout->addLayout(steps);
    layout->addSpacing(12);
    layout->addWidget(label(Localization::rsChartsGuidelineSample, 14, QStringLiteral("laViewSampleWorkspaceTitle")));
    layout->addWidget(picture("CHARTS_GUIDELINE_WORKSPACE_SAMPLE"));
    auto *button = new TZelmoraColorButton(panel);
    button->setObjectName(QStringLiteral("FOpenSampleWorkspaceButton"));
    button->SetFontSize(11);
    button->SetButtonCaption(Localization::rsStartOpen);
    button->SetBackgroundColor(TColor(0xF99B41));
    button->SetMouseDownColor(TColor(0xDDA53D));
    button->SetFontColor(TColor(0xFFFFFF));
    // The size is computed from the caption, so the font size and the caption have to be set
    // before this line. 35 and 5 pixels are added around the text.
    button->setFixedSize(button->GetButtonCaptionWidth() + 35, button->GetButtonCaptionHeight() + 5);
    button->SetClickEvent([this](QObject *) { emit OpenSampleRequested(); });
    layout->addWidget(button, 0, Qt::AlignHCenter);
    FOpenSampleWorkspaceButton = button;
}

// The detail view: one row per object, one column per shown property.
void TWorkspaceObjectListFrame::BuildListView(QWidget *views, QVBoxLayout *viewsLayout)
{
    FListPanel = new QWidget(views);
    FListPanel->setObjectName(QStringLiteral("plListView"));
    auto *listLayout = new QVBoxLayout(FListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    FListView = new QTreeView(FListPanel);
    FListView->setObjectName(QStringLiteral("lvMain"));
    FListView->setRootIsDecorated(false);
    // Lets the view take the height of one row for all of them instead of measuring a long list.
    // It holds as long as no row is taller than another.
    FListView->setUniformRowHeights(true);
    FListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click opens an object and must not start an editor; editing begins through
    // RenameSelectedObject.
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView->setModel(FModel);
    FListView->header()->setSectionsClickable(true);
    // UpdateListViewColumns reads the section sizes back as column widths. A stretched last
    // section would be stored with the width of the leftover space.
    FListView->header()->setStretchLastSection(false);
    listLayout->addWidget(FListView);
    viewsLayout->addWidget(FListPanel, 1);
}

// The icon view, hidden at first.
void TWorkspaceObjectListFrame::BuildGridView(QWidget *views, QVBoxLayout *viewsLayout)
{
    FGridPanel = new QWidget(views);
    FGridPanel->setObjectName(QStringLiteral("plGridView"));
    auto *gridLayout = new QVBoxLayout(FGridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Tiles of one size in even rows, each with its picture framed above
    // its caption; a selected tile is marked as a whole.
    auto *gridFrame = new TCustomDrawGridViewFrame(FGridPanel);
    FGridView = gridFrame->GridView();
    FGridView->setObjectName(QStringLiteral("GridView"));
    FGridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both views show the same model, but each has a selection of its own. That is why switching
    // views has to carry the selection over.
    FGridView->setModel(FModel);
    gridFrame->SetupForChartsWorkspace();
    // Called for a tile when it is drawn. For a row beyond the list the output values stay as the
    // caller set them.
    FGridView->OnCustomDrawIconItemBitmap = [this](const QModelIndex &index, bool &useBitmap, QPixmap &bitmap,
                                                   bool &drawBorder) {
        if (index.row() < 0 || index.row() >= int(FObjectList.size()))
            return;
        bitmap = Thumbnail(*FObjectList[size_t(index.row())]);
        useBitmap = !bitmap.isNull();
        drawBorder = true;
    };
    gridLayout->addWidget(gridFrame);
    viewsLayout->addWidget(FGridPanel, 1);
    FGridPanel->hide();
}

// The status bar: the status text and the view and properties switches.
void TWorkspaceObjectListFrame::BuildStatusBar(QVBoxLayout *layout)
{
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("TntStatusBar1"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusLabel = new QLabel(FStatusBar);
    FStatusBar->addWidget(FStatusLabel, 1);
    // Makes a checkable button for the right end of the bar. Without its picture the button shows
    // the hint as text, so it stays recognizable.
    auto statusButton = [this](const char *name, const QString &hint, const QString &picture) {
        auto *button = new QToolButton(FStatusBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setCheckable(true);
        if (const auto found = FindResourceInModules(picture, devicePixelRatioF()))
            button->setIcon(QIcon(QPixmap::fromImage(LoadResourcePicture(*found))));
        else
            button->setText(hint);
        FStatusBar->addPermanentWidget(button);
        return button;
    };
    FListViewButton = statusButton("btListView", Localization::rsWADetail, QStringLiteral("GLYPH_DETAILVIEW"));
    FGridViewButton = statusButton("btGridView", Localization::rsWAIcon, QStringLiteral("GLYPH_ICONVIEW"));
    FRightPanelButton = statusButton("btRightPanel", Localization::rsWAShowProperties,
                                     QStringLiteral("GLYPH_RIGHTPANEL"));
    // The checked states match the start: the detail panel is visible and the icon panel hidden.
    FListViewButton->setChecked(true);
    FRightPanelButton->setChecked(true);
    layout->addWidget(FStatusBar);
}

// Both views report their menus, opens and selection; the list's header sorts;
// the search box refreshes the list.
void TWorkspaceObjectListFrame::ConnectViews()
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(FListView),
                                    static_cast<QAbstractItemView *>(FGridView)}) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            // For a scroll area Qt reports the position in viewport coordinates, so it must be
            // mapped from the viewport and not from the view.
            emit ContextMenuRequested(view->viewport()->mapToGlobal(at));
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { emit OpenRequested(); });
        // The selection model came into being with setModel, so the model has to be set before
        // this. Setting another model later would bring a new selection model without this
        // connection.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            UpdateObjectListStatusText();
            emit SelectionChanged();
        });
    }
    connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Section numbers count the shown columns. The check also covers the single fallback
        // column that the model reports when none is shown.
        if (section >= 0 && section < FShownColumns.size())
            ColumnClick(FShownColumns.at(section));
    });

    // The search runs a moment after the last key.
    FSearchTimer = new QTimer(this);
    FSearchTimer->setSingleShot(true);
    FSearchTimer->setInterval(300);
    connect(FSearchBox, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Starting a running timer begins its 300 ms anew. Three letters typed 100 ms apart
        // therefore cause one refresh, 300 ms after the third.
        FSearchTimer->start();
        FSearchBoxButton->setToolTip(text.isEmpty() ? Localization::rsSearchBoxClose : Localization::rsSearchBoxClear);
    });
    connect(FSearchTimer, &QTimer::timeout, this, [this] {
        RefreshObjectList();
        emit SearchRequested();
    });
}

TWorkspaceObjectListFrame::~TWorkspaceObjectListFrame()
{
    // The views would otherwise ask the model, and so this frame's members,
    // while the base destructor hides and frees them.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(FListView),
                                    static_cast<QAbstractItemView *>(FGridView)}) {
        // The filter and the connections go first, since deleting a view can still change its
        // selection and send events to this frame. A deleted view leaves its parent's child list,
        // so the base destructor does not free it again.
        view->removeEventFilter(this);
        view->selectionModel()->disconnect(this);
        view->disconnect(this);
        delete view;
    }
}

void TWorkspaceObjectListFrame::createHeaderViewButtons()
{
    auto *layout = new QHBoxLayout(FHeaderView);
    layout->setContentsMargins(0, 3, 0, 3);
    layout->setSpacing(0);
    // The captions are in the order of TFilterButton, because the loop index is cast to it below
    // and also addresses FFilterButtons. A new button has to be added in the same place in all of
    // them.
    const QString *const captions[] = {&Localization::rsConnDlgAll, &Localization::rsChartsDataSource,
                                       &Localization::rsChartsChart, &Localization::rsChartsDashboard,
                                       &Localization::rsChartsParameter};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QToolButton(FHeaderView);
        button->setText(*captions[i]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setChecked(i == 0);
        layout->addWidget(button);
        layout->addSpacing(5);
        FFilterButtons[i] = button;
        const auto kind = TFilterButton(i);
        // The clicked signal comes from the user's click and not from setChecked, so
        // HeaderViewButtonClick can set the buttons itself without being called again.
        connect(button, &QToolButton::clicked, this, [this, kind] { HeaderViewButtonClick(kind); });
    }
    auto *separator = new QFrame(FHeaderView);
    separator->setFixedWidth(1);
    separator->setEnabled(false);
    separator->setStyleSheet(QStringLiteral("background-color: #D9D9D9;"));
    layout->addWidget(separator);
    layout->addSpacing(5);
    FRefreshAllButton = new QToolButton(FHeaderView);
    FRefreshAllButton->setText(Localization::rsRefreshAllDataSources);
    FRefreshAllButton->setAutoRaise(true);
    layout->addWidget(FRefreshAllButton);
    connect(FRefreshAllButton, &QToolButton::clicked, this, [this] { emit RefreshAllRequested(); });
    layout->addStretch(1);
    FSearchPanel = new QWidget(FHeaderView);
    FSearchPanel->setObjectName(QStringLiteral("plHeaderViewRight"));
    auto *searchLayout = new QHBoxLayout(FSearchPanel);
    searchLayout->setContentsMargins(0, 0, 5, 0);
    searchLayout->setSpacing(0);
    FSearchButton = new QToolButton(FSearchPanel);
    FSearchButton->setObjectName(QStringLiteral("btSearch"));
    FSearchButton->setAutoRaise(true);
    FSearchButton->setToolTip(Localization::rsStartSearch);
    FSearchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    searchLayout->addWidget(FSearchButton);
    FSearchBox = new QLineEdit(FSearchPanel);
    FSearchBox->setObjectName(QStringLiteral("beSearch"));
    FSearchBox->setPlaceholderText(Localization::rsStartSearch);
    FSearchBoxButton = FSearchBox->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                             QLineEdit::TrailingPosition);
    FSearchBoxButton->setToolTip(Localization::rsSearchBoxClose);
    // The filter lets eventFilter see Escape and the arrow keys before the line edit does.
    FSearchBox->installEventFilter(this);
    searchLayout->addWidget(FSearchBox);
    layout->addWidget(FSearchPanel);
    connect(FSearchButton, &QToolButton::clicked, this, &TWorkspaceObjectListFrame::OpenSearchBox);
    connect(FSearchBoxButton, &QAction::triggered, this, &TWorkspaceObjectListFrame::SearchBoxButtonClick);
    setSearchBoxOpen(false);
}

void TWorkspaceObjectListFrame::setSearchBoxOpen(bool open)
{
    // The 5 is the right margin of the panel's layout. At scale 1.5 the open panel is 245 * 1.5 =
    // 367 pixels wide and the closed one 29 * 1.5 = 43, the fractions being cut off.
    FSearchPanel->setFixedWidth(int(((open ? 240 : 24) + 5) * FScaleFactor));
    FSearchButton->setVisible(!open);
    FSearchBox->setVisible(open);
}

void TWorkspaceObjectListFrame::OpenSearchBox()
{
    setSearchBoxOpen(true);
    if (FSearchBox->isVisible() && FSearchBox->isEnabled())
        FSearchBox->setFocus();
}

// Works in two stages, for the button in the box and for Escape alike: a box with text is emptied
// and the full list comes back, an empty box is closed.
void TWorkspaceObjectListFrame::SearchBoxButtonClick()
{
    if (!FSearchBox->text().isEmpty()) {
        SetSearchText(QString());
        // Drops a search still waiting from the last key, which would otherwise refresh the list a
        // second time.
        FSearchTimer->stop();
        RefreshObjectList();
        emit SearchRequested();
    } else {
        setSearchBoxOpen(false);
        // The box that had the focus has just been hidden, so the keyboard is handed to the list.
        focusVisibleView();
    }
    // SetSearchText blocks textChanged, so the handler that normally adapts this tooltip has not
    // run.
    FSearchBoxButton->setToolTip(Localization::rsSearchBoxClose);
}

void TWorkspaceObjectListFrame::focusVisibleView()
{
    if (QAbstractItemView *view = VisibleView(); view && view->isVisible() && view->isEnabled())
        view->setFocus();
}

// The result tells eventFilter whether the key is used up. True keeps it from the line edit; other
// keys go on to it as normal typing.
bool TWorkspaceObjectListFrame::searchBoxKeyPress(int key)
{
    if (key == Qt::Key_Escape) {
        SearchBoxButtonClick();
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // Arrows leave the box for the list, picking an end when nothing is chosen.
    if (!GetSelectedObjectHandle() && !FObjectList.empty())
        SelectObjectByHandle(GetObjectHandleAt(key == Qt::Key_Up ? int(FObjectList.size()) - 1 : 0));
    focusVisibleView();
    return true;
}

void TWorkspaceObjectListFrame::SetRightPane(QWidget *pane)
{
    if (!pane)
        return;
    // The splitter becomes the parent of the pane and so takes over its deletion.
    FBody->addWidget(pane);
    FBody->setStretchFactor(FBody->indexOf(pane), 0);
    // The handle continues the shown view, and its scroll bar's track.
    TChartsNarrowSplitter::ReplaceSplitter(
        FBody->handle(FBody->indexOf(pane)), FListView, [this](TChartsNarrowSplitter *, bool &vertical, bool &horizontal) {
            // The callback looks up the view anew at each call, because the user can switch
            // between the two after the handle was made.
            const QAbstractScrollArea *view = FGridView->isVisible() ? static_cast<QAbstractScrollArea *>(FGridView)
                                                                      : FListView;
            vertical = view->verticalScrollBar()->isVisible();
            horizontal = view->horizontalScrollBar()->isVisible();
        });
}

void TWorkspaceObjectListFrame::TakeSource(std::unique_ptr<TWorkspaceObjectSource> source)
{
    // The address is read before the move, which leaves source empty. The rest of the frame works
    // with FSource; FOwnedSource is there to keep the object alive.
    FSource = source.get();
    FOwnedSource = std::move(source);
}

QToolButton *TWorkspaceObjectListFrame::FilterButton(TFilterButton button) const
{
    return FFilterButtons[int(button)];
}

void TWorkspaceObjectListFrame::ClearObjectList()
{
    // The first reset makes the views let go of their indexes while the objects still exist, the
    // second shows them the empty list.
    FModel->reset();
    while (!FObjectList.empty())
        FObjectList.pop_back();
    FModel->reset();
}

namespace {

// A list this long is fetched on a worker: its objects' values take the
// core library long enough to stop the window otherwise.
constexpr qsizetype ObjectsFetchedAside = 2000;

using TListObjects = std::vector<std::unique_ptr<TChartsListObject>>;

// The objects fetched, those the search leaves, in the list's order when
// a sort is given.
TListObjects fetchObjects(const QList<QPair<TChartsObjectKind, void *>> &wanted,
                          const std::function<void(TChartsListObject &)> &fetch, const QString &search,
                          const std::optional<std::pair<TChartsListViewColumn, TSortOrder>> &sort)
{
    // This runs on the window's thread for short lists and on a worker for long ones, so it must
    // keep to its arguments and not reach for the frame.
    TListObjects objects;
    objects.reserve(size_t(wanted.size()));
    for (const auto &[kind, handle] : wanted) {
        auto object = std::make_unique<TChartsListObject>();
        object->Kind = kind;
        object->Handle = handle;
        fetch(*object);
        // The name is known only after the fetch, so a search saves no fetching: with 2500 objects
        // and 40 matches all 2500 are read. An object that does not match is freed at the end of
        // its turn.
        if (search.isEmpty() || NameMatchesSearch(object->Name, search))
            objects.push_back(std::move(object));
    }
    if (sort)
        SortListObjects(objects, *sort);
    return objects;
}

} // namespace

void TWorkspaceObjectListFrame::RefreshObjectList()
{
    // The number marks this request as the latest. A worker started by an earlier call finds a
    // different number when it is done, and its list is dropped.
    const quint64 pass = ++FListPass;
    FModel->reset();
    FObjectList.clear();
    FDataSourceList.clear();
    // The pictures are cached by handle. Clearing them makes the tiles look again for snapshots
    // that may have changed.
    FThumbnails.clear();
    QList<QPair<TChartsObjectKind, void *>> wanted;
    if (FSource) {
        const auto want = [&](TChartsObjectKind kind, const QList<void *> &handles) {
            if (FFilter.Lists(kind))
                for (void *handle : handles)
                    wanted.append({kind, handle});
        };
        // Keeps the handles of all data sources, also when the filter does not list them.
        FDataSourceList = FSource->DataSources();
        want(TChartsObjectKind::DataSource, FDataSourceList);
        want(TChartsObjectKind::Chart, FSource->Charts());
        want(TChartsObjectKind::Dashboard, FSource->Dashboards());
        want(TChartsObjectKind::Parameter, FSource->Parameters());
        want(TChartsObjectKind::Unknown, FSource->UnknownObjects());
    }
    const QString search = FSearchBox->text();
    const std::function<void(TChartsListObject &)> fetcher = FSource ? FSource->Fetcher() : nullptr;
    // With 1999 objects the list is filled before this function returns, with 2000 it comes later.
    // A source without a fetcher, or a missing thread center, keeps even a long list on this
    // thread.
    if (wanted.size() < ObjectsFetchedAside || !fetcher || !ThreadCenter) {
        // Without a source nothing is wanted, so the lambda that uses FSource does not run. No
        // sort is given here because showObjectList does it.
        showObjectList(fetchObjects(
                           wanted, [this](TChartsListObject &object) { FSource->Fetch(object); }, search,
                           std::nullopt),
                       false);
        return;
    }
    // Fetched and sorted aside; the window shows the list when it comes.
    QPointer<TWorkspaceObjectListFrame> self(this);
    // The sort is settled now, on the window's thread, since the catalogue it depends on belongs
    // to the window and its columns can change while the worker runs.
    const std::pair<TChartsListViewColumn, TSortOrder> sort = EffectiveSort(FColumnSort, FColumnSortOrder, FColumnItems);
    // The worker gets copies of the handles, the search text and the sort. It carries self along
    // without using it; the frame is touched in the queued function below, which works on widgets
    // and so has to run on their thread.
    ThreadCenter->StartThread([self, pass, wanted, fetcher, search, sort] {
        // The list holds unique pointers and cannot be copied, and neither could a lambda that
        // held it directly. The shared pointer makes the lambda copyable without copying the
        // objects.
        auto objects = std::make_shared<TListObjects>(fetchObjects(wanted, fetcher, search, sort));
        // The center is read again because it can be gone by the time the fetch ends. The fetched
        // objects are then simply freed.
        if (TZelmoraThreadCenter *center = ThreadCenter)
            center->Queue([self, pass, objects, sort] {
                // The frame may have been destroyed in the meantime, which empties the guarded
                // pointer, or a newer refresh may have begun.
                if (!self || self->FListPass != pass)
                    return;
                // A sort changed meanwhile is made here.
                const bool sameSort =
                    sort == EffectiveSort(self->FColumnSort, self->FColumnSortOrder, self->FColumnItems);
                self->showObjectList(std::move(*objects), sameSort);
            });
    });
}

// Takes over the objects and frees those shown before. A list already in order is just repainted;
// otherwise ViewSort sorts it and repaints on its own.
void TWorkspaceObjectListFrame::showObjectList(std::vector<std::unique_ptr<TChartsListObject>> objects, bool sorted)
{
    FModel->reset();
    FObjectList = std::move(objects);
    FModel->reset();
    if (sorted)
        RepaintView();
    else
        ViewSort();
    UpdateObjectListStatusText();
    // An empty list leaves the guideline as it is, since the search or the filter may be the
    // reason for it. ShowGuideline brings it up.
    if (!FObjectList.empty())
        FGuideline->hide();
}

void TWorkspaceObjectListFrame::ShowGuideline() { FGuideline->show(); }

void TWorkspaceObjectListFrame::RemoveObjectFromList(void *handle)
{
    if (!handle)
        return;
    // Removes the first object with this handle. The loop has to end right after the erase, which
    // invalidates the iterator.
    for (auto it = FObjectList.begin(); it != FObjectList.end(); ++it)
        if ((*it)->Handle == handle) {
            FModel->reset();
            FObjectList.erase(it);
            FModel->reset();
            ViewSort();
            UpdateObjectListStatusText();
            return;
        }
}

void TWorkspaceObjectListFrame::RefetchObjectListProperties()
{
    if (!FSource)
        return;
    // Updates the objects in place. Rows and selection stay where they are, so a changed value
    // does not move its object until the next sort.
    for (const auto &object : FObjectList)
        FSource->Refetch(*object);
    RepaintView();
}

// Asks for isHidden and not isVisible, because a panel counts as invisible as long as its window
// is not on screen. The answer thus holds during construction too.
bool TWorkspaceObjectListFrame::IsListViewShown() const { return !FListPanel->isHidden(); }
bool TWorkspaceObjectListFrame::IsGridViewShown() const { return FListPanel->isHidden() && !FGridPanel->isHidden(); }

// The result is null when both panels are hidden, so callers have to test it.
QAbstractItemView *TWorkspaceObjectListFrame::VisibleView() const
{
    if (IsListViewShown())
        return FListView;
    if (IsGridViewShown())
        return FGridView;
    return nullptr;
}

void TWorkspaceObjectListFrame::switchView(bool grid, bool focus)
{
    // The selection is read first, because GetSelectedObjectHandle asks the visible view, and that
    // is another one after SetShownView.
    void *selected = GetSelectedObjectHandle();
    SetShownView(grid);
    {
        TCursorRestorer cursor;
        RefreshObjectList();
        SelectObjectByHandle(selected);
    }
    if (focus)
        focusVisibleView();
    // The other view's selection is what the window showed until now.
    emit SelectionChanged();
}

void TWorkspaceObjectListFrame::SetShownView(bool grid)
{
    FListPanel->setVisible(!grid);
    FGridPanel->setVisible(grid);
    // setChecked does not emit clicked, so the two buttons can be brought in line from here
    // whichever way the view was switched.
    FListViewButton->setChecked(!grid);
    FGridViewButton->setChecked(grid);
}

void TWorkspaceObjectListFrame::ShowListView(bool focus) { switchView(false, focus); }
void TWorkspaceObjectListFrame::ShowGridView(bool focus) { switchView(true, focus); }

// Qt has toggled the button by the time this runs, so isChecked gives the new state, while FFilter
// still holds the old one. The kind's new state must be in the filter before
// ApplyFilterButtonClick decides about All.
void TWorkspaceObjectListFrame::HeaderViewButtonClick(TFilterButton button)
{
    const bool allWasDown = FFilter.All;
    const bool down = FFilterButtons[int(button)]->isChecked();
    switch (button) {
    case TFilterButton::DataSource:
        FFilter.DataSource = down;
        break;
    case TFilterButton::Chart:
        FFilter.Chart = down;
        break;
    case TFilterButton::Dashboard:
        FFilter.Dashboard = down;
        break;
    case TFilterButton::Parameter:
        FFilter.Parameter = down;
        break;
    case TFilterButton::All:
        break;
    }
    const bool goOn = ApplyFilterButtonClick(FFilter, button, allWasDown);
    const bool states[] = {FFilter.All, FFilter.DataSource, FFilter.Chart, FFilter.Dashboard, FFilter.Parameter};
    // This has to come before the early return. A click on All while it is down releases the
    // button, and here it is pressed again although nothing else changes.
    for (int i = 0; i < 5; ++i)
        FFilterButtons[i]->setChecked(states[i]);
    if (!goOn)
        return;
    // The columns are chosen before the list is filled again. Showing the view that is already
    // shown serves to refetch with the new filter.
    UpdateListViewColumns();
    if (IsListViewShown())
        ShowListView(true);
    else if (IsGridViewShown())
        ShowGridView(true);
}

namespace {

// Which kinds hold an invalid object; each kind's pass ends at its first.
std::array<bool, 3> invalidKinds(const std::array<QList<void *>, 3> &lists, const std::function<bool(void *)> &isValid)
{
    // An empty list counts as having no invalid object. Like fetchObjects this may run on a worker
    // and so depends on its arguments alone.
    std::array<bool, 3> invalid = {};
    for (std::size_t kind = 0; kind < lists.size(); ++kind)
        invalid[kind] = std::any_of(lists[kind].begin(), lists[kind].end(), [&](void *handle) { return !isValid(handle); });
    return invalid;
}

} // namespace

void TWorkspaceObjectListFrame::UpdateHeaderViewButtonColors(bool darkTheme)
{
    FDarkHeaderButtons = darkTheme;
    // Counted up even when no source is left, so the answer of a worker still running for an
    // earlier call is not taken. The number is separate from FListPass: refreshing the list does
    // not discard a validity check.
    const quint64 pass = ++FValidityPass;
    if (!FSource) {
        FInvalidKinds = {};
        paintHeaderViewButtons();
        return;
    }
    // The handles are collected here, so the worker does not have to ask the source for them.
    const std::array<QList<void *>, 3> lists = {FSource->DataSources(), FSource->Charts(), FSource->Dashboards()};
    const std::function<bool(void *)> check = FSource->ValidityCheck();
    if (!check || !ThreadCenter) {
        FInvalidKinds = invalidKinds(lists, [this](void *handle) { return FSource->IsValid(handle); });
        paintHeaderViewButtons();
        return;
    }
    // Asking every object of a large workspace takes long: the window goes
    // on meanwhile with the colours it shows, and takes the answer of the
    // latest pass when it comes.
    paintHeaderViewButtons();
    QPointer<TWorkspaceObjectListFrame> self(this);
    ThreadCenter->StartThread([self, pass, lists, check] {
        const std::array<bool, 3> invalid = invalidKinds(lists, check);
        if (TZelmoraThreadCenter *center = ThreadCenter)
            center->Queue([self, pass, invalid] {
                if (!self || self->FValidityPass != pass)
                    return;
                self->FInvalidKinds = invalid;
                self->paintHeaderViewButtons();
            });
    });
}

void TWorkspaceObjectListFrame::paintHeaderViewButtons()
{
    const std::array<bool, 3> &invalid = FInvalidKinds;
    const QColor red(237, 28, 36);
    // The colours of a button that takes input: the list may be disabled
    // while it is painted (an undo or a save runs), and the buttons keep
    // their own greyed colours for the time they are disabled.
    const QColor normal =
        FDarkHeaderButtons ? QColor(0xF0, 0xF0, 0xF0) : palette().color(QPalette::Active, QPalette::WindowText);
    auto paint = [&](QToolButton *button, bool isRed) {
        // Starts from the button's current palette and changes the active and inactive text
        // colours in it.
        QPalette p = button->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
                p.setColor(group, role, isRed ? red : normal);
        button->setPalette(p);
    };
    // Button 0 is All, so kind i belongs to button i + 1. One invalid chart gives {false, true,
    // false} and turns All and Chart red. Parameters are not checked and keep the normal colour.
    paint(FFilterButtons[0], invalid[0] || invalid[1] || invalid[2]);
    paint(FFilterButtons[1], invalid[0]);
    paint(FFilterButtons[2], invalid[1]);
    paint(FFilterButtons[3], invalid[2]);
    paint(FFilterButtons[4], false);
}

int TWorkspaceObjectListFrame::SelectedCount() const
{
    QAbstractItemView *view = VisibleView();
    // Counts rows, not cells, so one object in a detail view of several columns is 1.
    return view ? int(selectedRowsOf(view).size()) : 0;
}

void TWorkspaceObjectListFrame::UpdateObjectListStatusText()
{
    FStatusLabel->setText(QStringLiteral(" ") + ObjectListStatusText(FObjectList, FFilter, SelectedCount()));
}

QString TWorkspaceObjectListFrame::StatusText() const { return FStatusLabel->text(); }

void TWorkspaceObjectListFrame::SetSearchText(const QString &text)
{
    // Keeps textChanged from starting the search timer. Setting the text from code thus does not
    // refresh the list; the caller does so where it is wanted.
    QSignalBlocker blocker(FSearchBox);
    FSearchBox->setText(text);
}

QString TWorkspaceObjectListFrame::SearchText() const { return FSearchBox->text(); }

void TWorkspaceObjectListFrame::UpdateListViewColumns()
{
    // The columns are taken away, rebuilt and resized step by step; with updates off the view does
    // not paint the states in between.
    FListView->setUpdatesEnabled(false);
    const TChartsListViewColumnTypeSet kinds = GetListViewColumnTypes(FFilter);
    QHeaderView *header = FListView->header();
    // Saves the widths the user has dragged before the columns change. At scale 1.5 a section of
    // 300 pixels is kept as 200 and comes back below as 200 * 1.5 = 300.
    for (int section = 0; section < FShownColumns.size(); ++section)
        if (TChartsLvMainColumnItem *item = FColumnItems.Find(FShownColumns.at(section))) {
            item->Width_100 = ColumnWidthAt100(header->sectionSize(section), FScaleFactor);
            item->Show = false;
        }
    FShownColumns.clear();
    // The columns appear in the order of the enumeration. The name comes first under any filter,
    // since its kinds include all four that have a button, so column 0 is the one to rename in.
    for (int c = lcName; c <= lcRemarks; ++c) {
        TChartsLvMainColumnItem *item = FColumnItems.Find(TChartsListViewColumn(c));
        if (item && (item->LvMainColumnTypes & kinds)) {
            FShownColumns << TChartsListViewColumn(c);
            item->Show = true;
        }
    }
    // The header learns its new number of sections from this reset, so the widths can be set only
    // after it.
    FModel->reset();
    for (int section = 0; section < FShownColumns.size(); ++section)
        header->resizeSection(section,
                              int(FColumnItems.Find(FShownColumns.at(section))->Width_100 * FScaleFactor));
    // When the filter hides the sort column this is -1. FColumnSort itself is kept, so the sort
    // returns with the column, while EffectiveSort falls back to the default order in the
    // meantime.
    const int sortSection = FShownColumns.indexOf(FColumnSort);
    SetListViewSortArrow(header, sortSection, FColumnSortOrder);
    FListView->setUpdatesEnabled(true);
}

void TWorkspaceObjectListFrame::ColumnClick(TChartsListViewColumn column)
{
    // The new sort is stored first, because the column update draws the arrow from it and ViewSort
    // orders by it. The objects are not fetched again.
    NextColumnSort(column, FColumnSort, FColumnSortOrder);
    UpdateListViewColumns();
    ViewSort();
    emit SortChanged();
}

void TWorkspaceObjectListFrame::SetColumnSort(TChartsListViewColumn column, TSortOrder order)
{
    // Only stores the sort. The arrow and the order follow with the next UpdateListViewColumns and
    // ViewSort.
    FColumnSort = column;
    FColumnSortOrder = order;
}

void TWorkspaceObjectListFrame::ViewSort()
{
    // Rows change their numbers in the sort, so the selection is remembered by handle. Of several
    // selected objects the topmost is restored, provided it has a handle to report; a parameter
    // reports none.
    void *selected = GetSelectedObjectHandle();
    if (QAbstractItemView *view = VisibleView()) {
        // The selection refers to row numbers. Left in place, it would mark whatever objects the
        // sort moves into those rows.
        view->selectionModel()->clear();
    }
    FModel->layoutAboutToBeChanged();
    SortListObjects(FObjectList, FColumnSort, FColumnSortOrder, FColumnItems);
    FModel->layoutChanged();
    RepaintView();
    if (selected)
        SelectObjectByHandle(selected);
}

TChartsListObject *TWorkspaceObjectListFrame::FindObject(void *handle) const
{
    // The pointer returned belongs to the list and is valid until the list is next refilled or the
    // object removed.
    for (const auto &object : FObjectList)
        if (object->Handle == handle)
            return object.get();
    return nullptr;
}

QList<TChartsListObject *> TWorkspaceObjectListFrame::GetSelectedObjects() const
{
    QList<TChartsListObject *> list;
    if (QAbstractItemView *view = VisibleView()) {
        QModelIndexList rows = selectedRowsOf(view);
        // Puts the objects into the order seen on screen, whatever order they were clicked in.
        // GetSelectedObject relies on this to return the topmost.
        std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        for (const QModelIndex &index : rows)
            if (index.row() < int(FObjectList.size()))
                list << FObjectList[size_t(index.row())].get();
    }
    return list;
}

TChartsListObject *TWorkspaceObjectListFrame::GetSelectedObject() const
{
    const QList<TChartsListObject *> list = GetSelectedObjects();
    return list.isEmpty() ? nullptr : list.first();
}

void *TWorkspaceObjectListFrame::GetSelectedObjectHandle() const
{
    TChartsListObject *object = GetSelectedObject();
    // A parameter is reported as null, just like an empty selection. Callers that need to tell the
    // two apart have to use GetSelectedObject.
    return object && object->Kind != TChartsObjectKind::Parameter ? object->Handle : nullptr;
}

void *TWorkspaceObjectListFrame::GetObjectHandleAt(int index) const
{
    if (!VisibleView() || index < 0 || index >= int(FObjectList.size()))
        return nullptr;
    const TChartsListObject &object = *FObjectList[size_t(index)];
    return object.Kind != TChartsObjectKind::Parameter ? object.Handle : nullptr;
}

void TWorkspaceObjectListFrame::SelectObjectByHandle(void *handle)
{
    // Both views are cleared, so the hidden one does not keep an old selection for the next
    // switch. With a null handle, or one that is not in the list, the selection stays empty.
    FListView->selectionModel()->clear();
    FListView->setCurrentIndex(QModelIndex());
    FGridView->selectionModel()->clear();
    if (!handle)
        return;
    QAbstractItemView *view = VisibleView();
    if (!view)
        return;
    for (size_t row = 0; row < FObjectList.size(); ++row)
        if (FObjectList[row]->Handle == handle) {
            const QModelIndex index = FModel->index(int(row), 0);
            // Makes the row current as well as selected, so the arrow keys go on from it. The Rows
            // flag extends the selection over all cells in the detail view.
            view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->scrollTo(index, QAbstractItemView::EnsureVisible);
            return;
        }
}

void TWorkspaceObjectListFrame::SelectAll()
{
    if (QAbstractItemView *view = VisibleView())
        view->selectAll();
}

void TWorkspaceObjectListFrame::RenameSelectedObject()
{
    QAbstractItemView *view = VisibleView();
    if (!view || SelectedCount() != 1)
        return;
    TChartsListObject *object = GetSelectedObject();
    if (!object || object->Kind == TChartsObjectKind::Unknown)
        return;
    const QModelIndexList rows = selectedRowsOf(view);
    // This call starts the editor although the edit triggers are off. The index is in column 0,
    // where both views have the name.
    view->edit(rows.first());
}

bool TWorkspaceObjectListFrame::IsEditing() const
{
    // A caption editor is a child of the view's viewport.
    QAbstractItemView *view = VisibleView();
    if (!view)
        return false;
    // Looks for a visible widget in the viewport, which is where Qt places an item's editor.
    for (QObject *child : view->viewport()->children())
        if (auto *editor = qobject_cast<QWidget *>(child); editor && editor->isVisible())
            return true;
    return false;
}

void TWorkspaceObjectListFrame::commitRename(int row, const QString &text)
{
    if (row < 0 || row >= int(FObjectList.size()))
        return;
    TChartsListObject *object = FObjectList[size_t(row)].get();
    if (object->Kind == TChartsObjectKind::Unknown)
        return;
    // The object in the list takes the new name at once, without a refetch. Its place stays the
    // same until the next sort.
    object->Name = text;
    object->DisplayName = text;
    if (QAbstractItemView *view = VisibleView()) {
        view->selectionModel()->clear();
    }
    // The signal carries a pointer into FObjectList. A receiver that refreshes the list frees the
    // object and must not use the pointer afterwards.
    emit ObjectRenamed(object, text);
}

void TWorkspaceObjectListFrame::SetDataSourceUpdating(void *handle, bool updating)
{
    for (const auto &object : FObjectList)
        if (object->Kind == TChartsObjectKind::DataSource && object->Handle == handle) {
            // The flag is set before the object goes to the source for its new text. A data source
            // the filter has left out is not found, and nothing happens.
            object->IsUpdating = updating;
            if (FSource)
                object->DataRefreshTime = FSource->DataRefreshTime(*object);
            // Repainting the detail view is enough: in the icon view the refresh time appears in
            // the tooltip, which is put together when it is asked for.
            FListView->viewport()->update();
            return;
        }
}

void TWorkspaceObjectListFrame::RefreshThumbnails()
{
    FThumbnails.clear();
    FGridView->viewport()->update();
}

QPixmap TWorkspaceObjectListFrame::Thumbnail(const TChartsListObject &object)
{
    // Drawing asks for the same tile again and again, so a finished picture is kept by handle and
    // files are not read for each paint.
    if (const auto it = FThumbnails.constFind(object.Handle); it != FThumbnails.constEnd())
        return *it;
    const QSize size(FGridView->DefaultImageWidth(), FGridView->DefaultImageHeight());
    const double scale = devicePixelRatioF();
    QPixmap pixmap;
    // The first matching case wins. An incompatible or unknown object gets its sign before the
    // source is asked about validity, and invalid data sources and charts show the error sign even
    // if a snapshot exists. Dashboards are not checked for validity here.
    if (object.CompatibleState == 2 || object.Kind == TChartsObjectKind::Unknown) {
        pixmap = placeholder(QStringLiteral("UNKNOWN_64"), size, scale);
    } else if ((object.Kind == TChartsObjectKind::DataSource || object.Kind == TChartsObjectKind::Chart) &&
               FSource && !FSource->IsValid(object.Handle)) {
        pixmap = placeholder(QStringLiteral("ERROR_64"), size, scale);
    } else if (object.Kind == TChartsObjectKind::Parameter) {
        pixmap = placeholder(QStringLiteral("CHARTS_PARAMETERS_NOITEM"), size, scale);
    } else {
        const QString path = FSource ? FSource->SnapshotPath(object.Handle) : QString();
        // An empty path and an unreadable file both give a null image, and a placeholder for the
        // kind, or for the chart type, takes its place. A snapshot of 400 × 300 in a tile of 200 ×
        // 100 becomes 133 × 100.
        const QImage snapshot = path.isEmpty() ? QImage() : QImage(path);
        if (!snapshot.isNull())
            pixmap = QPixmap::fromImage(snapshot.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else if (object.Kind == TChartsObjectKind::DataSource)
            pixmap = placeholder(QStringLiteral("CHARTS_DATASOURCE_NOITEM"), size, scale);
        else if (object.Kind == TChartsObjectKind::Dashboard)
            pixmap = placeholder(QStringLiteral("CHARTS_DASHBOARD_NOITEM"), size, scale);
        else
            pixmap = placeholder(ObtainEmptyChartTypeImageName(object.ChartType), size, scale);
    }
    // Placeholders are cached too. A snapshot written later shows up after RefreshThumbnails or a
    // list refresh has emptied the cache.
    FThumbnails.insert(object.Handle, pixmap);
    return pixmap;
}

void TWorkspaceObjectListFrame::RepaintView()
{
    FListView->viewport()->update();
    // Laying the grid out measures every tile: a hidden grid is laid out
    // when it is shown, since showing it fills the list again.
    if (IsGridViewShown())
        FGridView->doItemsLayout();
    FGridView->viewport()->update();
}

bool TWorkspaceObjectListFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A key used by searchBoxKeyPress ends here with true and does not reach the line edit.
    if (watched == FSearchBox && event->type() == QEvent::KeyPress)
        return searchBoxKeyPress(static_cast<QKeyEvent *>(event)->key()) || QWidget::eventFilter(watched, event);
    if ((watched == FListView || watched == FGridView) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key is reported and still goes on to the view, so moving through the rows works as
        // usual. The last argument tells the receiver that a caption is being edited, in which
        // case keys belong to the editor.
        emit ViewKeyPressed(key->key(), key->modifiers(), IsEditing());
    }
    return QWidget::eventFilter(watched, event);
}
