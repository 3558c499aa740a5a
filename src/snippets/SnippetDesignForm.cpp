/*
 * Runs the window that creates, duplicates, edits or shows a snippet. PrepareShowLibKor opens a
 * form service and fetches on a worker, then FinishPreparation binds the service's dirty object to
 * FCMObject and loads the controls from it. From then on each edit is written straight into that
 * object, and saving sends the service back to a worker, with FinishSave closing the window on
 * success. Three flags steer this: FLoading mutes change handlers while code fills the controls,
 * FPrepared is false while a worker is busy, and FCanClose means there are no unsaved changes.
 */
#include "SnippetDesignForm.h"

#include "ApplyEditorOptions.h"
#include "CCZelmora.h"
#include "CMRange.h"
#include "CMSnippet.h"
#include "EEMemo.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "CONotificationCenter.h"
#include "SnippetConnTypes.h"
#include "SnippetPanelHooks.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "SnippetThreads.h"
#include "UIRoutines.h"
#include "libkor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace libkorInterface;

namespace {

// The live snippet windows, main thread only: the dirty-object callback
// looks its window up here after it has come to the main thread.
QList<TSnippetDesignForm *> &liveForms()
{
    // A function-local static, so the list is built on first use. Windows enter it in the
    // constructor and leave it in the destructor.
    static QList<TSnippetDesignForm *> forms;
    return forms;
}

// A box whose colour shows as a one-pixel border around the editor in it.
QWidget *borderedBox(QWidget *parent, const char *name)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    // The editor's host gets its own name: "plCode" holds "plCodeEditor". The one-pixel margin
    // keeps the host from covering the frame's line.
    auto *inner = new QWidget(box);
    inner->setObjectName(QLatin1String(name) + QStringLiteral("Editor"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(inner);
    // The inner widget is returned, not the frame, so callers reach the frame through
    // parentWidget() for its height, border colour and place in the layout.
    return inner;
}

// Decodes the memo's UTF-8 buffer into a string of its own, so the result outlives the callback in
// which the buffer is lent. A null buffer gives an empty text.
QString directText(TEEMemo *memo)
{
    QString text;
    memo->ExecuteWithDirectBuffer([&text](const char *buffer) { text = QString::fromUtf8(buffer ? buffer : ""); });
    return text;
}

} // namespace

// Builds the window without any snippet; PrepareShowLibKor has to follow before it can be edited.
// The minimum height below works out as 561 - (236 - 100) = 425.
TSnippetDesignForm::TSnippetDesignForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    liveForms().append(this);
    resize(384, 561);
    // The code box may shrink to the height of the remarks box, no further;
    // the window no narrower than it was made.
    setMinimumSize(384, 561 - (236 - 100));
    ShowNoCaptionIcon(this);
    CreateControls();
}

TSnippetDesignForm::~TSnippetDesignForm()
{
    // Leaves the list first, so that a dirty-object callback that arrives later finds no window
    // for this service.
    liveForms().removeAll(this);
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    if (FCMObject) {
        // Pairs with the access that BindDirtyObject opened on the current handle. It has to end
        // while the form service, which supplied the handle, is still open.
        if (FCMObject->FCCHandle)
            FCMObject->endAccess();
        delete FCMObject;
        FCMObject = nullptr;
    }
    // The handlers capture this window, so they are detached before it goes away.
    if (FEEMemo_Code)
        FEEMemo_Code->OnTextModified = nullptr;
    if (FEEMemo_Remarks)
        FEEMemo_Remarks->OnTextModified = nullptr;
    // The service is closed last, after the snippet wrapper has let go of its object.
    CloseDeleteFormServiceAsync(FCSFormHandle);
    FCSFormHandle = nullptr;
}

