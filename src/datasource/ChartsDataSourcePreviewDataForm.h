// TChartsDataSourcePreviewDataForm: the modal window that shows the rows of
// one table, view or materialized view of the designer's source tree, page
// by page and read-only, before or without adding it to the data source.
// The rows come from a table-view form service of the core library; every
// call of that service runs on a thread-centre thread through the data
// viewer, and the window cannot close while one runs. The viewer's page,
// record and view controls are all on, so the rows can also be read one by
// one in the record view, as a document tree or as JSON, and the current
// value in the viewer's editor panel. Over a table's rows the cell menu
// offers "Fill with AI", the one way a table's rows are written from here.
// A MongoDB collection's documents are paged the same way and can be
// written document by document: the document editor (cell menu and the
// navigator's insert button) and the document tree post through the
// service.
#pragma once

#include "ChartsDataSourceDesignTypes.h"
#include "WindowList.h"

#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QMenu;
class TAIAssistantQueryManagerForm;
class TCMTableViewForm;
class TDataEditFrame;
class TNotificationBar;

class TChartsDataSourcePreviewDataForm : public TWindowBaseForm
{
    Q_OBJECT
public:
    explicit TChartsDataSourcePreviewDataForm(QWidget *AOwner);
    ~TChartsDataSourcePreviewDataForm() override;

    // Prepares the service on the main thread and starts the first fetch,
    // which waits until the window is on screen.
    // node: the source tree's record of the object (its kind and where it lives).
    void PrepareShowLibKor(libkorInterface::TCCConnType connType, void *objectHandle, void *parentHandle,
                           const TVTItemNodeObjectEx &node);
    // Opens the preview of a source-tree node: tables, views and
    // materialized views only; nothing for any other node.
    static void PreviewSourceNode(QWidget *designer, const TSourceTreeNode *node);

    TDataEditFrame *Frame() const { return FFrame; }
    QMenu *GridMenu() const { return PopupMenu1; }
    QString TitleText() const { return FTitleCap; }
    // The bar above the rows that says how the last fill with AI ended: the
    // rows written, or the database's refusal naming the row (nothing was
    // written then); and why the server refused a write of the changes
    // typed into the rows. Nil before either.
    TNotificationBar *FillResultBar() const { return FFillResultBar; }
    void ShowAIFillResult(bool posted, int ticked, const QString &error);
    // While "Fill with AI" is open on "Current selected records", the
    // records and fields it names follow the grid's selection.
    void FollowGridSelection();
    static QString PlacementKey();

    void FirstPage();
    void LastPage();
    void NextPage();
    void PreviousPage();
    void SetPagingPage();
    void SetPagingLimit();
    void SetPagingUseLimit();
    // The navigator's Refresh: the page is read again from the server once
    // pending edits are applied or given up, as the user answers.
    void RefreshPage();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose(TCloseAction &Action) override;
    void ApplyTheme() override;
    void DoPrepareShowDone() override;
    void BuildTitleCaption() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Ctrl+F (also with Shift, never with Alt) opens the viewer's find bar;
    // F3 under any modifiers finds the next match. True when handled.
    static bool IsFormKey(const QKeyEvent *event);
    bool FormKeyDown(QKeyEvent *event);
    // Runs job on a worker through the viewer, then shows the page it left.
    void threadForRefreshDatasetAction(const std::function<void()> &job, const std::function<void()> &completion);
    void showFetchedDataset();
    // A value of the viewer's form record, read in a bracket of its own;
    // fallback before there is one.
    template <class T> T readForm(T (TCMTableViewForm::*read)(), T fallback) const;
    // The page the viewer holds; nil before the first.
    void *shownDataset() const;
    // A MongoDB collection, whose documents can be written from here.
    bool IsCollection() const;
    void BuildGridMenus();
    // "Fill with AI": the AI query manager over the page of a table; the
    // ticked AI rows are posted through the viewer's service.
    bool CanFillWithAI() const;
    void FillWithAIClick();
    void AnswerSelectedColsRows(QObject *Sender, bool AManualSync);
    void ApplyAIFill();
    // The way out of the window while changes are pending: the viewer's
    // pending-record question, then the close once they are applied or
    // discarded; Cancel, or a write that fails, keeps the window open.
    void CloseAfterPendingChanges();
    // The continuation of the save that RefreshPage or the close started
    // runs once: it is dropped as it starts, whatever the save's outcome.
    // It frees the running continuation: nothing of it is read afterwards.
    void endSaveContinuation();
    bool FClosingAfterSave = false;
    QPointer<TAIAssistantQueryManagerForm> FFillManager;
    TNotificationBar *FFillResultBar = nullptr;
    // The bar above the rows, made when first needed, saying message as
    // done (ok) or refused.
    void ShowResultBar(bool ok, const QString &message);
    // The bar holds a refused write, which a write that goes in takes away.
    bool FResultBarShowsRefusal = false;

    TDataEditFrame *FFrame = nullptr;
    // The table-view form object of the service: the paging and the page.
    std::unique_ptr<TCMTableViewForm> FCMForm;
    QMenu *PopupMenu1 = nullptr;
    void *FObjectHandle = nullptr;
    void *FParentHandle = nullptr;
    TVTItemNodeObjectEx FNode;
};
