// The data-mapping page: a tree of the sources (each editing its format
// settings) with their selected table mappings below (each editing its field
// mappings), the settings of the chosen node, and the result preview of a
// table mapping, prepared by libkor in the background.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "ComboBoxEditLink.h"
#include "DataEditFrame.h"
#include "FixedWidthBreakEditor.h"
#include "ImportWizardTexts.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

// Images of a target that is a new table and of one that exists.
constexpr int NewTableImage = 465, ExistingTableImage = 455;

// Selects the entry whose item data equals the value. When the list holds no such entry the box
// keeps its present choice, so a value libkor stores but the list does not offer leaves the
// previous entry showing.
void selectValue(QComboBox *combo, qint64 value)
{
    const int at = combo->findData(QVariant::fromValue(value));
    if (at >= 0)
        combo->setCurrentIndex(at);
}

} // namespace

// One selected table mapping of the data-mapping tree, as the service
// holds it.
struct TImportWizardFrame::TDataMappingRow {
    // The handles are copied out of libkor and not released here. A row is a snapshot, so it goes
    // stale once the mappings change, and the tree is then built from newly read rows.
    void *mapping;
    void *source;
    TCMImportType type;
    QString path;
    // The formatting at index 0 of the source's list, which the format panel edits and observes.
    void *formatting;
    QString sourceTable, targetTable, condition;
    qint32 groupID;
    bool newTable;
};

// Copies what the tree needs into plain rows, so the access brackets are closed again before
// LoadDataMappingTree touches a widget. The order of the rows matters: FillDataMappingTree finds
// its groups by comparing neighbours.
QList<TImportWizardFrame::TDataMappingRow> TImportWizardFrame::ReadDataMappingRows() const
{
    // One row per selected table mapping, in the import's order.
    QList<TDataMappingRow> rows;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        for (void *handle : FCMImport->GetTableMappings()) {
            TCMImportTableMapping mapping;
            mapping.FCCHandle = handle;
            TCMAccessBracket inner(mapping, TCMAccessBracket::Read);
            // Unselected mappings are dropped before their source is opened, so a source with no
            // selected mapping gets no item in the tree.
            if (!mapping.readBool(TableMappingProp::IsSelected, -1))
                continue;
            TCMImportSource source;
            source.FCCHandle = mapping.readObject(TableMappingProp::ImportSource, -1);
            TCMAccessBracket sourceBracket(source, TCMAccessBracket::Read);
            // A mapping without a target table name of its own goes by its display name, so the
            // tree does not show a blank item for it.
            QString target = mapping.readString(TableMappingProp::TargetTableName, -1);
            if (target.isEmpty())
                target = mapping.GetDisplayName();
            // The braces fill TDataMappingRow by position. Several neighbouring fields share a
            // type (void * or QString), so a field moved in the struct but not here would still
            // compile and end up holding another one's value.
            rows.append({handle, source.FCCHandle, source.GetFileType(), source.readString(SourceProp::Path, -1),
                         source.readObject(SourceProp::Formattings, 0),
                         mapping.readString(TableMappingProp::SourceTableName, -1), target,
                         mapping.readString(TableMappingProp::ConditionalQuery, -1),
                         mapping.readInt(TableMappingProp::GroupID, -1),
                         mapping.readBool(TableMappingProp::IsNewTable, -1)});
        }
    }
    return rows;
}

// Rebuilds the tree and keeps the user's place in it. The choice is remembered as a libkor handle,
// because the items and their node objects are destroyed on the way while the handle can be
// matched against the new rows.
void TImportWizardFrame::LoadDataMappingTree()
{
    const QList<TDataMappingRow> rows = ReadDataMappingRows();
    // Must be read before the clearing below: the item's data is a bare pointer into
    // FDataMappingNodes.
    void *remembered = nullptr;
    if (FSettingTreeCurrentNode)
        if (const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
                FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>()))
            remembered = object->handle;
    // Reset before the items are deleted, so it does not dangle. It also keeps
    // DataMappingNodeChanged from taking a new item that happens to get the old address for the
    // node already shown.
    FSettingTreeCurrentNode = nullptr;
    // Holds until the function returns, so clearing and filling do not report passing selections.
    // This is also why DataMappingNodeChanged is called directly at the end.
    const QSignalBlocker blocker(vtObjects);
    vtObjects->clear();
    FDataMappingNodes.clear();
    QTreeWidgetItem *select = nullptr, *firstTarget = nullptr;
    const bool anyContainer = FillDataMappingTree(rows, remembered, select, firstTarget);
    vtObjects->expandAll();
    // Targets are moved, merged and separated by dragging, but not below a
    // workbook or database, whose sheets keep their own tables.
    vtObjects->setDragEnabled(!anyContainer);
    // The remembered node may be gone, for example when its table was deselected. The first target
    // then takes its place; with no rows at all nothing is selected.
    if (!select)
        select = firstTarget;
    if (select) {
        vtObjects->setCurrentItem(select);
        DataMappingNodeChanged(select);
    }
}

