#include "DarkTheme.h"

#include "DarkScrollingStyle.h"
#include "DarkThemeComboList.h"
#include "DarkThemeHint.h"
#include "DarkThemeLabelEdit.h"
#include "DarkThemeNativeHooks.h"
#include "DarkThemePopupMenu.h"
#include "PublishedProperties.h"
#include "RkSmartTabs.h"
#include "ShadowColor.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QProgressBar>
#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace {

bool appDarkMode = false;
bool styleHandlesMessages = false;

const char captionAttributesProperty[] = "zelmoraCaptionAttributes";

// ---- Published properties, written by name.

bool publishesDarkTheme(const QObject *object)
{
    return publishes(object, "DarkTheme");
}

void setByName(QObject *object, const char *name, const QVariant &value)
{
    if (publishes(object, name))
        object->setProperty(name, value);
}

struct NamedColor {
    const char *name;
    TColor value;
};

enum DarkThemeWrite { DarkThemeFirst, DarkThemeLast };

// The named colours of a control that publishes DarkTheme, with DarkTheme
// itself first (or last); nothing for any other control.
void writeByName(QWidget *control, bool dark, std::initializer_list<NamedColor> colors,
                 DarkThemeWrite order = DarkThemeFirst)
{
    if (!publishesDarkTheme(control))
        return;
    if (order == DarkThemeFirst)
        setByName(control, "DarkTheme", dark);
    for (const NamedColor &color : colors)
        setByName(control, color.name, QVariant::fromValue<TColor>(color.value));
    if (order == DarkThemeLast)
        setByName(control, "DarkTheme", dark);
}

void color(QWidget *control, bool dark, TColor darkValue, TColor lightValue)
{
    SetControlColor(control, dark ? darkValue : lightValue);
}

void fontColor(QWidget *control, bool dark, TColor darkValue, TColor lightValue)
{
    SetControlFontColor(control, dark ? darkValue : lightValue);
}

// The framework's own controls draw their text from their palette, a
// disabled one with the palette's disabled colour: in the dark theme that is
// the dimmed colour the dark family draws with, or a disabled control would
// look like an enabled one; in the light theme the system's again.
void disabledFontColor(QWidget *control, bool dark, TColor darkValue)
{
    SetControlDisabledFontColor(control, dark ? darkValue : clGrayText);
}

// ---- The steps of the control kinds.

void actionBarStep(QWidget *control, bool dark)
{
    ApplyThemeToActionBarColorMap(control, dark);
    writeByName(control, dark, {});
}

void buttonStep(QWidget *control, bool dark)
{
    writeByName(control, dark,
                {{"ColorBG", DarkButtonFaceColor},
                 {"ColorBGHover", DarkHotColor},
                 {"ColorBGClick", DarkSeparatorColor},
                 {"ColorBorder", DarkBorderColor},
                 {"ColorDisabledBorder", DarkSeparatorColor},
                 {"ColorFocusedBorder", DarkFocusColor},
                 {"ColorText", DarkTextColor},
                 {"ColorDisabledText", DarkDisabledTextColor}});
    // The button paints itself differently now.
    if (publishesDarkTheme(control)) {
        control->update();
        return;
    }
    // A plain push button is drawn by the style from its palette: without
    // its face and text it would stand light on a dark window.
    color(control, dark, DarkButtonFaceColor, clBtnFace);
    fontColor(control, dark, DarkTextColor, clBtnText);
    disabledFontColor(control, dark, DarkDisabledTextColor);
}

void editBorders(QWidget *control, bool dark)
{
    writeByName(control, dark,
                {{"ColorBorder", DarkBorderColor},
                 {"ColorBorderHot", DarkBorderColor},
                 {"ColorBorderFocused", DarkFocusColor},
                 {"ColorBorderDisabled", DarkSeparatorColor}});
}

void editStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    fontColor(control, dark, DarkTextColor, clWindowText);
    disabledFontColor(control, dark, DarkDisabledTextColor);
    editBorders(control, dark);
}

// A check box or radio button of the framework's own draws its caption from
// its palette: without the dark colours it would stay black on a dark page.
void captionColors(QWidget *control, bool dark)
{
    fontColor(control, dark, DarkTextColor, clWindowText);
    disabledFontColor(control, dark, DarkDisabledLabelColor);
}

