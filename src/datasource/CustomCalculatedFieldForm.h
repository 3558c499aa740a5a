// TChartsDataSourceCustomCalculatedFieldForm: the modal dialog in which the
// user names a calculated field of a data source and writes its formula.
// The field lives in the core library: the dialog edits an uncommitted copy
// that the core library hands out, commits it on OK and discards it in every
// other case. The formula language, its functions and the verification are
// the core library's; the dialog offers the functions (grouped, filtered,
// starred) and the data source's fields for insertion at the caret, and
// shows under the editor the value of the first row, or why the formula
// fails, 200 ms after the first change since the last preview.
//
// Main thread; every core-library call runs on a thread-centre thread and
// comes back only while the dialog is alive. Closing is refused while a
// commit runs, so the copy is never cancelled under a running commit.
#pragma once

#include "CustomExpressionFieldForm.h"
#include "CalculatedFieldFunctions.h"
#include "EEAutoCompleteMemo.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TChartsDataSourceCustomCalculatedFieldForm : public TChartsDataSourceCustomExpressionFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomCalculatedFieldForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceCustomCalculatedFieldForm() override;

    // Field nil: a new field placed after AppendingField (a field UUID, may
    // be empty) that depends on DependingFields; else an edit of that field.
    void PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomCalculatedFieldHandle,
                     const QString &AppendingField, const QStringList &DependingFields);

    TEEAutoCompleteMemo *FormulaEditor() const { return FEEMemo; }
    QString FormulaText() const;
    QComboBox *FunctionGroupCombo() const { return cbFunctionGroup; }
    QTreeWidget *FunctionsTree() const { return vtFunctions; }
    QLineEdit *FunctionFilter() const { return beFunctionFilter; }
    const TCalculatedFieldFunctionCatalogue &Catalogue() const { return FCatalogue; }

    // Inserts the function of the catalogue at the caret; its first
    // placeholder is selected for typing.
    void InsertFunction(int index);
    // Flips the star of the function of the catalogue (the core library is
    // told in the background; its answer is not awaited).
    void ToggleStar(int index);
    void acUnstarAllExecute();
    void btOKClick() override;

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void FormClose(TCloseAction &Action) override;

private:
    void CreateFunctionsPage();
    void CreateBodyMenu();
    void CreateFunctionMenu();
    void ConnectRightPages();
    void SetLocalization();
    void UpdatePreview() override;
    void FillFunctionTree();
    void ApplyFunctionFilter();
    void ShowFunctionInfo();
    void SetupStep(void *copy, const QString &name, const QString &body,
                   const QList<TCalculatedFieldFunction> &functions);
    void InsertAtCaret(const QByteArray &text, const QList<TEEPlaceholder> &placeholders);

    QString FAppendingField;
    TCalculatedFieldFunctionCatalogue FCatalogue;

    QToolButton *imInformationFunctions = nullptr;
    QWidget *plFunctions = nullptr;
    QWidget *plFunctionsTop = nullptr;
    QSplitter *Splitter2 = nullptr;
    QComboBox *cbFunctionGroup = nullptr;
    QLineEdit *beFunctionFilter = nullptr;
    QTreeWidget *vtFunctions = nullptr;
    QWidget *plFunctionBottom = nullptr;
    QLabel *laFunctionInfo = nullptr;
    QMenu *PopupFunction = nullptr;
    QMenu *PopupBody = nullptr;
    qint64 FEEMemoSelectionLength = 0;
};
