/*
 * Shows the FROM clause of the query layer being edited as a diagram of boxes and join lines, and
 * turns what the user does there into engine edits. The engine's drawer calls back through a table
 * of plain functions, which cast their user pointer to the pane and forward to its handlers.
 * Engine events lead the other way: SyncObjects brings the drawer's objects in line with the FROM
 * items, then SyncFieldMarks ticks the selected fields. Field lists arrive later, so automatic
 * joins may wait for them. Requests that open a dialog run only after the drawer's call has
 * returned.
 */
#include "QBDiagramFrame.h"

#include "BaseForm.h"
#include "DarkTheme.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QBDialogForm.h"
#include "QBFunctionObjects.h"
#include "QBJoinDetailsFrame.h"
#include "QBJoinFieldConditionFrame.h"
#include "QBJoinTypeListFrame.h"
#include "QBMemoEditFrame.h"
#include "QBObjectTreeFrame.h"
#include "QBPopupForm.h"
#include "ResourcePictures.h"
#include "SettingsStore.h"
#include "VFView.h"
#include "ZelmoraOptions.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QWheelEvent>

#include <cstring>
#include <map>
#include <vector>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

// The pane reaches the engine as a void pointer, from qb_createDiagramDrawer and
// qb_fetchSubqueryFields. The cast back is right only because both are given a TQBDiagramFrame
// pointer; passing a pointer to one of its base classes there could yield a wrong address here.
TQBDiagramFrame *pane(void *ui) { return static_cast<TQBDiagramFrame *>(ui); }

// The drawer's callback table, in the engine's order.
void cbHint(void *ui, ZBool visible) { pane(ui)->HandleChangeHintVisibility(visible != 0); }
void cbRemove(void *ui, void *vector) { pane(ui)->HandleRemoveComponents(vector); }
void cbJoinInfo(void *ui, void *join, void **left, void **right, void *warnings)
{
    // Either output may be left out by the caller. Those present are cleared before the search, so
    // a lookup that writes nothing leaves nil and not an old value.
    if (left)
        *left = nullptr;
    if (right)
        *right = nullptr;
    wyse::qb_findJoinDisplayInfo(pane(ui)->QBEngineHandle(), join, left, right, warnings);
}
void cbEditAlias(void *ui, void *component, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    pane(ui)->HandleEditComponentAlias(component);
}
void cbJump(void *ui, void *component) { pane(ui)->HandleJumpIntoSubquery(component); }
char *cbStringify(void *ui, void *component)
{
    // Handed to the drawer, which keeps it.
    const QByteArray text = pane(ui)->SubquerySQL(component);
    // One byte is added for the closing zero, which QByteArray keeps behind its data: "SELECT 1"
    // has 8 characters and takes 9 bytes. Empty text still gives a one-byte block holding an empty
    // string; nil comes back only when the allocation fails.
    char *copy = static_cast<char *>(wyse::qb_allocMemory(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.constData(), size_t(text.size()) + 1);
    return copy;
}
void cbEditSubquery(void *ui, void *component, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    pane(ui)->HandleEditSubquery(component);
}
void cbFieldSelection(void *ui, void *component, const char *field, ZBool selected)
{
    pane(ui)->HandleChangeFieldSelection(component, field, selected != 0);
}
void cbWhere(void *ui, void *component, const char *field, std::int32_t op)
{
    pane(ui)->HandleAddWhereComparison(component, field, op);
}
void cbGroupBy(void *ui, void *component, const char *field)
{
    // GROUP BY has no direction. The default only fills the parameter, which HandleAddColumnTo
    // reads for ORDER BY alone.
    pane(ui)->HandleAddColumnTo(QBClauseGROUPBY, component, field, OrderDirectionDEFAULT);
}
void cbOrderBy(void *ui, void *component, const char *field, std::int32_t direction)
{
    pane(ui)->HandleAddColumnTo(QBClauseORDERBY, component, field, direction);
}
void cbRefresh(void *ui, void *vector) { pane(ui)->HandleRefreshItemFields(vector); }
void cbFieldParents(void *ui, void *join, void *map) { pane(ui)->HandleFindJoinFieldParents(join, map); }
void cbJoinLink(void *ui, void *from, const char *fromField, void *to, const char *toField)
{
    pane(ui)->HandleMakeJoinLink(from, fromField, to, toField);
}
void cbEditJoin(void *ui, void *join, void *condition, std::int32_t x, std::int32_t y, ZBool inDetail)
{
    pane(ui)->HandleEditJoin(join, condition, x, y, inDetail != 0);
}
void cbRemoveJoins(void *ui, void *pairs) { pane(ui)->HandleRemoveJoins(pairs); }
void cbSides(void *ui, void *join, void *items, void *left, void *right)
{
    pane(ui)->HandleCheckItemSidesOnJoin(join, items, left, right);
}
void cbSelection(void *ui, void *component, ZBool selected)
{
    pane(ui)->HandleChangeObjectSelection(component, selected != 0);
}

// The drawer's pictures: the edit button of a subquery box. The block is
// the engine's from here on.
std::int64_t loadDiagramPicture(const char *resourceID, void **data)
{
    *data = nullptr;
    // A single picture is served. For an unknown or nil name, as for an empty resource or a failed
    // allocation, the answer is length 0 with *data left nil.
    if (!resourceID || std::strcmp(resourceID, "ResID_BtnSubqueryEdit") != 0)
        return 0;
    const QByteArray bytes = ModuleResource(TResourceModule::Program, QStringLiteral("SUBQUERY_EDIT"));
    if (bytes.isEmpty())
        return 0;
    *data = wyse::qb_allocMemory(bytes.size());
    if (!*data)
        return 0;
    std::memcpy(*data, bytes.constData(), size_t(bytes.size()));
    return bytes.size();
}

// The output columns of a subquery box, answered later on the main thread.
void subqueryFieldsFetched(std::int32_t instanceID, void *ui, void *subquery, void *fieldNames)
{
    // The answer may come after the pane is gone, so ui can be a dangling pointer here. It is used
    // only once the instance ID taken at the time of the request has been found alive; the pointer
    // itself cannot tell.
    QBCallIfInstanceAlive(instanceID, [ui, subquery, fieldNames](bool alive) {
        if (alive)
            pane(ui)->HandleFetchSubqueryFieldComplete(subquery, fieldNames);
    });
}

// The position in this table decides which request a function answers, and the casts to void *
// take away all type checking. A swapped entry or a changed parameter list still compiles and then
// goes wrong at run time, and an entry left out at the end becomes a nil pointer without an error.
void *const DrawerCallbacks[QBDrawerCallbackCount] = {
    reinterpret_cast<void *>(&cbHint),        reinterpret_cast<void *>(&cbRemove),
    reinterpret_cast<void *>(&cbJoinInfo),    reinterpret_cast<void *>(&cbEditAlias),
    reinterpret_cast<void *>(&cbJump),        reinterpret_cast<void *>(&cbStringify),
    reinterpret_cast<void *>(&cbEditSubquery), reinterpret_cast<void *>(&cbFieldSelection),
    reinterpret_cast<void *>(&cbWhere),       reinterpret_cast<void *>(&cbGroupBy),
    reinterpret_cast<void *>(&cbOrderBy),     reinterpret_cast<void *>(&cbRefresh),
    reinterpret_cast<void *>(&cbFieldParents), reinterpret_cast<void *>(&cbJoinLink),
    reinterpret_cast<void *>(&cbEditJoin),    reinterpret_cast<void *>(&cbRemoveJoins),
    reinterpret_cast<void *>(&cbSides),       reinterpret_cast<void *>(&cbSelection),
};

QString relationKey() { return QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\QueryBuilder"); }

// Copies the handles into a vector of our own; nil gives an empty one. The engine's vector is not
// freed here, that stays with the caller, who may do so straight after the call and may change the
// query while walking the copy.
std::vector<void *> items(void *vector)
{
    std::vector<void *> all;
    const qint32 count = vector ? wyse::qb_getComponentVectorCount(vector) : 0;
    for (qint32 i = 0; i < count; ++i)
        all.push_back(wyse::qb_getComponentVectorItem(vector, i));
    return all;
}

// The object source, view or materialized view a tree drag carries, or nil.
void *draggedIdentifier(const QDropEvent *event)
{
    // Qt gives no source object for a drag from another application, so the cast fails and such
    // drags are refused. The dragged node is taken to be the tree's current item; the drag's own
    // data is not read.
    auto *tree = qobject_cast<QTreeWidget *>(event->source());
    if (!tree || !tree->currentItem())
        return nullptr;
    // The node data can only be read through the frame that owns the tree, so the parents are
    // climbed until one is found. The first such frame decides: a node of another type, such as a
    // column, ends the search with nil. A tree outside such a frame is refused as well.
    for (QWidget *up = tree->parentWidget(); up; up = up->parentWidget())
        if (auto *frame = qobject_cast<TQBObjectTreeFrame *>(up)) {
            TQBObjectTreeNodeData *data = frame->NodeData(tree->currentItem());
            if (data && (data->FIdentifierType == IdentifierTypeTABLE || data->FIdentifierType == IdentifierTypeVIEW ||
                         data->FIdentifierType == IdentifierTypeMATERIALIZED_VIEW))
                return data->FIdentifierHandle;
            return nullptr;
        }
    return nullptr;
}

// True for the join that stands for a comma, as in FROM a, b. The kind is tested first because the
// join record may only be read from a join. SyncObjects uses this to keep such joins out of the
// drawing.
bool isCommaJoin(void *component)
{
    if (wyse::qb_getComponentType(component) != QBKindJoin)
        return false;
    TQBSQLJoinSourceNodeComponent record{};
    wyse::qb_getJoinInfo(component, &record);
    return record.joinType == JoinTypeCOMMA_SEPERATED;
}

} // namespace

// The order of construction matters: the view is built on the context, and the drawer is then
// handed both, the picture provider and finally the callback table. The view starts hidden under
// the hint; HandleChangeHintVisibility swaps the two when the drawer asks for it.
TQBDiagramFrame::TQBDiagramFrame(QWidget *AOwner, void *QBEngineHandle) : TQBBaseFrame(AOwner, QBEngineHandle)
{
    FQBVFContext = new TVFContext(this);
    FQBVFView = new TVFView(this, FQBVFContext);
    FQBVFView->setObjectName(QStringLiteral("DiagramView"));
    FQBVFView->OnRightClickMenu = [this](TVFControl *, const TVFDiagramRightClickParam &Param) {
        ShowMenu(FQBVFView->mapToGlobal(QPoint(Param.popupPoint.x, Param.popupPoint.y)), Param.clientContext);
    };
    FQBVFView->OnVFCursorToCursor = [](std::int32_t cursor) -> TCursor {
        switch (cursor) {
        case 32: return Qt::SizeHorCursor;
        case 33: return Qt::SizeVerCursor;
        case 34: return Qt::SizeFDiagCursor;
        case 35: return Qt::SizeBDiagCursor;
        case 36: return Qt::ClosedHandCursor;
        case 37: return Qt::DragLinkCursor;
        default: return crDefault;
        }
    };
    // The view and the hint take turns in covering the pane, so both accept drops and both are
    // watched by eventFilter. With only one of them set up, tables could be dropped either on an
    // empty diagram or on a filled one, but not on both.
    FQBVFView->setAcceptDrops(true);
    FQBVFView->installEventFilter(this);
    FQBVFView->hide();

    FPanelEmptyHint = new QLabel(Localization::rsQBDDragTablesHere, this);
    FPanelEmptyHint->setObjectName(QStringLiteral("PanelEmptyHint"));
    FPanelEmptyHint->setAlignment(Qt::AlignCenter);
    FPanelEmptyHint->setAutoFillBackground(true);
    QFont hintFont(QStringLiteral("Tahoma"));
    hintFont.setPixelSize(13);
    FPanelEmptyHint->setFont(hintFont);
    QPalette hintPalette = FPanelEmptyHint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0xA0, 0xA4, 0xA4));
    FPanelEmptyHint->setPalette(hintPalette);
    FPanelEmptyHint->setAcceptDrops(true);
    FPanelEmptyHint->installEventFilter(this);

    FPanelRelation = new QWidget(this);
    FPanelRelation->setObjectName(QStringLiteral("PanelRelation"));
    FPanelRelation->resize(224, 33);
    FrbTableRelation = new QRadioButton(Localization::rsQBDTableRelation, FPanelRelation);
    FrbTableRelation->setObjectName(QStringLiteral("rbTableRelation"));
    FrbTableRelation->setGeometry(8, 8, 106, 17);
    FrbFieldRelation = new QRadioButton(Localization::rsQBDFieldRelation, FPanelRelation);
    FrbFieldRelation->setObjectName(QStringLiteral("rbFieldRelation"));
    FrbFieldRelation->setGeometry(116, 8, 106, 17);
    FrbFieldRelation->setChecked(true);
    // Qt emits clicked for a user's click but not for setChecked. SetRelationMode can therefore
    // check a button itself without being called again, and a click is stored at once.
    connect(FrbTableRelation, &QRadioButton::clicked, this, [this] { SetRelationMode(true, true); });
    connect(FrbFieldRelation, &QRadioButton::clicked, this, [this] { SetRelationMode(false, true); });

    FQBVFImageResourceProviderHandle = wyse::qb_createImageResourceProvider();
    wyse::qb_setImageResourceLoader(FQBVFImageResourceProviderHandle, &loadDiagramPicture);
    FQBVFDrawerHandle = wyse::qb_createDiagramDrawer(this);
    wyse::qb_drawerSetContext(FQBVFDrawerHandle, FQBVFContext->VFContextHandle());
    wyse::qb_drawerSetView(FQBVFDrawerHandle, FQBVFView->VFControlHandle());
    wyse::qb_drawerSetImageResourceProvider(FQBVFDrawerHandle, FQBVFImageResourceProviderHandle);
    wyse::qb_drawerSetCallbacks(FQBVFDrawerHandle, DrawerCallbacks);
    wyse::qb_setDiagramFontName(font().family().toUtf8().constData());
    FPanelRelation->raise();
    // Puts the drawer into the mode the checked button already shows. A remembered choice replaces
    // it when PrepareShow calls ReadRelationMode.
    wyse::qb_drawerSetFieldRelationMode(FQBVFDrawerHandle);
}

