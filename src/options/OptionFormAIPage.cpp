// The AI page: the AI switches, the list of AI assistant configurations with
// its editor, adding, duplicating, hiding and deleting configurations, their
// check before OK, the model chooser and the connection test.
//
// The page edits copies: the options record's configurations change only on
// OK. API keys are shown masked and never logged.
#include "OptionForm.h"

#include "AgreementForm.h"

#include "AIAssistantConfigRules.h"
#include "AIProviders.h"
#include "CMAIAssistantChatSession.h"
#include "MakerWebAddress.h"
#include "CCZelmora.h"
#include "DarkThemeInputControls.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "ImageLoadFunctions.h"
#include "UIRoutines.h"
#include "OptionAIAssistantModelForm.h"
#include "VirtualStringTree.h"
#include "ZelmoraRoutines_Controls.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"
#include "Localization.h"
#include "UITextsMore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace libkorInterface;

namespace {

// The picture a hidden configuration's row carries.
constexpr int HiddenAIAssistantConfigImage = 600;
// The help icon beside the API key.
constexpr int AIAssistantHelpImage = 409;

// Captions are put together from a translated text without its colon, so the same text can serve
// where no colon is wanted.
QString colon(const QString &text) { return text + QLatin1Char(':'); }

// A row's caption is as wide as its text, so that what stands beside it
// keeps its distance from the text itself.
class TAIRowCaption : public QLabel
{
public:
    using QLabel::QLabel;
    // The width is measured from the text alone, leaving out whatever margin or indent QLabel
    // would add; the height stays QLabel's own.
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()), QLabel::sizeHint().height()};
    }
    // With the minimum equal to the hint, a layout short of room does not squeeze the caption and
    // cut its text.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The help icon is its picture alone, as large as the picture: no frame, no
// padding, so that it stands just where the row places it. Disabled, the
// picture is blended half into the page, as the theme's other disabled
// pictures are.
class TAIHelpPictureButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    // Both hints give the icon size and leave out the room a tool button's style would add. The
    // button therefore follows its icon size, and setting another icon size is enough to resize
    // it.
    QSize sizeHint() const override { return iconSize(); }
    QSize minimumSizeHint() const override { return iconSize(); }

protected:
    // The base class's painting is replaced entirely, so the style draws neither a frame nor a
    // hover or pressed state.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.5);
        // The icon is asked for in Normal mode even when the button is disabled. The fading then
        // comes from the painter's opacity alone, and Qt does not put its own greyed version of
        // the picture on top of it.
        icon().paint(&painter, QRect(QPoint(0, 0), iconSize()), Qt::AlignLeft | Qt::AlignTop, QIcon::Normal);
    }
};

} // namespace

// Makes a new object that the caller owns. The cached fields are copied one by one, so a field
// added to the configuration must be added here too or it is lost between the record and the page.
// FCCHandle is left out on purpose of the copy: a caller that needs the link to the stored
// configuration sets it itself, as LoadAIPage does.
TCMAIAssistantConfig *CopyAIAssistantConfig(const TCMAIAssistantConfig &source)
{
    auto *copy = new TCMAIAssistantConfig;
    copy->FUUID_Cache = source.FUUID_Cache;
    copy->FName_Cache = source.FName_Cache;
    copy->FIsHidden_Cache = source.FIsHidden_Cache;
    copy->FProvider_Cache = source.FProvider_Cache;
    copy->FAPIHost_Cache = source.FAPIHost_Cache;
    copy->FAPIKey_Cache = source.FAPIKey_Cache;
    copy->FModel_Cache = source.FModel_Cache;
    copy->FMaxTokens_Cache = source.FMaxTokens_Cache;
    copy->FUseTemperature_Cache = source.FUseTemperature_Cache;
    copy->FTemperature_Cache = source.FTemperature_Cache;
    copy->FUserInstructions_Cache = source.FUserInstructions_Cache;
    return copy;
}

// The list of assistants with its Add and Delete buttons.
QWidget *TOptionForm::BuildAIAssistantList(QWidget *config)
{
    auto *left = new QWidget(config);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    vtAIAssistantConfig = new TVirtualStringTree(left);
    vtAIAssistantConfig->setObjectName(QStringLiteral("vtAIAssistantConfig"));
    // A hidden configuration carries its picture at the row's right end.
    vtAIAssistantConfig->CustomButtonColumn = {0};
    vtAIAssistantConfig->OnlyHotNodeShowCustomButton = false;
    // The tree asks this for a row when it decides about the button, so the answer follows the
    // current flag. Nothing has to be set on the row when the flag changes; a repaint, as
    // ShowHiddenState requests, is enough. A row without a configuration gets no button.
    vtAIAssistantConfig->OnCustomButtonShow = [this](QTreeWidgetItem *ANode) {
        const TCMAIAssistantConfig *config = ConfigOf(ANode);
        return config && config->FIsHidden_Cache;
    };
    vtAIAssistantConfig->OnCustomButtonObtainIcon = [this](QTreeWidgetItem *, bool, bool) {
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, HiddenAIAssistantConfigImage, false);
        return icon.pixmap(ScaleValue(16), ScaleValue(16)).toImage();
    };
    vtAIAssistantConfig->OnCustomButtonObtainHint = [](QTreeWidgetItem *) {
        return QString(Localization::rsOptHidden);
    };
    vtAIAssistantConfig->setHeaderHidden(true);
    vtAIAssistantConfig->setRootIsDecorated(false);
    vtAIAssistantConfig->setFixedWidth(170);
    // The custom policy makes the list send customContextMenuRequested, which
    // BuildAIAssistantMenus answers with its own menu.
    vtAIAssistantConfig->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(vtAIAssistantConfig, 1);
    auto *leftBottom = new QHBoxLayout;
    const bool dark = IsDarkThemeActive();
    // Both buttons differ only in object name and picture. The picture's name goes through the
    // theme lookup first, so the dark theme can have its own variant.
    const auto pictureButton = [&](const char *name, const char *picture) {
        auto *button = new QToolButton(left);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        TImageLoadFunctions::LoadImageFromResourceName(
            this, button, ObtainThemedResourceName(QLatin1String(picture), dark), false, true);
        return button;
    };
    btAIAssistantConfigAdd = pictureButton("btAIAssistantConfigAdd", "BB2_ADD");
    btAIAssistantConfigDelete = pictureButton("btAIAssistantConfigDelete", "BB2_DELETE");
    leftBottom->addWidget(btAIAssistantConfigAdd);
    leftBottom->addWidget(btAIAssistantConfigDelete);
    leftBottom->addStretch(1);
    leftLayout->addLayout(leftBottom);
    return left;
}

