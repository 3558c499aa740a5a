/*
 * Shows a filterable check list of column names and reports changes through callbacks. PrepareShow
 * fills the tree silently; afterwards clicks, double clicks, CheckItem and the menu change check
 * states, and the tree's itemChanged signal passes them on. FNotifying decides whether that signal
 * reaches the callback, and setChecked switches it for the length of one change. The context menu
 * is built anew each time it is asked for, because its entries depend on the selection.
 */
#include "ColumnsPopupEditForm.h"

#include "DarkThemeControls.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

TColumnsPopupEditForm::TColumnsPopupEditForm(QWidget *AOwner) : TPopupEditCanResizeForm(AOwner)
{
    laValuePicker = new TLabel(this);
    laValuePicker->hide();
    AddEditor(laValuePicker, false);

    edFilter = new QLineEdit(this);
    edFilter->setPlaceholderText(Localization::rsPopupSearch);
    edFilter->setClearButtonEnabled(true);
    AddEditor(edFilter, false);
    connect(edFilter, &QLineEdit::textChanged, this, [this](const QString &text) { applyFilter(text); });

    vtValuePicker = new QTreeWidget(this);
    vtValuePicker->setHeaderHidden(true);
    vtValuePicker->setRootIsDecorated(false);
    vtValuePicker->setIndentation(4);
    vtValuePicker->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtValuePicker->setContextMenuPolicy(Qt::CustomContextMenu);
    AddEditor(vtValuePicker, true);
    connect(vtValuePicker, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        // The signal also fires for changes made by code, so the flag separates those to report
        // from silent ones.
        if (FNotifying && OnFieldPickerCheckChanged)
            OnFieldPickerCheckChanged(item->text(0), item->checkState(0) == Qt::Checked);
    });
    connect(vtValuePicker, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        // A double click always checks, even an item that was checked before, and then closes the
        // popup.
        setChecked(item, true, true);
        close();
    });

    PopupValuePicker = new QMenu(this);
    connect(vtValuePicker, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Must run before the popup so that the menu fits the items selected at this moment.
        BuildPickerMenu();
        PopupValuePicker->popup(vtValuePicker->viewport()->mapToGlobal(at));
    });

    PanelBottom->hide();
    resize(ScaleValue(200), ScaleValue(240));
    setMinimumSize(ScaleValue(100), ScaleValue(120));
}

void TColumnsPopupEditForm::ApplyTheme()
{
    // The base runs first; the palette read below then holds what it has set, and only the window
    // colour is replaced.
    TPopupEditCanResizeForm::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0x28, 0x28, 0x28)); // 2631720
        setPalette(palette);
    }
}

void TColumnsPopupEditForm::setChecked(QTreeWidgetItem *item, bool checked, bool notify)
{
    // The signal is emitted inside setCheckState, so the flag need only hold for that call.
    // Restoring the saved value, not true, keeps an outer silent phase silent.
    const bool saved = FNotifying;
    FNotifying = notify;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    FNotifying = saved;
}

void TColumnsPopupEditForm::PrepareShow(const QStringList &fieldNames, const QList<bool> &visible)
{
    // The items are already in the tree when they get their check state, so each would otherwise
    // be reported as a user's change.
    FNotifying = false;
    vtValuePicker->clear();
    for (int i = 0; i < fieldNames.size(); ++i) {
        auto *item = new QTreeWidgetItem(vtValuePicker, {fieldNames[i]});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The visible list may be shorter than the names: with three names and two flags the third
        // stays unchecked.
        item->setCheckState(0, i < visible.size() && visible[i] ? Qt::Checked : Qt::Unchecked);
    }
    FNotifying = true;
}

void TColumnsPopupEditForm::CheckItem(const QString &fieldName) { setItemChecked(fieldName, true); }

void TColumnsPopupEditForm::UncheckItem(const QString &fieldName) { setItemChecked(fieldName, false); }

void TColumnsPopupEditForm::setItemChecked(const QString &fieldName, bool checked)
{
    // Only the first match is changed, and an unknown name changes nothing.
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = vtValuePicker->topLevelItem(i);
        if (item->text(0).compare(fieldName, Qt::CaseInsensitive) == 0) {
            setChecked(item, checked, true);
            return;
        }
    }
}

QStringList TColumnsPopupEditForm::CheckedItems() const
{
    QStringList names;
    // Items hidden by the filter are included.
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i)
        if (vtValuePicker->topLevelItem(i)->checkState(0) == Qt::Checked)
            names << vtValuePicker->topLevelItem(i)->text(0);
    return names;
}

void TColumnsPopupEditForm::applyFilter(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = vtValuePicker->topLevelItem(i);
        // Items are hidden, not removed, so they keep their check state. The text may match
        // anywhere in the name: " am " finds "Name", and blanks alone show the whole list again.
        item->setHidden(!wanted.isEmpty() && !item->text(0).contains(wanted, Qt::CaseInsensitive));
    }
}

void TColumnsPopupEditForm::BuildPickerMenu()
{
    // Drops the entries of the previous build, along with the actions the menu owns.
    PopupValuePicker->clear();
    const QList<QTreeWidgetItem *> selected = vtValuePicker->selectedItems();
    const int n = int(selected.size());
    if (n >= 1) {
        const QString count = QString::number(n);
        // The selection is captured by value because the action runs after this method has
        // returned. The item pointers hold only until PrepareShow clears the tree. Each item that
        // changes is reported singly.
        auto each = [this, selected](bool checked) {
            for (QTreeWidgetItem *item : selected)
                setChecked(item, checked, true);
        };
        // One item has its own wording; for more, the number takes the place of %s in the text.
        PopupValuePicker->addAction(n == 1 ? Localization::rsDESelectItem
                                           : QString(Localization::rsDESelectNItems).replace("%s", count),
                                    this, [each] { each(true); });
        PopupValuePicker->addAction(n == 1 ? Localization::rsDEUnselectItem
                                           : QString(Localization::rsDEUnselectNItems).replace("%s", count),
                                    this, [each] { each(false); });
        PopupValuePicker->addSeparator();
    }
    // Every node, also those the filter hides; one notification for all.
    auto all = [this](bool checked) {
        for (int i = 0; i < vtValuePicker->topLevelItemCount(); ++i)
            setChecked(vtValuePicker->topLevelItem(i), checked, false);
        // Called once even if no item changed its state, as the single changes above were made
        // silently.
        if (OnFieldPickerCheckAllChanged)
            OnFieldPickerCheckAllChanged(checked);
    };
    PopupValuePicker->addAction(Localization::rsDESelectAll, this, [all] { all(true); });
    PopupValuePicker->addAction(Localization::rsDEUnselectAll, this, [all] { all(false); });
    // Comes last, so the handler finds the standard entries in place. What it adds is lost at the
    // next build and must be added each time.
    if (OnFieldPickerMenuPopup)
        OnFieldPickerMenuPopup(PopupValuePicker);
}
