// The General, Appearance, Tabs, Code Insight, Editor, Records and Format
// pages: their rows and their loaders. Every page is a column of rows; a
// row that is hidden takes no room.
#include "OptionForm.h"

#include "ColorPanel.h"
#include "FilePicker.h"
#include "ImageLoadFunctions.h"
#include "Languages.h"
#include "MakerWebAddress.h"
#include "SettingsStore.h"
#include "ZelmoraRoutines_Controls.h"
#include "Localization.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A double click on a path edit does what its "..." button does.
class DoubleClickPressesButton : public QObject
{
public:
    // The button is only pressed, not owned. The filter belongs to the parent it is given;
    // OpenPickerOnDoubleClick passes the edit, so the filter goes away together with the widget it
    // watches.
    DoubleClickPressesButton(QAbstractButton *button, QObject *parent) : QObject(parent), m_button(button) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Everything but a left double click is passed on, so typing, single clicks and right
        // clicks reach the edit as usual. A double click is also passed on when the button has
        // been deleted or is disabled, and the edit then treats it as its own.
        if (event->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !m_button || !m_button->isEnabled())
            return false;
        // Going through click() runs the slots connected to the button, so the picker code exists
        // once, whichever way it is opened.
        m_button->click();
        // Returning true ends the event here. Without it the edit would go on to handle the double
        // click too and select the word under the mouse.
        return true;
    }

private:
    // A QPointer turns null when the button is destroyed, which is what the null test in
    // eventFilter relies on. A plain pointer would be left dangling if the button went before the
    // edit.
    QPointer<QAbstractButton> m_button;
};

// These are suggestions, not limits: newFontSizeBox makes its box editable, so a stored size such
// as 13, which the list lacks, can still be shown and typed.
const QStringList FontSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                               QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                               QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                               QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

// The zoom steps of the data grid.
const double ZoomSteps[] = {0.5, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 2.0};

QString withColon(const QString &text) { return text + QLatin1Char(':'); }

// The theme preview pictures at 96 pixels per inch.
constexpr QSize ThemePreviewSize(160, 100);

// Selects the item whose user data equals the value, whatever its position, so items can be
// reordered freely. When no item matches, findData gives -1 and setCurrentIndex(-1) leaves the box
// with nothing selected, not with its first item.
void selectByData(QComboBox *box, int value)
{
    box->setCurrentIndex(box->findData(value));
}

// The box is editable, so the loaders can show a stored font name with setCurrentText even when
// that family is not installed on this machine. In a box that is not editable, setCurrentText
// would ignore a name missing from the list.
QComboBox *newFontNameBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    QStringList families = QFontDatabase::families();
    families.removeAll(QStringLiteral("Default"));
    box->addItems(families);
    box->setMinimumWidth(200);
    return box;
}

QComboBox *newFontSizeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(FontSizes);
    box->setFixedWidth(64);
    return box;
}

} // namespace

// ---- Row building ------------------------------------------------------------

QWidget *TOptionForm::NewPage(const char *AName, const QString &ACaption)
{
    auto *page = new QWidget(PanelRight);
    page->setObjectName(QLatin1String(AName));
    page->setToolTip(ACaption);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 8);
    // Rows are bands of their own height, one right under the other, so that
    // the longest page fits the window.
    layout->setSpacing(0);
    // The stretch stays the last item of the page's layout for good. It takes up the spare height
    // so that the rows stay packed at the top, and AddRow counts on it being there when it works
    // out where to insert.
    layout->addStretch(1);
    // The caller keeps the returned pointer in its own member; the page itself belongs to
    // PanelRight.
    PanelRight->addWidget(page);
    return page;
}

// Puts the controls side by side in a new band at the bottom of the page. The controls may arrive
// without a parent, as most do here; the row becomes their parent and so deletes them with the
// page. Visibility is set on the band, not on the controls, which is why a hidden row closes up
// completely.
QWidget *TOptionForm::AddRow(QWidget *APage, const QList<QWidget *> &AControls, bool AVisible)
{
    auto *row = new QWidget(APage);
    // This is a floor and not a fixed height: a taller control, such as the theme pictures,
    // stretches its row.
    row->setMinimumHeight(28);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : AControls) {
        control->setParent(row);
        layout->addWidget(control);
        // Each control handed in is entered under its own pointer, so any one of them finds the
        // row. Widgets nested inside a control, such as the radio button in a theme column, are
        // not entered here.
        FRowOf.insert(control, row);
    }
    // The spare width goes to the right of the controls, which keeps them at the left edge instead
    // of spreading them over the row.
    layout->addStretch(1);
    auto *pageLayout = static_cast<QVBoxLayout *>(APage->layout());
    // The last item is the stretch from NewPage, so count() - 1 is the place just before it. On a
    // new page count is 1 and the row goes to index 0; the next call finds 2 and inserts at index
    // 1, so rows appear in the order of the calls. The cast above holds only for pages made by
    // NewPage.
    pageLayout->insertWidget(pageLayout->count() - 1, row);
    row->setVisible(AVisible);
    return row;
}

