/*
 * Shows sources as top rows and their tables as checkable child rows, with all the data a row
 * needs kept in its item roles. Choose fills in the handles, prepareShow builds the tree from the
 * table mappings, and from then on the check states live in the tree alone until btOKClick writes
 * them back. Signals from the tree keep the counts, the OK button, the query buttons and the
 * preview in step; code that blocks those signals must update them itself. Query changes run on a
 * worker through PerformActionAsync and end in a full reload, which replaces every tree item.
 */
#include "ImportExcel.h"
#include "TabbedPreviewText.h"

#include "CCZelmora.h"
#include "ImportModel.h"
#include "ImportQry.h"
#include "ImportWizardTexts.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;
using namespace korimport;

namespace {

// The roles lie above Qt::UserRole to keep clear of Qt's own. PreviewRole has two meanings: on a
// source row it holds the path, on a table row the preview text. MappingRole and QueryRole are set
// on table rows only.
enum Role { MappingRole = Qt::UserRole + 1, SourceRole, QueryRole, PreviewRole };

// Handles travel through QVariant as integers. A null item gives null, and so does a row without
// that role, because an empty QVariant converts to 0.
void *handleOf(const QTreeWidgetItem *item, int role)
{
    return item ? reinterpret_cast<void *>(item->data(0, role).value<quintptr>()) : nullptr;
}

QVariant handleData(void *handle) { return QVariant::fromValue(reinterpret_cast<quintptr>(handle)); }

// Adds each comparison as 0 or 1. Rows hidden by the filter count too.
int checkedChildren(const QTreeWidgetItem *source)
{
    int checked = 0;
    for (int i = 0; i < source->childCount(); ++i)
        checked += source->child(i)->checkState(0) == Qt::Checked;
    return checked;
}

} // namespace

TImportExcel::TImportExcel(QWidget *AOwner) : TBaseForm(AOwner) {}

// A source without a checked table refuses at once, and so does a source with no tables. For
// example, {{true, false}, {true}} is allowed, {{true}, {false}} is not, and an empty list is
// refused because any stays false.
bool TImportExcel::OKAllowed(const QList<QList<bool>> &checksBySource)
{
    bool any = false;
    for (const QList<bool> &checks : checksBySource) {
        if (!checks.contains(true))
            return false;
        any = true;
    }
    return any;
}

// The comparison is case sensitive. With siblings A and B, renaming A to B is refused, while
// keeping A passes because it equals except. A new query passes an empty except, so each sibling
// name counts.
bool TImportExcel::NameTaken(const QStringList &siblingNames, const QString &name, const QString &except)
{
    return name != except && siblingNames.contains(name);
}

bool TImportExcel::Choose(QWidget *owner, void *formService, TCMImport *import, const QList<void *> &sources,
                          void *selectMapping)
{
    auto *chooser = TBaseForm::Create<TImportExcel>(owner);
    chooser->setFont(owner ? owner->font() : QApplication::font());
    chooser->FImportFormHandle = formService;
    chooser->FCMImport = import;
    // The handles must be in place before prepareShow, which reads them to build the tree. The
    // import is only borrowed for the time the dialog runs.
    chooser->FExcelSourceHandles = sources;
    chooser->FSelectTableMapping = selectMapping;
    chooser->prepareShow();
    chooser->ShowModal();
    // Read before Free, after which the chooser must not be touched.
    const bool saved = chooser->FSaved;
    chooser->Free();
    return saved;
}

// The order matters: the menu and the connections need the tree and the buttons to exist, and
// SetLocalization writes to widgets from all the build steps.
void TImportExcel::FormCreate()
{
    resize(640, 480);
    setMinimumSize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    laTitle = new QLabel(this);
    QFont titleFont = laTitle->font();
    titleFont.setPointSize(12);
    laTitle->setFont(titleFont);
    ckShowPreview = new QCheckBox(this);
    title->addWidget(laTitle, 1);
    title->addWidget(ckShowPreview);
    layout->addLayout(title);

    BuildSheetList(layout);
    BuildPreviewPanel(layout);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOK = new QPushButton(this);
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);

    BuildSheetMenu();
    WireControls();
    SetLocalization();
}

