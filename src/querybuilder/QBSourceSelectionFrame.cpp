/*
 * Lets the user choose a FROM source, either a table or view from a schema tree or a typed
 * expression or subquery, and turns the choice into an engine component. The popup holds the tree
 * on page 0 and the text editor on page 1, and the current page decides which of them answers for
 * the selection and the result. PrepareShow reads the default component, so that must be set
 * first. When a schema's children arrive later, the tree is rebuilt and the default is selected
 * again, unless the user has changed the selection meanwhile. A default of the same kind as the
 * choice is edited in place.
 */
#include "QBSourceSelectionFrame.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBTreeFilterTyping.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Name and type are kept apart from the visible text, because entries that cannot be chosen are
// given an empty text.
constexpr int NameRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;

// Engine text is UTF-8 and may be null, which reads as an empty string.
QString fromEngineText(const char *text) { return QString::fromUtf8(text ? text : ""); }

// The picture of a node of the tree: schema, table, view, materialized view.
QIcon nodeIcon(QWidget *owner, int type)
{
    const int image = type == IdentifierTypeSCHEMA ? 422 : ObtainObjectImageIndex(type);
    QIcon icon;
    // A negative index means that there is no picture for the type, and the icon stays empty.
    if (image >= 0)
        TImageLoadFunctions::LoadImageFromImageList(il16x16, owner, &icon, image, false);
    return icon;
}

// The one definition of what may be chosen as a source. Filtering, selection, clicks and
// ObtainComponent all rely on it, so a new kind of source has to be added here.
bool isObjectType(int type)
{
    return type == IdentifierTypeTABLE || type == IdentifierTypeVIEW || type == IdentifierTypeMATERIALIZED_VIEW;
}

} // namespace

// ---- Tree -----------------------------------------------------------------------------------------------------

TQBSourceSelectionTreeFrame::TQBSourceSelectionTreeFrame(QWidget *AOwner, void *QBEngineHandle)
    : QFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FFilterEdit->setClearButtonEnabled(true);
    FSourceTree = new QTreeWidget(this);
    FSourceTree->setObjectName(QStringLiteral("SourceTree"));
    FSourceTree->setHeaderHidden(true);
    FSourceTree->setExpandsOnDoubleClick(true);
    layout->addWidget(FFilterEdit);
    layout->addWidget(FSourceTree);
    connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    ForwardTypingToFilter(FSourceTree, FFilterEdit);
    connect(FSourceTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeItemClicked(item); });
    // Runs for user changes only; FRebuilding mutes it while the code fills the tree or selects
    // the default. Deselecting a schema fires the signal again, but the nested run finds nothing
    // left to deselect. Once the user has changed the selection, later rebuilds no longer bring
    // the default back.
    connect(FSourceTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FRebuilding)
            return;
        // A schema is no choice: it is deselected again.
        for (QTreeWidgetItem *item : FSourceTree->selectedItems())
            if (!isObjectType(item->data(0, TypeRole).toInt()))
                item->setSelected(false);
        FNeedMaintainDefaultSelection = false;
    });
    resize(320, 457);
}

void TQBSourceSelectionTreeFrame::PrepareShow(void *ComponentHandle)
{
    FDefaultComponentHandle = ComponentHandle;
    // Set before the rebuild and unharmed by it, since the selection handler that clears it is
    // muted there.
    FNeedMaintainDefaultSelection = ComponentHandle != nullptr;
    RebuildTree();
    if (FNeedMaintainDefaultSelection)
        SelectDefaultComponent();
}

void TQBSourceSelectionTreeFrame::HandleShow() { FSourceTree->setFocus(); }

bool TQBSourceSelectionTreeFrame::HasSelection() const { return !FSourceTree->selectedItems().isEmpty(); }

