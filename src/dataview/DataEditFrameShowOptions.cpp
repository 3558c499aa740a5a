// The data viewer's show options that hosting windows set: the record
// view's navigation grid (remembered for the user under
// "TableViewNavigationGrid"), long text and pictures drawn in the grid's
// cells, and the preview of BFILE contents in the editor panes.
#include "DataEditFrame.h"

#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QSplitter>

using namespace zplatform;

namespace {

const QString NavigationGridValue = QStringLiteral("TableViewNavigationGrid");

} // namespace

bool TDataEditFrame::StoredShowNavigationGrid()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath)))
        return true;
    return key.readDWord(NavigationGridValue).value_or(1) != 0;
}

bool TDataEditFrame::ShowNavigationGrid() const { return PanelFormViewLeft->isVisibleTo(this); }

void TDataEditFrame::SetShowNavigationGrid(bool value)
{
    // Only the record view has a navigation grid to show.
    if (!IsFormView())
        return;
    PanelFormViewLeft->setVisible(value);
    FormViewEditFocus();
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
        key.writeDWord(NavigationGridValue, value ? 1 : 0);
}

bool TDataEditFrame::ShowMemoInGrid() const { return NGrid->ShowMemo; }

void TDataEditFrame::SetShowMemoInGrid(bool value)
{
    if (NGrid->ShowMemo == value)
        return;
    NGrid->ShowMemo = value;
    NGrid->InvalidateGrid();
}

bool TDataEditFrame::ShowImageInGrid() const { return NGrid->ShowImage; }

void TDataEditFrame::SetShowImageInGrid(bool value)
{
    if (NGrid->ShowImage == value)
        return;
    NGrid->ShowImage = value;
    NGrid->InvalidateGrid();
}

void TDataEditFrame::SetPreviewBFile(bool value)
{
    if (FPreviewBFile == value)
        return;
    FPreviewBFile = value;
    SetEditor(true);
}