void TImportExcel::BuildSheetList(QVBoxLayout *ALayout)
{
    edFilter = new QLineEdit(this);
    edFilter->setClearButtonEnabled(true);
    ALayout->addWidget(edFilter);
    auto *sheet = new QHBoxLayout;
    vtSheets = new QTreeWidget(this);
    vtSheets->setHeaderHidden(true);
    vtSheets->setIndentation(18);
    vtSheets->setContextMenuPolicy(Qt::CustomContextMenu);
    sheet->addWidget(vtSheets, 1);
    plQuery = new QWidget(this);
    auto *query = new QVBoxLayout(plQuery);
    query->setContentsMargins(0, 0, 0, 0);
    btAddQry = new QPushButton(plQuery);
    btDelQry = new QPushButton(plQuery);
    btModQry = new QPushButton(plQuery);
    for (QPushButton *button : {btAddQry, btDelQry, btModQry})
        query->addWidget(button);
    query->addStretch(1);
    // Stays hidden until UpdateQueryButtons finds that the current source supports queries.
    plQuery->hide();
    sheet->addWidget(plQuery);
    ALayout->addLayout(sheet, 1);
}

void TImportExcel::BuildPreviewPanel(QVBoxLayout *ALayout)
{
    plPreview = new QWidget(this);
    auto *preview = new QVBoxLayout(plPreview);
    preview->setContentsMargins(0, 0, 0, 0);
    FFilePreviewMemo = new QPlainTextEdit(plPreview);
    FFilePreviewMemo->setReadOnly(true);
    FFilePreviewMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->addWidget(FFilePreviewMemo);
    // TogglePreview works out the window's change in height from this fixed height.
    plPreview->setFixedHeight(240);
    plPreview->hide();
    ALayout->addWidget(plPreview);
}

void TImportExcel::BuildSheetMenu()
{
    PopupImportExcel = new QMenu(this);
    QAction *checkFile = PopupImportExcel->addAction(Localization::rsIECheckAllInThisFile, this, [this] { SetFileChecked(true); });
    QAction *uncheckFile =
        PopupImportExcel->addAction(Localization::rsIEUncheckAllInThisFile, this, [this] { SetFileChecked(false); });
    PopupImportExcel->addSeparator();
    PopupImportExcel->addAction(Localization::rsIECheckAll, this, [this] { SetAllChecked(true); });
    PopupImportExcel->addAction(Localization::rsIEUncheckAll, this, [this] { SetAllChecked(false); });
    // The two file entries act on the source of the current row, whatever point was clicked, so
    // they are disabled while there is no current row.
    connect(vtSheets, &QWidget::customContextMenuRequested, this, [this, checkFile, uncheckFile](const QPoint &at) {
        checkFile->setEnabled(vtSheets->currentItem());
        uncheckFile->setEnabled(vtSheets->currentItem());
        PopupImportExcel->popup(vtSheets->viewport()->mapToGlobal(at));
    });
}

void TImportExcel::WireControls()
{
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btAddQry, &QPushButton::clicked, this, [this] { btAddQryClick(); });
    connect(btModQry, &QPushButton::clicked, this, [this] { btModQryClick(); });
    connect(btDelQry, &QPushButton::clicked, this, [this] { btDelQryClick(); });
    connect(ckShowPreview, &QCheckBox::toggled, this, [this] { TogglePreview(); });
    connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(vtSheets, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // Source rows carry no check box; a change to one is only its label being rewritten.
        if (!item->parent())
            return;
        // Rewriting the source's label is itself an item change, so the tree's signals are held
        // back while it happens.
        const QSignalBlocker blocker(vtSheets);
        QTreeWidgetItem *source = item->parent();
        // Built from the stored path rather than from the shown text, which already ends in the
        // old counts. Two checked tables of five give the path followed by " (2/5)".
        source->setText(0, source->data(0, PreviewRole).toString() + QStringLiteral(" (") +
                               QString::number(checkedChildren(source)) + QLatin1Char('/') +
                               QString::number(source->childCount()) + QLatin1Char(')'));
        UpdateOKButton();
    });
    connect(vtSheets, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A double click checks a table, never unchecks it.
        if (item && item->parent())
            item->setCheckState(0, Qt::Checked);
    });
    connect(vtSheets, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
        // Sources take no focus: the table before stays current.
        if (current && !current->parent() && previous && previous->parent()) {
            // Putting the previous row back would otherwise run this handler again from inside
            // itself.
            const QSignalBlocker blocker(vtSheets);
            vtSheets->setCurrentItem(previous);
        }
        // Runs after the correction above, so both calls see the row that is really current. That
        // can still be a source when no table was current before.
        UpdateQueryButtons();
        LoadPreview();
    });
}

