/*
 * Builds and runs a strip of controls in a header: tool toggles, pending changes, refresh, a
 * warning, the live or archive choice, presenting and focus mode. CreateInHeader makes the strip
 * and calls SetupControls, which builds the parts from left to right and clears the event fields,
 * so handlers are assigned after it. A tool shows only while its event field is set;
 * UpdateUIControlsLayout puts this into effect together with the widths, so it has to run after
 * handlers change. Tool clicks pass through toolClick, which settles the button groups before
 * raising the event, and the Show and Toggle methods take the same path.
 */
#include "ChartsInfoStatus.h"

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PngDropDownSpeedButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Localization;

namespace {

// Dynamic property that holds the name of the picture last loaded into a control; loadImage writes
// it and ImageName reads it back.
constexpr char ImageNameProperty[] = "imageName";
constexpr char GroupProperty[] = "toolGroup";
const QColor ApplyColor(65, 155, 249);
const QColor ApplyDownColor(61, 165, 221);
const QColor DarkColor(40, 40, 40);
const QColor DarkLineColor(80, 80, 80);
const QColor LineColor(217, 217, 217);

QWidget *panel(QWidget *parent, const char *name)
{
    auto *made = new QWidget(parent);
    made->setObjectName(QString::fromLatin1(name));
    // A plain child widget paints no background of its own; with this set it fills itself with the
    // palette's Window colour, which is the role colour() changes.
    made->setAutoFillBackground(true);
    return made;
}

QHBoxLayout *row(QWidget *owner, int top = 0, int bottom = 0)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, top, 0, bottom);
    layout->setSpacing(0);
    return layout;
}

void colour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
}

} // namespace

TChartsInfoStatusPanel::TChartsInfoStatusPanel(QWidget *AOwner) : QWidget(AOwner)
{
    setAutoFillBackground(true);
}

