/*
 * Lets a user write an AI request about a SQL editor's text and pick the answer kind and
 * attachments. The form edits FDirtyQuery: ObjectToControl loads it into the controls and
 * SaveToDirtyQuery writes them back. UserInfoChanged delivers the editor's context record, and for
 * a new query ApplyDefaultInputTypes then saves, recomputes the input types from the selection and
 * reloads. SetupControls does the whole layout by hand and also creates the attachment buttons, so
 * it has to run before there are buttons to load or save.
 */
#include "AIAssistantQuerySQLEditor.h"

#include "AIAssistantComboBox.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "TextHintMemo.h"
#include "ThemeColors.h"
#include "ZelmoraControls.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

using namespace libkorInterface;

namespace {

// Turns one input type on or off in a set where type n is bit n. For example, set 0b0101 with type
// 2 off gives 0b0001, and with type 1 on gives 0b0111. The result is cast back because the bit
// operators may widen their operands.
TCMAIAssistantQueryInputTypeSet withType(TCMAIAssistantQueryInputTypeSet ASet, qint32 AType, bool AOn)
{
    // A type outside 0 to 15 leaves the set as it is, which also keeps the shift below from
    // getting a negative or oversized count.
    if (AType < 0 || AType >= 16)
        return ASet;
    const auto bit = TCMAIAssistantQueryInputTypeSet(1u << AType);
    return AOn ? TCMAIAssistantQueryInputTypeSet(ASet | bit) : TCMAIAssistantQueryInputTypeSet(ASet & ~bit);
}

} // namespace

// ---- The context record ------------------------------------------------------------

bool TAIAssistantQueryUserInfo_SQLEditor::Assign(const TAIAssistantQueryUserInfo *ASource)
{
    // The fields of this class are copied only from a record of the same kind. With any other
    // source, or null, they keep their present values and only the base's Assign runs. CMSchema is
    // copied as a bare pointer, so both records then refer to the same schema.
    if (const auto *source = dynamic_cast<const TAIAssistantQueryUserInfo_SQLEditor *>(ASource)) {
        CMSchema = source->CMSchema;
        Error = source->Error;
        FullText = source->FullText;
        SelectedText = source->SelectedText;
        SelectionLength = source->SelectionLength;
        ServerConnType = source->ServerConnType;
        ServerServiceProvider = source->ServerServiceProvider;
        ServerVersionStr = source->ServerVersionStr;
    }
    return TAIAssistantQueryUserInfo::Assign(ASource);
}

// Copies through Assign, so a field added to the record has to be added there too or clones will
// silently lose it.
std::unique_ptr<TAIAssistantQueryUserInfo> TAIAssistantQueryUserInfo_SQLEditor::Clone() const
{
    auto copy = std::make_unique<TAIAssistantQueryUserInfo_SQLEditor>();
    copy->Assign(this);
    return copy;
}

// Works out a new query's types from the length of the selection. With nothing clicked, a length
// of 12 turns selected text on and all text off, and a length of 0 does the reverse. Once all text
// has been clicked its bit stays as it was in AInputTypes, so with a selection both can be on.
TCMAIAssistantQueryInputTypeSet SQLEditorDefaultInputTypes(TCMAIAssistantQueryInputTypeSet AInputTypes,
                                                           qint64 ASelectionLength,
                                                           TCMAIAssistantQueryInputTypeSet AClickedTypes)
{
    const bool allTextClicked = TCMAIAssistantQuerySets::HasInputType(AClickedTypes, AIAssistantQueryInputTypeAllText);
    TCMAIAssistantQueryInputTypeSet types = AInputTypes;
    if (!allTextClicked)
        types = withType(types, AIAssistantQueryInputTypeAllText, ASelectionLength == 0);
    return withType(types, AIAssistantQueryInputTypeSelectedText, ASelectionLength != 0);
}