void TImportExcel::SetLocalization()
{
    setWindowTitle(Localization::rsIEImportSheetsTables);
    laTitle->setText(Localization::rsIESelectAtLeastOne);
    ckShowPreview->setText(Localization::rsIEShowPreview);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    btAddQry->setText(Localization::rsIEAddQuery);
    btDelQry->setText(Localization::rsIEDeleteQuery);
    btModQry->setText(Localization::rsIEModifyQuery);
    edFilter->setPlaceholderText(Localization::rsPopupSearch);
}

// The base class goes first, so that the title's accent colour is set on top of whatever the theme
// applies.
void TImportExcel::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    QPalette palette = laTitle->palette();
    palette.setColor(QPalette::WindowText, IsDarkThemeActive() ? QColor(0x3A, 0xAD, 0xDA) : QColor(0x00, 0x66, 0xCC));
    laTitle->setPalette(palette);
}

void TImportExcel::prepareShow()
{
    LoadSheetTree(QString());
    UpdateQueryButtons();
    plPreview->hide();
    UpdateOKButton();
}

// Rebuilds the whole tree from the mappings, so item pointers taken earlier are invalid afterwards
// and check states are read afresh from IsSelected. The row to select is the one named SelectName
// or the one for FSelectTableMapping; without a match it is the first table of the first source
// that has any.
void TImportExcel::LoadSheetTree(const QString &SelectName)
{
    // Holds for the whole method: the rows are filled without running the handlers, which is why
    // the labels, the OK button and the query buttons are brought up to date by hand further down.
    const QSignalBlocker blocker(vtSheets);
    vtSheets->clear();
    QTreeWidgetItem *select = nullptr;
    QList<void *> mappings;
    // Without an import the sources are still listed, but with no tables under them.
    if (FCMImport) {
        TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::Read);
        mappings = FCMImport->GetTableMappings();
    }
    for (void *source : FExcelSourceHandles) {
        TCMImportSource wrapper;
        wrapper.FCCHandle = source;
        QString path;
        {
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            path = wrapper.readString(SourceProp::Path, -1);
        }
        auto *top = new QTreeWidgetItem(vtSheets);
        top->setData(0, SourceRole, handleData(source));
        top->setData(0, PreviewRole, path);
        // Enabled only, so a source can be neither selected nor checked.
        top->setFlags(Qt::ItemIsEnabled);
        QTreeWidgetItem *first = nullptr;
        for (void *handle : mappings) {
            TCMImportTableMapping mapping;
            mapping.FCCHandle = handle;
            TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
            // The import keeps one list of mappings for all sources, so each source goes through
            // the whole list and takes its own.
            if (mapping.readObject(TableMappingProp::ImportSource, -1) != source)
                continue;
            auto *child = new QTreeWidgetItem(top);
            const QString name = mapping.readString(TableMappingProp::SourceTableName, -1);
            child->setText(0, name);
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            child->setCheckState(0, mapping.readBool(TableMappingProp::IsSelected, -1) ? Qt::Checked : Qt::Unchecked);
            child->setData(0, MappingRole, handleData(handle));
            child->setData(0, SourceRole, handleData(source));
            child->setData(0, QueryRole, mapping.readBool(TableMappingProp::IsUserDefinedQuery, -1));
            child->setData(0, PreviewRole, mapping.readString(TableMappingProp::FilePreview, -1));
            if (!first)
                first = child;
            if ((!SelectName.isEmpty() && name == SelectName) || (FSelectTableMapping && handle == FSelectTableMapping))
                select = child;
        }
        // Only a fallback: a match found in a later source still replaces it.
        if (!select)
            select = first;
        top->setExpanded(true);
    }
    // One source with one table: that table is taken.
    if (vtSheets->topLevelItemCount() == 1 && vtSheets->topLevelItem(0)->childCount() == 1)
        vtSheets->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    // The labels are written only now, so that the counts include a table checked automatically
    // just above.
    for (int i = 0; i < vtSheets->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = vtSheets->topLevelItem(i);
        top->setText(0, top->data(0, PreviewRole).toString() + QStringLiteral(" (") +
                            QString::number(checkedChildren(top)) + QLatin1Char('/') +
                            QString::number(top->childCount()) + QLatin1Char(')'));
    }
    if (select) {
        vtSheets->setCurrentItem(select);
        vtSheets->scrollToItem(select, QAbstractItemView::PositionAtCenter);
    }
    // The new rows start out visible, so a filter typed before the reload has to be applied again.
    ApplyFilter();
    UpdateOKButton();
    UpdateQueryButtons();
}