void TQBSourceSelectionTreeFrame::RebuildTree()
{
    // Without a root candidate the tree is left as it is.
    void *root = wyse::qb_getRootIdentifierCandidate(FQBEngineHandle, nullptr);
    if (!root)
        return;
    TQBIdentifierCandidateInfo rootInfo{};
    wyse::qb_getIdentifierCandidateInfo(root, &rootInfo);
    QStringList schemas;
    // The tree shows just the current schema and those already used in FROM, in that order.
    // Duplicates are dropped regardless of case: with SALES current and sources in sales and HR,
    // the list is SALES, HR.
    if (const QString current = TakeEngineString(wyse::qb_getCurrentSchema(FQBEngineHandle)); !current.isEmpty())
        schemas << current;
    if (void *from = wyse::qb_getFromExpression(FQBEngineHandle)) {
        TQBFromExpressionInfo fromInfo{};
        wyse::qb_getFromExpressionInfo(from, &fromInfo);
        void *sources = wyse::qb_collectObjectSources(fromInfo.root);
        for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(sources); ++i) {
            const QString schema = ObtainIdentifierInfo(wyse::qb_getComponentVectorItem(sources, i)).SchemaName;
            if (!schema.isEmpty() && !schemas.contains(schema, Qt::CaseInsensitive))
                schemas << schema;
        }
        // The collected vector is this method's to free, unlike the children vectors, which are
        // read from candidate records.
        wyse::qb_freeComponentVector(sources);
    }
    // Clearing the tree drops the selection, which would otherwise pass for a choice by the user
    // and end the upkeep of the default.
    FRebuilding = true;
    FSourceTree->clear();
    const qint32 count = wyse::qb_getComponentVectorCount(rootInfo.children);
    for (const QString &schema : schemas) {
        // The outer loop runs over the wanted schemas, so the nodes follow that order and not the
        // engine's. Names are compared with case here, the first match wins, and a schema without
        // a candidate gets no node.
        for (qint32 i = 0; i < count; ++i) {
            void *candidate = wyse::qb_getComponentVectorItem(rootInfo.children, i);
            TQBIdentifierCandidateInfo info{};
            wyse::qb_getIdentifierCandidateInfo(candidate, &info);
            if (info.identifierType != IdentifierTypeSCHEMA || fromEngineText(info.name) != schema)
                continue;
            auto *node = new QTreeWidgetItem(FSourceTree, {schema});
            node->setData(0, NameRole, schema);
            node->setData(0, TypeRole, int(IdentifierTypeSCHEMA));
            node->setIcon(0, nodeIcon(this, IdentifierTypeSCHEMA));
            for (qint32 j = 0; j < wyse::qb_getComponentVectorCount(info.children); ++j) {
                TQBIdentifierCandidateInfo child{};
                wyse::qb_getIdentifierCandidateInfo(wyse::qb_getComponentVectorItem(info.children, j), &child);
                const QString name = fromEngineText(child.name);
                // Children of other kinds are added too, with an empty text but their real name
                // and type in the roles; ApplyFilter keeps them hidden.
                auto *item = new QTreeWidgetItem(node, {isObjectType(child.identifierType) ? name : QString()});
                item->setData(0, NameRole, name);
                item->setData(0, TypeRole, int(child.identifierType));
                item->setIcon(0, nodeIcon(this, child.identifierType));
            }
            break;
        }
    }
    FSourceTree->expandAll();
    FRebuilding = false;
    // New items start out visible, so the filter has to be applied again after every rebuild.
    ApplyFilter();
}

void TQBSourceSelectionTreeFrame::SelectDefaultComponent()
{
    // Only an object source has a counterpart in the tree. Schema and name must match exactly,
    // case included; without a match nothing is selected.
    if (!FDefaultComponentHandle || wyse::qb_getComponentType(FDefaultComponentHandle) != QBKindObjectSource)
        return;
    const TQBIdentifierInfo source = ObtainIdentifierInfo(FDefaultComponentHandle);
    const QString &schema = source.SchemaName;
    const QString &name = source.IdentifierName;
    for (int i = 0; i < FSourceTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FSourceTree->topLevelItem(i);
        if (node->data(0, NameRole).toString() != schema)
            continue;
        for (int j = 0; j < node->childCount(); ++j) {
            if (node->child(j)->data(0, NameRole).toString() == name) {
                // Mutes the selection handler, so that this selection does not count as the user's
                // and the default survives the next rebuild as well.
                FRebuilding = true;
                FSourceTree->setCurrentItem(node->child(j));
                FRebuilding = false;
                return;
            }
        }
        return;
    }
}

