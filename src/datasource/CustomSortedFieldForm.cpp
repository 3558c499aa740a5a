/*
 * Runs the dialog that orders a field's values either by another field or by a hand-sorted list.
 * PrepareShow has a working copy of the field made, and FillStep loads that copy into the widgets.
 * FValues then holds the truth for both lists: a command changes its string lists first and
 * rebuilds the list widgets from them. UpdateSourcePickList writes the sorted values into the copy
 * on a thread and brings back the suggestions. btOKClick reads the widgets and FValues and hands
 * the write of all settings to CommitEditCopy.
 */
#include "CustomSortedFieldForm.h"

#include "CCZelmora.h"
#include "CMChartsDataSourceCustomBaseField.h"
#include "DarkTheme.h"
#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "Localization.h"
#include "SearchBoxImages.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using namespace Localization;

namespace {

// Item data slot that holds a row's index in the unfiltered value list. While a search hides
// values, row numbers and list positions differ, so commands must go through this role.
constexpr int PositionRole = Qt::UserRole;

// Gives a range-for one element type: a braced list that mixes labels, edits and buttons has no
// common deduced type, while here each pointer converts to QWidget.
QList<QWidget *> widgets(std::initializer_list<QWidget *> list) { return QList<QWidget *>(list); }

} // namespace

TChartsDataSourceCustomSortedFieldForm::TChartsDataSourceCustomSortedFieldForm(QWidget *AOwner)
    : TChartsDataSourceCustomFieldForm(AOwner)
{
}

TChartsDataSourceCustomSortedFieldForm::~TChartsDataSourceCustomSortedFieldForm() = default;

// The order matters: the two panels and the button bar stack in the order they are added, and
// ConnectControls and SetLocalization dereference the widgets and timers made before them.
void TChartsDataSourceCustomSortedFieldForm::FormCreate()
{
    setMinimumSize(ScaleValue(640), ScaleValue(520));
    resize(ScaleValue(640), ScaleValue(520));
    QVBoxLayout *rows = CreateRows();
    BuildTopPanel(rows);
    BuildMainPanel(rows);
    AddButtonBar(rows);
    CreateSearchTimers();
    ConnectControls();
    SetLocalization();
}

// The target name and the source field, with the source field's warning.
void TChartsDataSourceCustomSortedFieldForm::BuildTopPanel(QVBoxLayout *rows)
{
    plTop = new QWidget(this);
    auto *top = new QGridLayout(plTop);
    top->setContentsMargins(ScaleValue(16), ScaleValue(12), ScaleValue(16), ScaleValue(6));
    top->setColumnMinimumWidth(0, ScaleValue(144));
    // The object names let the controls be found by name; the members are what the other methods
    // use.
    edName = new QLineEdit(plTop);
    edName->setObjectName(QStringLiteral("edName"));
    cbSourceFieldName = new QComboBox(plTop);
    cbSourceFieldName->setObjectName(QStringLiteral("cbSourceFieldName"));
    imError = MakeErrorImage(plTop);
    imError->setObjectName(QStringLiteral("imError"));
    top->addWidget(new QLabel(rsCFTargetFieldName + QStringLiteral(":"), plTop), 0, 0);
    top->addWidget(edName, 0, 1);
    top->addWidget(new QLabel(rsCFSourceFieldName + QStringLiteral(":"), plTop), 1, 0);
    top->addWidget(cbSourceFieldName, 1, 1);
    top->addWidget(imError, 1, 2);
    // A hidden widget takes no room in a layout, so the column keeps a minimum width. The combo
    // then holds its width when the warning appears or goes.
    top->setColumnMinimumWidth(2, ScaleValue(24));
    rows->addWidget(plTop);
}

// The two modes and, under the custom one, the value lists.
void TChartsDataSourceCustomSortedFieldForm::BuildMainPanel(QVBoxLayout *rows)
{
    plMain = new QWidget(this);
    auto *main = new QGridLayout(plMain);
    main->setContentsMargins(ScaleValue(16), ScaleValue(4), ScaleValue(16), ScaleValue(8));
    main->setColumnMinimumWidth(0, ScaleValue(144));
    // Both radio buttons must share the parent plMain, since Qt makes sibling radio buttons
    // exclusive by their parent. FillStep and UpdateModeControls rely on one being off when the
    // other is on.
    rbReferenceField = new QRadioButton(rsCFReferenceField + QStringLiteral(":"), plMain);
    cbSortByFieldName = new QComboBox(plMain);
    cbSortByFieldName->setObjectName(QStringLiteral("cbSortByFieldName"));
    imErrorSortByField = MakeErrorImage(plMain);
    rbCustom = new QRadioButton(rsCFCustom, plMain);
    main->addWidget(rbReferenceField, 0, 0);
    main->addWidget(cbSortByFieldName, 0, 1);
    main->addWidget(imErrorSortByField, 0, 2);
    main->addWidget(rbCustom, 1, 0);

    auto *lists = new QGridLayout;
    BuildValueLists(lists);
    // The lists span the three columns of the mode rows, and the stretch on their row gives them
    // the extra height when the dialog grows.
    main->addLayout(lists, 2, 0, 1, 3);
    main->setRowStretch(2, 1);
    main->setColumnStretch(1, 1);
    rows->addWidget(plMain, 1);
}

