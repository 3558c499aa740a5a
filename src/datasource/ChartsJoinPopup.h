// TChartsJoinPopupForm: the editor of one join of a data source's join
// tree: the kind of join and its list of conditions, each a field of one
// side compared with a field of the other. The join belongs to the core
// library. The dialog loads it in the background (the operators, the data
// source's fields and the join itself) with every control disabled; OK
// builds a complete new join from the dialog and asks the core library to
// put it in place of the old one, and the dialog closes only when the core
// library accepts. A refusal leaves the dialog open as it was: the core
// library says why itself. Cancel changes nothing.
//
// The conditions are rows of an in-memory table shown in a grid whose
// three columns edit through drop-down pick lists: the fields (as the data
// source names them, "<table>.<column>") and the operators.
//
// Sizes are 96-DPI design units, which Qt scales. Main thread only, except
// the load and confirm jobs, which come back through the thread centre and
// do nothing once the dialog is gone.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TClientDataSet;
class TJoinTypeList;
class TZelmoraGrid;

// What a change of the window's width does to the two field columns of the
// condition grid (the operator column keeps its width). delta > 0 grows
// both by half, an odd pixel alternating between them; delta < 0 shrinks
// them likewise, neither below MinWidth, the other giving what one cannot.
// isLastResizeLeftField: whether the last odd pixel went to (or came from)
// the left column; updated.
struct TJoinFieldColumnWidths {
    int Left = 0;
    int Right = 0;
    bool operator==(const TJoinFieldColumnWidths &) const = default;
};
inline constexpr int JoinFieldColumnMinWidth = 5;
TJoinFieldColumnWidths RedistributeJoinFieldColumns(TJoinFieldColumnWidths widths, int delta,
                                                    bool &isLastResizeLeftField);

class TChartsJoinPopupForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TChartsJoinPopupForm(QWidget *AOwner = nullptr);
    ~TChartsJoinPopupForm() override;

    // Sets the dialog up for the join and starts loading; returns at once.
    void PrepareShow(void *joinHandle, void *formServiceHandle, void *dataSourceHandle);

    // ---- State, for the designer and tests
    // From PrepareShow until the load's main-thread step has run.
    bool IsLoading() const { return FLoading; }
    // From OK until the core library has answered.
    bool IsConfirming() const { return FConfirming; }
    libkorInterface::TCMChartsDataSourceJoinType JoinType() const { return FJoinType; }
    TClientDataSet *Conditions() const { return mdConditions.get(); }
    TZelmoraGrid *ConditionGrid() const { return ngConditions; }
    QLabel *LeftTableLabel() const { return laLeftTable; }
    QLabel *RightTableLabel() const { return laRightTable; }
    QLabel *JoinTypeImage() const { return imgJoinType; }
    QWidget *JoinTypeClickArea() const { return plClickable; }
    QPushButton *OKButton() const { return btOK; }
    QPushButton *CancelButton() const { return btCancel; }
    QToolButton *AddButton() const { return btAdd; }
    QToolButton *DeleteButton() const { return btDelete; }
    QToolButton *UpButton() const { return btUp; }
    QToolButton *DownButton() const { return btDown; }
    // The kind list while it is open.
    TJoinTypeList *JoinTypeList() const { return FJoinTypeList; }
    // The name of the picture shown for the current kind.
    QString JoinTypeImageName() const { return FShownImageName; }
    // The kind actions; the checked one is the current kind.
    QAction *KindAction(libkorInterface::TCMChartsDataSourceJoinType joinType) const;
    QMenu *JoinTypeMenu() const { return PopupMenuJoinType; }

    // ---- Handlers
    void plClickableClick();
    void btAddClick();
    void btDeleteClick();
    void btUpClick();
    void btDownClick();
    void btOKClick();
    // Moves the current row one up (-1) or down (+1).
    void MoveCondition(int step);
    // The kind list's callback: the kind and its picture.
    void ChangeJoinType(libkorInterface::TCMChartsDataSourceJoinType joinType);
    // Loads the kind's picture into an image control.
    void ShowJoinTypeImage(QLabel *image, libkorInterface::TCMChartsDataSourceJoinType joinType);
    // Gives the width change since the last resize to the field columns.
    void FormResize();
    int LastWindowWidth() const { return FLastWindowWidth; }

    void ApplyTheme() override;

protected:
    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DoBeforeMonitorDpiChanged(int AOldDPI, int ANewDPI) override;
    void DoAfterMonitorDpiChanged(int AOldDPI, int ANewDPI) override;

private:
    void BuildControls();
    void BuildTablesBar(QVBoxLayout *rows);
    void BuildConditions(QVBoxLayout *rows);
    void BuildButtonBar(QVBoxLayout *rows);
    void ConnectControls();
    void CreateJoinTypeMenu();
    void BuildConditions();
    void SetComboItemHeight();
    // The load job's main-thread step.
    void Loaded(const QStringList &fields);
    // Sets the kind, shows its picture and checks its action.
    void ShowJoinType(libkorInterface::TCMChartsDataSourceJoinType joinType);
    // The grid's pending edit goes into the table.
    void PostPendingEdit();

    void *FOldJoinHandle = nullptr;
    void *FFormServiceHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    libkorInterface::TCMChartsDataSourceJoinType FJoinType = libkorInterface::ChartsDataSourceJoinTypeNone;
    int FLastWindowWidth = 0;
    bool FIsLastResizeLeftField = false;
    bool FResizeAttached = true;
    bool FLoading = false;
    bool FConfirming = false;
    QString FShownImageName;
    TJoinTypeList *FJoinTypeList = nullptr;

    std::unique_ptr<TClientDataSet> mdConditions;
    TZelmoraGrid *ngConditions = nullptr;
    QWidget *plTop = nullptr;
    QLabel *laLeftTable = nullptr;
    QWidget *plCenter = nullptr;
    QWidget *plClickable = nullptr;
    QLabel *imgJoinType = nullptr;
    QWidget *plRestrictArea = nullptr;
    QComboBox *cbJoinTypeIcon = nullptr;
    QLabel *laRightTable = nullptr;
    QWidget *plSeparator1 = nullptr;
    QWidget *plConditions = nullptr;
    QWidget *plSeparator2 = nullptr;
    QWidget *plBottom = nullptr;
    QToolButton *btAdd = nullptr;
    QToolButton *btDelete = nullptr;
    QToolButton *btUp = nullptr;
    QToolButton *btDown = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QAction *acInnerJoin = nullptr;
    QAction *acLeftJoin = nullptr;
    QAction *acRightJoin = nullptr;
    QAction *acFullOuterJoin = nullptr;
    QMenu *PopupMenuJoinType = nullptr;
};