// The editor of the assistant chosen in the list, and the text shown in its
// place while the list is empty.
void TOptionForm::BuildAIAssistantEditor(QWidget *config, QHBoxLayout *configLayout)
{
    // The fields below are created without a parent. Adding them to this widget's grid makes them
    // its children, and vtAIAssistantConfigChange relies on that when it enables or disables the
    // editor through findChildren.
    plAIAssistantConfigClient = new QWidget(config);
    plAIAssistantConfigClient->setObjectName(QStringLiteral("plAIAssistantConfigClient"));
    auto *grid = new QGridLayout(plAIAssistantConfigClient);
    grid->setContentsMargins(12, 0, 0, 0);
    int row = 0;
    // Puts one field on the next grid row: the caption's cell in column 0, the field in column 1
    // and an optional extra in column 2. It moves the row counter on, so right after a call the
    // new field stands at row - 1. The caption is returned for callers that change it later.
    const auto addField = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        auto *label = new TAIRowCaption(caption, plAIAssistantConfigClient);
        // The label's cell is a row of its own, so that the help icon can
        // stand just right of the caption it explains.
        auto *cell = new QHBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(ScaleValue(4));
        cell->addWidget(label);
        cell->addStretch(1);
        grid->addLayout(cell, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        // The caption is remembered under its field so that LayoutAIAssistantEditor can hide both
        // together; hiding the field alone would leave its caption standing.
        FRowOf.insert(field, label);
        ++row;
        return label;
    };
    edAIAssistantName = new QLineEdit;
    edAIAssistantName->setObjectName(QStringLiteral("edAIAssistantName"));
    addField(colon(Localization::rsOptAIAssistantName), edAIAssistantName);
    laAIAssistantProviderValue = new QLabel;
    addField(colon(Localization::rsOptAIProvider), laAIAssistantProviderValue);
    edAIAssistantAPIHost = new QLineEdit;
    edAIAssistantAPIHost->setObjectName(QStringLiteral("edAIAssistantAPIHost"));
    edAIAssistantAPIHost->setPlaceholderText(Localization::rsSpecifyHttpOrHttpsToOverride);
    addField(colon(Localization::rsOptAPIHost), edAIAssistantAPIHost);
    edAIAssistantAPIEndpoint = new QLineEdit;
    edAIAssistantAPIEndpoint->setReadOnly(true);
    edAIAssistantAPIEndpoint->setFrame(false);
    addField(colon(Localization::rsOptAPIEndpoint), edAIAssistantAPIEndpoint);
    // The local pointer keeps the type that carries the reveal button, which the setup call below
    // is given.
    auto *apiKey = new TButtonedEdit;
    edAIAssistantAPIKey = apiKey;
    edAIAssistantAPIKey->setObjectName(QStringLiteral("edAIAssistantAPIKey"));
    edAIAssistantAPIKey->setEchoMode(QLineEdit::Password);
    // The program's own eye pictures, in the theme's variant, like every
    // other password box of the window.
    SetupPasswordRevealEdit(apiKey, DefaultImageList16x16());
    auto *help = new TAIHelpPictureButton;
    help->setObjectName(QStringLiteral("imgAIAssistantHelp"));
    LoadImageFromImageList(il16x16, this, help, AIAssistantHelpImage, true);
    // The provider is read when the icon is clicked, not when it is connected, so one icon serves
    // whichever configuration is being edited. A provider without a help address opens nothing.
    connect(help, &QToolButton::clicked, this, [this] {
        const QString url = AIProviderHelpURL(FEditorProvider);
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
    });
    addField(colon(Localization::rsOptAPIKey), edAIAssistantAPIKey);
    // Column 0 holds the horizontal layout made by addField, which is what makes the cast valid.
    // Its items are the caption at 0 and the stretch at 1, so inserting at 1 puts the icon between
    // them.
    static_cast<QHBoxLayout *>(grid->itemAtPosition(row - 1, 0)->layout())->insertWidget(1, help);
    edAIAssistantModel = new QLineEdit;
    edAIAssistantModel->setObjectName(QStringLiteral("edAIAssistantModel"));
    btAIAssistantModel = new QPushButton(QStringLiteral("..."));
    btAIAssistantModel->setObjectName(QStringLiteral("btAIAssistantModel"));
    btAIAssistantModel->setFixedWidth(32);
    // The caption is kept because its text depends on the provider; LayoutAIAssistantEditor
    // changes it.
    laAIAssistantModel = addField(colon(Localization::rsModel), edAIAssistantModel, btAIAssistantModel);
    edAIAssistantMaxTokens = new QLineEdit;
    // The validator keeps out letters and negative numbers, but an empty box can still be left
    // behind. WriteBackAIAssistantConfig therefore checks the conversion itself.
    edAIAssistantMaxTokens->setValidator(new QIntValidator(0, 1 << 30, edAIAssistantMaxTokens));
    addField(colon(Localization::rsOptMaxTokens), edAIAssistantMaxTokens);
    // The check box, slider and description share one grid cell through this holder, so they count
    // as a single field with one caption.
    auto *temperature = new QWidget;
    auto *temperatureLayout = new QHBoxLayout(temperature);
    temperatureLayout->setContentsMargins(0, 0, 0, 0);
    ckAIAssistantTemperature = new QCheckBox;
    tbAIAssistantTemperature = new QSlider(Qt::Horizontal);
    // The slider works in whole steps. AITemperatureToPosition and AITemperatureFromPosition
    // translate between a step and the stored temperature, and the upper end here has to agree
    // with them.
    tbAIAssistantTemperature->setRange(0, AITemperatureSteps);
    // Squeezed to its handle a track bar reads as a second check box.
    tbAIAssistantTemperature->setMinimumWidth(120);
    laAIAssistantTemperatureDesc = new QLabel;
    laAIAssistantTemperatureDesc->setMinimumWidth(120);
    temperatureLayout->addWidget(ckAIAssistantTemperature);
    temperatureLayout->addWidget(tbAIAssistantTemperature, 1);
    temperatureLayout->addWidget(laAIAssistantTemperatureDesc);
    addField(colon(Localization::rsOptTemperature), temperature);
    meAIAssistantInstructions = new QPlainTextEdit;
    addField(colon(Localization::rsOptInstructions), meAIAssistantInstructions);
    // The row just added, the instructions, takes the spare height; the single-line fields above
    // keep their own.
    grid->setRowStretch(row - 1, 1);
    btAIAssistantTestConnection = new QPushButton(Localization::rsConnEdTestConnection);
    btAIAssistantTestConnection->setObjectName(QStringLiteral("btAIAssistantTestConnection"));
    grid->addWidget(btAIAssistantTestConnection, row, 1, Qt::AlignLeft);
    configLayout->addWidget(plAIAssistantConfigClient, 1);
    // This label and the editor sit side by side with the same stretch.
    // ShowAIAssistantEditorOrEmpty shows one and hides the other, so the visible one fills the
    // space.
    plAIAssistantConfigClientEmpty = new QLabel(Localization::rsClickLeftSideButtonToAddAnAssistant,
                                                config);
    plAIAssistantConfigClientEmpty->setAlignment(Qt::AlignCenter);
    configLayout->addWidget(plAIAssistantConfigClientEmpty, 1);
}

