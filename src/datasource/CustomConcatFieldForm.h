// TChartsDataSourceCustomConcatFieldForm: the modal dialog in which the user
// names a concatenated field of a data source and writes the expression
// that joins field values, texts and workspace parameters, and chooses
// whether the field is NULL when all the values it joins are NULL or empty.
//
// The dialog edits a working copy the core library hands out; while the
// user types, the core library verifies the expression (200 ms after the
// first change since the last preview) and the dialog shows its first value
// or why it fails. OK commits the copy; any other way of closing discards
// it. The field list follows the shared field order.
#pragma once

#include "CustomExpressionFieldForm.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;

class TChartsDataSourceCustomConcatFieldForm : public TChartsDataSourceCustomExpressionFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomConcatFieldForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceCustomConcatFieldForm() override;

    // Field nil: a new field placed after AppendingField (a field UUID, may
    // be empty) built from DependingFields; else an edit of that field.
    void PrepareShow(void *CSWorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomConcatFieldHandle,
                     const QString &AppendingField, const QStringList &DependingFields);

    TEEAutoCompleteMemo *BodyEditor() const { return FEEMemo; }
    QString BodyText() const;
    QCheckBox *SetNullBox() const { return cbSetNullIfAllFieldValuesAreNullOrEmpty; }

    // Inserts the identifier of a field node at the caret; nothing for a group.
    void InsertField(QTreeWidgetItem *item);
    void UpdatePreview() override;
    void btOKClick() override;

protected:
    void FormCreate() override;
    void EnableControls() override;
    void DisableControls() override;

private:
    void SetLocalization();
    void LoadStep(void *copy, const TEditorFieldList &fields, const QList<TEEAutoCompleteKeyword> &words);

    QCheckBox *cbSetNullIfAllFieldValuesAreNullOrEmpty = nullptr;
    QLabel *laBody = nullptr;
};