void checkBoxStep(QWidget *control, bool dark)
{
    captionColors(control, dark);
    writeByName(control, dark, {{"ColorText", DarkTextColor}, {"ColorDisabledText", DarkDisabledLabelColor}});
}

void checkListBoxStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    fontColor(control, dark, DarkTextColor, clWindowText);
    setByName(control, "DarkTheme", dark);
}

void comboBoxStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    fontColor(control, dark, DarkTextColor, clWindowText);
    disabledFontColor(control, dark, DarkDisabledTextColor);
    // A drop-down list (no editing) shows a hot border of its own; the
    // program's own combo box keeps its normal border under the mouse.
    const auto *combo = qobject_cast<const QComboBox *>(control);
    const bool ownCombo = control->inherits("TZelmoraComboBox");
    const TColor hotBorder = combo && !combo->isEditable() && !ownCombo ? TColor(0xA08070) : DarkBorderColor;
    writeByName(control, dark,
                {{"ColorBorder", DarkBorderColor},
                 {"ColorBorderHot", hotBorder},
                 {"ColorBorderFocused", DarkFocusColor},
                 {"ColorBorderDisabled", DarkSeparatorColor},
                 {"ColorButton", DarkButtonFaceColor},
                 {"ColorButtonHot", DarkHotColor},
                 {"ColorButtonClick", DarkSeparatorColor},
                 {"ColorTextDisabled", DarkDisabledTextColor}});
    SetComboListDarkScroll(qobject_cast<QComboBox *>(control), dark);
}

void controlFrameStep(QWidget *control, bool dark)
{
    color(control, dark, DarkPanelColor, clBtnFace);
}

void dbImageStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    writeByName(control, dark,
                {{"ColorBorder", DarkBorderColor},
                 {"ColorBorderFocused", DarkFocusColor},
                 {"ColorBorderDisabled", DarkSeparatorColor}});
}

void ownDarkThemeStep(QWidget *control, bool dark)
{
    setByName(control, "DarkTheme", dark);
}

void frameStep(QWidget *control, bool dark)
{
    color(control, dark, DarkWindowColor, clBtnFace);
}

void gridPanelStep(QWidget *control, bool dark)
{
    color(control, dark, DarkPanelColor, clBtnFace);
}

void groupBoxStep(QWidget *control, bool dark)
{
    captionColors(control, dark);
    writeByName(control, dark,
                {{"ColorText", DarkTextColor},
                 {"ColorDisabledText", DarkDisabledLabelColor},
                 {"ColorBorder", DarkSeparatorColor}});
}

void labelStep(QWidget *control, bool dark)
{
    // A label that fills its background with the window's own face (a
    // message box's text) goes dark with the window and back, or its light
    // text would stand on a light bar.
    const TColor own = ControlColor(control);
    if (control->autoFillBackground() && (own == ColorToRGB(clBtnFace) || own == DarkWindowColor))
        color(control, dark, DarkWindowColor, clBtnFace);
    fontColor(control, dark, DarkTextColor, clWindowText);
    disabledFontColor(control, dark, DarkDisabledLabelColor);
    writeByName(control, dark, {{"ColorDisabledText", DarkDisabledLabelColor}});
}

void listStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    fontColor(control, dark, DarkTextColor, clWindowText);
}

// The column and row headers of a tree or a grid, which paint with the
// button colours rather than the view's own.
void headersStep(QWidget *control, bool dark)
{
    for (QWidget *header : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!header->inherits("QHeaderView"))
            continue;
        QPalette palette = header->palette();
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window})
            palette.setColor(role, ColorToQColor(dark ? DarkEditColor : clBtnFace));
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(role, ColorToQColor(dark ? DarkTextColor : clWindowText));
        header->setPalette(palette);
    }
}

// Lists and trees rename items in place: their editors follow the theme,
// and so do their column headers, which would stay light on a dark tree.
// A plain view is marked dark too, so that the style paints its check boxes
// as the program's tree has them, not as dark outlines on a dark ground.
void itemViewStep(QWidget *control, bool dark)
{
    listStep(control, dark);
    SetLabelEditTheme(qobject_cast<QAbstractItemView *>(control), dark);
    headersStep(control, dark);
    if (!publishesDarkTheme(control))
        control->setProperty("DarkTheme", dark);
}