QString ObtainAttachTypeHint(qint32 AInputType)
{
    switch (AInputType) {
    case AIAssistantQueryInputTypeSelectedText: return Localization::rsAIActionHintSelectedText;
    case AIAssistantQueryInputTypeAllText: return Localization::rsAIActionHintAllText;
    case AIAssistantQueryInputTypeAttachSchemas: return Localization::rsAIActionHintSchema;
    case AIAssistantQueryInputTypeServerVersion: return Localization::rsAIActionHintServerVersion;
    case AIAssistantQueryInputTypeOriginalDDL: return Localization::rsAIActionHintObjectDDL;
    default: return QString();
    }
}

bool SchemaAttachable(TCCConnType AConnType) { return AConnType != ccMONGODB && AConnType != ccREDIS; }

QList<QPair<QString, qint32>> ObtainAIQueryAttachTypes(void *AQueryHandle, bool ARefresh)
{
    QList<QPair<QString, qint32>> kinds;
    if (!AQueryHandle || !CoreFacade)
        return kinds;
    StringObjectList list;
    CoreFacade->obtainMiscList(AQueryHandle, MiscAIAssistantQueryAttachType, nullptr, ARefresh, false, &list);
    // The list's object slot carries the input type as a plain integer, not a pointer to an
    // object, so nothing here is dereferenced or freed.
    for (qsizetype i = 0; i < list.Count(); ++i)
        kinds.append({list.Strings(i), qint32(reinterpret_cast<qintptr>(list.Objects(i)))});
    return kinds;
}

// ---- The request form ------------------------------------------------------------

TAIAssistantQueryDesignForm_SQLEditor::TAIAssistantQueryDesignForm_SQLEditor(QWidget *AOwner)
    : TAIAssistantQueryDesignForm(AOwner)
{
    // Builds the widgets and their parents only. The answer choices, the attachment buttons and
    // all positions wait for SetupControls, since the buttons depend on a query handle that may
    // not be set yet.
    setObjectName(QStringLiteral("AIAssistantQueryDesignForm_SQLEditor"));
    plMain = new QWidget(this);
    laTitle = new QLabel(plMain);
    plRequest = new QFrame(plMain);
    laAIResponse = new QLabel(plMain);
    cbAIResponse = new QComboBox(plMain);
    cbAIResponse->setObjectName(QStringLiteral("cbAIResponse"));
    imgAIResponse = new QLabel(plMain);
    imgAIResponse->setFixedSize(16, 16);
    LoadImageFromImageList(il16x16, this, imgAIResponse, 229, true);
    // A plain label has no signal for the mouse entering or leaving it, so eventFilter watches the
    // icon and opens and closes its hint.
    imgAIResponse->installEventFilter(this);
    plAttach = new QWidget(plMain);
    laAttach = new QLabel(plAttach);
    hiAIResponse = new TZelmoraHint(this);

    // The base's controls move into this form's panels.
    cbConfig->setParent(plMain);
    btExpandCollapse->setParent(plMain);
    // Changing a widget's parent hides it in Qt, even if it was visible before, so each moved
    // control has to be shown again.
    cbConfig->show();
    btExpandCollapse->show();
    meRequest->setParent(plRequest);
    meRequest->show();

    FUseCase = AIAssistantQueryUseCaseSQLEditor;
    SetupTexts();
    connect(cbAIResponse, &QComboBox::currentIndexChanged, this, [this] { cbAIResponseChange(); });
    // The handler is registered by its name as text, so renaming OnCMOptionsChanged means changing
    // this string as well. FormDestroy takes the registration back.
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCMOptionsChanged"),
                                        QStringLiteral("CMOptionsChanged"), nullptr, nullptr);
    resize(600, 400);
}

TAIAssistantQueryDesignForm_SQLEditor::~TAIAssistantQueryDesignForm_SQLEditor() = default;

void TAIAssistantQueryDesignForm_SQLEditor::FormDestroy()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // Only the pointers are dropped here. The buttons are children of plAttach, and Qt deletes
    // them together with it.
    FAttachButtonList.clear();
    TAIAssistantQueryDesignForm::FormDestroy();
}