void TSnippetDesignForm::CreateControls()
{
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setFixedSize(32, 32);
    edSnippetName = new QLineEdit(this);
    edSnippetName->setObjectName(QStringLiteral("edSnippetName"));
    shSeparator = new QFrame(this);
    shSeparator->setObjectName(QStringLiteral("shSeparator"));
    shSeparator->setFrameShape(QFrame::HLine);
    laDatabaseType = new QLabel(Localization::rsSnipDatabaseType, this);
    laLabel = new QLabel(Localization::rsSnipLabel, this);
    laRemarks = new QLabel(Localization::rsSnipRemarks, this);
    laCode = new QLabel(Localization::rsSnipCode, this);
    cbDatabaseType = new QComboBox(this);
    cbDatabaseType->setObjectName(QStringLiteral("cbDatabaseType"));
    cbLabel = new QComboBox(this);
    cbLabel->setObjectName(QStringLiteral("cbLabel"));
    cbLabel->setEditable(true);
    // plRemarks and plCode are the inner hosts for the memos; the frames around them are their
    // parents.
    plRemarks = borderedBox(this, "plRemarks");
    plRemarks->parentWidget()->setFixedHeight(100);
    plCode = borderedBox(this, "plCode");
    btAddPlaceholder = new QToolButton(this);
    btAddPlaceholder->setObjectName(QStringLiteral("btAddPlaceholder"));
    btAddPlaceholder->setText(QStringLiteral("+"));
    btAddPlaceholder->setToolTip(Localization::rsSnipAddPlaceholder);
    btAddPlaceholder->setAutoRaise(true);
    btRemovePlaceholder = new QToolButton(this);
    btRemovePlaceholder->setObjectName(QStringLiteral("btRemovePlaceholder"));
    btRemovePlaceholder->setText(QStringLiteral("\u2212"));
    btRemovePlaceholder->setToolTip(Localization::rsSnipRemovePlaceholder);
    btRemovePlaceholder->setAutoRaise(true);
    LoadImageFromResourceName(this, btAddPlaceholder, QStringLiteral("SNIPPET_PLACEHOLDER_ADD"), false, true);
    LoadImageFromResourceName(this, btRemovePlaceholder, QStringLiteral("SNIPPET_PLACEHOLDER_REMOVE"), false, true);
    btSave = new QPushButton(Localization::rsSnipSave, this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btCancel = new QPushButton(Localization::rsSnipCancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    top->addWidget(imgIcon);
    ShowTypePicture(SnippetPictureName(ccUnknown, false));
    top->addWidget(edSnippetName, 1);
    layout->addLayout(top);
    layout->addWidget(shSeparator);
    auto *grid = new QGridLayout;
    grid->addWidget(laDatabaseType, 0, 0);
    grid->addWidget(cbDatabaseType, 0, 1);
    grid->addWidget(laLabel, 1, 0);
    grid->addWidget(cbLabel, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(laRemarks);
    layout->addWidget(plRemarks->parentWidget());
    layout->addWidget(laCode);
    // The stretch of 1 gives the code box the extra height when the window grows, while the
    // remarks box stays at 100.
    layout->addWidget(plCode->parentWidget(), 1);
    auto *placeholders = new QHBoxLayout;
    placeholders->addWidget(btAddPlaceholder);
    placeholders->addWidget(btRemovePlaceholder);
    placeholders->addStretch(1);
    layout->addLayout(placeholders);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSave);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    FEEMemo_Remarks = new TEEMemo;
    FEEMemo_Remarks->InitEditor(plRemarks);
    FEEMemo_Code = new TEEMemo;
    FEEMemo_Code->InitEditor(plCode);

    // textEdited fires for the user's typing but not for setText, so this connection needs no
    // FLoading test. The two combo signals below also fire when code changes the combos, hence
    // their guards.
    connect(edSnippetName, &QLineEdit::textEdited, this, [this] { edSnippetNameChange(); });
    connect(cbDatabaseType, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            cbDatabaseTypeChange();
    });
    connect(cbLabel, &QComboBox::currentTextChanged, this, [this] {
        if (!FLoading)
            cbLabelChange();
    });
    connect(btAddPlaceholder, &QToolButton::clicked, this, [this] { btAddPlaceholderClick(); });
    connect(btRemovePlaceholder, &QToolButton::clicked, this, [this] { btRemovePlaceholderClick(); });
    connect(btSave, &QPushButton::clicked, this, [this] { btSaveClick(); });
    // Also serves as the OK button of a read-only snippet, so that window too ends with mrCancel.
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Fills the list with the shown forms of stored labels. FLoading keeps the combo's signals from
// writing a label into the snippet meanwhile.
void TSnippetDesignForm::SetLabelItems(const QStringList &Labels)
{
    FLoading = true;
    cbLabel->clear();
    for (const QString &label : Labels)
        cbLabel->addItem(SnippetLabelShown(label));
    // Qt selects the first item added to an empty combo; this takes that choice back.
    cbLabel->setCurrentIndex(-1);
    FLoading = false;
}

void TSnippetDesignForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The boxes' colour is the one-pixel border around their editors.
    const bool dark = IsDarkThemeActive();
    // The rule names the frame by its object name, for example "QFrame#plCode", so that frames
    // inside the editor do not pick up the border as well.
    const QString border = dark ? QStringLiteral("#707070") : QStringLiteral("#c8c8c8");
    for (QWidget *box : {plRemarks->parentWidget(), plCode->parentWidget()})
        box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; }").arg(box->objectName(), border));
    shSeparator->setStyleSheet(dark ? QStringLiteral("QFrame#shSeparator { color: #505050; }") : QString());
}