void progressBarStep(QWidget *control, bool dark)
{
    ApplyThemeToProgressBar(qobject_cast<QProgressBar *>(control), dark);
}

// The calendar colours its own parts; the dispatcher does not walk them.
void monthCalendarStep(QWidget *control, bool dark)
{
    ApplyThemeToCalendar(qobject_cast<QCalendarWidget *>(control), dark);
}

void dateTimePickerStep(QWidget *control, bool dark)
{
    ApplyThemeToDateTimePicker(qobject_cast<QDateTimeEdit *>(control), dark);
}

// The program's tree: its colours, its selection and grid-line colours and
// its header, and DarkTheme, which switches its dark painting on.
void virtualTreeStep(QWidget *control, bool dark)
{
    itemViewStep(control, dark);
    const auto write = [control](const char *name, TColor value) {
        setByName(control, name, QVariant::fromValue<TColor>(value));
    };
    write("GridLineColor", dark ? DarkSeparatorColor : TColor(0xE0E0E0));
    write("FocusedSelectionColor", dark ? DarkHotColor : TColor(0xF7E0CC));
    write("UnfocusedSelectionColor", dark ? DarkButtonFaceColor : TColor(0xE0E0E0));
    setByName(control, "DarkTheme", dark);
}

void listViewStep(QWidget *control, bool dark)
{
    itemViewStep(control, dark);
    writeByName(control, dark,
                {{"ColorBG", DarkEditColor},
                 {"ColorBGHover", DarkSeparatorColor},
                 {"ColorBGClick", DarkButtonFaceColor},
                 {"ColorText", DarkTextColor},
                 {"ColorTextDisabled", DarkDisabledTextColor},
                 {"ColorBorder", DarkSeparatorColor}});
}

void panelStep(QWidget *control, bool dark)
{
    control->setAutoFillBackground(true);
    color(control, dark, DarkPanelColor, clBtnFace);
}

void pageControlStep(QWidget *control, bool dark)
{
    writeByName(control, dark,
                {{"ColorActiveBG", DarkPanelColor},
                 {"ColorActiveText", DarkTextColor},
                 {"ColorInactiveBG", DarkWindowColor},
                 {"ColorInactiveText", DarkInactiveTabTextColor},
                 {"ColorBorder", DarkSeparatorColor}},
                DarkThemeLast);
}

void radioGroupStep(QWidget *control, bool dark)
{
    writeByName(control, dark,
                {{"ColorText", DarkTextColor},
                 {"ColorDisabledText", DarkDisabledLabelColor},
                 {"ColorBorder", DarkSeparatorColor}});
}

void scrollBoxStep(QWidget *control, bool dark)
{
    color(control, dark, DarkPanelColor, clBtnFace);
    writeByName(control, dark, {});
}

void speedButtonStep(QWidget *control, bool dark)
{
    ApplyThemeToSpeedButton(control, dark, false);
}

bool isPanelKind(const QWidget *control);
QList<QWidget *> childWidgetsOf(const QWidget *control);

// The mini search bar: its children as usual, then the bar, its three inner
// panels and its separator line in colours of their own, and the find box's
// focused and disabled borders in the normal border colour.
void searchBarMiniStep(QWidget *control, bool dark)
{
    for (QWidget *child : childWidgetsOf(control))
        ApplyThemeToControl(child, dark);
    const TColor back = dark ? DarkEditColor : clWindow;
    SetControlColor(control, back);
    for (const char *name : {"PanelFindMini", "PanelFindMiniClient", "PanelFindMiniRight"})
        if (auto *panel = control->findChild<QWidget *>(QLatin1String(name)))
            SetControlColor(panel, back);
    if (auto *separator = control->findChild<QWidget *>(QStringLiteral("PanelSeparator"))) {
        SetControlColor(separator, dark ? TColor(0x505050) : GetShadowColor(clMenuBar, 30));
    }
    if (auto *edit = control->findChild<QWidget *>(QStringLiteral("edFindMini")))
        writeByName(edit, dark, {{"ColorBorderFocused", DarkBorderColor}, {"ColorBorderDisabled", DarkBorderColor}});
}