QLabel *TOptionForm::AddHeading(QWidget *APage, const QString &AText)
{
    auto *label = new QLabel(AText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    AddRow(APage, {label});
    return label;
}

// The new box is stored in the caller's member through the reference as well as returned. A box in
// a hidden row exists like any other, so a loader can set it without asking whether it is shown.
QCheckBox *TOptionForm::AddCheckRow(QWidget *APage, QCheckBox *&ABox, const QString &AText, bool AVisible)
{
    ABox = new QCheckBox(AText);
    AddRow(APage, {ABox}, AVisible);
    return ABox;
}

// The label is handed out only if the caller asks for it, as the hover delay and the highlighting
// size do to keep the label in a member. The width of 120 is a starting value that a caller may
// replace afterwards, as the format rows do with 200.
QLineEdit *TOptionForm::AddEditRow(QWidget *APage, const QString &ALabel, QLineEdit *&AEdit, bool AVisible,
                                   QLabel **ALabelOut)
{
    auto *label = new QLabel(ALabel);
    AEdit = new QLineEdit;
    AEdit->setFixedWidth(120);
    AddRow(APage, {label, AEdit}, AVisible);
    if (ALabelOut)
        *ALabelOut = label;
    return AEdit;
}

QLineEdit *TOptionForm::AddPathRow(QWidget *APage, const QString &ALabel, QLineEdit *&AEdit, bool AFolder,
                                   bool AVisible)
{
    auto *label = new QLabel(ALabel);
    // One minimum width for the labels lines up the edits of successive path rows, as long as no
    // label text needs more than 150.
    label->setMinimumWidth(150);
    AEdit = new QLineEdit;
    AEdit->setMinimumWidth(360);
    auto *button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(32);
    // The click handler runs long after this call has returned, so it holds a copy of the pointer
    // and does not depend on the caller's member.
    QLineEdit *edit = AEdit;
    connect(button, &QPushButton::clicked, this, [this, edit, AFolder] {
        if (AFolder) {
            // The current text is handed over in a local variable and comes back in it. The edit
            // is written only when the picker reports true, so a false result leaves the path as
            // it was.
            QString folder = edit->text();
            if (BrowseForFolderInto(QString(), QDir::homePath(), folder, this))
                edit->setText(folder);
            return;
        }
        QString file = edit->text();
        if (PickFileInto(fpOpenFile, Localization::rsAllFiles, QString(), file, this))
            edit->setText(file);
    });
    OpenPickerOnDoubleClick(AEdit, button);
    AddRow(APage, {label, AEdit, button}, AVisible);
    return AEdit;
}

// Making the edit the parent of the filter ties their lifetimes together, so nobody has to remove
// or delete the filter. Each call adds another filter, so one call per edit is enough.
void TOptionForm::OpenPickerOnDoubleClick(QWidget *AEdit, QAbstractButton *AButton)
{
    AEdit->installEventFilter(new DoubleClickPressesButton(AButton, AEdit));
}

TColorPanel *TOptionForm::NewColorPanel() { return new TColorPanel; }

// Works for a control that went through AddRow and shows or hides its whole row, including the
// label and the other controls in it. For an unregistered control the lookup gives null and
// nothing happens.
void TOptionForm::SetRowVisible(QWidget *AControl, bool AVisible)
{
    if (QWidget *row = FRowOf.value(AControl))
        row->setVisible(AVisible);
}

// ---- General, Appearance, Tabs -----------------------------------------------

void TOptionForm::BuildGeneralPages()
{
    BuildGeneralPage();
    BuildAppearancePage();
    BuildTabsPage();
}

// Rows passed false are hidden but still built. They can't be dropped without touching
// LoadGeneralPage, which writes to their controls with no null test. plGeneral has to be set
// first, since BuildThemeRows and BuildUsageDataRows add to it.
void TOptionForm::BuildGeneralPage()
{
    plGeneral = NewPage("plGeneral", Localization::rsConnEdGeneral);
    AddHeading(plGeneral, Localization::rsConnEdGeneral);
    BuildThemeRows();
    cbLanguage = new QComboBox;
    QList<TLanguageID> languages;
    FillSupportedLanguages(languages);
    // The language ID travels as the item's data, so LoadGeneralPage finds the entry by ID through
    // selectByData and does not depend on the order of the list or on the displayed name.
    for (TLanguageID language : std::as_const(languages))
        cbLanguage->addItem(LanguageIDToNativeName(language), int(language));
    AddRow(plGeneral, {new QLabel(Localization::rsDELanguage + QStringLiteral(": *")), cbLanguage}, false);
    AddCheckRow(plGeneral, ckUseMultipleFormInstances, Localization::rsAllowOpeningMultipleFormsForSameObject,
                false);
    AddCheckRow(plGeneral, ckShowTableTree, Localization::rsShowObjectsUnderSchemaInNavigationPane, false);
    AddCheckRow(plGeneral, ckShowFieldTree, Localization::rsShowObjectsUnderTableInNavigationPane, false);
    // The second box depends on the first: it can be changed only while the first is ticked. Its
    // tick is kept while it is disabled. The signal covers later changes only, so LoadGeneralPage
    // sets the starting state itself.
    connect(ckShowTableTree, &QCheckBox::toggled, ckShowFieldTree, &QWidget::setEnabled);
    AddCheckRow(plGeneral, ckShowStoredProcWizard, Localization::rsShowFunctionWizard, false);
    AddCheckRow(plGeneral, ckAskSaveNewQuery, Localization::rsAskToSaveNewQueriesProfilesBeforeClosing, false);
    AddCheckRow(plGeneral, ckAskSaveNewTableProfile, Localization::rsAskToSaveNewTableProfilesBeforeClosing,
                false);
    AddCheckRow(plGeneral, ckShowSQLPreviewOnSave, Localization::rsShowSQLPreviewBeforeSaving, false);
    AddCheckRow(plGeneral, ckUseSafeConfirmDialogInMainWindow,
                Localization::rsUseSafeConfirmDialog + QStringLiteral(" (") + Localization::rsMainWindow +
                    QStringLiteral(")"));
    AddCheckRow(plGeneral, ckAutoCheckUpdate, Localization::rsCheckForUpdatesOnStartup);
    BuildUsageDataRows();
}

void TOptionForm::BuildThemeRows()
{
    AddRow(plGeneral, {new QLabel(Localization::rsTheme + QStringLiteral(": *"))});
    // Each theme is a preview picture with its radio button centred under
    // it; a click on the picture chooses the theme as the button does.
    const auto themeChoice = [this](const char *imageName, QLabel *&image, const char *buttonName,
                                    QRadioButton *&button, const QString &text) {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 24, 0);
        layout->setSpacing(4);
        // The label and the button are returned through the references while the column is
        // returned as the value, because AddRow needs the column as one control. The column has no
        // parent until AddRow gives it one.
        image = new QLabel(column);
        image->setObjectName(QLatin1String(imageName));
        image->setFixedSize(ThemePreviewSize);
        image->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the form watches the picture's events itself.
        image->installEventFilter(this);
        button = new QRadioButton(text, column);
        button->setObjectName(QLatin1String(buttonName));
        layout->addWidget(image);
        layout->addWidget(button, 0, Qt::AlignHCenter);
        return column;
    };
    AddRow(plGeneral, {themeChoice("imgWindowsTheme", imgWindowsTheme, "rbWindowsTheme", rbWindowsTheme,
                                   Localization::rsOptWindows),
                       themeChoice("imgDarkTheme", imgDarkTheme, "rbDarkTheme", rbDarkTheme, Localization::rsOptDark)});
    // The buttons stand in columns of their own, so they need a group to
    // exclude each other.
    auto *themes = new QButtonGroup(plGeneral);
    themes->addButton(rbWindowsTheme);
    themes->addButton(rbDarkTheme);
    LoadImageFromResourceName(this, imgWindowsTheme, QStringLiteral("WINDOWSTHEME_PREVIEW"), true, true);
    LoadImageFromResourceName(this, imgDarkTheme, QStringLiteral("DARKTHEME_PREVIEW"), true, true);
    // One connection is enough for a switch between the two themes, because checking either button
    // in the exclusive group flips this one as well. Going from no choice to the dark theme does
    // not flip it; LoadEditorPage therefore calls rbThemeClicked directly.
    connect(rbWindowsTheme, &QRadioButton::toggled, this, [this] { rbThemeClicked(); });
}

