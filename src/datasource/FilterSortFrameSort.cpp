// The sort part of TFilterSortFrame: the criteria as pills on a collection
// frame, added, reordered, flipped, copied and pasted, loaded from and
// saved to a core sort list.
#include "FilterSortFrame.h"

#include "CCZelmora.h"
#include "CMSorts.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PopupEditForms.h"
#include "SortList.h"
#include "ZelmoraCollectionControls.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "BaseForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <climits>

using namespace libkorInterface;

namespace {

// The value of the popup entry that asks for a field name of one's own.
constexpr qint64 CustomFieldEntry = 99999999;

// The text form of the direction is left behind here, because the core item holds only the enum.
// toCriterion rebuilds the text on the way back, so a round trip loses nothing as long as text and
// enum agree.
STSortItem toSortItem(const TSortCollectionItem &criterion)
{
    STSortItem item;
    item.FieldName = criterion.FieldName;
    item.SortType = criterion.SortType;
    item.Enable = criterion.Enable;
    return item;
}

// Any type other than cstDescending gets the text "ASC", cstDefault included. The enum itself is
// copied unchanged, so code that must tell an unset direction from an ascending one has to look at
// SortType.
TSortCollectionItem toCriterion(const STSortItem &item)
{
    TSortCollectionItem criterion;
    criterion.FieldName = item.FieldName;
    criterion.SortType = item.SortType;
    criterion.SortTypeString = item.SortType == cstDescending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    criterion.Enable = item.Enable;
    return criterion;
}

// Writes the enum and its text together. Edits that change a direction go through here so that the
// two can't drift apart; the text follows the same rule as in toCriterion.
void setDirection(TSortCollectionItem &criterion, TCMTableColumnSortType Order)
{
    criterion.SortType = Order;
    criterion.SortTypeString = Order == cstDescending ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

// Adds to menu a command with the object name name that runs run.
QAction *addMenuItem(QObject *context, QMenu *menu, const char *name, const QString &caption, std::function<void()> run)
{
    QAction *action = menu->addAction(caption, context, std::move(run));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// Builds the pill frame inside FPanelSort, which must already have a layout since it is used
// without a check. Until this has run there are no pills, which is why RebuildPills and
// SelectedSortIndexes test FSortMetricFrame for null.
void TFilterSortFrame::CreateSortPart()
{
    FSortMetricFrame = new TZelmoraCollectionFrame(FPanelSort, cfSort);
    FSortMetricFrame->setObjectName(QStringLiteral("SortMetricFrame"));
    FPanelSort->layout()->addWidget(FSortMetricFrame);
    FSortMetricFrame->FCanShowDragCollectionItemBorderIndicator = true;
    FSortMetricFrame->FUseDottedBorder = true;
    FSortMetricFrame->FBorderColor = 0xEDAD38; // RGB(56, 173, 237)
    FSortMetricFrame->SetUsePlaceholder(true);
    FSortMetricFrame->SetUseScrollbar(false);
    FSortMetricFrame->SetShowCollectionViewTitle(true);
    FSortMetricFrame->SetCollectionViewTitleIsBold(true);
    FSortMetricFrame->SetOrientation(cfHorizontal);
    FSortMetricFrame->SetResetSelectionAfterLostFocus(true);
    FSortMetricFrame->SetAlwaysHaveSelection(false);
    // With several pills selectable at once, the commands below work on index lists, and the menu
    // hides the entries that make sense for a single pill only.
    FSortMetricFrame->SetAllowMultiSelect(true);
    FSortMetricFrame->SetAllowLabelClick(true);
    FSortMetricFrame->SetAllowImageClick(true);
    FSortMetricFrame->SetShowImageInDragCursor(true);
    FSortMetricFrame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfMultiDragDrop, cfInternalCrossDragDrop,
                                                   cfDragDropInwards, cfDragDropOnItem));

    // Both menus have to exist before their pointers are handed to the frame below.
    CreateSortFieldMenu();
    CreateSortBlankAreaMenu();
    FSortMetricFrame->SetPopupMenu(FPopupMenuField);
    FSortMetricFrame->SetBlankAreaPopupMenu(FPopupMenuBlankArea);
    BindSortPills();
}

// The menu of a sort criterion's pill.
void TFilterSortFrame::CreateSortFieldMenu()
{
    // The object names given to the entries are the keys by which FieldMenuAction finds them
    // again, so renaming one here means renaming it in PopupMenuFieldPopup too.
    FPopupMenuField = new QMenu(this);
    FPopupMenuField->setObjectName(QStringLiteral("PopupMenuField"));
    const auto add = [this](const char *name, const QString &caption, std::function<void()> run) {
        return addMenuItem(this, FPopupMenuField, name, caption, std::move(run));
    };
    // With several pills selected, the last index the frame reports is the one used. The field
    // popup works on one criterion at a time.
    add("miChangeField", Localization::rsFilterSortChangeField, [this] {
        const QList<int> selected = SelectedSortIndexes();
        if (!selected.isEmpty())
            PopupFieldListForSort(selected.last());
    });
    FPopupMenuField->addSeparator()->setObjectName(QStringLiteral("N1"));
    // The two direction entries act on the whole selection. Triggering a checkable action flips
    // its tick by itself, so PopupMenuFieldPopup sets both ticks afresh at each opening.
    add("miSortAsc", Localization::rsFilterSortSortAscending, [this] {
        SetSelectedSortType(cstAscending);
    })->setCheckable(true);
    add("miSortDesc", Localization::rsFilterSortSortDescending, [this] {
        SetSelectedSortType(cstDescending);
    })->setCheckable(true);
    FPopupMenuField->addSeparator();
    // The part after the tab is shown in the menu's shortcut column but registers no shortcut. The
    // key press itself arrives through the pill frame and ends in MoveSortItemByKey or
    // MoveSortItemsByKey.
    add("miMoveLeft", Localization::rsFilterSortMoveLeft + QStringLiteral("\tCtrl+Left"), [this] {
        const QList<int> selected = SelectedSortIndexes();
        if (!selected.isEmpty() && selected.last() > 0)
            SwapSortItems(selected.last(), selected.last() - 1);
    });
    add("miMoveRight", Localization::rsFilterSortMoveRight + QStringLiteral("\tCtrl+Right"), [this] {
        const QList<int> selected = SelectedSortIndexes();
        if (!selected.isEmpty() && selected.last() < FSortItemList.size() - 1)
            SwapSortItems(selected.last(), selected.last() + 1);
    });
    FPopupMenuField->addSeparator()->setObjectName(QStringLiteral("N3"));
    add("miCopySorts", Localization::rsListCopy, [this] { CopySelectedSorts(); });
    add("miCopyAllSorts", Localization::rsListCopyAllSorts, [this] { CopyAllSorts(); });
    add("miPasteSorts", Localization::rsListPaste, [this] { PasteSorts(); });
    FPopupMenuField->addSeparator();
    add("miDeleteItem", Localization::rsListDelete, [this] { DeleteSelectedSortItems(); });
    add("miClearAllSorts", Localization::rsFilterSortClearAllSorts, [this] { RemoveAllSortItems(); });
    add("miClearFilterSort", Localization::rsFilterClearAllFiltersAndSorts,
        [this] { ClearAllFiltersAndSorts(); });
    // aboutToShow is emitted before the menu appears, so visibility and ticks match the selection
    // of that moment.
    connect(FPopupMenuField, &QMenu::aboutToShow, this, [this] { PopupMenuFieldPopup(); });
}

// The menu of the sort strip's blank area.
void TFilterSortFrame::CreateSortBlankAreaMenu()
{
    // These entries need no selected pill: they add a criterion or work on the whole list. Their
    // object names differ from those of the pill menu because FieldMenuAction searches both menus
    // with one name.
    FPopupMenuBlankArea = new QMenu(this);
    FPopupMenuBlankArea->setObjectName(QStringLiteral("PopupMenuBlankArea"));
    const auto add = [this](const char *name, const QString &caption, std::function<void()> run) {
        return addMenuItem(this, FPopupMenuBlankArea, name, caption, std::move(run));
    };
    add("miAddSort", Localization::rsListAdd, [this] { AddNextSortItem(); });
    add("miBlankAreaClearAllSorts", Localization::rsFilterSortClearAllSorts,
        [this] { RemoveAllSortItems(); });
    add("miBlankAreaClearAllFilterSort", Localization::rsFilterClearAllFiltersAndSorts,
        [this] { ClearAllFiltersAndSorts(); });
    FPopupMenuBlankArea->addSeparator();
    add("miBlankAreaCopyAllSorts", Localization::rsListCopyAllSorts, [this] { CopyAllSorts(); });
    add("miBlankAreaPasteSorts", Localization::rsListPaste, [this] { PasteSorts(); });
    // The state is worked out at each opening, since the list may have been emptied or filled
    // since the last one.
    connect(FPopupMenuBlankArea, &QMenu::aboutToShow, this, [this] {
        FieldMenuAction(QStringLiteral("miBlankAreaClearAllSorts"))->setVisible(!FSortItemList.isEmpty());
    });
}

// What the pill strip asks of the sort criteria and what its gestures do.
void TFilterSortFrame::BindSortPills()
{
    // The frame gets its contents through these callbacks, which read FSortItemList when they are
    // called. An edit therefore changes the list first and then calls RebuildPills. There is a
    // single collection, number 0, so the collection arguments are ignored throughout.
    TZelmoraCollectionFrame *pills = FSortMetricFrame;
    pills->OnObtainCollectionSize = [] { return 1; };
    pills->OnObtainCollectionName = [](int) { return Localization::rsFilterSortSortBy; };
    pills->OnObtainCollectionItemSize = [this](int) { return int(FSortItemList.size()); };
    pills->OnObtainCollectionItemSizeLimit = [](int) { return INT_MAX; };
    pills->OnObtainCollectionActionButtonSize = [](int) { return 1; };
    // Runs whenever the button is created anew, so the scale factor and the theme are read at that
    // time and not remembered.
    pills->OnInitCollectionActionButton = [this](TZelmoraCollectionActionButton *button, int, int) {
        const double scale = ControlScaleFactor(this);
        LoadImageFromResourceName(this, button->Image(), QStringLiteral("TB_ADD"), false, true);
        LoadImageFromResourceName(this, button->HoveringImage(),
                                  ZelmoraOptions.ZelmoraTheme == themeDark ? QStringLiteral("BTN_FILTER_ADD_HOVER_DM")
                                                                          : QStringLiteral("BTN_FILTER_ADD_HOVER"),
                                  false, true);
        button->resize(qRound(22 * scale), qRound(16 * scale));
        button->SetChangeImageWhenHovering(true);
    };
    // The button is freed at every refresh of the pills: its pictures leave
    // the form's DPI reloading with it.
    pills->OnFreeCollectionActionButton = [](TZelmoraCollectionActionButton *button, int, int) {
        UnbindImageFromControl(button, button->Image());
        UnbindImageFromControl(button, button->HoveringImage());
    };
    pills->OnClickCollectionActionButton = [this](TZelmoraCollectionActionButton *, int, int) { AddNextSortItem(); };
    pills->OnInitCollectionPlaceHolder = [](TZelmoraCollectionPlaceholder *placeholder, int) {
        placeholder->getLabel()->setText(Localization::rsSortEmptyHint);
    };
    // The hint about an empty sort list appears only when no pill was drawn.
    pills->OnShowCollectionPlaceholder = [](int, int itemDrawn, int) { return itemDrawn == 0; };
    pills->OnInitCollectionItem = [this](TZelmoraCollectionItem *item, int, int index) { InitPill(item, index); };
    // InitPill loads the pictures of the right-hand images with the pill as their control, so they
    // are unbound from that same pill here before it goes away.
    pills->OnFreeCollectionItem = [](TZelmoraCollectionItem *item, int, int) {
        for (TZelmoraCollectionItemImagePanel *panel : item->RightImagePanels())
            UnbindImageFromControl(item, panel->Image());
    };
    // Delete and copy take no position from the frame. They ask for the current selection
    // themselves, just as the menu commands do.
    pills->OnDeleteCollectionItem = [this](QObject *) { DeleteSelectedSortItems(); };
    pills->OnCopyCollectionItem = [this](QObject *) { CopySelectedSorts(); };
    pills->OnPasteCollectionItem = [this](int) { PasteSorts(); };
    pills->OnMoveCollectionItem = [this](int, int from, int, int to) { MoveSortItem(from, to); };
    // Only the item part of each index pair is kept, as the collection part is 0 for every
    // criterion.
    pills->OnMoveCollectionItems = [this](const TCollectionItemIndexList &list, int, int to) {
        QList<int> selected;
        for (const STCollectionItemIndex &index : list)
            selected.append(index.ItemIndex);
        MoveSortItems(selected, to);
    };
    pills->OnSwapCollectionItem = [this](int, int first, int, int second) { SwapSortItems(first, second); };
    // The result says whether the key was taken: false for anything but Ctrl with Left or Right,
    // so such a key is left to others.
    pills->OnMoveCollectionItemByKeyAction = [this](int, int index, quint16 key, TShiftState shift) {
        return MoveSortItemByKey(index, key, shift);
    };
    pills->OnMoveCollectionItemsByKeyAction = [this](const TCollectionItemIndexList &list, quint16 key,
                                                     TShiftState shift) {
        QList<int> selected;
        for (const STCollectionItemIndex &index : list)
            selected.append(index.ItemIndex);
        return MoveSortItemsByKey(selected, key, shift);
    };
}

// Fills one freshly made pill from the criterion at index. The range check covers a request for a
// position the list no longer has.
void TFilterSortFrame::InitPill(TZelmoraCollectionItem *item, int index)
{
    if (index < 0 || index >= FSortItemList.size())
        return;
    const TSortCollectionItem &criterion = FSortItemList[index];
    item->SetIsError(false);
    item->getLabel()->setText(criterion.FieldName);
    item->getLabel()->setCursor(Qt::PointingHandCursor);
    item->getLabel()->FUnderlineWhenHovering = true;
    // The handler uses the position passed with the click instead of capturing index, so it
    // doesn't depend on the position the pill was built with.
    item->getLabel()->FClickItemLabel = [this](TZelmoraCollectionItem *, int, int itemIndex) {
        PopupFieldListForSort(itemIndex);
    };
    item->SetCollectionItemDisplayName(criterion.FieldName);
    QString hint = criterion.FieldName;
    item->FLeftPadding = qRound(12 * ControlScaleFactor(this));
    // A criterion whose type is neither ascending nor descending gets no direction picture and no
    // suffix in its hint. For a field Name the hint is "Name (Asc)", "Name (Desc)" or plain
    // "Name".
    if (criterion.SortType == cstAscending || criterion.SortType == cstDescending) {
        TZelmoraCollectionItemImage *direction = item->AddRightImage();
        const bool ascending = criterion.SortType == cstAscending;
        direction->setObjectName(ascending ? QStringLiteral("OV_ASCENDING") : QStringLiteral("OV_DESCENDING"));
        LoadImageFromResourceName(item, direction, direction->objectName(), false, true);
        direction->setCursor(Qt::PointingHandCursor);
        direction->FClickItemImage = [this](TZelmoraCollectionItem *, int, int itemIndex) {
            ToggleSortDirection(itemIndex);
        };
        hint += ascending ? QStringLiteral(" (Asc)") : QStringLiteral(" (Desc)");
    }
    TZelmoraCollectionItemImage *arrow = item->AddRightImage();
    arrow->setObjectName(QStringLiteral("SORT_ARROW"));
    LoadImageFromResourceName(item, arrow, arrow->objectName(), false, true);
    // The menu opens at the pill's lower left corner. popup() returns at once, so the chosen
    // command runs later, from the event loop.
    arrow->FClickItemImage = [this, item](TZelmoraCollectionItem *, int, int) {
        FPopupMenuField->popup(item->mapToGlobal(QPoint(0, item->height())));
    };
    item->setToolTip(hint);
    item->SetIsUnused(false);
}

// Redraws the pills from FSortItemList and then selects the given positions. These are positions
// after the edit, so callers pass where a criterion ended up, not where it came from. Positions
// outside the list are dropped: {1, 5} with three criteria selects just pill 1.
void TFilterSortFrame::RebuildPills(const QList<int> &selection)
{
    if (!FSortMetricFrame)
        return;
    // The refresh comes before the selection because it recreates the pills. Pointers to pills
    // obtained earlier must not be used after it.
    FSortMetricFrame->RefreshCollectionFrame();
    TCollectionItemIndexList indexes;
    for (int index : selection)
        if (index >= 0 && index < FSortItemList.size())
            indexes.append({0, index});
    if (indexes.isEmpty())
        FSortMetricFrame->ClearSelection();
    else
        FSortMetricFrame->SetSelections(indexes);
}

// Returns the selected positions in the order the frame reports them, which need not be ascending;
// DeleteSelectedSortItems sorts them for that reason. Positions outside the list are filtered out,
// so callers may index FSortItemList with the result directly.
QList<int> TFilterSortFrame::SelectedSortIndexes() const
{
    QList<int> selected;
    if (!FSortMetricFrame)
        return selected;
    for (const STCollectionItemIndex &index : FSortMetricFrame->ObtainSelectedCollectionItemIndexList())
        if (index.ItemIndex >= 0 && index.ItemIndex < FSortItemList.size())
            selected.append(index.ItemIndex);
    return selected;
}

// Looks in the pill menu first and then in the blank area's menu, so one lookup serves both.
// Separators are found too, as they are actions with object names. An unknown name gives null.
QAction *TFilterSortFrame::FieldMenuAction(const QString &name) const
{
    for (QMenu *menu : {FPopupMenuField, FPopupMenuBlankArea})
        if (menu)
            if (auto *action = menu->findChild<QAction *>(name))
                return action;
    // The second pass catches actions that are shown in a menu but aren't its child objects, which
    // findChild would not see.
    for (QMenu *menu : {FPopupMenuField, FPopupMenuBlankArea})
        if (menu)
            for (QAction *action : menu->actions())
                if (action->objectName() == name)
                    return action;
    return nullptr;
}

// With exactly one pill selected, the entries for changing the field and moving are shown along
// with the separators N1 and N3 that set them off. With none or several they are hidden, while the
// direction entries stay because they can act on a group.
void TFilterSortFrame::PopupMenuFieldPopup()
{
    const QList<int> selected = SelectedSortIndexes();
    const bool one = selected.size() < 2 && !selected.isEmpty();
    for (const char *name : {"miChangeField", "miMoveLeft", "miMoveRight", "N1", "N3"})
        if (QAction *action = FieldMenuAction(QString::fromLatin1(name)))
            action->setVisible(one);
    // The test of one comes first, so last() is never called on an empty selection.
    const bool ascending = one && FSortItemList[selected.last()].SortType == cstAscending;
    FieldMenuAction(QStringLiteral("miSortAsc"))->setChecked(one && ascending);
    FieldMenuAction(QStringLiteral("miSortDesc"))->setChecked(one && !ascending);
    FieldMenuAction(QStringLiteral("miBlankAreaCopyAllSorts"))->setVisible(!FSortItemList.isEmpty());
}

// ---- Queries

bool TFilterSortFrame::IsFieldSorted(const QString &FieldName) const
{
    // Asks the criteria as edited now, including disabled ones. The comparison is exact and
    // case-sensitive.
    return std::any_of(FSortItemList.begin(), FSortItemList.end(),
                       [&](const TSortCollectionItem &criterion) { return criterion.FieldName == FieldName; });
}

// Asks the snapshot that LoadSortItems and SaveSortItems write, not the pills. A criterion just
// added therefore counts as sorted but not as applied until it is saved.
bool TFilterSortFrame::IsFieldSortedAndApplied(const QString &FieldName) const
{
    return std::any_of(FAppliedSortedFields.begin(), FAppliedSortedFields.end(),
                       [&](const auto &applied) { return applied.first == FieldName; });
}

// If a field occurs twice, the first criterion decides. cstDefault is also the answer for a field
// that isn't there.
TCMTableColumnSortType TFilterSortFrame::ObtainFieldSortType(const QString &FieldName) const
{
    for (const TSortCollectionItem &criterion : FSortItemList)
        if (criterion.FieldName == FieldName)
            return criterion.SortType;
    return cstDefault;
}

TCMTableColumnSortType TFilterSortFrame::ObtainAppliedFieldSortType(const QString &FieldName) const
{
    // Loading copies criteria without a field name into the snapshot as well. This check keeps an
    // empty name from matching one of them.
    if (FieldName.isEmpty())
        return cstDefault;
    for (const auto &applied : FAppliedSortedFields)
        if (applied.first == FieldName)
            return applied.second;
    return cstDefault;
}

// ---- Loading and saving

void TFilterSortFrame::LoadSortItems(void *hSorts)
{
    // A null handle leaves both lists as they were instead of clearing them. The pills aren't
    // redrawn and no change is reported here; PasteSorts does both after its call.
    if (!hSorts)
        return;
    FSortItemList.clear();
    FAppliedSortedFields.clear();
    for (const STSortItem &item : ReadSortItems(hSorts)) {
        FSortItemList.append(toCriterion(item));
        // Repeated fields are kept here, while SaveSortItems skips them. Lookups take the first
        // match, so both give the same answer.
        FAppliedSortedFields.append({item.FieldName, item.SortType});
    }
}

// Replaces the core list as a whole: it is emptied first and then filled in pill order. Without
// the emptying, a second save would add every criterion again.
void TFilterSortFrame::SaveSortItems()
{
    if (!SortHandle)
        return;
    {
        // The inner block ends the lifetime of the bracket and then of the wrapper before
        // AppendSortItems works on the same handle.
        TCMSorts sorts;
        sorts.FCCHandle = SortHandle;
        TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
        sorts.removeAllSort();
    }
    FAppliedSortedFields.clear();
    QList<STSortItem> items;
    for (const TSortCollectionItem &criterion : FSortItemList) {
        items.append(toSortItem(criterion));
        // The snapshot takes the first criterion of each named field. With A ascending, B
        // descending and A descending, it holds A ascending and B descending, yet all three go to
        // the core. The lookup works because it reads the snapshot as it is being built.
        if (!criterion.FieldName.isEmpty() && !IsFieldSortedAndApplied(criterion.FieldName))
            FAppliedSortedFields.append({criterion.FieldName, criterion.SortType});
    }
    AppendSortItems(SortHandle, items);
}

// ---- Edits

void TFilterSortFrame::AddNewSortItem(const QString &TargetField, TCMTableColumnSortType Order)
{
    // Replaces the whole list by one criterion, despite adding being all its name speaks of.
    // Unlike AddNextSortItem, it doesn't call HandleCriteriaChanged.
    FSortItemList.clear();
    TSortCollectionItem criterion;
    criterion.FieldName = TargetField;
    setDirection(criterion, Order);
    FSortItemList.append(criterion);
    RebuildPills({});
}

// In text mode the script is what gets emptied, and the list and pills are left alone. The change
// is reported in both modes, even if there was nothing to remove.
void TFilterSortFrame::RemoveAllSortItems()
{
    if (FIsTextMode) {
        SetSortsScript(QString());
    } else {
        FSortItemList.clear();
        RebuildPills({});
    }
    HandleCriteriaChanged();
}

void TFilterSortFrame::ClearAllFiltersAndSorts()
{
    RemoveAllSortItems();
    FFilterNestedListFrame->ClearFilters();
}

// Picks the first field that has no criterion yet. With fields A, B, C and criteria on A and B it
// takes C; once all three are used it falls back to A, giving a duplicate. With no fields known
// the criterion starts with an empty name.
void TFilterSortFrame::AddNextSortItem()
{
    QString field;
    if (FFieldList.Count() > 0) {
        field = FFieldList.Names.first();
        for (const QString &name : FFieldList.Names)
            if (!IsFieldSorted(name)) {
                field = name;
                break;
            }
    }
    TSortCollectionItem criterion;
    criterion.FieldName = field;
    FSortItemList.append(criterion);
    // The new criterion is already in the list, so its position is the size minus one.
    RebuildPills({int(FSortItemList.size()) - 1});
    if (FSortMetricFrame)
        FSortMetricFrame->ScrollToTheEnd(0);
    HandleCriteriaChanged();
}

// Removes from the highest position down, so that a removal doesn't shift the ones still to come.
// For {3, 1} the criterion at 3 goes first and then the one at 1.
void TFilterSortFrame::DeleteSelectedSortItems()
{
    QList<int> selected = SelectedSortIndexes();
    std::sort(selected.begin(), selected.end());
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        FSortItemList.removeAt(*it);
    RebuildPills({});
    HandleCriteriaChanged();
}

void TFilterSortFrame::ToggleSortDirection(int index)
{
    if (index < 0 || index >= FSortItemList.size())
        return;
    TSortCollectionItem &criterion = FSortItemList[index];
    // Only a descending criterion becomes ascending. One without a direction turns descending at
    // its first toggle.
    setDirection(criterion, criterion.SortType == cstDescending ? cstAscending : cstDescending);
    RebuildPills({index});
    HandleCriteriaChanged();
}

// Positions don't change, so the same selection is restored after the redraw.
void TFilterSortFrame::SetSelectedSortType(TCMTableColumnSortType Order)
{
    const QList<int> selected = SelectedSortIndexes();
    for (int index : selected)
        setDirection(FSortItemList[index], Order);
    RebuildPills(selected);
    HandleCriteriaChanged();
}

// Here to is the gap to insert at, counted before the criterion is taken out. Moving A from 0 to 2
// in A B C D gives A B A C D and, after the removal, B A C D; A now stands at 1, hence the
// decrement.
void TFilterSortFrame::MoveSortItem(int from, int to)
{
    if (from < 0 || from >= FSortItemList.size() || to < 0)
        return;
    // A copy is needed, since inserting and removing shift the elements a reference would point
    // at.
    const TSortCollectionItem moved = FSortItemList[from];
    if (from < to) {
        FSortItemList.insert(std::min<qsizetype>(to, FSortItemList.size()), moved);
        FSortItemList.removeAt(from);
        --to;
    } else {
        FSortItemList.removeAt(from);
        FSortItemList.insert(std::min<qsizetype>(to, FSortItemList.size()), moved);
    }
    RebuildPills({to});
    HandleCriteriaChanged();
}

// Moves the selected criteria as one block to the gap to, again counted before anything is
// removed. In A B C D E with A and D selected and to at 2, one selected item lies before the gap,
// so the block goes in at 1 of B C E and gives B A D C E.
void TFilterSortFrame::MoveSortItems(const QList<int> &selected, int to)
{
    QList<int> indexes;
    // Duplicates must go, or the removal below would take out a second, unrelated criterion for
    // the same position.
    for (int index : selected)
        if (index >= 0 && index < FSortItemList.size() && !indexes.contains(index))
            indexes.append(index);
    // Sorting keeps the block in list order, whatever order the pills were selected in, and makes
    // the removal from the back work.
    std::sort(indexes.begin(), indexes.end());
    if (indexes.isEmpty())
        return;
    const int before = int(std::count_if(indexes.begin(), indexes.end(), [to](int index) { return index < to; }));
    QList<TSortCollectionItem> block;
    for (int index : indexes)
        block.append(FSortItemList[index]);
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        FSortItemList.removeAt(*it);
    const int start = std::clamp(to - before, 0, int(FSortItemList.size()));
    QList<int> selection;
    for (int i = 0; i < block.size(); ++i) {
        FSortItemList.insert(start + i, block[i]);
        selection.append(start + i);
    }
    RebuildPills(selection);
    HandleCriteriaChanged();
}

// The selection follows the criterion that was at first, so a menu command passes the moved pill
// first and its neighbour second.
void TFilterSortFrame::SwapSortItems(int first, int second)
{
    if (first < 0 || second < 0 || first >= FSortItemList.size() || second >= FSortItemList.size())
        return;
    FSortItemList.swapItemsAt(first, second);
    RebuildPills({second});
    HandleCriteriaChanged();
}

// Ctrl must be held, but other modifiers don't prevent the move. At either end of the list nothing
// is swapped, yet the key still counts as taken and the pill stays selected.
bool TFilterSortFrame::MoveSortItemByKey(int index, quint16 key, TShiftState shift)
{
    if (!(shift & ssCtrl) || (key != VK_LEFT && key != VK_RIGHT) || index < 0 || index >= FSortItemList.size())
        return false;
    const int target = key == VK_LEFT ? index - 1 : index + 1;
    if (target < 0 || target >= FSortItemList.size()) {
        RebuildPills({index});
    } else {
        FSortItemList.swapItemsAt(index, target);
        RebuildPills({target});
    }
    HandleCriteriaChanged();
    return true;
}

// Moves every selected criterion one place, and those packed against the edge stay. With 0, 1 and
// 3 selected in A B C D, Left keeps A and B and swaps D with C, giving A B D C and the selection
// 0, 1, 2. Positions are used unchecked and must lie in the list.
bool TFilterSortFrame::MoveSortItemsByKey(const QList<int> &selected, quint16 key, TShiftState shift)
{
    if (!(shift & ssCtrl) || (key != VK_LEFT && key != VK_RIGHT))
        return false;
    QList<int> indexes = selected;
    std::sort(indexes.begin(), indexes.end());
    // A criterion moves only into a place no earlier one of the block took.
    if (key == VK_LEFT) {
        int previousEnd = -1;
        // The loop variable is a reference, so indexes holds the new positions by the time
        // RebuildPills selects them.
        for (int &index : indexes) {
            if (previousEnd + 1 < index) {
                FSortItemList.swapItemsAt(index, index - 1);
                --index;
            }
            previousEnd = index;
        }
    } else {
        int previousEnd = int(FSortItemList.size());
        // To the right, the rearmost criterion goes first to make room for the one before it. With
        // 0 and 2 selected of three, 2 stays at the edge and 0 moves to 1.
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            if (previousEnd - 1 > *it) {
                FSortItemList.swapItemsAt(*it, *it + 1);
                ++*it;
            }
            previousEnd = *it;
        }
    }
    RebuildPills(indexes);
    HandleCriteriaChanged();
    return true;
}

