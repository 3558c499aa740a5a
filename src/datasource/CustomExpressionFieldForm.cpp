#include "CustomExpressionFieldForm.h"

#include "ChartsSmoothScroll.h"
#include "CCZelmora.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "ChartsParameterEmptyPanel.h"
#include "ChartsParameterTree.h"
#include "DropSourceZelmora.h"
#include "EditorMemoRoutines.h"
#include "HintPopoverManager.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Localization;

TChartsDataSourceCustomExpressionFieldForm::TChartsDataSourceCustomExpressionFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

TChartsDataSourceCustomExpressionFieldForm::~TChartsDataSourceCustomExpressionFieldForm()
{
    // A plain delete skips FormDestroy: the copy is still discarded.
    CancelEditCopy();
    delete FEEMemo;
}

void TChartsDataSourceCustomExpressionFieldForm::CreateNameRow(QVBoxLayout *rows)
{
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
}

void TChartsDataSourceCustomExpressionFieldForm::CreateEditor(QWidget *parent)
{
    FEEMemo = new TEEAutoCompleteMemo();
    FEEMemo->InitEditor(parent);
    SetupAutoCompleteMemo(FEEMemo, libkorInterface::ccUnknown, nullptr, QString(), QString());
    FEEMemo->SetDebuggingEnabled(false);
    FEEMemo->SetShowLineNumber(false);
    FEEMemo->SetUseFolding(false);
    FEEMemo->OnTextModified = nullptr;
    FEEMemo->SetLanguage(CodeCONCAT);
    FEditorDropTarget = new TCustomDropTarget(this);
    FEditorDropTarget->Dragtypes = dtSet(dtCopy);
    FEditorDropTarget->GetDataOnEnter = true;
    if (QWidget *editing = FEEMemo->EditingWindow())
        FEditorDropTarget->Register(editing);
    FEditorDropTarget->OnDragOver = [this](QObject *, TShiftState, QPoint, qint32 &effect) {
        effect = FEditorDropTarget->Text.isEmpty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    };
    FEditorDropTarget->OnEnter = FEditorDropTarget->OnDragOver;
    FEditorDropTarget->OnDrop = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        if (FEditorDropTarget->Text.isEmpty() || !FEEMemo->EditingWindow() || !FEEMemo->EditingWindow()->isEnabled()) {
            effect = DROPEFFECT_NONE;
            return;
        }
        DropTextIntoEditor(FEditorDropTarget->Text, point);
        effect = DROPEFFECT_COPY;
    };
}

void TChartsDataSourceCustomExpressionFieldForm::DropTextIntoEditor(const QString &text, const QPoint &point)
{
    const QByteArray bytes = text.toUtf8();
    const qint64 position = FEEMemo->GetPosFromPixelPos(point.x(), point.y(), true, true);
    FEEMemo->InsertSnippet(bytes, {}, position, true);
    FEEMemo->SetCurrentPosition(position + bytes.size());
    FEEMemo->setFocus();
}

