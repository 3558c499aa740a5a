// TColumnsPopupEditForm: the column chooser, a resizable popup with a
// filter box over a check list of column names. Checking or unchecking a
// name reports that one name; "Select All" and "Unselect All" (also over
// names the filter hides) report once for all. The popup reports and never
// changes columns itself. Main thread only.
#pragma once

#include "PopupEditForms.h"

#include <QStringList>

#include <functional>

class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TLabel;

class TColumnsPopupEditForm : public TPopupEditCanResizeForm
{
public:
    explicit TColumnsPopupEditForm(QWidget *AOwner);

    TLabel *laValuePicker = nullptr;
    QLineEdit *edFilter = nullptr;
    QTreeWidget *vtValuePicker = nullptr;
    QMenu *PopupValuePicker = nullptr;
    std::function<void(QMenu *menu)> OnFieldPickerMenuPopup;
    std::function<void(const QString &fieldName, bool checked)> OnFieldPickerCheckChanged;
    std::function<void(bool allChecked)> OnFieldPickerCheckAllChanged;

    // One node per name, in order, checked as visible says (unchecked where
    // it says nothing); no notification.
    void PrepareShow(const QStringList &fieldNames, const QList<bool> &visible);
    // Checks the first node of that name (any case), as a click on its box.
    void CheckItem(const QString &fieldName);
    void UncheckItem(const QString &fieldName); // the same, unchecking
    // The names checked now, in node order.
    QStringList CheckedItems() const;
    // Rebuilds the context menu for the selected nodes.
    void BuildPickerMenu();
    void ApplyTheme() override;

private:
    void setChecked(QTreeWidgetItem *item, bool checked, bool notify);
    void setItemChecked(const QString &fieldName, bool checked);
    void applyFilter(const QString &text);
    bool FNotifying = true;
};
