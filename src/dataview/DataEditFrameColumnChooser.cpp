// The record view's column chooser: "Choose Columns" above the navigation
// grid opens a popup of its column names with a filter; checking a name
// shows that column, unchecking hides it and keeps its width for the next
// showing in the record view's column list. Main thread only.
#include "DataEditFrame.h"

#include "ColumnsPopupEditForm.h"

#include <QToolButton>

TColumnsPopupEditForm *TDataEditFrame::NavigationColumnsPopup() const
{
    return static_cast<TColumnsPopupEditForm *>(FNavigationColumnsPopup.data());
}

void TDataEditFrame::NavigationColumnsClick()
{
    if (FNavigationColumnsPopup && FNavigationColumnsPopup->isVisible()) {
        FNavigationColumnsPopup->close();
        FNavigationColumnsPopup = nullptr;
        return;
    }
    if (!FCCDatasetForDisplay)
        return;
    auto *popup = new TColumnsPopupEditForm(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    FNavigationColumnsPopup = popup;
    popup->OnFieldPickerCheckChanged = [this](const QString &name, bool checked) {
        ShowHideFormViewGridColumn(name, checked);
        NotifyColumnsCheckedChange();
    };
    popup->OnFieldPickerCheckAllChanged = [this](bool all) {
        ShowHideAllFormViewGridColumn(all);
        NotifyColumnsCheckedChange();
    };
    SaveColProps(NavigationGrid, &FColPropsFormView);
    FColPropsFormView.SetSorted(false);
    FColPropsFormView.SortByColIndex();
    QStringList names;
    QList<bool> visible;
    for (int i = 0; i < FColPropsFormView.Count(); ++i) {
        names << FColPropsFormView.Name(i);
        visible << FColPropsFormView.Prop(i)->Visible;
    }
    FColPropsFormView.SetSorted(true);
    popup->PrepareShow(names, visible);
    const QPoint at = btNavigationColumns->mapToGlobal(QPoint(0, btNavigationColumns->height()));
    popup->Popup(at.x(), at.y());
}

void TDataEditFrame::ShowHideFormViewGridColumn(const QString &columnName, bool show)
{
    if (columnName.isEmpty())
        return;
    for (int i = 0; i < NavigationGrid->ColumnCount(); ++i) {
        TColumn *column = NavigationGrid->Column(i);
        if (column->FieldName == columnName) {
            showHideGridColumn(NavigationGrid, &FColPropsFormView, column, show);
            afterNavigationColumnsChange();
            return;
        }
    }
}

void TDataEditFrame::ShowHideAllFormViewGridColumn(bool show)
{
    for (int i = 0; i < NavigationGrid->ColumnCount(); ++i)
        showHideGridColumn(NavigationGrid, &FColPropsFormView, NavigationGrid->Column(i), show);
    afterNavigationColumnsChange();
}

void TDataEditFrame::afterNavigationColumnsChange()
{
    // The shown columns share the grid's width again, and the record view
    // is built anew.
    NavigationColumnsSizeToFill();
    DestroyPanelFormView();
    if (PanelFormView->isVisibleTo(this))
        InitializePanelFormView(false);
    NavigationGrid->viewport()->update();
}