// How the chat reads the Enter key, the comparison with other assistants
// and the language of the answers.
void TOptionForm::BuildAIChatOptions()
{
    laAIAssistantEnterKeyAction = new QLabel(colon(Localization::rsOptActionForEnterKey));
    cbAIAssistantEnterKeyAction = new QComboBox;
    // Each entry carries its enum value as data. LoadAIPage finds the entry by that value and not
    // by its position, so entries can be reordered without changing what a stored option means.
    cbAIAssistantEnterKeyAction->addItem(Localization::rsSendMessage, int(mekaSubmit));
    cbAIAssistantEnterKeyAction->addItem(Localization::rsStartANewLine, int(mekaNewLine));
    AddRow(plAIAssistant, {laAIAssistantEnterKeyAction, cbAIAssistantEnterKeyAction});
    AddCheckRow(plAIAssistant, ckAIAssistantEnableCompareAI, Localization::rsEnableCompareWithOtherAssistants);
    cbAIAssistantAskAILanguage = new QComboBox;
    cbAIAssistantAskAILanguage->addItem(Localization::rsAuto, int(ailAuto));
    cbAIAssistantAskAILanguage->addItem(LanguageIDToNativeName(DefaultLanguageID()), int(ailProductLanguage));
    cbAIAssistantAskAILanguage->addItem(LanguageIDToNativeName(langEnglish), int(ailEnglish));
    AddRow(plAIAssistant, {new QLabel(colon(Localization::rsOptLanguage)), cbAIAssistantAskAILanguage}, false);
}

// The Add menus and the context menu.
void TOptionForm::BuildAIAssistantMenus()
{
    // The provider entries are built twice, once for the Add button's own menu and once as a
    // submenu of the context menu, because both offer the same choice. The loop fills the two side
    // by side, which keeps them in the same order.
    PopupAIAssistantConfigAdd = new QMenu(this);
    PopupAIAssistantConfig = new QMenu(this);
    miAIAssistantConfigAdd = PopupAIAssistantConfig->addMenu(Localization::rsOptNew);
    for (TAIProvider provider : AIProviderMenuList()) {
        for (QMenu *menu : {miAIAssistantConfigAdd, PopupAIAssistantConfigAdd}) {
            // In this list the unknown provider stands for a dividing line. The continue belongs
            // to the inner loop, so the second menu gets its separator as well.
            if (provider == AIAssistantProviderUnknown) {
                menu->addSeparator();
                continue;
            }
            QAction *item = menu->addAction(AIProviderDisplayName(provider));
            item->setData(int(provider));
            // The provider is captured by value, since the loop variable is gone by the time the
            // entry is chosen.
            connect(item, &QAction::triggered, this, [this, provider] { AddAIAssistantConfig(provider); });
        }
    }
    QAction *miDelete = PopupAIAssistantConfig->addAction(Localization::rsDelete, this,
                                                          &TOptionForm::DeleteAIAssistantConfig);
    QAction *miDuplicate = PopupAIAssistantConfig->addAction(Localization::rsPanelDuplicate, this,
                                                             &TOptionForm::DuplicateAIAssistantConfig);
    QAction *separator = PopupAIAssistantConfig->addSeparator();
    QAction *miHide = PopupAIAssistantConfig->addAction(Localization::rsHide, this,
                                                        [this] { SetAIAssistantConfigHidden(true); });
    QAction *miUnhide = PopupAIAssistantConfig->addAction(Localization::rsUnhide, this,
                                                          [this] { SetAIAssistantConfigHidden(false); });
    // The four actions work on the current row, so the row under the pointer is made current
    // before the menu opens. That also writes back the edits of the row left behind. A click on
    // empty space gives no row: Delete and Duplicate are greyed, Hide, Unhide and their separator
    // disappear, and New remains.
    connect(vtAIAssistantConfig, &QWidget::customContextMenuRequested, this,
            [this, miDelete, miDuplicate, separator, miHide, miUnhide](const QPoint &at) {
                if (!vtAIAssistantConfig->isEnabled())
                    return;
                QTreeWidgetItem *node = vtAIAssistantConfig->itemAt(at);
                if (node)
                    vtAIAssistantConfig->setCurrentItem(node);
                TCMAIAssistantConfig *config = ConfigOf(node);
                miDelete->setEnabled(config);
                miDuplicate->setEnabled(config);
                miHide->setVisible(config && !config->FIsHidden_Cache);
                miUnhide->setVisible(config && config->FIsHidden_Cache);
                // Computed after both actions have their state. Exactly one of them shows for a
                // row with a configuration, and without one the line would otherwise end the menu
                // with nothing below it.
                separator->setVisible(miHide->isVisible() || miUnhide->isVisible());
                PopupAIAssistantConfig->popup(vtAIAssistantConfig->viewport()->mapToGlobal(at));
            });
    connect(btAIAssistantConfigAdd, &QToolButton::clicked, this, [this] {
        // The button's lower left corner, in screen coordinates, makes the menu drop down from it.
        PopupAIAssistantConfigAdd->popup(btAIAssistantConfigAdd->mapToGlobal(QPoint(0, btAIAssistantConfigAdd->height())));
    });
    connect(btAIAssistantConfigDelete, &QToolButton::clicked, this, &TOptionForm::DeleteAIAssistantConfig);
}

