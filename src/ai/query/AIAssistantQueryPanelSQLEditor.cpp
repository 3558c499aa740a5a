/*
 * Runs an AI query for the SQL editor and shows one page for each state: error, loading, query or
 * result. PrepareShow opens the query page for a dialect conversion and otherwise executes at
 * once. StateChanged takes the session and its first code block from a finished result, then
 * SetupStateControls lays out the page. The result page shows the code beside the original, the
 * code alone or the chat, depending on HasCode and the compare button, and is laid out again on
 * each resize. Continuing in a new chat only sets a flag before closing, and Closing acts on it.
 */
#include "AIAssistantQueryPanelSQLEditor.h"

#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantComboBox.h"
#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryServices.h"
#include "ApplyEditorOptions.h"
#include "CCZelmora.h"
#include "CMAIAssistantChatSession.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "SettingsStore.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// LoadSettings and SaveSettings both take the path from here, so they cannot drift apart.
QString settingsKeyPath() { return QLatin1String(OptionsKeyPath) + QStringLiteral("\\AIAction"); }

// Brings all line ends to LF first and only then to CR LF. Replacing LF directly would double the
// CR of text that already has CR LF. With this order "a\r\nb\rc" becomes "a\r\nb\r\nc", and text
// already in CR LF form comes out unchanged. Both compare sides pass through here, so they do not
// differ by line ends alone.
QString withCrLf(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    AText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return AText;
}

// A plain child widget lets its parent's background show through. Filling it makes the panel paint
// its own palette colour, which ApplyTheme relies on.
QWidget *makePanel(QWidget *AParent)
{
    auto *panel = new QWidget(AParent);
    panel->setAutoFillBackground(true);
    return panel;
}

// Places AButton with its right edge at ARight when shown; the next edge.
int placeFromRight(QWidget *AButton, bool AShown, int ARight, int ATop, int AGap)
{
    AButton->setVisible(AShown);
    // A hidden button takes no room: the edge comes back unchanged and the next button closes up.
    // Shown with ARight 584, a width of 75 and a gap of 8, the button lands at 509 and the next
    // edge is 501.
    if (!AShown)
        return ARight;
    AButton->move(ARight - AButton->width(), ATop);
    return AButton->x() - AGap;
}

// The mirror of placeFromRight, returning the left edge for the next button. QRect::right() is
// left + width - 1, hence the + 1: with ALeft 16, a width of 25 and a gap of 8 the result is 40 +
// 1 + 8 = 49.
int placeFromLeft(QWidget *AButton, bool AShown, int ALeft, int ATop, int AGap)
{
    AButton->setVisible(AShown);
    if (!AShown)
        return ALeft;
    AButton->move(ALeft, ATop);
    return AButton->geometry().right() + 1 + AGap;
}

} // namespace

// Depends on the facts alone, so a derived panel can change the facts going in or the buttons
// coming out. For a live custom query with code and no request form, Compare, Edit, Apply and its
// menu show. Once a code block is opened from the chat, CompareOrPreview swaps Edit for Back.
TSQLEditorResultButtons ObtainSQLEditorResultButtons(const TSQLEditorResultFacts &AFacts)
{
    const bool custom = AFacts.QueryType == AIAssistantQueryTypeCustom;
    TSQLEditorResultButtons shown{};
    shown.Compare = AFacts.HasCode;
    shown.Save = AFacts.HasRequestForm && custom;
    // Edit and Back exclude each other: whatever turns Back on in the next line also turns Edit
    // off here.
    shown.Edit = !AFacts.CompareOrPreview && !AFacts.IsHistory && !AFacts.HasRequestForm && custom;
    shown.Back = AFacts.CompareOrPreview || AFacts.IsHistory || (AFacts.HasRequestForm && custom);
    shown.NewQuery = AFacts.QueryType == AIAssistantQueryTypeConvertSQL;
    shown.Apply = AFacts.HasCode;
    // A fix gets no menu, so its Apply button offers only the default way of applying.
    shown.ApplyMenu = AFacts.HasCode && AFacts.QueryType != AIAssistantQueryTypeFixSQL;
    shown.Continue = !AFacts.HasCode && custom;
    return shown;
}

// Walks the messages in order and returns the first code block found in a response, with CR LF
// line ends. Code in messages of another type is not taken for the answer. The result is empty
// without a session, without the core facade or when no response holds code, and HasCode reads an
// empty string as "no code".
QString ObtainFirstCodeBlockOfSession(void *ASessionHandle)
{
    if (!ASessionHandle || !CoreFacade)
        return QString();
    TCMAIAssistantChatSession session;
    session.FCCHandle = ASessionHandle;
    // Each bracket lasts until the end of its scope, so a message is read inside the session's
    // bracket and a value inside both.
    TCMAccessBracket sessionBracket(session, TCMAccessBracket::Read);
    const quint32 count = session.ChatHistoryCount();
    for (quint32 i = 0; i < count; ++i) {
        TCMAIAssistantChatMessage message;
        message.FCCHandle = session.GetChatHistory(qint32(i));
        // An entry without a handle is passed over and does not end the search.
        if (!message.FCCHandle)
            continue;
        TCMAccessBracket messageBracket(message, TCMAccessBracket::Read);
        if (message.MessageType() != AIAssistantChatMessageTypeResponse)
            continue;
        const quint32 values = message.MessageValueCount();
        for (quint32 v = 0; v < values; ++v) {
            TCMAIAssistantChatMessageValue value;
            value.FCCHandle = message.GetMessageValue(qint32(v));
            if (!value.FCCHandle)
                continue;
            TCMAccessBracket valueBracket(value, TCMAccessBracket::Read);
            if (value.ValueType() == AIAssistantChatMessageValueTypeCodeBlock)
                return withCrLf(CoreFacade->variantAsString(value.Value()));
        }
    }
    return QString();
}

// The order of the steps matters: the menus attach to buttons that BuildResultPage makes, and
// SetupTexts writes to widgets and actions from all the earlier steps. The result editors and the
// chat are not made here but when their view is first laid out.
TAIAssistantQueryPanel_SQLEditor::TAIAssistantQueryPanel_SQLEditor(QWidget *AOwner) : TAIAssistantQueryPanel(AOwner)
{
    setObjectName(QStringLiteral("AIAssistantQueryPanel_SQLEditor"));
    BuildQueryPage();
    BuildResultPage();
    BuildResultMenus();
    ConnectResultButtons();
    SetupTexts();
}

// The query page: the conversion of a statement to another SQL dialect.
void TAIAssistantQueryPanel_SQLEditor::BuildQueryPage()
{
    plQuery = makePanel(this);
    // Both pages start hidden; SetupStateControls shows the one that belongs to the current state.
    plQuery->hide();
    plQueryConvertSQL = makePanel(plQuery);
    laQueryConvertSQLTitle = new QLabel(plQueryConvertSQL);
    cbQueryConvertSQLConnType = new QComboBox(plQueryConvertSQL);
    cbQueryConvertSQLConnType->setObjectName(QStringLiteral("cbQueryConvertSQLConnType"));
    cbQueryConvertSQLConnType->setEditable(true);
    // The user may type a target that is not in the list, and NoInsert keeps Enter from adding
    // that text as a new entry.
    cbQueryConvertSQLConnType->setInsertPolicy(QComboBox::NoInsert);
    edQueryConvertSQLServerVersion = new QLineEdit(plQueryConvertSQL);
    edQueryConvertSQLServerVersion->setObjectName(QStringLiteral("edQueryConvertSQLServerVersion"));
    btQueryConvertSQL = new QPushButton(plQueryConvertSQL);
    btQueryConvertSQL->setDefault(true);
    btQueryConvertSQLCancel = new QPushButton(plQueryConvertSQL);
    // Picking an entry changes the index, while typing changes the edit text without picking one,
    // so each signal has its own handler.
    connect(cbQueryConvertSQLConnType, &QComboBox::currentIndexChanged, this, [this] { cbQueryConvertSQLConnTypeChange(); });
    connect(cbQueryConvertSQLConnType, &QComboBox::editTextChanged, this,
            [this](const QString &AText) { cbQueryConvertSQLConnTypeTextChanged(AText); });
    connect(btQueryConvertSQL, &QPushButton::clicked, this, [this] { btQueryConvertSQLClick(); });
    connect(btQueryConvertSQLCancel, &QPushButton::clicked, this, [this] { Close(); });
}

