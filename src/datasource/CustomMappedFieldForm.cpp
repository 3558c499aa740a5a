/*
 * Edits a custom field that maps source values to new ones by a list of rules. PrepareShow starts
 * the load, and LoadStep puts the working copy's settings into the controls and its rules into
 * FRules. From then on FRules holds the rules and the grid mirrors them: an edit is taken into
 * FRules and shown again through ShowRow or ShowRules, while FShowingRules keeps the grid's own
 * change signals out. Sample values for the pick lists come from a worker thread. The rules reach
 * the working copy only when btOKClick writes them all and commits.
 */
#include "CustomMappedFieldForm.h"

#include "CCZelmora.h"
#include "DBGrid.h"
#include "DarkTheme.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "Localization.h"
#include "MappedFieldAddRuleForm.h"
#include "MappedFieldSourceValuesPopup.h"
#include "RulePickDelegate.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Localization;
using namespace libkorInterface;

namespace {

// These numbers also index the texts in ShowRow and the names in RuleColumnKeys, so all three must
// keep the same order.
enum RuleColumn { MappingMethodColumn, SourceValuesColumn, MappedValueColumn };

// True for the kinds whose source values are edited in the popup, a set and a range. A single
// value is typed straight into its cell.
bool ownsList(qint32 method)
{
    return method == ChartsDataSourceCustomFieldMappingMethodSet || method == ChartsDataSourceCustomFieldMappingMethodRange;
}

} // namespace

TChartsDataSourceCustomMappedFieldForm::TChartsDataSourceCustomMappedFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