// The editor: the name shows in the list as it is typed; the host gives the
// endpoint and the temperature its description.
void TOptionForm::ConnectAIAssistantEditor()
{
    // textEdited is sent for typing but not for setText, so filling the editor for another row
    // does not run this. The name goes straight into the copy because the list shows it and
    // AddAIAssistantConfig compares against it; the other fields wait for
    // WriteBackAIAssistantConfig.
    connect(edAIAssistantName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (TCMAIAssistantConfig *config = ConfigOf(FEditedNode)) {
            config->FName_Cache = text;
            FEditedNode->setText(0, text);
        }
    });
    // Sorting waits until the name is finished. Done at each keystroke it would move the row about
    // the list while the user types.
    connect(edAIAssistantName, &QLineEdit::editingFinished, this, [this] { SortAIAssistantConfigs(); });
    connect(edAIAssistantAPIHost, &QLineEdit::textChanged, this, [this] { UpdateAIAssistantEndpoint(); });
    connect(ckAIAssistantTemperature, &QCheckBox::toggled, this, [this] { UpdateTemperatureControls(); });
    connect(tbAIAssistantTemperature, &QSlider::valueChanged, this, [this] { UpdateTemperatureControls(); });
    // The order matters. The editor still holds the previous row's values here, so they are
    // written back first; vtAIAssistantConfigChange then overwrites the editor with the new row's
    // values and moves FEditedNode to it.
    connect(vtAIAssistantConfig, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *, QTreeWidgetItem *previous) {
                WriteBackAIAssistantConfig(previous);
                vtAIAssistantConfigChange();
            });
    // Both switches listen to clicked and not to toggled. setChecked from code therefore does not
    // run these handlers, so loading the page does not bring up the agreement; code that changes a
    // switch calls its handler itself.
    connect(ckAIAssistantShow, &QCheckBox::clicked, this, [this] { ckAIAssistantShowClick(); });
    connect(ckAIAssistantEnable, &QCheckBox::clicked, this, [this] { ckAIAssistantEnableClick(true); });
    connect(btAIAssistantModel, &QPushButton::clicked, this, &TOptionForm::btAIAssistantModelClick);
    connect(btAIAssistantTestConnection, &QPushButton::clicked, this, &TOptionForm::btAIAssistantTestConnectionClick);
}

// Builds the page from top to bottom. The list, the editor and the chat options must exist before
// the menus and ConnectAIAssistantEditor, because those connect to their widgets. No values are
// set here; LoadAIPage does that.
void TOptionForm::BuildAIPage()
{
    plAIAssistant = NewPage("plAIAssistant", Localization::rsAI);
    AddCheckRow(plAIAssistant, ckAIAssistantShow, Localization::rsShowAIFeatures);
    AddCheckRow(plAIAssistant, ckAIAssistantEnable, Localization::rsEnableAIAssistant);
    laAIAssistant = AddHeading(plAIAssistant, Localization::rsAIActionAssistant);

    // The list with its buttons on the left, the editor on the right.
    auto *config = new QWidget;
    config->setObjectName(QStringLiteral("plAIAssistantConfig"));
    auto *configLayout = new QHBoxLayout(config);
    configLayout->setContentsMargins(0, 0, 0, 0);
    configLayout->addWidget(BuildAIAssistantList(config));
    BuildAIAssistantEditor(config, configLayout);
    config->setMinimumHeight(330);
    AddRow(plAIAssistant, {config});
    FRowOf.value(config)->layout()->setContentsMargins(0, 0, 0, 0);
    // The list and its editor take the page's whole width; the row's
    // closing stretch takes none of it.
    auto *configRow = static_cast<QHBoxLayout *>(FRowOf.value(config)->layout());
    // The stretch factor goes to the list and editor, and the last item of the row, its closing
    // stretch, is set to 0. With a share of its own it would keep part of the width empty.
    configRow->setStretchFactor(config, 1);
    configRow->setStretch(configRow->count() - 1, 0);

    laAIAssistantUI = AddHeading(plAIAssistant, Localization::rsAIChatUI);
    BuildAIChatOptions();
    BuildAIAssistantMenus();
    ConnectAIAssistantEditor();

    // The notification bar's one button cancels a running test.
    FNotificationBar->AddButton(Localization::rsCancel, [this] {
        ShowTestingNotification(Localization::rsCanceling2 + QStringLiteral("..."));
        FNotificationBar->SetButtonVisible(0, false);
        ThreadCenter->StartThread([] {
            if (CoreFacade)
                CoreFacade->aiAssistantCancelTestModelConnection();
        });
    });
}

// Fills the page from the options and replaces the copies of an earlier load. The switches'
// handlers are called by hand at the end, since setChecked does not send clicked.
void TOptionForm::LoadAIPage()
{
    const TZelmoraOptions &o = ZelmoraOptions;
    ckAIAssistantShow->setChecked(o.AIAssistantShow);
    ckAIAssistantEnable->setChecked(o.AIAssistantEnable);
    cbAIAssistantAskAILanguage->setCurrentIndex(cbAIAssistantAskAILanguage->findData(int(o.AIAssistantAskAILanguage)));
    cbAIAssistantEnterKeyAction->setCurrentIndex(
        cbAIAssistantEnterKeyAction->findData(int(o.AIAssistantEnterKeyAction)));
    ckAIAssistantEnableCompareAI->setChecked(o.AIAssistantEnableCompareAI);

    // The list stays silent until the method returns. Otherwise clearing and refilling it would
    // send currentItemChanged, and editor contents could be written back into copies that are
    // being replaced. For the same reason vtAIAssistantConfigChange has to be called directly
    // below.
    const QSignalBlocker blocker(vtAIAssistantConfig);
    vtAIAssistantConfig->clear();
    // The tree owns its rows but knows nothing of the configurations, which belong to FConfigs and
    // are deleted here. The keys left for a moment point to deleted rows, so the map is emptied at
    // once.
    qDeleteAll(FConfigs);
    FConfigs.clear();
    for (const TCMAIAssistantConfig *source : std::as_const(AIAssistantConfigs)) {
        auto *node = new QTreeWidgetItem(vtAIAssistantConfig);
        TCMAIAssistantConfig *copy = CopyAIAssistantConfig(*source);
        // The handle ties the copy to the stored configuration; DeleteAIAssistantConfig uses it to
        // find chats that run with it.
        copy->FCCHandle = source->FCCHandle;
        // The copy must be in the map before ShowHiddenState, which looks it up by its row.
        FConfigs.insert(node, copy);
        node->setText(0, copy->FName_Cache);
        ShowHiddenState(node);
    }
    // Sorting comes before the choice of the first row, so the row selected is the first one the
    // user sees and not the first one stored.
    SortAIAssistantConfigs();
    if (vtAIAssistantConfig->topLevelItemCount() > 0)
        vtAIAssistantConfig->setCurrentItem(vtAIAssistantConfig->topLevelItem(0));
    vtAIAssistantConfigChange();
    ShowAIAssistantEditorOrEmpty();
    ckAIAssistantShowClick();
    // False marks this as not the user's doing: an assistant already enabled in the options is
    // shown as such without asking for the agreement again.
    ckAIAssistantEnableClick(false);
}