// The result page: the top with the request, the compare, preview and text views, and the bottom bar.
void TAIAssistantQueryPanel_SQLEditor::BuildResultPage()
{
    plResult = makePanel(this);
    plResult->hide();
    plResultTop = makePanel(plResult);
    laResultTopTitle = new QLabel(plResultTop);
    cbResultTopConfig = new TAIAssistantComboBox(plResultTop);
    cbResultTopConfig->Flat = true;
    cbResultTopConfig->SetReadOnly(true);
    // The expand button already exists at this point and is only moved into the top panel.
    // QWidget::setParent hides the widget it moves, so it has to be shown again.
    btExpandCollapse->setParent(plResultTop);
    btExpandCollapse->show();
    edResultTopRequest = new QLineEdit(plResultTop);
    edResultTopRequest->setFrame(false);
    edResultTopRequest->setReadOnly(true);
    edResultTopRequest->setFocusPolicy(Qt::NoFocus);
    // A line of one colour, painted by the theme.
    plResultTopSeparator = new QFrame(plResultTop);
    plResultCompare = makePanel(plResult);
    plResultCompareSeparator = new QFrame(plResultCompare);
    plResultCompareSeparator->setFrameShape(QFrame::VLine);
    laResultCompareLeft = new QLabel(plResultCompare);
    plResultCompareLeft = makePanel(plResultCompare);
    laResultCompareRight = new QLabel(plResultCompare);
    plResultCompareRight = makePanel(plResultCompare);
    plResultPreview = makePanel(plResult);
    laResultPreview = new QLabel(plResultPreview);
    plResultPreviewContainer = makePanel(plResultPreview);
    plResultText = makePanel(plResult);
    plResultTextSession = makePanel(plResultText);
    laResultTextRemark = new QLabel(plResultText);
    plResultBottom = makePanel(plResult);
    btResultBottomCompare = new QToolButton(plResultBottom);
    btResultBottomCompare->setObjectName(QStringLiteral("btResultBottomCompare"));
    // The check is itself the record of the chosen view: checked means compare, unchecked means
    // preview. SetupResultControls reads it from the button, and no other member holds it.
    btResultBottomCompare->setCheckable(true);
    btResultBottomCompare->setText(QStringLiteral("\u21c4"));
    btResultBottomSave = new QToolButton(plResultBottom);
    // Splits the button: its face emits clicked, which saves directly, and its arrow opens the
    // menu.
    btResultBottomSave->setPopupMode(QToolButton::MenuButtonPopup);
    btResultBottomEdit = new QPushButton(plResultBottom);
    btResultBottomBack = new QPushButton(plResultBottom);
    btResultBottomNewQuery = new QPushButton(plResultBottom);
    btResultBottomApply = new QToolButton(plResultBottom);
    btResultBottomApply->setObjectName(QStringLiteral("btResultBottomApply"));
    btResultBottomContinue = new QPushButton(plResultBottom);
    btResultBottomClose = new QPushButton(plResultBottom);
    btResultBottomClose->setObjectName(QStringLiteral("btResultBottomClose"));
}

// The Save and Apply menus and the result editors' context menu.
void TAIAssistantQueryPanel_SQLEditor::BuildResultMenus()
{
    pmSave = new QMenu(this);
    // SetupTexts finds these two actions by position, 0 for Save and 1 for Save As, so a new entry
    // placed before them would shift the captions.
    QAction *miSave = pmSave->addAction(QString(), this, [this] { SaveQuery(); });
    QAction *miSaveAs = pmSave->addAction(QString(), this, [this] { SaveQueryAs(); });
    miSave->setObjectName(QStringLiteral("miSave"));
    miSaveAs->setObjectName(QStringLiteral("miSaveAs"));
    btResultBottomSave->setMenu(pmSave);
    pmApply = new QMenu(this);
    miApplyReplaceAll = pmApply->addAction(QString(), this, [this] { ApplyWith(aqatReplaceAll); });
    miApplyReplaceSelected = pmApply->addAction(QString(), this, [this] { ApplyWith(aqatReplaceSelected); });
    miApplyInsert = pmApply->addAction(QString(), this, [this] { ApplyWith(aqatInsert); });
    miApplyAppend = pmApply->addAction(QString(), this, [this] { ApplyWith(aqatAppend); });
    // One menu serves all result editors. FPopupEditor names the one that was right-clicked and is
    // set only while the menu is open, so Copy and Select All do nothing at other times.
    pmEEMemo = new QMenu(this);
    miEEMemoCopy = pmEEMemo->addAction(QString(), this, [this] {
        if (FPopupEditor)
            FPopupEditor->Copy();
    });
    miEEMemoSelectAll = pmEEMemo->addAction(QString(), this, [this] {
        if (FPopupEditor)
            FPopupEditor->SelectAll();
    });
    miEEMemoDiff = pmEEMemo->addAction(QString(), this, [this] { miEEMemoDiffClick(); });
    miEEMemoDiff->setCheckable(true);
    miEEMemoWordWrap = pmEEMemo->addAction(QString(), this, [this] { miEEMemoWordWrapClick(); });
    miEEMemoWordWrap->setCheckable(true);
}