void TOptionForm::BuildUsageDataRows()
{
    AddHeading(plGeneral, Localization::rsUsageData);
    ckShareUsageData = new QCheckBox(Localization::rsShareUsageData);
    btUsageData = new QPushButton(Localization::rsUsageData + QStringLiteral("..."));
    btUsageData->setObjectName(QStringLiteral("btUsageData"));
    connect(btUsageData, &QPushButton::clicked, this, &TOptionForm::btUsageDataClick);
    AddRow(plGeneral, {ckShareUsageData, btUsageData});
    auto *description = new QLabel(Localization::rsHelpUsImproveZelmoraByAutomaticallySendingUsag);
    QFont smaller = description->font();
    // One point smaller than the check box text: 9 becomes 8. A font sized in pixels reports -1 as
    // its point size, which would give -2 here; the lower bound of 1 keeps the value positive, as
    // setPointSizeF requires.
    smaller.setPointSizeF(std::max(1.0, ckShareUsageData->font().pointSizeF() - 1));
    description->setFont(smaller);
    laShareUsageDataLearnMore = new QLabel;
    laShareUsageDataLearnMore->setObjectName(QStringLiteral("laShareUsageDataLearnMore"));
    laShareUsageDataLearnMore->setFont(smaller);
    laShareUsageDataLearnMore->setTextFormat(Qt::RichText);
    laShareUsageDataLearnMore->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QPalette linkColors = laShareUsageDataLearnMore->palette();
    // The link takes the highlight colour of the label's own palette, so it follows the palette in
    // force and needs no fixed colour.
    linkColors.setColor(QPalette::Link, linkColors.color(QPalette::Highlight));
    laShareUsageDataLearnMore->setPalette(linkColors);
    // The target is only a marker that makes the text a link. The label is not told to open links
    // by itself, so activating it emits linkActivated and the slot decides what to do. The caption
    // is escaped because the label is rich text, where a character such as & or < in a translation
    // would be read as markup.
    laShareUsageDataLearnMore->setText(
        QStringLiteral("<a href=\"#terms\">%1</a>")
            .arg((Localization::rsOptLearnMore + QStringLiteral("...")).toHtmlEscaped()));
    connect(laShareUsageDataLearnMore, &QLabel::linkActivated, this, &TOptionForm::laShareUsageDataLearnMoreClick);
    // The terms live on the maker's site: without its address there is
    // nothing to fetch.
    const TMakerWebAddress terms = MakerWebPage(TMakerPage::UsageDataTerms);
    laShareUsageDataLearnMore->setEnabled(terms.Page.isValid());
    // The Problem text that came with the address becomes the tooltip, which Qt also shows on a
    // disabled label.
    laShareUsageDataLearnMore->setToolTip(terms.Problem);
    AddRow(plGeneral, {description, laShareUsageDataLearnMore});
}

