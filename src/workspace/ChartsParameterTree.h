// The list of a workspace's parameters beside a code editor (the query
// editor, the formula dialogs, the text-with-parameters popup): a search box
// over a tree of two-line rows (name and current value, then the remarks or
// "--"). Typing filters the rows by name in any letter case, a double-click
// inserts the parameter's placeholder at the editor's caret, and a row
// dragged onto the editor drops the placeholder as text.
//
// Each row keeps its own node object, freed with the row. The tree is
// filled from a thread-centre thread (SetupTreeForParameterInThread) and
// touched only on the main thread while its window is alive.
#pragma once

#include "Popover.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class THintPopoverManager;
class THintPopoverInfo;
class QTreeWidget;
class QTreeWidgetItem;
class TEEMemo;
class TFilterNestedList;

// One parameter row.
struct TChartsParameterVTItemNodeObject {
    QString Name;
    qint32 ImageIndex = 58;
    QString CurrentValue;
    QString Remarks;
    // The placeholder text that a double-click or a drag inserts.
    QString DragValue;
};

class TChartsParameterTreeFrame : public QWidget {
    Q_OBJECT
public:
    explicit TChartsParameterTreeFrame(QWidget *parent = nullptr);

    QLineEdit *TextFilter() const { return beTextFilter; }
    QTreeWidget *VTree() const { return FTree; }

    // Clears the tree and adds one row per node object, in order.
    void SetNodes(const QList<TChartsParameterVTItemNodeObject> &nodes);
    static TChartsParameterVTItemNodeObject NodeObject(const QTreeWidgetItem *item);
    // Shows the rows whose name holds the text in any letter case.
    void ApplyTextFilter(const QString &text);

    // The editor that receives the placeholders; nil inserts nothing.
    void SetEditor(TEEMemo *editor) { FEditor = editor; }
    // Inserts the selected row's placeholder at the editor's caret and
    // focuses the editor; nothing without a selected row.
    void InsertSelected();

private:
    QLineEdit *beTextFilter = nullptr;
    QTreeWidget *FTree = nullptr;
    TEEMemo *FEditor = nullptr;
};

// The workspace's parameter handles (nil when the core library gives no
// list); called on a thread-centre thread.
std::unique_ptr<QList<void *>> ObtainWorkspaceParameters(void *hCMFormService,
                                                         bool includeDataSourceRetrievalParameter,
                                                         bool includeClientAttributeParameter);

// Calls method (a Q_INVOKABLE notification handler of observer) whenever the
// core library posts the notification about the workspace's charts (the
// object lists fetched again, as after a parameter was added; the field order
// changed); false when the form service names no workspace.
bool ObserveWorkspaceCharts(QObject *observer, const char *method, const char *notification, void *hCMFormService);

// Reads the parameters on the calling (thread-centre) thread and fills the
// tree on the main thread, waiting for that step; then calls tmpProc there
// with whether the tree ended up empty. Without a list from the core
// library the tree stays as it was; a window gone in between gets nothing.
void SetupTreeForParameterInThread(void *hCMFormService, TChartsParameterTreeFrame *frame, quint32 FormID,
                                   bool includeDataSourceRetrievalParameter, bool includeClientAttributeParameter,
                                   const std::function<void(bool empty)> &tmpProc);

// Whether the workspace has at least one parameter of that choice; false
// when the core library gives no list. Blocks on the core library.
bool HasWorkspaceParameters(void *hCMFormService, bool includeDataSourceRetrievalParameter,
                            bool includeClientAttributeParameter);

// The registry values that record that the parameter tab's, the parameter
// filter's and the property pane's hints were shown.
extern const QString ParameterTabTourHintName;
extern const QString ParameterFilterTourHintName;
extern const QString ParameterPropertyPaneTourHintName;

// The one manager of the tour hints that the workspace's designers share.
THintPopoverManager &WorkspaceHintPopoverManager();

// A new description of the hint "Parameters can be used here" at position,
// its shown flag the value registryValueName under the charts workspace's
// registry key; the caller owns it.
THintPopoverInfo *NewParameterTourHintInfo(const QString &registryValueName, TPopoverPosition position);

// The property panels' tour hint for tourHintID: the parameter hint at the
// left of its control for "parameter_property_pane", null for any other.
THintPopoverInfo *ParameterPropertyPaneTourHintInfo(const QString &tourHintID);

// Shows, once per user, the hint "Parameters can be used here" below
// target; the flag that it was shown lives under the charts workspace's
// registry key. The result is the manager's; false without a manager.
bool ShowParameterFilterTourHint(THintPopoverManager *manager, QWidget *ownerForm, QWidget *targetContainer,
                                 QWidget *target);
// The same hint above a parameter tab (target), once per user.
bool ShowParameterTabTourHint(THintPopoverManager *manager, QWidget *ownerForm, QWidget *targetContainer,
                              QWidget *target);

// "Show Parameters Only" in the value picker of a filter editor's list:
// while checked it keeps only the suggestions that name a parameter of the
// workspace of formService. When the workspace has parameters, the check
// box tells once that they can be used there (through the manager hints
// gives at that moment, if any); a click on it closes that hint for good.
void OfferParametersOnlyValueFilter(TFilterNestedList *list, std::function<void *()> formService,
                                    std::function<THintPopoverManager *()> hints);
