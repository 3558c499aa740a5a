// The small popup in which the user types a custom refresh interval of a
// dashboard: a number and a time unit. OK hands the interval to the core
// library, which runs the refresh timer; a refused interval keeps the popup
// open with the number selected. Main thread only; the core call blocks.
#pragma once

#include "PopupEditForms.h"
#include "KorInterface.h"

#include <QList>
#include <QPair>

#include <functional>

class TComboBox;
class TSpinEdit;

// Called after the core library accepted a new interval.
using TCustomIntervalEditEvent = std::function<void(
    qint64 CustomIntervalValue, libkorInterface::TCMChartsIntervalRefreshTimeUnit CustomIntervalUnitType)>;
// The units offered: each one's display text and its unit number.
using TCustomIntervalUnitList = QList<QPair<QString, qint32>>;

class TCustomIntervalRefreshPopupEditForm : public TPopupEditForm
{
public:
    explicit TCustomIntervalRefreshPopupEditForm(QWidget *AOwner);

    void PrepareShow(void *WorkspaceDesignFormHandle, void *ChartsObjectHandle, qint64 CustomIntervalValue,
                     libkorInterface::TCMChartsIntervalRefreshTimeUnit CustomIntervalUnitType,
                     const TCustomIntervalUnitList &CustomIntervalUnitList);

    TCustomIntervalEditEvent CustomIntervalEditEvent() const { return FCustomIntervalEditEvent; }
    void SetCustomIntervalEditEvent(TCustomIntervalEditEvent AEvent) { FCustomIntervalEditEvent = std::move(AEvent); }

    TSpinEdit *seCustomIntervalValue = nullptr;
    TComboBox *cbCustomIntervalUnit = nullptr;

private:
    int S(int value) const;
    void LayoutControls();
    void OKClick();

    void *FChartsObjectHandle = nullptr;
    void *FWorkspaceDesignFormHandle = nullptr;
    qint64 FCustomIntervalValue = 0;
    libkorInterface::TCMChartsIntervalRefreshTimeUnit FCustomIntervalUnitType =
        libkorInterface::ChartsIntervalRefreshTimeUnitHour;
    TCustomIntervalEditEvent FCustomIntervalEditEvent;
};