// A row that is null or not in the map gives null, so callers can pass currentItem() or itemAt()
// directly and test the result.
TCMAIAssistantConfig *TOptionForm::ConfigOf(QTreeWidgetItem *ANode) const { return FConfigs.value(ANode); }

// Returns the copies in the order the list shows them. They still belong to FConfigs, and the
// current row's copy lacks edits that have not been written back, apart from its name.
QList<TCMAIAssistantConfig *> TOptionForm::PageConfigs() const
{
    QList<TCMAIAssistantConfig *> configs;
    for (int index = 0; index < vtAIAssistantConfig->topLevelItemCount(); ++index)
        configs << ConfigOf(vtAIAssistantConfig->topLevelItem(index));
    return configs;
}

// Enabling the assistant depends on the AI features being shown. Turning them off also turns the
// assistant off, and its handler is called so that the list and editor follow. Turning them on
// merely makes the switch available again; it does not restore the earlier state.
void TOptionForm::ckAIAssistantShowClick()
{
    if (ckAIAssistantShow->isChecked()) {
        ckAIAssistantEnable->setEnabled(true);
        return;
    }
    if (ckAIAssistantEnable->isChecked()) {
        ckAIAssistantEnable->setChecked(false);
        // The box is already unchecked at this point, so passing true does not lead to the
        // agreement.
        ckAIAssistantEnableClick(true);
    }
    ckAIAssistantEnable->setEnabled(false);
}

// Shows the agreement and waits for the answer; anything but OK counts as a refusal. The form is
// released here after its result has been taken.
bool TOptionForm::ShowAIAgreement()
{
    TAgreementForm *agreement = TBaseForm::Create<TAgreementForm>(this);
    agreement->SetAgreementType(atAIAssistant);
    agreement->PrepareShow();
    const bool agreed = agreement->Execute() == mrOk;
    agreement->Free();
    return agreed;
}

// Brings the page in line with the assistant switch. Only a user's click that turns it on needs
// the agreement; loading and turning off pass without it.
void TOptionForm::ckAIAssistantEnableClick(bool AByUser)
{
    if (AByUser && ckAIAssistantEnable->isChecked()) {
        // A function set in AskAIAgreement answers in place of the dialog.
        const bool agreed = AskAIAgreement ? AskAIAgreement() : ShowAIAgreement();
        if (!agreed) {
            ckAIAssistantEnable->setChecked(false);
            // After a refusal the method runs once more with the box unchecked. That second call
            // skips the question and does the ordinary work for the off state, so the recursion
            // ends after one step.
            ckAIAssistantEnableClick(true);
            return;
        }
    }
    const bool on = ckAIAssistantEnable->isChecked();
    // Dropping the current row makes currentItemChanged write its edits back before the editor is
    // emptied. Turning the assistant off therefore does not lose what was typed.
    if (!on)
        vtAIAssistantConfig->setCurrentItem(nullptr);
    laAIAssistant->setEnabled(on);
    vtAIAssistantConfig->setEnabled(on);
    btAIAssistantConfigAdd->setEnabled(on);
    btAIAssistantConfigDelete->setEnabled(on);
    if (on && vtAIAssistantConfig->topLevelItemCount() > 0 && !vtAIAssistantConfig->currentItem())
        vtAIAssistantConfig->setCurrentItem(vtAIAssistantConfig->topLevelItem(0));
    for (QWidget *control :
         std::initializer_list<QWidget *>{laAIAssistantUI, laAIAssistantEnterKeyAction, cbAIAssistantEnterKeyAction,
                                          ckAIAssistantEnableCompareAI, cbAIAssistantAskAILanguage})
        control->setEnabled(on);
    // Called even if the current row did not change or the list's signals are blocked, as during
    // LoadAIPage, because the editor's state also depends on the switch.
    vtAIAssistantConfigChange();
}

// Puts the rows in order by taking them out and adding them back. The row objects stay the same,
// so the keys of FConfigs and FEditedNode remain valid.
void TOptionForm::SortAIAssistantConfigs()
{
    QTreeWidgetItem *current = vtAIAssistantConfig->currentItem();
    // Taking rows out moves the current row about. Unblocked, each move would write back and
    // reload the editor, although the user has not chosen another configuration.
    const QSignalBlocker blocker(vtAIAssistantConfig);
    QList<QTreeWidgetItem *> nodes;
    while (vtAIAssistantConfig->topLevelItemCount() > 0)
        nodes << vtAIAssistantConfig->takeTopLevelItem(0);
    // The stable sort keeps rows with equal names in their previous order, so they do not swap
    // places at each sort.
    std::stable_sort(nodes.begin(), nodes.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return NaturalCompareStr(a->text(0), b->text(0)) < 0;
    });
    vtAIAssistantConfig->addTopLevelItems(nodes);
    // The earlier current row is restored while signals are still blocked, so the editor and its
    // unsaved text stay as they were.
    if (current)
        vtAIAssistantConfig->setCurrentItem(current);
}

// The choice depends on the number of rows alone, so it has to be called after rows are added or
// removed.
void TOptionForm::ShowAIAssistantEditorOrEmpty()
{
    const bool any = vtAIAssistantConfig->topLevelItemCount() > 0;
    plAIAssistantConfigClient->setVisible(any);
    plAIAssistantConfigClientEmpty->setVisible(!any);
}