// Fills the type combo and sets up both memos before any snippet is bound. The general editor
// options are applied first and the single settings after them, so that the latter win.
void TSnippetDesignForm::PrepareEditors()
{
    FLoading = true;
    cbDatabaseType->clear();
    // With the filter on and FConnType at ccMYSQL, the combo offers General, MySQL and MariaDB;
    // with it off, every row. The type is kept as item data for LoadSnippet to read back.
    for (const TSnippetConnTypeRow &row : SnippetConnTypeRows())
        if (!FFilterConnType || SnippetConnTypeFits(FConnType, row.ConnType))
            cbDatabaseType->addItem(row.Caption, qint32(row.ConnType));
    cbDatabaseType->setCurrentIndex(-1);
    FLoading = false;

    ApplyEditorOptionsToMemo(FEEMemo_Remarks, ccUnknown);
    FEEMemo_Remarks->SetDebuggingEnabled(false);
    FEEMemo_Remarks->SetShowLineNumber(false);
    FEEMemo_Remarks->SetUseFolding(false);
    FEEMemo_Remarks->SetUseBraceHighlight(false);
    FEEMemo_Remarks->SetUseSyntaxHighlight(false);
    FEEMemo_Remarks->SetTabWidth(ZelmoraOptions.EditorTabStops);
    FEEMemo_Remarks->SetLanguage(CodeNone);
    FEEMemo_Remarks->OnTextModified = [this](qint64 position, qint64 length) {
        EEMemoRemarksTextModified(position, length);
    };

    ApplyEditorOptionsToMemo(FEEMemo_Code, ccUnknown);
    FEEMemo_Code->SetDebuggingEnabled(false);
    FEEMemo_Code->SetShowLineNumber(false);
    FEEMemo_Code->SetUseFolding(false);
    // Set here, before the fetch ends, so the handler must cope with a window that has no snippet
    // bound yet.
    FEEMemo_Code->OnTextModified = [this](qint64 position, qint64 length) { EEMemoCodeTextModified(position, length); };
}

