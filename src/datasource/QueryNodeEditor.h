// TChartsDataSourceQueryForm: the editor of a query node of a data source,
// the node whose rows come from SQL the user writes (or a MongoDB query)
// instead of from a table. The data-source designer embeds it into its body
// while a new query is written or an existing query node is changed.
//
// The query text is the user's own and is saved as it stands; the core
// library runs it. Saving a new query asks for its name (the core library's
// next free query name proposed) until a free name is given; a failed save
// leaves the editor open with its text. After a successful save and after a
// discard the editor raises OnCloseEvent and its host frees it.
//
// While the text holds changes that are not saved the core library is told
// that an embedded form of the data source is being edited. The editor also
// keeps that fact itself (HasUnsavedChanges): the core's flag is set by a
// background job and is cleared when the name prompt is cancelled or a save
// fails, and in both cases the text is still unsaved.
//
// Main thread only, except the jobs it starts, which come back through the
// thread centre and check that the window still lives first.
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TChartsParameterTreeFrame;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TEEMemo;
class TSearchBar2Frame;
class TSearchBar2HandlerForMemoAndGrid;
class TQueryNodeEditorMemo;
class TSnippetManagerFrame;

// The visual builders are windows of their own; the editor reaches them
// through these hooks, which the program sets once they are there. The Query
// Builder button is enabled only while its window hook is set and the engine
// reports no reason against it.
struct TQueryNodeBuilderHooks {
    // Shows the SQL query builder modally on the editor's statement (the
    // selected one, else the one at the caret) for the holder, and writes the
    // built SQL back into the editor.
    std::function<void(TEEMemo *memo, void *holder)> ShowQueryBuilder;
    // Why the query builder cannot be used now (its engine did not load),
    // shown as the disabled button's hint; empty when nothing stands against it.
    std::function<QString()> QueryBuilderUnavailableReason;
    // Hands the script to the MongoDB find builder for the holder. When the
    // builder cannot take the script it shows nothing and answers false;
    // otherwise it is shown modally and every script it builds is passed to
    // loadScript.
    std::function<bool(void *holder, const QString &script, const std::function<void(const QString &)> &loadScript)>
        ShowFindBuilder;
};
TQueryNodeBuilderHooks &QueryNodeBuilderHooks();

class TChartsDataSourceQueryForm;
// The Ask-AI drop-down of a SQL query comes from the AI windows, which the
// program hooks in; without the hook the Ask AI button stays hidden.
// "connection / database / schema" of the holder of a node editor's query
// or pipeline; it reads the core library, so call it on a worker thread.
QString NodeHolderPath(void *holder);

struct TQueryNodeAskAIHooks {
    // Makes button the Ask-AI drop-down of the form's SQL editor.
    std::function<void(TChartsDataSourceQueryForm *form, QToolButton *button, TEEMemo *memo)> Attach;
};
TQueryNodeAskAIHooks &QueryNodeAskAIHooks();

class TChartsDataSourceQueryForm : public TBaseForm {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TChartsDataSourceQueryForm(QWidget *AOwner = nullptr);
    ~TChartsDataSourceQueryForm() override;

    // Loads the text and starts the editor; returns at once, the path and
    // the parameters are read in the background. Node null: a new query.
    void PrepareShow(void *FormServiceHandle, void *DataSourceHandle, void *JoinTreeQueryNodeHandle,
                     void *HolderHandle, const QString &QueryName, const QString &SQL);
    // Saves the text as a new or updated query node.
    void ApplyChanges();
    // Ends the embedded editing (closing) and raises OnCloseEvent.
    void DiscardChanges();
    void ApplyTheme() override;

    Q_INVOKABLE void OnProjectObjectListCached(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
                                               void *ccUserInfo, void *uiUserInfo);

    // The host takes these two into its own side panes; the editor keeps
    // owning them.
    QWidget *SnippetManagerFrame() const;
    QWidget *ParametersPanel() const { return plParameters; }
    TNotifyEvent OnCloseEvent;

    // ---- State, for the host
    void *JoinTreeQueryNodeHandle() const { return FJoinTreeQueryNodeHandle; }
    void *HolderHandle() const { return FHolderHandle; }
    QString QueryName() const { return FQueryName; }
    // True from the first change of the text until it is saved or discarded.
    bool HasUnsavedChanges() const { return FEdited; }
    // True from PrepareShow until the background part has come back.
    bool IsLoading() const { return FLoading; }
    // True while a save runs.
    bool IsSaving() const { return FSaving; }
    QString QueryText() const;
    void SetQueryText(const QString &text);