void TAIAssistantQueryPanel_SQLEditor::ConnectResultButtons()
{
    connect(btResultBottomCompare, &QToolButton::clicked, this, [this] { btResultBottomCompareClick(); });
    connect(btResultBottomSave, &QToolButton::clicked, this, [this] { SaveQuery(); });
    connect(btResultBottomEdit, &QPushButton::clicked, this, [this] { DoEdit(); });
    connect(btResultBottomBack, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(btResultBottomNewQuery, &QPushButton::clicked, this, [this] { NewQuery(); });
    connect(btResultBottomApply, &QToolButton::clicked, this, [this] { btResultBottomApplyClick(); });
    connect(btResultBottomContinue, &QPushButton::clicked, this, [this] { ContinueInNewChat(); });
    connect(btResultBottomClose, &QPushButton::clicked, this, [this] { btResultBottomCloseClick(); });
}

TAIAssistantQueryPanel_SQLEditor::~TAIAssistantQueryPanel_SQLEditor()
{
    // The editors are not widgets: they go before the panels that hold them.
    for (TAIAssistantQueryEEMemo *editor : {eeResultCompareLeft, eeResultCompareRight, eeResultPreview})
        delete editor;
}

// Runs once, at the end of construction, and a derived panel may replace captions afterwards.
// Captions that depend on the answer, such as that of the Close button, are set again during
// layout.
void TAIAssistantQueryPanel_SQLEditor::SetupTexts()
{
    laQueryConvertSQLTitle->setText(Localization::rsAIActionConvertTitle + QStringLiteral(":"));
    edQueryConvertSQLServerVersion->setPlaceholderText(Localization::rsAIActionVersionHint);
    btQueryConvertSQL->setText(Localization::rsAIActionConvert);
    btQueryConvertSQLCancel->setText(Localization::rsAIActionCancel);
    laResultCompareLeft->setText(Localization::rsAIActionOriginalText);
    laResultCompareRight->setText(Localization::rsAIActionSuggestedText);
    laResultPreview->setText(Localization::rsAIActionSuggestedText);
    btResultBottomCompare->setToolTip(Localization::rsAIActionCompareHint);
    btResultBottomSave->setText(Localization::rsAIActionSave);
    pmSave->actions().at(0)->setText(Localization::rsAIActionSave);
    pmSave->actions().at(1)->setText(Localization::rsAIActionSaveAs);
    btResultBottomEdit->setText(Localization::rsAIActionEdit);
    btResultBottomBack->setText(Localization::rsAIActionBack);
    btResultBottomNewQuery->setText(Localization::rsAIActionNewQuery);
    btResultBottomApply->setText(Localization::rsAIActionApply);
    btResultBottomContinue->setText(Localization::rsAIActionContinueInNewChat);
    btResultBottomClose->setText(Localization::rsAIActionClose);
    miApplyReplaceAll->setText(Localization::rsAIActionReplaceAll);
    miApplyReplaceSelected->setText(Localization::rsAIActionReplaceSelected);
    miApplyInsert->setText(Localization::rsAIActionInsert);
    miApplyAppend->setText(Localization::rsAIActionAppend);
    miEEMemoCopy->setText(Localization::rsAIActionCopy);
    miEEMemoSelectAll->setText(Localization::rsAIActionSelectAll);
    miEEMemoDiff->setText(Localization::rsAIActionShowDiff);
    miEEMemoWordWrap->setText(Localization::rsAIActionWordWrap);
}

// Sets what a plain click on Apply does and names it on the button. Passing the value already held
// returns early, so the button then keeps its present caption, at first the general one from
// SetupTexts. aqatUnknown is stored but has no caption of its own.
void TAIAssistantQueryPanel_SQLEditor::SetResultApplyTypeDefault(TAIAssistantQueryApplyType AValue)
{
    if (AValue == FResultApplyTypeDefault)
        return;
    FResultApplyTypeDefault = AValue;
    switch (AValue) {
    case aqatAppend: btResultBottomApply->setText(Localization::rsAIActionAppend); break;
    case aqatInsert: btResultBottomApply->setText(Localization::rsAIActionInsert); break;
    case aqatReplaceAll: btResultBottomApply->setText(Localization::rsAIActionReplaceAll); break;
    case aqatReplaceSelected: btResultBottomApply->setText(Localization::rsAIActionReplaceSelected); break;
    case aqatUnknown: break;
    }
}

// Code counts from two sources: the answer of a query that asked for a code block, or a block the
// user opened from the chat, whatever the query asked for. Either way it must not be empty, so a
// code query answered without code falls back to the text view.
bool TAIAssistantQueryPanel_SQLEditor::HasCode() const
{
    const bool codeAnswer = FQuery && FQuery->ResultType_Cache() == AIAssistantQueryResultTypeCodeBlock;
    return (FCompareOrPreview || codeAnswer) && !FResultCodeBlock.isEmpty();
}

// Gives the left side of the comparison. A non-empty selection wins if the query takes one;
// otherwise the full text is used if the query takes a selection or the whole text. With only the
// selection type set, nothing selected and a full text of "SELECT 1", the result is "SELECT 1". A
// query that takes neither gives an empty string.
QString TAIAssistantQueryPanel_SQLEditor::OriginalText() const
{
    if (!FUserInfo_SQLEditor || !FQuery)
        return QString();
    const TCMAIAssistantQueryInputTypeSet types = FQuery->InputTypes_Cache();
    if (TCMAIAssistantQuerySets::HasInputType(types, AIAssistantQueryInputTypeSelectedText) && !FUserInfo_SQLEditor->SelectedText.isEmpty())
        return FUserInfo_SQLEditor->SelectedText;
    // Without a selection the query works on the whole text (see the inputs).
    const bool selectedOrAll = TCMAIAssistantQuerySets::HasInputType(types, AIAssistantQueryInputTypeSelectedText) ||
                               TCMAIAssistantQuerySets::HasInputType(types, AIAssistantQueryInputTypeAllText);
    if (selectedOrAll && !FUserInfo_SQLEditor->FullText.isEmpty())
        return FUserInfo_SQLEditor->FullText;
    return QString();
}

// Gathers the state the button rules need. It is built afresh on each call, so a changed flag
// counts from the next layout on without any cache to reset.
TSQLEditorResultFacts TAIAssistantQueryPanel_SQLEditor::ResultFacts() const
{
    TSQLEditorResultFacts facts;
    facts.QueryType = FQuery ? FQuery->QueryType_Cache() : AIAssistantQueryTypeUnknown;
    facts.HasCode = HasCode();
    facts.CompareOrPreview = FCompareOrPreview;
    facts.IsHistory = FIsHistory;
    facts.HasRequestForm = FQueryDesign != nullptr;
    return facts;
}

TSQLEditorResultButtons TAIAssistantQueryPanel_SQLEditor::ResultButtons() const
{
    return ObtainSQLEditorResultButtons(ResultFacts());
}

// Decides the options of the result editors and whether a schema chip is made. Derived panels with
// another kind of user info override it.
TCCConnType TAIAssistantQueryPanel_SQLEditor::ContextConnType() const
{
    return FUserInfo_SQLEditor ? FUserInfo_SQLEditor->ServerConnType : ccUnknown;
}

// These three go through the virtual ResultButtons, so a derived panel's rules hold for them as
// well.
bool TAIAssistantQueryPanel_SQLEditor::IsBackVisible() const { return ResultButtons().Back; }

bool TAIAssistantQueryPanel_SQLEditor::IsEditVisible() const { return ResultButtons().Edit; }

bool TAIAssistantQueryPanel_SQLEditor::IsSaveVisible() const { return ResultButtons().Save; }

// ---- Sizes, state and start ------------------------------------------------------------

bool TAIAssistantQueryPanel_SQLEditor::PageSizesPanel()
{
    // The error, loading and query pages give the panel their own size.
    if (FState != aqsError && FState != aqsLoading && FState != aqsQuery)
        return false;
    // Laying out the page is what sets that size, so it has to happen before the callers read
    // size(). Asking for a size can therefore change the panel.
    SetupStateControls();
    return true;
}

// In the result and unknown states the base class decides the size; in the other three the panel
// reports the size its page has just given it. The maximum and minimum below follow the same rule,
// so all three sizes agree on those pages and the panel has a fixed size there.
QSize TAIAssistantQueryPanel_SQLEditor::GetDefaultSize()
{
    return PageSizesPanel() ? size() : TAIAssistantQueryPanel::GetDefaultSize();
}

QSize TAIAssistantQueryPanel_SQLEditor::GetMaximumSize()
{
    return PageSizesPanel() ? size() : TAIAssistantQueryPanel::GetMaximumSize();
}

QSize TAIAssistantQueryPanel_SQLEditor::GetMinimumSize()
{
    return PageSizesPanel() ? size() : TAIAssistantQueryPanel::GetMinimumSize();
}

// The history flag is part of the button rules: it turns Back on and Edit off, so the page has to
// be laid out again.
void TAIAssistantQueryPanel_SQLEditor::IsHistoryChanged() { SetupStateControls(); }

// FUserInfo keeps ownership and this is only a typed view of it, to be derived again whenever the
// user info is replaced. It is null for a user info of another kind, so its users test it first.
void TAIAssistantQueryPanel_SQLEditor::UserInfoChanged()
{
    FUserInfo_SQLEditor = dynamic_cast<TAIAssistantQueryUserInfo_SQLEditor *>(FUserInfo.get());
}

// Reads the session and the code before SetupStateControls runs, because the result layout depends
// on both.
void TAIAssistantQueryPanel_SQLEditor::StateChanged()
{
    TAIAssistantQueryPanel::StateChanged();
    if (FState == aqsResult && FQueryResult && FQueryResult->FCCHandle) {
        void *sessionHandle = nullptr;
        {
            // The inner block ends the read access to the result before the session is opened;
            // only the handle is carried out of it.
            TCMAccessBracket bracket(*FQueryResult, TCMAccessBracket::Read);
            sessionHandle = FQueryResult->QuerySession();
        }
        // The wrapper is made even for a null handle. SetupResultControls returns at once without
        // a session object, while steps that need a real session test the handle as well.
        FQuerySession = std::make_unique<TCMAIAssistantChatSession>();
        FQuerySession->FCCHandle = sessionHandle;
        if (sessionHandle) {
            TCMAccessBracket bracket(*FQuerySession, TCMAccessBracket::Read);
            FQuerySession->fetchProperties();
        }
        // A text answer may hold code too, but that is not taken here; the user opens it from the
        // chat through ShowCodeBlock.
        if (FQuery && FQuery->ResultType_Cache() == AIAssistantQueryResultTypeCodeBlock)
            FResultCodeBlock = ObtainFirstCodeBlockOfSession(sessionHandle);
    }
    SetupStateControls();
}

// Brings the panel up in a fixed order: theme and remembered settings first, so that the first
// editors are made with them, then the query. A conversion still needs its target from the user
// and stops at the query page; every other type executes at once.
void TAIAssistantQueryPanel_SQLEditor::PrepareShow()
{
    TAIAssistantQueryPanel::PrepareShow();
    // The observer method is named by a string, so renaming OnCMOptionsChanged needs the same
    // change here.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCMOptionsChanged"),
                                        QStringLiteral("CMOptionsChanged"), nullptr, nullptr);
    ApplyTheme();
    LoadSettings();
    // Each start begins with the comparison; this choice is not among the saved settings.
    btResultBottomCompare->setChecked(true);
    if (FQuery && FQuery->QueryType_Cache() == AIAssistantQueryTypeConvertSQL) {
        SetState(aqsQuery);
        if (cbQueryConvertSQLConnType->isEnabled())
            cbQueryConvertSQLConnType->setFocus();
        return;
    }
    Execute();
}