void TAIAssistantQueryDesignForm_SQLEditor::SetupTexts()
{
    laTitle->setText(Localization::rsAIActionAskAI + QStringLiteral(":"));
    laAIResponse->setText(Localization::rsAIActionAIResponse + QStringLiteral(":"));
    laAttach->setText(Localization::rsAIActionYouWillAttach + QStringLiteral(":"));
}

// Finds a button by the InputType property that SetupControls gave it. Returns null when the core
// library listed no such attachment kind or the buttons do not exist yet, so callers must check.
TAIAssistantQueryAttachButton *TAIAssistantQueryDesignForm_SQLEditor::AttachButtonOf(qint32 AInputType) const
{
    for (TAIAssistantQueryAttachButton *button : FAttachButtonList)
        if (button->property("InputType").toInt() == AInputType)
            return button;
    return nullptr;
}

void TAIAssistantQueryDesignForm_SQLEditor::ApplyTheme()
{
    TAIAssistantQueryDesignForm::ApplyTheme();
    const bool dark = CurrentTheme() == themeDark;
    const TColor panel = dark ? TColor(0x303030) : TColor(0xF9F9F9);
    AIQueryPaintBackground(this, panel);
    AIQueryPaintBackground(plMain, panel);
    AIQueryPaintBackground(plAttach, panel);
    // This colour shows only as the one-pixel frame around the request text, because SetupControls
    // insets meRequest by one pixel on each side.
    AIQueryPaintBackground(plRequest, dark ? TColor(0x707070) : clActiveBorder);
}

