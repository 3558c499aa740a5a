// The diagram pane: the FROM clause of the layer being edited as boxes and
// join lines, drawn by the engine's diagram drawer into a view this pane
// owns. The pane keeps the drawer's objects and field ticks in step with the
// engine after every change, answers the drawer's requests (each change is
// one engine call or one modification), offers the right-click menus, keeps
// the relation mode ("DiagramRelation" under the application's key) and
// hands the box positions to the window as JSON. Main thread only; editors
// opened from the diagram run after the request that asked for them, and
// only while the pane still exists; one at a time.
#pragma once

#include "QBBaseFrame.h"

#include <QPointer>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class QAction;
class QMenu;
class QRadioButton;
class QLabel;
class TVFContext;
class TVFView;
class TBaseForm;

class TQBDiagramFrame : public TQBBaseFrame {
    Q_OBJECT
public:
    TQBDiagramFrame(QWidget *AOwner, void *QBEngineHandle);
    ~TQBDiagramFrame() override;

    void PrepareShow() override;
    void HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet) override;
    void HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer) override;
    void HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle) override;
    void HandleComponentIdentifierUpdated(void *ComponentHandle) override;

    QString ObtainDiagramLayoutJsonString();
    void LoadDiagramLayoutJsonString(const QString &Json);

    void *DrawerHandle() const { return FQBVFDrawerHandle; }
    TVFView *View() const { return FQBVFView; }
    QLabel *PanelEmptyHint() const { return FPanelEmptyHint; }
    QRadioButton *rbTableRelation() const { return FrbTableRelation; }
    QRadioButton *rbFieldRelation() const { return FrbFieldRelation; }
    bool TableRelationMode() const;
    // The editor or popup open from the diagram, nil when none.
    QWidget *OpenPopup() const { return FQBPopup; }

    std::function<void(QObject *)> OnFieldSelectionChanged;
    std::function<void(QObject *)> OnJoinChanged;
    // A component the diagram has just added to WHERE, GROUP BY or ORDER BY.
    std::function<void(QObject *, void *)> OnWhereComponentAdded;
    std::function<void(QObject *, void *)> OnGroupByComponentAdded;
    std::function<void(QObject *, void *)> OnOrderByComponentAdded;

    // The menu of a right click, for the object and field of the menu
    // context; built and answered, not shown, by tests.
    QMenu *BuildContextMenu(void *ClientContext);
    void AddTableAt(void *IdentifierHandle, int X, int Y);

    // The drawer's requests (the callback table calls these).
    void HandleChangeHintVisibility(bool Visible);
    void HandleRemoveComponents(void *ComponentVector);
    void HandleEditComponentAlias(void *Component);
    void HandleJumpIntoSubquery(void *Component);
    QByteArray SubquerySQL(void *Component) const;
    void HandleEditSubquery(void *Component);
    void HandleChangeFieldSelection(void *Component, const char *Field, bool Selected);
    void HandleAddWhereComparison(void *Component, const char *Field, qint32 CompareOperator);
    void HandleAddColumnTo(qint32 Clause, void *Component, const char *Field, qint32 Direction);
    void HandleRefreshItemFields(void *ComponentVector);
    void HandleFetchSubqueryFieldComplete(void *Subquery, void *FieldNames);
    void HandleMakeJoinLink(void *FromItem, const char *FromField, void *ToItem, const char *ToField);
    void HandleEditJoin(void *Join, void *CompareCondition, int X, int Y, bool InDetail);
    void HandleRemoveJoins(void *Pairs);
    // Fills the drawer's field-parent map for the conditions of a join.
    void HandleFindJoinFieldParents(void *JoinComponent, void *FieldParentMap);
    // Sorts items into those on the join's left and those on its right.
    void HandleCheckItemSidesOnJoin(void *JoinComponent, void *Items, void *LeftItems, void *RightItems);
    void HandleChangeObjectSelection(void *Component, bool Selected);

    // Runs an editor later, while the pane exists and no editor is open.
    void Defer(std::function<void()> Step);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // The wheel reaches the diagram wherever the mouse is in the pane (over
    // the relation switch too) while the diagram shows.
    void wheelEvent(QWheelEvent *event) override;

private:
    void SyncObjects();
    void SyncFieldMarks();
    void FetchSubqueryFields(void *Subquery);
    void ReadRelationMode();
    void WriteRelationMode(bool Table);
    void SetRelationMode(bool Table, bool Write);
    void ShowMenu(const QPoint &ScreenPoint, void *ClientContext);
    void RunDialog(TBaseForm *Dialog);
    void ShowJoinDialog(QWidget *Frame);

    TVFContext *FQBVFContext = nullptr;
    TVFView *FQBVFView = nullptr;
    void *FQBVFImageResourceProviderHandle = nullptr;
    void *FQBVFDrawerHandle = nullptr;
    QPointer<QWidget> FQBPopup;
    void *FPopupVFObjectHandle = nullptr;
    QString FPopupFieldName;
    QLabel *FPanelEmptyHint = nullptr;
    QWidget *FPanelRelation = nullptr;
    QRadioButton *FrbTableRelation = nullptr;
    QRadioButton *FrbFieldRelation = nullptr;
    // Candidates whose fields were asked for while their boxes stand.
    QSet<void *> FRequestedCandidates;
    // Dropped tables waiting for their fields before their join is made.
    QHash<void *, QList<void *>> FFetchingIdentifiers;
    
};