void TOptionForm::BuildAppearancePage()
{
    plGeneralAppearance = NewPage("plGeneralAppearance", Localization::rsAppearance);
    AddHeading(plGeneralAppearance, Localization::rsAppearance);
    AddCheckRow(plGeneralAppearance, ckShowToolbarCaption, Localization::rsShowToolbarCaption + QStringLiteral(" *"));
    // The light and the dark panel are separate controls with separate options, and both are
    // filled by LoadAppearancePage although this row starts hidden.
    plPendingColor = NewColorPanel();
    plPendingColorDark = NewColorPanel();
    AddRow(plGeneralAppearance,
           {new QLabel(withColon(Localization::rsOptPendingRecordsColor)), plPendingColor, plPendingColorDark}, false);
}

void TOptionForm::BuildTabsPage()
{
    plTabs = NewPage("plTabs", Localization::rsTabs);
    AddHeading(plTabs, Localization::rsOpenNewTabIn);
    rbDockingStyleMain = new QRadioButton(Localization::rsMainWindow);
    rbDockingStyleNew = new QRadioButton(Localization::rsNewWindow);
    rbDockingStyleTab = new QRadioButton(Localization::rsLastTabWindowExceptMainWindow);
    rbDockingStyleTabIncludeMain = new QRadioButton(Localization::rsLastTabWindow);
    // Radio buttons exclude each other by themselves only among siblings. Each of these has a row
    // widget of its own as parent, so without the group several could be checked at once. The same
    // holds for the startup buttons below, which need a second group so that the two choices stay
    // independent.
    auto *docking = new QButtonGroup(plTabs);
    for (QRadioButton *button : {rbDockingStyleMain, rbDockingStyleNew, rbDockingStyleTab, rbDockingStyleTabIncludeMain}) {
        docking->addButton(button);
        AddRow(plTabs, {button});
    }
    AddHeading(plTabs, Localization::rsOnStartup + QStringLiteral("*"));
    rbOnStartupMainWindowOnly = new QRadioButton(Localization::rsOpenObjectsTabOnly);
    rbOnStartupContinueWhereYouLeftOff = new QRadioButton(Localization::rsContinueWhereYouLeftOff);
    rbOnStartupOpenSpecificTabs = new QRadioButton(Localization::rsOpenASpecificTabOrSetOfTabs);
    auto *startup = new QButtonGroup(plTabs);
    for (QRadioButton *button :
         {rbOnStartupMainWindowOnly, rbOnStartupContinueWhereYouLeftOff, rbOnStartupOpenSpecificTabs}) {
        startup->addButton(button);
        AddRow(plTabs, {button});
    }
}

// ---- Code Insight, Editor, Records, Format -----------------------------------

void TOptionForm::BuildEditorPages()
{
    BuildCodeInsightPage();
    BuildEditorPage();
    BuildRecordsPage();
    BuildFormatPage();
}