void TChartsDataSourceCustomMappedFieldForm::FormCreate()
{
    // The order matters: the panels create the widgets that the connections and SetLocalization
    // use, and SetLocalization also measures the captions it has just set.
    setMinimumSize(ScaleValue(560), ScaleValue(440));
    resize(ScaleValue(640), ScaleValue(520));
    QVBoxLayout *rows = CreateRows();
    BuildTopPanel(rows);
    BuildMainPanel(rows);
    AddButtonBar(rows);

    // The activated signal comes only from a choice by the user, so filling the picker in LoadStep
    // does not write a source field back into the copy.
    connect(cbSourceFieldName, &QComboBox::activated, this, [this] { cbSourceFieldNameChange(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    SetLocalization();
}

// The target name and the source field, with the source field's warning.
void TChartsDataSourceCustomMappedFieldForm::BuildTopPanel(QVBoxLayout *rows)
{
    plTop = new QWidget(this);
    auto *top = new QGridLayout(plTop);
    top->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(16), ScaleValue(6));
    top->setColumnMinimumWidth(0, ScaleValue(144));
    laName = new QLabel(plTop);
    edName = new QLineEdit(plTop);
    edName->setObjectName(QStringLiteral("edName"));
    laSourceFieldName = new QLabel(plTop);
    cbSourceFieldName = new QComboBox(plTop);
    cbSourceFieldName->setObjectName(QStringLiteral("cbSourceFieldName"));
    imError = MakeErrorImage(plTop);
    imError->setObjectName(QStringLiteral("imError"));
    top->addWidget(laName, 0, 0);
    top->addWidget(edName, 0, 1);
    top->addWidget(laSourceFieldName, 1, 0);
    top->addWidget(cbSourceFieldName, 1, 1);
    top->addWidget(imError, 1, 2);
    top->setColumnStretch(1, 1);
    rows->addWidget(plTop);
}

// The rules with their commands over them and, under them, what becomes of
// the other values.
void TChartsDataSourceCustomMappedFieldForm::BuildMainPanel(QVBoxLayout *rows)
{
    plMain = new QWidget(this);
    auto *main = new QVBoxLayout(plMain);
    main->setContentsMargins(ScaleValue(16), ScaleValue(6), ScaleValue(16), ScaleValue(12));
    BuildRulesToolBar(main);
    BuildRulesGrid(main);
    BuildOtherValueChoices(main);
    // Called by hand because the first radio button is checked before the toggled signals are
    // connected; without it the new-value box would start enabled.
    UpdateOtherValues();
    rows->addWidget(plMain, 1);
}

// Adding rules (of one of the three kinds) and deleting them.
void TChartsDataSourceCustomMappedFieldForm::BuildRulesToolBar(QVBoxLayout *main)
{
    auto *toolBar = new QHBoxLayout;
    btAdd = new QToolButton(plMain);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    // The button has two parts: the button itself adds an empty rule to fill in within the grid,
    // and its arrow opens the menu, whose entries ask for a whole rule first.
    btAdd->setPopupMode(QToolButton::MenuButtonPopup);
    auto *PopupAdd = new QMenu(btAdd);
    acAddOneToOneValues = PopupAdd->addAction(QString(), this, [this] {
        AddRulesExecute(ChartsDataSourceCustomFieldMappingMethodSingle);
    });
    acAddManyToOneValues = PopupAdd->addAction(QString(), this, [this] {
        AddRulesExecute(ChartsDataSourceCustomFieldMappingMethodSet);
    });
    acAddRangeValues = PopupAdd->addAction(QString(), this, [this] {
        AddRulesExecute(ChartsDataSourceCustomFieldMappingMethodRange);
    });
    btAdd->setMenu(PopupAdd);
    connect(btAdd, &QToolButton::clicked, this, [this] { acAddExecute(); });
    btDelete = new QToolButton(plMain);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    connect(btDelete, &QToolButton::clicked, this, [this] { acDeleteExecute(); });
    toolBar->addWidget(btAdd);
    toolBar->addWidget(btDelete);
    toolBar->addStretch(1);
    main->addLayout(toolBar);
}

// The grid in a 1-pixel frame, drawn in the dark theme.
void TChartsDataSourceCustomMappedFieldForm::BuildRulesGrid(QVBoxLayout *main)
{
    plRules = new QWidget(plMain);
    plRules->setObjectName(QStringLiteral("plRules"));
    auto *rules = new QVBoxLayout(plRules);
    rules->setContentsMargins(0, 0, 0, 0);
    ngRules = new QTableWidget(0, 3, plRules);
    ngRules->setObjectName(QStringLiteral("ngRules"));
    ngRules->setSelectionBehavior(QAbstractItemView::SelectItems);
    ngRules->setSelectionMode(QAbstractItemView::SingleSelection);
    ngRules->setColumnWidth(MappingMethodColumn, ScaleValue(118));
    ngRules->setColumnWidth(SourceValuesColumn, ScaleValue(262));
    ngRules->horizontalHeader()->setStretchLastSection(true);
    SetOneTextLineRows(ngRules, ScaleValue(4));
    // In the source values column these triggers work only for a single value, since ShowRow takes
    // the editable flag from the cells of sets and ranges.
    ngRules->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    ngRules->setItemDelegateForColumn(MappingMethodColumn, new TRulePickDelegate(ngRules, [] {
        return QStringList{TMappedFieldRules::MethodText(ChartsDataSourceCustomFieldMappingMethodSingle),
                           TMappedFieldRules::MethodText(ChartsDataSourceCustomFieldMappingMethodSet),
                           TMappedFieldRules::MethodText(ChartsDataSourceCustomFieldMappingMethodRange)};
    }, false));
    // The function reads the member when it is called, so samples fetched after the grid was built
    // are found without replacing the delegate.
    const auto samples = [this] { return FSourceValuesPickList; };
    ngRules->setItemDelegateForColumn(SourceValuesColumn, new TRulePickDelegate(ngRules, samples, true));
    ngRules->setItemDelegateForColumn(MappedValueColumn, new TRulePickDelegate(ngRules, [this] {
        return FMappedValuePickList;
    }, true));
    // This signal also comes when the code itself sets a cell's text, which is what FShowingRules
    // is there to filter out.
    connect(ngRules, &QTableWidget::cellChanged, this, [this](int row, int column) { ngRulesItemChanged(row, column); });
    // Connected for rules of all kinds: ngRulesEditButtonClick returns at once for a single value,
    // whose cell then opens its normal editor.
    connect(ngRules, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == SourceValuesColumn)
            ngRulesEditButtonClick();
    });
    // The filter sees a key before the table does, which lets Enter and F2 open the popup instead.
    ngRules->installEventFilter(this);
    // The "..." of a set's or a range's source values, over the right end of
    // the current cell; it opens the popup as a double-click does.
    btSourceValuesEdit = new QToolButton(ngRules->viewport());
    btSourceValuesEdit->setObjectName(QStringLiteral("btSourceValuesEdit"));
    btSourceValuesEdit->setText(QStringLiteral("..."));
    // Without focus of its own, the button leaves the keyboard with the grid when it is clicked.
    btSourceValuesEdit->setFocusPolicy(Qt::NoFocus);
    btSourceValuesEdit->hide();
    connect(btSourceValuesEdit, &QToolButton::clicked, this, [this] { ngRulesEditButtonClick(); });
    connect(ngRules, &QTableWidget::currentCellChanged, this, [this] { PlaceSourceValuesButton(); });
    // A resized column or row moves or reshapes the current cell, and the button has to follow it.
    for (QHeaderView *header : {ngRules->horizontalHeader(), ngRules->verticalHeader()})
        connect(header, &QHeaderView::sectionResized, this, [this] { PlaceSourceValuesButton(); });
    rules->addWidget(ngRules);
    main->addWidget(plRules, 1);
}

