#include "IdIndex.h"

#include "WorkspaceKinds.h"
#include "WorkspaceService.h"

namespace korlib::workspace {

// Every kind of the lists keeps its id under the same number.
constexpr std::int32_t ObjectIdProperty = 40;

IdIndex::IdIndex(const KorObject &charts, std::int32_t list)
{
    if (const ObjectElements *objects = listValue(charts, list)) {
        m_objects.reserve(objects->size());
        for (const std::shared_ptr<KorObject> &item : *objects)
            m_objects.emplace(textValue(*item, ObjectIdProperty), item);
    }
}

KorObject *IdIndex::find(const std::string &id) const
{
    if (id.empty())
        return nullptr;
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : found->second.get();
}

KorObject *IdIndex::findIn(const KorObject &charts, std::int32_t list, const std::string &id)
{
    if (id.empty())
        return nullptr;
    if (const ObjectElements *objects = listValue(charts, list)) {
        for (const std::shared_ptr<KorObject> &item : *objects) {
            if (textValue(*item, ObjectIdProperty) == id)
                return item.get();
        }
    }
    return nullptr;
}

WorkspaceIds::WorkspaceIds(const KorObject &charts)
    : dataSources(charts, ChartsProp::DataSources), charts(charts, ChartsProp::ChartList)
{
}

} // namespace korlib::workspace
