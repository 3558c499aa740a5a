// TChartsDataSourceCustomMappedFieldForm: the modal dialog that adds or
// edits a mapped field of a data source: a field computed from one source
// field by an ordered list of rules (One-to-One, Many-to-One, Range), the
// case flag of the comparison, and what an unmatched value becomes (itself,
// a new value or NULL).
//
// The rules are edited locally and written into the working copy only on
// OK, which commits it; the core library judges the field then. Sample
// values of the source field feed the pick lists.
#pragma once

#include "CustomFieldForm.h"
#include "MappedFieldRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

class TChartsDataSourceCustomMappedFieldForm : public TChartsDataSourceCustomFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomMappedFieldForm(QWidget *AOwner = nullptr);

    // Field nil: a new field after DependingField (a field UUID, may be
    // empty); else an edit of that field, whose source field is lost when
    // IsBroken.
    void PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomMappedFieldHandle,
                     const QString &DependingField, bool IsBroken);

    const TMappedFieldRules &Rules() const { return FRules; }
    QTableWidget *RulesGrid() const { return ngRules; }
    QComboBox *SourceFieldCombo() const { return cbSourceFieldName; }
    QLabel *ErrorImage() const { return imError; }
    QCheckBox *CaseSensitiveBox() const { return ckCaseSensitiveCompare; }
    QRadioButton *KeepSourceValueButton() const { return rbKeepSourceValue; }
    QRadioButton *NewValueButton() const { return rbNewValue; }
    QRadioButton *SetToNullButton() const { return rbSetToNull; }
    QLineEdit *NewValueEdit() const { return edNewValue; }
    const QStringList &SourceValuesPickList() const { return FSourceValuesPickList; }
    // Sample-value fetches that have come back.
    int PickListFetches() const { return FPickListFetches; }

    void acAddExecute();
    void acDeleteExecute();
    // The add-rule dialog for a kind; its answer is asked of AskAddRule
    // when set (tests), else of the dialog.
    void AddRulesExecute(qint32 method);
    std::function<bool(qint32 method, TMappedFieldRule &rule)> AskAddRule;
    // The source-values popup of the current row (Many-to-One and Range).
    void ngRulesEditButtonClick();
    // Writes a popup's answer into the current row.
    void EditSourceValues(qint32 method, const QStringList &values, bool includeLower, bool includeUpper);
    void btOKClick();

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void EnableControls() override;
    void DisableControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose(TCloseAction &Action) override;

private:
    void BuildTopPanel(QVBoxLayout *rows);
    void BuildMainPanel(QVBoxLayout *rows);
    void BuildRulesToolBar(QVBoxLayout *main);
    void BuildRulesGrid(QVBoxLayout *main);
    void BuildOtherValueChoices(QVBoxLayout *main);
    void SetLocalization();
    // The rule columns' widths in the workspace's layout store, by the
    // names "MappingMethod", "SourceValues" and "MappedValue".
    void LoadColumnWidths();
    void SaveColumnWidths();
    void LoadStep(void *copy, const QStringList &names, const QList<qint32> &types);
    void ShowRules();
    void ShowRow(int row);
    void ngRulesItemChanged(int row, int column);
    // Shows the "..." over the current cell while it holds a set or a range.
    void PlaceSourceValuesButton();
    void cbSourceFieldNameChange();
    void UpdateSourcePickList(const QString &source);
    void UpdateOtherValues();

    QWidget *plTop = nullptr;
    QWidget *plMain = nullptr;
    QWidget *plRules = nullptr;
    QLabel *laName = nullptr;
    QLabel *laSourceFieldName = nullptr;
    QLabel *laOtherValue = nullptr;
    QComboBox *cbSourceFieldName = nullptr;
    QLabel *imError = nullptr;
    QTableWidget *ngRules = nullptr;
    QToolButton *btAdd = nullptr;
    QToolButton *btDelete = nullptr;
    QToolButton *btSourceValuesEdit = nullptr;
    QCheckBox *ckCaseSensitiveCompare = nullptr;
    QRadioButton *rbKeepSourceValue = nullptr;
    QRadioButton *rbNewValue = nullptr;
    QRadioButton *rbSetToNull = nullptr;
    QLineEdit *edNewValue = nullptr;
    QAction *acAddOneToOneValues = nullptr;
    QAction *acAddManyToOneValues = nullptr;
    QAction *acAddRangeValues = nullptr;

    TMappedFieldRules FRules;
    bool FIsBroken = false;
    QString FOrigSourceFieldName;
    qint32 FSourceFieldType = 0; // ChartsFieldTypeDefault
    // The samples of the source field and "(NULL)", for the source values;
    // the mapped values are offered the same, but keep "(NULL)" and the last
    // samples while a lost source field has none.
    QStringList FSourceValuesPickList;
    QStringList FMappedValuePickList{QStringLiteral("(NULL)")};
    bool FShowingRules = false;
    int FPickListFetches = 0;
};