// Shows the page of the current state, hides the others and runs that page's setup. State changes,
// size queries and commands all end up here, so the setup steps must bear repetition: on the
// result page they make editors, chips and chat once and afterwards only move and update them. In
// the unknown state all four pages are hidden.
void TAIAssistantQueryPanel_SQLEditor::SetupStateControls()
{
    plError->setVisible(FState == aqsError);
    plLoading->setVisible(FState == aqsLoading);
    plQuery->setVisible(FState == aqsQuery);
    plResult->setVisible(FState == aqsResult);
    switch (FState) {
    case aqsError: SetupErrorPanel(); break;
    case aqsLoading: SetupLoadingPanel(); break;
    case aqsQuery: SetupQueryControls(); break;
    case aqsResult: SetupResultControls(); break;
    case aqsUnknown: break;
    }
    update();
}

void TAIAssistantQueryPanel_SQLEditor::showEvent(QShowEvent *AEvent)
{
    TAIAssistantQueryPanel::showEvent(AEvent);
    // The layout asks isVisible(), which is false for every child while the panel is hidden. A
    // layout done before showing would not make the chat and would caption the close button as if
    // no text were shown, so it is repeated here.
    if (FState == aqsResult)
        SetupResultControls();
}

void TAIAssistantQueryPanel_SQLEditor::resizeEvent(QResizeEvent *AEvent)
{
    TAIAssistantQueryPanel::resizeEvent(AEvent);
    // Only the result page follows the panel's size. The other pages set that size themselves, and
    // laying them out from here could bring on another resize.
    if (FState == aqsResult)
        SetupResultControls();
}

void TAIAssistantQueryPanel_SQLEditor::ApplyTheme()
{
    const bool dark = CurrentTheme() == themeDark;
    // The dark step gives every edit, list and button of both pages its dark
    // face; the page colours below then hold over it.
    if (dark)
        ApplyDarkThemeToControl(this);
    const TColor panel = dark ? TColor(0x303030) : TColor(0xF9F9F9);
    AIQueryPaintBackground(this, dark ? TColor(0x707070) : clActiveBorder);
    // These panels fill their own backgrounds, so colouring only their parent would not show
    // through.
    for (QWidget *page : {plQuery, plQueryConvertSQL, plResult, plResultTop, plResultCompare, plResultPreview,
                          plResultText, plResultBottom})
        AIQueryPaintBackground(page, panel);
    AIQueryPaintBackground(plResultTopSeparator, dark ? TColor(0x505050) : clBtnShadow);
    // The request reads as a line of the top area, not as a box of its own.
    QPalette request = edResultTopRequest->palette();
    // Base is the palette role a line edit paints its field with. Changing that role alone leaves
    // the text colour of the theme in place.
    request.setColor(QPalette::Base, ColorToQColor(panel));
    edResultTopRequest->setPalette(request);
}

// ---- The result page ---------------------------------------------------------------

// What the steps of laying out the result page share: the theme, whether there
// is code, the margins and gaps, the page's width and what the earlier steps found.
struct TAIAssistantQueryPanel_SQLEditor::TResultLayout {
    bool Dark = false;
    bool HasCode = false;
    int M = 0; // the margin
    int G = 0; // the gap
    int H = 0; // half the gap
    int Width = 0;
    // The widths of all attachment chips plus half a gap between neighbours; the request line
    // gives up this much room.
    int ChipsWidth = 0;
    // Taken from the size hint of the Close button and used for the whole bar, so all its buttons
    // are equally high.
    int ButtonHeight = 0;
};

// Works from the edges inwards: chip widths and button sizes, then which view shows, then title,
// request line and bottom bar, and last the body between them. The request line needs the chips'
// total width, and the body needs the final height of the top and the final position of the
// bottom, so these steps cannot change places.
void TAIAssistantQueryPanel_SQLEditor::SetupResultControls()
{
    if (!FQuerySession || !FQuery)
        return;
    plResult->setGeometry(rect());
    TResultLayout layout;
    layout.Dark = CurrentTheme() == themeDark;
    layout.HasCode = HasCode();
    layout.M = AIQueryScale(this, 16);
    layout.G = AIQueryScale(this, 8);
    layout.H = layout.G / 2;
    const TCCConnType connType = ContextConnType();

    // An empty list means the chips are not made yet, or that none apply; in that case the search
    // simply finds none again.
    if (FAttachmentPanelList.isEmpty())
        MakeAttachmentChips(connType, layout.Dark);
    for (QWidget *chip : FAttachmentPanelList)
        layout.ChipsWidth += chip->width();
    // Three chips of 60, 50 and 40 with half gaps of 4 need 150 + 2 * 4 = 158. Without the test an
    // empty list would count as -1 gaps and make the width negative.
    if (!FAttachmentPanelList.isEmpty())
        layout.ChipsWidth += (FAttachmentPanelList.size() - 1) * layout.H;

    layout.ButtonHeight = btResultBottomClose->sizeHint().height();
    SizeResultButtons(layout);

    const bool compareShown = layout.HasCode && btResultBottomCompare->isChecked();
    const bool previewShown = layout.HasCode && !btResultBottomCompare->isChecked();
    // At most one of the three views shows. With code the compare button picks between the first
    // two; without code the text view shows, unless ShowsAnswerText rules it out and the body
    // stays empty. This has to precede LayoutResultBottom, which reads the text view's visibility
    // for the caption of the close button.
    plResultCompare->setVisible(compareShown);
    plResultPreview->setVisible(previewShown);
    plResultText->setVisible(!compareShown && !previewShown && ShowsAnswerText());

    layout.Width = width();
    LayoutResultTitle(layout);
    LayoutResultRequest(layout);
    LayoutResultBottom(layout);

    // The body fills what the two bars leave: a top panel 90 high and a bottom bar at y 444 give
    // it a height of 354. The hidden views get the same rectangle.
    const QRect body(0, plResultTop->height(), layout.Width, plResultBottom->y() - plResultTop->height());
    for (QWidget *view : {plResultCompare, plResultPreview, plResultText})
        view->setGeometry(body);
    if (compareShown)
        SetupResultCompareControls();
    else if (previewShown)
        SetupResultPreviewControls();
    else
        SetupResultTextControls();
}