void TOptionForm::BuildCodeInsightPage()
{
    plCodeCompletion = NewPage("plCodeCompletion", Localization::rsCodeInsight);
    AddHeading(plCodeCompletion, Localization::rsCodeCompletion);
    ckUseCodeCompletion = new QCheckBox(Localization::rsUseCodeCompletion);
    btClearCodeCompletionInfo = new QPushButton(Localization::rsClearCodeCompletionInfo);
    btClearCodeCompletionInfo->setObjectName(QStringLiteral("btClearCodeCompletionInfo"));
    connect(btClearCodeCompletionInfo, &QPushButton::clicked, this, &TOptionForm::btClearCodeCompletionInfoClick);
    AddRow(plCodeCompletion, {ckUseCodeCompletion, btClearCodeCompletionInfo});
    // The toggled signal comes only when the tick really changes, so LoadCodeInsightPage calls the
    // same handler once itself to bring the dependent controls into line.
    connect(ckUseCodeCompletion, &QCheckBox::toggled, this, [this] { ckUseCodeCompletionClick(); });
    AddCheckRow(plCodeCompletion, ckAutoUpdateCodeCompletionInfo, Localization::rsAutoUpdateCodeCompletionInfo);
    AddCheckRow(plCodeCompletion, ckIdCacheFetchSystemObjects,
                Localization::rsIncludeSystemObjectsWhenUpdatingCodeCompletion, false);
    AddCheckRow(plCodeCompletion, ckAutoSelectFirstSuggestion, Localization::rsAutoSelectFirstSuggestion);
    AddCheckRow(plCodeCompletion, ckShowHoverInfo, Localization::rsShowDetailsWhenHoveringOverSQLElements);
    connect(ckShowHoverInfo, &QCheckBox::toggled, this, [this] { ckShowHoverInfoClick(); });
    AddEditRow(plCodeCompletion, Localization::rsHoverDelay + QStringLiteral(" (ms):"), edHoverInfoDelay, true,
               &laHoverInfoDelay);
    AddCheckRow(plCodeCompletion, ckCodeInsightResolveLocally,
                Localization::rsCtrlClickResolveIdentifierReferencesLocallyFir, false);
    // Fills a box with caption and action pairs, the action being the item's data. The caption can
    // differ per box for one action: ciDesign reads as Edit for a schema and as Design for a
    // table. Each box offers only its own actions, so a stored value outside them, such as ciJump
    // for a table, selects nothing.
    const auto actionBox = [](const QList<QPair<QString, int>> &items) {
        auto *box = new QComboBox;
        for (const auto &item : items)
            box->addItem(item.first, item.second);
        return box;
    };
    cbCodeInsightDASchema = actionBox({{Localization::rsOptEdit, ciDesign},
                                       {Localization::rsOptRevealInNavigationPane, ciReveal}});
    cbCodeInsightDATable = actionBox({{Localization::rsOptDesign, ciDesign},
                                      {Localization::rsOpen, ciView},
                                      {Localization::rsOptRevealInNavigationPane, ciReveal}});
    cbCodeInsightDAField = actionBox({{Localization::rsOptDesign, ciDesign},
                                      {Localization::rsOpen, ciView},
                                      {Localization::rsOptRevealInNavigationPane, ciReveal},
                                      {Localization::rsOptJumpToParent, ciJump}});
    AddRow(plCodeCompletion, {new QLabel(Localization::rsSchema), cbCodeInsightDASchema}, false);
    AddRow(plCodeCompletion, {new QLabel(Localization::rsTableView), cbCodeInsightDATable}, false);
    AddRow(plCodeCompletion, {new QLabel(Localization::rsField), cbCodeInsightDAField}, false);
}

void TOptionForm::BuildEditorPage()
{
    plEditor = NewPage("plEditor", Localization::rsEditor);
    AddHeading(plEditor, Localization::rsConnEdGeneral);
    AddCheckRow(plEditor, ckEditorShowLineNumber, Localization::rsShowLineNumber);
    AddCheckRow(plEditor, ckEditorUseCodeFolding, Localization::rsUseCodeFolding);
    AddCheckRow(plEditor, ckEditorUseBraceHighlighting, Localization::rsUseBraceHighlighting);
    AddCheckRow(plEditor, ckUseSyntaxHighlighting, Localization::rsUseSyntaxHighlighting);
    connect(ckUseSyntaxHighlighting, &QCheckBox::toggled, this, [this] { ckUseSyntaxHighlightingClick(); });
    AddEditRow(plEditor, Localization::rsDisableIfFileSizeIsLargerThan + QStringLiteral(" (MB):"),
               edSyntaxHighlightingSize, true, &laSyntaxHighlightingSize);
    // The size stands clear of the long label's text, as a value of its own.
    laSyntaxHighlightingSize->setFixedWidth(
        laSyntaxHighlightingSize->fontMetrics().horizontalAdvance(laSyntaxHighlightingSize->text()));
    // AddRow gives each row a box layout, which makes the cast valid, and AddEditRow has just
    // registered the edit, so the lookup can't come back null. Moving this above that call would
    // dereference a null row.
    static_cast<QBoxLayout *>(FRowOf.value(edSyntaxHighlightingSize)->layout())->setSpacing(25);
    AddCheckRow(plEditor, ckUseWordWrap, Localization::rsUseWordWrap);
    AddEditRow(plEditor, withColon(Localization::rsOptTabWidth), edEditorTabStops);
    AddCheckRow(plEditor, ckEditorInsertSpaces, Localization::rsInsertSpacesWhenPressingTab);
    AddHeading(plEditor, Localization::rsFontAndColors);
    // The page is only a temporary parent: AddRow moves both font boxes into the row.
    cbCodeFontName = newFontNameBox(plEditor);
    cbCodeFontName->setObjectName(QStringLiteral("cbCodeFontName"));
    cbCodeFontSize = newFontSizeBox(plEditor);
    cbCodeFontSize->setObjectName(QStringLiteral("cbCodeFontSize"));
    AddRow(plEditor, {new QLabel(withColon(Localization::rsOptEditorFont)), cbCodeFontName, cbCodeFontSize});
    // Builds one row per colour with the light panel first and the dark one second, and stores
    // both in the members passed by reference. The common minimum width of the captions lines the
    // panels up in columns.
    const auto colorRow = [this](const QString &label, TColorPanel *&light, TColorPanel *&dark) {
        light = NewColorPanel();
        dark = NewColorPanel();
        auto *caption = new QLabel(withColon(label));
        caption->setMinimumWidth(120);
        AddRow(plEditor, {caption, light, dark});
    };
    colorRow(Localization::rsOptCommon, plCommonColor, plCommonColorDark);
    colorRow(Localization::rsOptKeyword, plKeywordColor, plKeywordColorDark);
    colorRow(Localization::rsOptString, plStringColor, plStringColorDark);
    colorRow(Localization::rsOptNumber, plNumberColor, plNumberColorDark);
    colorRow(Localization::rsOptComment, plCommentColor, plCommentColorDark);
    colorRow(Localization::rsOptBackground, plBackgroundColor, plBackgroundColorDark);
}

