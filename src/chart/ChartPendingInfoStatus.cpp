/*
 * Builds a row of buttons and turns their clicks into calls of the std::function events that the
 * owner assigns. The button pointers are null until SetupControls has run, so it must come before
 * the methods that update, show or toggle a button. Events may be assigned before or after it,
 * because a click looks its event up when it happens, but UpdateUIControlsLayout has to be called
 * afterwards for visibility to follow. Toggling from code goes through the same click path as the
 * mouse, so both keep the toggles exclusive and raise the same event.
 */
#include "ChartPendingInfoStatus.h"

#include "Localization.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Localization;

namespace {

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Key of the dynamic property that holds a toggle's current picture name. It is written at setup
// and by loadToggleImage, and read back by ToggleImageName.
constexpr char ImageNameProperty[] = "toggleImage";

} // namespace

TChartInfoStatusStrip::TChartInfoStatusStrip(QWidget *parent)
    : QWidget(parent)
{
}

void TChartInfoStatusStrip::SetupControls()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    FToggleDataFilterButton = toolButton(this, "ToggleDataFilterButton", rsChartStripDataFilter, true);
    FToggleDisplayFilterButton = toolButton(this, "ToggleDisplayFilterButton", rsChartStripDisplayFilter, true);
    FToggleSortButton = toolButton(this, "ToggleSortButton", rsChartStripSort, true);
    for (QToolButton *button : {FToggleDataFilterButton, FToggleDisplayFilterButton, FToggleSortButton})
        row->addWidget(button);
    row->addStretch(1);
    FPendingLabel = new QLabel(this);
    FPendingLabel->setObjectName(QStringLiteral("PendingLabel"));
    FApplyButton = new QPushButton(rsChartStripApply, this);
    FApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    FDiscardButton = new QPushButton(rsChartStripDiscard, this);
    FDiscardButton->setObjectName(QStringLiteral("DiscardButton"));
    FRefreshButton = toolButton(this, "RefreshButton", rsChartStripRefreshData, false);
    FPresentButton = toolButton(this, "PresentButton", rsChartStripPresent, false);
    FFocusModeButton = toolButton(this, "FocusModeButton", rsChartStripEnterFocusMode, false);
    // toolButton used the bare caption as tooltip; this call puts the key hint into it from the
    // start.
    UpdateFocusModeButtonState(false);
    // The casts give the braced list one element type, since the parts are of three different
    // widget classes.
    for (QWidget *part : {static_cast<QWidget *>(FPendingLabel), static_cast<QWidget *>(FApplyButton),
                          static_cast<QWidget *>(FDiscardButton), static_cast<QWidget *>(FRefreshButton),
                          static_cast<QWidget *>(FPresentButton), static_cast<QWidget *>(FFocusModeButton)})
        row->addWidget(part);

    // The three toggles are one group: one down at a time, all up allowed.
    const struct {
        QToolButton *button;
        TSenderEvent TChartInfoStatusStrip::*event;
    } toggles[] = {{FToggleDataFilterButton, &TChartInfoStatusStrip::OnToggleDataFilter},
                   {FToggleDisplayFilterButton, &TChartInfoStatusStrip::OnToggleDisplayFilter},
                   {FToggleSortButton, &TChartInfoStatusStrip::OnToggleSort}};
    for (const auto &t : toggles) {
        QToolButton *button = t.button;
        // A pointer to the member is kept, not a copy of the function, so a handler assigned or
        // replaced after setup is the one that gets called.
        const auto event = t.event;
        // The button has already flipped when clicked arrives, so isChecked() is the new state.
        // With the data filter down, a click on sort lifts the data filter and then calls
        // OnToggleSort. A second click on sort leaves all three up and still raises the event, so
        // the handler has to read the state from the sender.
        connect(button, &QToolButton::clicked, this, [this, button, event] {
            if (button->isChecked())
                for (QToolButton *other : {FToggleDataFilterButton, FToggleDisplayFilterButton, FToggleSortButton})
                    if (other != button)
                        other->setChecked(false);
            if (this->*event)
                (this->*event)(button);
        });
    }
    const struct {
        QAbstractButton *button;
        TSenderEvent TChartInfoStatusStrip::*event;
    } pushes[] = {{FApplyButton, &TChartInfoStatusStrip::OnApply},
                  {FDiscardButton, &TChartInfoStatusStrip::OnDiscard},
                  {FRefreshButton, &TChartInfoStatusStrip::OnRefresh},
                  {FPresentButton, &TChartInfoStatusStrip::OnPresent},
                  {FFocusModeButton, &TChartInfoStatusStrip::OnFocusMode}};
    for (const auto &p : pushes) {
        QAbstractButton *button = p.button;
        const auto event = p.event;
        // These buttons are not checkable, so a click only forwards to the event, with the button
        // as sender; an empty event makes it do nothing.
        connect(button, &QAbstractButton::clicked, this, [this, button, event] {
            if (this->*event)
                (this->*event)(button);
        });
    }
    // The same base names are used in UpdateToolBarStates. Setting them here gives ToggleImageName
    // an answer before the first mask arrives.
    FToggleDataFilterButton->setProperty(ImageNameProperty, QStringLiteral("DATA_FILTER"));
    FToggleDisplayFilterButton->setProperty(ImageNameProperty, QStringLiteral("DISPLAY_FILTER"));
    FToggleSortButton->setProperty(ImageNameProperty, QStringLiteral("SORT"));
    // Starts with the message, Apply and Discard hidden until changes are reported.
    UpdatePendingApplyStatus(QString(), false, false);
}