// The strip becomes the first item of the header's box layout, and a header without a layout gets
// a vertical one with no margins. The header owns the strip as its parent. SetupControls runs
// before the two Show setters so that the panels they hide exist.
TChartsInfoStatusPanel *TChartsInfoStatusPanel::CreateInHeader(QWidget *header)
{
    auto *layout = qobject_cast<QBoxLayout *>(header->layout());
    if (!layout) {
        layout = new QVBoxLayout(header);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto *strip = new TChartsInfoStatusPanel(header);
    strip->setObjectName(QStringLiteral("FInfoStatusPanel"));
    strip->SetupControls();
    layout->insertWidget(0, strip);
    strip->SetShowStatus(false);
    strip->SetShowWarning(false);
    return strip;
}

// Scales a length given for 96 DPI to the strip's own DPI, rounded to whole pixels: S(8) is 8 at
// 96 DPI and 12 at 144 DPI.
int TChartsInfoStatusPanel::S(int value) const
{
    return qRound(value * logicalDpiX() / 96.0);
}

int TChartsInfoStatusPanel::textWidth(const QWidget *control, const QString &text) const
{
    return control->fontMetrics().horizontalAdvance(text);
}

// Appends a button to the tool bar, so the order of the calls is the order on screen. Group 0
// makes a plain push button; any other number makes a checkable one. Positive groups allow one
// checked button at a time, and -1 is a toggle that affects no other. The number has to agree with
// the one tools() gives for the same button, because toolClick goes by that table.
QToolButton *TChartsInfoStatusPanel::newToolButton(const char *name, int group, bool textButton)
{
    auto *button = new QToolButton(FToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setCheckable(group != 0);
    button->setProperty(GroupProperty, group);
    button->setToolButtonStyle(textButton ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(S(16), S(16)));
    // The connection is to clicked, which setChecked does not emit, so code can change the checked
    // state of a button without raising its event.
    connect(button, &QToolButton::clicked, this, [this, button] { toolClick(button); });
    FToolBar->layout()->addWidget(button);
    return button;
}

// Creates the parts in the order they appear from left to right. The steps at the end depend on
// each other: the right padding must exist before the focus mode part, which is inserted next to
// it, and the focus mode button must exist before UpdateImage loads its picture.
void TChartsInfoStatusPanel::SetupControls()
{
    auto *strip = row(this);
    FLeftPaddingPanel = panel(this, "LeftPaddingPanel");
    FLeftPaddingPanel->setFixedWidth(S(8));
    strip->addWidget(FLeftPaddingPanel);
    BuildToolBar(strip);
    BuildSeparator(strip);
    BuildPendingPanel(strip);
    BuildRefreshPanel(strip);
    BuildWarningPanel(strip);
    BuildStatusPanel(strip);
    BuildPresentPanel(strip);

    FRightPaddingPanel = panel(this, "RightPaddingPanel");
    FRightPaddingPanel->setFixedWidth(S(8));
    strip->addWidget(FRightPaddingPanel);

    // Set before the update calls below, which return at once while it is false.
    FSetUp = true;
    for (TNotifyEvent *event : {&OnApply, &OnDiscard, &OnRefresh, &OnPresent, &OnFocusMode, &OnSetLive,
                                &OnSetArchive, &OnToggleFilter, &OnToggleDataFilter, &OnToggleDisplayFilter,
                                &OnToggleSort, &OnToggleProjection, &OnDropDownNewCustomField, &OnToggleObjectList,
                                &OnToggleAddChart, &OnToggleAddLabel, &OnToggleAddImage, &OnToggleAddShape,
                                &OnToggleAddTileLayer})
        *event = nullptr;
    // With the second field false, the first UpdateToolBarStates loads the pictures even when the
    // states are 0, the value already stored here.
    FToolBarStates = 0;
    FToolBarStatesSet = false;
    UpdateFocusModeButtonState(false);
    SetLocalization();
    UpdateImage();
}

// The tool bar: the filter, sort and projection toggles, the new custom field and
// object list buttons, then past a separator the buttons that add objects.
void TChartsInfoStatusPanel::BuildToolBar(QHBoxLayout *strip)
{
    FToolBar = panel(this, "ToolBar");
    row(FToolBar, S(3), S(3));
    strip->addWidget(FToolBar);
    FToggleFilterButton = newToolButton("ToggleFilterButton", 1, true);
    FToggleDataFilterButton = newToolButton("ToggleDataFilterButton", 1, true);
    FToggleDisplayFilterButton = newToolButton("ToggleDisplayFilterButton", 1, true);
    FToggleSortButton = newToolButton("ToggleSortButton", 1, true);
    FToggleProjectionButton = newToolButton("ToggleProjectionButton", 1, true);
    FNewCustomFieldButton = newToolButton("NewCustomFieldButton", 0, true);
    FToggleObjectListButton = newToolButton("ToggleObjectListButton", -1, false);
    FToolBarSeparator = panel(FToolBar, "ToolBarSeparator");
    FToolBarSeparator->setEnabled(false);
    FToolBarSeparator->setFixedWidth(1);
    colour(FToolBarSeparator, LineColor);
    // The two spacings and the 1 pixel line are added up again in UpdateUIControlsLayout, where
    // the bar gets its fixed width; a change here needs the same change there.
    static_cast<QHBoxLayout *>(FToolBar->layout())->addSpacing(S(6)); // 1 pixel right of the object list + margin
    FToolBar->layout()->addWidget(FToolBarSeparator);
    static_cast<QHBoxLayout *>(FToolBar->layout())->addSpacing(S(7));
    FToggleAddChartButton = newToolButton("ToggleAddChartButton", 2, true);
    FToggleAddTileLayerButton = newToolButton("ToggleAddTileLayerButton", 2, true);
    FToggleAddLabelButton = newToolButton("ToggleAddLabelButton", 2, true);
    FToggleAddImageButton = newToolButton("ToggleAddImageButton", 0, true);
    FToggleAddShapeButton = newToolButton("ToggleAddShapeButton", 3, true);
}

// The separator line between the tool bar and the status parts.
void TChartsInfoStatusPanel::BuildSeparator(QHBoxLayout *strip)
{
    FSeparator = panel(this, "Separator");
    auto *separatorRow = row(FSeparator, S(4), S(4));
    separatorRow->addSpacing(S(5));
    auto *line = panel(FSeparator, "SeparatorLine");
    line->setEnabled(false);
    line->setFixedWidth(1);
    colour(line, LineColor);
    separatorRow->addWidget(line);
    separatorRow->addSpacing(S(7));
    // The sum of the two spacings and the line, 13 pixels at 96 DPI.
    FSeparator->setFixedWidth(S(5) + S(7) + 1);
    strip->addWidget(FSeparator);
}

// The pending changes: their picture and the Apply and Discard buttons.
void TChartsInfoStatusPanel::BuildPendingPanel(QHBoxLayout *strip)
{
    FPendingPanel = panel(this, "PendingPanel");
    auto *pendingRow = row(FPendingPanel);
    FPendingImage = new QLabel(FPendingPanel);
    FPendingImage->setObjectName(QStringLiteral("PendingImage"));
    FPendingImage->setFixedSize(S(21), S(16));
    pendingRow->addWidget(FPendingImage);
    FButtonPanel = panel(FPendingPanel, "ButtonPanel");
    auto *buttonRow = row(FButtonPanel, S(5), S(5));
    // Makes a filled button for the pending part. The colours come from a style sheet, so a
    // palette change does not recolour its background.
    const auto colourButton = [this](const char *name) {
        auto *button = new QToolButton(FButtonPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(false);
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border: none; }"
                                             "QToolButton:pressed { background: %2; }")
                                  .arg(ApplyColor.name(), ApplyDownColor.name()));
        // Which button this is gets decided at the click, because FApplyButton is assigned only
        // after this lambda has returned. The handler is read at the click too, so it may be
        // assigned or replaced later. It receives the strip as sender, not the button.
        connect(button, &QToolButton::clicked, this, [this, button] {
            const TNotifyEvent &event = button == FApplyButton ? OnApply : OnDiscard;
            if (event)
                event(this);
        });
        return button;
    };
    FApplyButton = colourButton("ApplyButton");
    FButtonSeparator = panel(FButtonPanel, "ButtonSeparator");
    FButtonSeparator->setFixedWidth(S(5));
    FDiscardButton = colourButton("DiscardButton");
    buttonRow->addWidget(FApplyButton);
    buttonRow->addWidget(FButtonSeparator);
    buttonRow->addWidget(FDiscardButton);
    pendingRow->addWidget(FButtonPanel);
    strip->addWidget(FPendingPanel);
}