void trackBarStep(QWidget *control, bool dark)
{
    if (!publishesDarkTheme(control))
        return;
    if (dark) {
        const QWidget *parent = control->parentWidget();
        QVariant background = QVariant::fromValue<TColor>(DarkWindowColor);
        if (parent && publishes(parent, "ColorBG"))
            background = parent->property("ColorBG");
        else if (parent && isPanelKind(parent))
            background = QVariant::fromValue<TColor>(DarkPanelColor);
        setByName(control, "ColorBG", background);
    }
    setByName(control, "DarkTheme", dark);
}

// The data grid paints its cells from its own row colours, not from the
// control colour; in the light theme it gets its defaults back.
void dataGridStep(QWidget *control, bool dark)
{
    const auto write = [control](const char *name, TColor value) {
        setByName(control, name, QVariant::fromValue<uint>(value));
    };
    write("Color1", dark ? DarkEditColor : clWindow);
    write("Color2", dark ? 0x2E2E2E : clWindow);
    write("Color3", dark ? 0x2C2C2C : clWindow);
    write("EditColor", dark ? ZelmoraOptions.GridEditColorDark : ZelmoraOptions.GridEditColor);
    write("FindHighlightColor", dark ? 0x507C80 : 0xC8FFFF);
    write("NullFontColor", dark ? 0x606060 : 0xD0BCB4);
    write("CachedUpdateDeleteColor", dark ? 0x404040 : 0xEEEEEE);
    write("CachedUpdateDeleteFontColor", dark ? 0x606060 : 0xD3D3D3);
    write("Color", dark ? DarkEditColor : clWindow);
    write("FontColor", dark ? DarkTextColor : clWindowText);
}

void valueListEditorStep(QWidget *control, bool dark)
{
    color(control, dark, DarkEditColor, clWindow);
    fontColor(control, dark, DarkTextColor, clWindowText);
    writeByName(control, dark, {{"ColorText", dark ? DarkTextColor : ColorToRGB(clWindowText)}});
}

void splitterStep(QWidget *control, bool dark)
{
    color(control, dark, DarkWindowColor, clBtnFace);
}

void stringGridStep(QWidget *control, bool dark)
{
    listStep(control, dark);
    headersStep(control, dark);
    writeByName(control, dark, {});
}

void staticTextStep(QWidget *control, bool dark)
{
    fontColor(control, dark, DarkTextColor, clWindowText);
}

void statusBarStep(QWidget *control, bool dark)
{
    writeByName(control, dark,
                {{"ColorBG", DarkWindowColor}, {"ColorBorder", DarkSeparatorColor}, {"ColorText", DarkTextColor}});
    color(control, dark, DarkWindowColor, clBtnFace);
}

void tabSheetStep(QWidget *control, bool dark)
{
    writeByName(control, dark, {{"ColorBG", DarkPanelColor}, {"ColorBorder", DarkSeparatorColor}});
}

// The tab row: its dark flag first, then the colours, whose setters repaint.
void smartTabsStep(QWidget *control, bool dark)
{
    auto *tabs = qobject_cast<TrkSmartTabs *>(control);
    if (!tabs)
        return;
    tabs->SetDarkTheme(dark);
    const TColor border = dark ? TColor(0x505050) : ShiftColorLuminance(clMenuBar, -20);
    tabs->SetColorTabActive(dark ? 0x404040 : clBtnFace);
    tabs->SetColorBrdActive(border);
    tabs->SetColorBrdHot(border);
    tabs->SetColorBrdInActive(border);
}

// ---- The class table.

// A kind matches a control by an is-a test on any of its class names; a
// name starting with '=' must be the control's exact class.
struct ThemeKind {
    const char *kind;
    const char *classes[2];
    void (*step)(QWidget *, bool);
};

bool matches(const QWidget *control, const ThemeKind &kind)
{
    for (const char *name : kind.classes) {
        if (!name)
            break;
        if (name[0] == '=' ? qstrcmp(control->metaObject()->className(), name + 1) == 0 : control->inherits(name))
            return true;
    }
    return false;
}