// Starts one of three cases: no objectHandle makes a new snippet, isDuplicate a copy, anything
// else edits the existing one. The service is set up here on the calling thread, the slow opening
// and fetching go to a worker, and FinishPreparation does the rest on the main thread.
void TSnippetDesignForm::PrepareShowLibKor(void *objectHandle, void *parentHandle, bool isDuplicate)
{
    // An existing snippet can be opened without naming its parent; the library is then asked for
    // the holder, if that function is loaded.
    if (!parentHandle && objectHandle)
        parentHandle = kor::objectGetHolder ? kor::objectGetHolder(objectHandle) : nullptr;
    FIsDuplicate = isDuplicate;
    // The wrapper has no handle yet. BindDirtyObject gives it one, and until then the edit
    // handlers see a null FCCHandle and do nothing.
    FCMObject = static_cast<TCMSnippet *>(CreateCMObjectOfType(Snippet));
    FCSFormHandle = CoreFacade->createFormService(FormTypeSnippetForm);
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);
    CoreFacade->designFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &TSnippetDesignForm::DirtyObjectChange);
    if (!objectHandle)
        CoreFacade->designFormPrepareNewObject(FCSFormHandle, parentHandle, Snippet);
    else if (isDuplicate)
        CoreFacade->designFormPrepareDuplicateObject(FCSFormHandle, objectHandle);
    else
        CoreFacade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
    // Observing this service's own form object keeps conflicts of other windows out.
    if (NotificationCenter)
        if (void *formObject = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle))
            NotificationCenter->addObserver(this, this, QStringLiteral("OnZelmoraCloudSaveFileConflict"),
                                            QStringLiteral("ZelmoraCloudSaveFileConflict"), formObject, nullptr);
    PrepareEditors();
    UpdateTitleCaption();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    DisableUI();

    // The worker gets copies of these values and does not touch the window, which may be destroyed
    // while it runs.
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const bool existing = objectHandle && !isDuplicate;
    QPointer<TSnippetDesignForm> self(this);
    const auto work = [formID, service, existing, objectHandle, self] {
        CoreFacade->openFormService(service);
        // After a successful fetch the wrapper of the original object is refreshed too, if one
        // exists, so that its cached properties match. New and duplicated snippets skip this.
        if (existing && CoreFacade->designFormFetch(service)) {
            if (TCMBase *original = ObtainCMBaseByHandle(objectHandle, false)) {
                original->beginReadAccess();
                original->fetchProperties();
                original->endAccess();
            }
        }
        // Back on the main thread the window may be gone, so both its id and the guarded pointer
        // are checked before use.
        const auto finish = [formID, self, existing] {
            if (IsFormAlive(formID) && self)
                self->FinishPreparation(existing);
        };
        SnippetRunOnMain(finish, true);
    };
    SnippetRunOnWorker(work);
}

// Second half of the preparation, on the main thread. The dirty object has to be bound before
// anything is read from it, and the flags are set after loading, so that filling the controls does
// not count as an edit.
void TSnippetDesignForm::FinishPreparation(bool existing)
{
    EnableUI();
    BindDirtyObject(CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle));
    // A new snippet starts with the type the window was opened for. It is set before LoadSnippet,
    // which reads the type back into the combo.
    if (!existing && !FIsDuplicate && FCMObject->FCCHandle)
        FCMObject->setSnippetConnType(FConnType);
    LoadSnippet();
    FCanClose = true;
    FPrepared = true;
    UpdateTitleCaption();
    FStatusCap.clear();
    UpdateCaption();
    edSnippetName->setFocus();
    // Comes after UpdateCaption, which rebuilds the title and would drop the read-only suffix.
    // LoadSnippet has shown the user picture, so the preset one replaces it here.
    if (existing && FCMObject->FCCHandle && FCMObject->SnippetIsPreset()) {
        SetReadOnlyMode();
        ShowTypePicture(SnippetPictureName(FCMObject->FSnippetConnType_Cache, true));
    }
}

void TSnippetDesignForm::ShowTypePicture(const QString &Name)
{
    LoadImageFromImageList(il32x32, this, imgIcon, ImageCollection32x32()->IndexOf(Name), true);
}

// Moves the wrapper to another object while keeping each begun access paired with an end: the old
// handle is released, then the new one is opened. The same handle again changes nothing, and null
// leaves the wrapper unbound.
void TSnippetDesignForm::BindDirtyObject(void *handle)
{
    if (!FCMObject || FCMObject->FCCHandle == handle)
        return;
    if (FCMObject->FCCHandle)
        FCMObject->endAccess();
    FCMObject->FCCHandle = handle;
    if (handle)
        FCMObject->beginUnsafeAccess();
}

void TSnippetDesignForm::DirtyObjectChange(void *formService, void *newDirtyObjectHandle)
{
    // The window list belongs to the main thread: the step goes there first
    // and only then looks for the window of this service.
    const auto rebind = [formService, newDirtyObjectHandle] {
        for (TSnippetDesignForm *form : liveForms())
            if (form->FCSFormHandle == formService) {
                // At most one window owns the service, so the search ends here even when that
                // window is no longer alive.
                if (IsFormAlive(form->FormID()))
                    form->BindDirtyObject(newDirtyObjectHandle);
                return;
            }
    };
    SnippetRunOnMain(rebind, false);
}

