/*
 * Shows a table viewer's history as a two-level tree under a strip of counts. SetHistory reads the
 * core library's list into plain entries, and SetHistoryEntries rebuilds the tree from them with
 * the groups that GroupHistoryEntries finds. A node holds only an index into FEntries, so entryOf
 * has to turn it back into its entry for the cell texts, the copying and the popup. The filter
 * hides nodes without a rebuild and is applied again after each one. The frame's functions at the
 * end create the pane on first use.
 */
#include "DataEditHistoryPane.h"

#include "CMTableViewForm.h"
#include "DarkThemeControls.h"
#include "DataEditFrame.h"
#include "DataEditOptions.h"
#include "HistoryTree.h"
#include "Localization.h"
#include "PopupEditForms.h"
#include "ScaledFont.h"
#include "ZelmoraGrid.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

// Role on column 0 that holds the entry's index in FEntries, an int and not the library's handle.
constexpr int HandleRole = Qt::UserRole;

std::optional<QDateTime> timeOf(const QString &timestamp)
{
    const QDateTime time = QDateTime::fromString(timestamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// Gives lines CRLF ends. Existing pairs are first reduced to a bare line feed, otherwise the
// second step would turn "\r\n" into "\r\r\n".
QString crlf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// Each entry is compared with the one just before it, not with the head of its group, so a group
// can span more than five seconds: statements of one kind at 10:00:00, 10:00:04 and 10:00:08 give
// one group with Item 0 and Children 1 and 2. The distance is taken without its sign, so times
// that run backwards join as well.
QList<THistoryGroup> GroupHistoryEntries(const QList<THistoryEntry> &entries)
{
    QList<THistoryGroup> groups;
    for (int i = 0; i < entries.size(); ++i) {
        const THistoryEntry &item = entries[i];
        bool joins = false;
        if (i > 0 && !groups.isEmpty()) {
            const THistoryEntry &previous = entries[i - 1];
            const std::optional<QDateTime> now = timeOf(item.Timestamp), before = timeOf(previous.Timestamp);
            joins = item.QueryType != hqtUnknown && item.QueryType == previous.QueryType && !item.IsError &&
                    !previous.IsError && now && before && std::llabs(before->secsTo(*now)) <= 5;
        }
        if (joins)
            groups.last().Children.append(i);
        else
            groups.append(THistoryGroup{i, {}});
    }
    return groups;
}

TDataEditHistoryPane::TDataEditHistoryPane(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *info = new QWidget(this);
    info->setObjectName(QStringLiteral("PanelHistoryInfo"));
    info->setAutoFillBackground(true);
    QPalette palette = info->palette();
    palette.setColor(QPalette::Window, DataEditOptionDarkTheme() ? QColor(48, 48, 48) : QColor(249, 249, 249));
    info->setPalette(palette);
    auto *grid = new QGridLayout(info);
    grid->setContentsMargins(16, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    const QString colon = QStringLiteral(":");
    auto *left = new QLabel(Localization::rsDEHistSelectStatements + colon + QStringLiteral("\n") +
                                Localization::rsDEHistInsertStatements + colon + QStringLiteral("\n") +
                                Localization::rsDEHistUpdateStatements + colon + QStringLiteral("\n") +
                                Localization::rsDEHistDeleteStatements + colon,
                            info);
    FHistoryLeftValue = new QLabel(info);
    auto *right = new QLabel(Localization::rsDEHistTotalQueries + colon + QStringLiteral("\n") +
                                 Localization::rsDEHistErrors + colon,
                             info);
    right->setAlignment(Qt::AlignTop);
    auto *rightValues = new QWidget(info);
    auto *values = new QVBoxLayout(rightValues);
    values->setContentsMargins(0, 0, 0, 0);
    values->setSpacing(0);
    FHistoryCountValue = new QLabel(rightValues);
    FHistoryErrorValue = new QLabel(rightValues);
    values->addWidget(FHistoryCountValue);
    values->addWidget(FHistoryErrorValue);
    values->addStretch();
    // The counts have room for ten digits, the total and the errors 256.
    FHistoryLeftValue->setFixedWidth(FHistoryLeftValue->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 2);
    FHistoryCountValue->setFixedWidth(256);
    FHistoryErrorValue->setFixedWidth(256);
    grid->addWidget(left, 0, 0, Qt::AlignTop);
    grid->addWidget(FHistoryLeftValue, 0, 1, Qt::AlignTop);
    grid->setColumnMinimumWidth(2, 60);
    grid->addWidget(right, 0, 3, Qt::AlignTop);
    grid->addWidget(rightValues, 0, 4, Qt::AlignTop);
    grid->setColumnStretch(5, 1);
    auto *show = new QLabel(Localization::rsDEHistShow, info);
    FHistoryFilterComboBox = new QComboBox(info);
    FHistoryFilterComboBox->setFixedSize(80, 22);
    // Light grey on the dark strip, the window text otherwise.
    const QColor labels = DataEditOptionDarkTheme() ? QColor(240, 240, 240) : palette.color(QPalette::WindowText);
    for (QLabel *label : {left, FHistoryLeftValue, right, FHistoryCountValue, FHistoryErrorValue, show}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, labels);
        label->setPalette(colours);
    }
    // The position in this list is the filter number that applyFilter reads, and 1 to 4 are cast
    // straight to the query type there, so the order must not change.
    const QStringList filters{Localization::rsDEHistAll, QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                              QStringLiteral("UPDATE"), QStringLiteral("DELETE"), Localization::rsDEHistErrors};
    for (int i = 0; i < filters.size(); ++i)
        FHistoryFilterComboBox->addItem(filters[i], i);
    grid->addWidget(show, 1, 5, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(FHistoryFilterComboBox, 1, 6, Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(info);
    // Connected only after the entries are added: the first addItem moves the index from -1 to 0,
    // and applyFilter would then run while Tree is still null.
    connect(FHistoryFilterComboBox, &QComboBox::currentIndexChanged, this, [this] {
        applyFilter();
        selectLastVisible();
    });

    Tree = new THistoryTree(this);
    Tree->setObjectName(QStringLiteral("HistoryVTree"));
    Tree->setColumnCount(3);
    Tree->setHeaderLabels({Localization::rsDEHistQuery, Localization::rsDEHistMessage, Localization::rsDEHistTimestamp});
    Tree->header()->setSectionsMovable(false);
    Tree->setIndentation(14);
    // Nodes and header in the options' interface font.
    if (const std::optional<QFont> font = ObtainScaledFont(Tree, &ZelmoraOptions.InterfaceFont)) {
        Tree->setFont(*font);
        Tree->header()->setFont(*font);
    }
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree->installEventFilter(this);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Only decides whether a menu opens at all; its actions work on the current item, not on
        // the one at this position.
        if (!Tree->itemAt(at))
            return;
        QMenu *menu = BuildPopupMenu(this);
        // popup() returns at once, so the menu deletes itself on closing; otherwise each
        // right-click would leave one more menu owned by the pane.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Tree->viewport()->mapToGlobal(at));
    });
    // Opening or closing a group changes its query cell.
    auto retext = [this](QTreeWidgetItem *node) { node->setText(0, CellText(node, 0)); };
    connect(Tree, &QTreeWidget::itemExpanded, this, retext);
    connect(Tree, &QTreeWidget::itemCollapsed, this, retext);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node, int column) {
        if (!Tree->HasHotGroup())
            ShowFullText(node, column);
    });
    Tree->OnEllipsisClick = [this](QTreeWidgetItem *node, int column) { ShowFullText(node, column); };
    layout->addWidget(Tree, 1);
    // Comes last because it needs the tree, the filter box and the value labels; it sets the
    // counts to zero.
    SetHistoryEntries({});
}

