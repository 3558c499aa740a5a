/*
 * Wraps the filter list in a frame with a title bar, move and apply buttons and, as a second mode,
 * a text editor for the same filter as script. The constructor builds the widgets once; the owner
 * then sets handlers and options, calls PrepareShow to bind a filters handle and load it, and
 * SetupControls to measure and place things. Edits in the list or the editor raise one shared
 * pending flag, which drives the apply buttons. Apply saves the list to its handle, calls the
 * owner and clears the flag. Much of the rest passes straight through to the list, which holds the
 * filter mode, the connection type and the name lists.
 */
#include "FilterNestedListFrame.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMSchema.h"
#include "CONotificationCenter.h"
#include "CodePage.h"
#include "DarkTheme.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "PasswordPrompt.h"
#include "RuntimeLibrary.h"
#include "ScaledFont.h"
#include "SortEditorFrame.h"
#include "UIRoutines.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

using namespace libkorInterface;

namespace {

// The hint texts for an empty editor. ToggleEditMode picks this one for MongoDB connections and
// the other for the rest.
const char *const MongoPlaceholder =
    "{\r\n    $and: [{\r\n        <Field>: <Value>\r\n    }, {\r\n        <Field>: <Value>\r\n    }]\r\n}";
const char *const SqlPlaceholder = "<Field> = <Value> AND\r\n<Field> = <Value>";

// Read from the options at each call and not cached, so later calls follow a changed theme.
bool isDarkTheme() { return ZelmoraOptions.ZelmoraTheme == themeDark; }

QToolButton *newSpeedButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    return button;
}

// Setting a style sheet replaces the one the button had. QColor::name gives the #rrggbb form that
// style sheets read.
void setColourButtonColour(QPushButton *button, TColor colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; }")
                              .arg(ColorToQColor(colour).name()));
}

} // namespace

// The order matters. BuildBars makes the panels that BuildApplyAndCollapse puts its buttons in,
// ConnectButtons needs the list and the editor, and BuildTextMenu fills a menu from BuildBars with
// entries that act on the editor. LayoutFrame touches nearly everything and so comes last.
TFilterNestedListFrame::TFilterNestedListFrame(QWidget *AOwner) : QWidget(AOwner)
{
    // The widget is still hidden, so Qt holds the resize event back until the first show.
    // LayoutFrame therefore doesn't run through resizeEvent before the children exist.
    resize(320, 240);
    BuildBars();
    BuildList();
    BuildApplyAndCollapse();
    BuildTextEditor();
    ConnectButtons();
    BuildTextMenu();

    // 8.
    ApplyTexts();
    LayoutFrame();
}

// The bars: the top bar (collapse, title, moves, edit mode) and the bottom bar (moves, apply).
void TFilterNestedListFrame::BuildBars()
{
    FPanelTop = new QWidget(this);
    // Stays hidden until EnableFilterTitle, which also chooses between the collapse button and the
    // plain title.
    FPanelTop->hide();
    FPanelCollapse = new QWidget(FPanelTop);
    FPanelFilterTitle = new QWidget(FPanelTop);
    FlaFilterTitle = new QLabel(FPanelFilterTitle);
    FPanelFilterUpDown = new QWidget(FPanelTop);
    FbtTopMoveUp = newSpeedButton(FPanelFilterUpDown);
    FbtTopMoveDown = newSpeedButton(FPanelFilterUpDown);
    FPanelToggleEditMode = new QWidget(FPanelTop);
    FrbBuilderMode = new QRadioButton(FPanelToggleEditMode);
    FrbTextMode = new QRadioButton(FPanelToggleEditMode);
    // The two radio buttons share a parent, so Qt keeps them exclusive. IsTextMode reads them
    // directly: they are the record of the current mode.
    FrbBuilderMode->setChecked(true);

    FPanelBottom = new QWidget(this);
    FbtMoveUp = newSpeedButton(FPanelBottom);
    FbtMoveDown = newSpeedButton(FPanelBottom);
    FPanelApply = new QWidget(FPanelBottom);
    // Hidden until an apply handler is set; UpdateApplyControls decides from then on.
    FPanelApply->hide();
    FbtApply = newSpeedButton(FPanelApply);
    FbtApply->setEnabled(false);
    FbtApply->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FPanelCriteriaEdited = new QWidget(FPanelApply);
    FlaCriteriaEdited = new QLabel(FPanelCriteriaEdited);
    FlaCriteriaEdited->setAlignment(Qt::AlignCenter);

    FPopupMenuFilterText = new QMenu(this);
}

// 2. The list, whose questions go on to the frame's own handlers.
void TFilterNestedListFrame::BuildList()
{
    FFilterNestedList = new TFilterNestedList(this);
    FFilterNestedList->SetParentFrame(this);
    FFilterNestedList->FilterMode = fmNormalFilter;
    // Every change the list reports ends up as a pending change of the frame.
    FFilterNestedList->OnNestedListChanged = [this](QObject *) { FilterNestedListChanged(); };
    // The lambdas look up the frame's handler when the list asks, not now, so the owner may set or
    // replace handlers after construction. Without a handler there is a neutral answer: a value
    // counts as valid, conversions return it unchanged, there are no sample values and the hint is
    // empty.
    FFilterNestedList->ValidateValueEvent = [this](const QString &field, const QString &value, bool isList) {
        return ValidateValueEvent ? ValidateValueEvent(field, value, isList) : true;
    };
    FFilterNestedList->ConvertToRawValueEvent = [this](const QString &field, const QString &value) {
        return ConvertToRawValueEvent ? ConvertToRawValueEvent(field, value) : value;
    };
    FFilterNestedList->ConvertToDisplayValueEvent = [this](const QString &field, const QString &value) {
        return ConvertToDisplayValueEvent ? ConvertToDisplayValueEvent(field, value) : value;
    };
    FFilterNestedList->ObtainSampleValueListEvent = [this](const QString &field) -> QStringList * {
        return ObtainSampleValueListEvent ? ObtainSampleValueListEvent(field) : nullptr;
    };
    FFilterNestedList->ObtainHintEvent = [this](const QString &text, bool inValueList) {
        return ObtainHintEvent ? ObtainHintEvent(text, inValueList) : QString();
    };
    FFilterNestedList->OnProfileAction = [this](TFilterProfileActionType type, const QString &name) {
        if (FOnProfileAction)
            FOnProfileAction(type, name);
    };
    // The script events take one step more: the list receives a function that returns the frame's
    // current event, so its rows also see a handler set later.
    FFilterNestedList->ObtainFilterScriptSource = [this] { return OnObtainFilterScript; };
    FFilterNestedList->CreateFilterFromFilterScriptSource = [this] { return OnCreateFilterFromFilterScript; };
    // Holds until SetOnProfileAction is called, which ties the support to whether a handler is
    // present.
    FFilterNestedList->SupportProfileAction = true;
}

