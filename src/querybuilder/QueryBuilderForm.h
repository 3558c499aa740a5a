// TQueryBuilderForm: the modal window of the visual SELECT builder. It owns
// one engine for its whole life, lays out the panes (object tree, diagram,
// SQL preview, subquery breadcrumb) and one clause pane per tab (SELECT,
// FROM, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT), passes every engine event
// on to the panes, parses the statement it is shown with and, on Build or
// Build and Run, gives back the SQL the engine builds.
#pragma once

#include "BaseForm.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TQBBaseFrame;
class TQBObjectTreeFrame;
class TQBDiagramFrame;
class TQBBreadcrumbFrame;
class TQBEngineEvents;
class TQBNestedListFrame;
class TQBQueryPreviewFrame;
class TQBSQLGroupByNestedListFrame;
class TQBSQLOrderByNestedListFrame;
class TQBSQLSelectNestedListFrame;
class TQBSQLFromNestedListFrame;
class TQBSQLWhereNestedListFrame;
class TQBSQLHavingNestedListFrame;
class TQBSQLLimitFrame;

struct TQueryBuilderLayout {
    bool maximize = false;
    qint32 x = 0, y = 0, w = 0, h = 0;
    QString diagramLayout;
    qint32 diagramHeight = 0;
    qint32 objectTreeWidth = 0;
    bool objectTreeVisible = true;
    qint32 previewWidth = 0;
    bool previewVisible = true;
};

// Told where the statement lies after a successful parse: the offset of its
// start from the text handed over, and its length.
using TUpdateQuerySelection = std::function<void(qint32 PosOffset, qint32 Len)>;

// The engine's database type and version for a connection: the type the
// engine numbers (0 for the others), with the MySQL-compatible PostgreSQL
// services built as MySQL 5.7.
struct TQBDatabaseKind {
    qint32 Type = 0;
    qint32 Version = 0;
};
TQBDatabaseKind QBDatabaseKindOf(quint32 ConnType, qint32 ServerVersion, qint32 ServiceProvider,
                                 bool MySQLCompatibleCatalog);
// Whether the dialect has a LIMIT the builder can write.
bool QBLimitSupported(qint32 DatabaseType, qint32 DatabaseVersion);

// The default size by the monitor, all numbers in 96-DPI pixels before
// scaling: the window, the side panels and the clause area.
struct TQBDefaultSize {
    int Width, Height, SidePanel, ClauseArea;
};
TQBDefaultSize QBDefaultSizeFor(const QSize &Monitor, double Scale);

class TQueryBuilderForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TQueryBuilderForm(QWidget *AOwner = nullptr);
    ~TQueryBuilderForm() override;

    void *QBEngineHandle() const;
    QString ParentFormRegKey() const { return FParentFormRegKey; }
    void SetParentFormRegKey(const QString &AValue) { FParentFormRegKey = AValue; }
    void *ExecuteHolder() const { return FExecuteHolderHandle; }
    void SetExecuteHolder(void *Value);
    bool IsViewBuilder = false;
    bool IsChartQueryBuilder = false;
    TQueryBuilderLayout LayoutCache;
    TUpdateQuerySelection UpdateQuerySelectionCallback;
    std::function<void(QObject *)> OnOKClick;

    // Prepares, parses the statement and shows the window modally; the
    // modal result is 1 Build, 6 Build and Run, 2 otherwise.
    int ShowWithQuery(const QString &Query);
    // The built statement.
    QString ObtainQuery();

    void LoadReg();
    void SaveReg();
    void StoreWindowLayout();
    void ApplyWindowLayout();

    // The steps of showing, open to the program's tests: PrepareBuilder then
    // ParseQuery is what showing does before the window waits for the user.
    void PrepareBuilder();
    void ParseQuery(const QString &Query);
    void HandleParseQueryComplete(bool ParseSuccess, qint32 PosOffset, qint32 Len);
    void btBuildClick();
    void btBuildAndRunClick();
    // True when every clause list is free of invalid items.
    bool AllClausesValid();
    // Asks before building with invalid clauses; false keeps the window open.
    bool ConfirmBuild();

    QTabWidget *PageControl() const { return FPageControl; }
    QWidget *LimitTab() const { return FtsLimit; }
    QCheckBox *ckDistinct() const { return FckDistinct; }
    QPushButton *btBuild() const { return FbtBuild; }
    QPushButton *btBuildAndRun() const { return FbtBuildAndRun; }
    QPushButton *btCancel() const { return FbtCancel; }
    QWidget *PanelLeft() const { return FPanelLeft; }
    QWidget *PanelRight() const { return FPanelRight; }
    QWidget *PanelDiagram() const { return FPanelDiagram; }
    TQBSQLSelectNestedListFrame *SelectFrame() const { return FQBSQLSelectNestedListFrame; }
    TQBSQLGroupByNestedListFrame *GroupByFrame() const { return FQBSQLGroupByNestedListFrame; }
    TQBSQLOrderByNestedListFrame *OrderByFrame() const { return FQBSQLOrderByNestedListFrame; }
    TQBSQLFromNestedListFrame *FromFrame() const { return FQBSQLFromNestedListFrame; }
    TQBSQLWhereNestedListFrame *WhereFrame() const { return FQBSQLWhereNestedListFrame; }
    TQBSQLHavingNestedListFrame *HavingFrame() const { return FQBSQLHavingNestedListFrame; }
    TQBSQLLimitFrame *LimitFrame() const { return FQBSQLLimitFrame; }
    TQBObjectTreeFrame *ObjectTreeFrame() const { return FQBObjectTreeFrame; }
    TQBDiagramFrame *DiagramFrame() const { return FQBDiagramFrame; }
    QList<QPointer<TQBBaseFrame>> Frames() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void BuildControls();
    void BuildSplitterPanes();
    void BuildClauseTabs();
    void BuildBottomBar(QVBoxLayout *root);
    void ConnectEngine();
    void ApplyDefaultSize();
    void ApplyPanelSizes();
    void ApplyDatabaseType();
    void ApplyCurrentSchema();
    void ReadDistinctOption();
    void ApplyDistinctOption();
    void ArrangeButtons();
    void ApplyLimitSupport();
    void PageControlChange();
    void UpdateSidePanels();
    void SetCaption();
    QWidget *NewClauseTab(const QString &Caption, TQBNestedListFrame *Frame, QWidget **Bar);

    QString FParentFormRegKey;
    TQBEngineEvents *FEngine = nullptr;
    void *FExecuteHolderHandle = nullptr;
    bool FNeedRefreshObjectTree = true;
    QString FQuery;

    QSplitter *FSplitter = nullptr;
    QWidget *FPanelLeft = nullptr;
    QWidget *FPanelRight = nullptr;
    QSplitter *FMiddleSplitter = nullptr;
    QWidget *FPanelNavigation = nullptr;
    QWidget *FPanelDiagram = nullptr;
    QTabWidget *FPageControl = nullptr;
    QWidget *FtsLimit = nullptr;
    QWidget *FPanelSelectBottom = nullptr;
    QCheckBox *FckDistinct = nullptr;
    QToolButton *FbtLeftPanel = nullptr;
    QToolButton *FbtRightPanel = nullptr;
    QPushButton *FbtBuild = nullptr;
    QPushButton *FbtBuildAndRun = nullptr;
    QPushButton *FbtCancel = nullptr;
    QWidget *FPanelBottom = nullptr;

    TQBBreadcrumbFrame *FQBBreadcrumbFrame = nullptr;
    TQBObjectTreeFrame *FQBObjectTreeFrame = nullptr;
    TQBDiagramFrame *FQBDiagramFrame = nullptr;
    TQBQueryPreviewFrame *FQBQueryPreviewFrame = nullptr;
    TQBSQLSelectNestedListFrame *FQBSQLSelectNestedListFrame = nullptr;
    TQBSQLGroupByNestedListFrame *FQBSQLGroupByNestedListFrame = nullptr;
    TQBSQLOrderByNestedListFrame *FQBSQLOrderByNestedListFrame = nullptr;
    TQBSQLFromNestedListFrame *FQBSQLFromNestedListFrame = nullptr;
    TQBSQLWhereNestedListFrame *FQBSQLWhereNestedListFrame = nullptr;
    TQBSQLHavingNestedListFrame *FQBSQLHavingNestedListFrame = nullptr;
    TQBSQLLimitFrame *FQBSQLLimitFrame = nullptr;
    QList<TQBNestedListFrame *> FClauseFrames;
    bool FLimitSupported = true;
    bool FApplyPanelSizes = false;
};