// ---- The field popup

void TFilterSortFrame::PopupFieldListForSort(int index)
{
    if (index < 0 || index >= FSortItemList.size())
        return;
    // Selecting the pill recreates it, so it is looked up only afterwards to place the popup. If
    // it can't be found, the popup opens at the lower left corner of this frame.
    RebuildPills({index});
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (TZelmoraCollectionItem *pill = FSortMetricFrame->ObtainCollectionItem(0, index))
        at = pill->mapToGlobal(QPoint(0, pill->height()));
    PopupFieldNameList(
        this, at, FFieldList.Names, FAllowCustomFieldName, FSortItemList[index].FieldName, true, FFieldNameFormSize,
        [this, index, at](QObject *, TVTItemNodeObject *field) {
            auto *item = dynamic_cast<TPopupEditVTItemNodeObject *>(field);
            if (!item)
                return;
            // This value is no position in the field list, so it is handled before the range check
            // that treats Value as an index into Names.
            if (item->Value == CustomFieldEntry) {
                // The editor opens once the popup has finished with its own event.
                const quint32 formID = FParentFormID;
                // The frame may be destroyed before the queued call runs. The QPointer then turns
                // null, which a captured this would not reveal.
                QPointer<TFilterSortFrame> frame(this);
                ThreadCenter->StartThread([frame, formID, index, at] {
                    ThreadCenter->Queue([frame, formID, index, at] {
                        // The frame is tested first because the last test reads its list. The
                        // position is checked again since criteria may have been removed in the
                        // meantime.
                        if (!frame || !IsFormAlive(formID) || index >= frame->FSortItemList.size())
                            return;
                        auto *editor = new TEditForm(frame);
                        editor->edValue->setText(frame->FSortItemList[index].FieldName);
                        // The callback runs later still, so it holds the guarded pointer too, and
                        // ApplyCustomFieldName checks the position once more.
                        editor->SetEditStringEvent([frame, index](QObject *, const QString &value) {
                            if (frame)
                                frame->ApplyCustomFieldName(index, value);
                        });
                        editor->PopupModal(at.x(), at.y());
                    });
                });
                return;
            }
            if (item->Value >= 0 && item->Value < FFieldList.Count())
                ChooseSortField(index, FFieldList.Names[item->Value]);
        },
        [this](QObject *sender) {
            // The popup's size is kept and passed to PopupFieldNameList at the next opening.
            if (auto *popup = dynamic_cast<TVirtualTreeForm *>(sender))
                FFieldNameFormSize = popup->size();
        });
}