void TChartsInfoStatusPanel::BuildRefreshPanel(QHBoxLayout *strip)
{
    FRefreshPanel = panel(this, "RefreshPanel");
    FRefreshButton = new TPngDropDownSpeedButton(FRefreshPanel);
    FRefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    FRefreshButton->setAutoRaise(true);
    FRefreshButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Shares toolClick with the tool buttons but is not in the tools() table, so it belongs to no
    // group and its event gets the strip as sender.
    connect(FRefreshButton, &QToolButton::clicked, this, [this] { toolClick(FRefreshButton); });
    row(FRefreshPanel, S(3), S(3))->addWidget(FRefreshButton);
    strip->addWidget(FRefreshPanel);
}

// The warning, hidden until there is one, with the stretch after it.
void TChartsInfoStatusPanel::BuildWarningPanel(QHBoxLayout *strip)
{
    FWarningPanel = panel(this, "WarningPanel");
    auto *warningRow = row(FWarningPanel);
    warningRow->setSpacing(S(4));
    FWarningImage = new QLabel(FWarningPanel);
    FWarningImage->setObjectName(QStringLiteral("WarningImage"));
    FWarningImage->setFixedSize(S(16), S(16));
    FWarningLabel = new QLabel(FWarningPanel);
    FWarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    FWarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warningRow->addWidget(FWarningImage);
    warningRow->addWidget(FWarningLabel);
    warningRow->addSpacing(S(4));
    FWarningPanel->setVisible(false);
    strip->addSpacing(S(8));
    strip->addWidget(FWarningPanel);
    // The stretch takes the spare width: what was added before it stays at the left, and the
    // status, present and focus mode parts move to the right edge.
    strip->addStretch(1);
}

// The live and archive choice.
void TChartsInfoStatusPanel::BuildStatusPanel(QHBoxLayout *strip)
{
    FStatusPanel = panel(this, "StatusPanel");
    auto *statusRow = row(FStatusPanel);
    statusRow->addSpacing(S(10));
    FLiveButton = new QRadioButton(FStatusPanel);
    FLiveButton->setObjectName(QStringLiteral("LiveButton"));
    FArchiveButton = new QRadioButton(FStatusPanel);
    FArchiveButton->setObjectName(QStringLiteral("ArchiveButton"));
    statusRow->addWidget(FLiveButton);
    statusRow->addSpacing(S(30));
    statusRow->addWidget(FArchiveButton);
    statusRow->addSpacing(S(10));
    // Radio buttons with the same parent exclude each other in Qt, so no code here unchecks the
    // other one. A click on the button that is already chosen still emits clicked and raises its
    // event again.
    for (QRadioButton *radio : {FLiveButton, FArchiveButton})
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            const TNotifyEvent &event = radio == FLiveButton ? OnSetLive : OnSetArchive;
            if (event)
                event(this);
        });
    // FShowStatus may have been set before the panel existed; SetShowStatus then only stored the
    // value, and it takes effect here.
    FStatusPanel->setVisible(FShowStatus);
    strip->addWidget(FStatusPanel);
}

// Whether this part is seen is decided in UpdateUIControlsLayout, by OnPresent being assigned.
void TChartsInfoStatusPanel::BuildPresentPanel(QHBoxLayout *strip)
{
    FPresentPanel = panel(this, "PresentPanel");
    FPresentButton = new QToolButton(FPresentPanel);
    FPresentButton->setObjectName(QStringLiteral("PresentButton"));
    FPresentButton->setAutoRaise(true);
    FPresentButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(FPresentButton, &QToolButton::clicked, this, [this] { toolClick(FPresentButton); });
    row(FPresentPanel, S(3), S(3))->addWidget(FPresentButton);
    strip->addWidget(FPresentPanel);
}