// Whether values compare case-sensitively, and what becomes of a value no
// rule maps.
void TChartsDataSourceCustomMappedFieldForm::BuildOtherValueChoices(QVBoxLayout *main)
{
    ckCaseSensitiveCompare = new QCheckBox(plMain);
    main->addWidget(ckCaseSensitiveCompare);
    auto *other = new QHBoxLayout;
    laOtherValue = new QLabel(plMain);
    rbKeepSourceValue = new QRadioButton(plMain);
    rbNewValue = new QRadioButton(plMain);
    edNewValue = new QLineEdit(plMain);
    edNewValue->setObjectName(QStringLiteral("edNewValue"));
    rbSetToNull = new QRadioButton(plMain);
    rbKeepSourceValue->setChecked(true);
    other->addWidget(laOtherValue);
    other->addWidget(rbKeepSourceValue);
    // The new value's edit keeps its own gap to its choice.
    auto *newValue = new QHBoxLayout;
    newValue->setSpacing(ScaleValue(15));
    newValue->addWidget(rbNewValue);
    newValue->addWidget(edNewValue, 1);
    other->addLayout(newValue, 1);
    other->addWidget(rbSetToNull);
    main->addLayout(other);
    // A change of choice toggles two buttons, the one left and the one chosen, so the slot runs
    // twice. That does no harm, as it only reads the present state.
    for (QRadioButton *choice : {rbKeepSourceValue, rbNewValue, rbSetToNull})
        connect(choice, &QRadioButton::toggled, this, [this] { UpdateOtherValues(); });
}

void TChartsDataSourceCustomMappedFieldForm::ApplyTheme()
{
    TChartsDataSourceCustomFieldForm::ApplyTheme();
    ApplyButtonBarTheme();
    if (!IsDarkThemeActive())
        return;
    // The grid has no border of its own: the frame's grey shows around it.
    plRules->layout()->setContentsMargins(1, 1, 1, 1);
    ngRules->setFrameShape(QFrame::NoFrame);
    PaintWindowBackground(plRules, QColor(112, 112, 112));
}

void TChartsDataSourceCustomMappedFieldForm::SetLocalization()
{
    const QString colon = QStringLiteral(":");
    laName->setText(rsCFTargetFieldName + colon);
    laSourceFieldName->setText(rsCFSourceFieldName + colon);
    laOtherValue->setText(rsMFOtherValues + colon);
    rbKeepSourceValue->setText(rsMFKeepSourceValue);
    rbNewValue->setText(rsMFNewValue);
    rbSetToNull->setText(rsMFSetToNull);
    // The three choices line up at one width, the widest caption's.
    int choiceWidth = 0;
    // Captions 90, 60 and 75 pixels wide give 110, 80 and 95 at a scale of one, so each choice
    // becomes 110 pixels wide.
    for (QRadioButton *choice : {rbKeepSourceValue, rbNewValue, rbSetToNull})
        choiceWidth = qMax(choiceWidth, ScaleValue(20) + choice->fontMetrics().horizontalAdvance(choice->text()));
    for (QRadioButton *choice : {rbKeepSourceValue, rbNewValue, rbSetToNull})
        choice->setFixedWidth(choiceWidth);
    ckCaseSensitiveCompare->setText(rsMFCaseSensitive);
    btAdd->setText(rsMFAdd);
    btDelete->setText(rsMFRemove);
    const QString dots = QStringLiteral("...");
    acAddOneToOneValues->setText(rsMFAddOneToOneValues + dots);
    acAddManyToOneValues->setText(rsMFAddManyToOneValues + dots);
    acAddRangeValues->setText(rsMFAddRangeValues + dots);
    ngRules->setHorizontalHeaderLabels({rsMFMappingMethod, rsMFSourceValues, rsMFMappedValue});
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
}

