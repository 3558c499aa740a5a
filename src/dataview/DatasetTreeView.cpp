#include "DatasetTreeView.h"

#include "CCZelmora.h"
#include "KorInterface.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

using namespace libkorInterface;

namespace {

constexpr int PathRole = Qt::UserRole + 1;

// The names of the value types, in the order of TCMDatasetValueType.
const std::array<const char *, TCMDatasetValueTypeCount> TypeNames = {
    "",        "Double", "String",    "Document",   "Array",   "Binary",     "Function", "UUID",
    "MD5",     "User",   "Undefined", "ObjectId",   "Boolean", "Date",       "Null",     "Regex",
    "DBPointer", "Code", "Symbol",    "CodeWScope", "Int32",   "Timestamp",  "Int64",    "Decimal128",
    "MaxKey",  "MinKey", "DBRef",     "Set",        "ZSet",    "Stream",     "Dataset",  "List",
    "Hash"};

QString typeName(TCMDatasetValueType type)
{
    return type < TypeNames.size() ? QString::fromLatin1(TypeNames[type]) : QString();
}

QString valueText(void *node, TCMDatasetValueType type)
{
    const qint32 children = CoreFacade->obtainChildNodesCountFromDatasetNode(node);
    switch (type) {
    case DatasetValueTypeDocument: return QStringLiteral("{ %1 fields }").arg(children);
    case DatasetValueTypeArray: return QStringLiteral("[ %1 elements ]").arg(children);
    case DatasetValueTypeNull: return QStringLiteral("null");
    default: return CoreFacade->obtainDisplayValueFromDatasetNode(node);
    }
}

} // namespace

TDatasetTreeViewFrame::TDatasetTreeViewFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeWidget(this);
    FTree->setColumnCount(3);
    FTree->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value"), QStringLiteral("Type")});
    FTree->setIndentation(14);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    FTree->setColumnWidth(0, 200);
    FTree->setColumnWidth(2, 90);
    layout->addWidget(FTree);
}

TDatasetTreeViewFrame::~TDatasetTreeViewFrame() { freeRowTree(); }

void TDatasetTreeViewFrame::freeRowTree()
{
    // The nodes die with their tree: the widget's items go first.
    FTree->clear();
    if (FRowTree && CoreFacade)
        CoreFacade->freeDatasetTree(FRowTree);
    FRowTree = nullptr;
}

void TDatasetTreeViewFrame::Clear()
{
    freeRowTree();
    FRowIndex = -1;
}

void TDatasetTreeViewFrame::addNode(QTreeWidgetItem *item, void *node)
{
    // A document's fields in the order the document has them.
    const QString parentPath = item->data(0, PathRole).toString();
    const qint32 count = CoreFacade->obtainChildNodesCountFromDatasetNode(node);
    for (qint32 i = 0; i < count; ++i) {
        void *child = CoreFacade->obtainChildNodeFromDatasetNode(node, i);
        const QString key = CoreFacade->obtainKeyFromDatasetNode(child);
        const TCMDatasetValueType type = CoreFacade->obtainValueTypeFromDatasetNode(child);
        auto *childItem = new QTreeWidgetItem(item, {key, valueText(child, type), typeName(type)});
        childItem->setData(0, PathRole, parentPath.isEmpty() ? key : parentPath + QLatin1Char('.') + key);
        addNode(childItem, child);
    }
}

void TDatasetTreeViewFrame::PrepareShow(void *hDataset, int rowIndex, bool readOnly)
{
    freeRowTree();
    FRowIndex = rowIndex;
    FReadOnly = readOnly;
    FRowTree = hDataset && CoreFacade ? CoreFacade->constructDatasetTreeFromRow(hDataset, rowIndex) : nullptr;
    if (!FRowTree)
        return;
    // The row itself is the root node; its columns hang below it.
    auto *root = new QTreeWidgetItem(FTree, {QStringLiteral("(%1)").arg(rowIndex + 1),
                                             valueText(FRowTree, DatasetValueTypeDocument),
                                             typeName(DatasetValueTypeDocument)});
    root->setData(0, PathRole, QString());
    addNode(root, FRowTree);
    FTree->expandToDepth(0);
}

bool TDatasetTreeViewFrame::SelectDataRowByNodePath(const QString &path)
{
    QTreeWidgetItem *node = FTree->topLevelItemCount() ? FTree->topLevelItem(0) : nullptr;
    if (!node)
        return false;
    if (!path.isEmpty())
        for (const QString &key : path.split(QLatin1Char('.'))) {
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < node->childCount() && !next; ++i)
                if (node->child(i)->text(0) == key)
                    next = node->child(i);
            if (!next)
                return false;
            node = next;
        }
    FTree->setCurrentItem(node);
    FTree->scrollToItem(node);
    return true;
}

QString TDatasetTreeViewFrame::SelectedNodePath() const
{
    const QTreeWidgetItem *item = FTree->currentItem();
    return item ? item->data(0, PathRole).toString() : QString();
}

bool TDatasetTreeViewFrame::TreeViewActive() const { return FTree->hasFocus(); }