// Copies the bound snippet into the controls. The texts go in before the placeholders, since these
// are positions within the code.
void TSnippetDesignForm::LoadSnippet()
{
    if (!FCMObject || !FCMObject->FCCHandle)
        return;
    FLoading = true;
    FCMObject->fetchProperties();
    edSnippetName->setText(FCMObject->FName_Cache);
    const TCCConnType type = FCMObject->FSnippetConnType_Cache;
    // These three types leave the combo's selection as it is.
    if (type != ccODBC && type != ccConceptual && type != ccLogical) {
        const TSnippetConnTypeRow *row = SnippetConnTypeRowOf(type);
        // findText gives -1 when the filter left the type out of the combo, which then shows no
        // selection.
        cbDatabaseType->setCurrentIndex(row ? cbDatabaseType->findText(row->Caption) : -1);
    }
    FLoading = false;
    // Writes the type back and sets the language and the picture; no edit
    // of the user's.
    const TSnippetConnTypeRow *shown =
        cbDatabaseType->currentIndex() >= 0
            ? SnippetConnTypeRowOf(TCCConnType(cbDatabaseType->currentData().toInt()))
            : SnippetConnTypeRowOf(type);
    // With nothing selected in the combo, the snippet's own type decides, so a type that was
    // filtered out still gets its language and picture. A type without a row leaves both as they
    // were.
    if (shown) {
        FEEMemo_Code->SetLanguage(shown->Language);
        ShowTypePicture(SnippetPictureName(shown->ConnType, false));
    }
    FLoading = true;
    cbLabel->setCurrentText(SnippetLabelShown(FCMObject->FSnippetLabel_Cache));
    FLoading = false;
    // Setting the texts is loading, not editing.
    const auto keepTexts = std::exchange(FLoading, true);
    FEEMemo_Remarks->SetText(FCMObject->FComment_Cache.toUtf8());
    // Text already in the editor is kept when the stored text is empty. If a caller put in "SELECT
    // 1" for a new snippet, that text stays and is written to the object below.
    const QString code = FEEMemo_Code->TextLength() > 0 && FCMObject->FText_Cache.isEmpty()
                             ? directText(FEEMemo_Code)
                             : FCMObject->FText_Cache;
    FEEMemo_Code->SetText(code.toUtf8());
    if (code != FCMObject->FText_Cache)
        FCMObject->setText(code);
    TCMRange range;
    // One wrapper is reused for all handles, with access begun and ended around each. The ranges
    // are read in the units SetPlaceholder takes, as btSaveClick wrote them.
    for (void *handle : FCMObject->FPlaceholders_Cache) {
        range.FCCHandle = handle;
        range.beginUnsafeAccess();
        FEEMemo_Code->SetPlaceholder(range.Location(), range.Length());
        range.endAccess();
    }
    // The handles belong to the snippet; the wrapper lets go of the last one before it leaves
    // scope.
    range.FCCHandle = nullptr;
    FLoading = keepTexts;
}

void TSnippetDesignForm::SetReadOnlyMode()
{
    edSnippetName->setEnabled(false);
    cbDatabaseType->setEnabled(false);
    cbLabel->setEnabled(false);
    FEEMemo_Remarks->SetReadOnly(true);
    FEEMemo_Code->SetReadOnly(true);
    btAddPlaceholder->setEnabled(false);
    btRemovePlaceholder->setEnabled(false);
    btSave->hide();
    btCancel->setText(Localization::rsOK);
    // Appended to the finished title, not kept in any of its parts, so a later UpdateCaption would
    // lose it.
    setWindowTitle(windowTitle() + QStringLiteral(" (") + Localization::rsReadOnly + QStringLiteral(")"));
}

// Clearing FCanClose puts the star in the title and makes FormCloseQuery ask.
void TSnippetDesignForm::SetModified()
{
    FCanClose = false;
    UpdateCaption();
}

void TSnippetDesignForm::UpdateTitleCaption()
{
    // A duplicate counts as new until it has been saved; FinishSave clears the flag.
    FTitleCap = FIsDuplicate || (FCSFormHandle && CoreFacade->designFormIsNew(FCSFormHandle))
                    ? Localization::rsSnipNewSnippet
                    : Localization::rsSnipEditSnippet;
}