void TChartsDataSourceCustomMappedFieldForm::PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle,
                                                         void *ChartsCustomMappedFieldHandle,
                                                         const QString &DependingField, bool IsBroken)
{
    // Set before the load starts, because LoadStep reads it to decide how the source field is
    // shown.
    FIsBroken = IsBroken;
    FOrigSourceFieldName.clear();
    setWindowTitle(ChartsCustomMappedFieldHandle ? rsDSDEditMappedField : rsDSDNewMappedField);
    // Needs the controls that FormCreate builds, since it disables them at once. They stay
    // disabled until LoadStep calls FinishLoad.
    BeginLoad(WorkspaceDesignFormHandle, DataSourceHandle, ChartsCustomMappedFieldHandle);
    LoadColumnWidths();

    void *const service = WorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomMappedFieldHandle;
    const QString depending = DependingField;
    // The worker fills these lists and the main thread reads them afterwards. Sharing them keeps
    // them alive for both functions, and no lock is needed because the step runs only after the
    // load has returned.
    auto names = std::make_shared<QStringList>();
    auto types = std::make_shared<QList<qint32>>();
    StartLoad(
        [=]() -> void * {
            TCCZelmora *core = CoreFacade;
            // Three cases: no core library gives null, an existing field gives a copy for editing,
            // and no field gives a new mapped field that starts from the depending field.
            // ObtainSourceFields accepts the null and leaves the lists empty.
            void *copy = !core ? nullptr
                         : field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                                 : core->chartsWorkspaceFormAddCustomMappedField(service, dataSource, depending);
            ObtainSourceFields(service, dataSource, copy, field, *names, *types);
            return copy;
        },
        [this, names, types](void *copy) { LoadStep(copy, *names, *types); });
}

void TChartsDataSourceCustomMappedFieldForm::LoadStep(void *copy, const QStringList &names,
                                                      const QList<qint32> &types)
{
    // Comes first because the rest relies on it: UpdateSourcePickList reads the handle it stores,
    // and the name box must be enabled again before it can take the focus.
    FinishLoad(copy);
    if (copy) {
        TCMChartsDataSourceCustomMappedField field;
        field.FCCHandle = copy;
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        edName->setText(field.FieldDisplayName());
        FOrigSourceFieldName = field.SrcFieldFullDisplayName();
        FillFieldCombo(cbSourceFieldName, names, FOrigSourceFieldName, FIsBroken, field.ErrorMsg(), imError, types);
        imError->setVisible(BrokenFieldChosen(cbSourceFieldName, FIsBroken));
        // A broken field, or none selected, has no known type, so the default type stands in.
        // Otherwise the type is the item data that FillFieldCombo stored.
        FSourceFieldType = FIsBroken || cbSourceFieldName->currentIndex() < 0
                               ? qint32(ChartsFieldTypeDefault)
                               : cbSourceFieldName->currentData().toInt();
        QList<TMappedFieldRule> rules;
        const qint32 count = field.RulesCount();
        for (qint32 i = 0; i < count; ++i) {
            TCMChartsDataSourceCustomMappedFieldRule wrapper;
            wrapper.FCCHandle = field.GetRule(i);
            // Each rule is an object with a handle of its own and gets its own bracket, inside the
            // one held on the field.
            TCMAccessBracket ruleBracket(wrapper, TCMAccessBracket::Read);
            TMappedFieldRule rule;
            rule.method = wrapper.MappingMethod();
            for (qint32 v = 0; v < wrapper.SourceValuesCount(); ++v)
                rule.values << wrapper.GetSourceValue(v);
            rule.includeLower = wrapper.IncludeLowerBound();
            rule.includeUpper = wrapper.IncludeUpperBound();
            rule.mapped = wrapper.MappedValue();
            rules << rule;
        }
        FRules.Load(rules);
        ShowRules();
        ckCaseSensitiveCompare->setChecked(field.CaseSensitiveCompare());
        // Turns two flags into three choices: no custom default keeps the source value, a custom
        // default marked null sets null, and any other custom default is the new value. btOKClick
        // does the reverse.
        if (!field.UseCustomDefaultValue())
            rbKeepSourceValue->setChecked(true);
        else if (field.IsCustomDefaultValueNull())
            rbSetToNull->setChecked(true);
        else {
            rbNewValue->setChecked(true);
            edNewValue->setText(field.CustomDefaultValue());
        }
        UpdateOtherValues();
    }
    // Placed after the block above so that the read bracket on the copy is released before a
    // worker starts to use the same copy. A broken field has no samples to ask for.
    if (copy && !FIsBroken)
        UpdateSourcePickList(FOrigSourceFieldName);
    // Repeats what FormShow does, because the name box is disabled while the copy is loading.
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

// ---- Rules ---------------------------------------------------------------------------------------------

void TChartsDataSourceCustomMappedFieldForm::ShowRules()
{
    // Raised for the whole refill, or each cell written below would come back through
    // ngRulesItemChanged as an edit by the user.
    FShowingRules = true;
    ngRules->setRowCount(int(FRules.Count()));
    for (int row = 0; row < FRules.Count(); ++row)
        ShowRow(row);
    FShowingRules = false;
    PlaceSourceValuesButton();
}

void TChartsDataSourceCustomMappedFieldForm::ShowRow(int row)
{
    // The former value is put back at the end instead of false: when ShowRules calls this for row
    // 0, the guard must still stand for row 1 and the rest.
    const bool wasShowing = std::exchange(FShowingRules, true);
    const TMappedFieldRule &rule = FRules.At(row);
    const QStringList texts = {TMappedFieldRules::MethodText(rule.method), TMappedFieldRules::SourceValuesText(rule),
                               rule.mapped};
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *item = ngRules->item(row, column);
        // Rows added by setRowCount have no items yet; existing rows keep theirs and only get new
        // text and flags.
        if (!item) {
            item = new QTableWidgetItem;
            ngRules->setItem(row, column, item);
        }
        item->setText(texts.at(column));
        // A set or a range is edited in its popup, not typed.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        if (column == SourceValuesColumn && ownsList(rule.method))
            flags &= ~Qt::ItemIsEditable;
        // Changing the flags also sends cellChanged, so this has to happen while the guard is up.
        item->setFlags(flags);
    }
    FShowingRules = wasShowing;
    PlaceSourceValuesButton();
}

