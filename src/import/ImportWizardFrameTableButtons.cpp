// The buttons beside the table list of the file page (queries over a
// database source, the Access credentials) and the condition buttons of the
// field page and of a target on the data-mapping page. The dialogs hold no
// model objects: the wizard fills them and writes back what came out.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportAccessSecurity.h"
#include "ImportQry.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;
using namespace Localization;

namespace {


void *itemHandleOf(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<void *>(item->data(ImportWizardHandleRole).value<qint64>()) : nullptr;
}

bool listHolds(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void TImportWizardFrame::SetupTableButtons()
{
    connect(clTables, &QListWidget::currentItemChanged, this, [this] { TablesListClicked(); });
    connect(clTables, &QListWidget::itemChanged, this, [this] { NotifyPropertyChanged(ImportProp::ImportSources); });
    connect(btAddQry, &QPushButton::clicked, this, [this] { AddOrModifyQuery(false); });
    connect(btModQry, &QPushButton::clicked, this, [this] { AddOrModifyQuery(true); });
    connect(btDelQry, &QPushButton::clicked, this, [this] { DeleteQuery(); });
    connect(btSecurity, &QPushButton::clicked, this, [this] { EditAccessSecurity(); });
    connect(btCondition, &QPushButton::clicked, this, [this] {
        if (cbSourceTable->currentIndex() >= 0)
            EditCondition(reinterpret_cast<void *>(cbSourceTable->currentData().toLongLong()), false);
    });
    connect(btFieldConditionQuery, &QPushButton::clicked, this, [this] {
        if (void *mapping = SelectedTargetMapping())
            EditCondition(mapping, true);
    });
}

void TImportWizardFrame::TablesListClicked()
{
    btDelQry->setEnabled(false);
    btModQry->setEnabled(false);
    clTables->setToolTip(QString());
    TCMImportTableMapping mapping;
    mapping.FCCHandle = itemHandleOf(clTables->currentItem());
    if (!mapping.FCCHandle)
        return;
    TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
    if (!mapping.readBool(TableMappingProp::IsUserDefinedQuery, -1))
        return;
    btDelQry->setEnabled(true);
    btModQry->setEnabled(true);
    clTables->setToolTip(mapping.readString(TableMappingProp::UserDefinedQuery, -1));
}

void TImportWizardFrame::SelectQueryItem(const QString &name)
{
    const QString text = name + QStringLiteral(" (Query)");
    for (int i = 0; i < clTables->count(); ++i)
        if (clTables->item(i)->text().contains(text)) {
            clTables->setCurrentRow(i);
            btModQry->setEnabled(true);
            btDelQry->setEnabled(true);
            return;
        }
}

void TImportWizardFrame::AddOrModifyQuery(bool modify)
{
    SaveTableSelection();
    QStringList files;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        for (qint32 i = 0; i < FCMImport->readListCount(ImportProp::SourceFiles); ++i)
            files.append(FCMImport->readString(ImportProp::SourceFiles, i));
    }
    if (files.isEmpty()) {
        ShowErrorMessage(rsIWSelectFilesBeforeQuery);
        return;
    }
    void *mapping = modify ? itemHandleOf(clTables->currentItem()) : nullptr;
    if (modify && !mapping) {
        ShowWarningMessage(rsIESelectQueryTable);
        return;
    }
    auto *dialog = TBaseForm::Create<TImportQryForm>(this);
    dialog->setWindowTitle((modify ? rsIEModify : rsIWAdd) + QLatin1Char(' ') + rsIEQuery);
    dialog->cbSourceFile->addItems(files);
    QString oldName, oldQuery;
    if (modify) {
        TCMImportTableMapping wrapper;
        wrapper.FCCHandle = mapping;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        oldName = wrapper.readString(TableMappingProp::SourceTableName, -1);
        oldQuery = wrapper.readString(TableMappingProp::UserDefinedQuery, -1);
        dialog->cbSourceFile->setCurrentText(wrapper.readString(TableMappingProp::SourceFile, -1));
        dialog->cbSourceFile->setEnabled(false);
        dialog->edTableName->setText(oldName);
        dialog->meQry->setPlainText(oldQuery);
    }
    const bool accepted = ShowWizardDialog(dialog) == mrOk;
    const QString file = dialog->cbSourceFile->currentText(), name = dialog->edTableName->text(),
                  query = dialog->meQry->toPlainText();
    dialog->Free();
    if (!accepted)
        return;
    if ((!modify || name != oldName) && listHolds(clTables, name)) {
        ShowErrorMessage(rsIETableNameExists);
        return;
    }
    if (modify && name == oldName && query == oldQuery)
        return;
    void *service = FCSFormHandle;
    PerformActionAsync(
        [service, modify, mapping, file, name, query] {
            if (modify)
                CoreFacade->importFormModifyQuery(service, mapping, name, query);
            else
                CoreFacade->importFormAddQuery(service, file, name, query);
        },
        [this, name] {
            LoadTableCheckList();
            SelectQueryItem(name);
        });
}

void TImportWizardFrame::DeleteQuery()
{
    SaveTableSelection();
    void *mapping = itemHandleOf(clTables->currentItem());
    if (!mapping) {
        ShowWarningMessage(rsIESelectQueryTable);
        return;
    }
    if (ConfirmDelete(rsIEDeleteQueryTable) != mrOk)
        return;
    void *service = FCSFormHandle;
    PerformActionAsync([service, mapping] { CoreFacade->importFormDeleteQuery(service, mapping); },
                       [this] { LoadTableCheckList(); });
}

void TImportWizardFrame::EditAccessSecurity()
{
    auto *dialog = TBaseForm::Create<TImportAccessSecurityForm>(this);
    dialog->setWindowTitle(rsIASAccessSecurity);
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        dialog->LoadFrom(*FCMImport);
    }
    const bool accepted = ShowWizardDialog(dialog) == mrOk;
    if (accepted) {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
        dialog->SaveTo(*FCMImport);
    }
    dialog->Free();
    if (!accepted)
        return;
    SaveSourceFiles();
    // libkor reads the table list again with the new credentials.
    void *service = FCSFormHandle;
    PerformActionAsync(
        [service] {
            for (const qint32 property : {ImportProp::AccessSystemDBFile, ImportProp::AccessDBPassword,
                                          ImportProp::AccessLogonName, ImportProp::AccessLogonPassword})
                CoreFacade->importFormNotifyPropertyChanged(service, TCMImportProperty(property));
            CoreFacade->importFormPrepareTableMappings(service);
        },
        [this] { LoadTableCheckList(); });
}

