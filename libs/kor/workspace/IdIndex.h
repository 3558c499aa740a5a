// The objects of one of a workspace's lists (data sources, charts, ...) by
// their id, for a pass that follows many references: one walk of the list
// instead of one per reference, which made opening a workspace of thousands
// of objects take minutes.
#pragma once

#include "store/ObjectStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace {

class IdIndex {
public:
    IdIndex() = default;
    // The objects of list of charts; the caller holds the store's lock.
    IdIndex(const KorObject &charts, std::int32_t list);

    // The object with id, the first of them if two share it; nil for none
    // and for an empty id. The index keeps its objects alive, so a pointer
    // stays valid after the store's lock is let go, though the object may
    // have left the list since.
    KorObject *find(std::string_view id) const;
    // find of the id that the text property of object holds, read in place.
    // The caller holds the store's lock.
    KorObject *findNamedBy(const KorObject &object, std::int32_t property) const;

    // The object with id in list of charts, by a walk of the list: for one
    // look-up, where an index would cost more than it saves. The caller
    // holds the store's lock.
    static KorObject *findIn(const KorObject &charts, std::int32_t list, std::string_view id);

private:
    // The index is made once per pass over a workspace of many thousands
    // of objects: its ids lie one after another in one text, found through
    // one table, instead of a node and a text of their own each.
    std::string_view idAt(std::size_t index) const
    {
        return std::string_view(m_ids).substr(m_starts[index], m_starts[index + 1] - m_starts[index]);
    }
    std::size_t slotOf(std::string_view id) const;

    std::vector<std::shared_ptr<KorObject>> m_objects;
    std::string m_ids;
    // Where the id of each object starts in m_ids, and where the last ends.
    std::vector<std::size_t> m_starts;
    // Open addressing: an object's index + 1, 0 for none; a power of two
    // long, at most half in use.
    std::vector<std::uint32_t> m_table;
};

// The data sources and the charts of a workspace's charts object by id: what
// charts and dashboards refer to. The caller holds the store's lock.
struct WorkspaceIds {
    explicit WorkspaceIds(const KorObject &charts);
    IdIndex dataSources;
    IdIndex charts;
};

} // namespace korlib::workspace