void TChartInfoStatusStrip::ApplyTheme() { update(); }

void TChartInfoStatusStrip::SetShowStatus(bool Value) { FShowStatus = Value; }
void TChartInfoStatusStrip::SetShowWarning(bool Value) { FShowWarning = Value; }

// Must be called again after an event is set or cleared, since nothing here watches the
// assignments. Apply and Discard are left out because UpdatePendingApplyStatus decides on them.
void TChartInfoStatusStrip::UpdateUIControlsLayout()
{
    FToggleDataFilterButton->setVisible(bool(OnToggleDataFilter));
    FToggleDisplayFilterButton->setVisible(bool(OnToggleDisplayFilter));
    FToggleSortButton->setVisible(bool(OnToggleSort));
    FPresentButton->setVisible(bool(OnPresent));
    FFocusModeButton->setVisible(bool(OnFocusMode));
    FRefreshButton->setVisible(bool(OnRefresh));
}

void TChartInfoStatusStrip::UpdateFocusModeButtonState(bool AIsFocus)
{
    const QString caption = AIsFocus ? rsChartStripExitFocusMode : rsChartStripEnterFocusMode;
    FFocusModeButton->setText(caption);
    FFocusModeButton->setToolTip(caption + QStringLiteral(" (F11)"));
}

void TChartInfoStatusStrip::UpdatePendingApplyStatus(const QString &PendingMessage, bool HasPendingChangesToApply,
                                                      bool HasPendingChangesToDiscard)
{
    // Painting is held back so that the label and both buttons change in one repaint.
    setUpdatesEnabled(false);
    const bool pending = HasPendingChangesToApply || HasPendingChangesToDiscard;
    // With neither flag set the message is dropped, so the hidden label keeps no outdated text.
    FPendingLabel->setText(pending ? PendingMessage : QString());
    FPendingLabel->setVisible(pending);
    FApplyButton->setVisible(HasPendingChangesToApply);
    FDiscardButton->setVisible(HasPendingChangesToDiscard);
    setUpdatesEnabled(true);
    update();
}