void TChartsDataSourceCustomExpressionFieldForm::CreateRightPanel(QSplitter *splitter, int minimumWidth,
                                                                  std::initializer_list<QToolButton *> tabs,
                                                                  bool centred)
{
    plRight = new QWidget(splitter);
    plRight->setObjectName(QStringLiteral("plRight"));
    plRight->setMinimumWidth(minimumWidth);
    auto *right = new QVBoxLayout(plRight);
    right->setContentsMargins(1, 1, 1, 1);
    right->setSpacing(0);
    auto *tabRow = new QHBoxLayout;
    if (centred)
        tabRow->addStretch(1);
    for (QToolButton *tab : tabs) {
        tab->setParent(plRight);
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch(1);
    right->addLayout(tabRow);
    plRightPages = new QStackedWidget(plRight);
    right->addWidget(plRightPages, 1);
}

void TChartsDataSourceCustomExpressionFieldForm::CreateFieldsPage()
{
    auto *plFields = new QWidget(plRightPages);
    auto *fields = new QVBoxLayout(plFields);
    fields->setContentsMargins(0, ScaleValue(4), 0, 0);
    beFieldFilter = new QLineEdit(plFields);
    beFieldFilter->setClearButtonEnabled(true);
    vtFields = new QTreeWidget(plFields);
    vtFields->setObjectName(QStringLiteral("vtFields"));
    new TChartsVTreeSmoothScroll(vtFields);
    vtFields->setHeaderHidden(true);
    FFieldDropSource = new TCustomDropSource(this);
    FFieldDropSource->Dragtypes = dtSet(dtCopy);
    vtFields->viewport()->installEventFilter(this);
    fields->addWidget(beFieldFilter);
    fields->addWidget(vtFields, 1);
    plRightPages->addWidget(plFields);
}

void TChartsDataSourceCustomExpressionFieldForm::CreateParametersPage(const QString &treeName)
{
    plParameters = new QWidget(plRightPages);
    auto *parameters = new QVBoxLayout(plParameters);
    parameters->setContentsMargins(0, ScaleValue(4), 0, 0);
    FParameterTree = new TChartsParameterTreeFrame(plParameters);
    FParameterTree->setObjectName(treeName);
    // A double-click inserts the parameter's placeholder at the caret.
    FParameterTree->SetEditor(FEEMemo);
    parameters->addWidget(FParameterTree);
    plRightPages->addWidget(plParameters);
}

void TChartsDataSourceCustomExpressionFieldForm::CreatePreviewPanel(QVBoxLayout *rows, int topMargin)
{
    auto *plPreview = new QWidget(this);
    plPreview->setFixedHeight(ScaleValue(106));
    auto *preview = new QVBoxLayout(plPreview);
    preview->setContentsMargins(ScaleValue(16), ScaleValue(topMargin), ScaleValue(16), ScaleValue(8));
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
}

void TChartsDataSourceCustomExpressionFieldForm::ConnectCommonControls(int fieldsPage, int parametersPage)
{
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { UpdatePreview(); });
    connect(imInformationFields, &QToolButton::clicked, this,
            [this, fieldsPage] { plRightPages->setCurrentIndex(fieldsPage); });
    connect(imInformationParameters, &QToolButton::clicked, this, [this, parametersPage] {
        // The hint has led the user here: it goes as if its close image
        // had been clicked.
        if (HintPopoverManager)
            HintPopoverManager->CloseHints(ParameterTabTourHintName, true);
        plRightPages->setCurrentIndex(parametersPage);
    });
    connect(beFieldFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { FilterEditorFieldTree(vtFields, text); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsDataSourceCustomExpressionFieldForm::OfferParameterTabTourHint()
{
    ShowParameterTabTourHint(HintPopoverManager, this, plRight, imInformationParameters);
}

QList<TEEAutoCompleteKeyword> TChartsDataSourceCustomExpressionFieldForm::ObtainParameterWords(void *service,
                                                                                              quint32 formID)
{
    SetupTreeForParameterInThread(service, FParameterTree, formID, false, true,
                                  [this](bool empty) { ShowParameterEmptyPanel(empty); });
    QList<TEEAutoCompleteKeyword> words;
    if (const std::unique_ptr<QList<void *>> parameters = ObtainWorkspaceParameters(service, false, true))
        AddParameterAutoCompleteKeywords(service, *parameters, words);
    return words;
}

void TChartsDataSourceCustomExpressionFieldForm::OfferEditorWords(const TEditorFieldList &fields,
                                                                  const QList<TEEAutoCompleteKeyword> &words)
{
    FFieldKeywordList = fields.keywords;
    FEEMemo->AddAutoCompleteKeywords(ParameterKeywordListID, words);
    FEEMemo->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
}

void TChartsDataSourceCustomExpressionFieldForm::PreviewOnTyping()
{
    FEEMemo->OnTextModified = [this](qint64, qint64) {
        // A running timer is not restarted: the preview follows the first
        // change since the last one, not the last keystroke.
        if (!Timer1->isActive())
            Timer1->start();
    };
}

void TChartsDataSourceCustomExpressionFieldForm::ShowPreview(const QString &value, const QString &error)
{
    ShowPreviewResult(laPreview, laPreviewValue, imError, value, error);
}

void TChartsDataSourceCustomExpressionFieldForm::ShowParameterEmptyPanel(bool empty)
{
    ToggleParameterEmptyPanel(FParameterEmptyPanel, this, plParameters, FWorkspaceDesignFormHandle, FParameterTree,
                              empty);
    // A parameter made from the empty page replaces it with the list.
    if (!FObservingObjectLists)
        FObservingObjectLists =
            ObserveWorkspaceCharts(this, "OnChartsObjectListFetched", "ChartsObjectListFetched",
                                   FWorkspaceDesignFormHandle);
}

void TChartsDataSourceCustomExpressionFieldForm::OnChartsObjectListFetched(QObject *, const QString &, void *, void *,
                                                                           void *)
{
    // Any thread: the window is touched on the main thread while it lives.
    const quint32 formID = FormID();
    TChartsDataSourceCustomExpressionFieldForm *form = this;
    if (!ThreadCenter)
        return;
    ThreadCenter->Queue([form, formID] {
        if (IsFormAlive(formID))
            form->RefreshParameters();
    });
}

// The parameter page and the parameters' completion words read again, and
// the preview redone with the parameters as they are now.
void TChartsDataSourceCustomExpressionFieldForm::RefreshParameters()
{
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    ThreadCenter->StartThread([this, formID, service] {
        const QList<TEEAutoCompleteKeyword> words = ObtainParameterWords(service, formID);
        ThreadCenter->Synchronize([this, formID, words] {
            if (!IsFormAlive(formID))
                return;
            QList<TEEAutoCompleteKeyword> all = words;
            all << FFieldKeywordList;
            FEEMemo->AddAutoCompleteKeywords(ParameterKeywordListID, all);
            FEEMemo->SetAutoCompleteKeywordsBecomeLexerKeyword(ParameterKeywordListID, 0);
            UpdatePreview();
        });
    });
}

void TChartsDataSourceCustomExpressionFieldForm::CancelEditCopy()
{
    // Discarded here and now, on the main thread, rather than in the
    // background as the shared discard does.
    void *const copy = std::exchange(FNewCustomFieldHandle, nullptr);
    if (copy)
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormCancelUpdateCustomField(FWorkspaceDesignFormHandle, FDataSourceHandle, copy);
}

void TChartsDataSourceCustomExpressionFieldForm::DisableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(FEEMemo)})
        control->setEnabled(false);
}