// Writes the captions again in the current language, so it can be called after a change of
// language. It also puts back the standard Apply and Refresh captions, and a caller that set its
// own through SetApplyCaption or SetRefreshCaption has to set them again afterwards. The focus
// mode button gets its texts in UpdateFocusModeButtonState instead.
void TChartsInfoStatusPanel::SetLocalization()
{
    if (!FSetUp)
        return;
    const std::pair<QAbstractButton *, QString> captions[] = {
        {FApplyButton, rsChartStripApply},
        {FDiscardButton, rsChartStripDiscard},
        {FRefreshButton, rsChartStripRefreshData},
        {FPresentButton, rsChartStripPresent},
        {FToggleFilterButton, rsDSDFilter},
        {FToggleDataFilterButton, rsChartStripDataFilter},
        {FToggleDisplayFilterButton, rsChartStripDisplayFilter},
        {FToggleSortButton, rsChartStripSort},
        {FToggleProjectionButton, rsDSDProjection},
        {FNewCustomFieldButton, rsDSDNewCustomField},
        {FToggleAddChartButton, rsAddChart},
        {FToggleAddLabelButton, rsChartStripAddText},
        {FToggleAddImageButton, rsAddImage},
        {FToggleAddShapeButton, rsAddShape},
        {FToggleAddTileLayerButton, rsAddTileLayer},
        {FLiveButton, rsChartsLive},
        {FArchiveButton, rsChartsArchive},
    };
    for (const auto &[button, caption] : captions) {
        button->setText(caption);
        button->setToolTip(caption);
    }
    FRefreshButton->SetCaption(rsChartStripRefreshData);
    FToggleObjectListButton->setToolTip(rsChartStripObjectList);
    FWarningLabel->setText(rsChartStripEditingDisabled);
    // Button widths are fixed and measured from the texts, so new captions need a new layout pass.
    UpdateUIControlsLayout();
}

// Uses the button without testing FSetUp, so SetupControls has to come first; the same holds for
// SetRefreshCaption.
void TChartsInfoStatusPanel::SetApplyCaption(const QString &caption)
{
    FApplyButton->setText(caption);
    FApplyButton->setToolTip(caption);
    UpdateUIControlsLayout();
}

void TChartsInfoStatusPanel::SetRefreshCaption(const QString &caption)
{
    FRefreshButton->SetCaption(caption);
    FRefreshButton->setToolTip(caption);
    UpdateUIControlsLayout();
}

// The table that ties each tool button to its event field and its group. It stores pointers to the
// members rather than copies of the handlers, so a reader finds the handler that is assigned at
// that moment. Group 1 holds the filter, sort and projection toggles, group 2 the chart, tile
// layer and text buttons, and group 3 the shape button alone. A new tool needs a row here as well
// as a newToolButton call, or its clicks do nothing.
QList<TChartsInfoStatusPanel::TTool> TChartsInfoStatusPanel::tools() const
{
    using P = TChartsInfoStatusPanel;
    return {{FToggleFilterButton, &P::OnToggleFilter, 1},
            {FToggleDataFilterButton, &P::OnToggleDataFilter, 1},
            {FToggleDisplayFilterButton, &P::OnToggleDisplayFilter, 1},
            {FToggleSortButton, &P::OnToggleSort, 1},
            {FToggleProjectionButton, &P::OnToggleProjection, 1},
            {FNewCustomFieldButton, &P::OnDropDownNewCustomField, 0},
            {FToggleObjectListButton, &P::OnToggleObjectList, -1},
            {FToggleAddChartButton, &P::OnToggleAddChart, 2},
            {FToggleAddTileLayerButton, &P::OnToggleAddTileLayer, 2},
            {FToggleAddLabelButton, &P::OnToggleAddLabel, 2},
            {FToggleAddImageButton, &P::OnToggleAddImage, 0},
            {FToggleAddShapeButton, &P::OnToggleAddShape, 3}};
}

// Raises the event of a clicked button. Refresh, Present and focus mode pass the strip as sender,
// while the tools pass the button itself, from which a handler can read the new checked state. An
// event without a handler is skipped.
void TChartsInfoStatusPanel::toolClick(QToolButton *button)
{
    if (button == FRefreshButton || button == FPresentButton || button == FFocusModeButton) {
        const TNotifyEvent &event =
            button == FRefreshButton ? OnRefresh : button == FPresentButton ? OnPresent : OnFocusMode;
        if (event)
            event(this);
        return;
    }
    const QList<TTool> all = tools();
    for (const TTool &tool : all) {
        // With Sort down, a click on Filter finds Filter checked and lifts Sort, which raises no
        // event for Sort; only OnToggleFilter is called, after the group is settled. A second
        // click on Filter finds it unchecked, lifts nothing and leaves the whole group up.
        if (tool.button != button)
            continue;
        // The buttons of one group act as radio buttons that may all be up.
        if (tool.group > 0 && button->isChecked())
            for (const TTool &other : all)
                if (other.group == tool.group && other.button != button)
                    other.button->setChecked(false);
        if (const TNotifyEvent &event = this->*tool.event)
            event(button);
        return;
    }
}