void TSnippetDesignForm::UpdateCaption()
{
    // The parts go in the order star, status, title. While a changed snippet is being saved, the
    // title reads "* ", the saving text with " - ", and then the window's name.
    FSaveCap = FCanClose ? QString() : QStringLiteral("* ");
    setWindowTitle(FSaveCap + FStatusCap + FTitleCap);
}

void TSnippetDesignForm::edSnippetNameChange()
{
    if (!FCMObject || !FCMObject->FCCHandle)
        return;
    FCMObject->SetName(edSnippetName->text());
    SetModified();
}

// Finds the row by the caption shown. The new type goes into the snippet if one is bound, while
// language and picture change in either case. The user picture fits here because the combo is
// disabled for presets.
void TSnippetDesignForm::cbDatabaseTypeChange()
{
    const QString text = cbDatabaseType->currentText();
    for (const TSnippetConnTypeRow &row : SnippetConnTypeRows()) {
        if (row.Caption != text)
            continue;
        if (FCMObject && FCMObject->FCCHandle)
            FCMObject->setSnippetConnType(row.ConnType);
        FEEMemo_Code->SetLanguage(row.Language);
        ShowTypePicture(SnippetPictureName(row.ConnType, false));
        SetModified();
        return;
    }
}

// Runs for typed text as well as for a picked item, since the combo is editable. The label is
// turned back into its stored form before it is written.
void TSnippetDesignForm::cbLabelChange()
{
    if (!FCMObject || !FCMObject->FCCHandle)
        return;
    FCMObject->setSnippetLabel(SnippetLabelStored(cbLabel->currentText()));
    SetModified();
}

void TSnippetDesignForm::EEMemoRemarksTextModified(qint64, qint64 Length)
{
    // Unlike the code handler, this one ignores changes made while loading altogether.
    if (FLoading || Length < 1 || !FCMObject || !FCMObject->FCCHandle)
        return;
    FCMObject->setComment(directText(FEEMemo_Remarks));
    SetModified();
}

void TSnippetDesignForm::EEMemoCodeTextModified(qint64, qint64 Length)
{
    if (Length < 1 || !FCMObject || !FCMObject->FCCHandle)
        return;
    // A text put in before the preparation ends (a snippet made from a
    // selection) is written too, without the modified mark.
    FCMObject->setText(directText(FEEMemo_Code));
    if (!FLoading && FPrepared)
        SetModified();
}

// The placeholder covers the selected text, whichever way it was selected.
void TSnippetDesignForm::SelectedCodeRange(qint64 &Start, qint64 &Length) const
{
    const TEEMemo::TSelectionRange selection = FEEMemo_Code->GetSelectionRange(0);
    Start = selection.From;
    Length = selection.Length();
}

// Changes the editor alone; the snippet object receives the placeholders in btSaveClick.
void TSnippetDesignForm::btAddPlaceholderClick()
{
    qint64 start = 0;
    qint64 length = 0;
    SelectedCodeRange(start, length);
    FEEMemo_Code->SetPlaceholder(start, length);
}

void TSnippetDesignForm::btRemovePlaceholderClick()
{
    qint64 start = 0;
    qint64 length = 0;
    SelectedCodeRange(start, length);
    FEEMemo_Code->RemovePlaceholder(start, length);
}

void TSnippetDesignForm::btSaveClick()
{
    // FPrepared is false while a save runs, so a second click does not start another.
    if (!FCMObject || !FCMObject->FCCHandle || !FPrepared)
        return;
    QList<TEEPlaceholder> placeholders;
    FEEMemo_Code->GetPlaceholders(placeholders);
    // The stored ranges are thrown away and rebuilt from the editor, which keeps the current
    // positions. For a placeholder at 7 with length 4, a Range with location 7 and length 4 is
    // inserted at the same index.
    FCMObject->removeAllObjects(26, true);
    TCMRange range;
    for (qsizetype i = 0; i < placeholders.size(); ++i) {
        range.FCCHandle = FCMObject->insertNewObject(26, Range, qint32(i));
        // A range that could not be created is left out, and the others are still saved.
        if (!range.FCCHandle)
            continue;
        range.beginUnsafeAccess();
        range.setLocation(placeholders[i].StartPos);
        range.setLength(placeholders[i].Length);
        range.endAccess();
    }
    range.FCCHandle = nullptr;
    SaveSnippet();
}

