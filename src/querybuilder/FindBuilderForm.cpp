/*
 * A dialog that edits a MongoDB find statement whose parts are kept in the core library's
 * find-builder object. prepareShow makes a form service, has it read the script and loads the
 * parts into the controls. The name, limit and skip edits write back at each change, while the
 * three list editors hand over pending edits in ApplyFrames, which therefore runs before a script
 * is obtained for OK or on entering the preview. Collection names, field names and filter lists
 * arrive later through callbacks that hold the form weakly. FLoading keeps the form's own filling
 * of the edits from being taken for typing.
 */
#include "FindBuilderForm.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "CollectionTypes.h"
#include "EEMemo.h"
#include "FilterEditorFeeds.h"
#include "FilterNestedListFrame.h"
#include "Localization.h"
#include "MongoCollectionNames.h"
#include "ProjectionEditorFrame.h"
#include "SortEditorFrame.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace libkorInterface;

namespace {

// The find-builder object's parts, as the core library numbers them.
constexpr qint32 FindBuilderProp = 0;
constexpr qint32 CollectionProp = 1;
constexpr qint32 ProjectionProp = 2;
constexpr qint32 FilterProp = 3;
constexpr qint32 SortProp = 4;
// Limit and skip are 64-bit counts; a negative value means that none is set.
constexpr qint32 LimitProp = 5;
constexpr qint32 SkipProp = 6;
// A filter held as plain text. While it is not empty, the filter page shows it in a label and its
// editor is disabled.
constexpr qint32 KeptFilterProp = 7;

// A limit or skip count as the user typed it; -1 (none) for anything that is
// not a whole number, an empty edit included.
qint64 countOfText(const QString &text)
{
    // toLongLong also refuses a number that does not fit. " 20 " gives 20, while "20a" and
    // "99999999999999999999" both give -1.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

// ConnectControls comes last because it uses the controls that the Build steps make. It also keeps
// the tab widget's change signal, which fires as the first page is added, from reaching a
// half-built form.
TFindBuilderForm::TFindBuilderForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Localization::rsFindBuilder);
    resize(760, 560);
    setMinimumSize(600, 500);

    auto *layout = new QVBoxLayout(this);
    BuildTopPanel(layout);
    PageControl1 = new QTabWidget(this);
    BuildListPages();
    BuildLimitPage();
    BuildScriptPreviewPage();
    layout->addWidget(PageControl1, 1);
    BuildButtons(layout);
    ConnectControls();
}

// The collection or view the statement reads.
void TFindBuilderForm::BuildTopPanel(QVBoxLayout *layout)
{
    auto *panelTop = new QWidget(this);
    auto *top = new QHBoxLayout(panelTop);
    auto *laCollectionView =
        new QLabel(Localization::rsCollection + QLatin1Char('/') + Localization::rsView + QLatin1Char(':'), panelTop);
    cbCollectionView = new QComboBox(panelTop);
    cbCollectionView->setObjectName(QStringLiteral("cbCollectionView"));
    // Editable, so a name can be typed before the list has arrived or when it is not in the list.
    cbCollectionView->setEditable(true);
    cbCollectionView->setInsertPolicy(QComboBox::InsertAlphabetically);
    cbCollectionView->setFixedWidth(240);
    top->addWidget(laCollectionView);
    top->addSpacing(26);
    top->addWidget(cbCollectionView);
    top->addStretch();
    layout->addWidget(panelTop);
}

// The filter, projection and sort pages, each filled by its list editor.
void TFindBuilderForm::BuildListPages()
{
    // Each list editor fills its page.
    const auto framePage = [this](QWidget *frame, const QString &caption) {
        auto *page = new QWidget(PageControl1);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(frame);
        PageControl1->addTab(page, caption);
        return page;
    };
    // The frame starts as a child of the dialog; adding it to the page's layout moves it under the
    // page.
    FFilterNestedListFrame = new TFilterNestedListFrame(this);
    tsFilter = framePage(FFilterNestedListFrame, Localization::rsDSDFilter);
    // A filter the editor cannot show, kept as the statement gave it.
    laKeptFilter = new QLabel(tsFilter);
    laKeptFilter->setObjectName(QStringLiteral("laKeptFilter"));
    laKeptFilter->setWordWrap(true);
    laKeptFilter->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laKeptFilter->setVisible(false);
    // Goes in at index 0, above the editor. The cast holds because framePage gives each page a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(tsFilter->layout())->insertWidget(0, laKeptFilter);
    FProjectionNestedListFrame = new TProjectionNestedListFrame(this);
    tsProjection = framePage(FProjectionNestedListFrame, Localization::rsDSDProjection);
    FSortNestedListFrame = new TSortNestedListFrame(this);
    tsSort = framePage(FSortNestedListFrame, Localization::rsDSDSort);
}