// Runs on every resize, attachment click and reload, so the filling steps are guarded to happen
// once while the layout is redone each time. The layout goes from the outside in: the attachments
// at the bottom, the title row at the top, the answer row above the attachments, and the request
// text in whatever height is left.
void TAIAssistantQueryDesignForm_SQLEditor::SetupControls()
{
    if (cbAIResponse->count() == 0) {
        // Adding the first item changes the current index. Without the blocker that would run
        // cbAIResponseChange and report an edit the user never made.
        const QSignalBlocker quiet(cbAIResponse);
        cbAIResponse->addItem(Localization::rsAIActionResponseCode, int(AIAssistantQueryResultTypeCodeBlock));
        cbAIResponse->addItem(Localization::rsAIActionResponseNatural, int(AIAssistantQueryResultTypeText));
        cbAIResponse->setCurrentIndex(0);
    }
    // The kinds are listed under the query's handle, so the buttons are made on the first call
    // that has one. Later calls find the list filled and keep the same buttons along with their
    // checked state.
    if (FAttachButtonList.isEmpty() && FDirtyQuery && FDirtyQuery->FCCHandle) {
        for (const auto &[caption, inputType] : ObtainAIQueryAttachTypes(FDirtyQuery->FCCHandle, false)) {
            auto *button = new TAIAssistantQueryAttachButton(plAttach);
            button->setProperty("InputType", inputType);
            button->SetCaption(caption);
            button->SetHint(ObtainAttachTypeHint(inputType));
            button->OnChecked = [this](QObject *Sender) { AttachButtonChecked(Sender); };
            button->show();
            FAttachButtonList.append(button);
        }
    }
    // Has to come before the layout, because it can hide the schema button or change a warning,
    // and both affect the rows below.
    UpdateAttachButtonsForUserInfo();

    const int m = ScaleValue(16);
    const int g = ScaleValue(8);
    plMain->setGeometry(rect());
    const int clientWidth = plMain->width();
    laAttach->adjustSize();
    laAttach->move(m, g);
    int x = m;
    int y = laAttach->geometry().bottom() + 1 + g;
    int last = laAttach->geometry().bottom() + 1;
    for (TAIAssistantQueryAttachButton *button : FAttachButtonList) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false for
        // every button while the form is not on screen yet, and the layout would then skip them
        // all.
        if (button->isHidden())
            continue;
        button->SetupControls();
        // Starts a new row when the button would run into the right margin. With a width of 600
        // and a margin of 16, a 200 wide button at x 400 ends at 600, past 584, and wraps. The
        // test x > m keeps a button wider than the panel in its row instead of leaving an empty
        // row above it.
        if (x > m && x + button->width() > clientWidth - m) {
            x = m;
            y += button->height() + g;
        }
        button->move(x, y);
        last = button->geometry().bottom() + 1;
        x = button->geometry().right() + 1 + g;
    }
    // The panel's height follows the last placed button. With no visible buttons it still covers
    // the label and a margin.
    const int attachHeight = last + m;
    plAttach->setGeometry(0, plMain->height() - attachHeight, clientWidth, attachHeight);

    laTitle->adjustSize();
    laTitle->move(m, m);
    btExpandCollapse->SetupControls();
    btExpandCollapse->move(clientWidth - btExpandCollapse->width() - m,
                           laTitle->y() + (laTitle->height() - btExpandCollapse->height()) / 2);
    // The list gets its fitting width or the room between title and expand button, whichever is
    // smaller. At a width of 600, with the title ending at 100, a 24 wide button and gaps of 16
    // and 8, the room is 600 - 100 - 8 - 16 - 24 - 8 = 444.
    const int configWidth = std::min(cbConfig->ObtainFitWidth(),
                                     clientWidth - (laTitle->geometry().right() + 1) - g - m - btExpandCollapse->width() - g);
    // The room can be tiny or negative in a narrow form, so a minimum width keeps the list usable.
    cbConfig->resize(std::max(configWidth, ScaleValue(60)), cbConfig->height());
    cbConfig->view()->setMinimumWidth(std::max(ScaleValue(300), cbConfig->width()));
    cbConfig->move(btExpandCollapse->x() - cbConfig->width() - g,
                   laTitle->y() + (laTitle->height() - cbConfig->height()) / 2);

    laAIResponse->adjustSize();
    cbAIResponse->resize(ScaleValue(140), cbAIResponse->sizeHint().height());
    const bool responseChoice = HasResponseChoice();
    laAIResponse->setVisible(responseChoice);
    cbAIResponse->setVisible(responseChoice);
    // The icon is only hidden here and not shown again, because with a choice its visibility
    // depends on the selected answer and belongs to cbAIResponseChange.
    if (!responseChoice)
        imgAIResponse->hide();
    // Without the answer row the request text reaches down to the attachments, less one gap.
    const int responseTop = responseChoice ? plAttach->y() - cbAIResponse->height() - g : plAttach->y();
    cbAIResponse->move(m + laAIResponse->width() + g, responseTop);
    laAIResponse->move(m, responseTop + (cbAIResponse->height() - laAIResponse->height()) / 2);
    imgAIResponse->move(cbAIResponse->geometry().right() + 1 + g,
                        responseTop + (cbAIResponse->height() - imgAIResponse->height()) / 2);

    const int requestTop = laTitle->geometry().bottom() + 1 + g;
    // The height is held at zero or more, since a low form can put the answer row above the end of
    // the title.
    plRequest->setGeometry(m, requestTop, clientWidth - 2 * m, std::max(0, responseTop - g - requestTop));
    meRequest->setGeometry(1, 1, std::max(0, plRequest->width() - 2), std::max(0, plRequest->height() - 2));
}

void TAIAssistantQueryDesignForm_SQLEditor::UpdateAttachButtonsForUserInfo()
{
    if (!FUserInfo_SQLEditor)
        return;
    // The warning appears when selected text is to be attached but the editor has no selection. In
    // every other case an empty string is set, which replaces an earlier warning.
    if (TAIAssistantQueryAttachButton *selected = AttachButtonOf(AIAssistantQueryInputTypeSelectedText))
        selected->SetWarning(selected->Checked() && FUserInfo_SQLEditor->SelectionLength == 0
                                 ? Localization::rsAIActionNoTextSelected
                                 : QString());
    if (TAIAssistantQueryAttachButton *schema = AttachButtonOf(AIAssistantQueryInputTypeAttachSchemas))
        schema->setVisible(SchemaAttachable(FUserInfo_SQLEditor->ServerConnType));
}

