// The source tree of the file page under the mouse and its marks: the "..."
// button that changes a row's file, the count link's hand, the warning
// column's pictures and hints (duplicated mappings, sources libkor could
// not read) and the rows' type pictures.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ComboBoxEditLink.h"
#include "ImageCollections.h"
#include "ImportTreeNodes.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "SourceTreeCountLink.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QTreeWidget>

using namespace libkorInterface;
using namespace korimport;

namespace {

// Positions in the 16x16 image collection that imageOf reads; they hold only while that collection
// keeps its order.
constexpr int UnsupportedImage = 166;
constexpr int TableImage = 183;
constexpr int QueryImage = 402;
constexpr int WarningImage = 507;

// Asks libkor afresh on each call, under a read bracket. An empty result is treated by the marks
// as no error.
QString errorTextOf(void *source)
{
    TCMImportSource wrapper;
    wrapper.FCCHandle = source;
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    return wrapper.readString(SourceProp::ErrorText, -1);
}

// A negative index gives an empty icon, and setting that on a cell removes the picture it had.
// This lets the marks be set without clearing old ones first.
QIcon imageOf(int index) { return index < 0 ? QIcon() : CollectionIcon(ImageCollection16x16(), index); }

} // namespace

// Searches for the object by its row. The test for a null node matters: objects may have no row,
// and a null argument would otherwise match the first of them. The list keeps ownership of the
// result.
TVTSourceTreeSourceObject *TImportWizardFrame::SourceObjectOf(const QTreeWidgetItem *node) const
{
    for (const auto &object : FSourceNodes)
        if (node && object->node == node)
            return object.get();
    return nullptr;
}

// Counterpart of SourceObjectOf for mappings. A mapping's row is either a top-level row, for a
// file that is itself the source, or a child of a container's row.
TVTSourceTreeTableMappingObject *TImportWizardFrame::TableMappingObjectOf(const QTreeWidgetItem *node) const
{
    for (const auto &object : FTableMappingNodes)
        if (node && object->node == node)
            return object.get();
    return nullptr;
}

// Starts by clearing every warning, so a row stops being marked once its duplicate is gone. The
// pictures are refreshed only after all pairs have been compared.
void TImportWizardFrame::MarkDuplicateSources()
{
    for (const auto &object : FSourceNodes)
        object->warning = false;
    for (const auto &object : FTableMappingNodes)
        object->warning = false;
    // Two mappings are one when they read the same file (for a sheet or
    // table: of the same container file) into the same target table.
    const auto sameParent = [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        if (!a || !b)
            return a == b;
        const TVTSourceTreeSourceObject *left = SourceObjectOf(a), *right = SourceObjectOf(b);
        return left && right && left->sourceFilePath == right->sourceFilePath;
    };
    // Starting at i + 1 compares each pair once: four mappings make six comparisons. Both sides of
    // a match are marked, so three equal mappings all end up warned.
    for (std::size_t i = 0; i < FTableMappingNodes.size(); ++i)
        for (std::size_t j = i + 1; j < FTableMappingNodes.size(); ++j) {
            TVTSourceTreeTableMappingObject *a = FTableMappingNodes[i].get(), *b = FTableMappingNodes[j].get();
            if (!a->node || !b->node || bool(a->node->parent()) != bool(b->node->parent()) ||
                !sameParent(a->node->parent(), b->node->parent()) || a->sourceFilePath != b->sourceFilePath ||
                a->targetTableName != b->targetTableName)
                continue;
            a->warning = b->warning = true;
            // A top-level mapping has no parent row; SourceObjectOf then returns null and nothing
            // more is marked.
            for (TVTSourceTreeTableMappingObject *mapping : {a, b})
                if (TVTSourceTreeSourceObject *parent = SourceObjectOf(mapping->node->parent()))
                    parent->warning = true;
        }
    ShowSourceTreeMarks();
}