void TFilterNestedListFrame::BuildApplyAndCollapse()
{
    // 3. The coloured apply button of the chart modes.
    FApplyButton = new QPushButton(FPanelApply);
    setColourButtonColour(FApplyButton, 0xF99B41);
    FApplyButton->hide();
    FApplyButton->setEnabled(false);
    // Both apply buttons do the same thing. UpdateApplyControls shows one or the other according
    // to the filter mode.
    connect(FApplyButton, &QPushButton::clicked, this, [this] { Apply(true); });

    // 4. The remaining state.
    FPanelFilterUpDown->hide();

    // 5. The collapse button.
    FCollapseButton = new TPngTwoSideSpeedButton(FPanelCollapse);
    // The owner's handler must run first. ToggleCollapseExpand reads IsCollapsed and doesn't
    // change it, so the value the handler leaves there decides which arrow appears and whether the
    // list is enabled.
    connect(FCollapseButton, &QToolButton::clicked, this, [this] {
        if (OnCollapseClick)
            OnCollapseClick(this);
        ToggleCollapseExpand();
    });
}

// 6.-7. The text mode: the editor in its panel.
void TFilterNestedListFrame::BuildTextEditor()
{
    FEEPanel = new QWidget(this);
    FEEPanel->hide();
    // Created even when the editor library isn't loaded, so FEEMemo is a valid pointer throughout.
    // In that case InitEditor is skipped, and methods that work on the text test HandleAllocated
    // first.
    FEEMemo = new TEEAutoCompleteMemo(bsNone);
    if (LibolmLoadStatus() == zplatform::LoadStatusLoaded) {
        FEEMemo->SetDarkTheme(isDarkTheme());
        FEEMemo->InitEditor(FEEPanel);
        // In both greys the three colour bytes are equal, so the byte order of TColor makes no
        // difference here.
        FEEMemo->SetColor(isDarkTheme() ? 0x303030 : 0xF9F9F9);
        FEEMemo->SetShowLineNumber(false);
        FEEMemo->SetUseFolding(false);
        FEEMemo->SetReadOnly(false);
        // Completion ranks the filtered object's fields first; no parser.
        FEEMemo->SetShowAutoCompleteComments(true);
        FEEMemo->SetUseAutoComplete(ZelmoraOptions.UseCodeCompletion);
    } else {
        FEEMemo->setParent(FEEPanel);
    }
}

void TFilterNestedListFrame::ConnectButtons()
{
    // Qt emits this signal only under the custom context menu policy, which SetupEditor sets. The
    // point arrives in editor coordinates, while the menu wants screen coordinates.
    connect(FEEMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FPopupMenuFilterText->popup(FEEMemo->mapToGlobal(at)); });
    connect(FbtMoveUp, &QToolButton::clicked, this, [this] { FFilterNestedList->MoveUpNodes(); });
    connect(FbtMoveDown, &QToolButton::clicked, this, [this] { FFilterNestedList->MoveDownNodes(); });
    connect(FbtTopMoveUp, &QToolButton::clicked, this, [this] { FFilterNestedList->MoveUpNodes(); });
    connect(FbtTopMoveDown, &QToolButton::clicked, this, [this] { FFilterNestedList->MoveDownNodes(); });
    connect(FbtApply, &QToolButton::clicked, this, [this] { Apply(true); });
    // The clicked signal comes from the user and not from setChecked. ToggleEditMode can therefore
    // set both radio buttons without calling itself again.
    connect(FrbBuilderMode, &QRadioButton::clicked, this, [this] { ToggleEditMode(false); });
    connect(FrbTextMode, &QRadioButton::clicked, this, [this] { ToggleEditMode(true); });
}