void TChartsDataSourceCustomExpressionFieldForm::EnableControls()
{
    for (QWidget *control : {static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel),
                             static_cast<QWidget *>(plTop), static_cast<QWidget *>(plRight),
                             static_cast<QWidget *>(FEEMemo)})
        control->setEnabled(true);
}

void TChartsDataSourceCustomExpressionFieldForm::FormClose(TCloseAction &Action)
{
    TChartsDataSourceCustomFieldForm::FormClose(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveControlWidth(this, QStringLiteral("plRight"), plRight);
}

void TChartsDataSourceCustomExpressionFieldForm::FormDestroy()
{
    Timer1->stop();
    CancelEditCopy();
}

bool TChartsDataSourceCustomExpressionFieldForm::eventFilter(QObject *watched, QEvent *event)
{
    if (vtFields && watched == vtFields->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            FFieldDragPoint = mouse->button() == Qt::LeftButton && vtFields->itemAt(mouse->position().toPoint())
                                  ? mouse->position().toPoint()
                                  : QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FFieldDragPoint = QPoint(-1, -1);
        } else if (event->type() == QEvent::MouseMove && FFieldDragPoint.x() != -1) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint delta = mouse->position().toPoint() - FFieldDragPoint;
            const int threshold = ScaleValue(10);
            if ((mouse->buttons() & Qt::LeftButton) && (qAbs(delta.x()) >= threshold || qAbs(delta.y()) >= threshold)) {
                StartFieldDrag();
                return true;
            }
        }
    }
    return TChartsDataSourceCustomFieldForm::eventFilter(watched, event);
}

void TChartsDataSourceCustomExpressionFieldForm::StartFieldDrag()
{
    QTreeWidgetItem *item = vtFields->itemAt(FFieldDragPoint);
    FFieldDragPoint = QPoint(-1, -1);
    FFieldDropSource->Text = item ? EditorFieldIdentifier(item) : QString();
    if (!FFieldDropSource->Text.isEmpty())
        FFieldDropSource->Execute();
}