void TOptionForm::BuildRecordsPage()
{
    plRecords = NewPage("plRecords", Localization::rsFilterSortRecords);
    AddHeading(plRecords, Localization::rsFilterSortRecords);
    ckLimitRecord = new QCheckBox(withColon(Localization::rsOptLimitRecords));
    edNoOfRows = new QLineEdit;
    edNoOfRows->setObjectName(QStringLiteral("edNoOfRows"));
    edNoOfRows->setFixedWidth(80);
    AddRow(plRecords, {ckLimitRecord, edNoOfRows, new QLabel(Localization::rsDERecordsPerPage)});
    // Connected after the edit has been created, so a change of the tick can't reach the handler
    // before edNoOfRows exists.
    connect(ckLimitRecord, &QCheckBox::toggled, this, [this] { ckLimitRecordClick(); });
    AddCheckRow(plRecords, ckAutoBeginTransaction, Localization::rsAutoBeginTransaction, false);
    AddCheckRow(plRecords, ckAutoApplyChanges, Localization::rsAutoApplySingleRecordChanges, false);
    AddHeading(plRecords, Localization::rsGrid);
    cbDataFontName = newFontNameBox(plRecords);
    cbDataFontSize = newFontSizeBox(plRecords);
    AddRow(plRecords, {new QLabel(withColon(Localization::rsOptFont)), cbDataFontName, cbDataFontSize});
    cbRowShading = new QComboBox;
    // The shading value is stored as a plain int so that findData in selectByData compares int
    // with int.
    cbRowShading->addItem(Localization::rsNone, int(grsNone));
    cbRowShading->addItem(Localization::rsAlternateRows, int(grsAltRows));
    cbRowShading->addItem(Localization::rsEveryThirdRow, int(grsEveryThirdRow));
    AddRow(plRecords, {new QLabel(withColon(Localization::rsOptRowShading)), cbRowShading});
    cbGridZoom = new QComboBox;
    for (double step : ZoomSteps) {
        // The item data is the whole percentage, the form in which LoadRecordsPage looks the zoom
        // up: 0.75 gives 75, shown as 75%. The cast cuts off and does not round. The present steps
        // come out exact, but a step such as 1.15 multiplies to just under 115 and would become
        // 114, so check the result when adding one.
        const int percent = int(step * 100);
        cbGridZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    }
    AddRow(plRecords, {new QLabel(withColon(Localization::rsOptZoom)), cbGridZoom});
    AddHeading(plRecords, Localization::rsDSDDataProfiling);
    plBarColor = NewColorPanel();
    plSpotlightColor = NewColorPanel();
    plDataQualityBarColor = NewColorPanel();
    AddRow(plRecords, {new QLabel(withColon(Localization::rsOptBar)), plBarColor});
    AddRow(plRecords, {new QLabel(withColon(Localization::rsOptSpotlight)), plSpotlightColor});
    AddRow(plRecords, {new QLabel(Localization::rsNotNull + QStringLiteral(" / ") + Localization::rsOptValid +
                                  QStringLiteral(":")),
                       plDataQualityBarColor});
}

void TOptionForm::BuildFormatPage()
{
    plRecordsDisplayFormat = NewPage("plRecordsDisplayFormat", Localization::rsFormat);
    AddHeading(plRecordsDisplayFormat, Localization::rsDisplayFormat);
    // The shared part of the three format rows. The hint is placeholder text, visible only while
    // the edit is empty, and never becomes the edit's value.
    const auto formatRow = [this](const QString &label, QLineEdit *&edit, const QString &hint) {
        AddEditRow(plRecordsDisplayFormat, withColon(label), edit);
        edit->setFixedWidth(200);
        edit->setPlaceholderText(hint);
        // The handler keeps the pointer by value, so that it reports the very edit that changed
        // after the reference parameter is gone.
        QLineEdit *target = edit;
        // The signal also fires when the program sets a different text, not only when the user
        // types, so loading the page runs the preview too.
        connect(edit, &QLineEdit::textChanged, this, [this, target] { FormatPreview(target); });
        // The preview shows while the edit has the focus (eventFilter).
        edit->installEventFilter(this);
    };
    formatRow(Localization::rsOptDate, edDateFormat, QStringLiteral("YYYY-MM-DD"));
    formatRow(Localization::rsOptTime, edTimeFormat, QStringLiteral("hh:nn:ss"));
    formatRow(Localization::rsOptDateTime, edDateTimeFormat, QStringLiteral("YYYY-MM-DD hh:nn:ss"));
    // The preview labels come after the connections above, which is fine because placeholder text
    // does not emit textChanged: no preview is asked for while the page is being built.
    laExample = new QLabel;
    laOutput = new QLabel;
    AddRow(plRecordsDisplayFormat, {new QLabel(withColon(Localization::rsExample)), laExample});
    AddRow(plRecordsDisplayFormat, {new QLabel(withColon(Localization::rsOptOutput)), laOutput});
    AddCheckRow(plRecordsDisplayFormat, ckShowThousandsSeparator, Localization::rsShowThousandsSeparator);
    AddCheckRow(plRecordsDisplayFormat, ckUseLocaleNumberFormat,
                Localization::rsUseSystemLocaleDecimalThousandsSeparator);
    AddEditRow(plRecordsDisplayFormat, Localization::rsMongoDBTimeZoneOffset + QStringLiteral(": *"),
               edDateTimeTimeZoneOffset);
    edDateTimeTimeZoneOffset->setPlaceholderText(QStringLiteral("+00:00"));
    // This edit shares the form's event filter with the format edits but has no textChanged
    // connection here, so typing an offset does not call FormatPreview.
    edDateTimeTimeZoneOffset->installEventFilter(this);
}