// Fits the editor to a provider by showing, hiding and renaming fields. Their contents are
// untouched: a hidden field still holds what was loaded into it, and WriteBackAIAssistantConfig
// still stores it.
void TOptionForm::LayoutAIAssistantEditor(TCMAIAssistantProvider AProvider)
{
    const bool local = AProvider == AIAssistantProviderOllama || AProvider == AIAssistantProviderLMStudio;
    // The local providers need no key.
    edAIAssistantAPIKey->setVisible(!local);
    FRowOf.value(edAIAssistantAPIKey)->setVisible(!local);
    // The help article explains the key where there is one, else the host.
    if (QWidget *help = findChild<QWidget *>(QStringLiteral("imgAIAssistantHelp"))) {
        auto *grid = static_cast<QGridLayout *>(plAIAssistantConfigClient->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(local ? edAIAssistantAPIHost : edAIAssistantAPIKey), &row, &column, &rows,
                              &columns);
        // The icon may stand in either the key's or the host's cell from an earlier call, so it is
        // taken out of whichever cell has it. Rows whose first column is empty, such as that of
        // the test button, are skipped.
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (QLayoutItem *item = grid->itemAtPosition(r, 0); item && item->layout())
                item->layout()->removeWidget(help);
        }
        // Just after the caption, before the cell's stretch.
        static_cast<QHBoxLayout *>(grid->itemAtPosition(row, 0)->layout())->insertWidget(1, help);
    }
    // The token limit is shown for this one provider, which is also the one AddAIAssistantConfig
    // gives a starting value of 8192 instead of 0.
    const bool anthropic = AProvider == AIAssistantProviderAnthropic;
    edAIAssistantMaxTokens->setVisible(anthropic);
    FRowOf.value(edAIAssistantMaxTokens)->setVisible(anthropic);
    laAIAssistantModel->setText(AProvider == AIAssistantProviderByteDance ? colon(Localization::rsOptModelID)
                                                                          : colon(Localization::rsModel));
}

// Loads the current row into the editor. It writes nothing back, so edits of the row being left
// must have been stored before, as the currentItemChanged handler does. With no row and the
// assistant off, the fields are cleared and laid out as for OpenAI; with no row and the assistant
// on, they keep their contents but are disabled.
void TOptionForm::vtAIAssistantConfigChange()
{
    QTreeWidgetItem *node = vtAIAssistantConfig->currentItem();
    TCMAIAssistantConfig *config = ConfigOf(node);
    FEditedNode = config ? node : nullptr;
    // This switches the whole editor at once, including parts that need a stricter rule. The help
    // icon and the temperature controls are corrected further down, so those steps must stay after
    // the loop.
    for (QWidget *control : plAIAssistantConfigClient->findChildren<QWidget *>())
        control->setEnabled(config);
    // A key revealed for one configuration must not leave the next one's key readable, so the mask
    // returns with each change of row.
    edAIAssistantAPIKey->setEchoMode(QLineEdit::Password);
    if (config) {
        // Set before the fields are filled: changing the host text runs UpdateAIAssistantEndpoint,
        // which reads the provider from here.
        FEditorProvider = config->FProvider_Cache;
        LayoutAIAssistantEditor(config->FProvider_Cache);
        edAIAssistantName->setText(config->FName_Cache);
        laAIAssistantProviderValue->setText(AIProviderDisplayName(config->FProvider_Cache));
        edAIAssistantAPIHost->setText(config->FAPIHost_Cache);
        edAIAssistantAPIKey->setText(config->FAPIKey_Cache);
        edAIAssistantModel->setText(config->FModel_Cache);
        edAIAssistantMaxTokens->setText(QString::number(config->FMaxTokens_Cache));
        ckAIAssistantTemperature->setChecked(config->FUseTemperature_Cache);
        tbAIAssistantTemperature->setValue(AITemperatureToPosition(config->FTemperature_Cache));
        meAIAssistantInstructions->setPlainText(config->FUserInstructions_Cache);
    } else if (!ckAIAssistantEnable->isChecked()) {
        FEditorProvider = AIAssistantProviderOpenAI;
        LayoutAIAssistantEditor(AIAssistantProviderOpenAI);
        edAIAssistantName->clear();
        laAIAssistantProviderValue->clear();
        edAIAssistantAPIHost->clear();
        edAIAssistantAPIKey->clear();
        edAIAssistantModel->clear();
        edAIAssistantMaxTokens->clear();
        meAIAssistantInstructions->clear();
        ckAIAssistantTemperature->setChecked(true);
        tbAIAssistantTemperature->setValue(0);
    }
    // The help article lives on the maker's site: no address, no link.
    if (QWidget *help = findChild<QWidget *>(QStringLiteral("imgAIAssistantHelp"))) {
        const TMakerWebAddress article = AIProviderHelpPage(FEditorProvider);
        help->setEnabled(config && article.Page.isValid());
        help->setToolTip(article.Problem);
    }
    // Called directly as well, because textChanged is not sent when two configurations have the
    // same host, while the provider, and so the endpoint, may differ.
    UpdateAIAssistantEndpoint();
    UpdateTemperatureControls();
    // A message about the previous row no longer applies. Code that changes the row and then
    // reports something must therefore show its message after the change.
    FNotificationBar->hide();
}

// Stores the editor's values in the row's copy, not in the options. It does so only if the editor
// really belongs to that row; otherwise one configuration would receive another's values.
// DeleteAIAssistantConfig uses this rule by clearing FEditedNode first.
void TOptionForm::WriteBackAIAssistantConfig(QTreeWidgetItem *ANode)
{
    TCMAIAssistantConfig *config = ConfigOf(ANode);
    if (FDestroying || !config || ANode != FEditedNode)
        return;
    // The editors hold what the user sees, and that is what is kept: a
    // stored temperature the track bar cannot show (0.55) comes back as the
    // step it was shown at (0.5).
    config->FName_Cache = edAIAssistantName->text();
    config->FAPIHost_Cache = edAIAssistantAPIHost->text();
    config->FAPIKey_Cache = edAIAssistantAPIKey->text();
    config->FModel_Cache = edAIAssistantModel->text();
    bool ok = false;
    const int tokens = edAIAssistantMaxTokens->text().toInt(&ok);
    // An empty box does not convert, and the earlier limit is kept: with 8192 stored and the box
    // cleared, 8192 remains.
    if (ok)
        config->FMaxTokens_Cache = tokens;
    config->FUseTemperature_Cache = ckAIAssistantTemperature->isChecked();
    config->FTemperature_Cache = AITemperatureFromPosition(tbAIAssistantTemperature->value());
    config->FUserInstructions_Cache = meAIAssistantInstructions->toPlainText();
}

// The core library works out the address from the provider and the typed host; without the library
// the field is empty. The tooltip repeats it for addresses longer than the field.
void TOptionForm::UpdateAIAssistantEndpoint()
{
    const QString endpoint = CoreFacade ? CoreFacade->aiAssistantGetChatAPIEndpoint(FEditorProvider,
                                                                                     edAIAssistantAPIHost->text())
                                        : QString();
    edAIAssistantAPIEndpoint->setText(endpoint);
    edAIAssistantAPIEndpoint->setToolTip(endpoint);
}