// Works in two passes: the handles are gathered under the list's read access, and each item is
// then opened and closed on its own after the list's access has ended. Every begin needs its
// matching end. Once the entries are built, the pane only compares the handles and does not open
// them again.
void TDataEditHistoryPane::SetHistory(void *historyItems)
{
    if (!historyItems)
        return;
    QList<THistoryEntry> entries;
    TCMTableViewHistoryItems list;
    list.FCCHandle = historyItems;
    list.beginReadAccess();
    const quint32 count = list.HistoryItemsCount();
    QList<void *> handles;
    for (quint32 i = 0; i < count; ++i)
        handles.append(list.GetHistoryItem(qint32(i)));
    list.endAccess();
    for (void *handle : handles) {
        TCMTableViewHistoryItem item;
        item.FCCHandle = handle;
        item.beginReadAccess();
        entries.append({handle, item.Query(), item.QueryType(), item.Message(), item.IsError(), item.Timestamp()});
        item.endAccess();
    }
    SetHistoryEntries(entries);
}

// The pointer leads into FEntries, so it must not be kept across SetHistoryEntries, which replaces
// that list. Null means no node or an index outside the list.
const THistoryEntry *TDataEditHistoryPane::entryOf(QTreeWidgetItem *node) const
{
    if (!node)
        return nullptr;
    // A collapsed group speaks for its latest item.
    if (node->childCount() > 0 && !node->isExpanded())
        node = node->child(node->childCount() - 1);
    const int index = node->data(0, HandleRole).toInt();
    return index >= 0 && index < FEntries.size() ? &FEntries[index] : nullptr;
}