// ---- Loaders -----------------------------------------------------------------

void TOptionForm::LoadAllPages()
{
    // The builders must have run before this, since the loaders use the controls directly. The
    // general page goes before the editor page because LoadEditorPage calls rbThemeClicked, which
    // should find the theme buttons already set.
    LoadGeneralPage();
    LoadAppearancePage();
    LoadTabsPage();
    LoadRecordsPage();
    LoadFormatPage();
    LoadCodeInsightPage();
    LoadAIPage();
    LoadAutoRecoveryPage();
    LoadEditorPage();
    LoadFileLocationsPage();
    LoadAdvancedPage();
    LoadConnectivityPage();
    LoadEnvironmentPage();
    LoadLoggingPage();
}

void TOptionForm::LoadGeneralPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    // The theme and the language as stored: they may differ from the ones
    // the program runs with until the next start.
    TZelmoraTheme theme = o.ZelmoraTheme;
    // These two starting values stand when the settings key can't be opened, and each stands on
    // its own when its entry is missing from the key.
    TLanguageID language = DefaultLanguageID();
    zplatform::SettingsKey key;
    if (key.openReadOnly(zplatform::SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath))) {
        // The theme is stored by name. An unknown name is turned into 0xFF, which matches neither
        // theme, so neither button below is switched on and no theme is passed off as the stored
        // one.
        if (const auto stored = key.readString(QStringLiteral("ZelmoraTheme"))) {
            if (*stored == QLatin1String("themeWindows"))
                theme = themeWindows;
            else if (*stored == QLatin1String("themeDark"))
                theme = themeDark;
            else
                theme = TZelmoraTheme(0xFF);
        }
        // The entry's name ends with the code of the default language, so the choice is kept
        // separately for each default language.
        if (const auto code =
                key.readString(QStringLiteral("UILanguage") + LanguageIDToCode(DefaultLanguageID())))
            language = LanguageCodeToID(*code);
    }
    rbWindowsTheme->setChecked(theme == themeWindows);
    rbDarkTheme->setChecked(theme == themeDark);
    selectByData(cbLanguage, int(language));
    // The option is stored the other way round from the caption: OnePopupFormInstance true means
    // the box is clear. Code that saves this box has to invert it again.
    ckUseMultipleFormInstances->setChecked(!o.OnePopupFormInstance);
    ckShowTableTree->setChecked(o.ShowTableTree);
    ckShowFieldTree->setChecked(o.ShowFieldTree);
    // A new check box is clear, so setting ShowTableTree to false emits no toggled signal and the
    // connection made in BuildGeneralPage would leave this box enabled. Setting it here covers
    // that case.
    ckShowFieldTree->setEnabled(o.ShowTableTree);
    ckShowStoredProcWizard->setChecked(o.ShowStoredProcWizard);
    ckAskSaveNewQuery->setChecked(o.AskSaveNewQuery);
    ckAskSaveNewTableProfile->setChecked(o.AskSaveNewTableProfile);
    ckShowSQLPreviewOnSave->setChecked(o.ShowSQLPreviewOnSave);
    ckUseSafeConfirmDialogInMainWindow->setChecked(o.UseSafeConfirmDialogInMainWindow);
    ckAutoCheckUpdate->setChecked(o.AutoCheckUpdate);
    ckShareUsageData->setChecked(o.ShareUsageData);
}

void TOptionForm::LoadAppearancePage()
{
    ckShowToolbarCaption->setChecked(ZelmoraOptions.ShowToolbarCaption);
    plPendingColor->SetColor(ZelmoraOptions.GridEditColor);
    plPendingColorDark->SetColor(ZelmoraOptions.GridEditColorDark);
}

void TOptionForm::LoadTabsPage()
{
    // The position in the array is the stored DockingStyle value, so the order is part of the
    // settings format and must not change. A value of 2 checks rbDockingStyleTab.
    QRadioButton *docking[] = {rbDockingStyleMain, rbDockingStyleNew, rbDockingStyleTab,
                               rbDockingStyleTabIncludeMain};
    for (int style = 0; style < 4; ++style)
        docking[style]->setChecked(ZelmoraOptions.DockingStyle == style);
    // As with the docking buttons, the index is the stored StartupOption. A value outside 0 to 2
    // switches no button on: a fresh form then shows no choice, while an exclusive group that
    // already has a checked button keeps it.
    QRadioButton *startup[] = {rbOnStartupMainWindowOnly, rbOnStartupContinueWhereYouLeftOff,
                               rbOnStartupOpenSpecificTabs};
    for (int option = 0; option < 3; ++option)
        startup[option]->setChecked(ZelmoraOptions.StartupOption == option);
}

