// Entries of the diagram drawer, its menu context, its image provider and
// the statement map its layout functions take.
#include "DiagramDrawer.h"
#include "Engine.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"

#include <dlfcn.h>

#include <map>

using namespace wyse;

namespace {

// The provider is just a holder for the loader function. The drawer is handed the function and not
// the provider, so a loader set later reaches it only when the provider is set on the drawer
// again.
struct ImageProvider {
    TQBImageResourceLoader loader = nullptr;
};

using StatementMap = std::map<std::string, Statement *>;

// Names spell the path by position: the top statement is "root", its first subquery "root/0", and
// the second one collected from that "root/0/1". A name therefore stands for a place in the query
// and moves to another statement when the order of subqueries changes.
void nameSubqueries(Statement *statement, const std::string &name, StatementMap &map)
{
    map[name] = statement;
    std::vector<Statement *> inner;
    CollectSubqueries(statement, inner);
    for (std::size_t i = 0; i < inner.size(); ++i)
        nameSubqueries(inner[i], name + "/" + std::to_string(i), map);
}

DiagramObject *liveObject(DiagramDrawer *drawer, void *object)
{
    auto *o = static_cast<DiagramObject *>(object);
    // A null drawer, a null object or one the drawer does not own all give nil, so callers need
    // only test the result before using the drawer.
    return drawer && object && drawer->owns(o) ? o : nullptr;
}

// The object of a menu context, without a drawer to check it against: the
// context holds only objects of its drawer, taken at the right click.
DiagramObject *asDiagramObject(void *object)
{
    // The kind is read through Component, so the pointer must be nil or point at a live component;
    // other kinds of component give nil.
    auto *c = static_cast<Component *>(object);
    return c && c->kind == KindDiagramObject ? static_cast<DiagramObject *>(c) : nullptr;
}

} // namespace

void *wyse_qb_createDiagramContext(void *)
{
    // RTLD_NOLOAD finds libmeru only if the process has it already and never loads it. Without it
    // there is no context and the result is nil.
    void *module = dlopen("libmeru.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return nullptr;
    auto create = reinterpret_cast<void *(*)()>(dlsym(module, "vf_contextCreate"));
    // This gives back just the reference dlopen added. The library stays loaded through whoever
    // loaded it first, so the function found above can still be called.
    dlclose(module);
    return create ? create() : nullptr;
}

// The drawer entries below pass this handle through DiagramDrawer::live. When that gives nil they
// do nothing, or return an empty list, an empty string or nil.
void *wyse_qb_createDiagramDrawer(void *uiHandle) { return new DiagramDrawer(uiHandle); }

void *wyse_qb_createImageResourceProvider() { return new ImageProvider; }

void wyse_qb_freeImageResourceProvider(void *provider) { delete static_cast<ImageProvider *>(provider); }

void wyse_qb_setImageResourceLoader(void *provider, TQBImageResourceLoader loader)
{
    if (provider)
        static_cast<ImageProvider *>(provider)->loader = loader;
}

void wyse_qb_drawerSetImageResourceProvider(void *drawer, void *provider)
{
    // A nil provider passes a nil loader, which leaves subquery boxes without their edit button.
    if (auto *d = DiagramDrawer::live(drawer))
        d->loadPictures(provider ? static_cast<ImageProvider *>(provider)->loader : nullptr);
}

void wyse_qb_drawerSetContext(void *drawer, void *context)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setContext(context);
}

void wyse_qb_drawerSetView(void *drawer, void *view)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setView(view);
}

void wyse_qb_drawerSetCallbacks(void *drawer, void *const *callbacks)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setCallbacks(callbacks);
}

void wyse_qb_drawerSetFieldRelationMode(void *drawer)
{
    // Field and table relation mode are the two values of one flag, so setting either ends the
    // other.
    if (auto *d = DiagramDrawer::live(drawer))
        d->setTableRelationMode(false);
}

void wyse_qb_drawerSetTableRelationMode(void *drawer)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setTableRelationMode(true);
}

void wyse_qb_drawerAddObject(void *drawer, void *component, std::int32_t x, std::int32_t y)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->addObject(static_cast<Component *>(component), x, y);
}