TQBDiagramFrame::~TQBDiagramFrame()
{
    // The drawer calls nobody once its table is gone.
    wyse::qb_drawerSetCallbacks(FQBVFDrawerHandle, nullptr);
    wyse::qb_freeImageResourceProvider(FQBVFImageResourceProviderHandle);
}

void TQBDiagramFrame::resizeEvent(QResizeEvent *event)
{
    TQBBaseFrame::resizeEvent(event);
    FPanelEmptyHint->setGeometry(rect());
    // The switch sits in the upper right corner at its fixed width of 224: in a pane 800 wide it
    // starts at x = 576.
    FPanelRelation->move(width() - FPanelRelation->width(), 0);
}

void TQBDiagramFrame::wheelEvent(QWheelEvent *event)
{
    if (!FQBVFView || !FQBVFView->isVisible()) {
        TQBBaseFrame::wheelEvent(event);
        return;
    }
    // An event carries its position relative to the widget it was sent to, so a new one is built
    // with the position mapped into the view; the other values are passed on unchanged. sendEvent
    // returns only after delivery, so the event can live on the stack.
    QWheelEvent forwarded(FQBVFView->mapFrom(this, event->position()), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted(), event->source());
    QCoreApplication::sendEvent(FQBVFView, &forwarded);
    event->accept();
}

