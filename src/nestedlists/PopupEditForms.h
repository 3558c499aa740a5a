// The popup editors that rows, cells and list items open next to
// themselves: TPopupEditForm (OK and Cancel under a set of hidden editors
// that descendants switch on), its resizable variant and three ready-made
// popups: TEditForm (one line of text), TReadOnlyMemoForm (read-only text)
// and TVirtualTreeForm (a filtered list of items to pick one from).
#pragma once

#include "PopupForm.h"

#include "DataSet.h"

#include <QSize>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QCalendarWidget;
class QListWidget;
class QToolButton;
class TClientDataSet;
class TZelmoraGrid;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;

// An item that a popup list shows: its text and picture (-1 for none).
class TVTItemNodeObject
{
public:
    virtual ~TVTItemNodeObject() = default;
    QString Name;
    int ImageIndex = -1;
};

enum TPopupEditVTItemType { peitText, peitTitle, peitSeparator };

class TPopupEditVTItemNodeObject : public TVTItemNodeObject
{
public:
    // The opener's identifier of the item.
    int Value = 0;
    TPopupEditVTItemType ItemType = peitText;
    bool CanSelect = true;
};

using TSelectObjectEvent = std::function<void(QObject *Sender, TVTItemNodeObject *Field)>;
using TEditStringEvent = std::function<void(QObject *Sender, const QString &Value)>;

class TPopupEditForm : public TPopupForm
{
public:
    explicit TPopupEditForm(QWidget *AOwner);
    ~TPopupEditForm() override;

    void ApplyTheme() override;

    QListWidget *lbFields = nullptr;
    TMemo *meValue = nullptr;
    TEdit *edValue = nullptr;
    QCalendarWidget *mcValue = nullptr;
    QTimeEdit *tpValue = nullptr;
    QWidget *PanelBottom = nullptr;
    QWidget *PanelSeparator = nullptr;
    QWidget *PanelButton = nullptr;
    TButton *btOK = nullptr;
    TButton *btCancel = nullptr;
    // The index-field editor: a grid of the records of mdIndexFields
    // (Selected, Name, SubPart) with up and down buttons at the bottom left
    // that move the current record.
    TZelmoraGrid *ngValue = nullptr;
    QWidget *PanelButton2 = nullptr;
    QToolButton *btUp = nullptr;
    QToolButton *btDown = nullptr;
    std::unique_ptr<TClientDataSet> mdIndexFields;

    bool DisableInsert() const { return FDisableInsert; }
    void SetDisableInsert(bool AValue) { FDisableInsert = AValue; }
    // The check-box pictures (checked and unchecked) as bitmap files.
    const TMemoryStream &CheckedBitmapStream() const { return FCheckedBitmapStream; }
    const TMemoryStream &UncheckedBitmapStream() const { return FUncheckedBitmapStream; }

    // Runs btOK's click handler.
    void ClickOK();
    // Swaps the current record of mdIndexFields with its neighbour Delta
    // (-1 or +1) records away and stays on the moved record; nothing on the
    // first or last record.
    void MoveIndexField(int Delta);
    // Fits the grid's columns to the popup's width.
    void FormResize();

protected:
    // Enter without Ctrl clicks OK, Escape closes; Handled is set when the
    // popup acted on the key.
    virtual void FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled);
    // Puts a control into the editor area that fills the popup above the
    // bottom panel.
    void AddEditor(QWidget *AEditor, bool Fill);

    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    // The click handler of btOK; none in the base.
    std::function<void()> FOKClick;

private:
    void CreateIndexFieldEditor();

    QWidget *FEditorArea = nullptr;
    TMemoryStream FCheckedBitmapStream;
    TMemoryStream FUncheckedBitmapStream;
    bool FDisableInsert = false;
};

class TPopupEditCanResizeForm : public TPopupEditForm
{
public:
    explicit TPopupEditCanResizeForm(QWidget *AOwner);
};

class TEditForm : public TPopupEditCanResizeForm
{
public:
    explicit TEditForm(QWidget *AOwner);

    bool ShouldShowTextHint() const { return FShouldShowTextHint; }
    void SetShouldShowTextHint(bool AValue);
    TEditStringEvent EditStringEvent() const { return FEditStringEvent; }
    void SetEditStringEvent(TEditStringEvent AEvent) { FEditStringEvent = std::move(AEvent); }

private:
    bool FShouldShowTextHint = false;
    TEditStringEvent FEditStringEvent;
};

class TReadOnlyMemoForm : public TPopupEditCanResizeForm
{
public:
    explicit TReadOnlyMemoForm(QWidget *AOwner);

protected:
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled) override;
};

class TVirtualTreeForm : public TPopupEditCanResizeForm
{
public:
    explicit TVirtualTreeForm(QWidget *AOwner);
    ~TVirtualTreeForm() override;

    QSize FormRestoreSize() const { return FFormRestoreSize; }
    void SetFormRestoreSize(const QSize &ASize) { FFormRestoreSize = ASize; }
    TSelectObjectEvent SelectObjectEvent() const { return FSelectObjectEvent; }
    void SetSelectObjectEvent(TSelectObjectEvent AEvent) { FSelectObjectEvent = std::move(AEvent); }

    // The tree and its filter box.
    QTreeWidget *vtValue = nullptr;
    TEdit *FilterEdit = nullptr;

    // Adds a node under AParent (nil: top level); the tree owns AObject.
    QTreeWidgetItem *AddNode(TVTItemNodeObject *AObject, QTreeWidgetItem *AParent = nullptr);
    static TVTItemNodeObject *NodeObject(const QTreeWidgetItem *AItem);
    // Selects AItem alone (nil clears the selection).
    void SelectNode(QTreeWidgetItem *AItem);
    QTreeWidgetItem *SelectedNode() const;
    // Shows only the nodes whose text holds AText (titles and separators
    // always stay).
    void ApplyTextFilter(const QString &AText);

    void Popup(int PosLeft, int PosTop) override;
    int PopupModal(int PosLeft, int PosTop) override;
    virtual void FitSizeToItems();
    void AcceptSelectedItem();

protected:
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool &Handled) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    static bool IsSelectable(const TVTItemNodeObject *AObject);
    void TreeItemClicked(QTreeWidgetItem *AItem);
    void TreeSelectionChanged();

    QSize FFormRestoreSize;
    TSelectObjectEvent FSelectObjectEvent;
    bool FShouldRepaintAfterKeyDown = true;
    std::vector<std::unique_ptr<TVTItemNodeObject>> FNodeObjects;
};

// Draws titles (grey, bold) and separators (a line) of a popup list and
// gives them their heights.
class TPopupEditTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TPopupEditTreeDelegate(TVirtualTreeForm *AForm);
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override;

private:
    TVirtualTreeForm *FForm;
};

// The value of the free-name entry of a row's field list.
constexpr int FieldListCustomValue = 99999999;

// Opens, at the screen point at, the field list of a nested-list row's
// field-name link, owned by owner: first "[Custom]" (value
// FieldListCustomValue) when allowCustom, then one entry per name with its
// index as value. The last entry named current is selected; with none,
// the first entry when selectFirst. The popup opens at restoreSize.
TVirtualTreeForm *PopupFieldNameList(QWidget *owner, const QPoint &at, const QStringList &names, bool allowCustom,
                                     const QString &current, bool selectFirst, const QSize &restoreSize,
                                     TSelectObjectEvent onSelect, TNotifyEvent onClose);