void TOptionForm::LoadCodeInsightPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckUseCodeCompletion->setChecked(o.UseCodeCompletion);
    ckAutoUpdateCodeCompletionInfo->setChecked(o.AutoUpdateCodeCompletionInfo);
    ckIdCacheFetchSystemObjects->setChecked(o.IdCacheFetchSystemObjects);
    // The option is a style with possibly several values, and the tick stands for just one of
    // them; any other style shows as clear.
    ckAutoSelectFirstSuggestion->setChecked(o.CodeCompletionStyle == codeCompleteStyleEnter);
    ckShowHoverInfo->setChecked(o.CodeInsightShowPanel);
    edHoverInfoDelay->setText(QString::number(o.CodeInsightPanelDelay));
    ckCodeInsightResolveLocally->setChecked(o.CodeInsightResolveLocally);
    selectByData(cbCodeInsightDASchema, o.CodeInsightSchemaAction);
    selectByData(cbCodeInsightDATable, o.CodeInsightTableAction);
    selectByData(cbCodeInsightDAField, o.CodeInsightFieldAction);
    // Both handlers are called by hand because a setChecked that changes nothing emits no signal.
    // They come last, when the ticks they react to are in place.
    ckUseCodeCompletionClick();
    ckShowHoverInfoClick();
}

void TOptionForm::LoadEditorPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckEditorShowLineNumber->setChecked(o.EditorShowLineNumber);
    ckEditorUseCodeFolding->setChecked(o.EditorUseCodeFolding);
    ckEditorUseBraceHighlighting->setChecked(o.EditorUseBraceHighlighting);
    ckUseSyntaxHighlighting->setChecked(o.UseSyntaxHighlighting);
    edSyntaxHighlightingSize->setText(QString::number(o.SyntaxHighlightingSize));
    ckUseWordWrap->setChecked(o.EditorUseWordWrap);
    edEditorTabStops->setText(QString::number(o.EditorTabStops));
    ckEditorInsertSpaces->setChecked(o.EditorInsertSpaces);
    plCommonColor->SetColor(o.EditorCommonColor);
    plKeywordColor->SetColor(o.EditorKeywordsColor);
    plStringColor->SetColor(o.EditorStringsColor);
    plNumberColor->SetColor(o.EditorNumbersColor);
    plCommentColor->SetColor(o.EditorCommentsColor);
    plBackgroundColor->SetColor(o.EditorBackgroundColor);
    plCommonColorDark->SetColor(o.EditorCommonColorDark);
    plKeywordColorDark->SetColor(o.EditorKeywordsColorDark);
    plStringColorDark->SetColor(o.EditorStringsColorDark);
    plNumberColorDark->SetColor(o.EditorNumbersColorDark);
    plCommentColorDark->SetColor(o.EditorCommentsColorDark);
    plBackgroundColorDark->SetColor(o.EditorBackgroundColorDark);
    ckUseSyntaxHighlightingClick();
    // Needed even though the theme button is connected to the same handler: with the dark theme on
    // a fresh form the Windows button never toggles, so nothing else in the loaders would run it.
    rbThemeClicked();
    // setCurrentText writes into the edit field of an editable box, so a font or a size that is
    // not in the list still shows exactly as stored.
    cbCodeFontName->setCurrentText(o.EditorFontName);
    cbCodeFontSize->setCurrentText(QString::number(o.EditorFontSize));
}

void TOptionForm::LoadRecordsPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckLimitRecord->setChecked(o.LimitRecord);
    edNoOfRows->setText(QString::number(o.NoOfRows));
    ckAutoBeginTransaction->setChecked(o.AutoBeginTransaction);
    ckAutoApplyChanges->setChecked(o.AutoApplyChanges);
    cbDataFontName->setCurrentText(o.GridFontName);
    cbDataFontSize->setCurrentText(QString::number(o.GridFontSize));
    selectByData(cbRowShading, o.RowShading);
    // Looks for the stored percentage among the item data: 110 selects the fifth item. A
    // percentage that is not one of the steps, such as 120, leaves the box without a selection.
    selectByData(cbGridZoom, o.GridZoom);
    plBarColor->SetColor(o.DataProfilingBarColor);
    plSpotlightColor->SetColor(o.DataProfilingSpotlightColor);
    plDataQualityBarColor->SetColor(o.DataProfilingDataQualityBarColor);
    // Run directly so that the controls match the tick even when setChecked above did not change
    // it and so sent no signal.
    ckLimitRecordClick();
}

void TOptionForm::LoadFormatPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    edDateFormat->setText(o.DateFormat);
    edTimeFormat->setText(o.TimeFormat);
    edDateTimeFormat->setText(o.DateTimeFormat);
    edDateTimeTimeZoneOffset->setText(o.DateTimeTimeZoneOffset);
    ckShowThousandsSeparator->setChecked(o.ShowThousandsSeparator);
    ckUseLocaleNumberFormat->setChecked(o.UseLocaleNumberFormat);
    // Cleared last on purpose: the setText calls above run FormatPreview through textChanged, and
    // clearing any earlier could leave an example on the page before the user has entered a format
    // edit.
    laExample->clear();
    laOutput->clear();
}
