/*
 * Builds a horizontal strip of tool buttons and turns clicks on them into calls of the event
 * functions its owner assigns. The constructor creates the widgets and then runs both update
 * methods once with empty state, so the strip starts with refresh shown and the criteria buttons
 * disabled. After that the owner pushes state in through the update and enable methods, and user
 * actions come back out through the events. The criteria and custom field buttons test their event
 * at the moment they are enabled, so the event must be assigned before that call.
 */
#include "DataSourcePreviewStatusPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TChartsInfoStatusPanel::TChartsInfoStatusPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FInfoStatusPanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);

    FFilterButton = newButton(QStringLiteral("btFilter"), QStringLiteral("Filter"), true);
    FSortButton = newButton(QStringLiteral("btSort"), QStringLiteral("Sort"), true);
    FProjectionButton = newButton(QStringLiteral("btProjection"), QStringLiteral("Projection"), true);
    // Not checkable, unlike the three toggles: a click is a single command and leaves no pressed
    // state behind.
    FNewCustomFieldButton = newButton(QStringLiteral("btNewCustomField"), QStringLiteral("New Custom Field"), false);
    layout->addWidget(FFilterButton);
    layout->addWidget(FSortButton);
    layout->addWidget(FProjectionButton);
    layout->addWidget(FNewCustomFieldButton);
    // The stretch takes the spare width, so the criteria buttons stay at the left and the pending
    // group sits at the right edge.
    layout->addStretch(1);

    FPendingImage = new QLabel(this);
    FPendingImage->setObjectName(QStringLiteral("imgPending"));
    FPendingImage->setText(QStringLiteral("\u25CF"));
    FApplyButton = newButton(QStringLiteral("btApply"), QStringLiteral("Apply"), false);
    FApplySeparator = new QFrame(this);
    FApplySeparator->setObjectName(QStringLiteral("plApplySeparator"));
    FApplySeparator->setFixedWidth(1);
    FDiscardButton = newButton(QStringLiteral("btDiscard"), QStringLiteral("Discard"), false);
    FRefreshButton = newButton(QStringLiteral("btRefresh"), QStringLiteral("Refresh Data"), false);
    layout->addWidget(FPendingImage);
    layout->addWidget(FApplyButton);
    layout->addWidget(FApplySeparator);
    layout->addWidget(FDiscardButton);
    layout->addWidget(FRefreshButton);

    // No event can be assigned while the constructor runs, so these four wait for the owner's
    // Enable call.
    for (QToolButton *button : {FFilterButton, FSortButton, FProjectionButton, FNewCustomFieldButton})
        button->setEnabled(false);
    // The event is looked up at click time because the owner assigns it after construction.
    // Calling an empty std::function would throw, hence the test in each of these handlers.
    connect(FApplyButton, &QToolButton::clicked, this, [this] {
        if (OnApply)
            OnApply();
    });
    connect(FDiscardButton, &QToolButton::clicked, this, [this] {
        if (OnDiscard)
            OnDiscard();
    });
    connect(FRefreshButton, &QToolButton::clicked, this, [this] {
        if (OnRefresh)
            OnRefresh();
    });
    connect(FNewCustomFieldButton, &QToolButton::clicked, this, [this] {
        if (OnNewCustomField)
            OnNewCustomField();
    });
    // A user's click has already flipped the button.
    connect(FFilterButton, &QToolButton::clicked, this, [this] {
        if (OnToggleFilter)
            OnToggleFilter(FFilterButton);
    });
    connect(FSortButton, &QToolButton::clicked, this, [this] {
        if (OnToggleSort)
            OnToggleSort(FSortButton);
    });
    connect(FProjectionButton, &QToolButton::clicked, this, [this] {
        if (OnToggleProjection)
            OnToggleProjection(FProjectionButton);
    });
    UpdatePendingApplyStatus(QString(), false, false);
    UpdateToolBarStates(0);
}

QToolButton *TChartsInfoStatusPanel::newButton(const QString &name, const QString &text, bool checkable)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

void TChartsInfoStatusPanel::SetButtonCaption(const QString &caption)
{
    FApplyButton->setText(caption);
    FApplyButton->setToolTip(caption);
}