// One chip per kind of attachment the query takes, made once and shown beside the request.
void TAIAssistantQueryPanel_SQLEditor::MakeAttachmentChips(TCCConnType AConnType, bool ADark)
{
    for (const auto &[caption, inputType] : ObtainAIQueryAttachTypes(FQuery->FCCHandle, true)) {
        if (!TCMAIAssistantQuerySets::HasInputType(FQuery->InputTypes_Cache(), inputType))
            continue;
        // The query may take a schema although the connection type has none to attach; then there
        // is no chip for it.
        if (inputType == AIAssistantQueryInputTypeAttachSchemas && !SchemaAttachable(AConnType))
            continue;
        auto *chip = new TRoundedPanel(plResultTop);
        chip->SetCaption(caption);
        chip->BackgroundColor = ADark ? TColor(0x725F50) : TColor(0xE8DBD0);
        chip->BorderColor = chip->BackgroundColor;
        chip->RoundedRadius = AIQueryScale(this, 3);
        chip->FitHeight = false;
        chip->SetFontColor(ADark ? TColor(0xF0F0F0) : clWindowText);
        // Stays hidden until LayoutResultRequest places it, since chips show only beside a
        // request.
        chip->hide();
        chip->SetupControls();
        // Only the height is replaced, to match the request line; the width stays as SetupControls
        // left it.
        chip->resize(chip->width(), edResultTopRequest->sizeHint().height());
        FAttachmentPanelList.append(chip);
    }
}

