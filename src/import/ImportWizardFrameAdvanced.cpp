// The Advanced button of the mode page: the run's advanced options, each
// row offered only when the import supports it, written back after OK with
// a change notification for each value that changed.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportModeAdvOption.h"
#include "ImportWizardSaveRules.h"
#include "ImportWizardTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace libkorInterface;
using namespace korimport;

namespace {

// Each row ties one dialog check box to two property ids: support goes to IsSupport and decides
// whether the box is shown, property is the setting read and written on FCMImport. The box is a
// pointer to member, so the table can be constant and is applied to the open dialog with
// dialog->*row.box.
struct AdvancedRow {
    QCheckBox *TImportModeAdvOptionForm::*box;
    qint32 support;
    qint32 property;
};

// The first two rows share one support id, so the extended insert box and its size box appear or
// vanish together. The support check, the load loop and the store loop all walk this table, so a
// further yes/no option needs a row here and no new code in them.
const AdvancedRow AdvancedRows[] = {
    {&TImportModeAdvOptionForm::ckUseExtendedInsert, FormProp::IsSupportRunMultipleQueriesInEachExecution,
     ImportProp::RunMultipleQueriesInEachExecution},
    {&TImportModeAdvOptionForm::ckUseExtendedInsertMaxStatementSize, FormProp::IsSupportRunMultipleQueriesInEachExecution,
     ImportProp::UseMultipleQueriesEachExecutionMaxStatementSize},
    {&TImportModeAdvOptionForm::ckUseEmptyStrAsNull, FormProp::IsSupportUseEmptyStringAsNull,
     ImportProp::UseEmptyStringAsNull},
    {&TImportModeAdvOptionForm::ckIgnoreFKeyConstraint, FormProp::IsSupportIgnoreForeignKeyConstraint,
     ImportProp::IgnoreForeignKeyConstraint},
    {&TImportModeAdvOptionForm::ckContinueOnErr, FormProp::IsSupportContinueOnError, ImportProp::ContinueOnError},
    {&TImportModeAdvOptionForm::ckIncludeUniqueIndexFKey, FormProp::IsSupportIncludeUniqueIndexAndForeignKey,
     ImportProp::IncludeUniqueIndexAndForeignKey},
    {&TImportModeAdvOptionForm::ckCreateAutoInc, FormProp::IsSupportCreateAutoIncrementFields,
     ImportProp::CreateAutoIncrementField},
    {&TImportModeAdvOptionForm::ckImportDeletedRecord, FormProp::IsSupportImportDeletedRecords,
     ImportProp::ImportDeletedRecords},
};

} // namespace

int TImportWizardFrame::ShowWizardDialog(TBaseForm *dialog)
{
    // A handler in FShowDialog takes the place of the modal call. Its result is returned
    // unchanged, so it must answer with the same codes, mrOk for acceptance.
    return FShowDialog ? FShowDialog(dialog) : dialog->ShowModal();
}

bool TImportWizardFrame::AnyAdvancedOptionSupported()
{
    for (const AdvancedRow &row : AdvancedRows)
        if (IsSupport(row.support))
            return true;
    return false;
}

void TImportWizardFrame::btAdvancedClick()
{
    auto *dialog = TBaseForm::Create<TImportModeAdvOptionForm>(this);
    dialog->setWindowTitle(Localization::rsIWAdvanced);
    quint32 shownKB = 0;
    {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        for (const AdvancedRow &row : AdvancedRows) {
            QCheckBox *box = dialog->*row.box;
            // Hidden boxes are loaded too. The store loop walks every row, and a box still at its
            // loaded value compares equal there and is not written.
            box->setVisible(IsSupport(row.support));
            box->setChecked(FCMImport->readBool(row.property, -1));
        }
        const quint64 stored = FCMImport->readUInt64(ImportProp::MultipleQueriesEachExecutionMaxStatementSize, -1);
        shownKB = ImportWizardSaveRules::StatementSizeKB(stored);
    }
    // The dialog is not on screen yet, so isVisible would be false for every child; isVisibleTo
    // tells whether the box will show once the dialog does.
    const bool sized = dialog->ckUseExtendedInsertMaxStatementSize->isVisibleTo(dialog);
    dialog->edMaxStatementSize->setVisible(sized);
    dialog->laMaxStatementUnit->setVisible(sized);
    dialog->edMaxStatementSize->setText(QString::number(shownKB));
    dialog->ckUseExtendedInsertClick();
    dialog->UpdateLayout();
    const bool accepted = ShowWizardDialog(dialog) == mrOk;
    if (accepted) {
        QList<qint32> changed;
        {
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
            for (const AdvancedRow &row : AdvancedRows) {
                const bool checked = (dialog->*row.box)->isChecked();
                if (FCMImport->readBool(row.property, -1) != checked) {
                    FCMImport->writeBool(row.property, checked, -1);
                    changed.append(row.property);
                }
            }
            // The size is kept in whole kilobytes, as the dialog shows it.
            if (const quint64 bytes =
                    ImportWizardSaveRules::StatementSizeToStore(dialog->edMaxStatementSize->text(), shownKB);
                bytes != FCMImport->readUInt64(ImportProp::MultipleQueriesEachExecutionMaxStatementSize, -1)) {
                FCMImport->writeUInt64(ImportProp::MultipleQueriesEachExecutionMaxStatementSize, bytes, -1);
                changed.append(ImportProp::MultipleQueriesEachExecutionMaxStatementSize);
            }
        }
        // Notifications wait until the write bracket has closed and every value is in place. They
        // follow the table order, with the statement size last; a cancelled dialog sends none.
        for (const qint32 property : changed)
            CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(property));
    }
    dialog->Free();
}