// Matches a part of the name in either case: "ord" keeps "Orders". Only table rows are hidden, and
// they keep their check state, so a hidden checked table still counts for OK and is still saved.
void TImportExcel::ApplyFilter()
{
    const QString filter = edFilter->text().toUpper();
    for (int i = 0; i < vtSheets->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = vtSheets->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            top->child(j)->setHidden(!filter.isEmpty() && !top->child(j)->text(0).toUpper().contains(filter));
    }
}

// Collects one list of checks for each source, hidden rows included, and leaves the decision to
// OKAllowed.
void TImportExcel::UpdateOKButton()
{
    QList<QList<bool>> checks;
    for (int i = 0; i < vtSheets->topLevelItemCount(); ++i) {
        QList<bool> source;
        for (int j = 0; j < vtSheets->topLevelItem(i)->childCount(); ++j)
            source.append(vtSheets->topLevelItem(i)->child(j)->checkState(0) == Qt::Checked);
        checks.append(source);
    }
    btOK->setEnabled(OKAllowed(checks));
}

// Gives the source for a table row, the row itself for a source, and null when nothing is current.
QTreeWidgetItem *TImportExcel::SelectedSourceNode() const
{
    QTreeWidgetItem *current = vtSheets->currentItem();
    return current && current->parent() ? current->parent() : current;
}

void TImportExcel::UpdateQueryButtons()
{
    QTreeWidgetItem *source = SelectedSourceNode();
    // Support is asked for the source, not for the table, so a query can be added to a supporting
    // source whichever of its tables is current.
    plQuery->setVisible(source && CoreFacade &&
                        CoreFacade->importFormVerifyIsSupportProperty(
                            FImportFormHandle, handleOf(source, SourceRole),
                            TCMImportWizardFormProperty(FormProp::IsSupportTableQuery)));
    QTreeWidgetItem *current = vtSheets->currentItem();
    // Only a table row marked as a user-defined query can be changed or deleted; ordinary tables
    // leave both buttons disabled.
    const bool query = current && current->parent() && current->data(0, QueryRole).toBool();
    btModQry->setEnabled(query);
    btDelQry->setEnabled(query);
}

void TImportExcel::TogglePreview()
{
    // isHidden reports the panel's own flag, so the answer is right even while the window itself
    // is not on screen.
    const bool show = plPreview->isHidden();
    plPreview->setVisible(show);
    // Half the panel's height, rounded up: 240 - 240 / 2 = 120. The window grows by 120 and the
    // list gives up the rest; hiding the panel takes the same 120 back.
    const int change = plPreview->height() - plPreview->height() / 2;
    resize(width(), height() + (show ? change : -change));
    // LoadPreview does nothing while the panel is hidden, so the text for the current table has to
    // be fetched when the panel appears.
    LoadPreview();
    if (vtSheets->currentItem())
        vtSheets->scrollToItem(vtSheets->currentItem(), QAbstractItemView::PositionAtCenter);
}

