// Small tools for the code that builds and changes the database-client tree
// from inside libkor: typed property values of an object (the caller holds
// the store's lock, shared to read and exclusively to change), a read-write
// access scope held while a holder's lists change, and the matching of a
// list's objects to the names a catalogue lists.
//
// Objects are made without the store's lock (an object enters the live set
// on its own), so a list is changed in two steps: match (which may make
// objects) and then commit under the exclusive lock.
#pragma once

#include "store/ObjectStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korlib::dbtree {

// ---- Values (the caller holds the store's lock) ---------------------------

std::string textOf(KorObject &object, std::int32_t property);
void setText(KorObject &object, std::int32_t property, std::string value);
std::vector<std::string> textsOf(KorObject &object, std::int32_t property);
void setTexts(KorObject &object, std::int32_t property, const std::vector<std::string> &values);
bool boolOf(KorObject &object, std::int32_t property);
void setBool(KorObject &object, std::int32_t property, bool value);
void setInt(KorObject &object, std::int32_t property, std::int32_t value);
void setUInt(KorObject &object, std::int32_t property, std::uint32_t value);
void setInt64(KorObject &object, std::int32_t property, std::int64_t value);
void setUInt64(KorObject &object, std::int32_t property, std::uint64_t value);
void *handleOf(KorObject &object, std::int32_t property);
void setHandle(KorObject &object, std::int32_t property, void *value);
// The objects of a list property, or nullptr when the object has none.
ObjectElements *listOf(KorObject &object, std::int32_t property);

// The object's shared pointer when a list or the garbage holds it; empty for
// a root object. The caller holds the store's lock or otherwise knows the
// object is live.
std::shared_ptr<KorObject> sharedOf(KorObject *object);

// The live object behind a handle, and its type; nullptr for anything else.
KorObject *liveObject(const void *handle);
// The same, with the text of its property read into text under the store's
// shared lock; text is left as it was when there is no live object.
KorObject *liveObjectWithText(const void *handle, std::int32_t property, std::string &text);

// ---- Scopes ---------------------------------------------------------------------

// A read-write access scope on an object for the life of this value, so that
// the program never reads one of its lists half changed.
class ChangeScope {
public:
    explicit ChangeScope(const void *object);
    ~ChangeScope();
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    void *m_accessor;
};

// ---- Matching a list to names ------------------------------------------------------

struct Matched {
    // One object per name, in the names' order: the object of that name and
    // type the list held (the first one not matched already), else a new one.
    ObjectElements elements;
    // Whether elements[i] is new.
    std::vector<bool> made;
    // What the list held and no name matched.
    ObjectElements left;
};

// Matches the list property of owner to names; new objects are of type,
// under owner. Takes the store's lock itself (shared) and not while it makes
// objects.
Matched matchByName(KorObject &owner, std::int32_t property, std::uint32_t type,
                    const std::vector<std::string> &names, std::int32_t nameProperty = 0);
// The same for a list whose objects differ in type: types[i] is the type of
// the object named names[i].
Matched matchByName(KorObject &owner, std::int32_t property, const std::vector<std::uint32_t> &types,
                    const std::vector<std::string> &names, std::int32_t nameProperty = 0);

// Puts one object of type per name, matched by name, into the lists of
// owner (a connection keeps its databases in two), setting each through
// fill under the store's exclusive lock; the objects no name matched go to
// the context's garbage. Takes the store's lock itself.
void putMatched(const void *context, KorObject &owner, const std::vector<std::int32_t> &lists, std::uint32_t type,
                const std::vector<std::string> &names, const std::function<void(KorObject &, std::size_t)> &fill);
// The same with a type per name.
void putMatched(const void *context, KorObject &owner, const std::vector<std::int32_t> &lists,
                const std::vector<std::uint32_t> &types, const std::vector<std::string> &names,
                const std::function<void(KorObject &, std::size_t)> &fill);

// putMatched on the live object behind ownerHandle, under a read-write
// access scope on it; false when the handle names no live object.
bool putMatchedLive(const void *context, void *ownerHandle, const std::vector<std::int32_t> &lists,
                    std::uint32_t type, const std::vector<std::string> &names,
                    const std::function<void(KorObject &, std::size_t)> &fill);

// Runs change under the store's exclusive lock; what it leaves in released
// goes after the lock, and what it leaves in garbage is kept alive until the
// context goes.
void commit(const void *context, const std::function<void(ObjectElements &garbage)> &change);

} // namespace korlib::dbtree
