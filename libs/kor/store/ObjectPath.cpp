#include "ObjectPath.h"

#include <variant>

namespace korlib {

KorObject *followPath(KorObject &root, const ObjectPath &path)
{
    KorObject *at = &root;
    for (const auto &[number, index] : path) {
        const StoredValue *value = at->properties().find(number);
        auto *list = value ? std::get_if<ObjectElements>(value) : nullptr;
        if (!list || index >= list->size())
            return nullptr;
        at = (*list)[index].get();
    }
    return at;
}

} // namespace korlib