// The text depends on whether the node is open. A closed group with two children gives "(3) " and
// the query of its last child, the 3 counting the top item too; once opened, the same node gives
// its own query without a prefix.
QString TDataEditHistoryPane::CellText(QTreeWidgetItem *node, int column) const
{
    const THistoryEntry *entry = entryOf(node);
    if (!entry)
        return {};
    switch (column) {
    case 0: {
        QString text = crlf(entry->Query);
        if (node->childCount() > 0 && !node->isExpanded())
            text.prepend(QStringLiteral("(%1) ").arg(node->childCount() + 1));
        return text;
    }
    case 1: return crlf(entry->Message);
    case 2: return entry->Timestamp;
    default: return {};
    }
}

// Rebuilds the whole tree. The open groups are looked up through the old FEntries, so they must be
// collected before the new entries are assigned. They are remembered by the handle of their first
// item, as indexes may mean other items after a reload; a group that now starts with another item
// comes back closed.
void TDataEditHistoryPane::SetHistoryEntries(const QList<THistoryEntry> &entries)
{
    // Groups that were open stay open.
    QSet<void *> expanded;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = Tree->topLevelItem(i);
        const int index = node->data(0, HandleRole).toInt();
        if (node->isExpanded() && index >= 0 && index < FEntries.size())
            expanded.insert(FEntries[index].Handle);
    }
    FEntries = entries;
    Tree->setUpdatesEnabled(false);
    // Holds to the end of the function, so neither the expand handler nor a listener for the
    // current item runs while nodes are half filled, nor for the selection made below.
    const QSignalBlocker blocker(Tree);
    Tree->clear();
    // Indexed directly by the query type, which relies on hqtDelete being at most 4. Types outside
    // the range from hqtSelect to hqtDelete count in the total only.
    int kinds[5] = {0, 0, 0, 0, 0};
    int errors = 0;
    for (const THistoryEntry &entry : entries) {
        if (entry.QueryType >= hqtSelect && entry.QueryType <= hqtDelete)
            ++kinds[entry.QueryType];
        // An error also counts under its kind: one good and one failed SELECT give SELECT 2, total
        // 2 and errors 1.
        errors += entry.IsError;
    }
    const QColor red = DataEditOptionDarkTheme() ? QColor(238, 99, 99) : QColor(237, 28, 36);
    for (const THistoryGroup &group : GroupHistoryEntries(entries)) {
        auto *top = new QTreeWidgetItem(Tree);
        top->setData(0, HandleRole, group.Item);
        // An error stands alone and shows its whole text, wrapped.
        if (entries[group.Item].IsError)
            top->setData(0, THistoryTree::MultiLineRole, true);
        for (int child : group.Children)
            (new QTreeWidgetItem(top))->setData(0, HandleRole, child);
        // Must follow the adding of the children and precede the filling of the cells, because
        // CellText asks whether the node is open. The expand handler cannot correct the text
        // afterwards, as signals are blocked.
        if (expanded.contains(entries[group.Item].Handle))
            top->setExpanded(true);
        const auto fill = [&](QTreeWidgetItem *node) {
            for (int column = 0; column < 3; ++column) {
                node->setText(column, CellText(node, column));
                if (const THistoryEntry *entry = entryOf(node); entry && entry->IsError)
                    node->setForeground(column, red);
            }
        };
        fill(top);
        for (int i = 0; i < top->childCount(); ++i)
            fill(top->child(i));
    }
    Tree->setUpdatesEnabled(true);
    // New nodes start visible, so the chosen filter has to be applied again, and before the
    // selection, which skips hidden nodes.
    applyFilter();
    if (!Tree->currentItem())
        selectLastVisible();

    // The four lines must keep the order of the caption label built in the constructor, since only
    // their position ties a number to its kind.
    FHistoryLeftValue->setText(QStringLiteral("%1\r\n%2\r\n%3\r\n%4")
                                   .arg(kinds[hqtSelect])
                                   .arg(kinds[hqtInsert])
                                   .arg(kinds[hqtUpdate])
                                   .arg(kinds[hqtDelete]));
    FHistoryCountValue->setText(QString::number(entries.size()));
    FHistoryErrorValue->setText(QString::number(errors));
    // Starts from the palette of the total, which never turns red, so the error count gets its
    // normal colour back when a later list has no errors.
    QPalette palette = FHistoryCountValue->palette();
    if (errors > 0)
        palette.setColor(QPalette::WindowText, red);
    FHistoryErrorValue->setPalette(palette);
}