void TChartsInfoStatusPanel::UpdatePendingApplyStatus(const QString &message, bool toApply, bool toDiscard)
{
    const bool pending = toApply || toDiscard;
    // The message is dropped when nothing is pending, so PendingMessage() cannot return the text
    // of an earlier change.
    FPendingMessage = pending ? message : QString();
    FPendingImage->setToolTip(FPendingMessage);
    FPendingImage->setVisible(pending);
    FApplyButton->setVisible(toApply);
    // The line only separates two visible buttons. With toApply alone, the picture and Apply show,
    // while the line, Discard and refresh are hidden.
    FApplySeparator->setVisible(toApply && toDiscard);
    FDiscardButton->setVisible(toDiscard);
    FRefreshButton->setVisible(!pending);
}

bool TChartsInfoStatusPanel::IsPendingShown() const
{
    // isHidden() reports the flag set on the picture itself. isVisible() would also be false
    // whenever the panel or its window is not on screen.
    return !FPendingImage->isHidden();
}

void TChartsInfoStatusPanel::showState(QToolButton *button, bool invalid, bool applied, bool edited,
                                       const QString &errorHint, const QString &plainHint)
{
    // The first of invalid, applied, edited, plain gives the picture.
    const char *state = invalid ? "invalid" : applied ? "applied" : edited ? "edited" : "plain";
    // The state name is kept as a dynamic property on the button and no icon is set here.
    button->setProperty("stateImage", QString::fromLatin1(state));
    button->setToolTip(invalid ? errorHint : plainHint);
}

void TChartsInfoStatusPanel::UpdateToolBarStates(TChartsInfoToolBarStates states)
{
    // FStates starts at 0, so without FStatesShown the constructor's call with 0 would return here
    // and leave the buttons without a state.
    if (FStatesShown && states == FStates)
        return;
    FStates = states;
    FStatesShown = true;
    // Each masked bit becomes a bool. For example 5 is tbsInvalidFilter plus tbsAppliedFilter, and
    // the filter button then shows "invalid" with the error hint.
    showState(FFilterButton, states & tbsInvalidFilter, states & tbsAppliedFilter, states & tbsEditedFilter,
              QStringLiteral("Filter has errors"), QStringLiteral("Filter"));
    showState(FSortButton, states & tbsInvalidSort, states & tbsAppliedSort, states & tbsEditedSort,
              QStringLiteral("Sort has errors"), QStringLiteral("Sort"));
    showState(FProjectionButton, states & tbsInvalidProjection, states & tbsAppliedProjection,
              states & tbsEditedProjection, QStringLiteral("Projection has errors"), QStringLiteral("Projection"));
}

void TChartsInfoStatusPanel::EnableFilter(bool enable)
{
    // The event is tested only now. Assigning it later does not enable the button until this
    // method is called again.
    FFilterButton->setEnabled(enable && OnToggleFilter);
}

void TChartsInfoStatusPanel::EnableSort(bool enable)
{
    FSortButton->setEnabled(enable && OnToggleSort);
}

void TChartsInfoStatusPanel::EnableProjection(bool enable)
{
    FProjectionButton->setEnabled(enable && OnToggleProjection);
}

void TChartsInfoStatusPanel::EnableNewCustomField(bool enable)
{
    FNewCustomFieldButton->setEnabled(enable && OnNewCustomField);
}

void TChartsInfoStatusPanel::EnableRefresh(bool enable)
{
    FRefreshButton->setEnabled(enable);
}

void TChartsInfoStatusPanel::toggle(QToolButton *button, const TButtonEvent &event)
{
    if (!event)
        return;
    // setChecked() does not emit clicked, so the event is called by hand and runs once. The flip
    // comes first, so the handler finds the new state just as after a real click.
    button->setChecked(!button->isChecked());
    event(button);
}

void TChartsInfoStatusPanel::ToggleFilter()
{
    toggle(FFilterButton, OnToggleFilter);
}

void TChartsInfoStatusPanel::ToggleSort()
{
    toggle(FSortButton, OnToggleSort);
}

void TChartsInfoStatusPanel::ToggleProjection()
{
    toggle(FProjectionButton, OnToggleProjection);
}
