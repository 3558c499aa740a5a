// The test-only hooks of the diagram drawer: see WyseDrawerTestHooks.h.
#include "DiagramDrawer.h"
#include "DiagramModel.h"
#include "WyseDrawerTestHooks.h"

using namespace wyse;

namespace {

template <class F> F entryAs(void *entry) { return reinterpret_cast<F>(entry); }

// The result tells whether a callback was called, not what it answered. A handle that live()
// doesn't resolve, an index without a registered entry and null arguments all give 0 before any
// call is made.
ZBool fire(void *handle, std::int32_t index, WyseDrawerCallArguments *a)
{
    DiagramDrawer *drawer = DiagramDrawer::live(handle);
    void *entry = drawer ? drawer->callback(index) : nullptr;
    if (!entry || !a)
        return 0;
    void *ui = drawer->uiHandle();
    void *const *p = a->pointers;
    const char *const *t = a->texts;
    const std::int32_t *n = a->numbers;
    // The entry is an untyped pointer, so the case alone decides the signature it is called with.
    // A call through another function type is undefined behaviour, so a case and its cast have to
    // change together. Cases share a body where the signatures are the same.
    switch (index) {
    case QBDrawerChangeHintVisibility:
        entryAs<TQBDrawerHintVisibility>(entry)(ui, a->flag);
        break;
    case QBDrawerRemoveComponents:
    case QBDrawerRefreshItemFields:
    case QBDrawerRemoveJoins:
        entryAs<TQBDrawerComponents>(entry)(ui, p[0]);
        break;
    case QBDrawerFindJoinDisplayInfo:
        // The second and third pointers go in as places the callback can write to; the other two
        // are passed as they are.
        entryAs<TQBDrawerJoinDisplayInfo>(entry)(ui, p[0], static_cast<void **>(p[1]), static_cast<void **>(p[2]), p[3]);
        break;
    case QBDrawerEditComponentAlias:
    case QBDrawerEditSubquery:
        entryAs<TQBDrawerEditRect>(entry)(ui, p[0], n[0], n[1], n[2], n[3]);
        break;
    case QBDrawerJumpIntoSubquery:
        entryAs<TQBDrawerComponent>(entry)(ui, p[0]);
        break;
    case QBDrawerStringifySubquery:
        // This is the one case whose return value is kept, in the caller's argument block.
        a->result = entryAs<TQBDrawerStringify>(entry)(ui, p[0]);
        break;
    case QBDrawerChangeFieldSelection:
        entryAs<TQBDrawerFieldSelection>(entry)(ui, p[0], t[0], a->flag);
        break;
    case QBDrawerAddWhereComparison:
    case QBDrawerAddOrderByField:
        entryAs<TQBDrawerFieldNumber>(entry)(ui, p[0], t[0], n[0]);
        break;
    case QBDrawerAddGroupByField:
        entryAs<TQBDrawerField>(entry)(ui, p[0], t[0]);
        break;
    case QBDrawerFindJoinFieldParents:
        entryAs<TQBDrawerJoinFieldParents>(entry)(ui, p[0], p[1]);
        break;
    case QBDrawerMakeJoinLink:
        entryAs<TQBDrawerJoinLink>(entry)(ui, p[0], t[0], p[1], t[1]);
        break;
    case QBDrawerEditJoin:
        entryAs<TQBDrawerEditJoin>(entry)(ui, p[0], p[1], n[0], n[1], a->flag);
        break;
    case QBDrawerCheckItemSides:
        entryAs<TQBDrawerItemSides>(entry)(ui, p[0], p[1], p[2], p[3]);
        break;
    case QBDrawerChangeObjectSelection:
        entryAs<TQBDrawerObjectSelection>(entry)(ui, p[0], a->flag);
        break;
    // An index that has an entry but no case here also gives 0, and the entry is not called.
    default:
        return 0;
    }
    return 1;
}

// The source list is copied into the map, and null leaves it empty. The caller owns the map and
// gives it back through freeFieldParentMap.
void *createFieldParentMap(void *sources)
{
    auto *map = new FieldParentMap;
    if (sources)
        map->sources = *static_cast<ComponentVector *>(sources);
    return map;
}

std::int32_t fieldParentCount(void *map)
{
    return map ? static_cast<std::int32_t>(static_cast<FieldParentMap *>(map)->parents.size()) : 0;
}

void *fieldParentOf(void *map, void *field)
{
    if (!map)
        return nullptr;
    const auto &parents = static_cast<FieldParentMap *>(map)->parents;
    const auto at = parents.find(static_cast<Component *>(field));
    // A field without an entry gives null, the same answer as for a null map.
    return at == parents.end() ? nullptr : at->second;
}

void freeFieldParentMap(void *map) { delete static_cast<FieldParentMap *>(map); }

} // namespace

ZABI_EXPORT const WyseDrawerTestHooks *zelmora_wyse_drawer_test_hooks_for_tests_only()
{
    // The initialisers are positional, so their order has to follow the members of the struct.
    // Being static, the table outlives each call that hands out its address.
    static const WyseDrawerTestHooks hooks = {&fire, &createFieldParentMap, &fieldParentCount, &fieldParentOf,
                                              &freeFieldParentMap};
    return &hooks;
}