// The editor's context menu.
void TFilterNestedListFrame::BuildTextMenu()
{
    // A null caption marks a separator. The caption is a pointer to the localized string, whose
    // text is copied into the action when the menu is built, so ApplyTexts doesn't reach these
    // entries.
    struct MenuEntry {
        const QString *caption;
        std::function<void()> action;
        // Whether the editor can do it now.
        std::function<bool()> can;
    };
    const auto selected = [this] { return FEEMemo->GetSelectionLength(0) > 0; };
    const MenuEntry entries[] = {
        {&Localization::rsFilterUndo, [this] { FEEMemo->Undo(); }, [this] { return FEEMemo->CanUndo(); }},
        {&Localization::rsFilterRedo, [this] { FEEMemo->Redo(); }, [this] { return FEEMemo->CanRedo(); }},
        {nullptr, {}, {}},
        {&Localization::rsFilterCut, [this] { FEEMemo->Cut(); }, selected},
        {&Localization::rsFilterCopy, [this] { FEEMemo->Copy(); }, selected},
        {&Localization::rsFilterPaste, [this] { FEEMemo->Paste(); }, [this] { return FEEMemo->CanPaste(); }},
        {nullptr, {}, {}},
        {&Localization::rsFilterSelectAll, [this] { FEEMemo->SelectAll(); }, [] { return true; }},
    };
    // Keeps each action with its test beyond this method. The list is captured by value below,
    // since the local entries array is gone once the method returns.
    QList<QPair<QAction *, std::function<bool()>>> states;
    for (const MenuEntry &entry : entries) {
        if (!entry.caption)
            FPopupMenuFilterText->addSeparator();
        else
            states.append({FPopupMenuFilterText->addAction(*entry.caption, this, entry.action), entry.can});
    }
    // The entries act on the editor the menu opens over: each as the editor
    // can do it then, and none while the menu is closed.
    const auto follow = [states](bool open) {
        // The order of the conditions means the editor isn't asked at all while the menu is
        // closed.
        for (const auto &[action, can] : states)
            action->setEnabled(open && can());
    };
    follow(false);
    // The tests run again at each opening, so undo, paste and the others match the editor's state
    // at that moment.
    connect(FPopupMenuFilterText, &QMenu::aboutToShow, this, [follow] { follow(true); });
    connect(FPopupMenuFilterText, &QMenu::aboutToHide, this, [this, follow] {
        // Queued: the chosen entry runs first, after the menu hides.
        QMetaObject::invokeMethod(this, [follow] { follow(false); }, Qt::QueuedConnection);
    });
}

// PrepareShow registers the frame as an observer by plain pointer. Without this removal a later
// notification would call a destroyed frame.
TFilterNestedListFrame::~TFilterNestedListFrame()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// Sets the texts without adjusting any sizes. SetupControls and UpdateApplyControls measure these
// texts, so they have to run after a change for the widths to fit.
void TFilterNestedListFrame::ApplyTexts()
{
    FlaFilterTitle->setText(Localization::rsFilterTitle);
    FbtMoveUp->setToolTip(Localization::rsFilterMoveUp);
    FbtMoveDown->setToolTip(Localization::rsFilterMoveDown);
    FbtApply->setText(Localization::rsFilterApply);
    FApplyButton->setText(Localization::rsFilterApply);
    FlaCriteriaEdited->setText(Localization::rsFilterCriteriaEdited);
    FCollapseButton->SetCaption(Localization::rsFilterTitle);
    FrbTextMode->setText(Localization::rsFilterTextMode);
    FrbBuilderMode->setText(Localization::rsFilterBuilderMode);
}

// ---- Geometry

void TFilterNestedListFrame::LayoutFrame()
{
    // Turns design pixels into pixels of this control's scale: with a factor of 1.5, S(30) is 45.
    const auto S = [this](int value) { return qRound(value * ControlScaleFactor(this)); };
    int top = 0;
    int bottom = height();
    // isVisibleTo asks whether the panel would show if the frame did. The plain isVisible would be
    // false for everything before the first show and would lay the bars out as absent.
    if (FPanelTop->isVisibleTo(this)) {
        FPanelTop->setGeometry(0, 0, width(), S(30));
        top = FPanelTop->height();
        // Runs along the bar from left to right, and a hidden panel takes no room. At scale 1 with
        // a title 60 wide, the title starts at 11, x becomes 71 and the move buttons' panel covers
        // 71 to 156.
        int x = 0;
        if (FPanelCollapse->isVisibleTo(FPanelTop)) {
            FPanelCollapse->setGeometry(x, 0, FPanelCollapse->width(), FPanelTop->height());
            FCollapseButton->setGeometry(S(2), S(2), FPanelCollapse->width() - S(2), FPanelTop->height() - S(4));
            x += FPanelCollapse->width();
        }
        if (FPanelFilterTitle->isVisibleTo(FPanelTop)) {
            FPanelFilterTitle->setGeometry(x + S(11), 0, FPanelFilterTitle->width(), FPanelTop->height());
            FlaFilterTitle->setGeometry(0, 0, FPanelFilterTitle->width(), FPanelTop->height());
            x = FPanelFilterTitle->x() + FPanelFilterTitle->width();
        }
        FPanelFilterUpDown->setGeometry(x, 0, S(85), FPanelTop->height());
        FbtTopMoveUp->setGeometry(S(10), S(2), S(24), S(26));
        FbtTopMoveDown->setGeometry(S(34), S(2), S(24), S(26));
        // Fixed to the right edge, whatever stands on the left. At scale 1 the panel is 185 wide,
        // with the builder button at 5 and the text button at 95, each 90 wide.
        FPanelToggleEditMode->setGeometry(width() - S(185), 0, S(185), FPanelTop->height());
        FrbBuilderMode->setGeometry(S(185) - S(180), 0, S(90), FPanelTop->height());
        FrbTextMode->setGeometry(S(185) - S(90), 0, S(90), FPanelTop->height());
    }
    if (FPanelBottom->isVisibleTo(this)) {
        FPanelBottom->setGeometry(0, height() - S(30), width(), S(30));
        bottom = FPanelBottom->y();
    }
    // The list and the editor share one rectangle, because ToggleEditMode shows one of them at a
    // time. With both bars in a frame 240 high at scale 1, it starts at 30 and is 180 high. The
    // lower limit of 0 covers a frame shorter than its bars.
    FFilterNestedList->setGeometry(0, top, width(), std::max(0, bottom - top));
    FEEPanel->setGeometry(0, top, width(), std::max(0, bottom - top));
    FEEMemo->setGeometry(S(1), 0, std::max(0, FEEPanel->width() - S(1)), FEEPanel->height());
}

void TFilterNestedListFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutFrame();
}

// Sends the wheel to whichever part lies under the pointer: the editor if it is visible there,
// otherwise the list's scroll bar.
void TFilterNestedListFrame::wheelEvent(QWheelEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (IsPointInVisibleControl(FEEMemo, global)) {
        QWidget *target = FEEMemo->EditingWindow() ? FEEMemo->EditingWindow() : FEEMemo;
        // The event's position is relative to this frame, so it can't be passed on as it is. The
        // copy has the position in the target's coordinates and the same global position.
        // sendEvent finishes before returning, so a copy on the stack is enough.
        QWheelEvent copy(target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                         event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                         event->phase(), event->inverted());
        QCoreApplication::sendEvent(target, &copy);
        return;
    }
    // Only the sign of the vertical angle is used, not its size: 120 and 240 both move the list up
    // by one single step.
    QScrollBar *bar = FFilterNestedList->verticalScrollBar();
    bar->triggerAction(event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                   : QAbstractSlider::SliderSingleStepAdd);
}

// ---- Setting up

void TFilterNestedListFrame::PrepareShow(void *ACMFiltersHandle)
{
    const bool dark = isDarkTheme();
    LoadImageFromResourceName(this, FbtMoveUp, ObtainThemedResourceName(QStringLiteral("BB2_PREVIOUS_RECORD"), dark),
                              false, true);
    LoadImageFromResourceName(this, FbtMoveDown, ObtainThemedResourceName(QStringLiteral("BB2_NEXT_RECORD"), dark),
                              false, true);
    LoadImageFromResourceName(this, FbtApply, ObtainThemedResourceName(QStringLiteral("PDBN_POST"), dark), false,
                              true);
    LoadImageFromResourceName(this, FbtTopMoveUp, QStringLiteral("FILTER_MOVE_UP"), false, true);
    LoadImageFromResourceName(this, FbtTopMoveDown, QStringLiteral("FILTER_MOVE_DOWN"), false, true);
    QImage left;
    QImage right;
    LoadImageFromResourceName(this, &left, QStringLiteral("TABLE_FILTER"), false, true);
    LoadImageFromResourceName(this, &right, QStringLiteral("ARROW_EXPAND"), false, true);
    FCollapseButton->SetPngImage(&left);
    FCollapseButton->SetPngRightImage(&right);

    // Drops the registration of an earlier call, so the frame stops hearing about conditions for
    // the handle it showed before.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // LoadListData takes no argument and works from this field, so the handle has to be set first.
    FFilterNestedList->CMFiltersHandle = ACMFiltersHandle;
    FFilterNestedList->LoadListData();
    // The handle is given as the object to observe, and a null handle is not registered. The
    // registration follows the loading.
    if (ACMFiltersHandle && NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCMFiltersAddCondition"),
                                        QStringLiteral("CMFiltersAddCondition"), ACMFiltersHandle, nullptr);
    FPanelToggleEditMode->setVisible(SupportTextMode);
}

// Fonts come first, because the widths further down are measured with them. When no scaled font is
// returned, the labels keep the font they have.
void TFilterNestedListFrame::SetupControls()
{
    const auto S = [this](int value) { return qRound(value * ControlScaleFactor(this)); };
    if (const std::optional<QFont> font = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont)) {
        QFont title = *font;
        title.setBold(true);
        FlaFilterTitle->setFont(title);
        FlaCriteriaEdited->setFont(*font);
    }
    if (isDarkTheme()) {
        SetControlFontColor(FlaFilterTitle, 0xF0F0F0);
        SetControlFontColor(FlaCriteriaEdited, 0x808080);
    }
    FbtMoveUp->setGeometry(S(12), S(4), S(23), S(22));
    FbtMoveDown->setGeometry(S(41), S(4), S(23), S(22));
    FPanelApply->move(S(70), FPanelApply->y());
    FPanelCriteriaEdited->resize(FlaCriteriaEdited->fontMetrics().horizontalAdvance(FlaCriteriaEdited->text()) + S(5),
                                 FPanelCriteriaEdited->height());
    FPanelFilterTitle->resize(FlaFilterTitle->fontMetrics().horizontalAdvance(FlaFilterTitle->text()) + S(5),
                              FPanelFilterTitle->height());
    const int panelHeight = S(30);
    // The side of a square that fits the bar with a margin above and below: 30 - 2 - 2 = 26 at
    // scale 1. The collapse button shows an image on each side of its caption, so a caption 40
    // wide gives 40 + 2 * 26 = 92.
    const int square = panelHeight - S(2) - S(2);
    FPanelCollapse->resize(FCollapseButton->fontMetrics().horizontalAdvance(FCollapseButton->Caption()) + 2 * square,
                           panelHeight);
    UpdateApplyControls();
    SetupEditor();
    LayoutFrame();
}

void TFilterNestedListFrame::SetupEditor()
{
    // The position and length that come with the event are not needed; any modification counts the
    // same.
    FEEMemo->OnTextModified = [this](qint64, qint64) { EditorTextModified(); };
    // Makes the editor emit the signal that ConnectButtons joined to the text menu.
    FEEMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    if (FEEMemo->HandleAllocated())
        FEEMemo->SetShowLineNumber(false);
}

// The list takes its theme in either case; the frame's own colours are touched in the dark theme
// only.
void TFilterNestedListFrame::ApplyTheme()
{
    FFilterNestedList->ApplyTheme();
    if (!isDarkTheme())
        return;
    ApplyDarkThemeToControl(this);
    FApplyButton->setEnabled(false);
    // Runs after the general dark theme so that this background is the one that stays. The casts
    // give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(FFilterNestedList),
                            static_cast<QWidget *>(FFilterNestedList->ContentPanel()), FPanelBottom, FPanelApply,
                            FPanelCriteriaEdited, FPanelTop, FPanelToggleEditMode, FEEPanel})
        SetControlColor(widget, 0x282828);
}

