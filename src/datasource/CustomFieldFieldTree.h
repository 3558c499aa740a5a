// The field list of the formula-editing custom-field dialogs (calculated,
// concatenated): the data source's fields grouped by table, with a "Custom
// Fields" group, each field carrying the text a double click inserts into
// the formula ("[<full display name>]"), and the completion words of the
// same fields.
#pragma once

#include "EEAutoCompleteMemo.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

struct TEditorFieldList {
    bool fetched = false;
    QList<void *> fields;
    QStringList names, tables, identifiers;
    // TCMChartsFieldType and TCMChartsDataSourceDatasetType per field.
    QList<qint32> fieldTypes, datasetTypes;
    QList<TEEAutoCompleteKeyword> keywords;
};

// The pictures of the field trees (the designer's columns pane and the
// dialogs' field lists), indexes into the 16x16 collection: a group by the
// dataset type of its first field, the "Custom Fields" group its own.
int FieldGroupImageIndex(qint32 datasetType, bool customFields);
// Main thread: shows the collection's picture index on item.
void ShowFieldTreeImage(QTreeWidgetItem *item, int index);

// Worker thread: the fields of the data source for a dialog editing current
// (nil while adding), in the order sortType gives (TCMChartsFieldSortType).
TEditorFieldList ObtainEditorFieldList(void *service, void *dataSource, void *current, quint32 sortType);

// Main thread: rebuilds tree from the list (groups expanded).
void FillEditorFieldTree(QTreeWidget *tree, const TEditorFieldList &list);
// The insert text of a field node; empty for a group.
QString EditorFieldIdentifier(const QTreeWidgetItem *item);
// Keeps the nodes whose text contains text, letter case ignored.
void FilterEditorFieldTree(QTreeWidget *tree, const QString &text);
