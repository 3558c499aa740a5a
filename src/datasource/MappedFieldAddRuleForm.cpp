#include "MappedFieldAddRuleForm.h"

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldRangeEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Localization;
using namespace libkorInterface;

TChartsDataSourceCustomMappedFieldAddRuleForm::TChartsDataSourceCustomMappedFieldAddRuleForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::FormCreate()
{
    setMinimumSize(ScaleValue(320), ScaleValue(360));
    resize(ScaleValue(360), ScaleValue(400));
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(ScaleValue(12), ScaleValue(12), ScaleValue(12), ScaleValue(8));

    plTree = new QWidget(this);
    auto *tree = new QVBoxLayout(plTree);
    tree->setContentsMargins(0, 0, 0, 0);
    tree->addWidget(new QLabel(rsMFSourceValues, plTree));
    vtValues = new QListWidget(plTree);
    vtValues->setObjectName(QStringLiteral("vtValues"));
    vtValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtValues->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtValues, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(rsMFCheckSelected, this, [this] { CheckValues(true, true); });
        menu.addAction(rsMFUncheckSelected, this, [this] { CheckValues(true, false); });
        menu.addSeparator();
        menu.addAction(rsMFCheckAll, this, [this] { CheckValues(false, true); });
        menu.addAction(rsMFUncheckAll, this, [this] { CheckValues(false, false); });
        menu.exec(vtValues->viewport()->mapToGlobal(at));
    });
    beFilter = new QLineEdit(plTree);
    beFilter->setPlaceholderText(rsPopupSearch);
    beFilter->setClearButtonEnabled(true);
    connect(beFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    vtValues->installEventFilter(this);
    beFilter->installEventFilter(this);
    tree->addWidget(vtValues, 1);
    tree->addWidget(beFilter);
    rows->addWidget(plTree, 1);

    plRange = new TMappedFieldRangeEditor(this);
    plRange->SetBoundEditWidths(ScaleValue(192), ScaleValue(217));
    rows->addWidget(plRange, 1);

    rows->addWidget(new QLabel(rsMFMappedValue, this));
    auto *mapped = new QHBoxLayout;
    rbCustomized = new QRadioButton(this);
    edMappedValue = new QLineEdit(this);
    edMappedValue->setObjectName(QStringLiteral("edMappedValue"));
    rbSetToNull = new QRadioButton(rsMFSetToNull, this);
    mapped->addWidget(rbCustomized);
    mapped->addWidget(edMappedValue, 1);
    mapped->addWidget(rbSetToNull);
    rows->addLayout(mapped);
    connect(rbCustomized, &QRadioButton::toggled, edMappedValue, &QWidget::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(rsOK, this);
    btOK->setDefault(true);
    btCancel = new QPushButton(rsCancel, this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    rows->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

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
    vtValues->clear();
    if (!range) {
        for (const QString &value : AValueList) {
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
    if (FormSessionInfoSaveLoadManager)
        FormSessionInfoSaveLoadManager->LoadRect(this);
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::FormShow()
{
    if (!plTree->isHidden())
        vtValues->setFocus();
    else if (!plRange->isHidden())
        plRange->LowerBoundEdit()->setFocus();
}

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
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key)
        return TBaseForm::eventFilter(watched, event);
    auto *press = static_cast<QKeyEvent *>(event);
    if (watched == beFilter && press->key() == Qt::Key_Escape) {
        // Esc belongs to the search box here, not to the dialog.
        event->accept();
        return event->type() == QEvent::KeyPress;
    }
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
    const QList<QListWidgetItem *> selected = vtValues->selectedItems();
    const bool anyTicked = std::any_of(selected.begin(), selected.end(),
                                       [](const QListWidgetItem *item) { return item->checkState() == Qt::Checked; });
    CheckValues(true, !anyTicked);
}

void TChartsDataSourceCustomMappedFieldAddRuleForm::ApplyFilter()
{
    const QString filter = beFilter->text().toUpper();
    for (int i = 0; i < vtValues->count(); ++i) {
        QListWidgetItem *item = vtValues->item(i);
        item->setHidden(!filter.isEmpty() && !item->text().toUpper().contains(filter));
    }
}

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

bool TChartsDataSourceCustomMappedFieldAddRuleForm::IncludeLowerBound() const
{
    return FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange && plRange->IncludeLowerBound();
}

bool TChartsDataSourceCustomMappedFieldAddRuleForm::IncludeUpperBound() const
{
    return FMappingMethod == ChartsDataSourceCustomFieldMappingMethodRange && plRange->IncludeUpperBound();
}

QString TChartsDataSourceCustomMappedFieldAddRuleForm::MappedValue() const
{
    return rbSetToNull->isChecked() ? QStringLiteral("(Null)") : edMappedValue->text();
}