void wyse_qb_drawerRemoveObject(void *drawer, void *component)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->removeObject(static_cast<Component *>(component));
}

void wyse_qb_drawerUpdateObject(void *drawer, void *component)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->updateObject(static_cast<Component *>(component));
}

void wyse_qb_drawerClear(void *drawer)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->clear();
}

void *wyse_qb_drawerGetComponents(void *drawer)
{
    // The vector is created before the drawer is looked up, so the caller gets one to free in
    // every case. It holds pointers to components, not copies of them.
    auto *result = new ComponentVector;
    if (auto *d = DiagramDrawer::live(drawer))
        *result = d->components();
    return result;
}

void *wyse_qb_drawerGetObjectComponent(void *drawer, void *diagramObject)
{
    DiagramObject *object = liveObject(DiagramDrawer::live(drawer), diagramObject);
    if (!object)
        return nullptr;
    // objectKind decides which cast is valid: 0 is a box and gives its source, anything else is a
    // line and gives its join. A field line also answers with its join, not with its condition.
    if (object->objectKind == 0)
        return static_cast<DiagramItem *>(object)->source;
    return static_cast<DiagramLine *>(object)->join;
}

void wyse_qb_drawerRefreshCandidate(void *drawer, void *candidate)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->refreshCandidate(static_cast<Component *>(candidate));
}

void wyse_qb_drawerSetObjectCandidate(void *drawer, void *source, void *candidate)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setObjectCandidate(static_cast<Component *>(source), static_cast<Component *>(candidate));
}

void wyse_qb_drawerSetSelectedFields(void *drawer, void *source, void *fieldNames)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->setSelectedFields(static_cast<Component *>(source),
                             fieldNames ? *static_cast<StringVector *>(fieldNames) : StringVector());
}

void wyse_qb_drawerUpdateLayout(void *drawer)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->updateLayout();
}

void wyse_qb_drawerRefreshSelection(void *drawer)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->refreshSelection();
}

void wyse_qb_drawerRemoveSelection(void *drawer)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->removeSelection();
}

void wyse_qb_drawerEditAlias(void *drawer, void *item)
{
    auto *d = DiagramDrawer::live(drawer);
    // liveObject returns nil for a nil drawer too, so d needs no test of its own here or in the
    // similar entries below.
    if (DiagramObject *object = liveObject(d, item))
        d->editAlias(object);
}

void wyse_qb_drawerEditSQL(void *drawer, void *item)
{
    auto *d = DiagramDrawer::live(drawer);
    if (DiagramObject *object = liveObject(d, item))
        d->editSQL(object);
}

void wyse_qb_drawerEditJoin(void *drawer, void *join, ZBool inDetail)
{
    auto *d = DiagramDrawer::live(drawer);
    // Despite its name, the join argument is an object of the diagram and is checked as one; a
    // Join of the model is not accepted here.
    if (DiagramObject *object = liveObject(d, join))
        d->editJoin(object, inDetail != 0);
}

void wyse_qb_drawerAddWhereComparison(void *drawer, void *item, const char *fieldName, std::int32_t compareOp)
{
    auto *d = DiagramDrawer::live(drawer);
    // The field name has to be present but may be empty; an empty one is passed on to the drawer.
    if (DiagramObject *object = liveObject(d, item); object && fieldName)
        d->addWhereComparison(object, fieldName, compareOp);
}

void wyse_qb_drawerAddGroupByField(void *drawer, void *item, const char *fieldName)
{
    auto *d = DiagramDrawer::live(drawer);
    if (DiagramObject *object = liveObject(d, item); object && fieldName)
        d->addGroupByField(object, fieldName);
}

void wyse_qb_drawerAddOrderByField(void *drawer, void *item, const char *fieldName, std::int32_t direction)
{
    auto *d = DiagramDrawer::live(drawer);
    if (DiagramObject *object = liveObject(d, item); object && fieldName)
        d->addOrderByField(object, fieldName, direction);
}

void wyse_qb_drawerSaveLayerLayout(void *drawer, void *statement)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->saveLayer(static_cast<Statement *>(statement));
}