// In the order of the tests; the first match wins.
const ThemeKind themeKinds[] = {
    {"TActionMainMenuBar", {"TActionMainMenuBar", "QMenuBar"}, actionBarStep},
    {"TActionToolBar", {"TActionToolBar", "QToolBar"}, actionBarStep},
    {"TButton", {"QPushButton"}, buttonStep},
    {"TButtonedEdit", {"TButtonedEdit"}, editStep},
    {"TCheckBox", {"QCheckBox"}, checkBoxStep},
    {"TCheckListBox", {"TCheckListBox"}, checkListBoxStep},
    {"TComboBox", {"QComboBox"}, comboBoxStep},
    {"TControlFrame", {"TControlFrame"}, controlFrameStep},
    {"TDBCheckBox", {"TDBCheckBox"}, checkBoxStep},
    {"TDBComboBox", {"TDBComboBox"}, comboBoxStep},
    {"TDBEdit", {"TDBEdit"}, editStep},
    {"TDBImage", {"TDBImage"}, dbImageStep},
    {"TDBMemo", {"TDBMemo"}, editStep},
    {"TEdit", {"QLineEdit"}, editStep},
    {"TEEAutoCompleteMemo", {"TEEAutoCompleteMemo"}, ownDarkThemeStep},
    {"TFrame", {"TFrame"}, frameStep},
    {"TGridPanel", {"TGridPanel"}, gridPanelStep},
    {"TGroupBox", {"QGroupBox"}, groupBoxStep},
    {"TLabel", {"QLabel"}, labelStep},
    {"TListBox", {"QListWidget"}, listStep},
    // Before the tree kind: the report-style list is a tree widget.
    {"TListView", {"TListView", "QListView"}, listViewStep},
    {"TMemo", {"QPlainTextEdit"}, editStep},
    {"TZelmoraGrid", {"TZelmoraGrid"}, dataGridStep},
    {"TSearchBarMini", {"TSearchBarMiniFrame"}, searchBarMiniStep},
    {"TPanel", {"TPanel", "=QFrame"}, panelStep},
    {"TTovelDBNavigator", {"TTovelDBNavigator"}, ownDarkThemeStep},
    {"TPageControl", {"QTabWidget"}, pageControlStep},
    {"TRadioButton", {"QRadioButton"}, checkBoxStep},
    {"TRadioGroup", {"TRadioGroup"}, radioGroupStep},
    {"TRichEdit", {"QTextEdit"}, listStep},
    {"TScrollBox", {"QScrollArea"}, scrollBoxStep},
    {"TZelmoraRkSmartTabs", {"TrkSmartTabs"}, smartTabsStep},
    {"TSpeedButton", {"QToolButton"}, speedButtonStep},
    {"TSpinEdit", {"QSpinBox", "QDoubleSpinBox"}, editStep},
    {"TTrackBar", {"QSlider"}, trackBarStep},
    {"TSplitter", {"QSplitterHandle"}, splitterStep},
    // Before the string grid kind, which it descends from.
    {"TZelmoraValueListEditor", {"TZelmoraValueListEditor"}, valueListEditorStep},
    {"TStringGrid", {"QTableView"}, stringGridStep},
    {"TStaticText", {"TStaticText"}, staticTextStep},
    {"TStatusBar", {"QStatusBar"}, statusBarStep},
    {"TTabControl", {"QTabBar"}, pageControlStep},
    {"TTabSheet", {"TTabSheet"}, tabSheetStep},
    // Before the plain tree kind, which it descends from.
    {"TVirtualStringTree", {"TVirtualStringTree"}, virtualTreeStep},
    {"TTreeView", {"QTreeView"}, itemViewStep},
    {"TProgressBar", {"QProgressBar"}, progressBarStep},
    {"TMonthCalendar", {"QCalendarWidget"}, monthCalendarStep},
    {"TDateTimePicker", {"QDateTimeEdit"}, dateTimePickerStep},
};

const ThemeKind *kindOf(const QWidget *control)
{
    for (const ThemeKind &kind : themeKinds) {
        if (matches(control, kind))
            return &kind;
    }
    return nullptr;
}

bool isPanelKind(const QWidget *control)
{
    const ThemeKind *kind = kindOf(control);
    return kind && qstrcmp(kind->kind, "TPanel") == 0;
}

// The child controls of a control in child order; windows of their own
// (dialogs, popups) are not children in this sense.
QList<QWidget *> childWidgetsOf(const QWidget *control)
{
    QList<QWidget *> children;
    for (QObject *child : control->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            children.append(widget);
    }
    return children;
}