// Changes only the name and keeps direction and enabled state. The pill is redrawn and selected
// even if the name stays the same.
void TFilterSortFrame::ChooseSortField(int index, const QString &fieldName)
{
    if (index < 0 || index >= FSortItemList.size())
        return;
    // Picking the field the criterion already has edits nothing.
    const bool changed = FSortItemList[index].FieldName != fieldName;
    FSortItemList[index].FieldName = fieldName;
    RebuildPills({index});
    if (changed)
        HandleCriteriaChanged();
}

void TFilterSortFrame::ApplyCustomFieldName(int index, const QString &text)
{
    // Empty text is ignored, so the editor can't blank out a name.
    if (index < 0 || index >= FSortItemList.size() || text.isEmpty())
        return;
    // A name typed in counts as an edit, also when it is the one there was.
    FSortItemList[index].FieldName = text;
    RebuildPills({index});
    HandleCriteriaChanged();
}

// ---- Clipboard

void TFilterSortFrame::CopyItems(const QList<TSortCollectionItem> &items)
{
    // The clipboard text is made from a temporary core instance filled with the given items.
    // Without a core or an instance the method returns early and leaves the clipboard untouched.
    TCCZelmora *core = CoreFacade;
    void *instance = core ? core->createInstanceForLoadingExistingFilterSort(Sorts) : nullptr;
    if (!instance)
        return;
    QList<STSortItem> copies;
    for (const TSortCollectionItem &criterion : items) {
        STSortItem copy = toSortItem(criterion);
        // Copies are enabled even if the original is switched off, so a pasted criterion doesn't
        // inherit that state.
        copy.Enable = true;
        copies.append(copy);
    }
    AppendSortItems(instance, copies);
    QGuiApplication::clipboard()->setText(FilterSortClipboardText(instance));
    // The text has been taken by now, so the instance can go. Any early return added after its
    // creation would have to free it as well.
    core->freeFilterSortInstance(instance);
}