// The one place that settles which apply button shows, whether it is enabled and how wide it is.
// The setters for the handler, the pending flag, the always-apply flag and the filter mode all
// come through here.
void TFilterNestedListFrame::UpdateApplyControls()
{
    const auto S = [this](int value) { return qRound(value * ControlScaleFactor(this)); };
    FPanelApply->setVisible(bool(FOnApply));
    // In this mode the move buttons in the top bar replace the bottom bar, so the whole bar goes
    // and the apply panel with it.
    if (OnlyUpDown) {
        FPanelApply->hide();
        FPanelBottom->hide();
    }
    if (FPanelApply->isVisibleTo(FPanelBottom)) {
        const bool normal = FilterMode() == fmNormalFilter;
        FbtApply->setVisible(normal);
        FApplyButton->setVisible(!normal);
        // With FAlwaysApply the button stays usable without any edits; Apply tests the same two
        // flags.
        const bool enabled = FPendingChanges || FAlwaysApply;
        FbtApply->setEnabled(enabled);
        FApplyButton->setEnabled(enabled);
        FPanelCriteriaEdited->setVisible(FPendingChanges);
        const int edited = FPendingChanges ? FPanelCriteriaEdited->width() : 0;
        // Both buttons are centred in the bar of 30: the normal one as 4 + 22 + 4, the coloured
        // one as 6 + 18 + 6. The normal one gets S(30) beyond its text instead of S(20), as its
        // icon stands beside the text.
        if (normal) {
            const int width = FbtApply->fontMetrics().horizontalAdvance(FbtApply->text()) + S(30) + edited;
            FPanelApply->setGeometry(S(70), S(4), width, S(22));
            FbtApply->setGeometry(0, 0, width - edited, S(22));
        } else {
            const int width = FApplyButton->fontMetrics().horizontalAdvance(FApplyButton->text()) + S(20) + edited;
            FPanelApply->setGeometry(S(70), S(6), width, S(18));
            FApplyButton->setGeometry(0, 0, width - edited, S(18));
        }
        FPanelCriteriaEdited->setGeometry(FPanelApply->width() - edited, 0, edited, FPanelApply->height());
        FlaCriteriaEdited->setGeometry(0, 0, edited, FPanelApply->height());
    }
    // The bottom bar may have been hidden above, and then the list and the editor take over its
    // space.
    LayoutFrame();
}

// ---- State

void TFilterNestedListFrame::SetOnProfileAction(const TFilterProfileActionEvent &Value)
{
    FOnProfileAction = Value;
    // An empty handler switches the list's profile support off again.
    FFilterNestedList->SupportProfileAction = bool(Value);
}

void TFilterNestedListFrame::SetOnApply(const TFilterApplyEvent &Value)
{
    // An empty handler is allowed and hides the apply panel.
    FOnApply = Value;
    UpdateApplyControls();
}

void TFilterNestedListFrame::SetAlwaysApply(bool Value)
{
    if (FAlwaysApply == Value)
        return;
    FAlwaysApply = Value;
    UpdateApplyControls();
}

void TFilterNestedListFrame::SetPendingChanges(bool Value)
{
    // Called for every edit, so an unchanged value leaves early and spares a new layout per
    // keystroke.
    if (FPendingChanges == Value)
        return;
    FPendingChanges = Value;
    UpdateApplyControls();
}

TFilterMode TFilterNestedListFrame::FilterMode() const { return FFilterNestedList->FilterMode; }

void TFilterNestedListFrame::SetFilterMode(TFilterMode Value)
{
    if (FFilterNestedList->FilterMode == Value)
        return;
    FFilterNestedList->FilterMode = Value;
    // The mode decides which of the two apply buttons is shown.
    UpdateApplyControls();
}

TCCConnType TFilterNestedListFrame::ConnType() const { return FFilterNestedList->ConnType; }

// Refreshes nothing by itself. Set it before SetFieldNameList, which sorts for MongoDB only, and
// before switching to text mode, which chooses the placeholder by it.
void TFilterNestedListFrame::SetConnType(TCCConnType Value) { FFilterNestedList->ConnType = Value; }

bool TFilterNestedListFrame::AllowCustomFieldName() const { return FFilterNestedList->AllowCustomFieldName; }

void TFilterNestedListFrame::SetAllowCustomFieldName(bool Value) { FFilterNestedList->AllowCustomFieldName = Value; }

bool TFilterNestedListFrame::FilterViewActive() const { return FFilterNestedList->Active(); }

bool TFilterNestedListFrame::IsEmpty() const { return FFilterNestedList->IsEmpty(); }

QString TFilterNestedListFrame::FirstCustomFilterExpression() const
{
    return FFilterNestedList->FirstCustomFilterExpression();
}

// In text mode the owner's handler decides; without one, any text at all counts as a filter. In
// builder mode the fields are collected again first, so unsaved edits count. That changes the
// list's records, which is why the method isn't const.
bool TFilterNestedListFrame::Filtered()
{
    if (IsTextMode())
        return OnGetFiltered ? OnGetFiltered() : !FiltersScript().isEmpty();
    FFilterNestedList->CollectFilteredFields();
    return FFilterNestedList->IsFiltered();
}

void TFilterNestedListFrame::FilterNestedListChanged()
{
    // Set before the event, so a handler that looks at the frame already finds the change pending.
    SetPendingChanges(true);
    if (OnFilterFrameChanged)
        OnFilterFrameChanged(this);
}