bool TQBDiagramFrame::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FQBVFView || Watched == FPanelEmptyHint) {
        if (Event->type() == QEvent::DragEnter || Event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves the
            // two. Moves have to be accepted as well as the entry, and returning true keeps the
            // event from the watched widget; drags without a usable identifier go on to the base
            // class.
            auto *drag = static_cast<QDropEvent *>(Event);
            if (draggedIdentifier(drag)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (Event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(Event);
            if (void *identifier = draggedIdentifier(drop)) {
                drop->acceptProposedAction();
                const QPoint at = drop->position().toPoint();
                AddTableAt(identifier, at.x(), at.y());
                return true;
            }
        }
    }
    return TQBBaseFrame::eventFilter(Watched, Event);
}

void TQBDiagramFrame::AddTableAt(void *IdentifierHandle, int X, int Y)
{
    // The query is changed first and the box follows, so an identifier the engine does not take
    // leaves no box behind. An automatic join needs the table's fields: if they are known it is
    // made at once, otherwise the component waits in FFetchingIdentifiers. That holds a list for
    // each table, so a table dropped twice before its fields arrive has both components joined
    // later.
    void *component = wyse::qb_addSourceForIdentifier(FQBEngineHandle, this, IdentifierHandle);
    if (!component)
        return;
    wyse::qb_drawerAddObject(FQBVFDrawerHandle, component, X, Y);
    wyse::qb_drawerSetObjectCandidate(FQBVFDrawerHandle, component, IdentifierHandle);
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(IdentifierHandle, &info);
    if (info.children && wyse::qb_getComponentVectorCount(info.children) > 0) {
        wyse::qb_drawerRefreshCandidate(FQBVFDrawerHandle, IdentifierHandle);
        wyse::qb_makeAutoJoin(FQBEngineHandle, this, component);
        return;
    }
    // The join is completed once the table's fields are known.
    FFetchingIdentifiers[IdentifierHandle].append(component);
    // Marks the table as already asked for, so that HandleIdentifierCandidateChildrenUpdateEnded
    // does not request its fields a second time.
    FRequestedCandidates.insert(IdentifierHandle);
    RequestIdentifierCandidateChildren(FQBEngineHandle, IdentifierHandle, false);
}

bool TQBDiagramFrame::TableRelationMode() const { return FrbTableRelation->isChecked(); }

void TQBDiagramFrame::PrepareShow()
{
    if (AppDarkMode()) {
        for (QWidget *panel : {static_cast<QWidget *>(FPanelEmptyHint), FPanelRelation}) {
            panel->setAutoFillBackground(true);
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            panel->setPalette(palette);
        }
    }
    // Starts from an empty drawer, and from empty request sets, since those speak of boxes now
    // gone. Objects come before field marks, which are set on them, and the saved layout comes
    // last, when the boxes of the layer are there to be placed.
    wyse::qb_drawerClear(FQBVFDrawerHandle);
    FRequestedCandidates.clear();
    FFetchingIdentifiers.clear();
    ReadRelationMode();
    SyncObjects();
    SyncFieldMarks();
    wyse::qb_drawerRestoreLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
}

// ---- relation mode -------------------------------------------------------------------------------------------

void TQBDiagramFrame::ReadRelationMode()
{
    try {
        SettingsKey key;
        // A missing key, a missing value or a text other than the two known ones leaves the
        // present mode alone.
        if (!key.openReadOnly(SettingsRoot::CurrentUser, relationKey()))
            return;
        const auto value = key.readString(QStringLiteral("DiagramRelation"));
        key.close();
        if (!value)
            return;
        // The second argument is worked out before the call changes the buttons. With "Table"
        // stored and the field button checked, the mode switches and is written back; with the
        // table button already checked, only the drawer is told again and nothing is written.
        if (*value == QStringLiteral("Table"))
            SetRelationMode(true, !FrbTableRelation->isChecked());
        else if (*value == QStringLiteral("Field"))
            SetRelationMode(false, !FrbFieldRelation->isChecked());
    } catch (...) {
        // The mode stays as it is.
    }
}

void TQBDiagramFrame::WriteRelationMode(bool Table)
{
    try {
        SettingsKey key;
        if (key.open(SettingsRoot::CurrentUser, relationKey(), true)) {
            // These two texts are what ReadRelationMode compares with, letter for letter; a change
            // here has to be made there too.
            key.writeString(QStringLiteral("DiagramRelation"), Table ? QStringLiteral("Table") : QStringLiteral("Field"));
            key.close();
        }
    } catch (...) {
        // Only the remembered mode is lost.
    }
}

void TQBDiagramFrame::SetRelationMode(bool Table, bool Write)
{
    (Table ? FrbTableRelation : FrbFieldRelation)->setChecked(true);
    // The drawer is told even if the button was checked before, so the two cannot drift apart. The
    // other button goes off by itself, because both share one parent and radio buttons are
    // exclusive within it.
    if (Table)
        wyse::qb_drawerSetTableRelationMode(FQBVFDrawerHandle);
    else
        wyse::qb_drawerSetFieldRelationMode(FQBVFDrawerHandle);
    if (Write)
        WriteRelationMode(Table);
}

// ---- keeping in step -----------------------------------------------------------------------------------------

void TQBDiagramFrame::SyncObjects()
{
    // Compares the FROM items with what is drawn, by handle: what left the query is removed, what
    // is new is added, and what is in both is updated. A component replaced by another handle
    // therefore counts as one removal and one addition.
    void *from = wyse::qb_getFromExpression(FQBEngineHandle);
    void *all = wyse::qb_getAllFromItems(from);
    void *drawnVector = wyse::qb_drawerGetComponents(FQBVFDrawerHandle);
    // Both lists are copied before anything changes. The drawn list stays as it was at the start,
    // so the last loop updates only objects that were there before and skips those just added.
    const std::vector<void *> fromItems = items(all);
    const std::vector<void *> drawn = items(drawnVector);
    wyse::qb_freeComponentVector(drawnVector);
    wyse::qb_freeComponentVector(all);
    const auto contains = [](const std::vector<void *> &list, void *c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    for (void *c : drawn)
        if (!contains(fromItems, c))
            wyse::qb_drawerRemoveObject(FQBVFDrawerHandle, c);
    // Two passes, sources first and joins second, because a line needs the boxes it connects. For
    // FROM a JOIN b the first pass adds a and b and the second adds the join, whatever order the
    // engine lists them in.
    for (bool joins : {false, true})
        for (void *c : fromItems) {
            // Sources listed with commas are drawn without a line.
            if ((wyse::qb_getComponentType(c) == QBKindJoin) != joins || contains(drawn, c) || isCommaJoin(c))
                continue;
            // There is no drop point here, so -1 stands where AddTableAt passes a position; a
            // saved layout is applied by the callers afterwards, where they want one.
            wyse::qb_drawerAddObject(FQBVFDrawerHandle, c, -1, -1);
            if (wyse::qb_getComponentType(c) == QBKindSubquerySource)
                FetchSubqueryFields(c);
            // A source read from text may have no known table yet. Its box is then added without a
            // candidate, and HandleIdentifierCandidateChildrenUpdateEnded looks again when schema
            // data arrives.
            if (void *candidate = wyse::qb_getComponentIdentifierCandidate(c, FQBEngineHandle, 0)) {
                wyse::qb_drawerSetObjectCandidate(FQBVFDrawerHandle, c, candidate);
                FRequestedCandidates.insert(candidate);
                RequestIdentifierCandidateChildren(FQBEngineHandle, candidate, false);
                wyse::qb_drawerRefreshCandidate(FQBVFDrawerHandle, candidate);
            }
        }
    for (void *c : fromItems) {
        if (!contains(drawn, c))
            continue;
        wyse::qb_drawerUpdateObject(FQBVFDrawerHandle, c);
        // A join drawn earlier may have been turned into a comma since. The test in the adding
        // loop sees only new objects, so the line has to be taken away here.
        if (isCommaJoin(c))
            wyse::qb_drawerRemoveObject(FQBVFDrawerHandle, c);
    }
}

void TQBDiagramFrame::SyncFieldMarks()
{
    void *from = wyse::qb_getFromExpression(FQBEngineHandle);
    TQBFromExpressionInfo fromInfo{};
    wyse::qb_getFromExpressionInfo(from, &fromInfo);
    // The map is sorted by address, which says nothing about the query, so the order of the
    // sources is kept beside it.
    std::map<void *, QList<QByteArray>> marks;
    std::vector<void *> order;
    for (void *vector : {wyse::qb_collectObjectSources(fromInfo.root), wyse::qb_collectSubquerySources(fromInfo.root)}) {
        for (void *source : items(vector)) {
            // Naming the key is enough to create an empty list. A source with no selected field
            // thus still gets a call below with no names, which is what takes away ticks from an
            // earlier state.
            marks[source];
            order.push_back(source);
        }
        wyse::qb_freeComponentVector(vector);
    }
    TQBSQLSelectColumnExpressionInfo select{};
    wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(FQBEngineHandle), &select);
    for (void *column : items(select.columns)) {
        if (wyse::qb_getComponentType(column) != QBKindFieldColumn)
            continue;
        TQBSQLFieldColumnComponent info{};
        wyse::qb_getFieldColumnInfo(column, &info);
        // Only plain fields are ticked. SUM(price) and a.* leave the boxes as they are, since
        // neither stands for the selection of one field.
        if ((info.aggregateFunc && *info.aggregateFunc) || info.isWildcard || !info.fieldName)
            continue;
        std::vector<void *> sources;
        const qint32 qualifiers = info.qualifiers ? wyse::qb_getStringVectorCount(info.qualifiers) : 0;
        // The source of a column is sought in three steps: the direct reference if the column has
        // one, then its qualifiers, and last the only source there is. With two sources, a bare id
        // could belong to either, so it is ticked in neither.
        if (info.parentRef) {
            sources.push_back(info.parentRef);
        } else if (qualifiers > 0) {
            // The last qualifier names the source and the one before it the schema. For
            // sales.orders.id the count is 2, so item 0, sales, is the schema and item 1, orders,
            // the name; anything further to the left is not looked at.
            void *schemas = wyse::qb_createStringVector();
            wyse::qb_appendStringVector(
                schemas, qualifiers > 1 ? wyse::qb_getStringVectorItem(info.qualifiers, qualifiers - 2) : "");
            void *found = wyse::qb_findSourcesByName(
                fromInfo.root, schemas, wyse::qb_getStringVectorItem(info.qualifiers, qualifiers - 1), 0, 0);
            sources = items(found);
            wyse::qb_freeComponentVector(found);
            wyse::qb_freeStringVector(schemas);
        } else if (order.size() == 1) {
            sources.push_back(order.front());
        }
        for (void *source : sources) {
            // A direct reference can name a source that was not collected above; it joins the
            // order so that its marks are sent too. The test has to come before the append below,
            // which would create the entry.
            if (!marks.count(source))
                order.push_back(source);
            marks[source].append(QByteArray(info.fieldName));
        }
    }
    for (void *source : order) {
        void *names = wyse::qb_createStringVector();
        for (const QByteArray &name : marks[source])
            wyse::qb_appendStringVector(names, name.constData());
        wyse::qb_drawerSetSelectedFields(FQBVFDrawerHandle, source, names);
        wyse::qb_freeStringVector(names);
    }
}

void TQBDiagramFrame::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    if (wyse::qb_elementSetContains(ElementEnumSet, QBClauseFROM)) {
        // An open join editor hears of the change before the diagram does. FQBPopup can also hold
        // this pane itself, while the alias prompt is open, so the casts decide whether there is a
        // dialog frame to tell.
        if (auto *dialog = qobject_cast<TQBDialogForm *>(FQBPopup.data()))
            if (auto *frame = qobject_cast<TQBPopupFrame *>(dialog->DialogFrame()))
                frame->HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
        SyncObjects();
        SyncFieldMarks();
        // Edits made from this pane come back with the pane as sender and leave the boxes where
        // the user put them. Only a change the engine reports in its own name lays the diagram out
        // again.
        if (Sender == FQBEngineHandle) {
            wyse::qb_drawerUpdateLayout(FQBVFDrawerHandle);
            wyse::qb_drawerRestoreLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
        }
    }
    if (wyse::qb_elementSetContains(ElementEnumSet, QBClauseSELECT))
        SyncFieldMarks();
}