// Works out again which parts are seen and how wide they are, from the handlers, texts, icons and
// fonts of the moment. It has no memory of earlier passes, so it can be called at any time and as
// often as needed once the strip is set up.
void TChartsInfoStatusPanel::UpdateUIControlsLayout()
{
    if (!FSetUp)
        return;
    int toolBarWidth = 0;
    bool anyTool = false;
    for (const TTool &tool : tools()) {
        const bool assigned = bool(this->*tool.event);
        tool.button->setVisible(assigned);
        // The object list button shows only its picture and has a fixed width. It does not count
        // towards anyTool, so a strip whose only tool is the object list keeps the whole tool bar
        // hidden.
        if (tool.button == FToggleObjectListButton) {
            tool.button->setFixedWidth(S(24));
        } else {
            // The comparison counts as 1 or 0, so the icon width is added only when there is an
            // icon. At 96 DPI a 16 pixel icon and a 40 pixel text give 16 + 40 + 20 = 76, and 60
            // without the icon.
            tool.button->setFixedWidth(tool.button->iconSize().width() * !tool.button->icon().isNull() +
                                       textWidth(tool.button, tool.button->text()) + S(20));
            anyTool = anyTool || assigned;
        }
        // setFixedWidth resizes the button at once, so width() already gives the new value. Tools
        // without a handler are hidden and add nothing.
        if (assigned)
            toolBarWidth += tool.button->width();
    }
    const bool anyAdd = OnToggleAddChart || OnToggleAddLabel || OnToggleAddImage || OnToggleAddShape ||
                        OnToggleAddTileLayer;
    // The line divides the object list from the buttons that add objects, so it needs both sides.
    const bool toolSeparator = OnToggleObjectList && anyAdd;
    FToolBarSeparator->setVisible(toolSeparator);
    if (toolSeparator)
        toolBarWidth += 1 + S(6) + S(7);
    FToolBar->setFixedWidth(toolBarWidth);
    FToolBar->setVisible(anyTool);
    FSeparator->setVisible(anyTool);

    FApplyButton->setFixedWidth(textWidth(FApplyButton, FApplyButton->text()) + S(20));
    FDiscardButton->setFixedWidth(textWidth(FDiscardButton, FDiscardButton->text()) + S(20));
    // The drop-down arrow takes room of its own, on top of the picture and the margin.
    FRefreshButton->setFixedWidth(textWidth(FRefreshButton, FRefreshButton->text()) +
                                  (FRefreshButton->icon().isNull() ? 0 : S(16)) + S(20) +
                                  (FRefreshButton->ShowDownArrow() ? S(16) : 0));
    FPresentButton->setFixedWidth(textWidth(FPresentButton, FPresentButton->text()) +
                                  (FPresentButton->icon().isNull() ? 0 : S(16)) + S(20));
    FPresentPanel->setVisible(bool(OnPresent));
    if (FFocusModePanel)
        FFocusModePanel->setVisible(bool(OnFocusMode));
    // Refresh gives way while changes are pending, the same rule UpdatePendingApplyStatus applies;
    // without it a resize would bring the button back.
    FRefreshPanel->setVisible(OnRefresh && !IsPendingShown());
    for (QRadioButton *radio : {FLiveButton, FArchiveButton})
        radio->setFixedWidth(S(17) + textWidth(radio, radio->text()));
}

// Gives the room the live and archive choice asks for, with S(8) on each side of it. The height is
// the first output and the width the second. Without a status panel only the side margins remain
// and the height is 0.
void TChartsInfoStatusPanel::getModePanelSize(int &height, int &width) const
{
    width = S(8) + (FStatusPanel ? FStatusPanel->sizeHint().width() : 0) + S(8);
    height = FStatusPanel ? FStatusPanel->sizeHint().height() : 0;
}

// The pending part also depends on this value but is not updated here; it follows at the next
// UpdatePendingApplyStatus.
void TChartsInfoStatusPanel::SetShowStatus(bool Value)
{
    if (Value == FShowStatus)
        return;
    FShowStatus = Value;
    if (FStatusPanel)
        FStatusPanel->setVisible(Value);
}

void TChartsInfoStatusPanel::SetShowWarning(bool Value)
{
    if (Value == FShowWarning)
        return;
    FShowWarning = Value;
    if (FWarningPanel)
        FWarningPanel->setVisible(Value);
}

bool TChartsInfoStatusPanel::IsPendingShown() const
{
    // isHidden tells whether the picture itself was hidden. isVisible would also be false while
    // the strip or its window is not on screen, and pending changes would then seem to be gone.
    return FPendingImage && !FPendingImage->isHidden();
}