// The two edits take any text. countOfText decides what counts as a number when a change is
// written back.
void TFindBuilderForm::BuildLimitPage()
{
    tsLimit = new QWidget(PageControl1);
    auto *limits = new QFormLayout(tsLimit);
    edLimit = new QLineEdit(tsLimit);
    edLimit->setObjectName(QStringLiteral("edLimit"));
    edLimit->setFixedWidth(120);
    edOffset = new QLineEdit(tsLimit);
    edOffset->setObjectName(QStringLiteral("edOffset"));
    edOffset->setFixedWidth(120);
    limits->addRow(Localization::rsLimit + QLatin1Char(':'), edLimit);
    limits->addRow(Localization::rsFBSkip + QLatin1Char(':'), edOffset);
    PageControl1->addTab(tsLimit, Localization::rsLimit);
}

void TFindBuilderForm::BuildScriptPreviewPage()
{
    tsScriptPreview = new QWidget(PageControl1);
    auto *preview = new QVBoxLayout(tsScriptPreview);
    preview->setContentsMargins(0, 5, 0, 0);
    auto *previewClient = new QWidget(tsScriptPreview);
    preview->addWidget(previewClient);
    // Made without a parent, and deleted by the destructor.
    FEEPreviewMemo = new TEEMemo;
    FEEPreviewMemo->InitEditor(previewClient);
    auto *previewLayout = new QVBoxLayout(previewClient);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(FEEPreviewMemo);
    // The user can only read the preview; SetPreviewScript lifts this for its own writing.
    FEEPreviewMemo->SetReadOnly(true);
    PageControl1->addTab(tsScriptPreview, Localization::rsScriptPreview);
}

void TFindBuilderForm::BuildButtons(QVBoxLayout *layout)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btOK = new QPushButton(Localization::rsOK, this);
    btCancel = new QPushButton(Localization::rsCancel, this);
    for (QPushButton *button : {btOK, btCancel}) {
        button->setFixedSize(75, 25);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);
}

