/*
 * Shows a refresh interval in a number field and a unit list, then turns what they hold into one
 * call of the core library. PrepareShow stores the two handles and the current interval, which
 * OKClick needs later, so it has to run before the user can press OK. The stored interval also
 * serves as the fallback when a field holds nothing usable. The edit event runs after the core
 * accepts and before the form closes.
 */
#include "CustomIntervalRefreshPopupEditForm.h"

#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"

#include <QLineEdit>

#include <limits>

using namespace libkorInterface;

TCustomIntervalRefreshPopupEditForm::TCustomIntervalRefreshPopupEditForm(QWidget *AOwner) : TPopupEditForm(AOwner)
{
    // Both sit on the form itself, over the empty editor area above the
    // buttons, at the places the layout step gives them.
    seCustomIntervalValue = new TSpinEdit(this);
    seCustomIntervalValue->setRange(0, std::numeric_limits<int>::max());
    cbCustomIntervalUnit = new TComboBox(this);
    cbCustomIntervalUnit->setEditable(false);
    seCustomIntervalValue->raise();
    cbCustomIntervalUnit->raise();
    FOKClick = [this] { OKClick(); };
    LayoutControls();
}

// Scales a length meant for 96 dpi to the form's present dpi: 16 becomes 24 at 144 dpi, and 21 at
// 120 dpi gives 26.25, rounded to 26.
int TCustomIntervalRefreshPopupEditForm::S(int value) const { return qRound(value * logicalDpiX() / 96.0); }

void TCustomIntervalRefreshPopupEditForm::LayoutControls()
{
    seCustomIntervalValue->setGeometry(S(16), S(16), S(80), S(21));
    // QRect::right() is the last pixel inside, so the + 1 gives the true edge. At 96 dpi the
    // number ends at 96, the list runs from 104 to 204 and the wanted width is 220.
    cbCustomIntervalUnit->setGeometry(seCustomIntervalValue->geometry().right() + 1 + S(8), S(16), S(100), S(21));
    PanelBottom->setFixedHeight(S(41));
    const int width = cbCustomIntervalUnit->geometry().right() + 1 + S(16);
    const int editorHeight = seCustomIntervalValue->geometry().bottom() + 1 + S(16);
    // The buttons need their room even where the editors are narrower.
    const int clientWidth = qMax(width, PanelButton->sizeHint().width() + S(9));
    const int clientHeight = editorHeight + PanelBottom->height();
    setMinimumSize(clientWidth, clientHeight);
    resize(clientWidth, clientHeight);
}

void TCustomIntervalRefreshPopupEditForm::PrepareShow(void *WorkspaceDesignFormHandle, void *ChartsObjectHandle,
                                                      qint64 CustomIntervalValue,
                                                      TCMChartsIntervalRefreshTimeUnit CustomIntervalUnitType,
                                                      const TCustomIntervalUnitList &CustomIntervalUnitList)
{
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FChartsObjectHandle = ChartsObjectHandle;
    FCustomIntervalValue = CustomIntervalValue;
    FCustomIntervalUnitType = CustomIntervalUnitType;
    // The interval has 64 bits but the field counts in int, and setValue would clamp a larger
    // number.
    if (CustomIntervalValue >= seCustomIntervalValue->minimum() &&
        CustomIntervalValue <= seCustomIntervalValue->maximum())
        seCustomIntervalValue->setValue(int(CustomIntervalValue));
    else if (auto *edit = seCustomIntervalValue->findChild<QLineEdit *>())
        edit->setText(QString::number(CustomIntervalValue)); // beyond the range: shown as it is

    cbCustomIntervalUnit->clear();
    for (const auto &[caption, unit] : CustomIntervalUnitList)
        cbCustomIntervalUnit->addItem(caption, unit);
    // A unit missing from the list gives index -1: nothing is selected and OKClick falls back to
    // the stored unit.
    cbCustomIntervalUnit->setCurrentIndex(cbCustomIntervalUnit->findData(qint32(CustomIntervalUnitType)));
    LayoutControls();
}

void TCustomIntervalRefreshPopupEditForm::OKClick()
{
    if (!FCustomIntervalEditEvent) {
        close();
        return;
    }
    bool numeric = false;
    // Reads the text because value() cannot return a number beyond int. Empty or non-numeric text
    // fails the conversion, and the interval from PrepareShow is sent instead.
    qint64 value = seCustomIntervalValue->text().trimmed().toLongLong(&numeric);
    if (!numeric)
        value = FCustomIntervalValue;
    TCMChartsIntervalRefreshTimeUnit unit = FCustomIntervalUnitType;
    if (cbCustomIntervalUnit->currentIndex() >= 0)
        unit = TCMChartsIntervalRefreshTimeUnit(cbCustomIntervalUnit->currentData().toInt());
    // Without a core library the interval counts as refused and the popup stays open.
    if (CoreFacade && CoreFacade->chartsWorkspaceFormUpdateIntervalRefreshTimer(FWorkspaceDesignFormHandle,
                                                                                FChartsObjectHandle,
                                                                                ChartsIntervalRefreshTypeCustom, value,
                                                                                unit)) {
        FCustomIntervalEditEvent(value, unit);
        close();
        return;
    }
    // Refused: the user corrects the number.
    if (seCustomIntervalValue->isEnabled() && seCustomIntervalValue->isVisible()) {
        seCustomIntervalValue->selectAll();
        seCustomIntervalValue->setFocus();
    }
}