// Shows Apply, Discard or both, with the gap between them only when both are there. While anything
// is pending, Refresh is hidden and the live and archive choice is disabled. Painting is held back
// during the changes, so the steps in between are not seen.
void TChartsInfoStatusPanel::UpdatePendingApplyStatus(const QString &PendingMessage, bool HasPendingChangesToApply,
                                                      bool HasPendingChangesToDiscard)
{
    if (!FSetUp)
        return;
    setUpdatesEnabled(false);
    const bool pending = HasPendingChangesToApply || HasPendingChangesToDiscard;
    FPendingMessage = pending ? PendingMessage : QString();
    // This picture's own state is the record IsPendingShown reads. It is set even when the panel
    // around it stays hidden because the live and archive choice is shown, so Refresh remains
    // hidden in that case too.
    FPendingImage->setVisible(pending);
    FPendingImage->setToolTip(PendingMessage);
    FPendingPanel->setVisible(pending && !FShowStatus);
    FApplyButton->setVisible(HasPendingChangesToApply);
    FButtonSeparator->setVisible(HasPendingChangesToApply && HasPendingChangesToDiscard);
    FDiscardButton->setVisible(HasPendingChangesToDiscard);
    FRefreshPanel->setVisible(OnRefresh && !pending);
    FRefreshButton->setVisible(!pending);
    FLiveButton->setEnabled(!pending);
    FArchiveButton->setEnabled(!pending);
    setUpdatesEnabled(true);
    update();
}

// Picks the picture of one tool from its three state bits. An error outranks applied, and applied
// outranks edited: a sort with both the applied and the edited bit gets SORT_APPLIED, and one with
// no bit gets plain SORT. The error hint stays on the button only as long as the error bit is set.
void TChartsInfoStatusPanel::showToolState(QToolButton *button, const char *baseName, quint16 invalid,
                                           quint16 applied, quint16 edited, const QString &errorHint,
                                           TChartsInfoToolBarStates states)
{
    QString name = QString::fromLatin1(baseName);
    button->setToolTip(QString());
    if (states & invalid) {
        name += QStringLiteral("_ERROR");
        button->setToolTip(errorHint);
    } else if (states & applied) {
        name += QStringLiteral("_APPLIED");
    } else if (states & edited) {
        name += QStringLiteral("_EDITED");
    }
    loadImage(button, name);
}

void TChartsInfoStatusPanel::UpdateToolBarStates(TChartsInfoToolBarStates ToolBarStates)
{
    // Equal states are skipped only once some have been shown; the extra flag tells a shown 0 from
    // the starting 0.
    if (!FSetUp || (FToolBarStatesSet && ToolBarStates == FToolBarStates))
        return;
    setUpdatesEnabled(false);
    const QString filterErrors = rsChartStripFilterHasErrors;
    showToolState(FToggleFilterButton, "TABLE_FILTER", tbsInvalidFilter, tbsAppliedFilter, tbsEditedFilter,
                  filterErrors, ToolBarStates);
    showToolState(FToggleDataFilterButton, "DATA_FILTER", tbsInvalidDataFilter, tbsAppliedDataFilter,
                  tbsEditedDataFilter, filterErrors, ToolBarStates);
    showToolState(FToggleDisplayFilterButton, "DISPLAY_FILTER", tbsInvalidDisplayFilter, tbsAppliedDisplayFilter,
                  tbsEditedDisplayFilter, filterErrors, ToolBarStates);
    showToolState(FToggleSortButton, "SORT", tbsInvalidSort, tbsAppliedSort, tbsEditedSort,
                  rsChartStripSortHasErrors, ToolBarStates);
    showToolState(FToggleProjectionButton, "PROJECTION", tbsInvalidProjection, tbsAppliedProjection,
                  tbsEditedProjection, rsChartStripProjectionHasErrors, ToolBarStates);
    setUpdatesEnabled(true);
    update();
    FToolBarStates = ToolBarStates;
    FToolBarStatesSet = true;
}

// Needs SetShowStatus(true) before it, since the call is dropped while the choice is hidden. Both
// handlers are taken out while the buttons change and put back afterwards, so showing a state
// cannot start a switch to it.
void TChartsInfoStatusPanel::UpdateLiveArchiveStatus(bool IsLive)
{
    if (!FSetUp || !FShowStatus)
        return;
    const TNotifyEvent live = std::exchange(OnSetLive, nullptr);
    const TNotifyEvent archive = std::exchange(OnSetArchive, nullptr);
    // When Live is checked and IsLive is false, this call changes nothing, because Qt does not
    // uncheck the chosen button of an exclusive set; checking Archive on the next line then moves
    // the choice.
    FLiveButton->setChecked(IsLive);
    FArchiveButton->setChecked(!IsLive);
    OnSetLive = live;
    OnSetArchive = archive;
}

// Empty for a null control and for one that never had a picture loaded through loadImage.
QString TChartsInfoStatusPanel::ImageName(const QWidget *control)
{
    return control ? control->property(ImageNameProperty).toString() : QString();
}

void TChartsInfoStatusPanel::loadImage(QWidget *control, const QString &name)
{
    control->setProperty(ImageNameProperty, name);
    TImageLoadFunctions::LoadImageFromResourceName(this, control, name, false, true);
}