void TQBSourceSelectionTreeFrame::ApplyFilter()
{
    // Both sides are upper-cased and matched anywhere in the name, so "ord" finds "Orders" and
    // "WORDS". Schema nodes stay visible even when all their children are hidden.
    const QString filter = FFilterEdit->text().toUpper();
    for (int i = 0; i < FSourceTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FSourceTree->topLevelItem(i);
        for (int j = 0; j < node->childCount(); ++j) {
            QTreeWidgetItem *item = node->child(j);
            const bool object = isObjectType(item->data(0, TypeRole).toInt());
            item->setHidden(!object || (!filter.isEmpty() && !item->text(0).toUpper().contains(filter)));
        }
    }
}

void TQBSourceSelectionTreeFrame::TreeItemClicked(QTreeWidgetItem *Item)
{
    // Clicks on a schema are ignored, and so is a click that leaves nothing selected.
    // OnSourceClick may be unset.
    if (Item && isObjectType(Item->data(0, TypeRole).toInt()) && HasSelection() && OnSourceClick)
        OnSourceClick(this);
}

void *TQBSourceSelectionTreeFrame::ObtainComponent()
{
    const QList<QTreeWidgetItem *> selected = FSourceTree->selectedItems();
    if (selected.isEmpty() || !isObjectType(selected.first()->data(0, TypeRole).toInt()))
        return nullptr;
    QTreeWidgetItem *item = selected.first();
    QString schema;
    // The schema name is taken from the parent node, as the item itself holds just its own name.
    if (item->parent() && item->parent()->data(0, TypeRole).toInt() == IdentifierTypeSCHEMA)
        schema = item->parent()->data(0, NameRole).toString();
    // An object source given as default is changed in place, so whoever holds its handle sees the
    // new name; any other default leads to a new component.
    void *component = FDefaultComponentHandle && wyse::qb_getComponentType(FDefaultComponentHandle) == QBKindObjectSource
                          ? FDefaultComponentHandle
                          : wyse::qb_createObjectSource();
    TQBSQLObjectSourceComponent record{};
    // The record is read first and written back whole, so that fields other than the name and the
    // qualifiers keep their values.
    wyse::qb_getObjectSourceInfo(component, &record);
    // Both byte arrays need names of their own: the record holds a bare pointer into `name` until
    // qb_setObjectSourceInfo has run, and a temporary would be gone by then.
    const QByteArray name = item->data(0, NameRole).toString().toUtf8();
    const QByteArray schemaName = schema.toUtf8();
    record.objectName = name.constData();
    // The old qualifiers have to go first: turning SALES.A into HR.B must leave HR alone in the
    // vector, not SALES and HR.
    wyse::qb_clearStringVector(record.qualifiers);
    if (!schema.isEmpty())
        wyse::qb_appendStringVector(record.qualifiers, schemaName.constData());
    wyse::qb_setObjectSourceInfo(component, &record);
    return component;
}

void TQBSourceSelectionTreeFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (!IdentifierHandle)
        return;
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(IdentifierHandle, &info);
    // Only new children of a schema can change what the tree shows; updates for other identifiers
    // would cost a rebuild for nothing.
    if (info.identifierType != IdentifierTypeSCHEMA)
        return;
    RebuildTree();
    if (FNeedMaintainDefaultSelection)
        SelectDefaultComponent();
}

// ---- Popup ----------------------------------------------------------------------------------------------------

TQBSourceSelectionFrame::TQBSourceSelectionFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBPopupFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    // Created without a parent because addTab gives it to the tab widget, which owns it from then
    // on.
    FQBSourceSelectionTreeFrame = new TQBSourceSelectionTreeFrame(nullptr, QBEngineHandle);
    FQBSourceSelectionTreeFrame->OnSourceClick = [this](QObject *sender) { HandleClick(sender); };
    FPageControl->addTab(FQBSourceSelectionTreeFrame, Localization::rsIdentifier);
    FmeCustom = new QPlainTextEdit;
    FmeCustom->setObjectName(QStringLiteral("meCustom"));
    FmeCustom->setFrameShape(QFrame::NoFrame);
    FmeCustom->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPageControl->addTab(FmeCustom, Localization::rsExpression + QLatin1Char('/') + Localization::rsSubquery);
    resize(300, 360);
}