// Builds the items in one pass over the rows and returns whether a workbook or database is among
// them. For a file the tree is source then target; for a container it is container, sheet, then
// target. The caller passes both item pointers as null, and they stay null when nothing matches.
bool TImportWizardFrame::FillDataMappingTree(const QList<TDataMappingRow> &rows, void *remembered,
                                             QTreeWidgetItem *&select, QTreeWidgetItem *&firstTarget)
{
    // The item stores the bare address while FDataMappingNodes owns the object. Moving the
    // unique_ptr does not move the object, so the address stays good until the list is cleared,
    // which has to happen together with clearing the tree.
    const auto addNode = [this](QTreeWidgetItem *node, std::unique_ptr<TVTDataMappingItemNodeObject> object) {
        node->setText(0, object->Name);
        node->setData(0, ImportWizardHandleRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(object.get()))));
        FDataMappingNodes.push_back(std::move(object));
    };
    // A new top item starts wherever the source changes, so a file whose
    // mappings are apart shows once for each run; a workbook or database
    // has an item per sheet or table group below its own.
    void *currentSource = nullptr;
    QTreeWidgetItem *groupItem = nullptr;
    qint32 lastGroup = -1;
    bool anyContainer = false;
    for (const TDataMappingRow &row : rows) {
        const bool container = IsContainerImportType(row.type);
        anyContainer = anyContainer || container;
        // The node of a source or sheet borrows the mapping of the row that starts it. The format
        // panel and the file preview need a table mapping even when a source is chosen, and get
        // this first one.
        const auto groupObject = [&row](TDataMappingNodeType type, const QString &name) {
            auto object = std::make_unique<TVTDataMappingItemNodeObject>();
            object->Name = name;
            object->handle = object->SourceHandle = row.source;
            object->TableMappingHandle = row.mapping;
            object->formatHandle = row.formatting;
            object->FilePath = row.path;
            object->sourceType = row.type;
            object->NodeType = type;
            object->ConditionalQuery = row.condition;
            return object;
        };
        if (row.source != currentSource) {
            auto *top = new QTreeWidgetItem(vtObjects);
            addNode(top, groupObject(container ? dntUnknown : dntSource, QFileInfo(row.path).fileName()));
            // The top item of a container is skipped because it cannot be chosen. Where a file
            // shows as several runs with the same source handle, the last run wins.
            if (remembered == row.source && !container)
                select = top;
            currentSource = row.source;
            groupItem = top;
            // Group IDs are compared within one source, so the first group of the next container
            // starts afresh even if its ID equals the last one seen.
            lastGroup = -1;
        }
        // Rows of one container with group IDs 1, 1, 2 give two sheet items: the first row opens
        // one, the second joins it, the third opens another. A plain file skips this and hangs its
        // targets directly below the top item.
        if (container && row.groupID != lastGroup) {
            auto *sheet = new QTreeWidgetItem(vtObjects->topLevelItem(vtObjects->topLevelItemCount() - 1));
            addNode(sheet, groupObject(dntSource, row.sourceTable));
            groupItem = sheet;
        }
        auto target = std::make_unique<TVTDataMappingItemNodeObject>();
        target->Name = row.targetTable;
        target->handle = target->TableMappingHandle = row.mapping;
        target->SourceHandle = row.source;
        target->formatHandle = row.formatting;
        target->FilePath = row.path;
        target->sourceType = row.type;
        target->NodeType = dntTarget;
        target->ConditionalQuery = row.condition;
        // The image is more than decoration: DataMappingNodeChanged compares it with NewTableImage
        // to mark the target as new.
        target->ImageIndex = row.newTable ? NewTableImage : ExistingTableImage;
        auto *child = new QTreeWidgetItem(groupItem);
        if (remembered == row.mapping)
            select = child;
        if (!firstTarget)
            firstTarget = child;
        addNode(child, std::move(target));
        lastGroup = row.groupID;
    }
    return anyContainer;
}