void TChartsDataSourceCustomMappedFieldForm::PlaceSourceValuesButton()
{
    const int row = ngRules->currentRow();
    // The row can be -1 with no current cell, or past the end of FRules for a moment, when a rule
    // has been removed but the grid still has its row.
    if (ngRules->currentColumn() != SourceValuesColumn || row < 0 || row >= FRules.Count() ||
        !ownsList(FRules.At(row).method)) {
        btSourceValuesEdit->hide();
        return;
    }
    const QRect cell = ngRules->visualRect(ngRules->model()->index(row, SourceValuesColumn));
    const int side = cell.height();
    // A square at the cell's right end. For a cell from x 118, 262 wide and 24 high, right() is
    // 379, so the button starts at 356 and covers 356 to 379. The button is a child of the
    // viewport, so the cell's coordinates fit as they are.
    btSourceValuesEdit->setGeometry(cell.right() + 1 - side, cell.top(), side, side);
    btSourceValuesEdit->show();
    btSourceValuesEdit->raise();
}

void TChartsDataSourceCustomMappedFieldForm::ngRulesItemChanged(int row, int column)
{
    // Changes made by ShowRow and ShowRules end here; only edits made in a cell go further.
    if (FShowingRules || row < 0 || row >= FRules.Count())
        return;
    TMappedFieldRule rule = FRules.At(row);
    const QString text = ngRules->item(row, column)->text();
    switch (column) {
    case MappingMethodColumn:
        // The list stays; only its reading follows the kind.
        rule.method = TCMChartsDataSourceCustomFieldMappingMethod(TMappedFieldRules::MethodOfText(text));
        break;
    case SourceValuesColumn:
        // For a set or a range the cell shows a text made from the whole list, which must not
        // replace the list as if it were one value.
        if (rule.method == ChartsDataSourceCustomFieldMappingMethodSingle)
            rule.values = {text};
        break;
    default:
        rule.mapped = text;
        // A value mapped from nothing typed maps the empty text.
        if (rule.method == ChartsDataSourceCustomFieldMappingMethodSingle && rule.values.isEmpty() &&
            !text.isEmpty())
            rule.values = {QString()};
        break;
    }
    FRules.Update(row, rule);
    // The whole row is shown again because a new method changes how the source values read and
    // whether their cell can be typed in.
    ShowRow(row);
}