void TFilterSortFrame::CopySelectedSorts()
{
    QList<TSortCollectionItem> items;
    for (int index : SelectedSortIndexes())
        items.append(FSortItemList[index]);
    CopyItems(items);
}

void TFilterSortFrame::CopyAllSorts() { CopyItems(FSortItemList); }

// Puts the current criteria into a temporary instance, lets the clipboard text be read into the
// same instance and then reloads the list from it. If the text isn't accepted, list and pills stay
// as they are.
void TFilterSortFrame::PasteSorts()
{
    TCCZelmora *core = CoreFacade;
    void *instance = core ? core->createInstanceForLoadingExistingFilterSort(Sorts) : nullptr;
    if (!instance)
        return;
    QList<STSortItem> current;
    // Unlike in CopyItems, the enabled state is kept, because these criteria come back into the
    // list after the paste.
    for (const TSortCollectionItem &criterion : FSortItemList)
        current.append(toSortItem(criterion));
    AppendSortItems(instance, current);
    if (PasteFilterSortClipboardText(QGuiApplication::clipboard()->text(), instance)) {
        // Reading back has to happen before the instance is freed below. It replaces the applied
        // snapshot along with the list.
        LoadSortItems(instance);
        RebuildPills({});
        HandleCriteriaChanged();
    }
    core->freeFilterSortInstance(instance);
}
