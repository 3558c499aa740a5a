/*
 * Builds and runs the editor of a calculated field: a formula memo beside pages of functions,
 * fields and parameters, with a preview below. PrepareShow starts a worker that has the core
 * library make a working copy of the field and reads it; SetupStep then fills the controls on the
 * main thread. Function rows carry indexes into FCatalogue, so the list, its filter, the
 * description, the stars and insertion all work from that one catalogue. The preview writes the
 * formula into the working copy, and OK hands the final name and formula to CommitEditCopy.
 * FormCreate must have built the controls before PrepareShow runs.
 */
#include "CustomCalculatedFieldForm.h"

#include "CCZelmora.h"
#include "CMChartsChartField.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "CMRange.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "ChartsNarrowSplitter.h"
#include "DarkTheme.h"
#include "ChartsParameterTree.h"
#include "ChartsSmoothScroll.h"
#include "CustomFieldCopy.h"
#include "CustomFieldFieldTree.h"
#include "EditorMemoRoutines.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "SearchBoxImages.h"
#include "ThemeColors.h"
#include "UITextsMore.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Localization;

namespace {

constexpr std::int32_t FunctionKeywordListID = TEEAutoCompleteMemo::CallerListID;
constexpr std::int32_t FunctionWordType = 16;
// Column 0 of a row holds the catalogue index, the type and the description; StarredRole is kept
// in column 1, where the delegate draws the star. Code that reads a role must ask the same column
// that FillFunctionTree wrote.
constexpr int FunctionRole = Qt::UserRole;
constexpr int FunctionTypeRole = Qt::UserRole + 1;
constexpr int DescriptionRole = Qt::UserRole + 2;
constexpr int StarredRole = Qt::UserRole + 3;
// The picture of every function row, of the 32-pixel collection.
constexpr int FunctionImageIndex = 16;

// A function row is three field rows high: the full name with the function
// type after it in the first third, the description in the second. The
// star stands at the row's top right, on the row under the mouse and on
// starred functions only.
class TFunctionRowDelegate : public QStyledItemDelegate {
public:
    // The tree owns the delegate, so FTree stays valid for as long as the delegate lives.
    TFunctionRowDelegate(QTreeWidget *tree, TBaseForm *form) : QStyledItemDelegate(tree), FTree(tree), FForm(form)
    {
        // Without tracking, Qt reports mouse moves only while a button is down, and the star would
        // not follow the pointer. The events arrive at the viewport, so the filter is installed
        // there and not on the tree.
        tree->setMouseTracking(true);
        tree->viewport()->installEventFilter(this);
        for (const auto &[starred, name] : {std::pair{true, "OBJECT_STAR_SELECTED"}, {false, "OBJECT_UNSTARRED"}}) {
            QImage image;
            LoadImageFromResourceName(form, &image, QString::fromLatin1(name), false, false);
            (starred ? FStarred : FUnstarred) = QPixmap::fromImage(image);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The header sizes column 1 to its contents, so this width of 24 units becomes the star
        // column's width. The height is the same in both columns, 60 at 96 DPI, which the tree's
        // uniform row heights rely on.
        if (index.column() == 1)
            return {FForm->ScaleValue(24), 3 * FForm->ScaleValue(20)};
        return {QStyledItemDelegate::sizeHint(option, index).width(), 3 * FForm->ScaleValue(20)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // With the text emptied, the style paints the background, selection and icon, and the
        // lines of text are drawn by hand below.
        plain.text.clear();
        QStyle *style = plain.widget ? plain.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QRect cell = option.rect;
        if (index.column() == 1) {
            // A starred function shows its star on any row, an unstarred one only on the hot row.
            // The list is flat, so the row number alone identifies the row.
            const bool starred = index.data(StarredRole).toBool();
            if (!starred && FHotRow != index.row())
                return;
            const QPixmap &star = starred ? FStarred : FUnstarred;
            // The star is centred 12 units in from the right edge, and its upper edge lies 12
            // units below the top of the row.
            painter->drawPixmap(cell.right() - FForm->ScaleValue(12) - star.width() / 2,
                                cell.top() + FForm->ScaleValue(12), star);
            return;
        }
        // The style supplies the left edge and width, which leave room for the icon; the vertical
        // position is worked out from the cell. For a cell 60 high, the first line takes 10 to 30
        // and the second 30 to 50.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, plain.widget);
        const int h = cell.height();
        const QRect first(text.left(), cell.top() + h / 6, text.width(), h / 3);
        const QRect second(text.left(), cell.top() + h / 2, text.width(), h / 3);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected row the type and description use the highlight's text colour, because the
        // grey shadow colour is meant for the normal background.
        const QColor shadow = selected ? ink : ColorToQColor(clBtnShadow);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        const QString fullName = index.data(Qt::DisplayRole).toString();
        painter->save();
        painter->setFont(option.font);
        painter->setPen(ink);
        painter->drawText(first, flags, fullName);
        // The offset includes one space after the name and the type is drawn with a leading space
        // of its own, so two spaces separate them.
        const int typeLeft = option.fontMetrics.horizontalAdvance(fullName + QLatin1Char(' '));
        painter->setPen(shadow);
        painter->drawText(first.adjusted(typeLeft, 0, 0, 0), flags,
                          QLatin1Char(' ') + index.data(FunctionTypeRole).toString());
        painter->drawText(second, flags, index.data(DescriptionRole).toString());
        painter->restore();
    }

    int HotRow() const { return FHotRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Follows the row under the mouse, with -1 for empty space or a pointer that has left. The
        // event is not consumed, so clicks and selection go on as usual.
        if (watched == FTree->viewport()) {
            int row = FHotRow;
            if (event->type() == QEvent::MouseMove) {
                const QModelIndex at = FTree->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
                row = at.isValid() ? at.row() : -1;
            } else if (event->type() == QEvent::Leave) {
                row = -1;
            }
            // Repainting only on a change of row avoids a redraw for each mouse move. The whole
            // viewport is updated because the old row loses its star as the new one gains it.
            if (row != FHotRow) {
                FHotRow = row;
                FTree->viewport()->update();
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QTreeWidget *FTree;
    TBaseForm *FForm;
    QPixmap FStarred, FUnstarred;
    // The row under the mouse, or -1 when there is none.
    int FHotRow = -1;
};

// Reads the functions of the copy (the caller holds a read access on it).
QList<TCalculatedFieldFunction> ReadFunctions(TCMChartsDataSourceCustomCalculatedField &copy)
{
    // Copies each function's data into plain values that can be carried to the main thread after
    // the access on the wrappers has ended. Null handles are skipped, so the list may be shorter
    // than the count and its positions need not equal the core library's.
    QList<TCalculatedFieldFunction> functions;
    const qint32 count = copy.AvailableFunctionsCount();
    for (qint32 i = 0; i < count; ++i) {
        TCMChartsDataSourceCustomCalculatedFieldFunction wrapper;
        wrapper.FCCHandle = copy.GetAvailableFunction(i);
        if (!wrapper.FCCHandle)
            continue;
        TCalculatedFieldFunction function;
        function.Handle = wrapper.FCCHandle;
        // The handle is set before the bracket opens, because the access is taken on that object.
        // The bracket is declared after the wrapper and so is released before it.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        wrapper.fetchProperties();
        function.Name = wrapper.FName_Cache;
        function.FullName = wrapper.FullName_Cache;
        function.ParamString = wrapper.ParamString_Cache;
        function.Description = wrapper.Description_Cache;
        function.FunctionType = wrapper.FunctionType_Cache;
        function.IsStarred = wrapper.IsStarred_Cache;
        // Each placeholder is a range object of its own and needs its own read access; its start
        // and length are kept, not its handle.
        for (void *handle : wrapper.FPlaceholders_Cache) {
            TCMRange range;
            range.FCCHandle = handle;
            TCMAccessBracket rangeBracket(range, TCMAccessBracket::Read);
            function.Placeholders.append({range.Location(), range.Length()});
        }
        functions.append(function);
    }
    return functions;
}

} // namespace

TChartsDataSourceCustomCalculatedFieldForm::TChartsDataSourceCustomCalculatedFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomExpressionFieldForm(AOwner)
{
}

TChartsDataSourceCustomCalculatedFieldForm::~TChartsDataSourceCustomCalculatedFieldForm() = default;

void TChartsDataSourceCustomCalculatedFieldForm::FormCreate()
{
    // The order of the steps matters: the pages go into plRightPages and therefore follow
    // CreateRightPanel, and the menus and connections follow the controls they attach to.
    // SetLocalization comes last because it writes to buttons, filters and labels from all of
    // these steps.
    setMinimumSize(ScaleValue(560), ScaleValue(600));
    resize(ScaleValue(940), ScaleValue(800));
    QVBoxLayout *rows = CreateRows();
    CreateNameRow(rows);

    auto *laBody = new QLabel(rsCFBody, this);
    laBody->setContentsMargins(ScaleValue(16), ScaleValue(6), 0, ScaleValue(4));
    rows->addWidget(laBody);

    QSplitter *splitter = CreateBodySplitter(rows);
    // The three buttons are listed for the right panel in the order in which the pages are
    // created: functions, fields, parameters. ShowRightPage(0) below picks the first.
    imInformationFunctions = new QToolButton;
    imInformationFunctions->setObjectName(QStringLiteral("imInformationFunctions"));
    imInformationFields = new QToolButton;
    imInformationFields->setObjectName(QStringLiteral("imInformationFields"));
    imInformationParameters = new QToolButton;
    imInformationParameters->setObjectName(QStringLiteral("imInformationParameters"));
    CreateRightPanel(ScaleValue(240),
                     {{imInformationFunctions, QStringLiteral("INFO_FUNCTION"), QStringLiteral("INFO_FUNCTION_SELECTED")},
                      {imInformationFields, QStringLiteral("INFO_COLUMN"), QStringLiteral("INFO_COLUMN_SELECTED")},
                      {imInformationParameters, QStringLiteral("INFO_PARAMETERS"),
                       QStringLiteral("INFO_PARAMETERS_SELECTED")}});

    CreateFunctionsPage();
    CreateFieldsPage();
    CreateFieldOrderMenu();
    CreateParametersPage(QStringLiteral("FParameterTree"));

    // Extra window width goes to the formula side first; the sizes are the starting split.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({ScaleValue(600), ScaleValue(320)});

    CreatePreviewPanel(rows);
    AddButtonBar(rows, 41);
    ConnectCommonControls();
    ShowRightPage(0);

    // The body menu needs FEEMemo, the function menu needs vtFunctions, and the connections also
    // need vtFields, so these calls cannot move above the creation of the pages.
    CreateBodyMenu();
    CreateFunctionMenu();
    ConnectRightPages();
    SetLocalization();
}

// The functions' page: the group picker and the filter over the function
// list, the picked function's description under it.
void TChartsDataSourceCustomCalculatedFieldForm::CreateFunctionsPage()
{
    // The page becomes a child of plRightPages and is added to it at the end, once its layout is
    // complete.
    plFunctions = new QWidget(plRightPages);
    plFunctions->setObjectName(QStringLiteral("plFunctions"));
    auto *functions = new QVBoxLayout(plFunctions);
    functions->setContentsMargins(0, 0, 0, 0);
    functions->setSpacing(0);
    plFunctionsTop = new QWidget(plFunctions);
    plFunctionsTop->setObjectName(QStringLiteral("plFunctionsTop"));
    plFunctionsTop->setFixedHeight(ScaleValue(41));
    auto *functionsTop = new QHBoxLayout(plFunctionsTop);
    functionsTop->setContentsMargins(ScaleValue(10), ScaleValue(8), ScaleValue(10), ScaleValue(8));
    cbFunctionGroup = new QComboBox(plFunctionsTop);
    cbFunctionGroup->setObjectName(QStringLiteral("cbFunctionGroup"));
    functionsTop->addWidget(cbFunctionGroup);
    beFunctionFilter = new QLineEdit(plFunctions);
    beFunctionFilter->setObjectName(QStringLiteral("beFunctionFilter"));
    beFunctionFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(beFunctionFilter);
    SearchBoxClearButton(beFunctionFilter);
    ClearSearchOnEscape(beFunctionFilter);
    vtFunctions = new QTreeWidget(plFunctions);
    vtFunctions->setObjectName(QStringLiteral("vtFunctions"));
    new TChartsVTreeSmoothScroll(vtFunctions);
    vtFunctions->setColumnCount(2);
    vtFunctions->setHeaderHidden(true);
    vtFunctions->setRootIsDecorated(false);
    // The name column takes the width that is left and the star column follows the delegate's size
    // hint, which keeps the star at the right edge of the list.
    vtFunctions->header()->setStretchLastSection(false);
    vtFunctions->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    vtFunctions->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The tree may measure one row and use its height for all of them. That holds because the
    // delegate gives each row the same height.
    vtFunctions->setUniformRowHeights(true);
    vtFunctions->setIconSize(QSize(ScaleValue(32), ScaleValue(32)));
    vtFunctions->setItemDelegate(new TFunctionRowDelegate(vtFunctions, this));
    vtFunctions->setContextMenuPolicy(Qt::CustomContextMenu);
    SearchOnCtrlF(vtFunctions, beFunctionFilter);
    // A function dragged into the formula is written as its full name,
    // without the placeholders a double click marks.
    DragTextFrom(vtFunctions, [this](const QTreeWidgetItem *item) {
        // The row stores a catalogue index, not its position in the list, since the group shown
        // decides which functions have rows. An index outside the catalogue gives an empty text.
        const int index = item->data(0, FunctionRole).toInt();
        return index >= 0 && index < FCatalogue.Functions().size() ? FCatalogue.Function(index).FullName : QString();
    });
    // The function list over the picked function's description, with a
    // handle between them that continues the description's pane.
    Splitter2 = new QSplitter(Qt::Vertical, plFunctions);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    Splitter2->setHandleWidth(ScaleValue(5));
    Splitter2->addWidget(vtFunctions);
    // Creating the pane with the splitter as its parent makes it the second widget, below the
    // list, without a call to addWidget.
    plFunctionBottom = new QWidget(Splitter2);
    plFunctionBottom->setObjectName(QStringLiteral("plFunctionBottom"));
    auto *bottom = new QVBoxLayout(plFunctionBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    laFunctionInfo = new QLabel(plFunctionBottom);
    laFunctionInfo->setObjectName(QStringLiteral("laFunctionInfo"));
    laFunctionInfo->setWordWrap(true);
    laFunctionInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    laFunctionInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(laFunctionInfo);
    // When the dialog grows, the list takes the extra height and the description keeps its own.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({ScaleValue(300), ScaleValue(200)});
    // Handle 1 is the one in front of the second widget, so it exists only after both widgets are
    // in the splitter.
    TChartsNarrowSplitter::ReplaceSplitter(Splitter2->handle(1), plFunctionBottom);
    functions->addWidget(plFunctionsTop);
    functions->addWidget(beFunctionFilter);
    functions->addWidget(Splitter2, 1);
    plRightPages->addWidget(plFunctions);
}

// The formula editor's menu.
void TChartsDataSourceCustomCalculatedFieldForm::CreateBodyMenu()
{
    // The editor reports its selection length as it changes, and the menu reads the stored value
    // when it opens.
    FEEMemo->OnSelectionChanged = [this](qint64, qint64 length) { FEEMemoSelectionLength = length; };
    PopupBody = new QMenu(this);
    PopupBody->setObjectName(QStringLiteral("PopupBody"));
    // Adds an entry that runs the given function and returns its action, so that the entries whose
    // state varies can be enabled or disabled later.
    const auto bodyAction = [this](const QString &text, const std::function<void()> &run) {
        QAction *action = PopupBody->addAction(text);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    QAction *acUndo = bodyAction(rsFilterUndo, [this] { FEEMemo->Undo(); });
    QAction *acRedo = bodyAction(rsFilterRedo, [this] { FEEMemo->Redo(); });
    PopupBody->addSeparator();
    QAction *acCut = bodyAction(rsFilterCut, [this] { FEEMemo->Cut(); });
    QAction *acCopy = bodyAction(rsAIChatCopy, [this] { FEEMemo->Copy(); });
    QAction *acPaste = bodyAction(rsFilterPaste, [this] { FEEMemo->Paste(); });
    PopupBody->addSeparator();
    bodyAction(rsAIChatSelectAll, [this] { FEEMemo->SelectAll(); });
    // The entries are brought up to date each time the menu is about to open, so nothing has to
    // track the undo history or the clipboard in between. Cut and Copy need a selection of at
    // least one position.
    connect(PopupBody, &QMenu::aboutToShow, this, [this, acUndo, acRedo, acCut, acCopy, acPaste] {
        acUndo->setEnabled(FEEMemo->CanUndo());
        acRedo->setEnabled(FEEMemo->CanRedo());
        acCut->setEnabled(FEEMemoSelectionLength > 0);
        acCopy->setEnabled(FEEMemoSelectionLength > 0);
        acPaste->setEnabled(FEEMemo->CanPaste());
    });
    // Without an editing window the menu is still built but is not attached to a right click.
    if (QWidget *window = FEEMemo->EditingWindow()) {
        window->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(window, &QWidget::customContextMenuRequested, this,
                [this, window](const QPoint &at) { PopupBody->popup(window->mapToGlobal(at)); });
    }
}

// The function list's menu.
void TChartsDataSourceCustomCalculatedFieldForm::CreateFunctionMenu()
{
    // The policy set in CreateFunctionsPage makes the tree emit the request this menu answers. For
    // a scrolling view the position is given in viewport coordinates, so it is mapped from the
    // viewport and not from the tree.
    PopupFunction = new QMenu(this);
    QAction *acUnstarAll = PopupFunction->addAction(rsCFUnstarAll);
    acUnstarAll->setObjectName(QStringLiteral("acUnstarAll"));
    connect(acUnstarAll, &QAction::triggered, this, [this] { acUnstarAllExecute(); });
    connect(vtFunctions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupFunction->popup(vtFunctions->viewport()->mapToGlobal(at)); });
}

// What the function and field lists do when picked, clicked or filtered.
void TChartsDataSourceCustomCalculatedFieldForm::ConnectRightPages()
{
    // Picking another group rebuilds the list, while typing in the filter merely hides and shows
    // the rows already there.
    connect(cbFunctionGroup, &QComboBox::currentIndexChanged, this, [this] { FillFunctionTree(); });
    connect(beFunctionFilter, &QLineEdit::textChanged, this, [this] { ApplyFunctionFilter(); });
    connect(vtFunctions, &QTreeWidget::currentItemChanged, this, [this] { ShowFunctionInfo(); });
    // Column 1 belongs to the star, so a double click there must not write the function into the
    // formula as well.
    connect(vtFunctions, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 1)
            return;
        InsertFunction(item->data(0, FunctionRole).toInt());
    });
    connect(vtFunctions, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 1)
            ToggleStar(item->data(0, FunctionRole).toInt());
    });
    // A row that has no identifier writes nothing. A field has no placeholders, so the caret ends
    // up behind it.
    connect(vtFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString identifier = EditorFieldIdentifier(item);
        if (!identifier.isEmpty())
            InsertAtCaret(identifier.toUtf8(), {});
    });
}

void TChartsDataSourceCustomCalculatedFieldForm::SetLocalization()
{
    // Runs at the end of FormCreate and needs the controls of the base class as well as those
    // created here.
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
    laPreview->setText(rsCFPreview);
    imInformationFunctions->setToolTip(rsCFFunctions);
    imInformationFields->setToolTip(rsCFFields);
    imInformationParameters->setToolTip(rsTourParameters);
    beFunctionFilter->setPlaceholderText(rsPopupSearch);
    beFieldFilter->setPlaceholderText(rsPopupSearch);
}

void TChartsDataSourceCustomCalculatedFieldForm::ApplyTheme()
{
    // The base class paints the shared controls first. Outside the dark theme nothing is added to
    // that.
    TChartsDataSourceCustomExpressionFieldForm::ApplyTheme();
    if (!IsDarkThemeActive())
        return;
    PaintWindowBackground(Splitter2, QColor(64, 64, 64));
    for (QWidget *panel : {plFunctionsTop, plFunctions})
        PaintWindowBackground(panel, QColor(40, 40, 40));
}

void TChartsDataSourceCustomCalculatedFieldForm::FormClose(TCloseAction &Action)
{
    // The height is saved under the same name that PrepareShow loads it with, so the two strings
    // have to stay equal.
    TChartsDataSourceCustomExpressionFieldForm::FormClose(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveControlHeight(this, QStringLiteral("plFunctionBottom"), plFunctionBottom);
}

QString TChartsDataSourceCustomCalculatedFieldForm::FormulaText() const
{
    // The preview and OK both read the formula through this method, so they see the same text.
    return GetEEMemoText(FEEMemo);
}

void TChartsDataSourceCustomCalculatedFieldForm::PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle,
                                                             void *ChartsCustomCalculatedFieldHandle,
                                                             const QString &AppendingField,
                                                             const QStringList &DependingFields)
{
    // Resets the dialog, then loads in two steps: a worker asks the core library for the fields,
    // parameters and working copy, and the main thread fills the controls. The call returns while
    // the worker is still running.
    FAppendingField = AppendingField;
    OfferParameterTabTourHint();
    laPreviewValue->clear();
    // The field order is the workspace's.
    const quint32 sortType = FollowFieldOrder(WorkspaceDesignFormHandle);
    ShowRightPage(0);
    BeginLoad(WorkspaceDesignFormHandle, DataSourceHandle, ChartsCustomCalculatedFieldHandle);
    if (FormSessionInfoSaveLoadManager) {
        FormSessionInfoSaveLoadManager->LoadControlWidth(this, QStringLiteral("plRight"), plRight);
        FormSessionInfoSaveLoadManager->LoadControlHeight(this, QStringLiteral("plFunctionBottom"), plFunctionBottom);
    }

    // The worker receives copies of the arguments, because the references passed in may no longer
    // be valid when it runs.
    const quint32 formID = FormID();
    void *const service = WorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomCalculatedFieldHandle;
    const QString appending = AppendingField;
    const QStringList depending = DependingFields;
    ThreadCenter->StartThread([this, formID, service, dataSource, field, appending, depending, sortType] {
        TCCZelmora *core = CoreFacade;
        const TEditorFieldList fields = ObtainEditorFieldList(service, dataSource, field, sortType);
        // The parameter tree, and the parameters' placeholders offered by
        // the editor's completion before the fields.
        QList<TEEAutoCompleteKeyword> words = ObtainParameterWords(service, formID);
        words << fields.keywords;
        void *copy = nullptr;
        // An existing field is opened for editing and a null one leads to a new field. The
        // depending fields are passed as a pointer that is null when the list is empty. Without a
        // core library the copy stays null, and the name, formula and functions stay empty.
        if (core)
            copy = field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                         : core->chartsWorkspaceFormAddCustomCalculatedField(service, dataSource, appending,
                                                                              depending.isEmpty() ? nullptr
                                                                                                  : &depending);
        QString name, body;
        QList<TCalculatedFieldFunction> functions;
        // The read access covers the name, the formula and the functions, and ends with this
        // block, before the worker turns to the main thread.
        if (copy) {
            TCMChartsDataSourceCustomCalculatedField wrapper;
            wrapper.FCCHandle = copy;
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            name = wrapper.FieldDisplayName();
            body = wrapper.Body();
            functions = ReadFunctions(wrapper);
        }
        // Controls may be touched on the main thread only, and the form ID is tested there before
        // any member is used.
        ThreadCenter->Synchronize([this, formID, service, dataSource, copy, fields, words, name, body, functions] {
            if (!IsFormAlive(formID)) {
                // Nobody will commit or cancel a copy that arrives after
                // the dialog closed.
                DiscardCustomFieldCopy(service, dataSource, copy);
                return;
            }
            // The fields and completion words are filled in even when there is no copy; SetupStep
            // then leaves the name, formula and functions alone.
            FillEditorFieldTree(vtFields, fields);
            OfferEditorWords(fields, words);
            SetupStep(copy, name, body, functions);
        });
    });
}

void TChartsDataSourceCustomCalculatedFieldForm::SetupStep(void *copy, const QString &name, const QString &body,
                                                           const QList<TCalculatedFieldFunction> &functions)
{
    // Runs for a null copy too, so the loading state ends whether or not the core library supplied
    // one.
    FinishLoad(copy);
    if (copy) {
        edName->setText(name);
        FEEMemo->SetText(body.toUtf8());
        // Clearing the history after setting the text keeps Undo from going back to the memo's
        // content before the load.
        FEEMemo->ClearUndo();
        FCatalogue.Assign(functions);
        QList<TEEAutoCompleteKeyword> keywords;
        // Each function becomes a completion word whose inserted text is its full name. The
        // placeholders belong to that full name, as they do in InsertFunction, so the two strings
        // must not be exchanged.
        for (const TCalculatedFieldFunction &function : FCatalogue.Functions()) {
            TEEAutoCompleteKeyword keyword;
            keyword.WordType = FunctionWordType;
            keyword.Name = function.Name.toUtf8();
            keyword.InsertString = function.FullName.toUtf8();
            keyword.SubInfo = function.ParamString.toUtf8();
            keyword.ParentInfo = function.FunctionType.toUtf8();
            keyword.Comment = function.Description.toUtf8();
            keyword.Placeholders = function.Placeholders;
            keywords.append(keyword);
        }
        FEEMemo->AddAutoCompleteKeywords(FunctionKeywordListID, keywords);
        // Emptying and refilling the box changes its current index, and each change would rebuild
        // the tree from a half-filled box. With the signals blocked, the tree is filled once, by
        // the call below.
        cbFunctionGroup->blockSignals(true);
        cbFunctionGroup->clear();
        // The entries follow the order of FCatalogue.Groups(), because the box's index is later
        // used directly as an index into that list. Sorting the box or adding an entry to it would
        // show the wrong functions.
        for (const TCalculatedFieldFunctionCatalogue::TGroup &group : FCatalogue.Groups())
            cbFunctionGroup->addItem(group.Kind == TCalculatedFieldFunctionCatalogue::gkAll       ? rsConnDlgAll
                                     : group.Kind == TCalculatedFieldFunctionCatalogue::gkStarred ? rsCFStarred
                                                                                                   : group.Type);
        cbFunctionGroup->setCurrentIndex(0);
        cbFunctionGroup->blockSignals(false);
        FillFunctionTree();
    }
    // The direct call below shows the value of a loaded formula without waiting for the first
    // edit.
    PreviewOnTyping();
    UpdatePreview();
    setWindowTitle(FCustomFieldHandle ? rsDSDEditCalculatedField : rsDSDNewCalculatedField);
    // Focus is set only if the name box can take it. Selecting the whole name lets the user
    // replace it by typing.
    if (edName->isEnabled() && edName->isVisible()) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TChartsDataSourceCustomCalculatedFieldForm::FillFunctionTree()
{
    // Rebuilds the list from the chosen group. The list and description are emptied first, so an
    // index of -1 or one beyond the groups leaves both blank.
    vtFunctions->clear();
    laFunctionInfo->clear();
    const QList<TCalculatedFieldFunctionCatalogue::TGroup> groups = FCatalogue.Groups();
    const int index = cbFunctionGroup->currentIndex();
    if (index < 0 || index >= groups.size())
        return;
    // The members are indexes into the whole catalogue. Each is stored in its row, so later clicks
    // find the function whatever the group or filter.
    for (int member : FCatalogue.Members(groups.at(index))) {
        const TCalculatedFieldFunction &function = FCatalogue.Function(member);
        auto *item = new QTreeWidgetItem(vtFunctions);
        item->setText(0, function.FullName);
        item->setIcon(0, CollectionIcon(ImageCollection32x32(), FunctionImageIndex));
        item->setData(0, FunctionTypeRole, function.FunctionType);
        // The row has space for one line, so it gets the description up to the first line break,
        // while the tooltip keeps the full text: "Adds.\nTakes two numbers." shows "Adds." in the
        // row.
        item->setData(0, DescriptionRole, function.Description.section(QLatin1Char('\n'), 0, 0));
        item->setToolTip(0, function.Description);
        item->setData(1, StarredRole, function.IsStarred);
        item->setData(0, FunctionRole, member);
    }
    // The filter runs before the selection is made, so the first visible row is picked and not one
    // that is about to be hidden. If all rows are hidden, none is selected.
    ApplyFunctionFilter();
    for (int row = 0; row < vtFunctions->topLevelItemCount(); ++row)
        if (!vtFunctions->topLevelItem(row)->isHidden()) {
            vtFunctions->setCurrentItem(vtFunctions->topLevelItem(row));
            break;
        }
}

void TChartsDataSourceCustomCalculatedFieldForm::ApplyFunctionFilter()
{
    // Rows are hidden, not removed, so changing the filter back brings them up again with their
    // stars and indexes intact.
    const QString filter = beFunctionFilter->text();
    for (int row = 0; row < vtFunctions->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = vtFunctions->topLevelItem(row);
        item->setHidden(
            !TCalculatedFieldFunctionCatalogue::Matches(FCatalogue.Function(item->data(0, FunctionRole).toInt()),
                                                        filter));
    }
    // A function the filter hides is no longer the picked one: its
    // description goes with it.
    if (QTreeWidgetItem *current = vtFunctions->currentItem(); current && current->isHidden()) {
        // Clearing the selection and the current item together leaves no hidden row picked.
        // ShowFunctionInfo then finds no current item and empties the description. Another row is
        // not picked here.
        vtFunctions->clearSelection();
        vtFunctions->setCurrentItem(nullptr);
        ShowFunctionInfo();
    }
}

void TChartsDataSourceCustomCalculatedFieldForm::ShowFunctionInfo()
{
    // No current item is a normal state, reached when the list is empty or the filter hides the
    // picked row.
    QTreeWidgetItem *item = vtFunctions->currentItem();
    if (!item) {
        laFunctionInfo->clear();
        return;
    }
    const TCalculatedFieldFunction &function = FCatalogue.Function(item->data(0, FunctionRole).toInt());
    laFunctionInfo->setText(function.FullName + QStringLiteral("\n\n") + function.Description);
}

void TChartsDataSourceCustomCalculatedFieldForm::InsertAtCaret(const QByteArray &text,
                                                               const QList<TEEPlaceholder> &placeholders)
{
    // The position is read before inserting, because it is the base for the caret afterwards.
    const qint64 position = FEEMemo->GetCurrentPosition();
    FEEMemo->InsertSnippet(text, placeholders, position, true);
    // Positions count UTF-8 bytes, so the caret moves by the byte length: inserting "größe" at 10
    // puts it at 17, since those 5 letters take 7 bytes. With placeholders the caret is left where
    // InsertSnippet put it.
    if (placeholders.isEmpty())
        FEEMemo->SetCurrentPosition(position + text.size());
    // The insertion usually starts from a click in a list, so the keyboard is given back to the
    // editor and typing continues there.
    FEEMemo->setFocus();
}

void TChartsDataSourceCustomCalculatedFieldForm::InsertFunction(int index)
{
    if (index < 0 || index >= FCatalogue.Functions().size())
        return;
    const TCalculatedFieldFunction &function = FCatalogue.Function(index);
    // The placeholder positions refer to the full name as UTF-8, so the two are passed on
    // together.
    InsertAtCaret(function.FullName.toUtf8(), function.Placeholders);
}

void TChartsDataSourceCustomCalculatedFieldForm::ToggleStar(int index)
{
    if (index < 0 || index >= FCatalogue.Functions().size())
        return;
    // The name and the new state are copied out of this reference before use: the worker runs
    // later, and SetStarred changes the entry the reference points to.
    const TCalculatedFieldFunction &function = FCatalogue.Function(index);
    const bool star = !function.IsStarred;
    const QString fullName = function.FullName;
    void *const service = FWorkspaceDesignFormHandle;
    // The core library is told by full name, as the index has a meaning only in this dialog. The
    // catalogue and the row change at once, without waiting for the answer.
    ThreadCenter->StartThread([service, fullName, star] {
        if (TCCZelmora *core = CoreFacade)
            core->chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(service, fullName, star);
    });
    FCatalogue.SetStarred(index, star);
    // value() returns a default group for an index of -1, so an empty box does not read outside
    // the list.
    const bool showingStarred =
        FCatalogue.Groups().value(cbFunctionGroup->currentIndex()).Kind == TCalculatedFieldFunctionCatalogue::gkStarred;
    for (int row = 0; row < vtFunctions->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = vtFunctions->topLevelItem(row);
        if (item->data(0, FunctionRole).toInt() != index)
            continue;
        // Outside the starred group the function keeps its row and just its star changes. A
        // function has one row at most, so the search ends here.
        if (!showingStarred) {
            item->setData(1, StarredRole, star);
            break;
        }
        // Leaving the starred list: its neighbour takes the selection.
        const int next = TCalculatedFieldFunctionCatalogue::NeighbourAfterRemoval(row, vtFunctions->topLevelItemCount());
        // The neighbour is selected while the old row is still in the list, so next counts rows
        // before the removal. The change of current item also brings up the neighbour's
        // description.
        if (next >= 0)
            vtFunctions->setCurrentItem(vtFunctions->topLevelItem(next));
        // Taking the item out of the tree hands over its ownership, so it is deleted here. The
        // loop must end afterwards, because the item is gone and the rows below have moved up.
        delete vtFunctions->takeTopLevelItem(row);
        break;
    }
}

void TChartsDataSourceCustomCalculatedFieldForm::acUnstarAllExecute()
{
    // With no starred function there is nothing to send to the core library.
    if (!FCatalogue.HasStarred())
        return;
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    // Unlike ToggleStar, this waits for the core library: if it refuses or is absent, the
    // catalogue and the rows stay as they are.
    ThreadCenter->StartThread([this, formID, service] {
        TCCZelmora *core = CoreFacade;
        if (!core || !core->chartsWorkspaceFormUnstarAllCustomCalculatedFieldFunctions(service))
            return;
        ThreadCenter->Synchronize([this, formID] {
            if (!IsFormAlive(formID))
                return;
            // The catalogue is cleared before the list, since FillFunctionTree reads the stars
            // from it.
            FCatalogue.UnstarAll();
            // The starred list empties; any other list keeps its rows, its
            // scroll position and its selection, and only drops the stars.
            if (FCatalogue.Groups().value(cbFunctionGroup->currentIndex()).Kind ==
                TCalculatedFieldFunctionCatalogue::gkStarred) {
                FillFunctionTree();
                return;
            }
            for (int row = 0; row < vtFunctions->topLevelItemCount(); ++row)
                vtFunctions->topLevelItem(row)->setData(1, StarredRole, false);
        });
    });
}

void TChartsDataSourceCustomCalculatedFieldForm::UpdatePreview()
{
    // Stops a preview that is still waiting on the timer, as this run already takes the newest
    // text.
    Timer1->stop();
    // The count goes up before the tests below, so it includes runs that stop early for lack of a
    // copy or because of an open placeholder.
    ++FPreviewRuns;
    const QString text = FormulaText();
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    void *const dataSource = FDataSourceHandle;
    void *const copy = FNewCustomFieldHandle;
    // Until a working copy has been loaded there is nothing to write the formula into, so the
    // preview stays as it is.
    if (!copy)
        return;
    // A function inserted a moment ago still holds its placeholders: the
    // formula reads them as names it does not know, so the preview asks
    // for the first of them instead of giving that reading.
    QList<TEEPlaceholder> unfilled;
    FEEMemo->GetPlaceholders(unfilled);
    if (!unfilled.isEmpty()) {
        const TEEPlaceholder &first = unfilled.first();
        // Placeholder positions are byte positions, so the name is cut from the UTF-8 form and
        // converted back. In "é + x" the x is character 4 but byte 5, and cutting the QString at 5
        // would miss it.
        const QString name = QString::fromUtf8(text.toUtf8().mid(first.StartPos, first.Length));
        ShowPreview(QString(), QString(rsCFFillInPlaceholder).replace(QStringLiteral("%s"), name));
        return;
    }
    // Each preview writes the formula into the working copy, while the display name is left for
    // OK. The text is captured by value so that the step does not read the memo again.
    VerifyCustomFieldCopy<TCMChartsDataSourceCustomCalculatedField>(
        formID, service, dataSource, copy,
        [text](TCMChartsDataSourceCustomCalculatedField &wrapper) { wrapper.setBody(text); },
        [this](const QString &value, const QString &error) { ShowPreview(value, error); });
}

void TChartsDataSourceCustomCalculatedFieldForm::btOKClick()
{
    // Name and formula are read from the controls here, on the main thread; the step passed on
    // holds plain values and does not refer to the dialog.
    const QString name = edName->text();
    const QString body = FormulaText();
    void *const copy = FNewCustomFieldHandle;
    CommitEditCopy([copy, name, body] {
        TCMChartsDataSourceCustomCalculatedField wrapper;
        wrapper.FCCHandle = copy;
        // Writing needs ReadWrite access, where the load needed Read. The bracket covers both
        // setters, so name and formula change under one access.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        wrapper.setFieldDisplayName(name);
        // The formula is written again even though previews did so, because the last edit may not
        // have been previewed yet.
        wrapper.setBody(body);
    });
}