void TChartsDataSourceCustomMappedFieldForm::acAddExecute()
{
    const qsizetype row = FRules.Append();
    // The grid has to get its new row before that row can be made current.
    ShowRules();
    ngRules->setCurrentCell(int(row), MappingMethodColumn);
    ngRules->setFocus();
}

void TChartsDataSourceCustomMappedFieldForm::acDeleteExecute()
{
    const int row = ngRules->currentRow();
    if (row >= 0 && row < FRules.Count()) {
        FRules.Remove(row);
        // The rules below the removed one move up by one, so all rows are filled again, not just
        // one.
        ShowRules();
    }
    ngRules->setFocus();
}

void TChartsDataSourceCustomMappedFieldForm::AddRulesExecute(qint32 method)
{
    TMappedFieldRule rule;
    rule.method = TCMChartsDataSourceCustomFieldMappingMethod(method);
    bool answered = false;
    // When AskAddRule is set it answers in place of the dialog: it fills the rule and returns
    // whether to add it.
    if (AskAddRule) {
        answered = AskAddRule(method, rule);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        auto *dialog = TBaseForm::Create<TChartsDataSourceCustomMappedFieldAddRuleForm>(this);
        dialog->FormSessionInfoSaveLoadManager = FormSessionInfoSaveLoadManager;
        dialog->PrepareShow(method, FSourceFieldType, FSourceValuesPickList);
        // The wait cursor covers only the preparation and must be gone before the dialog waits for
        // the user.
        QGuiApplication::restoreOverrideCursor();
        if (dialog->ShowModal() == mrOk) {
            answered = true;
            // The answers are copied out here because the dialog is deleted below. After a cancel
            // they are not read and no rule is added.
            rule.values = dialog->SourceValues();
            rule.includeLower = dialog->IncludeLowerBound();
            rule.includeUpper = dialog->IncludeUpperBound();
            rule.mapped = dialog->MappedValue();
        }
        delete dialog;
    }
    if (!answered)
        return;
    // AskAddRule gets the rule by reference and could have changed its method, so the requested
    // one is set again.
    rule.method = TCMChartsDataSourceCustomFieldMappingMethod(method);
    // With A and B ticked and X as the mapped value, this branch adds two rules, A to X and B to
    // X, while a set adds one rule with both values. With nothing ticked this branch adds no rule.
    if (method == ChartsDataSourceCustomFieldMappingMethodSingle) {
        // One rule per ticked value, all with the same mapped value.
        for (const QString &value : std::as_const(rule.values)) {
            TMappedFieldRule one = rule;
            one.values = {value};
            FRules.AppendRule(one);
        }
    } else {
        FRules.AppendRule(rule);
    }
    ShowRules();
    ngRules->setFocus();
}

void TChartsDataSourceCustomMappedFieldForm::ngRulesEditButtonClick()
{
    const int row = ngRules->currentRow();
    // The button, a double-click and the keyboard all lead here, so the check is made here for all
    // of them; a single value has no popup.
    if (row < 0 || row >= FRules.Count() || !ownsList(FRules.At(row).method))
        return;
    const TMappedFieldRule &rule = FRules.At(row);
    const QRect cell = ngRules->visualRect(ngRules->model()->index(row, SourceValuesColumn));
    // One pixel below the cell's last row, in screen coordinates, so that the popup opens directly
    // under the cell.
    const QPoint at = ngRules->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
    auto *popup = TBaseForm::Create<TChartsDataSourceCustomMappedFieldEditSourceValuesPopupForm>(this);
    popup->FormSessionInfoSaveLoadManager = FormSessionInfoSaveLoadManager;
    // The popup gives its result through this callback, which passes it to EditSourceValues.
    popup->OnEditSourceValuesEvent = [this](qint32 method, const QStringList &values, bool lower, bool upper) {
        EditSourceValues(method, values, lower, upper);
    };
    // A range keeps its lower bound at index 0 and its upper bound at index 1. A bound that is not
    // there yet reads as an empty text, because value() does not fail on an index past the end.
    if (rule.method == ChartsDataSourceCustomFieldMappingMethodSet)
        popup->PrepareShow_Set(FSourceValuesPickList, rule.values);
    else
        popup->PrepareShow_Range(rule.values.value(0), rule.values.value(1), rule.includeLower, rule.includeUpper,
                                 FSourceFieldType);
    popup->Popup(at.x(), at.y());
}