void wyse_qb_drawerRestoreLayerLayout(void *drawer, void *statement)
{
    if (auto *d = DiagramDrawer::live(drawer))
        d->restoreLayer(static_cast<Statement *>(statement));
}

char *wyse_qb_drawerSaveLayoutJson(void *drawer, void *statementMap)
{
    auto *d = DiagramDrawer::live(drawer);
    // Without a drawer or a map the caller still gets a string made by NewString, so it frees the
    // result the same way in every case.
    if (!d || !statementMap)
        return NewString(std::string());
    return NewString(d->layoutJson(*static_cast<StatementMap *>(statementMap)));
}

void wyse_qb_drawerLoadLayoutJson(void *drawer, void *statementMap, const char *json)
{
    if (auto *d = DiagramDrawer::live(drawer); d && statementMap && json)
        d->loadLayoutJson(*static_cast<StatementMap *>(statementMap), json);
}

void *wyse_qb_createStatementMap(void *engine)
{
    auto *map = new StatementMap;
    if (auto e = Engine::fromHandle(engine)) {
        // The lock covers the whole walk through the nested statements. The map keeps plain
        // pointers to them and outlives the lock, so it should be used before the query is changed
        // or parsed again.
        std::lock_guard lock(e->lock);
        if (Statement *top = e->layer(0))
            nameSubqueries(top, "root", *map);
    }
    return map;
}

// Only the map goes; the statements in it belong to the engine.
void wyse_qb_freeStatementMap(void *statementMap) { delete static_cast<StatementMap *>(statementMap); }

std::int32_t wyse_qb_getDiagramObjectKind(void *diagramObject)
{
    DiagramObject *object = asDiagramObject(diagramObject);
    // -1 tells a missing or foreign object from a box, which is 0.
    return object ? object->objectKind : -1;
}

std::int32_t wyse_qb_getDiagramItemKind(void *item)
{
    DiagramObject *object = asDiagramObject(item);
    // The object must be a box before the cast, because a line has no itemKind. A line, like
    // anything else that is not a box, gives -1.
    return object && object->objectKind == 0 ? static_cast<DiagramItem *>(object)->itemKind : -1;
}

char *wyse_qb_getDiagramItemAlias(void *item)
{
    DiagramObject *object = asDiagramObject(item);
    // For a line or a foreign object the result is an empty string, the same as for a box without
    // an alias.
    return NewString(object && object->objectKind == 0 ? static_cast<DiagramItem *>(object)->alias : std::string());
}

char *wyse_qb_getDiagramItemObjectName(void *item)
{
    DiagramObject *object = asDiagramObject(item);
    return NewString(object && object->objectKind == 0 ? static_cast<DiagramItem *>(object)->objectName
                                                       : std::string());
}

void wyse_qb_getMenuParamContext(void *clientContext, TQBVFMenuParamContext *info)
{
    if (!info)
        return;
    auto *menu = static_cast<DiagramMenuContext *>(clientContext);
    // Both fields are written even without a context, so the caller never reads old values.
    info->clickedObject = menu ? menu->clicked : nullptr;
    // This points at the context's own list, not at a copy, so it is valid only as long as the
    // context and must not be freed.
    info->selectedObjects = menu ? &menu->selected : nullptr;
}

ZBool wyse_qb_menuContextHasValue(void *clientContext, const char *key)
{
    auto *menu = static_cast<DiagramMenuContext *>(clientContext);
    // "FieldName" is the one key known here, and it has to match exactly, including case. hasField
    // tells whether the click gave a field.
    return menu && key && std::string(key) == "FieldName" && menu->hasField ? 1 : 0;
}

char *wyse_qb_menuContextGetString(void *clientContext, const char *key)
{
    auto *menu = static_cast<DiagramMenuContext *>(clientContext);
    // hasField is not looked at here, so an empty result can mean an unknown key or no field.
    // wyse_qb_menuContextHasValue tells whether there is a value.
    return NewString(menu && key && std::string(key) == "FieldName" ? menu->fieldName : std::string());
}