// Has to run before LayoutResultBottom, because the placing helpers there add up the widths set
// here.
void TAIAssistantQueryPanel_SQLEditor::SizeResultButtons(const TResultLayout &ALayout)
{
    btResultBottomCompare->resize(AIQueryScale(this, 25), ALayout.ButtonHeight);
    btResultBottomSave->resize(AIQueryScale(this, 120), ALayout.ButtonHeight);
    btResultBottomEdit->resize(AIQueryScale(this, 120), ALayout.ButtonHeight);
    btResultBottomBack->resize(AIQueryScale(this, 75), ALayout.ButtonHeight);
    btResultBottomNewQuery->resize(AIQueryScale(this, 120), ALayout.ButtonHeight);
    btResultBottomApply->resize(AIQueryScale(this, 140), ALayout.ButtonHeight);
    btResultBottomContinue->resize(AIQueryScale(this, 200), ALayout.ButtonHeight);
    btResultBottomClose->resize(AIQueryScale(this, 75), ALayout.ButtonHeight);

    // Menu and popup mode change together. With the menu, a click on the face applies the default
    // way and the arrow offers the others; without it the whole button is a plain click.
    const bool applyMenu = ResultButtons().ApplyMenu;
    btResultBottomApply->setMenu(applyMenu ? pmApply : nullptr);
    btResultBottomApply->setPopupMode(applyMenu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// The title, with the configuration box and the expand button on its right.
void TAIAssistantQueryPanel_SQLEditor::LayoutResultTitle(const TResultLayout &ALayout)
{
    const int m = ALayout.M;
    const int g = ALayout.G;
    // Starts from the panel's font and not from the label's own, which already has the extra 2
    // points. Otherwise the title would grow with every layout.
    QFont titleFont = font();
    titleFont.setPointSize(titleFont.pointSize() + 2);
    laResultTopTitle->setFont(titleFont);
    const QString name = FQuery->FName_Cache;
    laResultTopTitle->setText(name.isEmpty() ? Localization::rsAIActionUntitled : name);
    laResultTopTitle->adjustSize();
    laResultTopTitle->move(m, m);
    // Holds just the configuration of this result and is filled only while empty, so later layouts
    // do not load it again.
    if (cbResultTopConfig->count() == 0 && FQueryResultConfig)
        cbResultTopConfig->LoadConfigList({FQueryResultConfig.get()});
    if (cbResultTopConfig->count() > 0)
        cbResultTopConfig->setCurrentIndex(0);
    cbResultTopConfig->resize(AIQueryScale(this, 180), AIQueryScale(this, 24));
    btExpandCollapse->SetupControls();
    btExpandCollapse->move(ALayout.Width - m - btExpandCollapse->width(),
                           m + (laResultTopTitle->height() - btExpandCollapse->height()) / 2);
    // The box takes the width its content needs, limited to the room between title and expand
    // button less a gap on either side. With the button at 560, the title ending at 200 and a gap
    // of 8 the room is 560 - 8 - 200 - 8 = 344, so a needed width of 150 fits and the box starts
    // at 402. A long title can make the room very small or negative; the next line then keeps a
    // minimum of 60, scaled.
    const int configWidth = std::min(cbResultTopConfig->ObtainFitWidth(),
                                     btExpandCollapse->x() - g - (laResultTopTitle->geometry().right() + 1) - g);
    cbResultTopConfig->resize(std::max(configWidth, AIQueryScale(this, 60)), cbResultTopConfig->height());
    cbResultTopConfig->move(btExpandCollapse->x() - g - cbResultTopConfig->width(),
                            m + (laResultTopTitle->height() - cbResultTopConfig->height()) / 2);
}

// A custom query's request under the title with the attachment chips after it, the
// separator, and the top panel's height from what it holds.
void TAIAssistantQueryPanel_SQLEditor::LayoutResultRequest(const TResultLayout &ALayout)
{
    const int m = ALayout.M;
    const int g = ALayout.G;
    const int h = ALayout.H;
    // For other query types the request counts as empty, which also hides the chips and the
    // separator below.
    const QString request = FQuery->QueryType_Cache() == AIAssistantQueryTypeCustom ? FQuery->Request_Cache() : QString();
    edResultTopRequest->setText(request);
    edResultTopRequest->setToolTip(request);
    // As wide as the text plus a little for the edit's inner margins, but no wider than the chips
    // allow. With a width of 600, margins of 16, chips of 158 and half a gap of 4 the limit is 600
    // - 32 - 158 - 4 = 406. A longer request is cut off in the line, and the tooltip shows it
    // whole.
    const int requestWidth = std::min(edResultTopRequest->fontMetrics().horizontalAdvance(request) + AIQueryScale(this, 8),
                                      ALayout.Width - 2 * m - ALayout.ChipsWidth - h);
    edResultTopRequest->resize(std::max(0, requestWidth), edResultTopRequest->sizeHint().height());
    edResultTopRequest->move(m, laResultTopTitle->geometry().bottom() + 1 + g);
    edResultTopRequest->setVisible(!request.isEmpty());
    int y = laResultTopTitle->geometry().bottom() + 1;
    if (!request.isEmpty()) {
        int x = edResultTopRequest->geometry().right() + 1 + h;
        for (QWidget *chip : FAttachmentPanelList) {
            chip->move(x, edResultTopRequest->y() - AIQueryScale(this, 2));
            chip->show();
            x = chip->geometry().right() + 1 + h;
        }
        y = edResultTopRequest->geometry().bottom() + 1;
    } else {
        for (QWidget *chip : FAttachmentPanelList)
            chip->hide();
    }
    // The line is positioned each time, but y moves past it only when it shows. With content
    // ending at y 60 and no scaling, the separator lies at 78 and the top panel becomes 79 + 8 =
    // 87 high; without the separator it is 68.
    const bool separatorShown = !request.isEmpty() && ALayout.HasCode;
    plResultTopSeparator->setGeometry(m, y + AIQueryScale(this, 18), ALayout.Width - 2 * m, 1);
    plResultTopSeparator->setVisible(separatorShown);
    if (separatorShown)
        y = plResultTopSeparator->geometry().bottom() + 1;
    plResultTop->setGeometry(0, 0, ALayout.Width, y + g);
}

// The bottom bar: Compare, Save and Edit from the left, the others from the right.
void TAIAssistantQueryPanel_SQLEditor::LayoutResultBottom(const TResultLayout &ALayout)
{
    const int m = ALayout.M;
    const int g = ALayout.G;
    // Relies on the visibility that SetupResultControls has just set. The button reads Close while
    // the text view shows and Cancel otherwise.
    const bool textShown = plResultText->isVisible();
    btResultBottomClose->setText(textShown ? Localization::rsAIActionClose : Localization::rsAIActionCancel);
    btResultBottomClose->setDefault(!ALayout.HasCode);
    // The dark image is only for the unchecked button in the dark theme; a checked button uses the
    // normal one in both themes.
    const QString compareImage = btResultBottomCompare->isChecked() || !ALayout.Dark ? QStringLiteral("TB_COMPARE")
                                                                                : QStringLiteral("TB_COMPARE_DARK");
    btResultBottomCompare->setProperty("ImageName", compareImage);

    const TSQLEditorResultButtons shown = ResultButtons();
    const int top = ALayout.H;
    // The order of the calls is the order on screen. From the right, the first call gets the
    // outermost place, so Close stands at the edge with Continue, Apply, New query and Back
    // following inwards. Close is the only button shown without a condition.
    int x = m;
    x = placeFromLeft(btResultBottomCompare, shown.Compare, x, top, g);
    x = placeFromLeft(btResultBottomSave, shown.Save, x, top, g);
    placeFromLeft(btResultBottomEdit, shown.Edit, x, top, g);
    int right = ALayout.Width - m;
    right = placeFromRight(btResultBottomClose, true, right, top, g);
    right = placeFromRight(btResultBottomContinue, shown.Continue, right, top, g);
    right = placeFromRight(btResultBottomApply, shown.Apply, right, top, g);
    right = placeFromRight(btResultBottomNewQuery, shown.NewQuery, right, top, g);
    placeFromRight(btResultBottomBack, shown.Back, right, top, g);
    // Half a gap above the buttons and a whole margin below them: with 4, a button height of 24
    // and 16 the bar is 44 high.
    const int bottomHeight = top + ALayout.ButtonHeight + m;
    plResultBottom->setGeometry(0, height() - bottomHeight, ALayout.Width, bottomHeight);
}

// Makes a read-only editor that fills AParent and takes the current wrap setting. The returned
// object has no parent to delete it: the caller keeps it in one of the three editor members, which
// the destructor deletes.
TAIAssistantQueryEEMemo *TAIAssistantQueryPanel_SQLEditor::MakeResultEditor(QWidget *AParent, TCCConnType AConnType)
{
    // Painting stays off while the editor is only half set up; it is turned on again at the end
    // and followed by one full repaint.
    AParent->setUpdatesEnabled(false);
    auto *editor = new TAIAssistantQueryEEMemo();
    editor->InitEditor(AParent);
    ApplyEditorOptionsToMemo(editor, AConnType);
    editor->SetReadOnly(true);
    editor->SetShowLineNumber(true);
    editor->SetUseFolding(false);
    editor->SetWordWrap(FWordWrap);
    if (QWidget *window = editor->EditingWindow()) {
        window->setParent(AParent);
        window->setGeometry(AParent->rect());
        window->show();
        // A right-click arrives at the part under the mouse (the text area
        // inside the editing window), not at the window itself.
        QList<QWidget *> parts = window->findChildren<QWidget *>();
        // findChildren lists only descendants, so the window itself is added by hand.
        parts.prepend(window);
        for (QWidget *part : std::as_const(parts)) {
            part->setContextMenuPolicy(Qt::DefaultContextMenu);
            part->installEventFilter(this);
            // Ties each part back to its editor, so eventFilter can tell which editor a
            // right-click belongs to.
            part->setProperty("AIResultEditor", QVariant::fromValue(static_cast<void *>(editor)));
        }
    }
    AParent->setUpdatesEnabled(true);
    AParent->update();
    return editor;
}

// Places the two sides, makes their editors on first use and sets a text only when it has changed.
// A plain resize thus keeps carets, scroll positions and difference marks.
void TAIAssistantQueryPanel_SQLEditor::SetupResultCompareControls()
{
    const int m = AIQueryScale(this, 16);
    const int g = AIQueryScale(this, 8);
    const int h = g / 2;
    const int separatorWidth = AIQueryScale(this, 1);
    const int clientWidth = plResultCompare->width();
    // With a width of 600, a separator of 1 and half a gap of 4, each side is 598 / 2 - 4 = 295
    // wide. The left one covers 0 to 294, the separator stands at 299 and the right one begins at
    // 304 and ends within the view.
    const int sideWidth = (clientWidth - 2 * separatorWidth) / 2 - h;
    laResultCompareLeft->adjustSize();
    laResultCompareLeft->move(m, h);
    QPalette green = laResultCompareRight->palette();
    green.setColor(QPalette::WindowText, QColor(0x03, 0xAB, 0x8E));
    laResultCompareRight->setPalette(green);
    laResultCompareRight->adjustSize();
    laResultCompareRight->move(clientWidth / 2 + m, h);
    const int top = laResultCompareLeft->geometry().bottom() + 1 + g;
    // Can turn negative when the panel is very low, which is why the geometry calls below limit it
    // to 0.
    const int height = plResultCompare->height() - top - h;
    plResultCompareLeft->setGeometry(0, top, sideWidth, std::max(0, height));
    plResultCompareSeparator->setGeometry(plResultCompareLeft->geometry().right() + 1 + h, m, separatorWidth,
                                          std::max(0, plResultCompareLeft->geometry().bottom() + 1 - m));
    plResultCompareRight->setGeometry(plResultCompareSeparator->geometry().right() + 1 + h, top, sideWidth,
                                      std::max(0, height));
    const TCCConnType connType = ContextConnType();
    if (!eeResultCompareLeft)
        eeResultCompareLeft = MakeResultEditor(plResultCompareLeft, connType);
    if (!eeResultCompareRight)
        eeResultCompareRight = MakeResultEditor(plResultCompareRight, connType);
    // No layout manages the editing windows, so they have to be fitted to their side panels by
    // hand each time.
    for (TAIAssistantQueryEEMemo *editor : {eeResultCompareLeft, eeResultCompareRight})
        if (QWidget *window = editor->EditingWindow())
            window->setGeometry(window->parentWidget()->rect());
    // FAppliedCompareLeft and FAppliedCompareRight remember what the editors were last given. The
    // code block was brought to CR LF when it was stored, so only the original still needs it
    // here.
    bool changed = false;
    const QString left = withCrLf(OriginalText());
    if (left != FAppliedCompareLeft) {
        FAppliedCompareLeft = left;
        eeResultCompareLeft->SetText(left.toUtf8());
        eeResultCompareLeft->GotoPosition(0);
        changed = true;
    }
    if (FResultCodeBlock != FAppliedCompareRight) {
        FAppliedCompareRight = FResultCodeBlock;
        eeResultCompareRight->SetText(FResultCodeBlock.toUtf8());
        eeResultCompareRight->GotoPosition(0);
        changed = true;
    }
    for (TAIAssistantQueryEEMemo *editor : {eeResultCompareLeft, eeResultCompareRight})
        if (editor->GetWordWrap() != FWordWrap)
            editor->SetWordWrap(FWordWrap);
    // The editors are paired only while differences are marked. The comparison then runs again
    // after a new text or while either side has no active comparator, as on first showing, but not
    // for a mere change of size.
    eeResultCompareLeft->SetPairMemo(FDiff ? eeResultCompareRight : nullptr);
    if (FDiff && (changed || !eeResultCompareLeft->TextComparatorIsActive() ||
                  !eeResultCompareRight->TextComparatorIsActive()))
        RunComparison();
}

// Compares again without moving the reader: caret and first visible line of both sides are noted
// before and restored afterwards. The lines are restored last, so that any scrolling caused by
// setting the carets is undone.
void TAIAssistantQueryPanel_SQLEditor::RunComparison()
{
    if (!eeResultCompareLeft || !eeResultCompareRight)
        return;
    const qint64 leftCaret = eeResultCompareLeft->GetCurrentPosition();
    const qint64 rightCaret = eeResultCompareRight->GetCurrentPosition();
    const qint64 leftLine = eeResultCompareLeft->GetFirstVisibleLine();
    const qint64 rightLine = eeResultCompareRight->GetFirstVisibleLine();
    eeResultCompareLeft->CompareText(eeResultCompareRight);
    eeResultCompareLeft->SetCurrentPosition(leftCaret);
    eeResultCompareRight->SetCurrentPosition(rightCaret);
    eeResultCompareLeft->SetFirstVisibleLine(leftLine);
    eeResultCompareRight->SetFirstVisibleLine(rightLine);
}

// The result of a conversion is in the target dialect, so the preview follows the chosen target
// and not the editor's connection. The entry's data is a point whose x is the connection type.
// When no list entry is current the data is invalid, and the context's type is used.
TCCConnType TAIAssistantQueryPanel_SQLEditor::PreviewConnType() const
{
    if (FQuery && FQuery->QueryType_Cache() == AIAssistantQueryTypeConvertSQL) {
        const QVariant pair = cbQueryConvertSQLConnType->currentData();
        if (pair.isValid())
            return TCCConnType(pair.toPoint().x());
    }
    return ContextConnType();
}

void TAIAssistantQueryPanel_SQLEditor::SetupResultPreviewControls()
{
    const int g = AIQueryScale(this, 8);
    const int h = g / 2;
    QPalette green = laResultPreview->palette();
    green.setColor(QPalette::WindowText, QColor(0x03, 0xAB, 0x8E));
    laResultPreview->setPalette(green);
    laResultPreview->adjustSize();
    laResultPreview->move(AIQueryScale(this, 16), h);
    const int top = laResultPreview->geometry().bottom() + 1 + g;
    plResultPreviewContainer->setGeometry(0, top, plResultPreview->width(),
                                          std::max(0, plResultPreview->height() - top - h));
    if (!eeResultPreview) {
        eeResultPreview = MakeResultEditor(plResultPreviewContainer, PreviewConnType());
        eeResultPreview->SetDebuggingEnabled(false);
    }
    if (QWidget *window = eeResultPreview->EditingWindow())
        window->setGeometry(plResultPreviewContainer->rect());
    // As in the compare view, an unchanged text is not set again, so a new layout does not throw
    // the preview back to its start.
    if (FResultCodeBlock != FAppliedPreview) {
        FAppliedPreview = FResultCodeBlock;
        eeResultPreview->SetText(FResultCodeBlock.toUtf8());
        eeResultPreview->GotoPosition(0);
    }
}

void TAIAssistantQueryPanel_SQLEditor::SetupResultTextControls()
{
    const int g = AIQueryScale(this, 8);
    const int h = g / 2;
    // The remark is for a query that asked for code and got an answer without any; a query that
    // asked for text does not get it.
    const bool remark = FQuery && FQuery->ResultType_Cache() == AIAssistantQueryResultTypeCodeBlock &&
                        FResultCodeBlock.isEmpty();
    laResultTextRemark->setText(QStringLiteral("* ") + Localization::rsAIActionNoCodeBlock);
    laResultTextRemark->adjustSize();
    laResultTextRemark->setVisible(remark);
    laResultTextRemark->move(AIQueryScale(this, 16), plResultText->height() - laResultTextRemark->height() - h);
    // The chat begins half a gap down. With the remark at y 380, half a gap of 4 and a gap of 8 it
    // is 380 - 4 - 8 = 368 high, ends at 372 and leaves one gap above the remark. Without a remark
    // it keeps half a gap at the bottom as well.
    const int sessionHeight = remark ? laResultTextRemark->y() - h - g : plResultText->height() - h - h;
    plResultTextSession->setGeometry(0, h, plResultText->width(), std::max(0, sessionHeight));
    if (!FQuerySessionPanel && FQuerySession && FQuerySession->FCCHandle && plResultText->isVisible()) {
        // The chat lays its messages out for its width while it shows: it is
        // made once the page shows, gets its size first, and a layout keeps
        // it filling its place.
        auto *column = new QVBoxLayout(plResultTextSession);
        column->setContentsMargins(0, 0, 0, 0);
        FQuerySessionPanel = new TAIAssistantChatSessionPanel(plResultTextSession);
        column->addWidget(FQuerySessionPanel);
        FQuerySessionPanel->Session = FQuerySession.get();
        FQuerySessionPanel->IsQuerySession = true;
        // Gives the code blocks in the chat a command that leads into the compare and preview
        // views through ShowCodeBlock.
        FQuerySessionPanel->OnGetCodeBlockActions = [this](TAIAssistantChatSessionPanel *) {
            return QList<STAICodeBlockAction>{STAICodeBlockAction::New(
                Localization::rsAIActionCompareOrPreview, [this](const QString &ACode) { ShowCodeBlock(ACode); })};
        };
        FQuerySessionPanel->resize(plResultTextSession->size());
        FQuerySessionPanel->show();
        FQuerySessionPanel->ApplyTheme();
        FQuerySessionPanel->PrepareShow();
    } else if (FQuerySessionPanel && FQuerySessionPanel->isVisible()) {
        FQuerySessionPanel->resize(plResultTextSession->size());
        FQuerySessionPanel->RefreshControls();
    }
}

// Treats a code block picked in the chat as if it were the answer. The flag has to be set before
// the layout, because HasCode accepts the code of a text answer only with it. The block replaces
// the stored one until GoBack reads the session again.
void TAIAssistantQueryPanel_SQLEditor::ShowCodeBlock(const QString &ACode)
{
    FCompareOrPreview = true;
    FResultCodeBlock = withCrLf(ACode);
    SetupStateControls();
}

// ---- Commands ------------------------------------------------------------------

void TAIAssistantQueryPanel_SQLEditor::btResultBottomCompareClick()
{
    // The click has already toggled the check, so a new layout is enough to switch views. The
    // focus is set afterwards, since the editor that had it may now be hidden.
    SetupStateControls();
    SetDefaultFocus();
}

// Back has two meanings. From a block opened in the chat it returns to the answer, and the
// session's first code block is read again because ShowCodeBlock has overwritten it. Otherwise it
// goes on to editing the request.
void TAIAssistantQueryPanel_SQLEditor::GoBack()
{
    if (FCompareOrPreview) {
        FCompareOrPreview = false;
        FResultCodeBlock = ObtainFirstCodeBlockOfSession(FQuerySession ? FQuerySession->FCCHandle : nullptr);
        SetupStateControls();
        return;
    }
    DoEdit();
}

void TAIAssistantQueryPanel_SQLEditor::NewQuery()
{
    // A new conversion starts from the query page with the chosen target.
    if (FQuery && FQuery->QueryType_Cache() == AIAssistantQueryTypeConvertSQL) {
        // The flag belongs to the previous answer. Left on, it would let HasCode accept a leftover
        // code block for a result that is only text.
        FCompareOrPreview = false;
        SetState(aqsQuery);
        // The popover grew for the answer; the query page takes its own size.
        if (QWidget *top = window(); top != this)
            top->resize(top->minimumSize());
        if (cbQueryConvertSQLConnType->isEnabled())
            cbQueryConvertSQLConnType->setFocus();
    }
}

void TAIAssistantQueryPanel_SQLEditor::btResultBottomApplyClick() { ApplyWith(FResultApplyTypeDefault); }

// ApplyAndClose takes no argument, so the chosen way has to be stored before it runs.
void TAIAssistantQueryPanel_SQLEditor::ApplyWith(TAIAssistantQueryApplyType AType)
{
    FResultApplyType = AType;
    ApplyAndClose();
}

// Only notes the wish; the session is continued from Closing, when the panel really closes.
void TAIAssistantQueryPanel_SQLEditor::ContinueInNewChat()
{
    FCloseWithContinueInNewChat = true;
    Close();
}

// Clears both flags, so that an Apply or Continue noted earlier does not take effect with this
// close.
void TAIAssistantQueryPanel_SQLEditor::btResultBottomCloseClick()
{
    FCloseWithApply = false;
    FCloseWithContinueInNewChat = false;
    Close();
}

void TAIAssistantQueryPanel_SQLEditor::Closing()
{
    TAIAssistantQueryPanel::Closing();
    if (FCloseWithContinueInNewChat)
        DoContinueInNewChat();
}

void TAIAssistantQueryPanel_SQLEditor::DoContinueInNewChat()
{
    if (!FQueryResult || !FQueryResult->FCCHandle || !ThreadCenter)
        return;
    // The panel may be gone before the thread gets to its work. The lambda therefore captures the
    // bare handle and not this, and it tests the facade again when it runs.
    void *result = FQueryResult->FCCHandle;
    ThreadCenter->StartThread([result] {
        if (CoreFacade)
            CoreFacade->aiAssistantContinueQuerySession(result);
    });
}

// Each page has its own button for leaving: Cancel on the query page, Close on the result page.
// The remaining states use the one of the base class.
QPushButton *TAIAssistantQueryPanel_SQLEditor::CancelButton()
{
    if (FState == aqsQuery)
        return btQueryConvertSQLCancel;
    if (FState == aqsResult)
        return btResultBottomClose;
    return TAIAssistantQueryPanel::CancelButton();
}

// Gives the focus to the first candidate on screen: the target box on the query page, then the
// suggested side of the comparison, the preview, the chat and finally the panel itself. Editors
// stay alive after a change of view, so being visible decides and not merely existing.
void TAIAssistantQueryPanel_SQLEditor::SetDefaultFocus()
{
    const auto showing = [](QWidget *AWidget) { return AWidget && AWidget->isVisible(); };
    if (FState == aqsQuery && showing(cbQueryConvertSQLConnType)) {
        cbQueryConvertSQLConnType->setFocus();
        return;
    }
    for (TAIAssistantQueryEEMemo *editor : {eeResultCompareRight, eeResultPreview})
        if (editor && showing(editor->EditingWindow())) {
            editor->EditingWindow()->setFocus();
            return;
        }
    if (showing(FQuerySessionPanel)) {
        FQuerySessionPanel->setFocus();
        return;
    }
    setFocus();
}

// ---- The result editors' menu and settings ----------------------------------------------

bool TAIAssistantQueryPanel_SQLEditor::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ContextMenu) {
        auto *editor = static_cast<TAIAssistantQueryEEMemo *>(AWatched->property("AIResultEditor").value<void *>());
        // The pointer from the property is used only after it matches one of the panel's own
        // editors; anything else goes to the base class. Returning true ends the event, so the
        // widget under the mouse does not handle it as well.
        if (editor && (editor == eeResultCompareLeft || editor == eeResultCompareRight || editor == eeResultPreview)) {
            PopupEditorMenu(editor, static_cast<QContextMenuEvent *>(AEvent)->globalPos());
            return true;
        }
    }
    return TAIAssistantQueryPanel::eventFilter(AWatched, AEvent);
}