void TDataEditHistoryPane::SetFilter(int index) { FHistoryFilterComboBox->setCurrentIndex(index); }

// Members of a group share one query type and none is an error, so a group's top node and its
// children are always shown or hidden together. The kind filters include failed statements of that
// kind. With no choice in the box (index -1) everything is visible.
void TDataEditHistoryPane::applyFilter()
{
    const int filter = FHistoryFilterComboBox->currentIndex();
    const auto visible = [&](QTreeWidgetItem *node) {
        const int index = node->data(0, HandleRole).toInt();
        if (index < 0 || index >= FEntries.size())
            return true;
        const THistoryEntry &entry = FEntries[index];
        if (filter >= 1 && filter <= 4)
            return entry.QueryType == TCMTableViewHistoryQueryType(filter);
        return filter == 5 ? entry.IsError : true;
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = Tree->topLevelItem(i);
        top->setHidden(!visible(top));
        for (int c = 0; c < top->childCount(); ++c)
            top->child(c)->setHidden(!visible(top->child(c)));
    }
}

// The iterator skips hidden nodes, but children of a closed group do not count as hidden, hence
// the extra test on the parent. For a closed group at the end, its top node is therefore chosen.
void TDataEditHistoryPane::selectLastVisible()
{
    QTreeWidgetItem *last = nullptr;
    for (QTreeWidgetItemIterator it(Tree, QTreeWidgetItemIterator::NotHidden); *it; ++it)
        if (!(*it)->parent() || (*it)->parent()->isExpanded())
            last = *it;
    // With everything filtered out, the current item stays as it was.
    if (!last)
        return;
    Tree->setCurrentItem(last);
    Tree->scrollToItem(last);
}

// The host's two entries appear only if their callbacks are set when the menu is built; the
// callbacks are tested again when an action runs, as they can be reset in between.
QMenu *TDataEditHistoryPane::BuildPopupMenu(QWidget *owner)
{
    auto *menu = new QMenu(owner);
    QTreeWidgetItem *node = Tree->currentItem();
    menu->addAction(Localization::rsDEHistCopyQuery, this, [this] { CopyQuery(); });
    menu->addAction(Localization::rsDEHistCopyMessage, this, [this, node] {
        if (node)
            QApplication::clipboard()->setText(CellText(node, 1));
    });
    if (OnHistoryOpenQuery)
        menu->addAction(Localization::rsDEHistCopyQueryToNewQuery, this, [this, node] {
            if (node && OnHistoryOpenQuery)
                OnHistoryOpenQuery(CellText(node, 0));
        });
    if (OnHistoryClearAll) {
        menu->addSeparator();
        QAction *clear = menu->addAction(Localization::rsDEHistClearAll);
        // Only tells the host, passing the action as the sender; the pane removes nothing itself
        // and changes when it is given a new list.
        connect(clear, &QAction::triggered, this, [this, clear] {
            if (OnHistoryClearAll)
                OnHistoryClearAll(clear);
        });
    }
    return menu;
}