void TQBDiagramFrame::HandleTopLevelQueryComponentLayerChanged(void *PoppedLayer)
{
    // The places have to be saved while the layer's boxes are still in the drawer, so before the
    // clear. On the way into a subquery, HandleJumpIntoSubquery has already saved the layer being
    // left.
    if (PoppedLayer)
        wyse::qb_drawerSaveLayerLayout(FQBVFDrawerHandle, PoppedLayer);
    wyse::qb_drawerClear(FQBVFDrawerHandle);
    // Components waiting for an automatic join belong to the layer just left. With the lists
    // emptied, a fetch that ends later finds nobody waiting and joins nothing.
    FRequestedCandidates.clear();
    FFetchingIdentifiers.clear();
    SyncObjects();
    SyncFieldMarks();
    wyse::qb_drawerUpdateLayout(FQBVFDrawerHandle);
    wyse::qb_drawerRestoreLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
}

void TQBDiagramFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    // Boxes of sources read from text learn their tables once the schema's
    // tables are known; their fields are asked for then.
    void *drawn = wyse::qb_drawerGetComponents(FQBVFDrawerHandle);
    for (void *c : items(drawn))
        if (wyse::qb_getComponentType(c) == QBKindObjectSource)
            if (void *candidate = wyse::qb_getComponentIdentifierCandidate(c, FQBEngineHandle, 0))
                if (!FRequestedCandidates.contains(candidate)) {
                    // Asked once: a fetch under way ends with its own event.
                    FRequestedCandidates.insert(candidate);
                    wyse::qb_drawerSetObjectCandidate(FQBVFDrawerHandle, c, candidate);
                    RequestIdentifierCandidateChildren(FQBEngineHandle, candidate, false);
                }
    wyse::qb_freeComponentVector(drawn);
    wyse::qb_drawerRefreshCandidate(FQBVFDrawerHandle, IdentifierHandle);
    // take hands over the waiting components and removes the entry, so each is joined once, and a
    // table nobody waits for gives an empty list. The loop runs over the list taken out, so an
    // event raised by a join may change FFetchingIdentifiers meanwhile.
    for (void *component : FFetchingIdentifiers.take(IdentifierHandle))
        wyse::qb_makeAutoJoin(FQBEngineHandle, this, component);
    // Comes last, since the refresh above may have given the boxes new fields to tick and the
    // joins may have changed the query.
    SyncFieldMarks();
}

void TQBDiagramFrame::HandleComponentIdentifierUpdated(void *ComponentHandle)
{
    // Other kinds of component, such as columns and conditions, have no box that could take a
    // candidate.
    const qint32 kind = wyse::qb_getComponentType(ComponentHandle);
    if (kind != QBKindObjectSource && kind != QBKindSubquerySource && kind != QBKindAnyExpressionSource)
        return;
    void *candidate = wyse::qb_getComponentIdentifierCandidate(ComponentHandle, FQBEngineHandle, 0);
    wyse::qb_drawerSetObjectCandidate(FQBVFDrawerHandle, ComponentHandle, candidate);
    // The box lists the fields once they are known.
    if (candidate)
        RequestIdentifierCandidateChildren(FQBEngineHandle, candidate, false);
}

// ---- layout --------------------------------------------------------------------------------------------------

QString TQBDiagramFrame::ObtainDiagramLayoutJsonString()
{
    // Layers left earlier were saved on leaving; the one on screen has its latest places only in
    // the drawer until this call.
    wyse::qb_drawerSaveLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
    void *map = wyse::qb_createStatementMap(FQBEngineHandle);
    const QString json = TakeEngineString(wyse::qb_drawerSaveLayoutJson(FQBVFDrawerHandle, map));
    wyse::qb_freeStatementMap(map);
    return json;
}

void TQBDiagramFrame::LoadDiagramLayoutJsonString(const QString &Json)
{
    void *map = wyse::qb_createStatementMap(FQBEngineHandle);
    // Loading only fills in the stored layouts by way of the statement map. The boxes on screen
    // take their places from the restore that follows.
    wyse::qb_drawerLoadLayoutJson(FQBVFDrawerHandle, map, Json.toUtf8().constData());
    wyse::qb_freeStatementMap(map);
    wyse::qb_drawerRestoreLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
}

// ---- the drawer's requests -----------------------------------------------------------------------------------

void TQBDiagramFrame::HandleChangeHintVisibility(bool Visible)
{
    FQBVFView->setVisible(!Visible);
    FPanelEmptyHint->setVisible(Visible);
    if (Visible) {
        // Raising the hint puts it over the relation switch as well, since it fills the whole
        // pane, so the switch has to be raised after it.
        FPanelEmptyHint->raise();
        FPanelRelation->raise();
        wyse::qb_drawerUpdateLayout(FQBVFDrawerHandle);
    }
    FPanelRelation->raise();
}