// Loads every picture of the strip again. The filter, sort and projection buttons go through
// UpdateToolBarStates, as their pictures depend on the states, and the rest come from the table
// below.
void TChartsInfoStatusPanel::UpdateImage()
{
    if (!FSetUp)
        return;
    const bool shown = FToolBarStatesSet;
    // Clearing the flag gets UpdateToolBarStates past its test for equal states, which would
    // otherwise skip the reload. If no states had been shown yet, the plain pictures of state 0
    // are loaded.
    FToolBarStatesSet = false;
    const TChartsInfoToolBarStates states = FToolBarStates;
    FToolBarStates = shown ? states : 0;
    UpdateToolBarStates(FToolBarStates);
    const std::pair<QWidget *, const char *> pictures[] = {
        {FNewCustomFieldButton, "CHARTS_CUSTOMIZED_FIELD"},
        {FToggleObjectListButton, "OBJECT_LIST"},
        {FToggleAddChartButton, "ADD_CHART"},
        {FToggleAddLabelButton, "ADD_LABEL"},
        {FToggleAddImageButton, "ADD_IMAGE"},
        {FToggleAddShapeButton, "ADD_SHAPE"},
        {FToggleAddTileLayerButton, "ADD_TILE_LAYER"},
        {FPendingImage, "CHARTS_PENDING_CHANGES"},
        {FRefreshButton, "REFRESH_GREY"},
        {FWarningImage, "CHARTS_INFORMATION"},
        {FPresentButton, "CHARTS_PRESENT"},
        {FFocusModeButton, FIsFocus ? "FOCUS_MODE_EXIT" : "FOCUS_MODE"},
    };
    for (const auto &[control, name] : pictures)
        loadImage(control, QString::fromLatin1(name));
    // An icon that has appeared or gone changes the width of its button.
    UpdateUIControlsLayout();
}

// Colours the strip for dark mode and does nothing in light mode, so it does not undo an earlier
// dark colouring.
void TChartsInfoStatusPanel::ApplyTheme()
{
    if (!FSetUp || !AppDarkMode())
        return;
    colour(this, DarkColor);
    for (QWidget *part : {FLeftPaddingPanel, FToolBar, FSeparator, FPendingPanel, FButtonPanel, FButtonSeparator,
                          FRefreshPanel, FWarningPanel, FStatusPanel, FPresentPanel, FFocusModePanel,
                          FRightPaddingPanel})
        if (part)
            colour(part, DarkColor);
    colour(FToolBarSeparator, DarkLineColor);
    // The line has no field of its own and is found by the object name BuildSeparator gave it; the
    // two names must stay equal.
    if (QWidget *line = FSeparator->findChild<QWidget *>(QStringLiteral("SeparatorLine")))
        colour(line, DarkLineColor);
    // The focus mode button is absent here because UpdateFocusModeButtonState themes it each time
    // it makes it.
    for (QWidget *buttons : {FToolBar, FRefreshPanel, FPresentPanel})
        ApplyThemeToControl(buttons, true);
}

