// TZDPDiagramControl: a panel that shows one data-profiling diagram in a
// zoomable view of its profiling context, with the profiling library's own
// right-click menu: the library's flat list of items nested by their
// indents. A chosen item runs the library's action unless the owner's
// OnCustomRightClickMenu takes it (answers true). A right click on a chart's
// diagram (client context type 1) shows the core library's chart actions
// instead. Main thread only.
#pragma once

#include "RightClickMenuBuilder.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class TVFControl;
class TVFView;
class TZDPContext;
struct TVFDiagramRightClickParam;

struct TZDPRightClickMenuItem {
    void *ItemPtr = nullptr;
    QString Identifier;
    QString Description;
    qint32 Indent = 0;
    bool Checked = false;
    bool Enabled = false;
};

// The items of a profiling diagram's menu (client context type 0).
QList<TZDPRightClickMenuItem> ObtainZDPRightClickMenuItems(void *menuContext);
// The actions of a chart's right-click menu of the core library (client
// context type 1), read under access brackets.
QList<TRightClickMenuItem> ObtainChartsRightClickMenuItems(void *clientContext);

using TCustomRightClickMenu = std::function<bool(qint32 ActionType, void *ActionPtr)>;

class TZDPDiagramControl : public QFrame
{
    Q_OBJECT

public:
    explicit TZDPDiagramControl(QWidget *AOwner = nullptr);
    ~TZDPDiagramControl() override;

    void *DiagramHandle() const { return FDiagramHandle; }
    TVFView *VFView() const { return FVFView; }
    void *ControlHandle() const { return FControlHandle; }
    TCustomRightClickMenu OnCustomRightClickMenu;

    // Makes the view on the first call; shows diagram (when set) in it.
    void SetupControl(TZDPContext *context, void *diagram);

    // The menu of the last right click.
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    // Fills the menu for a right click and shows it at the click.
    void ZDPDiagramRightClickMenu(TVFControl *vfControl, const TVFDiagramRightClickParam &Param);
    // What choosing an item does: the library's action, unless the custom
    // handler takes it.
    void ZDPMenuItemClick(QAction *Sender);
    void ChartsMenuItemClick(QAction *Sender);

private:
    void *FDiagramHandle = nullptr;
    void *FControlHandle = nullptr;
    TVFView *FVFView = nullptr;
    QMenu *FRightClickMenu = nullptr;
};