void TChartsDataSourceCustomMappedFieldForm::EditSourceValues(qint32 method, const QStringList &values,
                                                              bool includeLower, bool includeUpper)
{
    // The result goes to the row that is current when it arrives, so the row is looked up and
    // checked again.
    const int row = ngRules->currentRow();
    if (row < 0 || row >= FRules.Count())
        return;
    TMappedFieldRule rule = FRules.At(row);
    rule.values = values;
    // A set has no bounds, so its result leaves the two flags as they were.
    if (method == ChartsDataSourceCustomFieldMappingMethodRange) {
        rule.includeLower = includeLower;
        rule.includeUpper = includeUpper;
    }
    FRules.Update(row, rule);
    ShowRow(row);
    ngRules->setFocus();
}

namespace {

// The names the column widths are stored under, in the order of RuleColumn. Changing one would
// lose the width saved under the old name.
const char *const RuleColumnKeys[] = {"MappingMethod", "SourceValues", "MappedValue"};

} // namespace

void TChartsDataSourceCustomMappedFieldForm::LoadColumnWidths()
{
    if (!FormSessionInfoSaveLoadManager)
        return;
    for (int column = 0; column < 3; ++column) {
        TColumn kept(nullptr);
        // The present width goes in first, so the column stays as it is if the manager leaves the
        // value alone.
        kept.Width = ngRules->columnWidth(column);
        FormSessionInfoSaveLoadManager->LoadGridColumnWidth(this, QLatin1String(RuleColumnKeys[column]), kept);
        ngRules->setColumnWidth(column, kept.Width);
    }
}

void TChartsDataSourceCustomMappedFieldForm::SaveColumnWidths()
{
    if (!FormSessionInfoSaveLoadManager)
        return;
    // Mirrors LoadColumnWidths: the same keys in the same order, so each column gets its own width
    // back.
    for (int column = 0; column < 3; ++column) {
        TColumn kept(nullptr);
        kept.Width = ngRules->columnWidth(column);
        FormSessionInfoSaveLoadManager->SaveGridColumnWidth(this, QLatin1String(RuleColumnKeys[column]), kept);
    }
}

void TChartsDataSourceCustomMappedFieldForm::FormClose(TCloseAction &Action)
{
    SaveColumnWidths();
    TChartsDataSourceCustomFieldForm::FormClose(Action);
}

bool TChartsDataSourceCustomMappedFieldForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or F2 on a set or a range opens its popup.
    if (watched == ngRules && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = ngRules->currentRow();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) &&
            ngRules->currentColumn() == SourceValuesColumn && row >= 0 && row < FRules.Count() &&
            ownsList(FRules.At(row).method)) {
            // The key is then reported as handled, so Enter neither reaches the table nor presses
            // the default OK button.
            ngRulesEditButtonClick();
            return true;
        }
        // Ctrl+Delete removes the current rule once the user agrees, as a
        // grid that confirms its deletions does.
        if (ConfirmedDeleteKey(static_cast<QKeyEvent *>(event), row >= 0 && row < FRules.Count(),
                               [this] { acDeleteExecute(); }))
            return true;
    }
    // Keys that were not handled, Enter on a single value among them, take their usual way.
    return TChartsDataSourceCustomFieldForm::eventFilter(watched, event);
}

// ---- Source field and pick lists ----------------------------------------------------------------------

void TChartsDataSourceCustomMappedFieldForm::cbSourceFieldNameChange()
{
    const bool lost = BrokenFieldChosen(cbSourceFieldName, FIsBroken);
    imError->setVisible(lost);
    if (lost) {
        // A lost field has no samples and no type.
        FSourceValuesPickList.clear();
        FSourceFieldType = ChartsFieldTypeDefault;
        return;
    }
    // With no item selected there is no item data to read, so the default type is used.
    FSourceFieldType = cbSourceFieldName->currentIndex() >= 0 ? cbSourceFieldName->currentData().toInt()
                                                              : qint32(ChartsFieldTypeDefault);
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    // The text is read here, on the main thread, because the worker must not touch the picker.
    const QString source = cbSourceFieldName->currentText();
    const quint32 formID = FormID();
    // The two steps are chained, not started side by side: the copy gets its new source field
    // first, and the samples are asked for afterwards.
    ThreadCenter->StartThread([this, formID, copy, source] {
        {
            TCMChartsDataSourceCustomMappedField field;
            field.FCCHandle = copy;
            TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
            field.setSrcFieldFullDisplayName(source);
        }
        // The write bracket is already closed here, so the fetch that follows can open the copy
        // again.
        ThreadCenter->Queue([this, formID, source] {
            if (IsFormAlive(formID))
                UpdateSourcePickList(source);
        });
    });
}

