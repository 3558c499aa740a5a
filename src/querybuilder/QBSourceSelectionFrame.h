// The source popup of the FROM list: on its first page a filterable tree of
// the schemas that matter to the query (the current schema and the schemas
// of the tables already in FROM) with their tables, views and materialized
// views, as far as the engine holds them; on its second page a text that is
// taken as a subquery when it is a whole SELECT, else as one expression.
#pragma once

#include "QBPopupFrame.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TQBSourceSelectionTreeFrame : public QFrame {
    Q_OBJECT
public:
    TQBSourceSelectionTreeFrame(QWidget *AOwner, void *QBEngineHandle);

    std::function<void(QObject *)> OnSourceClick;
    void PrepareShow(void *ComponentHandle);
    void HandleShow();
    // The object source for the selected table or view (the edited one
    // changed in place, or a new one); nil for no selection or a schema.
    void *ObtainComponent();
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle);
    bool HasSelection() const;
    QTreeWidget *Tree() const { return FSourceTree; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }

private:
    void RebuildTree();
    void SelectDefaultComponent();
    void ApplyFilter();
    void TreeItemClicked(QTreeWidgetItem *Item);

    void *FQBEngineHandle;
    QLineEdit *FFilterEdit;
    QTreeWidget *FSourceTree;
    void *FDefaultComponentHandle = nullptr;
    bool FNeedMaintainDefaultSelection = true;
    bool FRebuilding = false;
};

class TQBSourceSelectionFrame : public TQBPopupFrame {
    Q_OBJECT
public:
    TQBSourceSelectionFrame(QWidget *AOwner, void *QBEngineHandle);

    void *DefaultComponentHandle() const { return FDefaultComponentHandle; }
    void SetDefaultComponentHandle(void *AValue) { FDefaultComponentHandle = AValue; }
    void SetOnSourceSelectionTreeClick(std::function<void(QObject *)> AEvent)
    {
        FQBSourceSelectionTreeFrame->OnSourceClick = std::move(AEvent);
    }
    bool SourceSelected() const;
    TQBSourceSelectionTreeFrame *TreeFrame() const { return FQBSourceSelectionTreeFrame; }
    QTabWidget *PageControl() const { return FPageControl; }
    QPlainTextEdit *CustomMemo() const { return FmeCustom; }

    // An object source, a subquery source or an expression source; nil when
    // nothing is chosen.
    void *ObtainComponent();
    void PrepareShow() override;
    void HandleShow(QObject *Sender) override;
    bool HandleKeyPress(QObject *Sender, int &Key) override;
    bool CheckInput(QString &Error) const override;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void *FQBEngineHandle;
    QTabWidget *FPageControl;
    TQBSourceSelectionTreeFrame *FQBSourceSelectionTreeFrame;
    QPlainTextEdit *FmeCustom;
    void *FDefaultComponentHandle = nullptr;
};
