// A context: the root of one object tree, made for one interface version.
#pragma once

#include "ObjectStore.h"

#include <cstdint>
#include <memory>

namespace korlib {

class Context {
public:
    // A new context, or nullptr when version is not the interface's version.
    static Context *create(std::int32_t version);
    // The live context behind handle, or nullptr.
    static Context *find(const void *handle);
    static void destroy(Context *context);

    KorObject *root() const { return m_root.get(); }

private:
    Context();
    ~Context();

    std::unique_ptr<KorObject> m_root;
};

} // namespace korlib
