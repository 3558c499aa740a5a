#include "Properties.h"

#include "ObjectStore.h"

#include <algorithm>

namespace korlib {

namespace {

template <std::size_t... I> StoredValue emptyAlternative(std::size_t index, std::index_sequence<I...>)
{
    StoredValue value;
    ((index == I ? (value.emplace<I>(), true) : false) || ...);
    return value;
}

bool numberLess(const std::pair<std::int32_t, StoredValue> &entry, std::int32_t number)
{
    return entry.first < number;
}

} // namespace

StoredValue emptyValue(PropertyKind kind)
{
    return emptyAlternative(static_cast<std::size_t>(kind), std::make_index_sequence<PropertyKindCount>());
}

PropertySet::PropertySet(const std::vector<PropertyDefinition> &definitions)
{
    m_values.reserve(definitions.size());
    for (const PropertyDefinition &definition : definitions) {
        const auto at = std::lower_bound(m_values.begin(), m_values.end(), definition.number, numberLess);
        if (at != m_values.end() && at->first == definition.number)
            continue;
        m_values.emplace(at, definition.number, emptyValue(definition.kind));
    }
}

StoredValue *PropertySet::find(std::int32_t number)
{
    const auto at = std::lower_bound(m_values.begin(), m_values.end(), number, numberLess);
    return at != m_values.end() && at->first == number ? &at->second : nullptr;
}

const StoredValue *PropertySet::find(std::int32_t number) const
{
    return const_cast<PropertySet *>(this)->find(number);
}

} // namespace korlib
