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

#include "CustomFieldForm.h"
#include "CustomFieldFieldTree.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TChartsParameterTreeFrame;

class TChartsDataSourceCustomConcatFieldForm : public TChartsDataSourceCustomFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomConcatFieldForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceCustomConcatFieldForm() override;

    // Field nil: a new field placed after AppendingField (a field UUID, may
    // be empty) built from DependingFields; else an edit of that field.
    void PrepareShow(void *CSWorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomConcatFieldHandle,
                     const QString &AppendingField, const QStringList &DependingFields);

    TEEAutoCompleteMemo *BodyEditor() const { return FEEMemo_Body; }
    QString BodyText() const;
    QCheckBox *SetNullBox() const { return cbSetNullIfAllFieldValuesAreNullOrEmpty; }
    QLabel *PreviewValueLabel() const { return laPreviewValue; }
    QLabel *PreviewTitle() const { return laPreview; }
    QLabel *ErrorImage() const { return imError; }
    QTreeWidget *FieldsTree() const { return vtFields; }
    QTimer *PreviewTimer() const { return Timer1; }
    int PreviewRuns() const { return FPreviewRuns; }
    QAction *SortAction(int order) const { return FSortActions[order]; }

    // Inserts the identifier of a field node at the caret; nothing for a group.
    void InsertField(QTreeWidgetItem *item);
    void UpdatePreview();
    void btOKClick();
    // Any thread: the shared field order changed.
    Q_INVOKABLE void OnChartsFieldSortTypeChanged(QObject *observer, const QString &notificationName, void *subject,
                                                  void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

protected:
    void FormCreate() override;
    void FormClose(TCloseAction &Action) override;
    void FormDestroy() override;
    void EnableControls() override;
    void DisableControls() override;

private:
    void SetLocalization();
    void LoadStep(void *copy, const TEditorFieldList &fields, const QList<TEEAutoCompleteKeyword> &words);
    void ShowPreview(const QString &value, const QString &error);
    void ShowParameterEmptyPanel(bool empty);
    void RefreshFieldsTree();
    void RefreshParameters();
    void CancelEditCopy();

    TEEAutoCompleteMemo *FEEMemo_Body = nullptr;
    QList<TEEAutoCompleteKeyword> FFieldKeywordList;
    QWidget *plTop = nullptr;
    QWidget *plRight = nullptr;
    QToolButton *imInformationFields = nullptr;
    QToolButton *imInformationParameters = nullptr;
    QStackedWidget *plRightPages = nullptr;
    QLineEdit *beFieldFilter = nullptr;
    QTreeWidget *vtFields = nullptr;
    QWidget *plParameters = nullptr;
    TChartsParameterTreeFrame *FParameterTree = nullptr;
    QLabel *FParameterEmptyPanel = nullptr;
    QCheckBox *cbSetNullIfAllFieldValuesAreNullOrEmpty = nullptr;
    QLabel *laBody = nullptr;
    QLabel *laPreview = nullptr;
    QLabel *laPreviewValue = nullptr;
    QLabel *imError = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *FSortActions[3] = {};
    bool FObserving = false;
    int FPreviewRuns = 0;
};