// Switches the page to another node: stores the settings of the one being left, then shows either
// the format panel of a source or the field mappings of a target.
void TImportWizardFrame::DataMappingNodeChanged(QTreeWidgetItem *node)
{
    // Choosing the shown node again must not reload the panels.
    if (node == FSettingTreeCurrentNode)
        return;
    // The item of a workbook or database holds no settings of its own: the
    // choice stays where it was.
    if (const auto *chosen =
            node ? reinterpret_cast<TVTDataMappingItemNodeObject *>(node->data(0, ImportWizardHandleRole).value<qint64>()) : nullptr;
        chosen && chosen->NodeType == dntUnknown) {
        // Putting the selection back would otherwise report another change of node.
        const QSignalBlocker blocker(vtObjects);
        vtObjects->setCurrentItem(FSettingTreeCurrentNode);
        return;
    }
    // Takes no node, so it has to run while FSettingTreeCurrentNode is still the one being left.
    SaveDataMappingSetting();
    FSettingTreeCurrentNode = node;
    const auto *object =
        node ? reinterpret_cast<TVTDataMappingItemNodeObject *>(node->data(0, ImportWizardHandleRole).value<qint64>()) : nullptr;
    sbObjectBatch->setVisible(object && object->NodeType == dntSource);
    plField->setVisible(object && object->NodeType == dntTarget);
    if (!object)
        return;
    // At most one formatting is observed at a time. The old observer goes whichever kind of node
    // comes next, and a target registers none.
    if (NotificationCenter && FFormattingObserverID) {
        NotificationCenter->removeObserver(FFormattingObserverID);
        FFormattingObserverID = 0;
    }
    if (object->NodeType == dntSource) {
        {
            // The braces end the write access before libkor is asked about this source further
            // down.
            TCMAccessBracket importBracket(*FCMImport, TCMAccessBracket::ReadWrite);
            FCMImport->writeObject(ImportProp::CurrentSource, object->SourceHandle, -1);
        }
        if (NotificationCenter && object->formatHandle)
            FFormattingObserverID = NotificationCenter->addObserver(
                this, this, QStringLiteral("OnImportFormSourceFormattingPropertyUpdated"),
                QStringLiteral("CSImportFormSourceFormattingPropertyUpdated"), object->formatHandle, nullptr);
        // libkor describes the format panel for this source's type.
        CoreFacade->importFormRefreshTableMappingProperties(FCSFormHandle, object->TableMappingHandle);
        const auto offers = [this, object](qint32 property) {
            return CoreFacade->importFormVerifyIsSupportProperty(FCSFormHandle, object->SourceHandle,
                                                                TCMImportWizardFormProperty(property));
        };
        FFormatPanelOffer = {offers(FormProp::IsSupportEncoding),      offers(FormProp::IsSupportRecordDelimiter),
                             offers(FormProp::IsSupportDelimited),     offers(FormProp::IsSupportFixedWidth),
                             offers(FormProp::IsSupportFieldDelimiter), offers(FormProp::IsSupportTextQualifier)};
        laSettingPathTitleValue->setText(object->FilePath);
        TCMImportSourceDataFormatting formatting;
        formatting.FCCHandle = object->formatHandle;
        TCMAccessBracket bracket(formatting, TCMAccessBracket::Read);
        // A source whose own encoding was never detected reads with the
        // import's.
        quint32 encoding = formatting.readUInt(SourceFormattingProp::Encoding, -1);
        // Zero counts as unset at both levels. With 0 in the source and 1252 in the import the box
        // shows 1252; with 0 in both it shows 65001.
        if (encoding == 0) {
            TCMAccessBracket importBracket(*FCMImport, TCMAccessBracket::Read);
            encoding = FCMImport->readUInt(ImportProp::Encoding, -1);
        }
        selectValue(cbFormatEncoding, encoding == 0 ? 65001 : encoding);
        selectValue(cbFormatRecordDelimiter, formatting.readInt(SourceFormattingProp::RecordDelimiter, -1));
        const bool fixed = formatting.readInt(SourceFormattingProp::FieldSeparation, -1) == SeparationFixedWidth;
        // Checking a radio button emits its signals just as a click does; the flag marks these two
        // changes as loading, not as an edit.
        FLoadingFormatSetting = true;
        rbFormatDelimited->setChecked(!fixed);
        rbFormatFixedWidth->setChecked(fixed);
        FLoadingFormatSetting = false;
        // The field delimiter and text qualifier belong to the import as a whole, whereas the
        // record delimiter and field separation above were read from the source's own formatting.
        TCMAccessBracket importBracket(*FCMImport, TCMAccessBracket::Read);
        selectValue(cbFormatFieldDelimiter, FCMImport->readInt(ImportProp::FieldDelimiter, -1));
        edFormatFieldDelimiter->setText(FCMImport->readString(ImportProp::FieldDelimiterSymbol, -1));
        edFormatTextQualifier->setText(FCMImport->readString(ImportProp::TextQualifier, -1));
        LoadFormatBreakLines(object->formatHandle);
        LoadFormatTagIdentifier(object->sourceType);
        UpdateFormatSettingLayout();
        UpdateSettingFilePreview(object->SourceHandle, object->TableMappingHandle);
        return;
    }
    {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = object->TableMappingHandle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        laFieldSourceTableValue->setText(object->FilePath);
        laFieldTargetTableValue->setText(object->ImageIndex == NewTableImage
                                             ? object->Name + QStringLiteral(" (") + Localization::rsIWNew +
                                                   QLatin1Char(')')
                                             : object->Name);
        // Read anew from libkor instead of from the node, whose copy dates from when the tree was
        // built.
        const QString condition = mapping.readString(TableMappingProp::ConditionalQuery, -1);
        laFieldConditionQueryValue->setText(condition.isEmpty() ? QStringLiteral("--") : condition);
        // Only a database source filters its rows by a condition.
        const bool conditions = CoreFacade->importFormVerifyIsSupportProperty(
            FCSFormHandle, object->SourceHandle,
            TCMImportWizardFormProperty(FormProp::IsSupportConditionalQuery));
        for (QWidget *part : std::initializer_list<QWidget *>{laFieldConditionQuery, laFieldConditionQueryValue,
                                                                btFieldConditionQuery})
            part->setVisible(conditions);
    }
    laResultPreview->setText(Localization::rsIWResultPreview + QLatin1Char(':'));
    // Shows the field mappings libkor holds now; UpdateResultPreview then has them prepared in the
    // background and fills the grid again on completion.
    LoadControlDataFromLibKor_SettingFieldMappings();
    UpdateResultPreview();
}

void TImportWizardFrame::OnImportFormSourceFormattingPropertyUpdated(QObject *, const QString &, void *subject,
                                                                    void *ccUserInfo, void *)
{
    // Any thread; the preview is shown on the main thread, while the frame
    // lives and the formatting is still the loaded one.
    const bool layoutOnly = reinterpret_cast<std::intptr_t>(ccUserInfo) == 1;
    // A value of 1 asks for the layout alone and larger ones are ignored. The number is evaluated
    // here, before queueing, so the queued call carries just the resulting flag.
    if (reinterpret_cast<std::intptr_t>(ccUserInfo) > 1)
        return;
    QMetaObject::invokeMethod(this, [this, subject, layoutOnly] {
        const auto *object = FSettingTreeCurrentNode
                                 ? reinterpret_cast<TVTDataMappingItemNodeObject *>(
                                       FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>())
                                 : nullptr;
        // Checked when the queued call runs, not when it was sent, since the user may have chosen
        // another node in between.
        if (!object || object->NodeType != dntSource || object->formatHandle != subject)
            return;
        if (layoutOnly)
            UpdateFormatSettingLayout();
        else
            UpdateSettingFilePreview(object->SourceHandle, object->TableMappingHandle);
    }, Qt::QueuedConnection);
}
