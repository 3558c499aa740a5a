// TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm: edits the
// values of one rule of the mapped field dialog in place, below the rule's
// cell: the value set of a Many-to-One rule as an editable list, or the
// bounds and include flags of a Range rule. A value of the set is typed or
// picked from the source field's samples. OK hands the result to
// OnEditSourceValuesEvent once and closes; Cancel or a lost activation hand
// back nothing. The popup frees itself when it closes.
#pragma once

#include "MappedFieldButtonBar.h"
#include "PopupForm.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TChartsFormSessionInfoSaveLoadManager;
class TMappedFieldRangeEditor;

class TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm : public TPopupForm {
public:
    explicit TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm(QWidget *AOwner);

    // kind, values, include lower bound, include upper bound
    std::function<void(qint32, const QStringList &, bool, bool)> OnEditSourceValuesEvent;
    // Where the popup's size and its column's width are kept between
    // showings; not owned, may be nil.
    TChartsFormSessionInfoSaveLoadManager *FormSessionInfoSaveLoadManager = nullptr;

    // AValuePickList: what an added value offers; CurrentValues: the set.
    void PrepareShow_Set(const QStringList &AValuePickList, const QStringList &CurrentValues);
    void PrepareShow_Range(const QString &LowerBound, const QString &UpperBound, bool IncludeLowerBound,
                           bool IncludeUpperBound, qint32 SourceFieldType);

    void btAddClick();
    void btDeleteClick();
    void btOKClick();

    QTableWidget *ValueGrid() const { return ngSourceValues; }
    TMappedFieldRangeEditor *RangeEditor() const { return plRange; }

protected:
    void FormCreate() override;
    void FormClose(TCloseAction &Action) override;
    void ApplyTheme() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Losing the activation to its own delete question keeps the popup open.
    bool event(QEvent *event) override;
    // Escape presses Cancel in either layout.
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint32 FMappingMethod = 0;
    qint32 FSourceFieldType = 0;
    QStringList FPickList;
    bool FAskingToDelete = false;
    QWidget *plSet = nullptr;
    TMappedFieldRangeEditor *plRange = nullptr;
    QTableWidget *ngSourceValues = nullptr;
    TMappedFieldButtonBar ButtonBar;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void AppendValueRow(const QString &value);
    void LoadLayout();
};