void TChartsInfoStatusPanel::UpdateFocusModeButtonState(bool AIsFocus)
{
    if (!FSetUp)
        return;
    FIsFocus = AIsFocus;
    // The part is made anew: a new panel just left of the right padding.
    QWidget *old = FFocusModePanel;
    auto *made = panel(this, "FocusModePanel");
    auto *strip = static_cast<QHBoxLayout *>(layout());
    // The place is looked up from the right padding, so the new panel lands there whether or not
    // an old one is still in the layout.
    strip->insertWidget(strip->indexOf(FRightPaddingPanel), made);
    if (FFocusModeButton) {
        // The old button is released from the image loader while it still exists, and the field is
        // cleared so that it does not point to a button about to be deleted.
        TImageLoadFunctions::UnbindImageFromControl(this, FFocusModeButton);
        FFocusModeButton = nullptr;
    }
    // The old button may be the one whose click got here.
    if (old) {
        // Taking the panel out of its parent also removes it from the strip's layout at once. The
        // deletion itself waits for the event loop, when the old button's click handler has
        // returned.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    FFocusModePanel = made;
    FFocusModeButton = new QToolButton(made);
    FFocusModeButton->setObjectName(QStringLiteral("FocusModeButton"));
    FFocusModeButton->setAutoRaise(true);
    FFocusModeButton->setFixedWidth(S(24));
    connect(FFocusModeButton, &QToolButton::clicked, this, [this] { toolClick(FFocusModeButton); });
    auto *focusRow = row(made, S(3), S(3));
    focusRow->addSpacing(S(5));
    focusRow->addWidget(FFocusModeButton);
    loadImage(FFocusModeButton, QString::fromLatin1(AIsFocus ? "FOCUS_MODE_EXIT" : "FOCUS_MODE"));
    const QString hint = AIsFocus ? rsChartStripExitFocusMode : rsChartStripEnterFocusMode;
    FFocusModeButton->setText(hint);
    // The button shows only its picture, so the hint is where the user reads what it does and
    // which key does the same.
    FFocusModeButton->setToolTip(hint + QStringLiteral(" (F11)"));
    FFocusModeButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const bool dark = AppDarkMode();
    colour(made, dark ? DarkColor : palette().color(QPalette::Base));
    if (dark)
        ApplyThemeToControl(made, true);
    // During SetupControls the event field has just been cleared, so the part starts hidden and
    // appears with the first layout pass after OnFocusMode is assigned.
    made->setVisible(bool(OnFocusMode));
}

// A tool without a handler is hidden, and its enabled state is left alone.
void TChartsInfoStatusPanel::enable(QToolButton *button, const TNotifyEvent &event, bool enable)
{
    if (event)
        button->setEnabled(enable);
}

void TChartsInfoStatusPanel::EnableFilter(bool e) { enable(FToggleFilterButton, OnToggleFilter, e); }
void TChartsInfoStatusPanel::EnableDataFilter(bool e) { enable(FToggleDataFilterButton, OnToggleDataFilter, e); }
void TChartsInfoStatusPanel::EnableDisplayFilter(bool e)
{
    enable(FToggleDisplayFilterButton, OnToggleDisplayFilter, e);
}
void TChartsInfoStatusPanel::EnableSort(bool e) { enable(FToggleSortButton, OnToggleSort, e); }
void TChartsInfoStatusPanel::EnableProjection(bool e) { enable(FToggleProjectionButton, OnToggleProjection, e); }
void TChartsInfoStatusPanel::EnableNewCustomField(bool e)
{
    enable(FNewCustomFieldButton, OnDropDownNewCustomField, e);
}
// Unlike the tools above, this goes by the button and not by OnRefresh, so the state is also set
// while no handler is assigned.
void TChartsInfoStatusPanel::EnableRefresh(bool e)
{
    if (FRefreshButton)
        FRefreshButton->setEnabled(e);
}

// Does in code what a click of the user does: the button flips, its group is settled and the
// handler runs. A tool without a handler does not even flip.
void TChartsInfoStatusPanel::toggle(QToolButton *button, const TNotifyEvent &event)
{
    if (!event)
        return;
    // Flip first, then the click of the now unchecked-able button raises
    // the event with the button as sender.
    button->setChecked(!button->isChecked());
    toolClick(button);
}

// Brings a tool to a wanted state and raises the event only if that is a change. A handler may
// therefore call it with the state already reached without being called again. ShowSort(true) with
// Filter down checks Sort, lifts Filter and raises OnToggleSort alone.
void TChartsInfoStatusPanel::show(QToolButton *button, const TNotifyEvent &event, bool show)
{
    if (event && button->isChecked() != show)
        toggle(button, event);
}

void TChartsInfoStatusPanel::ShowFilter(bool s) { show(FToggleFilterButton, OnToggleFilter, s); }
void TChartsInfoStatusPanel::ShowDataFilter(bool s) { show(FToggleDataFilterButton, OnToggleDataFilter, s); }
void TChartsInfoStatusPanel::ShowDisplayFilter(bool s)
{
    show(FToggleDisplayFilterButton, OnToggleDisplayFilter, s);
}
void TChartsInfoStatusPanel::ShowSort(bool s) { show(FToggleSortButton, OnToggleSort, s); }
void TChartsInfoStatusPanel::ShowProjection(bool s) { show(FToggleProjectionButton, OnToggleProjection, s); }
void TChartsInfoStatusPanel::ShowObjectList(bool s) { show(FToggleObjectListButton, OnToggleObjectList, s); }
void TChartsInfoStatusPanel::ToggleFilter() { toggle(FToggleFilterButton, OnToggleFilter); }
void TChartsInfoStatusPanel::ToggleDataFilter() { toggle(FToggleDataFilterButton, OnToggleDataFilter); }
void TChartsInfoStatusPanel::ToggleDisplayFilter() { toggle(FToggleDisplayFilterButton, OnToggleDisplayFilter); }
void TChartsInfoStatusPanel::ToggleSort() { toggle(FToggleSortButton, OnToggleSort); }
void TChartsInfoStatusPanel::ToggleProjection() { toggle(FToggleProjectionButton, OnToggleProjection); }
void TChartsInfoStatusPanel::ToggleObjectList() { toggle(FToggleObjectListButton, OnToggleObjectList); }
void TChartsInfoStatusPanel::ToggleAddChart() { toggle(FToggleAddChartButton, OnToggleAddChart); }

// None of the widths set in this pass is taken from the strip's own width, so repeating it at each
// new size gives the same values and the resizing settles.
void TChartsInfoStatusPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateUIControlsLayout();
}

void TChartsInfoStatusPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The fixed widths were measured with the old font and could cut off the texts in the new one.
    if (event->type() == QEvent::FontChange)
        UpdateUIControlsLayout();
}