// The slider can be used only if the assistant is on, the temperature's check box is set and a
// configuration is being edited. The description follows the slider's position even while it is
// disabled.
void TOptionForm::UpdateTemperatureControls()
{
    const bool on = ckAIAssistantEnable->isChecked() && ckAIAssistantTemperature->isChecked() && FEditedNode;
    tbAIAssistantTemperature->setEnabled(on);
    laAIAssistantTemperatureDesc->setEnabled(on);
    laAIAssistantTemperatureDesc->setText(AITemperatureDescription(tbAIAssistantTemperature->value()));
}

// Creates a configuration with the provider's defaults and opens it in the editor. Key and model
// are not set here, so the user has to fill in what the provider needs before the check on OK.
void TOptionForm::AddAIAssistantConfig(TCMAIAssistantProvider AProvider)
{
    QStringList names;
    for (TCMAIAssistantConfig *config : PageConfigs())
        names << config->FName_Cache;
    auto *config = new TCMAIAssistantConfig;
    // The names already on the page are passed along so that the new one can be told apart. They
    // include a name still being typed, since typing updates the copy at once.
    config->FName_Cache = NewAIAssistantConfigName(AIProviderShortName(AProvider), names);
    config->FProvider_Cache = AProvider;
    config->FAPIHost_Cache = AIProviderDefaultAPIHost(AProvider);
    config->FMaxTokens_Cache = AProvider == AIAssistantProviderAnthropic ? 8192 : 0;
    config->FUseTemperature_Cache = false;
    config->FTemperature_Cache = 0;
    auto *node = new QTreeWidgetItem(vtAIAssistantConfig);
    node->setText(0, config->FName_Cache);
    // The map entry must come before setCurrentItem. The change handler looks the configuration up
    // by its row, and without an entry it would treat the row as having none.
    FConfigs.insert(node, config);
    SortAIAssistantConfigs();
    vtAIAssistantConfig->setCurrentItem(node);
    ShowAIAssistantEditorOrEmpty();
    edAIAssistantName->setFocus();
}

// The values are read from the editor, not from the source's copy, because the editor may hold
// changes not yet written back. The stored handle, the UUID and the hidden flag are not taken
// over, so the duplicate is a configuration of its own.
void TOptionForm::DuplicateAIAssistantConfig()
{
    QTreeWidgetItem *source = vtAIAssistantConfig->currentItem();
    if (!ConfigOf(source))
        return;
    QStringList names;
    for (int index = 0; index < vtAIAssistantConfig->topLevelItemCount(); ++index)
        names << vtAIAssistantConfig->topLevelItem(index)->text(0);
    auto *config = new TCMAIAssistantConfig;
    config->FName_Cache = DuplicateAIAssistantConfigName(edAIAssistantName->text(), names);
    config->FProvider_Cache = FEditorProvider;
    config->FAPIHost_Cache = edAIAssistantAPIHost->text();
    config->FAPIKey_Cache = edAIAssistantAPIKey->text();
    config->FModel_Cache = edAIAssistantModel->text();
    config->FMaxTokens_Cache = edAIAssistantMaxTokens->text().toInt();
    config->FUseTemperature_Cache = ckAIAssistantTemperature->isChecked();
    config->FTemperature_Cache = AITemperatureFromPosition(tbAIAssistantTemperature->value());
    config->FUserInstructions_Cache = meAIAssistantInstructions->toPlainText();
    auto *node = new QTreeWidgetItem(vtAIAssistantConfig);
    node->setText(0, config->FName_Cache);
    FConfigs.insert(node, config);
    SortAIAssistantConfigs();
    // Selecting the duplicate also writes the source row's pending edits back, through the
    // currentItemChanged handler.
    vtAIAssistantConfig->setCurrentItem(node);
    vtAIAssistantConfig->setFocus();
}

namespace {

// Whether a chat session of the core library runs with the stored
// configuration of this handle; a configuration made on the page has none.
bool ConfigUsedByAChat(void *AConfigHandle)
{
    // A configuration without a handle is not known to the core library, so no session can refer
    // to it.
    if (!AConfigHandle || !CoreFacade)
        return false;
    QList<void *> sessions;
    CoreFacade->aiAssistantObtainSessions(sessions);
    for (void *handle : std::as_const(sessions)) {
        TCMAIAssistantChatSession session;
        session.FCCHandle = handle;
        // The session's configuration is read between beginReadAccess and endAccess. Afterwards
        // the pointer is merely compared and not followed.
        session.beginReadAccess();
        void *config = session.Config();
        session.endAccess();
        if (config == AConfigHandle)
            return true;
    }
    return false;
}

} // namespace

// Deletes the current configuration from the page. The question is asked only if a chat uses it,
// and any answer other than 1 keeps it.
void TOptionForm::DeleteAIAssistantConfig()
{
    QTreeWidgetItem *node = vtAIAssistantConfig->currentItem();
    TCMAIAssistantConfig *config = ConfigOf(node);
    if (!config)
        return;
    // The chats of a deleted configuration can never be given another, so
    // the user is asked first.
    if (ConfigUsedByAChat(config->FCCHandle) &&
        ConfirmDelete(QString(Localization::rsAIAssistantConfigUsedByChats)
                          .replace(QStringLiteral("%s"), config->FName_Cache) +
                      QLatin1Char('\n') + Localization::rsAIAssistantConfigDeleteIt) != 1)
        return;
    const int index = vtAIAssistantConfig->indexOfTopLevelItem(node);
    // The row above becomes current, or the row below when the first is deleted: deleting row 2
    // selects row 1, deleting row 0 selects the old row 1. For the only row, index 1 does not
    // exist and topLevelItem gives null.
    QTreeWidgetItem *next = vtAIAssistantConfig->topLevelItem(index > 0 ? index - 1 : index + 1);
    // Without this, changing the current row would write the editor into the configuration about
    // to be deleted.
    FEditedNode = nullptr;
    vtAIAssistantConfig->setCurrentItem(next);
    // The map entry goes first, so that no lookup can meet a deleted configuration; then the row
    // and the copy are deleted separately, as neither owns the other.
    FConfigs.remove(node);
    delete node;
    delete config;
    ShowAIAssistantEditorOrEmpty();
    // Run once more so that the editor is right also when no row was left to select.
    vtAIAssistantConfigChange();
}