// The suggested and the sorted values side by side, the move buttons between
// them, a search box under each and the row commands under the sorted list.
void TChartsDataSourceCustomSortedFieldForm::BuildValueLists(QGridLayout *lists)
{
    laSuggestedValues = new QLabel(rsCFSuggestedValues, plMain);
    laSortedValues = new QLabel(rsCFSortedValues, plMain);
    // Builds one list with plMain as a first parent; FrameList later moves it into its frame. The
    // filter is installed here, before the result reaches its member, so eventFilter must cope
    // with a list pointer that is not set yet.
    const auto makeList = [this](const QString &name) {
        auto *list = new QListWidget(plMain);
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Rows are dragged within and between the lists; the drop is the
        // dialog's own (eventFilter), the list's model never moves a row.
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::MoveAction);
        list->installEventFilter(this);
        // Both installs are needed: key presses arrive at the list itself, while drag and drop
        // events arrive at its viewport.
        list->viewport()->installEventFilter(this);
        return list;
    };
    lvSuggestedValues = makeList(QStringLiteral("lvSuggestedValues"));
    lvSortedValues = makeList(QStringLiteral("lvSortedValues"));
    beSearchSuggestedValue = MakeSearchBox();
    beSearchSortedValue = MakeSearchBox();
    // The last two arguments are filled in by FrameList, which hands back the search strip and its
    // line for ApplyTheme to recolour.
    plSuggestedValues = FrameList(QStringLiteral("SuggestedValue"), lvSuggestedValues, beSearchSuggestedValue,
                                  plSearchSuggestedValue, shSeparatorSuggestedValue);
    plSortedValues = FrameList(QStringLiteral("SortedValue"), lvSortedValues, beSearchSortedValue,
                               plSearchSortedValue, shSeparatorSortedValue);
    auto *centre = new QVBoxLayout;
    const auto makeMove = [this](const char *text) {
        auto *button = new QPushButton(QString::fromLatin1(text), plMain);
        button->setFixedSize(ScaleValue(25), ScaleValue(25));
        return button;
    };
    // The single arrows move the selected rows and the double arrows move whole lists, including
    // values that a search hides.
    btSetLeftRight = makeMove(">");
    btSetRightLeft = makeMove("<");
    btSetAllLeftRight = makeMove(">>");
    btSetAllRightLeft = makeMove("<<");
    centre->addStretch(1);
    for (QPushButton *button : {btSetLeftRight, btSetRightLeft, btSetAllLeftRight, btSetAllRightLeft})
        centre->addWidget(button);
    centre->addStretch(1);
    auto *actions = new QHBoxLayout;
    const auto makeAction = [this](QStyle::StandardPixmap icon, const char *name) {
        auto *button = new QToolButton(plMain);
        button->setIcon(style()->standardIcon(icon));
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        return button;
    };
    btUp = makeAction(QStyle::SP_ArrowUp, "btUp");
    btDown = makeAction(QStyle::SP_ArrowDown, "btDown");
    btAdd = makeAction(QStyle::SP_FileDialogNewFolder, "btAdd");
    btDelete = makeAction(QStyle::SP_TrashIcon, "btDelete");
    for (QToolButton *button : {btUp, btDown, btAdd, btDelete})
        actions->addWidget(button);
    actions->addStretch(1);
    lists->addWidget(laSuggestedValues, 0, 0);
    lists->addWidget(laSortedValues, 0, 2);
    lists->addWidget(plSuggestedValues, 1, 0);
    lists->addLayout(centre, 1, 1);
    lists->addWidget(plSortedValues, 1, 2);
    lists->addLayout(actions, 2, 2);
    // Equal stretch on the two list columns keeps them the same width, and the column of move
    // buttons between them stays as narrow as its content.
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
}

// The box has no frame of its own because FrameList sets it in a strip that draws the
// surroundings. Its event filter lets Up and Down reach the list while the focus stays in the box.
QLineEdit *TChartsDataSourceCustomSortedFieldForm::MakeSearchBox()
{
    auto *box = new QLineEdit(plMain);
    box->setFrame(false);
    box->setFixedHeight(ScaleValue(20));
    box->setClearButtonEnabled(true);
    AddSearchBoxImage(box);
    SearchBoxClearButton(box);
    box->installEventFilter(this);
    return box;
}

// A list in its frame: a 1-pixel margin of the frame's colour around the
// list and, under it, the strip that holds the list's search box below a
// 2-pixel line.
QWidget *TChartsDataSourceCustomSortedFieldForm::FrameList(const QString &name, QListWidget *list, QLineEdit *box,
                                                            QWidget *&strip, QWidget *&line)
{
    auto *frame = new QWidget(plMain);
    frame->setObjectName(QStringLiteral("pl") + name + QStringLiteral("s"));
    // A background role shows on a plain child widget only when it fills its own background, so
    // each of the three coloured widgets here sets both. The list covers all of the frame but its
    // margin, which is what shows as the border.
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::Mid);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    list->setParent(frame);
    list->setFrameShape(QFrame::NoFrame);
    inner->addWidget(list, 1);
    // The strip and the line are returned through reference parameters, so the caller's members
    // are set by the time FrameList returns.
    strip = new QWidget(frame);
    strip->setObjectName(QStringLiteral("plSearch") + name);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Base);
    strip->setFixedHeight(ScaleValue(30));
    auto *rows = new QVBoxLayout(strip);
    rows->setContentsMargins(ScaleValue(3), 0, ScaleValue(3), 0);
    rows->setSpacing(0);
    line = new QWidget(strip);
    line->setObjectName(QStringLiteral("shSeparator") + name);
    line->setFixedHeight(ScaleValue(2));
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Button);
    rows->addWidget(line);
    auto *boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(ScaleValue(4), ScaleValue(4), 0, ScaleValue(4));
    box->setParent(strip);
    boxRow->addWidget(box);
    rows->addLayout(boxRow);
    inner->addWidget(strip);
    return frame;
}

