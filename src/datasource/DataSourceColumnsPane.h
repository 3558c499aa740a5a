// The columns pane of the data-source designer: at the left of the preview
// grid, every field of the preview grouped by the table (view, query, file,
// pipeline) it comes from, the custom fields in a group of their own. A
// field's check box shows or hides its grid column, a group's all of its
// fields; which columns are hidden is kept for as long as the window lives,
// across every refresh. The pane has a filter box, a menu with the
// custom-field commands, tick commands and the shared field order, and a
// tool button below the grid shows and hides it.
//
// Main thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidgetItem;
class QWidget;
class TColumn;
class TChartsDataSourceDesignForm;
class TDataSourcePreview;
class TVTFilterFrame;
class TVirtualStringTree;

class TDataSourceColumnsPane : public QObject {
    Q_OBJECT
public:
    // Builds the pane beside the preview's grid.
    TDataSourceColumnsPane(TChartsDataSourceDesignForm *form, TDataSourcePreview *preview);

    // Rebuilds the tree from the field handles in the core library's order;
    // with hideInGrid the hidden fields' grid columns are hidden again.
    void RefreshColumnsTree(const QList<void *> &fields, bool hideInGrid);
    // The shared field order changed: fetch the fields again and rebuild.
    void RefreshAfterSortTypeChange();

    // The grid column of a field's UUID; -1 when the preview has none.
    int FindGridColumnOfField(const QString &uuid) const;
    void ShowFieldColumn(const QString &uuid);
    void HideFieldColumn(const QString &uuid);
    // Ticks or unticks every node, or the selected ones.
    void SetChecked(bool selectedOnly, bool check);
    void acToggleColumnsExecute();
    // "Hide Column" of the grid header: the grid's selected field.
    void acHideColumnExecute();
    // Double click on a field: its column becomes the grid's selected one.
    void SelectGridColumnOf(QTreeWidgetItem *node);
    void PopupMenuColumnsPopup();
    // Dark grey with a lighter strip at its foot in the dark theme, the
    // window colour in the light one.
    void ApplyTheme(bool dark);
    // The field UUID of the first selected node in tree order; empty for none
    // or a group.
    QString FirstSelectedFieldUUID() const;
    void SetRightClickNode(QTreeWidgetItem *node) { FColumnsTreeRightClickNode = node; }

    static QString FieldUUIDOf(const QTreeWidgetItem *node);
    const QStringList &HiddenFieldUUIDs() const { return FHiddenFieldUUIDs; }
    TVirtualStringTree *Tree() const;
    TVTFilterFrame *FilterFrame() const { return vtColumns; }
    QWidget *Pane() const { return plColumns; }
    QMenu *Menu() const { return PopupMenuColumns; }
    QToolButton *ToggleButton() const { return btToggleColumn; }
    QToolButton *NewCustomFieldButton() const { return btDropDownNewCustomField; }
    QMenu *NewCustomFieldMenu() const { return PopupMenuNewCustomField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *Action(const char *name) const;
    void BuildMenus();
    void NodeChecked(QTreeWidgetItem *node);
    void UpdateGroupCheck(QTreeWidgetItem *group);
    void SetColumnShown(int column, bool shown);

    TChartsDataSourceDesignForm *FForm;
    TDataSourcePreview *FPreview;
    QWidget *plColumns = nullptr;
    QSplitter *spColumns = nullptr;
    TVTFilterFrame *vtColumns = nullptr;
    QWidget *plColumnsBottom = nullptr;
    QWidget *plBottomToolBar = nullptr;
    QWidget *plBottomToolBarBorder = nullptr;
    QToolButton *btToggleColumn = nullptr;
    QToolButton *btDropDownNewCustomField = nullptr;
    QMenu *PopupMenuColumns = nullptr;
    QMenu *PopupMenuNewCustomField = nullptr;
    QAction *ColumnsN[8] = {};
    QStringList FHiddenFieldUUIDs;
    QTreeWidgetItem *FColumnsTreeRightClickNode = nullptr;
    bool FBuilding = false;
};