void TImportWizardFrame::EditCondition(void *mapping, bool dataMappingPage)
{
    TCMImportTableMapping wrapper;
    wrapper.FCCHandle = mapping;
    auto *dialog = TBaseForm::Create<TImportConditionQryForm>(this);
    dialog->setWindowTitle(rsICConditionQuery);
    {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        dialog->meConditionQry->setPlainText(wrapper.readString(TableMappingProp::ConditionalQuery, -1));
    }
    const bool accepted = ShowWizardDialog(dialog) == mrOk;
    const QString condition = dialog->meConditionQry->toPlainText();
    dialog->Free();
    if (!accepted)
        return;
    {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        wrapper.writeString(TableMappingProp::ConditionalQuery, condition, -1);
    }
    if (!dataMappingPage) {
        NotifyPropertyChanged(ImportProp::ConditionalQuery);
        return;
    }
    CoreFacade->importFormNotifyTableMappingPropertyChanged(FCSFormHandle, mapping,
                                                            TCMImportProperty(ImportProp::ConditionalQuery));
    QString stored;
    {
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        stored = wrapper.readString(TableMappingProp::ConditionalQuery, -1);
    }
    if (FSettingTreeCurrentNode)
        if (auto *object = reinterpret_cast<TVTDataMappingItemNodeObject *>(
                FSettingTreeCurrentNode->data(0, ImportWizardHandleRole).value<qint64>()))
            object->ConditionalQuery = stored;
    laFieldConditionQueryValue->setText(stored.isEmpty() ? QStringLiteral("--") : stored);
    UpdateResultPreview();
}
