/*
 * Gathers a data source's fields on a worker thread and shows them as a tree on the main thread.
 * ObtainEditorFieldList fills parallel lists in which one index stands for one field, and
 * FillEditorFieldTree turns them into group and field nodes. The insert text kept under
 * FieldIdentifierRole also tells the two kinds of node apart: groups have none, and the filter
 * relies on that.
 */
#include "CustomFieldFieldTree.h"

#include "CCZelmora.h"
#include "CMChartsChartField.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ImageCollections.h"
#include "KorInterface.h"
#include "Localization.h"
#include "ZelmoraRoutines_Charts.h"

#include <QTreeWidget>

namespace {

constexpr int FieldIdentifierRole = Qt::UserRole + 1;

} // namespace

int FieldGroupImageIndex(qint32 datasetType, bool customFields)
{
    using namespace libkorInterface;
    // Tested before the dataset type, because ObtainEditorFieldList lists custom fields with
    // dataset type 0.
    if (customFields)
        return 548;
    switch (datasetType) {
    case ChartsDataSourceDatasetTypeTable:
    case ChartsDataSourceDatasetTypeFile: return 455;
    case ChartsDataSourceDatasetTypeView: return 503;
    case ChartsDataSourceDatasetTypeMView: return 268;
    case ChartsDataSourceDatasetTypeQuery: return 406;
    case ChartsDataSourceDatasetTypeAggregationPipeline: return 1;
    default: return 0;
    }
}

void ShowFieldTreeImage(QTreeWidgetItem *item, int index)
{
    item->setIcon(0, CollectionIcon(ImageCollection16x16(), index));
}

TEditorFieldList ObtainEditorFieldList(void *service, void *dataSource, void *current, quint32 sortType)
{
    TEditorFieldList list;
    TCCZelmora *core = CoreFacade;
    // fetched stays false when there is no core library or the request fails, so a caller can tell
    // a failure from a data source without fields.
    if (!core || !core->chartsWorkspaceFormObtainAllDataSourceFields(
                     service, dataSource, current, libkorInterface::TCMChartsFieldSortType(sortType), list.fields))
        return list;
    list.fetched = true;
    for (void *handle : std::as_const(list.fields)) {
        const QString fullName = core->chartsWorkspaceFormObtainChartFieldFullDisplayName(service, dataSource, handle);
        TCMChartsChartField wrapper;
        wrapper.FCCHandle = handle;
        {
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            if (wrapper.GetObjectType() == libkorInterface::ChartsChartField) {
                list.names << wrapper.GetName();
                list.tables << wrapper.TableName();
                list.datasetTypes << qint32(wrapper.DatasetType());
            } else {
                // A custom field belongs to no table and is known by its
                // display name; the properties a column keeps its name and
                // table under hold other things in a custom field.
                list.names << fullName;
                list.tables << QString();
                list.datasetTypes << 0;
            }
            // Both branches above add one entry to each of their lists, and this one follows for
            // either kind, so the indexes stay in step.
            list.fieldTypes << qint32(ObtainListedFieldType(wrapper));
        }
        // A formula names a field by its full name in brackets; the core
        // library's field identifier is the field's UUID.
        list.identifiers << QStringLiteral("[") + fullName + QStringLiteral("]");
    }
    AddChartFieldAutoCompleteKeywords(service, dataSource, list.fields, list.keywords);
    // Keywords and identifiers are paired by position, up to the shorter list. A field with the
    // full name A completes to [A], the same text its tree node inserts.
    for (qsizetype i = 0; i < list.keywords.size() && i < list.identifiers.size(); ++i)
        list.keywords[i].InsertString = list.identifiers.at(i).toUtf8();
    return list;
}

void FillEditorFieldTree(QTreeWidget *tree, const TEditorFieldList &list)
{
    tree->clear();
    // Fields without a table ahead of the first table (the ascending and
    // descending orders put custom fields first) stand at the root.
    QTreeWidgetItem *group = nullptr;
    QString lastTable;
    for (qsizetype i = 0; i < list.fields.size(); ++i) {
        const QString &table = list.tables.at(i);
        // A group starts whenever the table differs from the previous field's, so a table's fields
        // must stand together: tables A, A, B, A would give three groups, A, B and A. lastTable
        // starts empty, which is why leading fields without a table open no group, while one that
        // follows a table opens the custom-fields group.
        if (table != lastTable) {
            group = new QTreeWidgetItem(tree, {table.isEmpty() ? Localization::rsCFCustomFields : table});
            ShowFieldTreeImage(group, FieldGroupImageIndex(list.datasetTypes.value(i), table.isEmpty()));
            group->setExpanded(true);
            lastTable = table;
        }
        auto *item = group ? new QTreeWidgetItem(group, {list.names.at(i)})
                           : new QTreeWidgetItem(tree, {list.names.at(i)});
        item->setData(0, FieldIdentifierRole, list.identifiers.at(i));
        ShowFieldTreeImage(item, ObtainChartsFieldTypeImageIndex(quint32(list.fieldTypes.value(i))));
    }
}

QString EditorFieldIdentifier(const QTreeWidgetItem *item)
{
    return item ? item->data(0, FieldIdentifierRole).toString() : QString();
}

void FilterEditorFieldTree(QTreeWidget *tree, const QString &text)
{
    const QString wanted = text.toUpper();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        if (!EditorFieldIdentifier(group).isEmpty()) {
            // A field at the root, ahead of the first group.
            group->setHidden(!wanted.isEmpty() && !group->text(0).toUpper().contains(wanted));
            continue;
        }
        bool any = false;
        for (int c = 0; c < group->childCount(); ++c) {
            const bool shown = wanted.isEmpty() || group->child(c)->text(0).toUpper().contains(wanted);
            group->child(c)->setHidden(!shown);
            any = any || shown;
        }
        // The group's own caption is not searched: it stays visible while at least one child
        // matches. An empty text shows it even without children.
        group->setHidden(!any && !wanted.isEmpty());
    }
}