void TAIAssistantQueryPanel_SQLEditor::PopupEditorMenu(TAIAssistantQueryEEMemo *AEditor, const QPoint &AGlobalPos)
{
    FPopupEditor = AEditor;
    // With no selection the count is 0 and last is -1, so Copy is disabled and the length is never
    // asked for a negative index.
    const int last = AEditor->GetSelectionCount() - 1;
    miEEMemoCopy->setEnabled(last >= 0 && AEditor->GetSelectionLength(last) > 0);
    miEEMemoDiff->setChecked(FDiff);
    miEEMemoDiff->setVisible(AEditor == eeResultCompareLeft || AEditor == eeResultCompareRight);
    miEEMemoWordWrap->setChecked(AEditor->GetWordWrap());
    // exec returns only after the menu has closed and the chosen action has run, so FPopupEditor
    // is valid for the action and can be cleared right after.
    pmEEMemo->exec(AGlobalPos);
    FPopupEditor = nullptr;
}

void TAIAssistantQueryPanel_SQLEditor::miEEMemoDiffClick()
{
    // The action has already toggled its own check.
    FDiff = miEEMemoDiff->isChecked();
    // Saved even when no comparison has been made yet; SetupResultCompareControls picks up FDiff
    // once it makes the editors.
    SaveSettings();
    if (!eeResultCompareLeft || !eeResultCompareRight)
        return;
    if (FDiff) {
        eeResultCompareLeft->SetPairMemo(eeResultCompareRight);
        RunComparison();
    } else {
        // Turning off reverses the order of turning on: the comparison ends while the editors are
        // still paired, and then the pair is released.
        eeResultCompareLeft->DisableCompareText(eeResultCompareRight);
        eeResultCompareLeft->SetPairMemo(nullptr);
    }
}