// Saves on a worker with the controls disabled. The decision between new and existing is taken
// here, before the worker starts.
void TSnippetDesignForm::SaveSnippet()
{
    const bool saveAsNew = FIsDuplicate || CoreFacade->designFormIsNew(FCSFormHandle);
    FStatusCap = Localization::rsSaving + QStringLiteral(" - ");
    UpdateCaption();
    DisableUI();
    // Makes FormCloseQuery refuse to close while the worker is using the service.
    FPrepared = false;
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    QPointer<TSnippetDesignForm> self(this);
    const auto work = [formID, service, saveAsNew, self] {
        const qint32 result = CoreFacade->designFormSave(service, saveAsNew);
        const auto finish = [formID, self, result] {
            if (IsFormAlive(formID) && self)
                self->FinishSave(result);
        };
        SnippetRunOnMain(finish, true);
    };
    SnippetRunOnWorker(work);
}

// Ends the save on the main thread. Zero means success: the snippet counts as unchanged, is no
// longer a duplicate, and the window closes with mrOk. Any other result leaves the window open
// with FCanClose as it was, so that the user can go on or try again.
void TSnippetDesignForm::FinishSave(qint32 result)
{
    FPrepared = true;
    if (result == 0) {
        FCanClose = true;
        FIsDuplicate = false;
    }
    UpdateTitleCaption();
    FStatusCap.clear();
    UpdateCaption();
    EnableUI();
    if (result == 0)
        SetModalResult(mrOk);
}

// Passes through three steps: to the main thread to read the window's members, to a worker to
// refresh the object, and back to the main thread to resolve the conflict. The window is checked
// again after each return to the main thread, as it may have closed in between.
void TSnippetDesignForm::OnZelmoraCloudSaveFileConflict(QObject *, const QString &, void *, void *, void *)
{
    QPointer<TSnippetDesignForm> self(this);
    SnippetRunOnMain(
        [self] {
            if (!self || !IsFormAlive(self->FormID()))
                return;
            const quint32 formID = self->FormID();
            void *service = self->FCSFormHandle;
            SnippetRunOnWorker([self, formID, service] {
                // The edited snippet as the core library now has it.
                void *object = CoreFacade->designFormGetContextObjectRef(service);
                if (TCMBase *wrapper = object ? ObtainCMBaseByHandle(object, true) : nullptr) {
                    wrapper->beginReadAccess();
                    wrapper->fetchProperties();
                    wrapper->endAccess();
                }
                SnippetRunOnMain(
                    [self, formID, object] {
                        if (self && IsFormAlive(formID))
                            self->ResolveSaveConflict(object);
                    },
                    false);
            });
        },
        false);
}

void TSnippetDesignForm::ResolveSaveConflict(void *objectHandle)
{
    // The resolving itself is left to a hook that may not be set. With or without it, the window
    // then counts as saved and closes.
    if (SnippetPanelHooks().ResolveConflict && objectHandle)
        SnippetPanelHooks().ResolveConflict(this, objectHandle);
    FCanClose = true;
    FPrepared = true;
    FStatusCap.clear();
    UpdateCaption();
    EnableUI();
    SetModalResult(mrOk);
}

void TSnippetDesignForm::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    if (!FPrepared) {
        // Still preparing or saving.
        CanClose = false;
        return;
    }
    if (FCanClose)
        return;
    switch (AskSaveChanges(Localization::rsSnipAskSave)) {
    case mrYes:
        // Saving runs on a worker, so this attempt to close is refused and FinishSave closes the
        // window once the save succeeds. After a failure the window stays open.
        CanClose = false;
        btSaveClick();
        break;
    // Marks the changes as given up, so a repeated query does not ask again.
    case mrNo: FCanClose = true; break;
    default: CanClose = false; break;
    }
}