    // The script for the find builder: the selection, else the whole text.
    QString ObtainScriptForBuilder();
    // The find builder's result: replaces the selection, else the whole text.
    void LoadFindBuilderScript(const QString &script);

    // ---- Controls, by their names
    TQueryNodeEditorMemo *FEEMemo = nullptr;
    QLabel *laQueryPath = nullptr;
    QToolButton *btQB = nullptr;
    QToolButton *btFindBuilder = nullptr;
    QToolButton *btImportQuery = nullptr;
    QToolButton *btAskAI = nullptr;
    QPushButton *btApply = nullptr;
    QPushButton *btCancel = nullptr;
    QWidget *plBottom = nullptr;
    QWidget *plMain = nullptr;
    QWidget *plTop = nullptr;
    QWidget *plMemo = nullptr;
    QWidget *plSeparator1 = nullptr;
    QWidget *plSeparator2 = nullptr;
    QWidget *plSide = nullptr;
    QWidget *plSnippet = nullptr;
    QWidget *plParameters = nullptr;
    TChartsParameterTreeFrame *FParameterTree = nullptr;
    QWidget *FParameterEmptyPanel = nullptr;
    QWidget *plSearchBar = nullptr;
    TSearchBar2Frame *FSearchBarFrame = nullptr;
    TSearchBar2HandlerForMemoAndGrid *FSearchBar2Handler = nullptr;
    QMenu *PopupRightClick = nullptr;
    QAction *acUndo = nullptr;
    QAction *acRedo = nullptr;
    QAction *acCut = nullptr;
    QAction *acCopy = nullptr;
    QAction *acCopyQuoted = nullptr;
    QAction *acPaste = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acFind = nullptr;
    QAction *acFindNext = nullptr;
    QAction *acReplace = nullptr;
    QAction *acQB = nullptr;
    QAction *acImportQuery = nullptr;

    void UpdateBottomButtons(bool edited);
    void btCancelClick();
    void btFindBuilderClick();
    void acQBExecute();
    // Enables the Query Builder button only when the builder can work, with
    // the reason as its hint otherwise.
    void UpdateQueryBuilderButton();
    // The context menu's entries made ready as before it opens.
    void PopupRightClickPopup();
    // Searches the find text again after the selection; without a text it
    // opens the search bar.
    void FindNext();

protected:
    void FormDestroy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum TPreviewedKey { pkNone, pkFind, pkFindNext, pkUndo, pkRedo, pkCancel };
    TPreviewedKey PreviewedKey(QObject *watched, const QKeyEvent *key) const;
    void SetLocalization();
    void BuildControls();
    void BuildEditorColumn(QWidget *body, QHBoxLayout *bodyLayout);
    void BuildTopPanel();
    void BuildMemoPanel();
    void BuildSideStrip(QWidget *body, QHBoxLayout *bodyLayout);
    void BuildBottomBar(QVBoxLayout *outer);
    void BuildActions();
    void BuildContextMenu();
    void PrepareControls();
    // The snippet panel of the local project, for the editor's database type.
    void PrepareSnippetPanel(libkorInterface::TCCConnType connType);
    void EEMemoTextModified();
    void EndEditEmbeddedForm(bool ACloseForm);
    void DisableControls();
    void EnableControls();
    void ShowSearchBar(bool replace);
    // The background part of PrepareShow and of a changed parameter list.
    void RefreshParametersAsync();
    // On a thread-centre thread: the parameter tree and the editor's
    // parameter words.
    void FillParametersInThread(void *service, quint32 formID);
    void ShowParameterEmptyPanel(bool empty);
    bool IsEditingEmbeddedForm() const;
    void ArrangeTopButtons();

    void *FFormServiceHandle = nullptr;
    void *FDataSourceHandle = nullptr;
    void *FJoinTreeQueryNodeHandle = nullptr;
    void *FHolderHandle = nullptr;
    QString FQueryName;
    qint64 FEEMemoSelectionLength = 0;
    bool FEdited = false;
    bool FLoading = false;
    bool FSaving = false;
    bool FObserving = false;
    QPointer<TSnippetManagerFrame> FSnippetManagerFrame;
    bool FObservingSnippets = false;
    QPointer<QWidget> FParametersPanelGuard;
};
