/*
 * Collects one mapping rule from the user, either ticked source values or a range with two bounds,
 * plus a mapped value. FormCreate builds both the check list and the range editor; PrepareShow
 * then fills the dialog and shows only the one that fits the mapping method, so it needs those
 * widgets to exist. The stored method also decides which of the two the result getters read. OK
 * and Cancel only set the modal result, and the input stays in the widgets. An item's check state
 * is the one record of a tick; filtering and selecting do not change it.
 */
#include "MappedFieldAddRuleForm.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "DarkTheme.h"
#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldButtonBar.h"
#include "MappedFieldRangeEditor.h"
#include "SearchBoxImages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

using namespace Localization;
using namespace libkorInterface;

namespace {

// The values of the check list stand in rows of one fixed height.
class TFixedRowHeightDelegate : public QStyledItemDelegate {
public:
    TFixedRowHeightDelegate(QObject *parent, int height) : QStyledItemDelegate(parent), FHeight(height) {}

    // The width still comes from the base class, so it follows the value's text; only the height
    // is replaced.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), FHeight};
    }

private:
    // Used as given: the form scales its 20 before passing it in.
    int FHeight;
};

} // namespace

TChartsDataSourceCustomMappedFieldAddRuleForm::TChartsDataSourceCustomMappedFieldAddRuleForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::FormCreate()
{
    setMinimumSize(ScaleValue(320), ScaleValue(360));
    resize(ScaleValue(360), ScaleValue(400));
    // The outer layout has no margins, so the button bar's line can reach both window edges; the
    // inner layout carries the margins around the content.
    auto *dialogRows = new QVBoxLayout(this);
    dialogRows->setContentsMargins(0, 0, 0, 0);
    dialogRows->setSpacing(0);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(ScaleValue(12), ScaleValue(12), ScaleValue(12), ScaleValue(8));
    dialogRows->addLayout(rows, 1);

    plTree = new QWidget(this);
    auto *tree = new QVBoxLayout(plTree);
    tree->setContentsMargins(0, 0, 0, 0);
    tree->addWidget(new QLabel(rsMFSourceValues, plTree));
    // The list and its search box in a frame, drawn in the dark theme.
    plTreeFrame = new QWidget(plTree);
    plTreeFrame->setObjectName(QStringLiteral("plTreeFrame"));
    auto *framed = new QVBoxLayout(plTreeFrame);
    framed->setContentsMargins(0, 0, 0, 0);
    framed->setSpacing(0);
    vtValues = new QListWidget(plTreeFrame);
    vtValues->setObjectName(QStringLiteral("vtValues"));
    vtValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtValues->setUniformItemSizes(true);
    vtValues->setItemDelegate(new TFixedRowHeightDelegate(vtValues, ScaleValue(20)));
    vtValues->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports the position in viewport coordinates for a scrolling widget, hence the mapping
    // through the viewport. exec returns only once the menu has closed, so the menu can live on
    // the stack.
    connect(vtValues, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(rsMFCheckSelected, this, [this] { CheckValues(true, true); });
        menu.addAction(rsMFUncheckSelected, this, [this] { CheckValues(true, false); });
        menu.addSeparator();
        menu.addAction(rsMFCheckAll, this, [this] { CheckValues(false, true); });
        menu.addAction(rsMFUncheckAll, this, [this] { CheckValues(false, false); });
        menu.exec(vtValues->viewport()->mapToGlobal(at));
    });
    beFilter = new QLineEdit(plTreeFrame);
    beFilter->setPlaceholderText(rsPopupSearch);
    beFilter->setClearButtonEnabled(true);
    AddSearchBoxImage(beFilter);
    SearchBoxClearButton(beFilter);
    connect(beFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Both widgets send their events through this form's eventFilter, which treats Space in the
    // list and Esc in the search box specially.
    vtValues->installEventFilter(this);
    beFilter->installEventFilter(this);
    framed->addWidget(vtValues, 1);
    framed->addWidget(beFilter);
    tree->addWidget(plTreeFrame, 1);
    rows->addWidget(plTree, 1);

    plRange = new TMappedFieldRangeEditor(this);
    // The range editor only stores these widths and applies them in SetSourceFieldType, so they
    // must be set before PrepareShow calls it. An edit with the "..." button beside it gets 192,
    // one without gets 217.
    plRange->SetBoundEditWidths(ScaleValue(192), ScaleValue(217));
    rows->addWidget(plRange, 1);

    rows->addWidget(new QLabel(rsMFMappedValue, this));
    auto *mapped = new QHBoxLayout;
    // It has no caption because the edit beside it takes that place. Both radio buttons have the
    // dialog as parent, so Qt keeps them exclusive: choosing NULL unchecks this one, which
    // disables the edit through the connection below.
    rbCustomized = new QRadioButton(this);
    edMappedValue = new QLineEdit(this);
    edMappedValue->setObjectName(QStringLiteral("edMappedValue"));
    rbSetToNull = new QRadioButton(rsMFSetToNull, this);
    mapped->addWidget(rbCustomized);
    mapped->addWidget(edMappedValue, 1);
    mapped->addWidget(rbSetToNull);
    rows->addLayout(mapped);
    connect(rbCustomized, &QRadioButton::toggled, edMappedValue, &QWidget::setEnabled);

    ButtonBar = AddMappedFieldButtonBar(this, dialogRows, ScaleValue(12), ScaleValue(8));
    btOK = ButtonBar.btOK;
    btCancel = ButtonBar.btCancel;
    // Nothing is checked before closing, so no ticks at all or an empty bound also ends in mrOk;
    // judging the input is left to the caller.
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Runs after FormCreate, since it uses the frame, the list and the button bar. Outside the dark
// theme the list keeps its own border and the frame stays without a margin.
void TChartsDataSourceCustomMappedFieldAddRuleForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    ApplyMappedFieldButtonBarTheme(ButtonBar);
    if (!IsDarkThemeActive())
        return;
    // The list has no border of its own: the frame's grey shows around it.
    plTreeFrame->layout()->setContentsMargins(1, 1, 1, 1);
    vtValues->setFrameShape(QFrame::NoFrame);
    PaintWindowBackground(plTreeFrame, QColor(112, 112, 112));
}

