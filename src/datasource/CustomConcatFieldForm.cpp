/*
 * Builds a dialog for one expression field and runs its life cycle around a working copy obtained
 * from the core library. FormCreate lays out the controls once; PrepareShow then resets the form
 * and starts a thread that gathers fields, completion words and the copy. LoadStep receives all
 * three back through Synchronize and fills the widgets. From then on the widgets hold the current
 * input: UpdatePreview writes the expression and the check box state into the copy to have them
 * verified, and btOKClick writes them again together with the name before committing. FormID and
 * IsFormAlive guard the way back from the thread, because the form may be gone by then.
 */
#include "CustomConcatFieldForm.h"

#include "CCZelmora.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "CMChartsWorkspaceForm.h"
#include "CONotificationCenter.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsFieldSortType.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "ChartsParameterTree.h"
#include "CustomFieldCopy.h"
#include "EditorMemoRoutines.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Localization;

TChartsDataSourceCustomConcatFieldForm::TChartsDataSourceCustomConcatFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomExpressionFieldForm(AOwner)
{
}

TChartsDataSourceCustomConcatFieldForm::~TChartsDataSourceCustomConcatFieldForm() = default;

void TChartsDataSourceCustomConcatFieldForm::FormCreate()
{
    setMinimumSize(ScaleValue(560), ScaleValue(440));
    resize(ScaleValue(640), ScaleValue(520));
    QVBoxLayout *rows = CreateRows();
    CreateNameRow(rows);

    laBody = new QLabel(this);
    laBody->setContentsMargins(ScaleValue(16), ScaleValue(6), 0, ScaleValue(4));
    rows->addWidget(laBody);

    QSplitter *splitter = CreateBodySplitter(rows);
    imInformationFields = new QToolButton;
    imInformationFields->setObjectName(QStringLiteral("imInformationFields"));
    imInformationParameters = new QToolButton;
    imInformationParameters->setObjectName(QStringLiteral("imInformationParameters"));
    // The buttons are listed in the order in which the two pages are created below, fields first
    // and parameters second. Keep both orders in step, since ShowRightPage selects by index.
    CreateRightPanel(ScaleValue(200),
                     {{imInformationFields, QStringLiteral("INFO_COLUMN"), QStringLiteral("INFO_COLUMN_SELECTED")},
                      {imInformationParameters, QStringLiteral("INFO_PARAMETERS"),
                       QStringLiteral("INFO_PARAMETERS_SELECTED")}});
    CreateFieldsPage();
    CreateParametersPage(QStringLiteral("vtParameters"));
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({ScaleValue(300), ScaleValue(320)});

    cbSetNullIfAllFieldValuesAreNullOrEmpty = new QCheckBox(this);
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setObjectName(QStringLiteral("cbSetNullIfAllFieldValuesAreNullOrEmpty"));
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setContentsMargins(ScaleValue(16), 0, 0, 0);
    auto *nullRow = new QHBoxLayout;
    nullRow->setContentsMargins(ScaleValue(16), ScaleValue(6), ScaleValue(16), 0);
    nullRow->addWidget(cbSetNullIfAllFieldValuesAreNullOrEmpty);
    rows->addLayout(nullRow);

    CreatePreviewPanel(rows);
    AddButtonBar(rows);
    ConnectCommonControls();
    ShowRightPage(0);

    // The field list's "Item Order" menu sets the order every designer shares.
    CreateFieldOrderMenu();
    connect(vtFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { InsertField(item); });
    // clicked is emitted for user actions only, not for setChecked, so a change made by code does
    // not come through here.
    connect(cbSetNullIfAllFieldValuesAreNullOrEmpty, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    // Must stay behind the creation of all controls, because SetLocalization dereferences them
    // without null checks.
    SetLocalization();
}

// Sets the texts that are the same for every use of the dialog. The window title is not among
// them: it depends on whether a field is added or edited, so PrepareShow sets it.
void TChartsDataSourceCustomConcatFieldForm::SetLocalization()
{
    laBody->setText(rsCFBody);
    laPreview->setText(rsCFPreview);
    imInformationFields->setToolTip(rsCFFields);
    imInformationParameters->setToolTip(rsCCParameters);
    beFieldFilter->setPlaceholderText(rsPopupSearch);
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setText(rsCCSetNullIfAllEmpty);
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
}

// UpdatePreview and btOKClick both read the expression through this method, so the text that is
// verified and the text that is stored are taken the same way.
QString TChartsDataSourceCustomConcatFieldForm::BodyText() const
{
    return GetEEMemoText(FEEMemo);
}

void TChartsDataSourceCustomConcatFieldForm::PrepareShow(void *CSWorkspaceDesignFormHandle, void *DataSourceHandle,
                                                         void *ChartsCustomConcatFieldHandle,
                                                         const QString &AppendingField,
                                                         const QStringList &DependingFields)
{
    OfferParameterTabTourHint();
    // Removes the result of an earlier run, which would otherwise stay visible until the new load
    // delivers its own preview.
    laPreviewValue->clear();
    // The field order is the workspace's.
    const quint32 sortType = FollowFieldOrder(CSWorkspaceDesignFormHandle);
    ShowRightPage(0);
    setWindowTitle(ChartsCustomConcatFieldHandle ? rsDSDEditConcatenatedField : rsDSDNewConcatenatedField);
    BeginLoad(CSWorkspaceDesignFormHandle, DataSourceHandle, ChartsCustomConcatFieldHandle);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->LoadControlWidth(this, QStringLiteral("plRight"), plRight);

    // The thread outlives this call, so it gets its own copies. The two reference parameters in
    // particular could dangle once PrepareShow has returned.
    const quint32 formID = FormID();
    void *const service = CSWorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomConcatFieldHandle;
    const QString appending = AppendingField;
    const QStringList depending = DependingFields;
    ThreadCenter->StartThread([this, formID, service, dataSource, field, appending, depending, sortType] {
        const TEditorFieldList fields = ObtainEditorFieldList(service, dataSource, field, sortType);
        QList<TEEAutoCompleteKeyword> words = ObtainParameterWords(service, formID);
        words << fields.keywords;
        // Stays null when there is no CoreFacade. LoadStep then leaves name, expression and check
        // box as they are.
        void *copy = nullptr;
        if (TCCZelmora *core = CoreFacade)
            copy = field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                         : core->chartsWorkspaceFormAddCustomConcatField(service, dataSource, appending, &depending);
        ThreadCenter->Synchronize([this, formID, service, dataSource, copy, fields, words] {
            // This test has to come before any use of the form. If the form is gone, nobody else
            // would release the new copy, so it is discarded here, using the captured handles
            // instead of members.
            if (!IsFormAlive(formID)) {
                DiscardCustomFieldCopy(service, dataSource, copy);
                return;
            }
            LoadStep(copy, fields, words);
        });
    });
}

void TChartsDataSourceCustomConcatFieldForm::LoadStep(void *copy, const TEditorFieldList &fields,
                                                      const QList<TEEAutoCompleteKeyword> &words)
{
    FinishLoad(copy);
    // When the fields could not be fetched the tree is left alone, but the completion words are
    // still offered below.
    if (fields.fetched)
        FillEditorFieldTree(vtFields, fields);
    OfferEditorWords(fields, words);
    if (copy) {
        TCMChartsDataSourceCustomConcatField wrapper;
        wrapper.FCCHandle = copy;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        edName->setText(wrapper.FieldDisplayName());
        FEEMemo->SetText(wrapper.Body().toUtf8());
        // Loading the text counts as an edit, so without this the user's first undo could take
        // away the loaded expression.
        FEEMemo->ClearUndo();
        // Filling starts no preview of its own.
        const QSignalBlocker quiet(cbSetNullIfAllFieldValuesAreNullOrEmpty);
        cbSetNullIfAllFieldValuesAreNullOrEmpty->setChecked(wrapper.SetNullIfAllFieldValuesAreNullOrEmpty());
    }
    PreviewOnTyping();
    // Shows the first result at once, without waiting for the user to change something.
    UpdatePreview();
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

// Puts the identifier in at the caret, moves the caret behind it and returns the focus to the
// editor, so typing can go on after a double click in the tree.
void TChartsDataSourceCustomConcatFieldForm::InsertField(QTreeWidgetItem *item)
{
    const QString identifier = EditorFieldIdentifier(item);
    if (identifier.isEmpty())
        return;
    const QByteArray text = identifier.toUtf8();
    const qint64 position = FEEMemo->GetCurrentPosition();
    FEEMemo->InsertSnippet(text, {}, position, true);
    // The caret moves by the UTF-8 length, not by the number of characters. With the caret at 10,
    // "Größe" has 5 characters but 7 bytes, so the caret goes to 17; counting characters would
    // leave it inside the word.
    FEEMemo->SetCurrentPosition(position + text.size());
    FEEMemo->setFocus();
}

void TChartsDataSourceCustomConcatFieldForm::UpdatePreview()
{
    // This run covers whatever change started the timer, so a pending tick would only repeat it.
    Timer1->stop();
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    ++FPreviewRuns;
    // Both inputs are read from the widgets here and captured by value, so the function that
    // writes them into the copy touches no control. The name is not written for a preview, only on
    // OK.
    const QString body = BodyText();
    const bool setNull = cbSetNullIfAllFieldValuesAreNullOrEmpty->isChecked();
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    void *const dataSource = FDataSourceHandle;
    VerifyCustomFieldCopy<TCMChartsDataSourceCustomConcatField>(
        formID, service, dataSource, copy,
        [body, setNull](TCMChartsDataSourceCustomConcatField &wrapper) {
            wrapper.setBody(body);
            wrapper.setSetNullIfAllFieldValuesAreNullOrEmpty(setNull);
        },
        [this](const QString &value, const QString &error) { ShowPreview(value, error); });
}

// Writes all three values, although previews have already written two of them, because the last
// change may not have been previewed yet. If typing starts at 0 ms and OK follows at 120 ms, the
// 200 ms delay is still running and the new text exists only in the editor.
void TChartsDataSourceCustomConcatFieldForm::btOKClick()
{
    const QString name = edName->text();
    const QString body = BodyText();
    const bool setNull = cbSetNullIfAllFieldValuesAreNullOrEmpty->isChecked();
    void *const copy = FNewCustomFieldHandle;
    // Keeps a delayed preview from starting on the copy while it is being committed.
    Timer1->stop();
    CommitEditCopy([copy, name, body, setNull] {
        TCMChartsDataSourceCustomConcatField wrapper;
        wrapper.FCCHandle = copy;
        // Declared after the wrapper so that it is destroyed first, while the wrapper it refers to
        // still exists. Writing needs ReadWrite; LoadStep gets by with Read.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        wrapper.setFieldDisplayName(name);
        wrapper.setBody(body);
        wrapper.setSetNullIfAllFieldValuesAreNullOrEmpty(setNull);
    });
}

// The check box belongs to this class alone, so it is switched here in addition to the controls
// the base class handles. EnableControls mirrors this; a new control of this form has to be added
// to both.
void TChartsDataSourceCustomConcatFieldForm::DisableControls()
{
    TChartsDataSourceCustomExpressionFieldForm::DisableControls();
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setEnabled(false);
}

void TChartsDataSourceCustomConcatFieldForm::EnableControls()
{
    TChartsDataSourceCustomExpressionFieldForm::EnableControls();
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setEnabled(true);
}