void TFilterNestedListFrame::EditorTextModified()
{
    // While this flag is set, text changes count neither as pending nor as modified, and the owner
    // isn't told.
    if (DisableFilterSortTextChangeState)
        return;
    SetPendingChanges(true);
    FilterTextModified = true;
    if (OnFilterFrameChanged)
        OnFilterFrameChanged(this);
}

// The list is saved before the handler runs, so the handler finds the current filter behind the
// handle. The pending flag is cleared after it returns, so the handler still sees it set. With
// nothing pending and no FAlwaysApply, nothing happens, not even a save.
void TFilterNestedListFrame::Apply(bool needChainApply)
{
    if (!FPendingChanges && !FAlwaysApply)
        return;
    SaveFilters(true);
    if (FOnApply)
        FOnApply(needChainApply);
    SetPendingChanges(false);
}

// Writes the list to its handle and doesn't touch the editor's text. MarkFilteredFields also
// renews the list's record of filtered fields from its present rows.
void TFilterNestedListFrame::SaveFilters(bool MarkFilteredFields)
{
    FFilterNestedList->SaveListData();
    if (MarkFilteredFields)
        FFilterNestedList->CollectFilteredFields();
}

void TFilterNestedListFrame::LoadListData() { FFilterNestedList->LoadListData(); }

void TFilterNestedListFrame::SaveListData() { FFilterNestedList->SaveListData(); }

void TFilterNestedListFrame::SetProfileNameList(const TFilterStringList &AStrings)
{
    FFilterNestedList->ProfileNameList() = AStrings;
}

void TFilterNestedListFrame::SetMongoFieldTypeList(const TFilterStringList &AStrings)
{
    FFilterNestedList->MongoFieldTypeList() = AStrings;
}

void TFilterNestedListFrame::SetDynamicDateTimeList(const TFilterStringList &AStrings)
{
    FFilterNestedList->DynamicDateTimeList() = AStrings;
}

void TFilterNestedListFrame::SetDynamicDateTimeUnitList(const TFilterStringList &AStrings)
{
    FFilterNestedList->DynamicDateTimeUnitList() = AStrings;
}

void TFilterNestedListFrame::SetFeaturedDynamicDateTimeList(const TFilterStringList &AStrings)
{
    FFilterNestedList->FeaturedDynamicDateTimeList() = AStrings;
}

// The criteria and the value types go through an update method of the list, unlike the plain
// assignments above.
void TFilterNestedListFrame::SetFilterCriteriaList(const TFilterStringList &AStrings)
{
    FFilterNestedList->UpdateFilterCriteriaList(AStrings);
}

void TFilterNestedListFrame::SetFilterValueTypeList(const TFilterStringList &AStrings)
{
    FFilterNestedList->UpdateFilterValueTypeList(AStrings);
}

// Merges into the present names unless ClearExisting is set. Names and Objects are read at the
// same index, so both must have the same length.
void TFilterNestedListFrame::SetFieldNameList(const TFilterStringList &AStrings, bool ClearExisting)
{
    TFilterStringList &fields = FFilterNestedList->FieldNameList();
    if (ClearExisting)
        fields.Clear();
    // Names are compared with regard to case, and the first entry wins. If id is present with
    // number 1, an incoming id with 2 is dropped, while Id with 3 is added. Duplicates within the
    // incoming list are dropped the same way.
    for (int i = 0; i < AStrings.Count(); ++i)
        if (!fields.Names.contains(AStrings.Names[i]))
            fields.AddObject(AStrings.Names[i], AStrings.Objects[i]);
    if (ConnType() == ccMONGODB)
        fields.Sort();
}

void TFilterNestedListFrame::UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
{
    FFilterNestedList->UpdateFieldNames(ADict);
}

void TFilterNestedListFrame::UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                                                 const QList<bool> &AWarningList)
{
    FFilterNestedList->UpdateFieldWarnings(AFieldList, AMessageList, AWarningList);
}

bool TFilterNestedListFrame::IsFieldFiltered(const QString &FieldName)
{
    // Collected anew at each call, so the answer covers edits that haven't been saved.
    FFilterNestedList->CollectFilteredFields();
    return FFilterNestedList->IsFieldFiltered(FieldName);
}

bool TFilterNestedListFrame::IsFieldFilteredAndApplied(const QString &FieldName) const
{
    // Asks the list as it stands, without a new collection, and can therefore be const.
    return FFilterNestedList->IsFieldFilteredAndApplied(FieldName);
}

void TFilterNestedListFrame::DeleteFilterItemsWithFieldName(const QString &FieldName)
{
    FFilterNestedList->DeleteNodesWithFieldName(FieldName);
}

void TFilterNestedListFrame::AddFilterItem(TFilterItem *FilterItem) { FFilterNestedList->AddFilterItem(FilterItem); }

void TFilterNestedListFrame::AddOrSetFirstCustomFilterExpression(const QString &Value)
{
    FFilterNestedList->AddOrSetFirstCustomFilterExpression(Value);
}

void TFilterNestedListFrame::ClearFilters() { FFilterNestedList->ClearAllFilters(); }

void TFilterNestedListFrame::DisableFilters() { FFilterNestedList->DisableAll(); }

void TFilterNestedListFrame::SelectLastRow() { FFilterNestedList->SelectLastRow(); }

void TFilterNestedListFrame::FocusFilterFrame() { FFilterNestedList->FocusNestedList(); }

bool TFilterNestedListFrame::IsFocused() const { return FFilterNestedList->hasFocus(); }

void TFilterNestedListFrame::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // Key is passed by reference, so a change the list makes to it reaches the caller.
    FFilterNestedList->HandleKeyDown(Sender, Key, Shift);
}