void TImportExcel::LoadPreview()
{
    if (plPreview->isHidden())
        return;
    QTreeWidgetItem *current = vtSheets->currentItem();
    // The text was stored in the row by LoadSheetTree. A source row or no row clears the memo,
    // since a source's PreviewRole holds its path.
    SetTabbedPreviewText(FFilePreviewMemo,
                         current && current->parent() ? current->data(0, PreviewRole).toString() : QString());
}

// Reaches the rows hidden by the filter as well. Each row that changes also updates its source's
// label through itemChanged.
void TImportExcel::SetAllChecked(bool Checked)
{
    for (int i = 0; i < vtSheets->topLevelItemCount(); ++i)
        for (int j = 0; j < vtSheets->topLevelItem(i)->childCount(); ++j)
            vtSheets->topLevelItem(i)->child(j)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    UpdateOKButton();
}

// Works on the source of the current row and does nothing when there is none.
void TImportExcel::SetFileChecked(bool Checked)
{
    QTreeWidgetItem *source = SelectedSourceNode();
    if (!source)
        return;
    for (int j = 0; j < source->childCount(); ++j)
        source->child(j)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    UpdateOKButton();
}

// Writes unchecked tables too, so that a flag set earlier is cleared. Each mapping gets its own
// write bracket, which closes before the next one opens.
void TImportExcel::SaveCheckStates()
{
    for (int i = 0; i < vtSheets->topLevelItemCount(); ++i)
        for (int j = 0; j < vtSheets->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem *child = vtSheets->topLevelItem(i)->child(j);
            TCMImportTableMapping mapping;
            mapping.FCCHandle = handleOf(child, MappingRole);
            TCMAccessBracket bracket(mapping, TCMAccessBracket::ReadWrite);
            mapping.writeBool(TableMappingProp::IsSelected, child->checkState(0) == Qt::Checked, -1);
        }
}

void TImportExcel::btOKClick()
{
    // Also covers calls that do not come from a click on the button, so that a choice OKAllowed
    // refuses is never saved.
    if (!btOK->isEnabled())
        return;
    FSaved = true;
    SaveCheckStates();
    SetModalResult(mrOk);
}

// ---- Queries ------------------------------------------------------------------------------------------------

bool TImportExcel::EditQuery(const QString &caption, const QString &source, QString &name, QString &query)
{
    // When the hook is set it answers instead of the dialog, under the same contract: name and
    // query carry the old values in and the new ones out.
    if (FEditQuery)
        return FEditQuery(caption, source, name, query);
    auto *dialog = TBaseForm::Create<TImportQryForm>(this);
    dialog->setWindowTitle(caption);
    dialog->cbSourceFile->addItem(source);
    dialog->cbSourceFile->setCurrentIndex(0);
    // The source is shown but fixed, because the query belongs to the source the caller chose.
    dialog->cbSourceFile->setEnabled(false);
    dialog->edTableName->setText(name);
    dialog->meQry->setPlainText(query);
    const bool accepted = dialog->ShowModal() == mrOk;
    // On cancel the caller's name and query stay as they were. The edits are read before Free,
    // which ends the dialog's life.
    if (accepted) {
        name = dialog->edTableName->text();
        query = dialog->meQry->toPlainText();
    }
    dialog->Free();
    return accepted;
}

// Compares with all the rows of the source, both its tables and its queries, including those
// hidden by the filter.
bool TImportExcel::RefuseTakenName(const QTreeWidgetItem *source, const QString &name, const QString &except)
{
    QStringList siblings;
    for (int j = 0; j < source->childCount(); ++j)
        siblings.append(source->child(j)->text(0));
    if (!NameTaken(siblings, name, except))
        return false;
    ShowErrorMessage(Localization::rsIETableNameExists);
    return true;
}