void TChartsDataSourceCustomSortedFieldForm::ApplyTheme()
{
    // The base theme goes first, so that the greys set below are laid over it and not overwritten.
    // With a light theme the palette roles from FrameList stay in force.
    TChartsDataSourceCustomFieldForm::ApplyTheme();
    ApplyButtonBarTheme();
    if (!IsDarkThemeActive())
        return;
    // Fixed greys for the dark theme, lightest for the frames that form the border, darker for the
    // separator lines and darkest for the search strips.
    const std::pair<QWidget *, int> greys[] = {{plSuggestedValues, 112},        {plSortedValues, 112},
                                               {shSeparatorSuggestedValue, 64}, {shSeparatorSortedValue, 64},
                                               {plSearchSuggestedValue, 40},    {plSearchSortedValue, 40}};
    for (const auto &[panel, grey] : greys) {
        // The role must change to Window as well, because FrameList gave these panels the Mid,
        // Button and Base roles and the painted colour is that of the window background.
        panel->setBackgroundRole(QPalette::Window);
        PaintWindowBackground(panel, QColor(grey, grey, grey));
    }
}

void TChartsDataSourceCustomSortedFieldForm::CreateSearchTimers()
{
    tiSearchSuggestedValue = new QTimer(this);
    tiSearchSortedValue = new QTimer(this);
    for (QTimer *timer : {tiSearchSuggestedValue, tiSearchSortedValue}) {
        // A search runs 300 ms after the last change of its text. Typing "a" and then "b" 100 ms
        // later gives one refresh, 400 ms after the "a", because SearchChanged restarts the timer.
        timer->setInterval(300);
        timer->setSingleShot(true);
    }
}

void TChartsDataSourceCustomSortedFieldForm::ConnectControls()
{
    // A search ends with the first value it lists selected, for the keys.
    connect(tiSearchSuggestedValue, &QTimer::timeout, this, [this] { RefreshSuggestedValueList(true); });
    connect(tiSearchSortedValue, &QTimer::timeout, this, [this] { RefreshSortedValueList(true); });
    connect(beSearchSuggestedValue, &QLineEdit::textChanged, this,
            [this] { SearchChanged(beSearchSuggestedValue, tiSearchSuggestedValue); });
    connect(beSearchSortedValue, &QLineEdit::textChanged, this,
            [this] { SearchChanged(beSearchSortedValue, tiSearchSortedValue); });
    // The clear button lists every value at once, as the end of the typing
    // pause would, first value selected; the box is emptied here, whichever
    // of its handlers runs first.
    connect(SearchBoxClearButton(beSearchSuggestedValue), &QAction::triggered, this, [this] {
        // Clearing the box emits textChanged, which starts the search timer; the refresh that
        // follows stops it again, so the list is not rebuilt a second time 300 ms later.
        beSearchSuggestedValue->clear();
        RefreshSuggestedValueList(true);
    });
    connect(SearchBoxClearButton(beSearchSortedValue), &QAction::triggered, this, [this] {
        beSearchSortedValue->clear();
        RefreshSortedValueList(true);
    });
    // The clicked signal fires for the user's clicks but not for setChecked, so code that sets the
    // mode itself has to call UpdateModeControls, as FillStep does through EnableControls.
    connect(rbCustom, &QRadioButton::clicked, this, [this] { UpdateModeControls(); });
    connect(rbReferenceField, &QRadioButton::clicked, this, [this] { UpdateModeControls(); });
    connect(btSetLeftRight, &QPushButton::clicked, this, [this] { btSetLeftRightClick(); });
    connect(btSetRightLeft, &QPushButton::clicked, this, [this] { btSetRightLeftClick(); });
    // Deleting is the same command as "<": the selected values leave the sorted list and go back
    // to the suggestions rather than vanish.
    connect(btDelete, &QToolButton::clicked, this, [this] { btSetRightLeftClick(); });
    connect(btSetAllLeftRight, &QPushButton::clicked, this, [this] { btSetAllLeftRightClick(); });
    connect(btSetAllRightLeft, &QPushButton::clicked, this, [this] { btSetAllRightLeftClick(); });
    connect(btAdd, &QToolButton::clicked, this, [this] { btAddClick(); });
    connect(btUp, &QToolButton::clicked, this, [this] { btUpClick(); });
    connect(btDown, &QToolButton::clicked, this, [this] { btDownClick(); });
    connect(lvSuggestedValues, &QListWidget::itemDoubleClicked, this, [this] { btSetLeftRightClick(); });
    connect(lvSortedValues, &QListWidget::itemDoubleClicked, this, [this] { btSetRightLeftClick(); });
    // Until the fill step has run, a change of either combo is its own filling.
    connect(cbSourceFieldName, &QComboBox::activated, this, [this] {
        // The activated signal comes from a choice made by the user, not from code that fills the
        // combo, which is why the handler is told that the change is the user's.
        if (!FLoading)
            cbSourceFieldNameChange(true);
    });
    connect(cbSortByFieldName, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            UpdateErrorImages();
    });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TChartsDataSourceCustomSortedFieldForm::SetLocalization()
{
    btOK->setText(rsOK);
    btCancel->setText(rsCancel);
    beSearchSuggestedValue->setPlaceholderText(rsPopupSearch);
    beSearchSortedValue->setPlaceholderText(rsPopupSearch);
}