void TAIAssistantQueryDesignForm_SQLEditor::cbAIResponseChange()
{
    // The icon explains the code answer, so it shows for that choice only.
    imgAIResponse->setVisible(cbAIResponse->currentData().toInt() == int(AIAssistantQueryResultTypeCodeBlock));
    ControlChange(cbAIResponse);
}

void TAIAssistantQueryDesignForm_SQLEditor::AttachButtonChecked(QObject *Sender)
{
    auto *button = qobject_cast<TAIAssistantQueryAttachButton *>(Sender);
    if (!button)
        return;
    // The bit is set whatever the button's new state is, so the set records what was clicked, not
    // what is checked. ApplyDefaultInputTypes reads it to leave the user's all-text choice alone.
    FDirtyInputTypeSet = withType(FDirtyInputTypeSet, button->property("InputType").toInt(), true);
    ControlChange(Sender);
    // The click can bring up or remove the button's warning, so the texts and the row layout are
    // refreshed.
    SetupControls();
}

void TAIAssistantQueryDesignForm_SQLEditor::ObjectToControl()
{
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle)
        return;
    // Loading values must not count as the user's edits, so change reporting is off until every
    // control is filled.
    SetControlChangeEnabled(false);
    meRequest->setPlainText(FDirtyQuery->Request());
    const int wanted = cbAIResponse->findData(int(FDirtyQuery->GetResultType()));
    // An answer type that the list does not offer gives -1 from findData and falls back to the
    // first entry, the code answer.
    cbAIResponse->setCurrentIndex(wanted >= 0 ? wanted : 0);
    // Called directly because Qt sends no signal when the index stays the same, and the icon would
    // then keep its old visibility.
    cbAIResponseChange();
    const TCMAIAssistantQueryInputTypeSet types = FDirtyQuery->GetInputTypes();
    for (TAIAssistantQueryAttachButton *button : FAttachButtonList) {
        const QSignalBlocker quiet(button);
        // OnChecked is a plain callback that a signal blocker does not stop. It is taken off while
        // the state is set, otherwise loading would mark the type as clicked and all text would no
        // longer follow the selection.
        const auto handler = std::exchange(button->OnChecked, nullptr);
        button->SetChecked(TCMAIAssistantQuerySets::HasInputType(types, button->property("InputType").toInt()));
        button->OnChecked = handler;
    }
    SetControlChangeEnabled(true);
    SetupControls();
}

void TAIAssistantQueryDesignForm_SQLEditor::SaveToDirtyQuery()
{
    if (!FDirtyQuery || !FDirtyQuery->FCCHandle)
        return;
    FDirtyQuery->SetRequest(meRequest->toPlainText());
    FDirtyQuery->SetResultType(TCMAIAssistantQueryResultType(cbAIResponse->currentData().toInt()));
    FDirtyQuery->SetUseCases(TCMAIAssistantQueryUseCaseSet(1u << AIAssistantQueryUseCaseSQLEditor));
    // The set is rebuilt from the checked buttons alone, so a type the query had before but that
    // has no button here is not carried over.
    TCMAIAssistantQueryInputTypeSet types = 0;
    for (TAIAssistantQueryAttachButton *button : FAttachButtonList)
        if (button->Checked())
            types = withType(types, button->property("InputType").toInt(), true);
    FDirtyQuery->SetInputTypes(types);
}

// Applies only to a query that is still new. The types of a saved query are left as they were
// stored.
void TAIAssistantQueryDesignForm_SQLEditor::ApplyDefaultInputTypes()
{
    if (!FUserInfo_SQLEditor || !FDirtyQuery || !FDirtyQuery->FCCHandle || !IsNewDesignForm())
        return;
    // The reload below overwrites the controls, so the text typed so far and the current choices
    // are saved into the query first.
    SaveToDirtyQuery();
    FDirtyQuery->SetInputTypes(SQLEditorDefaultInputTypes(FDirtyQuery->GetInputTypes(),
                                                          FUserInfo_SQLEditor->SelectionLength, FDirtyInputTypeSet));
    ObjectToControl();
}