// The flag is set directly in the copy because the editor has no field for it, and
// WriteBackAIAssistantConfig leaves it alone.
void TOptionForm::SetAIAssistantConfigHidden(bool AHidden)
{
    QTreeWidgetItem *node = vtAIAssistantConfig->currentItem();
    if (TCMAIAssistantConfig *config = ConfigOf(node)) {
        config->FIsHidden_Cache = AHidden;
        ShowHiddenState(node);
    }
}

// A hidden configuration is drawn grey; its row's picture follows the state
// through the list's custom button.
void TOptionForm::ShowHiddenState(QTreeWidgetItem *ANode)
{
    const TCMAIAssistantConfig *config = ConfigOf(ANode);
    // An empty brush removes the grey again and lets the row use the list's normal text colour, in
    // either theme.
    ANode->setForeground(0, config && config->FIsHidden_Cache ? QBrush(QColor(0xAC, 0xAC, 0xAC)) : QBrush());
    vtAIAssistantConfig->viewport()->update();
}

// Checks one configuration and, if it fails, takes the user to the field at fault. A row without a
// configuration has nothing to check and passes.
bool TOptionForm::ValidateAIAssistantConfig(QTreeWidgetItem *ANode)
{
    // The current row may have edits that exist only in the editor, so they are stored before the
    // check. Other rows were written back when they were left.
    if (ANode == vtAIAssistantConfig->currentItem())
        WriteBackAIAssistantConfig(ANode);
    const TCMAIAssistantConfig *config = ConfigOf(ANode);
    if (!config)
        return true;
    const TAIConfigCheck check =
        CheckAIAssistantConfig(config->FProvider_Cache, config->FAPIHost_Cache, config->FAPIKey_Cache,
                               config->FModel_Cache);
    if (check.valid)
        return true;
    // The row and the page are changed before the message is shown, because a change of row hides
    // the notification bar and would take the message with it.
    vtAIAssistantConfig->setCurrentItem(ANode);
    SetNode(plAIAssistant);
    ShowErrorNotification(Localization::rsError, check.message);
    QLineEdit *target = check.focus == TAIConfigField::APIHost  ? edAIAssistantAPIHost
                        : check.focus == TAIConfigField::APIKey ? edAIAssistantAPIKey
                                                                : edAIAssistantModel;
    // The field may be hidden for this provider, as the key is for the local ones, and then the
    // message alone has to do.
    if (target->isVisible() && target->isEnabled())
        target->setFocus();
    return false;
}

// Runs through the rows in list order and stops at the first that fails, so the user deals with
// one message at a time. With the assistant off nothing is checked, and incomplete configurations
// do not hold up OK.
bool TOptionForm::ValidateAIAssistantConfigs()
{
    if (!ckAIAssistantEnable->isChecked())
        return true;
    for (int index = 0; index < vtAIAssistantConfig->topLevelItemCount(); ++index) {
        if (!ValidateAIAssistantConfig(vtAIAssistantConfig->topLevelItem(index)))
            return false;
    }
    return true;
}

// For ByteDance a documentation page is opened instead of the chooser, matching the caption that
// asks for a model ID there.
void TOptionForm::btAIAssistantModelClick()
{
    if (FEditorProvider == AIAssistantProviderByteDance) {
        QDesktopServices::openUrl(QUrl(AIProviderByteDanceModelDocURL()));
        return;
    }
    auto *chooser = TBaseForm::Create<TOptionAIAssistantModelForm>(this);
    // The chooser gets what the editor shows now, so a host or key just typed works without being
    // stored first.
    chooser->FAPIHost = edAIAssistantAPIHost->text();
    chooser->FAPIKey = edAIAssistantAPIKey->text();
    chooser->FModel = edAIAssistantModel->text();
    chooser->FProvider = FEditorProvider;
    chooser->PrepareShow();
    // Cancelling, or confirming without a model, leaves the field as it was. A chosen model
    // reaches the copy with the next write-back.
    if (chooser->ShowModal() == mrOk && !chooser->GetModel().isEmpty())
        edAIAssistantModel->setText(chooser->GetModel());
    chooser->Free();
}

// Tests the configuration as shown in the editor. The call to the core library runs on another
// thread so that the window keeps responding, and the window stays disabled until the result is
// handled. An invalid configuration ends here with the message from ValidateAIAssistantConfig.
void TOptionForm::btAIAssistantTestConnectionClick()
{
    QTreeWidgetItem *node = vtAIAssistantConfig->currentItem();
    if (!node || !ValidateAIAssistantConfig(node) || !CoreFacade || !ThreadCenter)
        return;
    const int provider = int(FEditorProvider);
    // The values are taken from the fields now and captured by value. The worker must not read
    // widgets, and the window may be gone while it runs.
    const QString host = edAIAssistantAPIHost->text();
    const QString key = edAIAssistantAPIKey->text();
    const QString model = edAIAssistantModel->text();
    // The bar is taken out of the window while DisableUI runs, then put back and enabled, so that
    // its Cancel button can be pressed during the test.
    FNotificationBar->setParent(nullptr);
    DisableUI();
    FNotificationBar->setParent(this);
    FNotificationBar->setEnabled(true);
    ShowTestingNotification(Localization::rsConnEdTestingConnection + QStringLiteral("..."));
    FTestingAIConnection = true;
    const quint32 formID = FormID();
    const QPointer<TOptionForm> self(this);
    ThreadCenter->StartThread([self, formID, provider, host, key, model] {
        QString error;
        const int result = CoreFacade->aiAssistantTestModelConnection(TCMAIAssistantProvider(provider), host, key,
                                                                      model, error);
        // The worker touches no part of the form; the result is queued, and the form is used there
        // only after both the form ID and the guarded pointer show that it still exists.
        ThreadCenter->Queue([self, formID, result, error] {
            // A window closed meanwhile drops the late result.
            if (!IsFormAlive(formID) || !self)
                return;
            TOptionForm *form = self.data();
            form->FTestingAIConnection = false;
            // Undoes DisableUI before the result is shown. A cancelled test also comes through
            // here, so the window does not stay disabled.
            form->EnableUI();
            // The error text is passed on only for the error result; other results come with an
            // empty text.
            form->ShowTestConnectionResult(result, result == AIAssistantTestModelConnectionResultError ? error
                                                                                                         : QString());
        });
    });
}