// Sets the dialog up for one mapping method. The visibility chosen here also steers the focus in
// FormShow. AValueList feeds the check list only; for Range it is ignored.
void TChartsDataSourceCustomMappedFieldAddRuleForm::PrepareShow(qint32 AMappingMethod, qint32 ASourceFieldType,
                                                                const QStringList &AValueList)
{
    FMappingMethod = AMappingMethod;
    FSourceFieldType = ASourceFieldType;
    switch (AMappingMethod) {
    case ChartsDataSourceCustomFieldMappingMethodSet: setWindowTitle(rsMFAddManyToOneValues); break;
    case ChartsDataSourceCustomFieldMappingMethodRange: setWindowTitle(rsMFAddRangeValues); break;
    default: setWindowTitle(rsMFAddOneToOneValues); break;
    }
    const bool range = AMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange;
    plTree->setVisible(!range);
    plRange->setVisible(range);
    // Clearing happens for Range too, so no values of an earlier call are left in the hidden list.
    vtValues->clear();
    if (!range) {
        for (const QString &value : AValueList) {
            // Giving the list as parent appends the item, so the rows keep the order of AValueList
            // and a repeated value gets a row for each occurrence.
            auto *item = new QListWidgetItem(value, vtValues);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (vtValues->count() > 0)
            vtValues->setCurrentRow(0);
    }
    rbCustomized->setChecked(true);
    plRange->SetSourceFieldType(ASourceFieldType);
    plRange->SetRange(QString(), QString(), false, false);
    // The manager is optional and has to be assigned before this call to take part. Without one
    // the size set in FormCreate stands.
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->LoadRect(this);
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::FormShow()
{
    // isHidden tells whether the panel itself was hidden, even while the window is not on screen
    // yet; isVisible would also depend on the window.
    if (!plTree->isHidden())
        vtValues->setFocus();
    else if (!plRange->isHidden())
        plRange->LowerBoundEdit()->setFocus();
}

// The rect is saved without a look at the modal result, so a resize is kept after Cancel as well.
// Action stays as the caller set it.
void TChartsDataSourceCustomMappedFieldAddRuleForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->SaveRect(this);
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::CheckValues(bool selectedOnly, bool check)
{
    for (int i = 0; i < vtValues->count(); ++i) {
        QListWidgetItem *item = vtValues->item(i);
        if (!selectedOnly || item->isSelected())
            item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    }
}

bool TChartsDataSourceCustomMappedFieldAddRuleForm::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants the
    // key, so Esc has to be handled in both events.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key)
        return TBaseForm::eventFilter(watched, event);
    auto *press = static_cast<QKeyEvent *>(event);
    if (watched == beFilter && press->key() == Qt::Key_Escape) {
        // Esc belongs to the search box here, not to the dialog.
        event->accept();
        // The accepted override makes Qt deliver Esc as an ordinary key press, and that press is
        // then swallowed here. The override returns false, so the edit still receives it.
        return event->type() == QEvent::KeyPress;
    }
    // With Ctrl or Alt held, or with nothing selected, Space falls through to the normal handling.
    // Shift makes no difference.
    if (watched == vtValues && event->type() == QEvent::KeyPress && press->key() == Qt::Key_Space &&
        !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !vtValues->selectedItems().isEmpty()) {
        // One tick for the whole selection, in place of the list's own tick
        // of the current value.
        ToggleSelectedValues();
        return true;
    }
    return TBaseForm::eventFilter(watched, event);
}

// None of the selected values ticked: tick them all; else untick them all.
void TChartsDataSourceCustomMappedFieldAddRuleForm::ToggleSelectedValues()
{
    // With three values selected and one of them ticked, anyTicked is true and all three end up
    // unticked; a second call finds none ticked and ticks all three.
    const QList<QListWidgetItem *> selected = vtValues->selectedItems();
    const bool anyTicked = std::any_of(selected.begin(), selected.end(),
                                       [](const QListWidgetItem *item) { return item->checkState() == Qt::Checked; });
    CheckValues(true, !anyTicked);
}

// Matches the typed text anywhere in a value, ignoring case: "ab" keeps "Table" and hides "Cat".
// Rows are only hidden, so their ticks survive and still count in SourceValues. An empty filter
// shows every row again.
void TChartsDataSourceCustomMappedFieldAddRuleForm::ApplyFilter()
{
    const QString filter = beFilter->text().toUpper();
    for (int i = 0; i < vtValues->count(); ++i) {
        QListWidgetItem *item = vtValues->item(i);
        item->setHidden(!filter.isEmpty() && !item->text().toUpper().contains(filter));
    }
}

// Range always yields two entries, lower first, even when a bound is empty. Otherwise the list has
// one entry per ticked row and is empty when nothing is ticked.
QStringList TChartsDataSourceCustomMappedFieldAddRuleForm::SourceValues() const
{
    if (FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange)
        return {plRange->LowerBound(), plRange->UpperBound()};
    QStringList ticked;
    for (int i = 0; i < vtValues->count(); ++i)
        if (vtValues->item(i)->checkState() == Qt::Checked)
            ticked << vtValues->item(i)->text();
    return ticked;
}

// Outside Range this is false, whatever the box in the hidden range editor holds.
bool TChartsDataSourceCustomMappedFieldAddRuleForm::IncludeLowerBound() const
{
    return FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange && plRange->IncludeLowerBound();
}

bool TChartsDataSourceCustomMappedFieldAddRuleForm::IncludeUpperBound() const
{
    return FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange && plRange->IncludeUpperBound();
}

// An empty edit gives an empty string, which differs from the "(Null)" marker of the other choice.
QString TChartsDataSourceCustomMappedFieldAddRuleForm::MappedValue() const
{
    return rbSetToNull->isChecked() ? QStringLiteral("(Null)") : edMappedValue->text();
}
