// TChartsDataSourceCustomMappedFieldAddRuleForm: the small modal dialog
// behind the mapped field dialog's Add menu. For One-to-One and Many-to-One
// the user ticks source values in a filterable check list; for Range the
// user types the two bounds with their include flags. The mapped value is a
// typed text or NULL ("(Null)"). It checks nothing and never talks to the
// core library: the caller reads the result after OK.
#pragma once

#include "BaseForm.h"
#include "MappedFieldButtonBar.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class TChartsFormSessionInfoSaveLoadManager;
class TMappedFieldRangeEditor;

class TChartsDataSourceCustomMappedFieldAddRuleForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomMappedFieldAddRuleForm(QWidget *AOwner = nullptr);

    TChartsFormSessionInfoSaveLoadManager *FormSessionInfoSaveLoadManager = nullptr;

    // values: the source field's sample values followed by "(NULL)".
    void PrepareShow(qint32 AMappingMethod, qint32 ASourceFieldType, const QStringList &AValueList);

    // After OK: the ticked values in list order (hidden ones too), or for
    // Range exactly the lower and the upper bound.
    QStringList SourceValues() const;
    bool IncludeLowerBound() const;
    bool IncludeUpperBound() const;
    QString MappedValue() const;

    QListWidget *ValueList() const { return vtValues; }
    QLineEdit *FilterEdit() const { return beFilter; }
    TMappedFieldRangeEditor *RangeEditor() const { return plRange; }
    QLineEdit *MappedValueEdit() const { return edMappedValue; }
    QRadioButton *SetToNullButton() const { return rbSetToNull; }
    // Ticks or unticks the selected values, or all (also the filtered ones).
    void CheckValues(bool selectedOnly, bool check);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void ApplyTheme() override;
    // Space ticks the selected values together; Esc in the search box leaves
    // the dialog open.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyFilter();
    void ToggleSelectedValues();

    qint32 FMappingMethod = 0;
    qint32 FSourceFieldType = 0;
    QWidget *plTree = nullptr;
    QWidget *plTreeFrame = nullptr;
    TMappedFieldRangeEditor *plRange = nullptr;
    QLineEdit *beFilter = nullptr;
    QListWidget *vtValues = nullptr;
    QRadioButton *rbCustomized = nullptr;
    QRadioButton *rbSetToNull = nullptr;
    QLineEdit *edMappedValue = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    TMappedFieldButtonBar ButtonBar;
};
