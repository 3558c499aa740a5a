// The data-mapping page: a tree of the sources (each editing its format
// settings) with their selected table mappings below (each editing its field
// mappings), the settings of the chosen node, and the result preview of a
// table mapping, prepared by libkor in the background.
#include "ImportWizardFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "DataEditFrame.h"
#include "FixedWidthBreakEditor.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

constexpr int HandleRole = Qt::UserRole;

void selectValue(QComboBox *combo, qint64 value)
{
    const int at = combo->findData(QVariant::fromValue(value));
    if (at >= 0)
        combo->setCurrentIndex(at);
}

} // namespace

void TImportWizardFrame::LoadDataMappingTree()
{
    struct SSource {
        void *handle;
        TCMImportType type;
        QString path;
        void *formatting;
        QList<QPair<void *, QString>> mappings;
    };
    QList<SSource> sources;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        const qint32 count = FCMImport->readListCount(ImportProp::ImportSources);
        for (qint32 i = 0; i < count; ++i) {
            TCMImportSource source;
            source.FCCHandle = FCMImport->GetImportSource(i);
            TCMAccessBracket inner(source, TCMAccessBracket::Read);
            sources.append({source.FCCHandle, source.GetFileType(), source.readString(SourceProp::Path, -1),
                            source.readObject(SourceProp::Formattings, 0), {}});
        }
        for (void *handle : FCMImport->GetTableMappings()) {
            TCMImportTableMapping mapping;
            mapping.FCCHandle = handle;
            TCMAccessBracket inner(mapping, TCMAccessBracket::Read);
            if (!mapping.readBool(TableMappingProp::IsSelected, -1))
                continue;
            void *owner = mapping.readObject(TableMappingProp::ImportSource, -1);
            for (SSource &source : sources)
                if (source.handle == owner)
                    source.mappings.append({mapping.FCCHandle, mapping.GetDisplayName()});
        }
    }
    void *remembered = nullptr;
    if (FSettingTreeCurrentNode)
        if (const auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
                FSettingTreeCurrentNode->data(0, HandleRole).value<qint64>()))
            remembered = object->NodeType == dntTarget ? object->TableMappingHandle : object->SourceHandle;
    FSettingTreeCurrentNode = nullptr;
    const QSignalBlocker blocker(vtObjects);
    vtObjects->clear();
    FDataMappingNodes.clear();
    QTreeWidgetItem *select = nullptr, *firstTarget = nullptr;
    const auto addNode = [this](QTreeWidgetItem *node, std::unique_ptr<TVTDataMappingItemNodeObject> object) {
        node->setText(0, object->Name);
        node->setData(0, HandleRole, QVariant::fromValue(qint64(reinterpret_cast<quintptr>(object.get()))));
        FDataMappingNodes.push_back(std::move(object));
    };
    for (const SSource &source : sources) {
        auto object = std::make_unique<TVTDataMappingItemNodeObject>();
        object->Name = QFileInfo(source.path).fileName();
        object->handle = object->SourceHandle = source.handle;
        object->formatHandle = source.formatting;
        object->FilePath = source.path;
        object->sourceType = source.type;
        object->NodeType = dntSource;
        auto *node = new QTreeWidgetItem(vtObjects);
        if (remembered == source.handle)
            select = node;
        addNode(node, std::move(object));
        for (const auto &[handle, name] : source.mappings) {
            auto target = std::make_unique<TVTDataMappingItemNodeObject>();
            target->Name = name;
            target->handle = target->TableMappingHandle = handle;
            target->SourceHandle = source.handle;
            target->formatHandle = source.formatting;
            target->FilePath = source.path;
            target->sourceType = source.type;
            target->NodeType = dntTarget;
            auto *child = new QTreeWidgetItem(node);
            if (remembered == handle)
                select = child;
            if (!firstTarget)
                firstTarget = child;
            addNode(child, std::move(target));
        }
    }
    vtObjects->expandAll();
    if (!select)
        select = firstTarget;
    if (select) {
        vtObjects->setCurrentItem(select);
        DataMappingNodeChanged(select);
    }
}

void TImportWizardFrame::DataMappingNodeChanged(QTreeWidgetItem *node)
{
    if (node == FSettingTreeCurrentNode)
        return;
    SaveDataMappingSetting();
    FSettingTreeCurrentNode = node;
    const auto *object =
        node ? reinterpret_cast<TVTDataMappingItemNodeObject *>(node->data(0, HandleRole).value<qint64>()) : nullptr;
    sbObjectBatch->setVisible(object && object->NodeType == dntSource);
    plField->setVisible(object && object->NodeType == dntTarget);
    if (!object)
        return;
    if (object->NodeType == dntSource) {
        laSettingPathTitleValue->setText(object->FilePath);
        TCMImportSourceDataFormatting formatting;
        formatting.FCCHandle = object->formatHandle;
        TCMAccessBracket bracket(formatting, TCMAccessBracket::Read);
        selectValue(cbFormatEncoding, formatting.readUInt(SourceFormattingProp::Encoding, -1));
        selectValue(cbFormatRecordDelimiter, formatting.readInt(SourceFormattingProp::RecordDelimiter, -1));
        const bool fixed = formatting.readInt(SourceFormattingProp::FieldSeparation, -1) == SeparationFixedWidth;
        FLoadingFormatSetting = true;
        rbFormatDelimited->setChecked(!fixed);
        rbFormatFixedWidth->setChecked(fixed);
        FLoadingFormatSetting = false;
        TCMAccessBracket importBracket(*FCMImport, TCMAccessBracket::Read);
        selectValue(cbFormatFieldDelimiter, FCMImport->readInt(ImportProp::FieldDelimiter, -1));
        edFormatFieldDelimiter->setText(FCMImport->readString(ImportProp::FieldDelimiterSymbol, -1));
        edFormatTextQualifier->setText(FCMImport->readString(ImportProp::TextQualifier, -1));
        LoadFormatBreakLines(object->formatHandle);
        UpdateFormatSettingLayout();
        return;
    }
    {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = object->TableMappingHandle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        laFieldSourceTableValue->setText(object->FilePath);
        laFieldTargetTableValue->setText(mapping.readString(TableMappingProp::TargetTableName, -1));
        const QString condition = mapping.readString(TableMappingProp::ConditionalQuery, -1);
        laFieldConditionQueryValue->setText(condition.isEmpty() ? QStringLiteral("--") : condition);
    }
    LoadControlDataFromLibKor_SettingFieldMappings();
    UpdateResultPreview();
}