void TQBDiagramFrame::HandleRemoveComponents(void *ComponentVector)
{
    std::vector<void *> taken;
    // Only tables and subqueries are removed here; joins have their own request,
    // HandleRemoveJoins. If nothing of those kinds is left, the query is not touched and no edit
    // is reported.
    for (void *c : items(ComponentVector)) {
        const qint32 kind = wyse::qb_getComponentType(c);
        if (kind == QBKindObjectSource || kind == QBKindSubquerySource)
            taken.push_back(c);
    }
    if (taken.empty())
        return;
    void *engine = FQBEngineHandle;
    // The first function does the work and the second hands it to the engine as a modifier, so
    // removal and tidying up form one edit of the FROM clause. The handles are captured by value,
    // in a vector of their own.
    QBRunModifier(
        [engine, taken, this](void *) {
            void *layout = wyse::qb_createComponentsListLayout(engine);
            wyse::qb_setLayoutSources(layout, wyse::qb_getFromExpression(engine));
            void *rows = wyse::qb_createComponentVector();
            const qint32 count = wyse::qb_getLayoutItemCount(layout);
            for (qint32 i = 0; i < count; ++i) {
                void *item = wyse::qb_getLayoutItem(layout, i);
                TQBLayoutItemInfo info{};
                wyse::qb_getLayoutItemInfo(item, &info);
                if (std::find(taken.begin(), taken.end(), info.component) != taken.end())
                    wyse::qb_appendComponentVector(rows, item);
            }
            // All at once: indexes taken before a removal would name other
            // rows after it.
            wyse::qb_removeLayoutItems(layout, engine, QBClauseFROM, this, rows);
            // The joins that stay may have lost a side: with b taken out of a JOIN b JOIN c, what
            // is left has to be put in order. The count is read anew each time round because
            // normalizing one row may change the number of rows.
            for (qint32 i = 0; i < wyse::qb_getLayoutItemCount(layout); ++i) {
                TQBLayoutItemInfo info{};
                wyse::qb_getLayoutItemInfo(wyse::qb_getLayoutItem(layout, i), &info);
                if (info.component && wyse::qb_getComponentType(info.component) == QBKindJoin)
                    wyse::qb_normalizeJoinAt(engine, this, layout, i);
            }
            wyse::qb_freeComponentVector(rows);
            wyse::qb_freeComponentsListLayout(layout);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifySourceComponent(FQBEngineHandle, QBClauseFROM, this, modifier); });
}

void TQBDiagramFrame::Defer(std::function<void()> Step)
{
    // The step runs after the drawer's request has returned, and only while
    // this pane still exists.
    QPointer<TQBDiagramFrame> self(this);
    // A zero timer fires from the event loop, after the current call has unwound. A step that
    // finds an editor open by then is dropped, not kept for later, so two quick requests do not
    // open two dialogs.
    QTimer::singleShot(0, this, [self, Step = std::move(Step)] {
        if (self && !self->FQBPopup)
            Step();
    });
}

void TQBDiagramFrame::RunDialog(TBaseForm *Dialog)
{
    if (AppDarkMode())
        ApplyDarkThemeToForm(Dialog);
    // Set before ShowModal, which runs an event loop of its own: deferred steps that come up in it
    // see the open dialog and drop out. It is cleared again as soon as the dialog closes.
    FQBPopup = Dialog;
    Dialog->ShowModal();
    FQBPopup = nullptr;
}

void TQBDiagramFrame::HandleEditComponentAlias(void *Component)
{
    Defer([this, Component] {
        TQBSQLAbstractSourceComponent record{};
        wyse::qb_getSourceInfo(Component, &record);
        QString alias = record.alias ? QString::fromUtf8(record.alias) : QString();
        FQBPopup = this; // no second editor while the prompt is open
        const int result = InputText(Localization::rsQBDEditAlias, Localization::rsQBDEnterAlias + QLatin1Char(':'), alias);
        FQBPopup = nullptr;
        if (result != mrOk)
            return;
        const QByteArray text = alias.trimmed().toUtf8();
        QBRunModifier(
            [Component, text](void *) {
                // Writing the source replaces its whole record, so the record is read afresh
                // inside the edit and only the alias is changed. The one read before the prompt
                // could be out of date. The text is captured by value and outlives the write.
                TQBSQLAbstractSourceComponent info{};
                wyse::qb_getSourceInfo(Component, &info);
                info.alias = text.constData();
                wyse::qb_setSourceInfo(Component, &info);
                return true;
            },
            [this](void *modifier) { wyse::qb_modifySourceComponent(FQBEngineHandle, QBClauseFROM, this, modifier); });
    });
}

void TQBDiagramFrame::HandleJumpIntoSubquery(void *Component)
{
    // Saved here because entering a layer clears the drawer, and the places of the layer being
    // left would go with it.
    wyse::qb_drawerSaveLayerLayout(FQBVFDrawerHandle, wyse::qb_getCurrentLayerComponent(FQBEngineHandle));
    TQBSQLSubquerySourceComponent record{};
    wyse::qb_getSubquerySourceInfo(Component, &record);
    // A subquery box may not hold a statement yet. It is given an empty one first, so that there
    // is a layer to enter.
    if (!record.statement) {
        record.statement = wyse::qb_createStatement(FQBEngineHandle);
        wyse::qb_setSubquerySourceInfo(Component, &record);
    }
    QString name = record.alias ? QString::fromUtf8(record.alias) : QString();
    // The alias serves as the layer's name. Without one, the name is built from the depth: at
    // depth 1 the number put in is 2, with brackets around the whole text.
    if (name.isEmpty())
        name = QLatin1Char('(') +
               QString(Localization::rsQBSubqueryLayer)
                   .replace(QStringLiteral("%d"), QString::number(wyse::qb_getLayerDepth(FQBEngineHandle) + 1)) +
               QLatin1Char(')');
    void *statement = record.statement;
    const QByteArray layerName = name.toUtf8();
    const qint32 instance = InstanceID();
    // Entering the layer clears the drawer, whose request is still running at this point, so it
    // waits for the event loop. The instance ID is checked again then, as the pane may have been
    // closed. Unlike a step given to Defer, this one is not dropped when an editor is open.
    QTimer::singleShot(0, this, [this, instance, statement, layerName] {
        QBCallIfInstanceAlive(instance, [this, statement, layerName](bool alive) {
            if (!alive)
                return;
            QBRunModifier(
                [this, statement, layerName](void *) {
                    wyse::qb_enterSubqueryLayer(FQBEngineHandle, statement, layerName.constData());
                    return true;
                },
                [this](void *modifier) {
                    wyse::qb_modifySourceComponent(FQBEngineHandle, QBClauseFROM, this, modifier);
                });
        });
    });
}

QByteArray TQBDiagramFrame::SubquerySQL(void *Component) const
{
    TQBSQLSubquerySourceComponent record{};
    wyse::qb_getSubquerySourceInfo(Component, &record);
    // A subquery without a statement gives an empty array, which cbStringify turns into an empty
    // string for the drawer.
    return record.statement ? ObtainComponentSQL(FQBEngineHandle, record.statement).toUtf8() : QByteArray();
}