// Caption colours are Windows's; elsewhere the window manager draws the
// caption, so the request is only recorded on the window.
void setWindowAttributes(QWidget *window, const QList<QPair<quint32, quint32>> &attributes)
{
    QVariantList recorded;
    for (const auto &attribute : attributes)
        recorded.append(QVariant::fromValue(QPair<quint32, quint32>(attribute)));
    window->setProperty(captionAttributesProperty, recorded);
}

} // namespace

TZelmoraTheme CurrentTheme()
{
    return ZelmoraOptions.ZelmoraTheme;
}

bool AppDarkMode()
{
    return appDarkMode;
}

void SetAppDarkMode(bool Dark)
{
    // The system's dark-mode entries for menus and scroll bars exist on
    // Windows 10 build 17763 and later only; here there is nothing to call.
    appDarkMode = Dark;
    SetDarkPopupMenus(Dark);
    SetDarkHintWindow(Dark);
}

// Scroll bars and scroll-area corners repaint in the look of the switch.
static void repaintScrollBars()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QScrollBar *bar : window->findChildren<QScrollBar *>())
            bar->update();
        for (QAbstractScrollArea *area : window->findChildren<QAbstractScrollArea *>())
            area->update();
    }
}

void EnableDarkVclStyle(bool Flag)
{
    TDarkScrollingStyle::Install();
    TStyleManager::TrySetStyle(QStringLiteral("Dark"), Flag);
    SetAppDarkMode(true);
    repaintScrollBars();
}

void DisableDarkVclStyle(bool Flag)
{
    TStyleManager::TrySetStyle(QString(), Flag);
    SetAppDarkMode(false);
    repaintScrollBars();
}

void ApplyDarkThemeToForm(QWidget *Form)
{
    if (!Form)
        return;
    ApplyThemeToControl(Form, true);
    SetControlColor(Form, DarkWindowColor);
    setByName(Form, "ScrollBarDarkTheme", true);
    for (QScrollBar *bar : Form->findChildren<QScrollBar *>())
        bar->update();
    UpdateFormCaptionTheme(Form, true);
}

void ApplyLightThemeToForm(QWidget *Form)
{
    if (!Form)
        return;
    ApplyThemeToControl(Form, false);
    SetControlColor(Form, clBtnFace);
    setByName(Form, "ScrollBarDarkTheme", false);
    for (QScrollBar *bar : Form->findChildren<QScrollBar *>())
        bar->update();
    UpdateFormCaptionTheme(Form, false);
}

void ApplyDarkThemeToControl(QWidget *Control)
{
    ApplyThemeToControl(Control, true);
}

void ApplyLightThemeToControl(QWidget *Control)
{
    ApplyThemeToControl(Control, false);
}

void ApplyThemeToControl(QWidget *Control, bool Dark)
{
    if (!Control)
        return;
    const ThemeKind *kind = kindOf(Control);
    if (kind)
        kind->step(Control, Dark);
    // A property panel themes its own controls.
    if (kind && (kind->step == controlFrameStep || kind->step == monthCalendarStep || kind->step == searchBarMiniStep))
        return;
    for (QWidget *child : childWidgetsOf(Control))
        ApplyThemeToControl(child, Dark);
}

void UpdateFormCaptionTheme(QWidget *Control, bool Dark)
{
    QWidget *window = Control ? Control->window() : nullptr;
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // Immersive dark mode, caption colour, border colour, caption text
    // colour, system backdrop type.
    setWindowAttributes(window, {{20, Dark ? 0xFFFFFFFFu : 0u},
                                 {35, Dark ? DarkWindowColor : 0xFFFFFFFFu},
                                 {34, Dark ? DarkWindowColor : 0xFFFFFFFFu},
                                 {36, Dark ? DarkTextColor : 0xFFFFFFFFu},
                                 {38, Dark ? 1u : 0u}});
}

QList<QPair<quint32, quint32>> RecordedCaptionAttributes(const QWidget *Window)
{
    QList<QPair<quint32, quint32>> attributes;
    if (!Window)
        return attributes;
    for (const QVariant &value : Window->property(captionAttributesProperty).toList())
        attributes.append(value.value<QPair<quint32, quint32>>());
    return attributes;
}

