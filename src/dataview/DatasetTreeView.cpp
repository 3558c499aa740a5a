#include "DatasetTreeView.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = Qt::UserRole + 1;

QString typeName(const TOrderedJsonValue &value)
{
    switch (value.Kind) {
    case TOrderedJsonValue::jkObject: return QStringLiteral("Document");
    case TOrderedJsonValue::jkArray: return QStringLiteral("Array");
    case TOrderedJsonValue::jkString: return QStringLiteral("String");
    case TOrderedJsonValue::jkBool: return QStringLiteral("Boolean");
    case TOrderedJsonValue::jkNull: return QStringLiteral("Null");
    case TOrderedJsonValue::jkNumber: return value.IsInteger() ? QStringLiteral("Int64") : QStringLiteral("Double");
    }
    return QString();
}

QString valueText(const TOrderedJsonValue &value)
{
    switch (value.Kind) {
    case TOrderedJsonValue::jkObject: return QStringLiteral("{ %1 fields }").arg(value.Items.size());
    case TOrderedJsonValue::jkArray: return QStringLiteral("[ %1 elements ]").arg(value.Items.size());
    case TOrderedJsonValue::jkString:
    case TOrderedJsonValue::jkNumber: return value.Text;
    case TOrderedJsonValue::jkBool: return value.Bool ? QStringLiteral("true") : QStringLiteral("false");
    case TOrderedJsonValue::jkNull: return QStringLiteral("null");
    }
    return QString();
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

void TDatasetTreeViewFrame::Clear()
{
    FTree->clear();
    FRowIndex = -1;
}

void TDatasetTreeViewFrame::addValue(QTreeWidgetItem *parent, const QString &key, const TOrderedJsonValue &value)
{
    auto *item = new QTreeWidgetItem(parent, {key, valueText(value), typeName(value)});
    const QString parentPath = parent->data(0, PathRole).toString();
    item->setData(0, PathRole, parentPath.isEmpty() ? key : parentPath + QLatin1Char('.') + key);
    addChildren(item, value);
}

void TDatasetTreeViewFrame::addChildren(QTreeWidgetItem *item, const TOrderedJsonValue &value)
{
    // A document's fields in the order the document has them.
    for (std::size_t i = 0; i < value.Items.size(); ++i)
        addValue(item, value.Kind == TOrderedJsonValue::jkObject ? value.Keys[qsizetype(i)] : QString::number(i),
                 value.Items[i]);
}

void TDatasetTreeViewFrame::PrepareShow(const QByteArray &rowJson, int rowIndex, bool readOnly)
{
    FTree->clear();
    FRowIndex = rowIndex;
    FReadOnly = readOnly;
    const std::optional<TOrderedJsonValue> document = ParseOrderedJson(rowJson);
    if (!document || document->Kind != TOrderedJsonValue::jkObject)
        return;
    // The row itself is the root node; its fields hang below it.
    auto *root = new QTreeWidgetItem(FTree, {QStringLiteral("(%1)").arg(rowIndex + 1), valueText(*document),
                                             typeName(*document)});
    root->setData(0, PathRole, QString());
    addChildren(root, *document);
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