void TAIAssistantQueryDesignForm_SQLEditor::DoAfterPrepareShow()
{
    TAIAssistantQueryDesignForm::DoAfterPrepareShow();
    if (IsNewDesignForm()) {
        ApplyDefaultInputTypes();
        if (meRequest->isVisible() && meRequest->isEnabled())
            meRequest->setFocus();
    }
}

void TAIAssistantQueryDesignForm_SQLEditor::UserInfoChanged(TAIAssistantQueryUserInfo *AUserInfo)
{
    TAIAssistantQueryDesignForm::UserInfoChanged(AUserInfo);
    // A record of another kind gives null here, and the defaults and button updates then do
    // nothing. The form keeps the bare pointer, so the record has to outlive its use here.
    FUserInfo_SQLEditor = dynamic_cast<TAIAssistantQueryUserInfo_SQLEditor *>(AUserInfo);
    // Before the form is prepared there is nothing to refresh, and DoAfterPrepareShow applies the
    // defaults itself later.
    if (FPrepareShowDone) {
        UpdateConfigList();
        ApplyDefaultInputTypes();
    }
}

void TAIAssistantQueryDesignForm_SQLEditor::SetDefaultFocus()
{
    if (!meRequest->isEnabled())
        return;
    // In a new query the whole text is selected, so typing replaces it. In an existing one the
    // text is left unselected and a keystroke does not wipe it.
    if (IsNewDesignForm())
        meRequest->selectAll();
    meRequest->setFocus();
}

void TAIAssistantQueryDesignForm_SQLEditor::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FormID();
    // The form may be gone by the time the queued work runs. The guarded pointer turns null once
    // the object is deleted, and the form number covers a form that is no longer registered as
    // alive.
    QPointer<TAIAssistantQueryDesignForm_SQLEditor> self(this);
    ThreadCenter->Queue([self, formID] {
        if (!self || !IsFormAlive(formID))
            return;
        self->UpdateConfigList();
        self->SetupControls();
    });
}

void TAIAssistantQueryDesignForm_SQLEditor::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_S) {
        // The keypad flag is masked out so that it cannot spoil the exact comparisons. Ctrl+S and
        // Ctrl+Shift+S save with different arguments, while a combination such as Ctrl+Alt+S goes
        // on to the base.
        const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
            SaveAIAssistantQuery(false);
            return;
        }
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            SaveAIAssistantQuery(true);
            return;
        }
    }
    TAIAssistantQueryDesignForm::keyPressEvent(AEvent);
}

void TAIAssistantQueryDesignForm_SQLEditor::resizeEvent(QResizeEvent *AEvent)
{
    TAIAssistantQueryDesignForm::resizeEvent(AEvent);
    SetupControls();
}

void TAIAssistantQueryDesignForm_SQLEditor::hideEvent(QHideEvent *AEvent)
{
    // Hints are otherwise closed when the mouse leaves their widget, so they are closed here
    // explicitly when the form goes away.
    hiAIResponse->HideHint();
    for (TAIAssistantQueryAttachButton *button : FAttachButtonList)
        button->hiDescription->HideHint();
    TAIAssistantQueryDesignForm::hideEvent(AEvent);
}

bool TAIAssistantQueryDesignForm_SQLEditor::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == imgAIResponse) {
        if (AEvent->type() == QEvent::Enter) {
            hiAIResponse->Title.clear();
            hiAIResponse->Description =
                Localization::rsAIActionResponseCodeHint + QStringLiteral("\n") + Localization::rsAIActionResponseCodeExample;
            // The hint is anchored at the middle of the icon's top edge, which is (8, 0) for the
            // 16 pixel icon, in screen coordinates.
            hiAIResponse->ShowHint(imgAIResponse->mapToGlobal(QPoint(imgAIResponse->width() / 2, 0)));
        } else if (AEvent->type() == QEvent::Leave) {
            hiAIResponse->HideHint();
        }
    }
    // The event is passed on even after the hint was handled, so the icon and the base still get
    // it.
    return TAIAssistantQueryDesignForm::eventFilter(AWatched, AEvent);
}