bool TQBSourceSelectionFrame::SourceSelected() const
{
    if (FPageControl->currentIndex() == 0)
        return FQBSourceSelectionTreeFrame->HasSelection();
    return !FmeCustom->toPlainText().isEmpty();
}

void TQBSourceSelectionFrame::PrepareShow()
{
    // 0 stands for no default at all, which opens the tree page just as an object source does.
    const qint32 kind = FDefaultComponentHandle ? wyse::qb_getComponentType(FDefaultComponentHandle) : 0;
    if (kind == 0 || kind == QBKindObjectSource) {
        FPageControl->setCurrentIndex(0);
        FQBSourceSelectionTreeFrame->PrepareShow(FDefaultComponentHandle);
        FmeCustom->clear();
    } else if (kind == QBKindAnyExpressionSource) {
        FPageControl->setCurrentIndex(1);
        // The tree is filled here too, without a default, so that it is ready when the user
        // switches pages.
        FQBSourceSelectionTreeFrame->PrepareShow(nullptr);
        TQBSQLAnyExpressionSourceComponent record{};
        wyse::qb_getAnyExpressionSourceInfo(FDefaultComponentHandle, &record);
        FmeCustom->setPlainText(fromEngineText(record.expression));
    }
}

void TQBSourceSelectionFrame::HandleShow(QObject *)
{
    if (FPageControl->currentIndex() == 0)
        FQBSourceSelectionTreeFrame->HandleShow();
    else
        FmeCustom->setFocus();
}

bool TQBSourceSelectionFrame::HandleKeyPress(QObject *, int &Key)
{
    // Singles out keys that mean something to the field with the focus: Escape in the filter edit,
    // and Enter in the multi-line editor, where it breaks the line.
    if (Key == Qt::Key_Escape)
        return FQBSourceSelectionTreeFrame->FilterEdit()->hasFocus();
    return (Key == Qt::Key_Return || Key == Qt::Key_Enter) && FmeCustom->hasFocus();
}

bool TQBSourceSelectionFrame::CheckInput(QString &Error) const
{
    // A typed source goes into the statement: it must be a whole SELECT or
    // one expression, nothing beyond it.
    if (FPageControl->currentIndex() != 1 || FmeCustom->toPlainText().trimmed().isEmpty())
        return true;
    const QString text = FmeCustom->toPlainText();
    // The statement is parsed merely to see whether the text is a subquery, and must be freed
    // again. Error is passed on to the expression check alone, so a message concerns the text as
    // an expression.
    if (void *statement = ParseSubqueryStatement(FQBEngineHandle, text, false)) {
        wyse::qb_freeStatement(statement);
        return true;
    }
    return CheckTypedExpression(FQBEngineHandle, text, Error);
}

void *TQBSourceSelectionFrame::ObtainComponent()
{
    if (FPageControl->currentIndex() == 0)
        return FQBSourceSelectionTreeFrame->ObtainComponent();
    const QString text = FmeCustom->toPlainText();
    if (text.trimmed().isEmpty())
        return nullptr;
    // Tried in the same order as in CheckInput: subquery first, then expression. A subquery is
    // returned as its own component and the default is not reused for it.
    if (void *subquery = CreateSubquerySourceFromSQL(FQBEngineHandle, text, false))
        return subquery;
    // As in the tree, a default of the matching kind is edited in place and anything else is
    // replaced by a new component.
    void *source = FDefaultComponentHandle && wyse::qb_getComponentType(FDefaultComponentHandle) ==
                                                  QBKindAnyExpressionSource
                       ? FDefaultComponentHandle
                       : wyse::qb_createAnyExpressionSource();
    TQBSQLAnyExpressionSourceComponent record{};
    wyse::qb_getAnyExpressionSourceInfo(source, &record);
    // Must outlive the call that stores the record, which points into this buffer.
    const QByteArray expression = text.toUtf8();
    record.expression = expression.constData();
    wyse::qb_setAnyExpressionSourceInfo(source, &record);
    return source;
}

void TQBSourceSelectionFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    FQBSourceSelectionTreeFrame->HandleIdentifierCandidateChildrenUpdateEnded(IdentifierHandle);
}

void TQBSourceSelectionFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    // No layout manages the tab widget, so it is fitted to the popup by hand on each resize.
    FPageControl->setGeometry(rect());
}