void TFilterNestedListFrame::SetClearFilterSort(const TNotifyEvent &TargetEvent)
{
    FFilterNestedList->OnClearFilterSort = TargetEvent;
}

// ---- Title bar, collapsing and modes

void TFilterNestedListFrame::EnableFilterTitle(bool canCollapse)
{
    FPanelTop->show();
    FPanelFilterTitle->setVisible(!canCollapse);
    FPanelCollapse->setVisible(canCollapse);
    // The bar now provides the space above the rows. The list has to be drawn again after the flag
    // is set, since the flag affects where its rows begin.
    FFilterNestedList->NoTopPadding = true;
    FFilterNestedList->DrawFromDataNode(nullptr);
    LayoutFrame();
}

void TFilterNestedListFrame::UpdateUpDownVisibility()
{
    if (!OnlyUpDown)
        return;
    FPanelBottom->hide();
    // When the mode switch is hidden there is no choice of mode, and the frame counts as being in
    // builder mode.
    const bool builder = !FrbBuilderMode->isVisibleTo(this) || FrbBuilderMode->isChecked();
    // A single row has nowhere to move to, so the buttons appear from two rows on.
    FPanelFilterUpDown->setVisible(FFilterNestedList->FilterItemCount() > 1 && builder);
    LayoutFrame();
}

// Brings the controls into line with IsCollapsed. It changes neither the flag nor the height of
// the frame.
void TFilterNestedListFrame::ToggleCollapseExpand()
{
    QImage right;
    if (IsCollapsed) {
        LoadImageFromResourceName(this, &right, QStringLiteral("ARROW_COLLAPSE"), false, true);
        FPanelFilterUpDown->hide();
        // Disabled so that the list takes no focus or keys while collapsed.
        FFilterNestedList->setEnabled(false);
    } else {
        LoadImageFromResourceName(this, &right, QStringLiteral("ARROW_EXPAND"), false, true);
        FFilterNestedList->setEnabled(true);
        FPanelFilterUpDown->setVisible(FFilterNestedList->FilterItemCount() > 1);
    }
    FCollapseButton->SetPngRightImage(&right);
}

bool TFilterNestedListFrame::IsTextMode() const { return FrbTextMode->isChecked(); }

void TFilterNestedListFrame::SetIsTextMode(bool Value)
{
    if (Value == IsTextMode())
        return;
    (Value ? FrbTextMode : FrbBuilderMode)->setChecked(true);
    // setChecked doesn't emit clicked, so the switch has to be carried out here by hand.
    ToggleEditMode(Value);
}

void TFilterNestedListFrame::ToggleEditMode(bool isTextMode)
{
    FEEPanel->setVisible(isTextMode);
    FFilterNestedList->setVisible(!isTextMode);
    FrbTextMode->setChecked(isTextMode);
    FrbBuilderMode->setChecked(!isTextMode);
    // Comes before the formatting below, so a script the handler puts into the editor is formatted
    // too.
    if (OnToggleEditMode)
        OnToggleEditMode(isTextMode);
    if (isTextMode && FEEMemo->HandleAllocated()) {
        const TEETextChanged saved = FEEMemo->OnTextModified;
        // The formatting changes the text, and with the handler in place that would count as a
        // user's edit and raise the pending flag. The saved handler is put back straight
        // afterwards.
        FEEMemo->OnTextModified = nullptr;
        FEEMemo->Beautify(ZelmoraOptions.FormatBraceLength, ZelmoraOptions.FormatUpper);
        FEEMemo->OnTextModified = saved;
        // Set at every switch to text mode, so a placeholder from SetEditorPlaceholder lasts until
        // the next switch.
        FEEMemo->SetTextPlaceholder(QString::fromLatin1(ConnType() == ccMONGODB ? MongoPlaceholder : SqlPlaceholder));
    }
    UpdateUpDownVisibility();
}

void TFilterNestedListFrame::SetPanelToggleEditModeVisible(bool isVisible)
{
    // A request to show the switch is ignored when the frame doesn't support text mode.
    FPanelToggleEditMode->setVisible(isVisible && SupportTextMode);
}

void TFilterNestedListFrame::SetEditorPlaceholder(const QString &str)
{
    if (FEEMemo->HandleAllocated())
        FEEMemo->SetTextPlaceholder(str);
}

QString TFilterNestedListFrame::FiltersScript() const
{
    if (!FEEMemo->HandleAllocated() || FEEMemo->GetTextLength() == 0)
        return {};
    // One byte more than the text for its terminating zero. The buffer starts out filled with
    // zeros, and the truncation below cuts it at the first one: a text of 5 bytes takes a buffer
    // of 6 and ends up as 5.
    QByteArray bytes(FEEMemo->GetTextLength() + 1, '\0');
    FEEMemo->GetTextCopy(bytes.data());
    bytes.truncate(int(qstrlen(bytes.constData())));
    // 65001 is the code page number of UTF-8. SetFiltersScript encodes with the same one, and the
    // two must agree.
    return DecodeFromCodePage(bytes, 65001);
}

// Replaces the text without raising the pending flag or telling the owner, since the modification
// handler is taken out for the duration.
void TFilterNestedListFrame::SetFiltersScript(const QString &Value)
{
    if (!FEEMemo->HandleAllocated())
        return;
    const TEETextChanged saved = FEEMemo->OnTextModified;
    FEEMemo->OnTextModified = nullptr;
    FEEMemo->SetText(EncodeToCodePage(Value, 65001));
    FEEMemo->OnTextModified = saved;
    // Set by hand, because the handler that would normally do it was out of action.
    FilterTextModified = true;
}

void TFilterNestedListFrame::SetFilterEEMemoFocus() { FEEMemo->setFocus(); }

