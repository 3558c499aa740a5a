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
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

TChartsDataSourceCustomConcatFieldForm::~TChartsDataSourceCustomConcatFieldForm()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // A plain delete skips FormDestroy: the copy is still discarded.
    CancelEditCopy();
    delete FEEMemo_Body;
}

void TChartsDataSourceCustomConcatFieldForm::FormCreate()
{
    setMinimumSize(ScaleValue(560), ScaleValue(440));
    resize(ScaleValue(640), ScaleValue(520));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    plTop = new QWidget(this);
    auto *top = new QHBoxLayout(plTop);
    top->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(16), ScaleValue(4));
    auto *laName = new QLabel(rsCFTargetFieldName + QStringLiteral(":"), plTop);
    laName->setFixedWidth(ScaleValue(144));
    edName = new QLineEdit(plTop);
    edName->setObjectName(QStringLiteral("edName"));
    top->addWidget(laName);
    top->addWidget(edName, 1);
    rows->addWidget(plTop);

    laBody = new QLabel(this);
    laBody->setContentsMargins(ScaleValue(16), ScaleValue(6), 0, ScaleValue(4));
    rows->addWidget(laBody);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setContentsMargins(ScaleValue(16), 0, ScaleValue(16), 0);
    auto *plBodyInner = new QWidget(splitter);
    FEEMemo_Body = new TEEAutoCompleteMemo();
    FEEMemo_Body->InitEditor(plBodyInner);
    SetupAutoCompleteMemo(FEEMemo_Body, libkorInterface::ccUnknown, nullptr, QString(), QString());
    FEEMemo_Body->SetDebuggingEnabled(false);
    FEEMemo_Body->SetShowLineNumber(false);
    FEEMemo_Body->SetUseFolding(false);
    FEEMemo_Body->OnTextModified = nullptr;
    FEEMemo_Body->SetLanguage(CodeCONCAT);

    plRight = new QWidget(splitter);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setMinimumWidth(ScaleValue(200));
    auto *right = new QVBoxLayout(plRight);
    right->setContentsMargins(1, 1, 1, 1);
    right->setSpacing(0);
    auto *tabs = new QHBoxLayout;
    imInformationFields = new QToolButton(plRight);
    imInformationParameters = new QToolButton(plRight);
    tabs->addStretch(1);
    for (QToolButton *tab : {imInformationFields, imInformationParameters}) {
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    right->addLayout(tabs);
    plRightPages = new QStackedWidget(plRight);
    right->addWidget(plRightPages, 1);

    auto *plFields = new QWidget(plRightPages);
    auto *fields = new QVBoxLayout(plFields);
    fields->setContentsMargins(0, ScaleValue(4), 0, 0);
    beFieldFilter = new QLineEdit(plFields);
    beFieldFilter->setClearButtonEnabled(true);
    vtFields = new QTreeWidget(plFields);
    vtFields->setObjectName(QStringLiteral("vtFields"));
    vtFields->setHeaderHidden(true);
    vtFields->setContextMenuPolicy(Qt::CustomContextMenu);
    fields->addWidget(beFieldFilter);
    fields->addWidget(vtFields, 1);
    plRightPages->addWidget(plFields);

    plParameters = new QWidget(plRightPages);
    auto *parameters = new QVBoxLayout(plParameters);
    parameters->setContentsMargins(0, ScaleValue(4), 0, 0);
    FParameterTree = new TChartsParameterTreeFrame(plParameters);
    FParameterTree->setObjectName(QStringLiteral("vtParameters"));
    FParameterTree->SetEditor(FEEMemo_Body);
    parameters->addWidget(FParameterTree);
    FParameterEmptyPanel = new QLabel(rsNoParameters, plParameters);
    FParameterEmptyPanel->setAlignment(Qt::AlignCenter);
    FParameterEmptyPanel->hide();
    parameters->addWidget(FParameterEmptyPanel);
    plRightPages->addWidget(plParameters);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({ScaleValue(300), ScaleValue(320)});
    rows->addWidget(splitter, 1);

    cbSetNullIfAllFieldValuesAreNullOrEmpty = new QCheckBox(this);
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setObjectName(QStringLiteral("cbSetNullIfAllFieldValuesAreNullOrEmpty"));
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setContentsMargins(ScaleValue(16), 0, 0, 0);
    auto *nullRow = new QHBoxLayout;
    nullRow->setContentsMargins(ScaleValue(16), ScaleValue(6), ScaleValue(16), 0);
    nullRow->addWidget(cbSetNullIfAllFieldValuesAreNullOrEmpty);
    rows->addLayout(nullRow);

    auto *plPreview = new QWidget(this);
    plPreview->setFixedHeight(ScaleValue(106));
    auto *preview = new QVBoxLayout(plPreview);
    preview->setContentsMargins(ScaleValue(16), ScaleValue(16), ScaleValue(16), ScaleValue(8));
    laPreview = new QLabel(plPreview);
    auto *valueRow = new QHBoxLayout;
    imError = MakeErrorImage(plPreview);
    imError->setObjectName(QStringLiteral("imError"));
    laPreviewValue = new QLabel(plPreview);
    laPreviewValue->setObjectName(QStringLiteral("laPreviewValue"));
    laPreviewValue->setWordWrap(true);
    laPreviewValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valueRow->addWidget(imError);
    valueRow->addWidget(laPreviewValue, 1);
    preview->addWidget(laPreview);
    preview->addLayout(valueRow);
    preview->addStretch(1);
    rows->addWidget(plPreview);
    AddButtonBar(rows);

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { UpdatePreview(); });

    // The field list's "Item Order" menu sets the order every designer shares.
    auto *PopupMenuFields = new QMenu(this);
    QMenu *miSort = PopupMenuFields->addMenu(rsDSDItemOrder);
    for (int order = 0; order < 3; ++order) {
        FSortActions[order] = miSort->addAction(order == 0 ? rsDSDDefault : order == 1 ? rsDSDAscending : rsDSDDescending);
        FSortActions[order]->setCheckable(true);
        connect(FSortActions[order], &QAction::triggered, this, [this, order] {
            const auto run = order == 0 ? ColumnsSortByDefaultExecute
                             : order == 1 ? ColumnsSortByAscExecute
                                          : ColumnsSortByDescExecute;
            run(FSortActions[0], FSortActions[1], FSortActions[2], FWorkspaceDesignFormHandle);
        });
    }
    connect(vtFields, &QWidget::customContextMenuRequested, this,
            [this, PopupMenuFields](const QPoint &at) { PopupMenuFields->popup(vtFields->viewport()->mapToGlobal(at)); });
    connect(imInformationFields, &QToolButton::clicked, this, [this] { plRightPages->setCurrentIndex(0); });
    connect(imInformationParameters, &QToolButton::clicked, this, [this] { plRightPages->setCurrentIndex(1); });
    connect(beFieldFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { FilterEditorFieldTree(vtFields, text); });
    connect(vtFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { InsertField(item); });
    connect(cbSetNullIfAllFieldValuesAreNullOrEmpty, &QCheckBox::clicked, this, [this] { UpdatePreview(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
    SetLocalization();
}

void TChartsDataSourceCustomConcatFieldForm::SetLocalization()
{
    laBody->setText(rsCFBody);
    laPreview->setText(rsCFPreview);
    imInformationFields->setText(rsCFFields);
    imInformationFields->setToolTip(rsCFFields);
    imInformationParameters->setText(rsCCParameters);
    imInformationParameters->setToolTip(rsCCParameters);
    beFieldFilter->setPlaceholderText(rsPopupSearch);
    cbSetNullIfAllFieldValuesAreNullOrEmpty->setText(rsCCSetNullIfAllEmpty);
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
}

QString TChartsDataSourceCustomConcatFieldForm::BodyText() const
{
    return GetEEMemoText(FEEMemo_Body);
}

void TChartsDataSourceCustomConcatFieldForm::PrepareShow(void *CSWorkspaceDesignFormHandle, void *DataSourceHandle,
                                                         void *ChartsCustomConcatFieldHandle,
                                                         const QString &AppendingField,
                                                         const QStringList &DependingFields)
{
    FWorkspaceDesignFormHandle = CSWorkspaceDesignFormHandle;
    FDataSourceHandle = DataSourceHandle;
    FCustomFieldHandle = ChartsCustomConcatFieldHandle;
    laPreviewValue->clear();
    const quint32 sortType = LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
    // The field order and the parameters are the workspace's.
    if (NotificationCenter && CoreFacade && !FObserving) {
        void *charts = nullptr;
        if (void *formObject = CoreFacade->obtainFormServiceCMFormRef(CSWorkspaceDesignFormHandle)) {
            TCMChartsWorkspaceForm workspaceForm;
            workspaceForm.FCCHandle = formObject;
            TCMAccessBracket bracket(workspaceForm, TCMAccessBracket::Read);
            charts = workspaceForm.Charts();
        }
        if (charts) {
            NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsFieldSortTypeChanged"),
                                            QStringLiteral("ChartsFieldSortTypeChanged"), charts, nullptr);
            NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsObjectListFetched"),
                                            QStringLiteral("ChartsObjectListFetched"), charts, nullptr);
            FObserving = true;
        }
    }
    imInformationFields->setChecked(true);
    plRightPages->setCurrentIndex(0);
    setWindowTitle(ChartsCustomConcatFieldHandle ? rsDSDEditConcatenatedField : rsDSDNewConcatenatedField);
    FLoading = true;
    DisableControls();
    if (FormSessionInfoSaveLoadManager) {
        FormSessionInfoSaveLoadManager->LoadRect(this);
        FormSessionInfoSaveLoadManager->LoadControlWidth(this, QStringLiteral("plRight"), plRight);
    }

    const quint32 formID = FormID();
    void *const service = CSWorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomConcatFieldHandle;
    const QString appending = AppendingField;
    const QStringList depending = DependingFields;
    ThreadCenter->StartThread([this, formID, service, dataSource, field, appending, depending, sortType] {
        const TEditorFieldList fields = ObtainEditorFieldList(service, dataSource, field, sortType);
        SetupTreeForParameterInThread(service, FParameterTree, formID, false, true,
                                      [this](bool empty) { ShowParameterEmptyPanel(empty); });
        QList<TEEAutoCompleteKeyword> words;
        if (const std::unique_ptr<QList<void *>> parameters = ObtainWorkspaceParameters(service, false, true))
            AddParameterAutoCompleteKeywords(service, *parameters, words);
        words << fields.keywords;
        void *copy = nullptr;
        if (TCCZelmora *core = CoreFacade)
            copy = field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                         : core->chartsWorkspaceFormAddCustomConcatField(service, dataSource, appending, &depending);
        ThreadCenter->Synchronize([this, formID, service, dataSource, copy, fields, words] {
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
    FLoading = false;
    EnableControls();
    if (fields.fetched)
        FillEditorFieldTree(vtFields, fields);
    FFieldKeywordList = fields.keywords;
    FEEMemo_Body->AddAutoCompleteKeywords(ParameterKeywordListID, words);
    FEEMemo_Body->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
    FNewCustomFieldHandle = copy;
    if (copy) {
        TCMChartsDataSourceCustomConcatField wrapper;
        wrapper.FCCHandle = copy;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        edName->setText(wrapper.FieldDisplayName());
        FEEMemo_Body->SetText(wrapper.Body().toUtf8());
        FEEMemo_Body->ClearUndo();
        // Filling starts no preview of its own.
        const QSignalBlocker quiet(cbSetNullIfAllFieldValuesAreNullOrEmpty);
        cbSetNullIfAllFieldValuesAreNullOrEmpty->setChecked(wrapper.SetNullIfAllFieldValuesAreNullOrEmpty());
    }
    FEEMemo_Body->OnTextModified = [this](qint64, qint64) {
        // A running timer is not restarted: typing previews at most every 200 ms.
        if (!Timer1->isActive())
            Timer1->start();
    };
    UpdatePreview();
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TChartsDataSourceCustomConcatFieldForm::ShowParameterEmptyPanel(bool empty)
{
    FParameterTree->setVisible(!empty);
    FParameterEmptyPanel->setVisible(empty);
}

void TChartsDataSourceCustomConcatFieldForm::InsertField(QTreeWidgetItem *item)
{
    const QString identifier = EditorFieldIdentifier(item);
    if (identifier.isEmpty())
        return;
    const QByteArray text = identifier.toUtf8();
    const qint64 position = FEEMemo_Body->GetCurrentPosition();
    FEEMemo_Body->InsertSnippet(text, {}, position, true);
    FEEMemo_Body->SetCurrentPosition(position + text.size());
    FEEMemo_Body->setFocus();
}

void TChartsDataSourceCustomConcatFieldForm::UpdatePreview()
{
    Timer1->stop();
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    ++FPreviewRuns;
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

void TChartsDataSourceCustomConcatFieldForm::ShowPreview(const QString &value, const QString &error)
{
    ShowPreviewResult(laPreview, laPreviewValue, imError, value, error);
}

void TChartsDataSourceCustomConcatFieldForm::RefreshFieldsTree()
{
    const quint32 sortType = LoadColumnsSortTypeActions(FSortActions[0], FSortActions[1], FSortActions[2]);
    const TEditorFieldList fields =
        ObtainEditorFieldList(FWorkspaceDesignFormHandle, FDataSourceHandle, FCustomFieldHandle, sortType);
    // Without an answer the list keeps what it shows.
    if (fields.fetched)
        FillEditorFieldTree(vtFields, fields);
}

void TChartsDataSourceCustomConcatFieldForm::RefreshParameters()
{
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    ThreadCenter->StartThread([this, formID, service] {
        QList<TEEAutoCompleteKeyword> words;
        if (const std::unique_ptr<QList<void *>> parameters = ObtainWorkspaceParameters(service, false, true))
            AddParameterAutoCompleteKeywords(service, *parameters, words);
        SetupTreeForParameterInThread(service, FParameterTree, formID, false, true,
                                      [this](bool empty) { ShowParameterEmptyPanel(empty); });
        ThreadCenter->Synchronize([this, formID, words] {
            if (!IsFormAlive(formID))
                return;
            QList<TEEAutoCompleteKeyword> all = words;
            all << FFieldKeywordList;
            FEEMemo_Body->AddAutoCompleteKeywords(ParameterKeywordListID, all);
            FEEMemo_Body->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
            UpdatePreview();
        });
    });
}

void TChartsDataSourceCustomConcatFieldForm::OnChartsFieldSortTypeChanged(QObject *, const QString &, void *, void *,
                                                                          void *)
{
    const quint32 formID = FormID();
    TChartsDataSourceCustomConcatFieldForm *form = this;
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshFieldsTree();
    });
}

void TChartsDataSourceCustomConcatFieldForm::OnChartsObjectListFetched(QObject *, const QString &, void *, void *,
                                                                       void *)
{
    const quint32 formID = FormID();
    TChartsDataSourceCustomConcatFieldForm *form = this;
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshParameters();
    });
}

void TChartsDataSourceCustomConcatFieldForm::btOKClick()
{
    const QString name = edName->text();
    const QString body = BodyText();
    const bool setNull = cbSetNullIfAllFieldValuesAreNullOrEmpty->isChecked();
    void *const copy = FNewCustomFieldHandle;
    Timer1->stop();
    CommitEditCopy([copy, name, body, setNull] {
        TCMChartsDataSourceCustomConcatField wrapper;
        wrapper.FCCHandle = copy;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        wrapper.setFieldDisplayName(name);
        wrapper.setBody(body);
        wrapper.setSetNullIfAllFieldValuesAreNullOrEmpty(setNull);
    });
}

void TChartsDataSourceCustomConcatFieldForm::DisableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(cbSetNullIfAllFieldValuesAreNullOrEmpty),
                             static_cast<QWidget *>(FEEMemo_Body)})
        control->setEnabled(false);
}

void TChartsDataSourceCustomConcatFieldForm::EnableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(cbSetNullIfAllFieldValuesAreNullOrEmpty),
                             static_cast<QWidget *>(FEEMemo_Body)})
        control->setEnabled(true);
}

void TChartsDataSourceCustomConcatFieldForm::CancelEditCopy()
{
    // Discarded here and now, on the main thread.
    void *const copy = std::exchange(FNewCustomFieldHandle, nullptr);
    if (copy)
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormCancelUpdateCustomField(FWorkspaceDesignFormHandle, FDataSourceHandle, copy);
}

void TChartsDataSourceCustomConcatFieldForm::FormClose(TCloseAction &Action)
{
    TChartsDataSourceCustomFieldForm::FormClose(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveControlWidth(this, QStringLiteral("plRight"), plRight);
}

void TChartsDataSourceCustomConcatFieldForm::FormDestroy()
{
    Timer1->stop();
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    CancelEditCopy();
}