void ApplyThemeToPaneToggle(QWidget *Button, bool Dark)
{
    if (Button && Dark)
        Button->setProperty("ColorButtonPressed", QVariant::fromValue<TColor>(DarkSeparatorColor));
}

void ApplyThemeToSpeedButton(QWidget *Button, bool Dark, bool ToolBar)
{
    if (!Button)
        return;
    // The arrow pair of a spin edit keeps its own look.
    if (Button->parentWidget() && Button->parentWidget()->inherits("TSpinButton"))
        return;
    const std::initializer_list<NamedColor> colors = {
        {"ColorBG", DarkButtonFaceColor},
        {"ColorButtonPressed", ToolBar ? TColor(0x807060) : DarkFocusColor},
        {"ColorButtonHot", DarkHotColor},
        {"ColorButtonClick", DarkSeparatorColor},
        {"ColorBorder", DarkBorderColor},
        {"ColorDisabledBorder", DarkSeparatorColor}};
    if (publishesDarkTheme(Button)) {
        writeByName(Button, Dark, colors);
    } else {
        // Every speed button of a window paints from the published colours,
        // as if its class declared them: a plain tool button carries them as
        // properties of its own.
        Button->setProperty("DarkTheme", Dark);
        for (const NamedColor &color : colors)
            Button->setProperty(color.name, QVariant::fromValue<TColor>(color.value));
    }
    fontColor(Button, Dark, DarkTextColor, clBtnText);
    // Not transparent: the button fills its background with its colour,
    // which it takes from its parent.
    Button->setBackgroundRole(QPalette::Window);
    Button->setAutoFillBackground(true);
}

void ApplyThemeToSpeedButtons(QWidget *Control, bool Dark, bool ToolBar)
{
    if (!Control)
        return;
    if (Control->inherits("QToolButton")) {
        ApplyThemeToSpeedButton(Control, Dark, ToolBar);
        return;
    }
    for (QWidget *child : childWidgetsOf(Control))
        ApplyThemeToSpeedButtons(child, Dark, ToolBar);
}

void ApplyThemeToActionBarColorMap(QWidget *Bar, bool Dark)
{
    if (!Bar)
        return;
    // The bar and its menus: background, menu background, text, selection.
    QPalette palette = Bar->palette();
    const auto set = [&palette](QPalette::ColorRole role, TColor value) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, ColorToQColor(value, group));
    };
    set(QPalette::Window, Dark ? DarkWindowColor : clMenuBar);
    set(QPalette::Base, Dark ? DarkWindowColor : clMenu);
    set(QPalette::Button, Dark ? DarkWindowColor : clMenuBar);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, ColorToQColor(Dark ? DarkTextColor : clBlack, group));
    }
    set(QPalette::HighlightedText, Dark ? DarkTextColor : clBlack);
    set(QPalette::Highlight, Dark ? DarkHotColor : clMenuHighlight);
    if (Dark) {
        palette.setColor(QPalette::Disabled, QPalette::WindowText, ColorToQColor(DarkDisabledTextColor));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, ColorToQColor(DarkDisabledTextColor));
        // The style etches disabled menu text with the light colour; on a
        // dark menu that shadow would glare, so it takes the menu's colour.
        palette.setColor(QPalette::Disabled, QPalette::Light, ColorToQColor(DarkWindowColor));
    }
    Bar->setPalette(palette);
    Bar->setAutoFillBackground(true);
}

bool TStyleManager::TrySetStyle(const QString &Name, bool ShowErrorDialog)
{
    styleHandlesMessages = Name == QLatin1String("Dark") || Name == QLatin1String("Windows");
    if (ShowErrorDialog) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isWindow() && window->testAttribute(Qt::WA_WState_Created))
                QCoreApplication::postEvent(window, new QEvent(QEvent::Type(StyleChangedEvent())));
        }
    }
    return true;
}

bool TStyleManager::HandlesMessages()
{
    return styleHandlesMessages;
}

int TStyleManager::StyleChangedEvent()
{
    return 0xB059;
}

void PaintWindowBackground(QWidget *Widget, const QColor &Color)
{
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Color);
    Widget->setPalette(palette);
    Widget->setAutoFillBackground(true);
}