void TChartsDataSourceCustomMappedFieldForm::UpdateSourcePickList(const QString &source)
{
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    // The worker uses only the values it was given; the form itself is touched only in the queued
    // part, after the check that it is still alive.
    ThreadCenter->StartThread([this, formID, service, copy, source] {
        QStringList values;
        if (TCCZelmora *core = CoreFacade)
            core->obtainFilterSampleValueList(service, copy, source, values);
        ThreadCenter->Queue([this, formID, values] {
            if (!IsFormAlive(formID))
                return;
            FSourceValuesPickList = values;
            // Added after every fetch, so a field without samples, or a missing core library,
            // still leaves this one entry to pick.
            FSourceValuesPickList << QStringLiteral("(NULL)");
            FMappedValuePickList = FSourceValuesPickList;
            // Counts the fetches whose result has arrived in the form; a result that comes after
            // the form is gone is not counted.
            ++FPickListFetches;
        });
    });
}

void TChartsDataSourceCustomMappedFieldForm::UpdateOtherValues()
{
    edNewValue->setEnabled(rbNewValue->isChecked());
}

// ---- OK and the controls ------------------------------------------------------------------------------

void TChartsDataSourceCustomMappedFieldForm::btOKClick()
{
    // All settings are read into locals here, since the function passed to CommitEditCopy runs on
    // a worker thread, where the controls must not be used. A lost source field that is still
    // selected keeps its original name.
    const QString source = ChosenFieldName(cbSourceFieldName, FIsBroken, FOrigSourceFieldName);
    const QString name = edName->text();
    const bool caseSensitive = ckCaseSensitiveCompare->isChecked();
    // Keeping the source value gives false, false and an empty text; a new value x gives true,
    // false and x; setting to null gives true, true and an empty text.
    const bool useCustom = rbNewValue->isChecked() || rbSetToNull->isChecked();
    const bool customIsNull = rbSetToNull->isChecked();
    const QString custom = rbNewValue->isChecked() ? edNewValue->text() : QString();
    const QList<TMappedFieldRule> rules = FRules.Rules();
    void *const copy = FNewCustomFieldHandle;
    CommitEditCopy([=] {
        TCMChartsDataSourceCustomMappedField field;
        field.FCCHandle = copy;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.setSrcFieldFullDisplayName(source);
        field.setFieldDisplayName(name);
        field.setCaseSensitiveCompare(caseSensitive);
        field.setUseCustomDefaultValue(useCustom);
        field.setCustomDefaultValue(custom);
        field.setIsCustomDefaultValueNull(customIsNull);
        // The rules are replaced as a whole. After a failed commit the same copy is written again,
        // and without this step its rules would be there twice.
        field.removeAllRules();
        for (const TMappedFieldRule &rule : rules) {
            TCMChartsDataSourceCustomMappedFieldRule wrapper;
            wrapper.FCCHandle = field.addRule(-1);
            // Each new rule is written under its own bracket, which closes before the next rule is
            // added.
            TCMAccessBracket ruleBracket(wrapper, TCMAccessBracket::ReadWrite);
            wrapper.setMappingMethod(rule.method);
            for (const QString &value : rule.values)
                wrapper.addSourceValue(value);
            wrapper.setIncludeLowerBound(rule.includeLower);
            wrapper.setIncludeUpperBound(rule.includeUpper);
            wrapper.setMappedValue(rule.mapped);
        }
    });
}

void TChartsDataSourceCustomMappedFieldForm::DisableControls()
{
    // The two buttons are listed by themselves because they sit in the bottom bar, outside both
    // panels; Cancel is disabled too, as the dialog cannot close during a commit.
    for (QWidget *control : {plTop, plMain, static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel)})
        control->setEnabled(false);
}

void TChartsDataSourceCustomMappedFieldForm::EnableControls()
{
    for (QWidget *control : {plTop, plMain, static_cast<QWidget *>(btOK), static_cast<QWidget *>(btCancel)})
        control->setEnabled(true);
    // Enabling the panel does not decide about the new-value box, which must still follow its
    // radio button.
    UpdateOtherValues();
}