// The list editors' keys pass through the form first; the edits report their changes
// except while the form loads them.
void TFindBuilderForm::ConnectControls()
{
    // The list type is spelled out because the three pointers have different classes and a bare
    // brace list would not compile.
    for (QWidget *list : std::initializer_list<QWidget *>{FFilterNestedListFrame->FilterNestedList(),
                                                          FProjectionNestedListFrame->ProjectionNestedList(),
                                                          FSortNestedListFrame->SortNestedList()})
        list->installEventFilter(this);

    // The dialog closes only when btOKClick agrees; without a script it stays open.
    connect(btOK, &QPushButton::clicked, this, [this] {
        if (btOKClick())
            accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // This signal also fires when code sets the text, hence the FLoading test here and in the two
    // edits below.
    connect(cbCollectionView, &QComboBox::editTextChanged, this, [this] {
        if (!FLoading)
            cbCollectionViewChange();
    });
    connect(edLimit, &QLineEdit::textChanged, this, [this] {
        if (!FLoading)
            edLimitChange();
    });
    connect(edOffset, &QLineEdit::textChanged, this, [this] {
        if (!FLoading)
            edOffsetChange();
    });
    // Needs no FLoading test: PageControl1Change does nothing unless the preview page is the new
    // one.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

TFindBuilderForm::~TFindBuilderForm()
{
    // Access to the find-builder object is ended before the form service it came from is deleted.
    // The tests matter because prepareShow may have returned before making either.
    if (FFindBuilder.FCCHandle)
        FFindBuilder.endAccess();
    if (FCSFormHandle && CoreFacade)
        CoreFacade->deleteFormService(FCSFormHandle);
    // Qt takes a deleted widget out of its parent, so the page does not delete the memo a second
    // time.
    delete FEEPreviewMemo;
}

// Call it once, before exec, and show the dialog only when it answers success: on a refused script
// it returns before the controls are filled. A second call would put a new form service handle
// over the first, and the destructor deletes only the one held.
qint32 TFindBuilderForm::prepareShow(void *schema, const QString &script)
{
    {
        // The wrapper is needed only to read the connection type and is freed at the end of this
        // block. A handle without a wrapper counts as unknown and ends the preparation below.
        const std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(schema));
        FCCConnType = wrapper ? wrapper->ConnType() : ccUnknown;
    }
    if (FCCConnType != ccMONGODB || !CoreFacade)
        return 0;
    // Kept in the member at once, so the destructor deletes the service even after an early
    // return. The holder is set on it before anything is read from it.
    FCSFormHandle = CoreFacade->createFormService(FormTypeFindBuilderForm_MONGODB);
    CoreFacade->setFormServiceUsingHolder(FCSFormHandle, schema);
    FCMForm.FCCHandle = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    // The form object is opened only long enough to fetch the find-builder object. Access to that
    // one stays open until the destructor ends it.
    FCMForm.beginUnsafeAccess();
    FFindBuilder.FCCHandle = FCMForm.GetObjectProp(FindBuilderProp);
    if (FFindBuilder.FCCHandle)
        FFindBuilder.beginUnsafeAccess();
    FCMForm.endAccess();

    TCMFindBuilderAssignStatus status = FindBuilderAssignStatusSuccess;
    // An empty script is not assigned at all: the status stays at success and the dialog opens on
    // a new statement. Otherwise FFindBuilderForCharts chooses the reader, so it has to be set
    // before this call.
    if (!script.isEmpty())
        status = FFindBuilderForCharts ? CoreFacade->findBuilderFormAssignFindInfoForCharts(FCSFormHandle, script)
                                       : CoreFacade->findBuilderFormAssignFindInfo(FCSFormHandle, script);
    if (status != FindBuilderAssignStatusSuccess)
        return qint32(status);

    // Set before the controls are loaded, because FetchFieldList does nothing without a holder.
    FHolder = schema;
    loadMiscList(schema);
    // The editors learn the connection type and that free field names are allowed before
    // LoadFindInfoToControls gives them their parts.
    FFilterNestedListFrame->SetAllowCustomFieldName(true);
    FFilterNestedListFrame->SetConnType(FCCConnType);
    FFilterNestedListFrame->SetupControls();
    FProjectionNestedListFrame->SetAllowCustomFieldName(true);
    FProjectionNestedListFrame->SetConnType(FCCConnType);
    FSortNestedListFrame->SetAllowCustomFieldName(true);
    FSortNestedListFrame->SetConnType(FCCConnType);
    LoadFindInfoToControls();
    StartPreparation(schema);
    PageControl1->setCurrentWidget(tsFilter);
    return qint32(status);
}

// The filter editor's lists of criteria, value types and field types.
void TFindBuilderForm::StartPreparation(void *schema)
{
    // The user may close the dialog before the lists are read, so the feeder gets a question it
    // can ask about the form along with the plain editor pointer.
    QPointer<TFindBuilderForm> form(this);
    TFilterNestedListFrame *editor = FFilterNestedListFrame;
    const auto feed = [schema, form, editor] {
        FilterEditorFeeds::FeedDocumentFilterLists(schema, [form] { return !form.isNull(); }, editor);
    };
    // Without a thread centre the lists are not fed, and the dialog opens all the same.
    if (ThreadCenter)
        ThreadCenter->StartThread(feed);
}

bool TFindBuilderForm::eventFilter(QObject *watched, QEvent *event)
{
    // Answering true keeps the key from the list itself, so a key that an editor has handled is
    // not handled twice. The cast is valid because key presses always come as QKeyEvent.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Space, End, Home, Up, Down and Delete go to the first active editor in
// the order filter, projection, sort; Ctrl+A in the order filter, sort,
// projection. No other key is forwarded, Left and Right included.
bool TFindBuilderForm::FormKeyDown(QKeyEvent *event)
{
    // A frame on a hidden tab is not visible, so an editor that was active on another page does
    // not take the key.
    const auto active = [](QWidget *frame, bool viewActive) { return frame->isVisible() && viewActive; };
    const bool filter = active(FFilterNestedListFrame, FFilterNestedListFrame->FilterViewActive());
    const bool projection = active(FProjectionNestedListFrame, FProjectionNestedListFrame->ProjectionViewActive());
    const bool sort = active(FSortNestedListFrame, FSortNestedListFrame->SortViewActive());
    if (!editorframes::IsCriteriaListKey(event, false))
        return false;
    const bool selectAll = editorframes::IsSelectAllKey(event);
    quint16 key = VirtualKeyOfQtKey(event->key());
    const TShiftState shift = ShiftStateOf(event);
    // Ctrl+A swaps the second and third choice. With projection and sort both active and filter
    // not, Down goes to projection but Ctrl+A goes to sort. With none active the answer is false
    // and the list handles the key itself.
    if (filter)
        FFilterNestedListFrame->HandleKeyDown(this, key, shift);
    else if (selectAll ? sort : projection)
        selectAll ? FSortNestedListFrame->HandleKeyDown(this, key, shift)
                  : FProjectionNestedListFrame->HandleKeyDown(this, key, shift);
    else if (selectAll ? projection : sort)
        selectAll ? FProjectionNestedListFrame->HandleKeyDown(this, key, shift)
                  : FSortNestedListFrame->HandleKeyDown(this, key, shift);
    else
        return false;
    return true;
}

void TFindBuilderForm::loadMiscList(void *schema)
{
    cbCollectionView->clear();
    QPointer<TFindBuilderForm> form(this);
    // The names may come after the dialog has closed; the weak pointer then reads null and they
    // are dropped.
    FetchMongoCollectionNames(schema, [form](const QStringList &names) {
        if (!form)
            return;
        // One alphabetical list of collections and views.
        QStringList sorted = names;
        sorted.sort();
        // Adding items to an empty combo box can select the first one and overwrite the edit. The
        // text is therefore saved and put back, with FLoading set so that neither step counts as a
        // change of collection.
        const QString current = form->cbCollectionView->currentText();
        form->FLoading = true;
        form->cbCollectionView->addItems(sorted);
        form->cbCollectionView->setEditText(current);
        form->FLoading = false;
    });
}

void TFindBuilderForm::LoadFindInfoToControls()
{
    // Held until the end of the method, so filling the edits does not write the same values back
    // into the find builder.
    FLoading = true;
    cbCollectionView->setEditText(FFindBuilder.GetStringProp(CollectionProp));
    // Called directly, because the change handler that normally fetches the fields is muted here.
    FetchFieldList();
    const qint64 limit = FFindBuilder.GetInt64Prop(LimitProp);
    const qint64 skip = FFindBuilder.GetInt64Prop(SkipProp);
    // An unset count shows as an empty edit: -1 gives no text, while 0 gives "0" and 50 gives
    // "50". An edit that is emptied again is written back as -1.
    edLimit->setText(limit >= 0 ? QString::number(limit) : QString());
    edOffset->setText(skip >= 0 ? QString::number(skip) : QString());
    const QString kept = FFindBuilder.GetStringProp(KeptFilterProp);
    laKeptFilter->setText(Localization::rsFBFilterKeptAsText + QLatin1Char('\n') + kept);
    laKeptFilter->setVisible(!kept.isEmpty());
    // The editor cannot show a kept filter, so it is disabled while there is one and the user
    // cannot enter criteria beside it.
    FFilterNestedListFrame->setEnabled(kept.isEmpty());
    FFilterNestedListFrame->PrepareShow(FFindBuilder.GetObjectProp(FilterProp));
    FProjectionNestedListFrame->PrepareShow(FFindBuilder.GetObjectProp(ProjectionProp));
    FSortNestedListFrame->PrepareShow(FFindBuilder.GetObjectProp(SortProp));
    FLoading = false;
}

void TFindBuilderForm::cbCollectionViewChange()
{
    // Written first, because the script obtained below is made from the find builder and not from
    // the combo box. The editors need no ApplyFrames here: that ran when the preview page was
    // entered.
    FFindBuilder.SetStringProp(CollectionProp, cbCollectionView->currentText());
    FetchFieldList();
    if (PageControl1->currentWidget() == tsScriptPreview)
        SetPreviewScript(ObtainScript());
}

// The fields of the named collection, read on a worker thread. Typing a
// name starts a fetch per keystroke, and the fetch of a shorter name (no
// such collection: no fields) may come back last; only the fields of the
// name the box holds when they arrive are taken.
void TFindBuilderForm::FetchFieldList()
{
    const QString collection = cbCollectionView->currentText();
    // With no holder or an empty name nothing is fetched, and the editors keep the fields they
    // had.
    if (!FHolder || collection.isEmpty())
        return;
    QPointer<TFindBuilderForm> form(this);
    FetchMongoFieldNames(FHolder, collection, [form, collection](const QStringList &fields) {
        if (form && form->cbCollectionView->currentText() == collection)
            form->SetFieldList(fields);
    });
}

void TFindBuilderForm::SetFieldList(const QStringList &fields)
{
    // All three editors get the same names. This may run after they are already on show, since the
    // fields come from a worker thread.
    TFilterStringList list;
    for (const QString &field : fields)
        list.AddObject(field, 0);
    FFilterNestedListFrame->SetFieldNameList(list, true);
    FProjectionNestedListFrame->SetFieldList(list, true);
    FSortNestedListFrame->SetFieldList(list, true, nullptr);
}

// The preview is not refreshed here: the limit edit is on another page, and entering the preview
// page writes the script anew. The same goes for the skip edit.
void TFindBuilderForm::edLimitChange() { FFindBuilder.SetInt64Prop(LimitProp, countOfText(edLimit->text())); }

void TFindBuilderForm::edOffsetChange() { FFindBuilder.SetInt64Prop(SkipProp, countOfText(edOffset->text())); }

void TFindBuilderForm::PageControl1Change()
{
    if (PageControl1->currentWidget() != tsScriptPreview)
        return;
    // Has to come before ObtainScript, or the preview would lack edits still pending in the list
    // editors.
    ApplyFrames();
    SetPreviewScript(ObtainScript());
}

bool TFindBuilderForm::btOKClick()
{
    // With no handler for the script there is nothing to hand over, so OK simply closes the
    // dialog.
    if (!FLoadScriptEvent)
        return true;
    ApplyFrames();
    // No script: the core library has told the user why; the window stays.
    const QString script = ObtainScript();
    if (script.isEmpty())
        return false;
    // Runs while the dialog is still open; it is accepted only after the handler has returned. The
    // handler gets no sender.
    FLoadScriptEvent(nullptr, script);
    return true;
}

// The editors' pending edits go into the core library's lists, which the
// script is written from.
void TFindBuilderForm::ApplyFrames()
{
    FFilterNestedListFrame->Apply(false);
    FProjectionNestedListFrame->Apply();
    FSortNestedListFrame->Apply(false);
}

// Empty when there is no form service or no facade as well as when the core library gives no
// script. btOKClick treats these cases alike and keeps the window open.
QString TFindBuilderForm::ObtainScript()
{
    return FCSFormHandle && CoreFacade ? QString::fromUtf8(CoreFacade->findBuilderFormObtainFindScript(FCSFormHandle))
                                       : QString();
}

void TFindBuilderForm::SetPreviewScript(const QString &script)
{
    // Read-only is lifted just for the replacement and put back at once, so the user cannot type
    // into the preview.
    FEEPreviewMemo->SetReadOnly(false);
    FEEPreviewMemo->SetText(script.toUtf8());
    FEEPreviewMemo->SetReadOnly(true);
}

QString TFindBuilderForm::PreviewText() const { return FEEPreviewMemo->EEMemoText(); }