void TDataEditHistoryPane::CopyQuery()
{
    if (QTreeWidgetItem *node = Tree->currentItem())
        QApplication::clipboard()->setText(CellText(node, 0));
}

// Takes the text from the entry and not from CellText, so it has neither the "(n) " prefix nor
// converted line ends. The timestamp column has no popup.
void TDataEditHistoryPane::ShowFullText(QTreeWidgetItem *node, int column)
{
    const THistoryEntry *entry = entryOf(node);
    if (!entry || column > 1)
        return;
    // The Message column shows the message, the Query column the query.
    const QString text = column == 1 ? entry->Message : entry->Query;
    if (text.isEmpty())
        return;
    auto *popup = new TReadOnlyMemoForm(this);
    popup->meValue->setPlainText(text);
    // The size must be set before the position is worked out, which uses the popup's width. The
    // close event stores the final size for the next popup.
    if (FHistoryMemoSize.width() > 0 && FHistoryMemoSize.height() > 0)
        popup->resize(FHistoryMemoSize);
    popup->SetFormCloseEvent([this, popup](QObject *) { FHistoryMemoSize = popup->size(); });
    // Puts the popup right below the cell with the right edges in line: a column that ends at 700
    // and a popup 320 wide give a left edge of 380 in the viewport.
    const QRect cell = Tree->visualItemRect(node);
    const int right = Tree->header()->sectionViewportPosition(column) + Tree->header()->sectionSize(column);
    const QPoint at = Tree->viewport()->mapToGlobal(QPoint(right - popup->width(), cell.top() + cell.height()));
    popup->Popup(at.x(), at.y());
}

// Room for a vertical scroll bar is set aside whether or not one shows. With a tree 1000 wide and
// a bar of 15, the rest is 1000 - 15 - 160 - 5 = 820, which gives 574 and 246. A tree too narrow
// for the timestamp gets a rest of 0, not a negative width.
void TDataEditHistoryPane::LayoutColumns()
{
    const int timeWidth = 160;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
    const int rest = std::max(0, Tree->width() - scrollBar - timeWidth - 5);
    Tree->setColumnWidth(0, rest * 7 / 10);
    Tree->setColumnWidth(1, rest * 3 / 10);
    Tree->setColumnWidth(2, timeWidth);
}

void TDataEditHistoryPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutColumns();
}

bool TDataEditHistoryPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Taken before the tree sees it, as an item view has its own copy key that would put just
        // the current cell on the clipboard. Alt is left out because AltGr arrives as Ctrl+Alt on
        // Windows; Shift makes no difference.
        if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::AltModifier)) {
            CopyQuery();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The frame's side ---------------------------------------------------------------

TDataEditHistoryPane *TDataEditFrame::HistoryPane()
{
    // Created on first use and hidden until something shows it. PanelEditor must already have its
    // layout and NGrid must exist, and the grid's row height is read just this once.
    if (!FHistoryPane) {
        FHistoryPane = new TDataEditHistoryPane(PanelEditor);
        FHistoryPane->Tree->SetDefaultNodeHeight(NGrid->RowHeight());
        FHistoryPane->setObjectName(QStringLiteral("PanelHistory"));
        FHistoryPane->hide();
        PanelEditor->layout()->addWidget(FHistoryPane);
    }
    return FHistoryPane;
}

// Creates the pane if needed, even for a null list, but does not show it.
void TDataEditFrame::SetHistory(void *historyItems) { HistoryPane()->SetHistory(historyItems); }
