// The objects libkor hands out. A handle is the address of a KorObject; the
// store knows which handles are live, so that a stale or foreign handle from
// the program is answered as "none" instead of being followed.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace korlib {

class KorObject {
public:
    KorObject(std::uint32_t type, KorObject *parent);
    virtual ~KorObject();
    KorObject(const KorObject &) = delete;
    KorObject &operator=(const KorObject &) = delete;

    // The object's kind, a TCMObjectType ordinal.
    std::uint32_t type() const { return m_type; }
    KorObject *parent() const { return m_parent; }

private:
    std::uint32_t m_type;
    KorObject *m_parent;
};

class ObjectStore {
public:
    static ObjectStore &instance();

    // The live object behind handle, or nullptr.
    KorObject *find(const void *handle) const;

private:
    friend class KorObject;
    void attach(KorObject *object);
    void detach(KorObject *object);

    mutable std::mutex m_lock;
    std::unordered_set<const void *> m_live;
};

} // namespace korlib
