// TChartsDataSourceCustomSortedFieldForm: the modal dialog that adds or
// edits a custom sort order field of a data source: the values of a source
// field ordered either by a list the user lays down by hand ("Custom") or by
// another field of the data source ("Reference Field").
//
// The dialog edits a working copy that the core library hands out; OK
// writes every setting into it (in both modes) and commits it, any other way
// of closing discards it. Every core-library call runs on a thread-centre
// thread and comes back only while the dialog is alive; closing is refused
// while a commit runs, and a copy that arrives after the dialog closed is
// discarded.
#pragma once

#include "CustomFieldForm.h"
#include "CustomSortedValueLists.h"

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

class TChartsDataSourceCustomSortedFieldForm : public TChartsDataSourceCustomFieldForm {
    Q_OBJECT
public:
    explicit TChartsDataSourceCustomSortedFieldForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceCustomSortedFieldForm() override;

    // Field nil: a new field after DependingField (a field UUID, may be
    // empty); else an edit of that field. IsBroken is the designer's view;
    // the dialog reads the broken state from the copy.
    void PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle, void *ChartsCustomSortedFieldHandle,
                     const QString &DependingField, bool IsBroken);

    const TCustomSortedValueLists &Values() const { return FValues; }
    // Whether the last suggestion fetch has come back.
    int SuggestionFetches() const { return FSuggestionFetches; }
    QComboBox *SourceFieldCombo() const { return cbSourceFieldName; }
    QComboBox *SortByFieldCombo() const { return cbSortByFieldName; }
    QLabel *SourceErrorImage() const { return imError; }
    QRadioButton *ReferenceFieldButton() const { return rbReferenceField; }
    QRadioButton *CustomButton() const { return rbCustom; }
    QListWidget *SuggestedList() const { return lvSuggestedValues; }
    QListWidget *SortedList() const { return lvSortedValues; }
    QLineEdit *SuggestedSearch() const { return beSearchSuggestedValue; }
    QLineEdit *SortedSearch() const { return beSearchSortedValue; }
    QToolButton *UpButton() const { return btUp; }
    QToolButton *DownButton() const { return btDown; }
    // The text the add command asks for; a test answers in its place.
    std::function<bool(QString &value)> AskValue;

    void btSetLeftRightClick();
    void btSetRightLeftClick();
    void btSetAllLeftRightClick();
    void btSetAllRightLeftClick();
    void btAddClick();
    void btUpClick();
    void btDownClick();
    // Drops the selected sorted rows on row target of the sorted list (-1:
    // below the last row).
    void DropSortedOnSorted(int target);
    // Drops the selected rows of one list on row target of the other (-1:
    // below the last row): they go in before the value of that row.
    void DropOnOtherList(QListWidget *source, int target);
    void btOKClick();
    // Refreshes a list at once; its search timer's refresh also selects
    // the first value it lists (selectFirst, as RefreshList).
    void RefreshSuggestedValueList(bool selectFirst = false);
    void RefreshSortedValueList(bool selectFirst = false);

protected:
    void FormCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void EnableControls() override;
    void DisableControls() override;
    void ApplyTheme() override;

private:
    QLineEdit *MakeSearchBox();
    QWidget *FrameList(const QString &name, QListWidget *list, QLineEdit *box, QWidget *&strip, QWidget *&line);
    void BuildTopPanel(QVBoxLayout *rows);
    void BuildMainPanel(QVBoxLayout *rows);
    void BuildValueLists(QGridLayout *lists);
    void CreateSearchTimers();
    void ConnectControls();
    void SetLocalization();
    void UpdateModeControls();
    void FillStep(void *copy, const QStringList &fieldNames);
    void UpdateSourcePickList();
    void cbSourceFieldNameChange(bool byUser);
    void UpdateErrorImages();
    // Rows of a list as value positions; selected ones only.
    QList<int> SelectedPositions(QListWidget *list, const QStringList &values, const QString &search) const;
    // selectFirst: with nothing of select listed, the first listed row is selected and current.
    void RefreshList(QListWidget *list, const QStringList &values, const QString &search, const QList<int> &select,
                     bool selectFirst = false);
    void SearchChanged(QLineEdit *box, QTimer *timer);
    static int NextRowAfterMove(const QListWidget *list);
    static void SelectRow(QListWidget *list, int row);
    void MoveSelected(QListWidget *source, QStringList &from, QLineEdit *fromSearch, QListWidget *target,
                      QStringList &to, QLineEdit *toSearch);
    void MoveAll(QListWidget *source, QStringList &from, QLineEdit *fromSearch, QListWidget *target, QStringList &to,
                 QLineEdit *toSearch);

    bool FIsSrcFieldBroken = false;
    bool FIsSortByFieldBroken = false;
    QString FOrigSourceFieldName;
    QString FOrigSortByFieldName;
    QString FLastAddedValue;
    int FSuggestionFetches = 0;
    TCustomSortedValueLists FValues;

    QWidget *plTop = nullptr;
    QWidget *plMain = nullptr;
    QComboBox *cbSourceFieldName = nullptr;
    QComboBox *cbSortByFieldName = nullptr;
    QLabel *imError = nullptr;
    QLabel *imErrorSortByField = nullptr;
    QRadioButton *rbReferenceField = nullptr;
    QRadioButton *rbCustom = nullptr;
    QLabel *laSuggestedValues = nullptr;
    QLabel *laSortedValues = nullptr;
    QListWidget *lvSuggestedValues = nullptr;
    QListWidget *lvSortedValues = nullptr;
    QLineEdit *beSearchSuggestedValue = nullptr;
    QLineEdit *beSearchSortedValue = nullptr;
    QWidget *plSuggestedValues = nullptr;
    QWidget *plSortedValues = nullptr;
    QWidget *plSearchSuggestedValue = nullptr;
    QWidget *plSearchSortedValue = nullptr;
    QWidget *shSeparatorSuggestedValue = nullptr;
    QWidget *shSeparatorSortedValue = nullptr;
    QTimer *tiSearchSuggestedValue = nullptr;
    QTimer *tiSearchSortedValue = nullptr;
    QPushButton *btSetLeftRight = nullptr;
    QPushButton *btSetRightLeft = nullptr;
    QPushButton *btSetAllLeftRight = nullptr;
    QPushButton *btSetAllRightLeft = nullptr;
    QToolButton *btUp = nullptr;
    QToolButton *btDown = nullptr;
    QToolButton *btAdd = nullptr;
    QToolButton *btDelete = nullptr;
};