void TQBDiagramFrame::HandleEditSubquery(void *Component)
{
    Defer([this, Component] {
        QString text = QString::fromUtf8(SubquerySQL(Component));
        // Two steps, so that text with either kind of line end comes out with CR LF. Replacing LF
        // directly would turn an existing CR LF into CR CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        auto *frame = new TQBMemoEditFrame(nullptr);
        frame->SetDefaultText(text);
        frame->SetChecksSubquery(FQBEngineHandle);
        frame->resize(480, 320);
        auto *dialog = TBaseForm::Create<TQBDialogForm>(this);
        dialog->setWindowTitle(Localization::rsQBEditSQL);
        dialog->SetDialogFrame(frame);
        dialog->SetAllowCancel(true);
        dialog->OnOKClick = [this, Component](QObject *sender) {
            auto *memo = qobject_cast<TQBMemoEditFrame *>(static_cast<TQBDialogForm *>(sender)->DialogFrame());
            if (!memo)
                return;
            const QString sql = memo->ObtainText();
            TQBSQLSubquerySourceComponent record{};
            wyse::qb_getSubquerySourceInfo(Component, &record);
            // A copy, because the record points at text held by the engine, and the alias is
            // needed again after further engine calls.
            const QByteArray alias = record.alias ? QByteArray(record.alias) : QByteArray();
            void *replacement = Component;
            // Text that parses goes into the existing source, which keeps its alias and stays the
            // same component. Otherwise a new source takes its place: f(1) under the alias t
            // becomes the expression (f(1)) with the alias t.
            if (void *statement = ParseSubqueryStatement(FQBEngineHandle, sql, false)) {
                // The source lets go of its former statement itself.
                record.statement = statement;
                wyse::qb_setSubquerySourceInfo(Component, &record);
            } else {
                // Text that is no SELECT is kept as an expression source.
                replacement = wyse::qb_createAnyExpressionSource();
                TQBSQLAnyExpressionSourceComponent expression{};
                wyse::qb_getAnyExpressionSourceInfo(replacement, &expression);
                const QByteArray bracketed = (QLatin1Char('(') + sql + QLatin1Char(')')).toUtf8();
                expression.expression = bracketed.constData();
                expression.alias = alias.constData();
                wyse::qb_setAnyExpressionSourceInfo(replacement, &expression);
            }
            void *layout = wyse::qb_createComponentsListLayout(FQBEngineHandle);
            wyse::qb_setLayoutSources(layout, wyse::qb_getFromExpression(FQBEngineHandle));
            // The row is looked up by the old component, which still stands in the FROM clause
            // even if it is about to be replaced. The same call also reports the edit when only
            // the statement changed and the component replaces itself. If the component has
            // meanwhile left the query, there is no row and the clause is not modified.
            const qint32 row = FindLayoutRowOf(layout, Component);
            if (row >= 0)
                wyse::qb_modifyLayoutItem(layout, FQBEngineHandle, QBClauseFROM, this, wyse::qb_getLayoutItem(layout, row),
                                          replacement, 1);
            wyse::qb_freeComponentsListLayout(layout);
        };
        dialog->PrepareShow();
        RunDialog(dialog);
    });
}

void TQBDiagramFrame::HandleChangeFieldSelection(void *Component, const char *Field, bool Selected)
{
    wyse::qb_setItemFieldSelected(FQBEngineHandle, this, Component, Field, Selected ? 1 : 0);
    if (OnFieldSelectionChanged)
        OnFieldSelectionChanged(this);
}

// A new column of the field, naming its source, and for a table also the
// table's schema and name.
static void *newFieldColumnOf(void *Source, const char *Field)
{
    void *column = wyse::qb_createFieldColumn();
    TQBSQLFieldColumnComponent record{};
    wyse::qb_getFieldColumnInfo(column, &record);
    void *qualifiers = wyse::qb_createStringVector();
    if (wyse::qb_getComponentType(Source) == QBKindObjectSource) {
        const TQBIdentifierInfo identifier = ObtainIdentifierInfo(Source);
        // Empty parts are left out, so the last entry is the table's name and one before it the
        // schema. SyncFieldMarks reads qualifiers back in that same order.
        if (!identifier.SchemaName.isEmpty())
            wyse::qb_appendStringVector(qualifiers, identifier.SchemaName.toUtf8().constData());
        if (!identifier.IdentifierName.isEmpty())
            wyse::qb_appendStringVector(qualifiers, identifier.IdentifierName.toUtf8().constData());
    }
    record.fieldName = Field;
    record.parentRef = Source;
    record.qualifiers = qualifiers;
    wyse::qb_setFieldColumnInfo(column, &record);
    wyse::qb_freeStringVector(qualifiers);
    return column;
}

void TQBDiagramFrame::HandleAddWhereComparison(void *Component, const char *Field, qint32 CompareOperator)
{
    if (!Component || !Field)
        return;
    void *expression = wyse::qb_createExpression();
    wyse::qb_setExpressionElement(expression, newFieldColumnOf(Component, Field));
    void *added = expression;
    if (CompareOperator == CompareOpCustom) {
        // The custom operator adds the bare field, to be written on.
        TQBSQLExpressionComponent record{};
        wyse::qb_getExpressionInfo(expression, &record);
        record.logicRelationToPrevNode = LogicRelationAND;
        wyse::qb_setExpressionInfo(expression, &record);
    } else {
        // The field becomes the left side and an empty expression the right, for the user to fill
        // in. Choosing = on id adds the condition id = with nothing after it, joined by AND to the
        // condition before.
        added = wyse::qb_createCompareCondition();
        TQBSQLCompareConditionComponent record{};
        wyse::qb_getCompareConditionInfo(added, &record);
        record.logicRelationToPrevNode = LogicRelationAND;
        record.compareOp = CompareOperator;
        record.leftValue = expression;
        record.rightValue = wyse::qb_createExpression();
        wyse::qb_setCompareConditionInfo(added, &record);
    }
    void *layout = wyse::qb_createComponentsListLayout(FQBEngineHandle);
    wyse::qb_setLayoutConditions(layout, wyse::qb_getWhereRoot(FQBEngineHandle));
    if (void *inserted = wyse::qb_insertComponentAfter(layout, FQBEngineHandle, QBClauseWHERE, this, added, -1))
        wyse::qb_freeComponentVector(inserted);
    wyse::qb_freeComponentsListLayout(layout);
    // Listeners are told after the insertion, when the condition already stands in the clause.
    // They get the component that was inserted, so the compare condition and not the field
    // expression inside it.
    if (OnWhereComponentAdded)
        OnWhereComponentAdded(this, added);
}

void TQBDiagramFrame::HandleAddColumnTo(qint32 Clause, void *Component, const char *Field, qint32 Direction)
{
    if (!Component || !Field)
        return;
    void *column = newFieldColumnOf(Component, Field);
    // A direction is not part of the column record but of extra data attached to it. That has to
    // be created and filled before the column is written with its handle; a GROUP BY column goes
    // without.
    if (Clause == QBClauseORDERBY) {
        TQBSQLAbstractColumnComponent record{};
        wyse::qb_getColumnInfo(column, &record);
        record.extraDataHandle = wyse::qb_createColumnExtraData();
        TQBSQLOrderExtraInfo order{};
        wyse::qb_getOrderExtraInfo(record.extraDataHandle, &order);
        order.order = quint8(Direction);
        wyse::qb_setOrderExtraInfo(record.extraDataHandle, &order);
        wyse::qb_setColumnInfo(column, &record);
    }
    void *layout = wyse::qb_createComponentsListLayout(FQBEngineHandle);
    wyse::qb_setLayoutColumns(layout, Clause == QBClauseORDERBY ? wyse::qb_getOrderByItems(FQBEngineHandle)
                                                                : wyse::qb_getGroupByItems(FQBEngineHandle));
    // The returned vector of inserted components belongs to the caller. It is not needed here, so
    // it is only freed.
    if (void *inserted = wyse::qb_insertComponentAfter(layout, FQBEngineHandle, Clause, this, column, -1))
        wyse::qb_freeComponentVector(inserted);
    wyse::qb_freeComponentsListLayout(layout);
    const auto &event = Clause == QBClauseORDERBY ? OnOrderByComponentAdded : OnGroupByComponentAdded;
    if (event)
        event(this, column);
}

void TQBDiagramFrame::HandleRefreshItemFields(void *ComponentVector)
{
    // The two kinds learn their fields by different ways: tables through a request for the
    // identifier's children, subqueries through an engine fetch that ends in
    // HandleFetchSubqueryFieldComplete. Other kinds in the selection, such as joins, are passed
    // over.
    for (void *c : items(ComponentVector)) {
        const qint32 kind = wyse::qb_getComponentType(c);
        if (kind == QBKindObjectSource)
            RequestComponentIdentifierChildren(FQBEngineHandle, c, true);
        else if (kind == QBKindSubquerySource)
            FetchSubqueryFields(c);
    }
}

void TQBDiagramFrame::FetchSubqueryFields(void *Subquery)
{
    // The instance ID travels with the pointer so that subqueryFieldsFetched can tell whether the
    // pane still exists when the answer comes.
    wyse::qb_fetchSubqueryFields(FQBEngineHandle, Subquery, InstanceID(), this, subqueryFieldsFetched);
}

