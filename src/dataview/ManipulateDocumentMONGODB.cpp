/*
 * Builds the editor window and guards its closing. FormCreate makes the controls, SetupForm
 * supplies the title, the button caption and the save action, and SetupTextAndPlaceholders loads
 * the text and marks it unchanged. Later edits set FQuitConfirm, which FormCloseQuery consults
 * before it lets the window go. Validate and Save both run ValidateDocument with the controls
 * disabled, and Save calls the stored action only for a valid text.
 */
#include "ManipulateDocumentMONGODB.h"

#include "ApplyEditorOptions.h"
#include "CCZelmora.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "EEMemoKeys.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "WindowPlacement.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;

TManipulateDocumentMONGODBForm::TManipulateDocumentMONGODBForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    resize(640, 520);
}

TManipulateDocumentMONGODBForm::~TManipulateDocumentMONGODBForm() = default;

QString TManipulateDocumentMONGODBForm::PlacementKey()
{
    return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\MongoJsonEditor\\Pos");
}

void TManipulateDocumentMONGODBForm::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelContent = new QWidget(this);
    auto *content = new QVBoxLayout(PanelContent);
    content->setContentsMargins(0, ZelmoraOptions.QueryLayout == qlNewTab ? 5 : 0, 0, 0);
    FEEMemo = new TEEMemo(bsNone);
    FEEMemo->setParent(PanelContent);
    content->addWidget(FEEMemo);
    ApplyEditorOptionsToMemo(FEEMemo, ccMONGODB);
    // A document is edited as one plain block of text.
    FEEMemo->SetUseFolding(false);
    FEEMemo->SetWordWrap(false);
    FEEMemo->OnTextModified = [this](qint64, qint64) { FQuitConfirm = true; };
    // The window sees Escape before the editor keeps it: it closes, asking
    // first when the text changed.
    FEEMemo->OnKeyDown = [this](QObject *, quint16 &key, Qt::KeyboardModifiers shift) {
        // Only a bare Escape closes the window; with Shift, Ctrl or Alt the key is left untouched
        // for the editor.
        if (key != VK_ESCAPE || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return;
        key = 0;
        // Queued, so that the window closes after the editor has returned from its key handling
        // and not in the middle of it.
        QMetaObject::invokeMethod(this, [this] { SetModalResult(mrCancel); }, Qt::QueuedConnection);
    };
    layout->addWidget(PanelContent, 1);

    PanelButton = new QWidget(this);
    auto *buttons = new QHBoxLayout(PanelButton);
    buttons->setContentsMargins(8, 6, 8, 8);
    btValidate = new QPushButton(PanelButton);
    buttons->addWidget(btValidate);
    buttons->addStretch();
    PanelBottomRight = new QWidget(PanelButton);
    auto *right = new QHBoxLayout(PanelBottomRight);
    right->setContentsMargins(0, 0, 0, 0);
    btCancel = new QPushButton(PanelBottomRight);
    btSave = new QPushButton(PanelBottomRight);
    btSave->setDefault(true);
    right->addWidget(btCancel);
    right->addWidget(btSave);
    buttons->addWidget(PanelBottomRight);
    layout->addWidget(PanelButton);
    connect(btValidate, &QPushButton::clicked, this, [this] { btValidateClick(); });
    connect(btSave, &QPushButton::clicked, this, [this] { btSaveClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    SetLocalization();
}

void TManipulateDocumentMONGODBForm::SetLocalization()
{
    setWindowTitle(Localization::rsDEAddDocument);
    btValidate->setText(Localization::rsDEDocValidate);
    btSave->setText(Localization::rsSave);
    btCancel->setText(Localization::rsCancel);
}

void TManipulateDocumentMONGODBForm::SetupForm(int ARowIndex, const QString &Title,
                                               TManipulateDocumentMode ManipulateMode,
                                               const std::function<void()> &ActionProc)
{
    FRowIndex = ARowIndex;
    FTitleCap = Title;
    btSave->setText(ManipulateMode == mdmInsert ? Localization::rsDEDocAdd : Localization::rsDEDocUpdate);
    FActionProc = ActionProc;
    // When no placement is loaded, the window is centred on the active one: over a 1280 x 1040
    // window at 0,0 a 640 x 520 form moves to (639 - 319, 519 - 259) = (320, 260). With no active
    // window it is not moved.
    if (!LoadFormPlacement(PlacementKey(), this, true))
        if (QWidget *main = QApplication::activeWindow())
            move(main->geometry().center() - rect().center());
    RefreshCaption();
}

void TManipulateDocumentMONGODBForm::RefreshCaption()
{
    // Built from both parts each time, so code that changes FStatusCap or FTitleCap must call this
    // for the change to show.
    setWindowTitle(FStatusCap.isEmpty() ? FTitleCap : FStatusCap + QStringLiteral(" - ") + FTitleCap);
}

void TManipulateDocumentMONGODBForm::SetupTextAndPlaceholders(const QByteArray &AText,
                                                              const QList<STPlaceholder> &PlaceHolders)
{
    FEEMemo->ClearUndo();
    // DisableControls also disables the memo through its parent panel, and a disabled widget
    // cannot take the focus.
    if (FEEMemo->isEnabled())
        FEEMemo->setFocus();
    FEEMemo->SetText(AText);
    // The caret goes to position 7, or to the end of a shorter text: 3 bytes give 3.
    if (!AText.isEmpty())
        FEEMemo->GotoPosition(std::min<qint64>(7, AText.size()));
    for (const STPlaceholder &placeholder : PlaceHolders)
        FEEMemo->SetPlaceholder(placeholder.Location, placeholder.Length);
    // The first placeholder overrides the caret position set above.
    if (!PlaceHolders.isEmpty())
        FEEMemo->GotoPosition(PlaceHolders.front().Location);
    // Cleared last, so that a modification reported while the text was being loaded does not count
    // as the user's edit.
    FQuitConfirm = false;
}

void TManipulateDocumentMONGODBForm::DisableControls()
{
    for (QWidget *w : std::initializer_list<QWidget *>{PanelContent, btValidate, btSave, btCancel})
        w->setEnabled(false);
}

void TManipulateDocumentMONGODBForm::EnableControls()
{
    for (QWidget *w : std::initializer_list<QWidget *>{PanelContent, btValidate, btSave, btCancel})
        w->setEnabled(true);
}

QByteArray TManipulateDocumentMONGODBForm::DocumentText()
{
    const qint64 length = FEEMemo->GetTextLength();
    QByteArray text(length, '\0');
    // GetTextCopy is given no size, so the buffer must already have the full text length.
    if (length > 0)
        FEEMemo->GetTextCopy(text.data());
    return text;
}

bool TManipulateDocumentMONGODBForm::ValidateDocument()
{
    // Blank text is refused here with a warning; all other text goes to libkor. Without a
    // CoreFacade the result is false, so nothing can be saved.
    const QByteArray text = DocumentText();
    if (text.trimmed().isEmpty()) {
        ShowWarningMessage(Localization::rsDEDocCannotBeEmpty);
        return false;
    }
    // libkor shows what is wrong, and where.
    return CoreFacade && CoreFacade->validateShellString(text);
}

void TManipulateDocumentMONGODBForm::btValidateClick()
{
    DisableControls();
    const bool valid = ValidateDocument();
    if (valid)
        ShowMessageWithIcon(Localization::rsDEDocIsValid, IconInformation);
    EnableControls();
}

void TManipulateDocumentMONGODBForm::btSaveClick()
{
    DisableControls();
    const bool valid = ValidateDocument();
    // Enabled before the action runs, so that an action which disables the controls for the time
    // of its save is not undone here.
    EnableControls();
    if (valid && FActionProc)
        FActionProc();
}

void TManipulateDocumentMONGODBForm::btCancelClick() { SetModalResult(mrCancel); }

void TManipulateDocumentMONGODBForm::FormShow()
{
    // Read at show time: setting FPreparing later leaves the cursor as it is.
    if (FPreparing)
        setCursor(Qt::WaitCursor);
}

void TManipulateDocumentMONGODBForm::FormCloseQuery(bool &CanClose)
{
    // Tested first, so a running save blocks closing even when nothing changed or the result is
    // mrOk.
    if (FSavingDocument) {
        CanClose = false;
        return;
    }
    if (!FQuitConfirm || ModalResult() == mrOk)
        return;
    switch (AskSaveChanges(Localization::rsDEDocSaveChanges)) {
    case mrYes:
        // The window stays open and the save is started instead, so a document that fails
        // validation is still there to be corrected.
        CanClose = false;
        btSaveClick();
        break;
    case mrNo:
        // The changes are given up; with the flag cleared, a repeated close request does not ask
        // again.
        FQuitConfirm = false;
        break;
    default:
        CanClose = false;
        break;
    }
}

void TManipulateDocumentMONGODBForm::FormClose(TCloseAction &)
{
    SaveFormPlacement(PlacementKey(), this);
}