void TImportWizardFrame::ShowSourceTreeMarks()
{
    // A row the import cannot read at all, else a warned row or one whose
    // file libkor could not read, shows a picture and says why.
    const auto mark = [](QTreeWidgetItem *node, bool isSupport, bool warning, const QString &warningHint, void *source,
                         int typeImage) {
        const QString error = errorTextOf(source);
        // The unsupported picture wins over the warning one, and -1 clears the cell. In the hint
        // the warning's text wins over libkor's error, so a supported row with both shows the
        // warning picture and the warning's text.
        node->setIcon(0, imageOf(!isSupport ? UnsupportedImage : warning || !error.isEmpty() ? WarningImage : -1));
        node->setToolTip(0, warning ? warningHint : error);
        node->setIcon(1, imageOf(typeImage));
    };
    for (const auto &object : FTableMappingNodes)
        if (QTreeWidgetItem *node = object->node)
            mark(node, object->isSupport, object->warning, Localization::rsIWDuplicateMappingHint, object->sourceHandle,
                 node->parent() ? (object->isQuery ? QueryImage : TableImage)
                                : ObtainImportTypeImageIndex(object->sourceType));
    for (const auto &object : FSourceNodes)
        if (QTreeWidgetItem *node = object->node)
            mark(node, object->isSupport, object->warning,
                 object->sourceType == ImportTypeExcel ? Localization::rsIWNoSheetsSelected
                                                       : Localization::rsIWNoTablesSelected,
                 object->sourceHandle, ObtainImportTypeImageIndex(object->sourceType));
}

// Fills in a style option by hand so that the link object can be asked for its rectangles outside
// of painting. The rectangle comes from visualRect and is in viewport coordinates, as is the mouse
// position it is compared with.
QRect TImportWizardFrame::SourceTreeCellPart(const QModelIndex &index, bool button) const
{
    QStyleOptionViewItem option;
    option.rect = vtSourceFile->visualRect(index);
    option.font = vtSourceFile->font();
    option.palette = vtSourceFile->palette();
    option.widget = vtSourceFile;
    return button ? FSourceCountLink->ButtonRect(option, index) : FSourceCountLink->LinkRect(option, index);
}

// Returns true only for left presses and releases handled here; everything else returns false
// after updating the hover state and cursor.
bool TImportWizardFrame::SourceTreeMouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        FSourceCountLink->SetMouse({}, {}, false, false);
        vtSourceFile->viewport()->update();
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = vtSourceFile->indexAt(at);
    // The row under the mouse in the file column keeps the button until the
    // mouse reaches another row of that column or leaves the tree.
    QModelIndex hover = FSourceCountLink->HoverIndex();
    if (index.isValid() && index.column() == 1)
        hover = index;
    const bool pressed = (mouse->buttons() & Qt::LeftButton) != 0;
    // The position is set twice: the rectangles come from the same object, so it gets the new
    // hover row first, and whether the mouse is on the link is known only afterwards.
    FSourceCountLink->SetMouse(hover, at, pressed, false);
    const bool onLink = index.column() == 1 && SourceTreeCellPart(index, false).contains(at);
    const bool onButton = index.column() == 1 && SourceTreeCellPart(index, true).contains(at);
    FSourceCountLink->SetMouse(hover, at, pressed, onLink);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (index.column() == 2 && TableMappingObjectOf(vtSourceFile->itemFromIndex(index)))
        shape = Qt::IBeamCursor;
    else if (onLink)
        shape = Qt::PointingHandCursor;
    vtSourceFile->viewport()->setCursor(shape);
    vtSourceFile->viewport()->update();

    // A move event reports no button, so moves end here once the cursor is set. A point outside
    // all rows has column -1 and leaves here too, as do child rows.
    if (mouse->button() != Qt::LeftButton || index.parent().isValid() || index.column() != 1)
        return false;
    if (!onButton && !onLink)
        return false;
    // The press on the button or link only selects the row; the release acts.
    if (event->type() == QEvent::MouseButtonPress) {
        // ChangeSourceFile works on the selected row, so the press has to select it before the
        // release acts.
        vtSourceFile->setCurrentItem(vtSourceFile->itemFromIndex(index));
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (onButton) {
        ChangeSourceFile();
        return true;
    }
    // Only containers have tables to choose from. A null mapping means no particular table was
    // picked, whereas EditSelectedSource passes the one selected.
    if (const TVTSourceTreeSourceObject *container = SourceObjectOf(vtSourceFile->itemFromIndex(index))) {
        ChangeSourceTables(container->sourceHandle, nullptr);
        return true;
    }
    return false;
}

// Works on the first selected row, or the current one if none is selected, and only on top-level
// rows, since a child's file is its container's.
void TImportWizardFrame::ChangeSourceFile()
{
    QTreeWidgetItem *node = vtSourceFile->selectedItems().value(0);
    if (!node)
        node = vtSourceFile->currentItem();
    if (!node || node->parent())
        return;
    QString old;
    TCMImportType type = ImportTypeText;
    void *source = nullptr;
    if (const TVTSourceTreeSourceObject *container = SourceObjectOf(node))
        old = container->sourceFilePath, type = container->sourceType, source = container->sourceHandle;
    else if (const TVTSourceTreeTableMappingObject *single = TableMappingObjectOf(node))
        old = single->sourceFilePath, type = single->sourceType, source = single->sourceHandle;
    // Also covers a row found in neither list, so the starting value of type is never used.
    if (!source)
        return;
    const QString chosen = ChooseSourcePathAgain(old, type);
    if (chosen.isEmpty() || chosen == old)
        return;
    UpdateImportSourceWithTableMapping(chosen, source);
}