void TChartsDataSourceCustomSortedFieldForm::PrepareShow(void *WorkspaceDesignFormHandle, void *DataSourceHandle,
                                                         void *ChartsCustomSortedFieldHandle,
                                                         const QString &DependingField, bool IsBroken)
{
    // Whether a field is lost is read in FillStep from the error messages of the working copy, so
    // the caller's flag is not needed here.
    Q_UNUSED(IsBroken);
    FOrigSourceFieldName.clear();
    setWindowTitle(ChartsCustomSortedFieldHandle ? rsDSDEditCustomSortedField : rsDSDNewCustomSortedField);
    BeginLoad(WorkspaceDesignFormHandle, DataSourceHandle, ChartsCustomSortedFieldHandle);

    void *const service = WorkspaceDesignFormHandle;
    void *const dataSource = DataSourceHandle;
    void *const field = ChartsCustomSortedFieldHandle;
    // The text is copied because the load function below captures by value and may outlive the
    // caller's reference.
    const QString depending = DependingField;
    // Carries the field names from the load function, which fills the list, to the fill function,
    // which reads it. Shared ownership keeps the list alive until both functions are gone.
    auto names = std::make_shared<QStringList>();
    StartLoad(
        [=]() -> void * {
            // Without a core there is no copy and FillStep receives null. With a field handle the
            // copy is an edit of that field, otherwise it is a new sorted field placed by the
            // depending field.
            TCCZelmora *core = CoreFacade;
            void *copy = !core ? nullptr
                         : field ? core->chartsWorkspaceFormEditCustomField(service, dataSource, field)
                                 : core->chartsWorkspaceFormAddCustomSortedField(service, dataSource, depending);
            // The call wants a list for the types too, but this dialog goes on with the names
            // alone.
            QList<qint32> types;
            ObtainSourceFields(service, dataSource, copy, field, *names, types);
            return copy;
        },
        [this, names](void *copy) { FillStep(copy, *names); });
}

