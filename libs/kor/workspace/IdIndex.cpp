/*
 * Builds a hash table over one list's ids and answers look-ups from it. The constructor joins the
 * ids into one text and enters each non-empty one; slotOf does the probing for both filling and
 * finding. The index is a snapshot: later changes to the list or its ids do not reach it. findIn
 * uses no table and reads the list as it is now.
 */
#include "IdIndex.h"

#include "WorkspaceKinds.h"
#include "WorkspaceService.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace korlib::workspace {

// Every kind of the lists keeps its id under the same number.
constexpr std::int32_t ObjectIdProperty = 40;

IdIndex::IdIndex(const KorObject &charts, std::int32_t list)
{
    const ObjectElements *objects = listValue(charts, list);
    if (!objects)
        return;
    m_objects.reserve(objects->size());
    m_starts.reserve(objects->size() + 1);
    m_starts.push_back(0);
    for (const std::shared_ptr<KorObject> &item : *objects) {
        // An object without an id still gets a start, of zero length, so positions in m_objects
        // and m_starts stay equal.
        if (const StoredText *id = item->properties().findAs<StoredText>(ObjectIdProperty))
            m_ids += id->bytes;
        m_objects.push_back(item);
        m_starts.push_back(m_ids.size());
    }
    // 5 objects give 16 slots, 9 give 32 (18 rounded up). The slots left free are what ends the
    // probing in slotOf for an unknown id.
    m_table.assign(std::bit_ceil(std::max<std::size_t>(16, m_objects.size() * 2)), 0);
    for (std::size_t index = 0; index < m_objects.size(); ++index) {
        const std::string_view id = idAt(index);
        if (id.empty())
            continue;
        // The first of the objects that share an id is the one found.
        const std::size_t slot = slotOf(id);
        if (!m_table[slot])
            m_table[slot] = std::uint32_t(index + 1);
    }
}

std::size_t IdIndex::slotOf(std::string_view id) const
{
    // Needs a table that is not empty: with size 0 the mask would wrap around and index out of
    // range.
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = std::hash<std::string_view>()(id) & mask;
    while (m_table[slot] && idAt(m_table[slot] - 1) != id)
        slot = (slot + 1) & mask;
    // Either the slot that holds id or the free one where it belongs.
    return slot;
}

KorObject *IdIndex::find(std::string_view id) const
{
    // The table is empty after default construction or when the list was not there.
    if (id.empty() || m_table.empty())
        return nullptr;
    const std::uint32_t at = m_table[slotOf(id)];
    return at ? m_objects[at - 1].get() : nullptr;
}

KorObject *IdIndex::findNamedBy(const KorObject &object, std::int32_t property) const
{
    const StoredText *id = object.properties().findAs<StoredText>(property);
    return id ? find(id->bytes) : nullptr;
}

KorObject *IdIndex::findIn(const KorObject &charts, std::int32_t list, std::string_view id)
{
    if (id.empty())
        return nullptr;
    if (const ObjectElements *objects = listValue(charts, list)) {
        for (const std::shared_ptr<KorObject> &item : *objects) {
            const StoredText *itemId = item->properties().findAs<StoredText>(ObjectIdProperty);
            if (itemId && itemId->bytes == id)
                return item.get();
        }
    }
    return nullptr;
}

// Inside the initializers, charts as an argument is the parameter, not the member of that name.
WorkspaceIds::WorkspaceIds(const KorObject &charts)
    : dataSources(charts, ChartsProp::DataSources), charts(charts, ChartsProp::ChartList)
{
}

} // namespace korlib::workspace