// ---- Identifiers for the editor

void TFilterNestedListFrame::SetFEEMemoSchema(TCMSchema *Schema)
{
    // The refresh flag makes the fetch happen even if the editor already has this scope.
    if (Schema)
        EEMemoFetchIdentifiers(Schema->FCCHandle, true);
}

void TFilterNestedListFrame::SetFEEMemoObject(TCMBase *AObject)
{
    if (!AObject)
        return;
    // Becomes the object's name, preceded by the schema's name when a schema is found, as in
    // sales.orders.
    QString text;
    {
        // The inner block ends the read access to the object before access to the schema is taken,
        // so the two are not held together.
        TCMAccessBracket bracket(*AObject, TCMAccessBracket::Read);
        text = AObject->Name();
    }
    if (TCMBase *schema = ObtainCMBaseByHandle(AObject->CCSchema(), false)) {
        TCMAccessBracket bracket(*schema, TCMAccessBracket::Read);
        text = schema->Name() + QLatin1Char('.') + text;
    }
    FAutoCompleteParentInfo = text;
    FEEMemo->SetAutoCompleteParentInfo(text);
}

void TFilterNestedListFrame::EEMemoFetchIdentifiers(void *holder, bool refresh)
{
    if (!ZelmoraOptions.UseCodeCompletion || !holder || !CoreFacade)
        return;
    // If the cache names no holder of its own for this one, the given holder serves as the scope.
    void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(holder, false);
    void *scope = fetchHolder ? fetchHolder : holder;
    // The editor's fetch fills a cache that was never filled (when the
    // options let it), then loads the names into the editor.
    if (refresh || FEEMemo->ScopeHolderHandle() != scope)
        FEEMemo->FetchIdentifiers_Async_FormID(scope, {}, ParentFormID);
}

void TFilterNestedListFrame::EEMemoFetchIdentifiersFromServer(void *holder, bool ManualFetch)
{
    if (!ZelmoraOptions.UseCodeCompletion || !holder || !CoreFacade || !ThreadCenter)
        return;
    // Without a fetch holder there is no cache to fill, so the method ends here instead of falling
    // back to the given holder.
    void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(holder, false);
    if (!fetchHolder)
        return;
    // The thread may outlive the frame, so it gets copies of these values and doesn't capture the
    // frame itself.
    const quint32 formID = ParentFormID;
    const bool fetchSystemObjects = ZelmoraOptions.IdCacheFetchSystemObjects;
    ThreadCenter->StartThread([fetchHolder, ManualFetch, formID, fetchSystemObjects] {
        // The form may have closed between starting the thread and this point.
        if (!IsFormAlive(formID) || !CoreFacade)
            return;
        // An automatic fetch passes over a holder with too many identifiers; one the user asked
        // for goes ahead regardless.
        if (!ManualFetch && CoreFacade->idCacheHolderHasTooManyIdentifiers(fetchHolder))
            return;
        void *server = kor::objectGetServer(fetchHolder);
        if (CoreFacade->beginUseConnection(server, true, AskPasswordCallback))
            CoreFacade->idCacheFetchCacheObjectIdentifiers(fetchHolder, fetchSystemObjects);
        CoreFacade->endUseConnection(server);
    });
}

// ---- Conditions posted by the program

void TFilterNestedListFrame::OnCMFiltersAddCondition(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    void *handle = ccUserInfo;
    if (!handle)
        return;
    const quint32 formID = ParentFormID;
    // The work runs after this method has returned, when the frame may be gone. QPointer turns
    // null by itself when the frame is destroyed.
    QPointer<TFilterNestedListFrame> frame(this);
    auto work = [frame, formID, handle] {
        if (!IsFormAlive(formID) || !frame)
            return;
        // The frame is disabled while the rows are added, so the user can't edit the list in
        // between.
        frame->SetEnabled(false);
        frame->FFilterNestedList->AddFilterItems(handle);
        frame->SetEnabled(true);
    };
    // The adding is queued and not done within the notification. Without a thread centre, a timer
    // of zero runs it from the application's event loop.
    if (ThreadCenter)
        ThreadCenter->StartThread([work] { ThreadCenter->Queue(work); });
    else
        QTimer::singleShot(0, qApp, work);
}

// ---- Enabling

void TFilterNestedListFrame::SetEnabled(bool Value) { editorframes::SetEnabledCounted(this, FDisableCount, Value); }

// Gives the height for four rows, the top bar and the list's bottom padding. The top bar is
// counted even while it is hidden.
int TFilterNestedListFrame::ObtainDefaultHeight()
{
    // A temporary row that is never shown, there to measure text in the font that rows really use.
    // The font must be set up before the metrics are read.
    auto *row = new TFilterNestedListRow(this);
    row->SetNestedList(FFilterNestedList);
    row->SetBackgroundColor(FFilterNestedList->BackgroundColor());
    row->SetUpFont();
    row->SetRowType(frtExpression);
    const int textHeight = row->fontMetrics().boundingRect(QStringLiteral("Wp")).height();
    // The text with 2 pixels above and below, but at least 18 scaled. At scale 1, a text 15 high
    // gives 19 and one 12 high gives 18. With rows of 19 the result is 4 * 19 + 30 = 106 plus the
    // padding.
    const int rowHeight = std::max(textHeight + 2 + 2, qRound(18 * ControlScaleFactor(this)));
    delete row;
    return 4 * rowHeight + ObtainPanelTopHeight() + FFilterNestedList->GetBottomPadding();
}

// The same 30 that LayoutFrame gives the top bar; the two have to change together.
int TFilterNestedListFrame::ObtainPanelTopHeight() const { return qRound(30 * ControlScaleFactor(this)); }
