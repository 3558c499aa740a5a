// The objects of one of a workspace's lists (data sources, charts, ...) by
// their id, for a pass that follows many references: one walk of the list
// instead of one per reference, which made opening a workspace of thousands
// of objects take minutes.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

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
    KorObject *find(const std::string &id) const;

    // The object with id in list of charts, by a walk of the list: for one
    // look-up, where an index would cost more than it saves. The caller
    // holds the store's lock.
    static KorObject *findIn(const KorObject &charts, std::int32_t list, const std::string &id);

private:
    std::unordered_map<std::string, std::shared_ptr<KorObject>> m_objects;
};

// The data sources and the charts of a workspace's charts object by id: what
// charts and dashboards refer to. The caller holds the store's lock.
struct WorkspaceIds {
    explicit WorkspaceIds(const KorObject &charts);
    IdIndex dataSources;
    IdIndex charts;
};

} // namespace korlib::workspace