void TChartsDataSourceCustomSortedFieldForm::FillStep(void *copy, const QStringList &fieldNames)
{
    // From here on the handlers of the two combos act on changes; before this they ignore them.
    FLoading = false;
    FNewCustomFieldHandle = copy;
    if (copy) {
        TCMChartsDataSourceCustomSortedField wrapper;
        wrapper.FCCHandle = copy;
        // The bracket gives read access to the copy for as long as it lives, so the values are all
        // taken within this block.
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
        edName->setText(wrapper.FieldDisplayName());
        FOrigSourceFieldName = wrapper.SrcFieldFullDisplayName();
        FOrigSortByFieldName = wrapper.SortByFieldName();
        const QString sourceError = wrapper.SrcFieldErrorMsg();
        const QString sortByError = wrapper.SortByFieldErrorMsg();
        // An empty error message means that the field is intact. The two flags are kept because
        // UpdateErrorImages and btOKClick need them again after the combos have been changed.
        FIsSrcFieldBroken = !sourceError.isEmpty();
        FIsSortByFieldBroken = !sortByError.isEmpty();
        FillFieldCombo(cbSourceFieldName, fieldNames, FOrigSourceFieldName, FIsSrcFieldBroken, sourceError, imError);
        const bool byField = wrapper.IsSortByField();
        // Setting both buttons works for either mode: the true one switches its sibling off, and
        // the false one leaves an exclusive group as it is.
        rbReferenceField->setChecked(byField);
        rbCustom->setChecked(!byField);
        FillFieldCombo(cbSortByFieldName, fieldNames, FOrigSortByFieldName, FIsSortByFieldBroken, sortByError,
                       imErrorSortByField);
        // The list is emptied first so that a repeated load does not append to the values of an
        // earlier one.
        FValues.Sorted.clear();
        const qint32 count = wrapper.SortedValuesCount();
        for (qint32 i = 0; i < count; ++i)
            FValues.Sorted << wrapper.GetSortedValue(i);
    } else {
        // With no copy to read, the custom mode is chosen so that the dialog still has one mode
        // checked, and UpdateSourcePickList below returns at once.
        rbCustom->setChecked(true);
    }
    RefreshSortedValueList();
    // This also applies the mode just set, since EnableControls ends in UpdateModeControls.
    EnableControls();
    UpdateErrorImages();
    // A broken source field gets no suggestions.
    if (!FIsSrcFieldBroken)
        UpdateSourcePickList();
    if (edName->isEnabled()) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TChartsDataSourceCustomSortedFieldForm::UpdateErrorImages()
{
    imError->setVisible(BrokenFieldChosen(cbSourceFieldName, FIsSrcFieldBroken));
    imErrorSortByField->setVisible(BrokenFieldChosen(cbSortByFieldName, FIsSortByFieldBroken));
}

void TChartsDataSourceCustomSortedFieldForm::cbSourceFieldNameChange(bool byUser)
{
    // This must come first, because the next test reads the visibility of imError as the sign that
    // the lost field is still the one chosen.
    UpdateErrorImages();
    if (!byUser || imError->isVisible() || !FNewCustomFieldHandle)
        return;
    // The sorted values stay; the suggestions follow the new field.
    void *const copy = FNewCustomFieldHandle;
    const QString source = cbSourceFieldName->currentText();
    // The dialog can be closed while the thread runs. The queued function checks this id before it
    // uses the form, and the thread itself works on captured values.
    const quint32 formID = FormID();
    ThreadCenter->StartThread([this, formID, copy, source] {
        {
            TCMChartsDataSourceCustomSortedField wrapper;
            wrapper.FCCHandle = copy;
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
            wrapper.setSrcFieldFullDisplayName(source);
        }
        ThreadCenter->Queue([this, formID] {
            if (IsFormAlive(formID))
                UpdateSourcePickList();
        });
    });
}

// Takes a snapshot of the sorted values and of the handles, has a thread write the values into the
// copy and ask the core for the available ones, then shows the reply if the form is still alive.
void TChartsDataSourceCustomSortedFieldForm::UpdateSourcePickList()
{
    void *const copy = FNewCustomFieldHandle;
    if (!copy)
        return;
    const QStringList sorted = FValues.Sorted;
    const quint32 formID = FormID();
    void *const service = FWorkspaceDesignFormHandle;
    void *const dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([this, formID, service, dataSource, copy, sorted] {
        {
            TCMChartsDataSourceCustomSortedField wrapper;
            wrapper.FCCHandle = copy;
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
            // Emptying the copy first makes the step repeatable: with three sorted values, a
            // second fetch leaves three in the copy and not six.
            wrapper.removeAllSortedValues();
            for (const QString &value : sorted)
                wrapper.addSortedValue(value, -1);
        }
        TCCZelmora *core = CoreFacade;
        // Asked after the sorted values are in the copy and the bracket has closed, so the core
        // answers for the lists as they stood when the fetch began. Without a core the result is
        // empty.
        const QStringList values =
            core ? core->chartsWorkspaceFormObtainCustomFieldAvailableValues(service, dataSource, copy) : QStringList();
        ThreadCenter->Queue([this, formID, values] {
            if (!IsFormAlive(formID))
                return;
            // The reply replaces the suggestions as a whole; the sorted values are left alone. The
            // list starts at the top again, since the old scroll position meant other values.
            FValues.Suggested = values;
            RefreshSuggestedValueList();
            lvSuggestedValues->scrollToTop();
            // Counts the replies that reached a living form, empty ones included.
            ++FSuggestionFetches;
        });
    });
}

// ---- Lists ----------------------------------------------------------------------------------------------

void TChartsDataSourceCustomSortedFieldForm::RefreshList(QListWidget *list, const QStringList &values,
                                                         const QString &search, const QList<int> &select,
                                                         bool selectFirst)
{
    // Clearing the list sends it back to the top, so the scroll position is kept here and restored
    // after the rebuild.
    const int scroll = list->verticalScrollBar() ? list->verticalScrollBar()->value() : 0;
    list->setUpdatesEnabled(false);
    list->clear();
    QListWidgetItem *focus = nullptr;
    // Shown gives the positions of the values to list. If only the third of three values passes
    // the search, row 0 carries position 2.
    for (int position : TCustomSortedValueLists::Shown(values, search)) {
        auto *item = new QListWidgetItem(values.at(position), list);
        item->setData(PositionRole, position);
        if (select.contains(position)) {
            item->setSelected(true);
            focus = item;
        }
    }
    if (!focus && selectFirst && list->count() > 0) {
        focus = list->item(0);
        focus->setSelected(true);
    }
    // A plain setCurrentItem would reduce an extended selection to this one row; NoUpdate moves
    // the current row and leaves the selection as built.
    if (focus)
        list->setCurrentItem(focus, QItemSelectionModel::NoUpdate);
    list->setUpdatesEnabled(true);
    if (list->verticalScrollBar())
        list->verticalScrollBar()->setValue(scroll);
}

void TChartsDataSourceCustomSortedFieldForm::RefreshSuggestedValueList(bool selectFirst)
{
    // A refresh made for another reason already uses the current search text, so a pending search
    // is cancelled. Otherwise it would rebuild the list again and drop the selection.
    tiSearchSuggestedValue->stop();
    RefreshList(lvSuggestedValues, FValues.Suggested, beSearchSuggestedValue->text(), {}, selectFirst);
}

void TChartsDataSourceCustomSortedFieldForm::RefreshSortedValueList(bool selectFirst)
{
    tiSearchSortedValue->stop();
    RefreshList(lvSortedValues, FValues.Sorted, beSearchSortedValue->text(), {}, selectFirst);
}

QList<int> TChartsDataSourceCustomSortedFieldForm::SelectedPositions(QListWidget *list, const QStringList &values,
                                                                     const QString &search) const
{
    Q_UNUSED(values);
    Q_UNUSED(search);
    // The position stored in each row is enough, so neither the values nor the search text is
    // consulted and callers may pass empty ones. The result follows the order of the rows.
    QList<int> positions;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            positions << list->item(row)->data(PositionRole).toInt();
    return positions;
}

void TChartsDataSourceCustomSortedFieldForm::SearchChanged(QLineEdit *box, QTimer *timer)
{
    // Starting a running timer restarts it, which is what makes the search wait for a pause in the
    // typing.
    timer->start();
    // Up and Down depend on whether this box is empty, so they are switched at once and not after
    // the pause.
    if (box == beSearchSortedValue)
        UpdateModeControls();
}

// The row of a list that keeps the selection once its selected rows have
// gone: the nearest unselected row below the lowest selected one, else the
// nearest one above it; -1 when every row goes. The index counts the rows
// that stay.
int TChartsDataSourceCustomSortedFieldForm::NextRowAfterMove(const QListWidget *list)
{
    int next = -1;
    int count = list->count();
    // Walks upwards and corrects the answer as it goes. With rows 0 to 4 and rows 1 and 3
    // selected, row 3 sets next to 3, then row 1 lowers it to 2, which is old row 4 among the
    // remaining 0, 2 and 4.
    for (int row = count - 1; row >= 0; --row) {
        if (!list->item(row)->isSelected())
            continue;
        if (row < next)
            --next;
        else
            next = row == count - 1 ? row - 1 : row;
        --count;
    }
    return next;
}

void TChartsDataSourceCustomSortedFieldForm::SelectRow(QListWidget *list, int row)
{
    // NextRowAfterMove gives -1 when no row stays, and that is simply ignored here.
    if (row < 0 || row >= list->count())
        return;
    list->item(row)->setSelected(true);
    list->setCurrentItem(list->item(row), QItemSelectionModel::NoUpdate);
}

void TChartsDataSourceCustomSortedFieldForm::MoveSelected(QListWidget *source, QStringList &from, QLineEdit *fromSearch,
                                                          QListWidget *target, QStringList &to, QLineEdit *toSearch)
{
    // Has to be worked out before the move, while the list widget still shows the selection that
    // is about to go.
    const int next = NextRowAfterMove(source);
    const QStringList moved = TCustomSortedValueLists::MoveTo(from, SelectedPositions(source, from, {}), to);
    if (moved.isEmpty())
        return;
    RefreshList(source, from, fromSearch->text(), {});
    // Selecting the neighbour lets the user press Space or the arrow button again and carry on
    // with the next value.
    SelectRow(source, next);
    QList<int> select;
    // The moved values stand at the end of the target list. If two were moved and the list now has
    // five, positions 3 and 4 are selected.
    for (qsizetype k = 0; k < moved.size(); ++k)
        select << int(to.size() - moved.size() + k);
    RefreshList(target, to, toSearch->text(), select);
    // There is no current item when the target's search hides all the moved values, and then
    // nothing is scrolled to.
    if (target->currentItem())
        target->scrollToItem(target->currentItem());
}

void TChartsDataSourceCustomSortedFieldForm::btSetLeftRightClick()
{
    tiSearchSuggestedValue->stop();
    MoveSelected(lvSuggestedValues, FValues.Suggested, beSearchSuggestedValue, lvSortedValues, FValues.Sorted,
                 beSearchSortedValue);
}

void TChartsDataSourceCustomSortedFieldForm::btSetRightLeftClick()
{
    tiSearchSortedValue->stop();
    MoveSelected(lvSortedValues, FValues.Sorted, beSearchSortedValue, lvSuggestedValues, FValues.Suggested,
                 beSearchSuggestedValue);
}

// Every value moves, the ones the search hides too; those the destination
// shows come selected, its last row current.
void TChartsDataSourceCustomSortedFieldForm::MoveAll(QListWidget *source, QStringList &from, QLineEdit *fromSearch,
                                                     QListWidget *target, QStringList &to, QLineEdit *toSearch)
{
    const QStringList moved = TCustomSortedValueLists::MoveAll(from, to);
    if (moved.isEmpty())
        return;
    RefreshList(source, from, fromSearch->text(), {});
    QList<int> select;
    for (qsizetype k = 0; k < moved.size(); ++k)
        select << int(to.size() - moved.size() + k);
    RefreshList(target, to, toSearch->text(), select);
    if (target->count() > 0) {
        // The last row need not be a moved value's neighbour in the full list; it is the last one
        // that the target's search lets through. The count test above covers a search that shows
        // nothing.
        SelectRow(target, target->count() - 1);
        target->scrollToItem(target->currentItem());
    }
}

void TChartsDataSourceCustomSortedFieldForm::btSetAllLeftRightClick()
{
    tiSearchSuggestedValue->stop();
    MoveAll(lvSuggestedValues, FValues.Suggested, beSearchSuggestedValue, lvSortedValues, FValues.Sorted,
            beSearchSortedValue);
}

void TChartsDataSourceCustomSortedFieldForm::btSetAllRightLeftClick()
{
    tiSearchSortedValue->stop();
    MoveAll(lvSortedValues, FValues.Sorted, beSearchSortedValue, lvSuggestedValues, FValues.Suggested,
            beSearchSuggestedValue);
}

void TChartsDataSourceCustomSortedFieldForm::btAddClick()
{
    // The question starts with the last value added, which makes a run of similar values quicker
    // to enter.
    QString value = FLastAddedValue;
    for (;;) {
        bool ok = false;
        if (AskValue) {
            ok = AskValue(value);
        } else {
            value = QInputDialog::getText(this, rsCFAddValue, rsCFValue + QStringLiteral(":"), QLineEdit::Normal,
                                          value, &ok);
        }
        if (!ok)
            return;
        // A value already in the sorted list, compared without regard to case, is refused by
        // asking again with the typed text still in the box. Cancel is the way out of the loop.
        if (!TCustomSortedValueLists::ContainsIgnoringCase(FValues.Sorted, value))
            break;
        if (AskValue)
            return; // a scripted answer would ask forever
    }
    FLastAddedValue = value;
    FValues.Sorted << value;
    // The new value is last, so its position is the size less one: the fourth value is selected by
    // position 3. If the sorted list's search hides it, there is no current item to scroll to.
    RefreshList(lvSortedValues, FValues.Sorted, beSearchSortedValue->text(), {int(FValues.Sorted.size() - 1)});
    if (lvSortedValues->currentItem())
        lvSortedValues->scrollToItem(lvSortedValues->currentItem());
    // A suggestion of the same value, when shown, is used up.
    const QString search = beSearchSuggestedValue->text();
    if (search.isEmpty() || value.contains(search))
        for (qsizetype i = 0; i < FValues.Suggested.size(); ++i)
            if (FValues.Suggested.at(i).compare(value, Qt::CaseInsensitive) == 0) {
                FValues.Suggested.removeAt(i);
                RefreshSuggestedValueList();
                // One suggestion is removed and the loop ends there, so the index is not used
                // again after the removal has shifted the list.
                break;
            }
}

void TChartsDataSourceCustomSortedFieldForm::btUpClick()
{
    // The command works on places in the whole list, where a value could trade places with one
    // that the search hides; the method checks this itself besides the disabled button.
    if (!beSearchSortedValue->text().isEmpty())
        return;
    const QList<int> moved = TCustomSortedValueLists::MoveUp(FValues.Sorted, SelectedPositions(lvSortedValues, {}, {}));
    // The positions that MoveUp returns are selected again, so repeated clicks keep carrying the
    // same values.
    RefreshList(lvSortedValues, FValues.Sorted, {}, moved);
}

void TChartsDataSourceCustomSortedFieldForm::btDownClick()
{
    if (!beSearchSortedValue->text().isEmpty())
        return;
    const QList<int> moved =
        TCustomSortedValueLists::MoveDown(FValues.Sorted, SelectedPositions(lvSortedValues, {}, {}));
    RefreshList(lvSortedValues, FValues.Sorted, {}, moved);
}

void TChartsDataSourceCustomSortedFieldForm::DropSortedOnSorted(int target)
{
    if (!beSearchSortedValue->text().isEmpty())
        return;
    const QList<int> selected = SelectedPositions(lvSortedValues, {}, {});
    // The answer is the new position of the last dropped value, or a negative number when nothing
    // was moved.
    const int last = TCustomSortedValueLists::DropWithin(FValues.Sorted, selected, target);
    if (last < 0)
        return;
    QList<int> select;
    // The dropped values end up next to each other. With three of them and last at 6, positions 4,
    // 5 and 6 are selected.
    for (int k = 0; k < selected.size(); ++k)
        select << last - int(selected.size()) + 1 + k;
    RefreshList(lvSortedValues, FValues.Sorted, {}, select);
}

void TChartsDataSourceCustomSortedFieldForm::DropOnOtherList(QListWidget *source, int target)
{
    // The source list fixes the direction, and the references below let one body serve both ways.
    const bool toSorted = source == lvSuggestedValues;
    QListWidget *destination = toSorted ? lvSortedValues : lvSuggestedValues;
    QStringList &from = toSorted ? FValues.Suggested : FValues.Sorted;
    QStringList &to = toSorted ? FValues.Sorted : FValues.Suggested;
    const int insertAt =
        target >= 0 && target < destination->count() ? destination->item(target)->data(PositionRole).toInt() : -1;
    const QStringList moved = TCustomSortedValueLists::MoveInto(from, SelectedPositions(source, {}, {}), to, insertAt);
    if (moved.isEmpty())
        return;
    // The first position of the moved block: the drop position, or for an append the size less the
    // block. Two values appended to make seven start at 5.
    const int first = insertAt < 0 ? int(to.size() - moved.size()) : insertAt;
    QList<int> select;
    for (int k = 0; k < moved.size(); ++k)
        select << first + k;
    RefreshList(source, from, (toSorted ? beSearchSuggestedValue : beSearchSortedValue)->text(), {});
    RefreshList(destination, to, (toSorted ? beSearchSortedValue : beSearchSuggestedValue)->text(), select);
    destination->setFocus();
}

bool TChartsDataSourceCustomSortedFieldForm::eventFilter(QObject *watched, QEvent *event)
{
    // Drag events are handled for the two viewports; other event types leave the loop and go on to
    // the key handling below.
    for (QListWidget *list : {lvSuggestedValues, lvSortedValues}) {
        if (!list || watched != list->viewport())
            continue;
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            break;
        // The cast holds for the three types let through, because Qt derives the drag-enter and
        // drag-move events from QDropEvent.
        auto *drop = static_cast<QDropEvent *>(event);
        auto *source = qobject_cast<QListWidget *>(drop->source());
        // Only rows of this dialog's lists are taken; the suggestions take
        // only what comes from the sorted list.
        const bool accepted = (source == lvSortedValues) || (source == lvSuggestedValues && list == lvSortedValues);
        if (!accepted) {
            drop->ignore();
            return true;
        }
        if (type == QEvent::Drop) {
            QListWidgetItem *at = list->itemAt(drop->position().toPoint());
            // Empty space below the rows has no item and is passed on as -1.
            const int target = at ? list->row(at) : -1;
            // Suggestions dropped on their own list were refused above, so a source equal to the
            // target can only be the sorted list.
            if (source == list)
                DropSortedOnSorted(target);
            else
                DropOnOtherList(source, target);
            // The dialog moved the values; the source list must not remove
            // its rows a second time.
            drop->setDropAction(Qt::IgnoreAction);
        } else {
            drop->setDropAction(Qt::MoveAction);
        }
        drop->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == lvSuggestedValues || watched == lvSortedValues) {
            if (key->key() == Qt::Key_Space) {
                watched == lvSuggestedValues ? btSetLeftRightClick() : btSetRightLeftClick();
                return true;
            }
        } else if ((watched == beSearchSuggestedValue || watched == beSearchSortedValue) &&
                   (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // Up and Down in a search box walk its list.
            QListWidget *list = watched == beSearchSuggestedValue ? lvSuggestedValues : lvSortedValues;
            // A new event with the same key is sent because the original belongs to the search
            // box. The list handles it as if it had the focus, and returning true keeps the box
            // from seeing the key.
            QKeyEvent copy(key->type(), key->key(), key->modifiers());
            QCoreApplication::sendEvent(list, &copy);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- Enabling -------------------------------------------------------------------------------------------

void TChartsDataSourceCustomSortedFieldForm::UpdateModeControls()
{
    // In the reference mode the lists stay visible but disabled, and their values are kept, so
    // switching back to custom finds them unchanged.
    const bool custom = rbCustom->isChecked();
    cbSortByFieldName->setEnabled(rbReferenceField->isChecked());
    for (QWidget *control :
         widgets({laSuggestedValues, laSortedValues, lvSuggestedValues, lvSortedValues, beSearchSuggestedValue,
                  beSearchSortedValue, btSetLeftRight, btSetRightLeft, btSetAllLeftRight, btSetAllRightLeft, btAdd,
                  btDelete}))
        control->setEnabled(custom);
    // Up and Down move values by their place in the whole list.
    const bool reorder = custom && beSearchSortedValue->text().isEmpty();
    btUp->setEnabled(reorder);
    btDown->setEnabled(reorder);
}

void TChartsDataSourceCustomSortedFieldForm::DisableControls()
{
    // Disabling plMain disables its children with it, so the radio buttons, the lists and their
    // buttons need no entry here.
    for (QWidget *control : widgets({edName, cbSourceFieldName, plMain, btOK, btCancel}))
        control->setEnabled(false);
}

void TChartsDataSourceCustomSortedFieldForm::EnableControls()
{
    for (QWidget *control : widgets({edName, cbSourceFieldName, plMain, btOK, btCancel}))
        control->setEnabled(true);
    rbReferenceField->setEnabled(true);
    rbCustom->setEnabled(true);
    // Enabling plMain brings back the children that were not disabled one by one, so the mode has
    // to be applied again at the end.
    UpdateModeControls();
}

// ---- OK and closing -------------------------------------------------------------------------------------

void TChartsDataSourceCustomSortedFieldForm::btOKClick()
{
    // The flag and the original name go along so that a lost field left unchanged in the combo can
    // be told from a new choice.
    const QString source = ChosenFieldName(cbSourceFieldName, FIsSrcFieldBroken, FOrigSourceFieldName);
    const QString name = edName->text();
    const bool byField = rbReferenceField->isChecked();
    const QString sortBy = ChosenFieldName(cbSortByFieldName, FIsSortByFieldBroken, FOrigSortByFieldName);
    const QStringList values = FValues.Sorted;
    void *const copy = FNewCustomFieldHandle;
    // The function captures copies of the values and not the form, so it can run without touching
    // a widget.
    CommitEditCopy([copy, source, name, byField, sortBy, values] {
        // Every setting is written in both modes.
        TCMChartsDataSourceCustomSortedField wrapper;
        wrapper.FCCHandle = copy;
        TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
        wrapper.setSrcFieldFullDisplayName(source);
        wrapper.setFieldDisplayName(name);
        wrapper.setIsSortByField(byField);
        wrapper.setSortByFieldName(sortBy);
        // The copy may already hold sorted values from the load or from UpdateSourcePickList, so
        // they are cleared before the final list is written in its order.
        wrapper.removeAllSortedValues();
        for (const QString &value : values)
            wrapper.addSortedValue(value, -1);
    });
}