void TQBDiagramFrame::HandleFetchSubqueryFieldComplete(void *Subquery, void *FieldNames)
{
    // The box learns its columns through a candidate made for the occasion.
    void *candidate = wyse::qb_createIdentifierCandidate(nullptr);
    TQBIdentifierCandidateInfo info{};
    info.name = "";
    info.identifierType = IdentifierTypeSUBQUERY;
    info.reference = Subquery;
    wyse::qb_setIdentifierCandidateInfo(candidate, &info);
    // Read back after the write, because the vector the fields are appended to belongs to the
    // engine's candidate and not to the record filled in above.
    TQBIdentifierCandidateInfo made{};
    wyse::qb_getIdentifierCandidateInfo(candidate, &made);
    const qint32 count = FieldNames ? wyse::qb_getStringVectorCount(FieldNames) : 0;
    for (qint32 i = 0; i < count; ++i) {
        // Creating a child under the candidate is followed by an explicit append to its children.
        // Without names there are no children, and the box is refreshed with an empty field list.
        void *child = wyse::qb_createIdentifierCandidate(candidate);
        TQBIdentifierCandidateInfo field{};
        field.name = wyse::qb_getStringVectorItem(FieldNames, i);
        field.identifierType = IdentifierTypeFIELD;
        wyse::qb_setIdentifierCandidateInfo(child, &field);
        wyse::qb_appendComponentVector(made.children, child);
    }
    // The candidate lives only for this one refresh and is freed right after it, so its handle
    // must not be put into FRequestedCandidates or kept elsewhere. The ticks are set again because
    // the box has a new field list.
    wyse::qb_drawerRefreshCandidate(FQBVFDrawerHandle, candidate);
    wyse::qb_freeIdentifierCandidate(candidate);
    SyncFieldMarks();
}

void TQBDiagramFrame::HandleMakeJoinLink(void *FromItem, const char *FromField, void *ToItem, const char *ToField)
{
    wyse::qb_makeJoinLinkIfNecessary(FQBEngineHandle, this, FromItem, FromField, ToItem, ToField);
    if (OnJoinChanged)
        OnJoinChanged(this);
}

void TQBDiagramFrame::HandleEditJoin(void *Join, void *CompareCondition, int X, int Y, bool InDetail)
{
    // Mapped to the screen now and not in the deferred step, so that a scroll or resize in between
    // does not move the popup away from the point clicked.
    const QPoint screen = FQBVFView->mapToGlobal(QPoint(X, Y));
    Defer([this, Join, CompareCondition, screen, InDetail] {
        if (!Join)
            return;
        // Three editors are possible. Outside the details the join type popup opens; in field
        // mode, with a condition given, the editor for the conditions between two sources; in the
        // remaining cases the details of the whole join.
        if (!InDetail) {
            TQBSQLJoinSourceNodeComponent record{};
            wyse::qb_getJoinInfo(Join, &record);
            auto *frame = new TQBJoinTypeListFrame(nullptr);
            frame->SetDefaultJoinType(record.joinType);
            frame->SetDefaultCustomJoinString(record.joinTypeStr ? QString::fromUtf8(record.joinTypeStr) : QString());
            frame->SetDatabaseType(wyse::qb_getDatabaseType(FQBEngineHandle));
            auto *popup = TBaseForm::Create<TQBPopupForm>(this);
            popup->SetPopupFrame(frame);
            popup->SetShowBottomPanel(false);
            popup->OnOKClick = [this, Join](QObject *sender) {
                auto *chosen = PopupFrameOf<TQBJoinTypeListFrame>(sender);
                if (!chosen)
                    return;
                // The choice is read from the frame before the edit starts and captured by value,
                // so the modifier does not depend on the popup.
                const quint8 type = chosen->ObtainJoinType();
                const QByteArray custom = chosen->ObtainCustomJoinString().toUtf8();
                QBRunModifier(
                    [Join, type, custom](void *) { return WriteJoinType(Join, type, custom); },
                    [this](void *modifier) {
                        wyse::qb_modifySourceComponent(FQBEngineHandle, QBClauseFROM, this, modifier);
                    });
            };
            // This popup does not go through RunDialog: FQBPopup stays set after this step has
            // returned, and only OnFinish releases it. Without that, Defer would drop every later
            // request for an editor.
            popup->OnFinish = [this](QObject *) { FQBPopup = nullptr; };
            if (AppDarkMode())
                ApplyDarkThemeToForm(popup);
            FQBPopup = popup;
            popup->PrepareShow();
            popup->Popup(screen.x(), screen.y());
            return;
        }
        if (!TableRelationMode() && CompareCondition) {
            // A field line: the conditions linking its two sources, by join.
            ShowJoinDialog(new TQBJoinFieldConditionFrame(nullptr, FQBEngineHandle, Join, CompareCondition));
            return;
        }
        auto *frame = new TQBJoinDetailsFrame(nullptr, FQBEngineHandle, Join);
        void *layout = wyse::qb_createComponentsListLayout(FQBEngineHandle);
        wyse::qb_setLayoutSources(layout, wyse::qb_getFromExpression(FQBEngineHandle));
        // If the join is no longer in the FROM clause the row is negative, and the dialog opens
        // without related sources.
        if (const qint32 row = FindLayoutRowOf(layout, Join); row >= 0) {
            void *related = wyse::qb_getRelatedSourceComponents(layout, row);
            frame->SetRelatedSourceComponentsVector(related);
            wyse::qb_freeComponentVector(related);
        }
        wyse::qb_freeComponentsListLayout(layout);
        ShowJoinDialog(frame);
    });
}

void TQBDiagramFrame::ShowJoinDialog(QWidget *Frame)
{
    // The join editors change the query as they go: OK only closes, and the
    // diagram catches up.
    Frame->resize(480, 320);
    auto *dialog = TBaseForm::Create<TQBDialogForm>(this);
    dialog->setWindowTitle(Localization::rsQBDEditJoin);
    dialog->SetDialogFrame(Frame);
    // There is nothing to cancel, since the editors have already changed the query by the time the
    // dialog is closed.
    dialog->SetAllowCancel(false);
    dialog->OnOKClick = [this](QObject *) {
        SyncObjects();
        SyncFieldMarks();
    };
    dialog->PrepareShow();
    RunDialog(dialog);
}

void TQBDiagramFrame::HandleRemoveJoins(void *Pairs) { wyse::qb_removeJoins(FQBEngineHandle, this, Pairs); }

namespace {

// Accepts the FROM item that the join brings in.
ZBool itemOfJoin(void *join, void *fromItem)
{
    TQBFromItemJoinInfo info{};
    wyse::qb_getFromItemJoinInfo(fromItem, &info);
    // A FROM item that no join brings in, such as the first one, has no join here. The first test
    // keeps it from matching when the join sought is nil too.
    return info.join && info.join == join;
}

} // namespace

void TQBDiagramFrame::HandleFindJoinFieldParents(void *JoinComponent, void *FieldParentMap)
{
    // The predicate sits on the stack and is only lent to the search. A join that no item names
    // leaves the map as the drawer passed it.
    TQBFromItemPredicate test{&itemOfJoin, JoinComponent};
    void *item = wyse::qb_findFromItem(wyse::qb_getFromExpression(FQBEngineHandle), &test);
    if (!item)
        return;
    if (void *node = wyse::qb_getJoinNodeOfItem(item))
        wyse::qb_fillJoinConditionFieldParents(node, FieldParentMap);
}

void TQBDiagramFrame::HandleCheckItemSidesOnJoin(void *JoinComponent, void *Items, void *LeftItems, void *RightItems)
{
    void *from = wyse::qb_getFromExpression(FQBEngineHandle);
    TQBFromItemPredicate test{&itemOfJoin, JoinComponent};
    void *path = wyse::qb_createComponentVector();
    wyse::qb_collectFromItemPath(from, path, &test);
    // The search gathers the items on the way to the one the join brings in, and the last entry is
    // taken as that item. An empty path means the join is not in the FROM clause; both sides then
    // stay as they were passed.
    if (const qint32 count = wyse::qb_getComponentVectorCount(path); count > 0) {
        if (void *node = wyse::qb_getJoinNodeOfItem(wyse::qb_getComponentVectorItem(path, count - 1))) {
            TQBFromExpressionInfo info{};
            wyse::qb_getFromExpressionInfo(from, &info);
            wyse::qb_splitItemsByJoinSide(info.root, node, Items, &LeftItems, &RightItems);
        }
    }
    wyse::qb_freeComponentVector(path);
}