// The wrap setting is shared, so it goes to all existing editors and not just to the one clicked.
// The comparison is repeated once both sides have the new wrap.
void TAIAssistantQueryPanel_SQLEditor::miEEMemoWordWrapClick()
{
    FWordWrap = miEEMemoWordWrap->isChecked();
    SaveSettings();
    for (TAIAssistantQueryEEMemo *editor : {eeResultCompareLeft, eeResultCompareRight, eeResultPreview})
        if (editor)
            editor->SetWordWrap(FWordWrap);
    if (FDiff && eeResultCompareLeft && eeResultCompareRight)
        RunComparison();
}

// A missing key or value leaves the member as it was, so its default holds until something is
// saved. Any value other than 0 counts as on.
void TAIAssistantQueryPanel_SQLEditor::LoadSettings()
{
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, settingsKeyPath()))
        return;
    if (const std::optional<quint32> diff = key.readDWord(QStringLiteral("Diff")))
        FDiff = *diff != 0;
    if (const std::optional<quint32> wrap = key.readDWord(QStringLiteral("WordWrap")))
        FWordWrap = *wrap != 0;
}

void TAIAssistantQueryPanel_SQLEditor::SaveSettings()
{
    SettingsKey key;
    // If the key cannot be opened the change is not remembered, but it still holds in this panel.
    if (!key.open(SettingsRoot::CurrentUser, settingsKeyPath(), true))
        return;
    key.writeDWord(QStringLiteral("Diff"), FDiff ? 1 : 0);
    key.writeDWord(QStringLiteral("WordWrap"), FWordWrap ? 1 : 0);
}

void TAIAssistantQueryPanel_SQLEditor::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    if (!ThreadCenter)
        return;
    // The queued call runs later, when the panel may be gone. The QPointer is null once the object
    // is destroyed, and the ID, copied now so that it can be tested without the panel, tells
    // whether the panel still counts as alive. Only the error page is laid out again for changed
    // options.
    const quint32 panelID = FPanelID;
    QPointer<TAIAssistantQueryPanel_SQLEditor> self(this);
    ThreadCenter->Queue([self, panelID] {
        if (self && IsAIAssistantQueryPanelAlive(panelID) && self->State() == aqsError)
            self->SetupStateControls();
    });
}

// Registers two factories and creates nothing yet: the request form and the panel are made when
// the factories are called, with the owner passed in then.
void RegisterSQLEditorAIQueryFlavour()
{
    TAIAssistantQueryFlavour flavour;
    flavour.CreateDesign = [](QWidget *AOwner) -> TAIAssistantQueryDesignForm * {
        return TBaseForm::Create<TAIAssistantQueryDesignForm_SQLEditor>(AOwner);
    };
    flavour.CreatePanel = [](QWidget *AOwner) -> TAIAssistantQueryPanel * {
        return new TAIAssistantQueryPanel_SQLEditor(AOwner);
    };
    RegisterAIAssistantQueryFlavour(AIAssistantQueryUseCaseSQLEditor, flavour);
}