void TChartInfoStatusStrip::loadToggleImage(QToolButton *Button, const char *BaseName, quint16 Invalid,
                                             quint16 Applied, quint16 Edited, const QString &ErrorHint, quint16 Mask)
{
    QString name = QString::fromLatin1(BaseName);
    // The caption is the default hint, which also replaces an earlier error hint once the invalid
    // bit is gone.
    QString hint = Button->text();
    // For the data filter, a mask of 40 (32 + 8) gives DATA_FILTER_ERROR with the error hint, 24
    // (16 + 8) gives DATA_FILTER_APPLIED, and 0 leaves plain DATA_FILTER.
    if (Mask & Invalid) {
        name += QStringLiteral("_ERROR");
        hint = ErrorHint;
    } else if (Mask & Applied) {
        name += QStringLiteral("_APPLIED");
    } else if (Mask & Edited) {
        name += QStringLiteral("_EDITED");
    }
    Button->setProperty(ImageNameProperty, name);
    Button->setToolTip(hint);
}

void TChartInfoStatusStrip::UpdateToolBarStates(quint16 Mask)
{
    // FToolBarStates starts at 0, so without the flag a first mask of 0 would be taken for
    // unchanged and skipped.
    if (FToolBarStatesSet && Mask == FToolBarStates)
        return;
    using namespace ChartsToolBarState;
    setUpdatesEnabled(false);
    loadToggleImage(FToggleDataFilterButton, "DATA_FILTER", DataFilterInvalid, DataFilterApplied, DataFilterEdited,
                    rsChartStripFilterHasErrors, Mask);
    loadToggleImage(FToggleDisplayFilterButton, "DISPLAY_FILTER", DisplayFilterInvalid, DisplayFilterApplied,
                    DisplayFilterEdited, rsChartStripFilterHasErrors, Mask);
    loadToggleImage(FToggleSortButton, "SORT", SortInvalid, SortApplied, SortEdited, rsChartStripSortHasErrors, Mask);
    setUpdatesEnabled(true);
    update();
    FToolBarStates = Mask;
    FToolBarStatesSet = true;
}

// Gives an empty string for a button that never had the property set.
QString TChartInfoStatusStrip::ToggleImageName(const QToolButton *Button)
{
    return Button->property(ImageNameProperty).toString();
}

void TChartInfoStatusStrip::EnableSort(bool Enable)
{
    if (OnToggleSort)
        FToggleSortButton->setEnabled(Enable);
}

void TChartInfoStatusStrip::toggle(QToolButton *Button, const TSenderEvent &Event)
{
    // Without this test the button would change its state with no handler to act on it.
    if (!Event)
        return;
    // The click of a checkable button flips it and raises the event.
    Button->click();
}

// The state is compared first because a click can only flip: asking for a toggle that is already
// down would otherwise lift it. Showing one toggle also lifts the others, through the click
// handler. A disabled button ignores click(), so ShowSort changes nothing while EnableSort(false)
// holds.
void TChartInfoStatusStrip::show(QToolButton *Button, const TSenderEvent &Event, bool Show)
{
    if (Event && Button->isChecked() != Show)
        toggle(Button, Event);
}

void TChartInfoStatusStrip::ToggleDataFilter() { toggle(FToggleDataFilterButton, OnToggleDataFilter); }
void TChartInfoStatusStrip::ToggleDisplayFilter() { toggle(FToggleDisplayFilterButton, OnToggleDisplayFilter); }
void TChartInfoStatusStrip::ToggleSort() { toggle(FToggleSortButton, OnToggleSort); }
void TChartInfoStatusStrip::ShowDataFilter(bool Show) { show(FToggleDataFilterButton, OnToggleDataFilter, Show); }
void TChartInfoStatusStrip::ShowDisplayFilter(bool Show)
{
    show(FToggleDisplayFilterButton, OnToggleDisplayFilter, Show);
}
void TChartInfoStatusStrip::ShowSort(bool Show) { show(FToggleSortButton, OnToggleSort, Show); }