void TQBDiagramFrame::HandleChangeObjectSelection(void *Component, bool Selected)
{
    if (!Component)
        return;
    // A field line stands for a relation between two sources, so selecting one condition selects
    // the others of that relation too. The gathered list may hold the join itself, which is left
    // out, as picking a field line does not select the whole join.
    if (wyse::qb_getComponentType(Component) == QBKindCompareCondition) {
        void *relation = wyse::qb_createComponentVector();
        wyse::qb_getRelationConditions(FQBEngineHandle, Component, relation);
        for (void *c : items(relation))
            if (wyse::qb_getComponentType(c) != QBKindJoin)
                wyse::qb_setComponentSelected(FQBEngineHandle, c, Selected ? 1 : 0, this);
        wyse::qb_freeComponentVector(relation);
        return;
    }
    wyse::qb_setComponentSelected(FQBEngineHandle, Component, Selected ? 1 : 0, this);
}

// ---- menus ---------------------------------------------------------------------------------------------------

QMenu *TQBDiagramFrame::BuildContextMenu(void *ClientContext)
{
    // Builds one of three menus: zoom commands on empty ground, edit and remove on a join line,
    // and the full set on a box. The clicked object and field are stored anew each time, and the
    // field is cleared first so that one from an earlier click cannot show up again.
    TQBVFMenuParamContext context{};
    wyse::qb_getMenuParamContext(ClientContext, &context);
    FPopupVFObjectHandle = context.clickedObject;
    FPopupFieldName.clear();
    auto *menu = new QMenu(this);
    // The menu deletes itself when it closes, so nobody may keep a plain pointer to it; ShowMenu
    // guards its own.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions run after this method has returned. They capture these local copies, so they act
    // on the object this menu was opened for, even if the members have changed by then.
    void *object = FPopupVFObjectHandle;
    void *drawer = FQBVFDrawerHandle;
    const std::vector<void *> selected = items(context.selectedObjects);
    if (!object) {
        QMenu *zoom = menu->addMenu(Localization::rsQBDZoom);
        zoom->addAction(Localization::rsQBDZoomIn, QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Plus), this,
                        [this] { FQBVFView->ZoomIn(); });
        zoom->addAction(Localization::rsQBDZoomOut, QKeySequence(Qt::CTRL | Qt::KeypadModifier | Qt::Key_Minus), this,
                        [this] { FQBVFView->ZoomOut(); });
        zoom->addAction(Localization::rsQBDZoomReset, QKeySequence(Qt::CTRL | Qt::Key_0), this,
                        [this] { FQBVFView->ZoomReset(); });
        return menu;
    }
    // Commands that edit one object are offered only when the clicked object is the whole
    // selection. Removing and refreshing work on everything selected and need no such test.
    const bool oneSelected = selected.size() == 1 && selected.front() == object;
    if (wyse::qb_getDiagramObjectKind(object) == 1) {
        if (oneSelected)
            menu->addAction(Localization::rsQBDEditJoin, this, [drawer, object] { wyse::qb_drawerEditJoin(drawer, object, 1); });
        // Deferred so that the removal, which can delete the clicked object and rebuild the
        // diagram, runs after the menu action has finished.
        menu->addAction(Localization::rsConnEdRemove, this, [this, drawer] { Defer([drawer] { wyse::qb_drawerRemoveSelection(drawer); }); });
        return menu;
    }
    if (wyse::qb_menuContextHasValue(ClientContext, "FieldName"))
        FPopupFieldName = TakeEngineString(wyse::qb_menuContextGetString(ClientContext, "FieldName"));
    if (oneSelected) {
        menu->addAction(Localization::rsQBDEditAlias, this, [drawer, object] { wyse::qb_drawerEditAlias(drawer, object); });
        if (wyse::qb_getDiagramItemKind(object) == 3)
            menu->addAction(Localization::rsQBEditSQL, this, [drawer, object] { wyse::qb_drawerEditSQL(drawer, object); });
    }
    menu->addAction(Localization::rsConnEdRemove, this, [this, drawer] { Defer([drawer] { wyse::qb_drawerRemoveSelection(drawer); }); });
    menu->addSeparator();
    if (oneSelected) {
        void *component = wyse::qb_drawerGetObjectComponent(drawer, object);
        menu->addAction(Localization::rsQBDSelectAllFields, this,
                        [this, component] { wyse::qb_changeAllFieldSelection(FQBEngineHandle, this, component, 0, 1); });
        menu->addAction(Localization::rsDSDUnselectAll, this,
                        [this, component] { wyse::qb_changeAllFieldSelection(FQBEngineHandle, this, component, 1, 0); });
        menu->addSeparator();
        if (!FPopupFieldName.isEmpty()) {
            // The actions capture this array by value. A pointer taken from it here would be dead
            // by the time one of them is chosen.
            const QByteArray field = FPopupFieldName.toUtf8();
            QMenu *addTo = menu->addMenu(Localization::rsQBDAddFieldTo);
            QMenu *where = addTo->addMenu(QStringLiteral("WHERE"));
            QList<qint32> operators;
            FillCompareOpList(operators);
            for (qint32 op : operators)
                where->addAction(ObtainCompareOpText(op), this, [drawer, object, field, op] {
                    wyse::qb_drawerAddWhereComparison(drawer, object, field.constData(), op);
                });
            addTo->addAction(QStringLiteral("GROUP BY"), this,
                             [drawer, object, field] { wyse::qb_drawerAddGroupByField(drawer, object, field.constData()); });
            QMenu *orderBy = addTo->addMenu(QStringLiteral("ORDER BY"));
            orderBy->addAction(QStringLiteral("ASC"), this, [drawer, object, field] {
                wyse::qb_drawerAddOrderByField(drawer, object, field.constData(), OrderDirectionASC);
            });
            orderBy->addAction(QStringLiteral("DESC"), this, [drawer, object, field] {
                wyse::qb_drawerAddOrderByField(drawer, object, field.constData(), OrderDirectionDESC);
            });
            menu->addSeparator();
        }
    }
    // Counts the selected boxes only. With two tables and the line between them selected, the
    // count is 2.
    int itemCount = 0;
    for (void *s : selected)
        if (wyse::qb_getDiagramObjectKind(s) == 0)
            ++itemCount;
    QString refresh = Localization::rsDERefresh;
    // With one box selected the command names it, by alias first and, for the item kinds that
    // allow it, by object name; if neither gives a text, the plain wording stays. With three boxes
    // the text carries the number 3 instead.
    if (itemCount == 1 && wyse::qb_getDiagramObjectKind(object) == 0) {
        QString name = TakeEngineString(wyse::qb_getDiagramItemAlias(object));
        if (name.isEmpty() && wyse::qb_getDiagramItemKind(object) <= 2)
            name = TakeEngineString(wyse::qb_getDiagramItemObjectName(object));
        if (!name.isEmpty())
            refresh = QString(Localization::rsQBDRefreshItem).replace(QStringLiteral("%s"), name);
    } else if (context.selectedObjects) {
        refresh = QString(Localization::rsQBDRefreshItems).replace(QStringLiteral("%d"), QString::number(itemCount));
    }
    menu->addAction(refresh, this, [drawer] { wyse::qb_drawerRefreshSelection(drawer); });
    return menu;
}

void TQBDiagramFrame::ShowMenu(const QPoint &ScreenPoint, void *ClientContext)
{
    QMenu *menu = BuildContextMenu(ClientContext);
    QPointer<QMenu> guard(menu);
    // The menu is opened from the event loop, after the view's right-click handling has returned.
    // It is a child of the pane and can be deleted before that, which the guarded pointer notices.
    QTimer::singleShot(0, this, [guard, ScreenPoint] {
        if (guard)
            guard->popup(ScreenPoint);
    });
}