void TImportExcel::btAddQryClick()
{
    QTreeWidgetItem *source = SelectedSourceNode();
    if (!source)
        return;
    // The path comes from the row's data, because the visible text also carries the counts. It
    // also tells libkor which source gets the query.
    const QString path = source->data(0, PreviewRole).toString();
    QString name, query;
    if (!EditQuery(Localization::rsIEAddQuery, path, name, query))
        return;
    if (RefuseTakenName(source, name, QString()))
        return;
    void *service = FImportFormHandle;
    // The worker's lambda copies what it needs and leaves the form alone; only the finishing step
    // uses this. The reload then selects the new query by its name.
    PerformActionAsync([service, path, name, query] { CoreFacade->importFormAddQuery(service, path, name, query); },
                       [this, name] { LoadSheetTree(name); });
}

void TImportExcel::btModQryClick()
{
    QTreeWidgetItem *current = vtSheets->currentItem();
    // A source can be current when no table has been, and it has no mapping to change.
    if (!current || !current->parent()) {
        ShowWarningMessage(Localization::rsIESelectQueryTable);
        return;
    }
    void *handle = handleOf(current, MappingRole);
    const QString oldName = current->text(0);
    // Read in a block of its own, so that the read bracket is closed before the dialog opens.
    QString query;
    {
        TCMImportTableMapping mapping;
        mapping.FCCHandle = handle;
        TCMAccessBracket bracket(mapping, TCMAccessBracket::Read);
        query = mapping.readString(TableMappingProp::UserDefinedQuery, -1);
    }
    const QString oldQuery = query;
    QString name = oldName;
    if (!EditQuery(Localization::rsIEModify + QLatin1Char(' ') + Localization::rsIEQuery,
                   current->parent()->data(0, PreviewRole).toString(), name, query))
        return;
    // The old name is excepted, so that a change to the query text alone is not refused because of
    // its own row.
    if (RefuseTakenName(current->parent(), name, oldName))
        return;
    // Nothing changed, so the call to libkor and the reload, which would discard the tree's items,
    // are spared.
    if (name == oldName && query == oldQuery)
        return;
    void *service = FImportFormHandle;
    PerformActionAsync([service, handle, name, query] { CoreFacade->importFormModifyQuery(service, handle, name, query); },
                       [this, name] { LoadSheetTree(name); });
}

void TImportExcel::btDelQryClick()
{
    QTreeWidgetItem *current = vtSheets->currentItem();
    if (!current || !current->parent()) {
        ShowWarningMessage(Localization::rsIESelectQueryTable);
        return;
    }
    // Any answer but 1 leaves the query in place.
    if (ConfirmDelete(Localization::rsIEDeleteQueryTable) != 1)
        return;
    void *service = FImportFormHandle;
    void *handle = handleOf(current, MappingRole);
    // The deleted row cannot be selected again, so the empty name leaves the choice to
    // LoadSheetTree's other rules.
    PerformActionAsync([service, handle] { CoreFacade->importFormDeleteQuery(service, handle); },
                       [this] { LoadSheetTree(QString()); });
}

// Runs ActionProc on a worker and then UIFinalizeProc from the queue. ActionProc must not touch
// widgets or the form; anything that does belongs in UIFinalizeProc. Either may be empty.
void TImportExcel::PerformActionAsync(std::function<void()> ActionProc, std::function<void()> UIFinalizeProc)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisableUI();
    // Both are taken while the form surely exists; the queued step uses them to find out whether
    // it still does.
    const quint32 formID = FormID();
    QPointer<TImportExcel> self(this);
    ThreadCenter->StartThread([self, formID, ActionProc = std::move(ActionProc), UIFinalizeProc = std::move(UIFinalizeProc)] {
        if (ActionProc)
            ActionProc();
        ThreadCenter->Queue([self, formID, UIFinalizeProc] {
            // The cursor belongs to the whole application, so it is restored before the check
            // below. Otherwise a form that is gone by then would leave the wait cursor on.
            QApplication::restoreOverrideCursor();
            if (!IsFormAlive(formID) || !self)
                return;
            // The window is enabled before the finishing step, which reloads the tree and sets the
            // state of single buttons.
            self->EnableUI();
            if (UIFinalizeProc)
                UIFinalizeProc();
        });
    });
}