// Returns an empty string when the user gives up; callers treat that like an unchanged path and do
// nothing.
QString TImportWizardFrame::ChooseSourcePathAgain(const QString &old, TCMImportType type)
{
    // An address is edited as text; a file is chosen in the open dialog.
    if (type != ImportTypeODBC && old.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)) {
        QString chosen = old;
        // FInputName takes the place of the standard prompt when it is set. The prompt edits
        // chosen in place, and only a result of 1 accepts it.
        const auto ask = FInputName ? FInputName : InputText;
        return ask(Localization::rsIWEditURL, QString(), chosen) == 1 ? chosen : QString();
    }
    return AskForFilePath(type, old);
}

// Uses the first top-level row alone. On a null result path is left as the caller passed it.
void *TImportWizardFrame::SingleSource(QString &path) const
{
    const QTreeWidgetItem *first = vtSourceFile->topLevelItemCount() > 0 ? vtSourceFile->topLevelItem(0) : nullptr;
    if (const TVTSourceTreeSourceObject *container = SourceObjectOf(first)) {
        path = container->sourceFilePath;
        return container->sourceHandle;
    }
    if (const TVTSourceTreeTableMappingObject *single = TableMappingObjectOf(first)) {
        path = single->sourceFilePath;
        return single->sourceHandle;
    }
    return nullptr;
}

void TImportWizardFrame::ShowSingleSourcePath()
{
    if (!FIsEmbbedMode)
        return;
    QString path;
    SingleSource(path);
    // Setting equal text would still move the cursor and drop the selection, hence the comparison.
    // Without a source the path is empty and the field is cleared.
    if (edImportFromSingle->text() != path)
        edImportFromSingle->setText(path);
}

void TImportWizardFrame::EditSourcePath()
{
    if (!FIsEmbbedMode || IsBusy())
        return;
    const QString old = edImportFromSingle->text();
    // There is no source object to ask here, so the type is taken from the file ending, such as
    // "csv" for "orders.csv".
    const QString chosen = ChooseSourcePathAgain(old, GetImportTypeByFileExt(QFileInfo(old).suffix()));
    if (chosen.isEmpty() || chosen == old)
        return;
    ApplySingleSourcePath(chosen);
}

void TImportWizardFrame::ApplySingleSourcePath(const QString &path)
{
    if (!FIsEmbbedMode || IsBusy() || path.trimmed().isEmpty())
        return;
    QString shown;
    void *source = SingleSource(shown);
    if (path != edImportFromSingle->text())
        edImportFromSingle->setText(path);
    // Compares with the source's own path and not with the field, because the field may already
    // hold the new path by the time this runs.
    if (!source || path == shown)
        return;
    UpdateImportSourceWithTableMapping(path, source);
}

// Acts only on a single selected row: a top-level row changes its file, a child row changes which
// table its mapping reads.
void TImportWizardFrame::EditSelectedSource()
{
    const QList<QTreeWidgetItem *> selected = vtSourceFile->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem *node = selected.first();
    if (!node->parent()) {
        ChangeSourceFile();
        return;
    }
    if (const TVTSourceTreeTableMappingObject *mapping = TableMappingObjectOf(node))
        ChangeSourceTables(mapping->sourceHandle, mapping->tableMappingHandle);
}

void TImportWizardFrame::SourceTreeContextMenu(const QPoint &at)
{
    QTreeWidgetItem *node = vtSourceFile->itemAt(at);
    // A click on a row that is already selected keeps a multiple selection as it is; a click on
    // another row moves the selection there first.
    if (node && !node->isSelected())
        vtSourceFile->setCurrentItem(node);
    const QList<QTreeWidgetItem *> selected = vtSourceFile->selectedItems();
    // A mapping the import cannot read offers nothing to edit.
    const TVTSourceTreeTableMappingObject *mapping =
        selected.size() == 1 ? TableMappingObjectOf(selected.first()) : nullptr;
    // A container row has no mapping object and so counts as editable. With several rows selected,
    // or none, the menu does not open.
    const bool editable = selected.size() == 1 && !(mapping && !mapping->isSupport);
    miChangeFile->setVisible(editable);
    if (editable)
        PopupImportFromMultiple->popup(vtSourceFile->viewport()->mapToGlobal(at));
}
