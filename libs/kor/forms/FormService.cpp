/*
 * Runs the editing life of one design form. A prepare call names the object or file and, except
 * for a file, makes the working copy. fetch() loads it again, and save() writes it into the
 * original, a file or a new object of the parent's list. The state that changes sits in State
 * under m_lock; methods mostly take out what they need under that lock and do the copying,
 * messages and callbacks after letting it go. Profiles store a copy of the working copy or of the
 * form's settings object, and refreshProfiles() mirrors their folder in the form object. The
 * functions at the end keep the running services by address and dismiss those whose context has
 * gone.
 */
#include "FormService.h"

#include "FormMessages.h"
#include "FormProfiles.h"
#include "FormWorker.h"
#include "KorInterface.h"
#include "controls/ControlServices.h"
#include "store/Context.h"
#include "store/ObjectTree.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <atomic>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korlib::forms {

namespace {

// An object the service remembers without holding it. Objects held by
// shared pointers are followed through a weak pointer, so that a later
// object at the same address is never taken for them.
class ObjectRef {
public:
    // Looks the handle up under the store's lock before touching it, so a handle the store does
    // not know gives an empty reference, whose live() is nil.
    static ObjectRef to(const void *handle)
    {
        ObjectRef ref;
        const ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *object = store.findLocked(handle);
        if (!object)
            return ref;
        ref.m_handle = object;
        ref.m_weak = object->weak_from_this();
        // An object that no shared pointer owns yields an empty weak pointer, which counts as
        // expired. The flag records this now, because later an expired pointer must mean that a
        // shared object has died.
        ref.m_shared = !ref.m_weak.expired();
        return ref;
    }

    // The object while it lives, else nil.
    void *live() const
    {
        if (!m_handle)
            return nullptr;
        // For a shared object the weak pointer alone decides. Falling back to the address would
        // accept a new object that was created in the same place.
        if (m_shared) {
            const std::shared_ptr<KorObject> held = m_weak.lock();
            return held ? held.get() : nullptr;
        }
        // Without a shared owner the address is all there is, so the store is asked whether it
        // still knows it.
        return ObjectStore::instance().find(m_handle);
    }

private:
    const void *m_handle = nullptr;
    std::weak_ptr<KorObject> m_weak;
    bool m_shared = false;
};

// Bounds the climb through parents in isUsingUnder(), so that a chain that loops back on itself
// still ends.
constexpr int MaximumDepth = 4096;

// An unchecked cast: the handle must be null or already known to be a KorObject, as the results of
// tree::parentOf() and ObjectRef::live() are.
KorObject *asObject(const void *handle) { return static_cast<KorObject *>(const_cast<void *>(handle)); }

// The plain text of a property of a copy, or nullopt.
std::optional<std::string> textIn(const ObjectCopy &copy, std::int32_t number)
{
    for (const ObjectCopy::Property &property : copy.properties) {
        if (property.number != number)
            continue;
        const auto *text = std::get_if<StoredText>(&property.value);
        // The first property with the number settles the answer: an encrypted text, or a value
        // that is no text, counts as having none.
        return text && !text->encrypted ? std::optional(text->bytes) : std::nullopt;
    }
    return std::nullopt;
}

// base with the properties of overlay in place of its own (and those it
// lacks added).
ObjectCopy overlaid(ObjectCopy base, const ObjectCopy &overlay)
{
    // Example: base {1: text "a", 3: handle} and overlay {1: text "b", 2: number} give {1: text
    // "b", 2: number, 3: handle}. If the overlay's 3 were a text, the base's handle would stay,
    // since a value of another kind does not replace it.
    for (const ObjectCopy::Property &property : overlay.properties) {
        const auto at = std::find_if(base.properties.begin(), base.properties.end(),
                                     [&](const auto &own) { return own.number == property.number; });
        if (at == base.properties.end())
            base.properties.push_back(property);
        else if (at->value.index() == property.value.index())
            *at = property;
    }
    // Added properties were put at the end, so the order by number has to be restored.
    std::sort(base.properties.begin(), base.properties.end(),
              [](const auto &a, const auto &b) { return a.number < b.number; });
    return base;
}

// The list of parent in which a new object of type goes: the one its design
// rules name, else the one that holds member (the original of a copy), else
// the first that holds an object of its type; -1 for none.
std::int32_t placeFor(const void *parent, std::uint32_t type, const void *member, const DesignRules *rules)
{
    // A list named by the rules counts only if this parent really has it; otherwise the search
    // goes on with the next way.
    if (rules && rules->listInParent) {
        const std::optional<std::uint32_t> parentType = tree::typeOf(parent);
        const std::int32_t list = parentType ? rules->listInParent(*parentType) : -1;
        if (list >= 0 && hasObjectList(parent, list))
            return list;
    }
    if (const std::int32_t list = listHolding(parent, member); list >= 0)
        return list;
    return listHoldingType(parent, type);
}

// Counts up from 1, so 0 stays free for serialOf() to mean that there is no such service.
std::uint64_t nextServiceSerial()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

// Read and written under m_lock. The working copy, if there is one, is owned here, while the
// objects of the tree are merely remembered through ObjectRef and may die at any time.
struct FormService::State {
    bool open = false;
    // Unlike open, which open() and close() switch back and forth, this is set once by dismiss()
    // and not cleared again here. Afterwards no working copy, callback or control service is
    // accepted.
    bool dismissed = false;
    ObjectRef usingHolder;
    DirtyObjectUpdatedFn callback = nullptr;
    RecoveryInfo recovery;
    ModifiedQuery modified;

    // Decides how the fields below are read: designed is the original for an existing or
    // duplicated object and empty for a new one or a file, and filePath counts only in
    // ExternalFile mode.
    DesignMode mode = DesignMode::None;
    // The object designed (its original for a copy); after a new object is
    // saved, that object.
    ObjectRef designed;
    // Where the object of an external file goes.
    ObjectRef fileParent;
    // Keeps its last value when the mode changes, so check the mode before using it.
    std::string filePath;
    std::shared_ptr<KorObject> working;

    // The profile last saved or loaded: its name and file.
    std::optional<std::pair<std::string, std::string>> currentProfile;

    // The design panels' control services by key.
    std::unordered_map<std::uint32_t, void *> controlServices;
};

FormService::FormService(const void *context, std::uint32_t formType, FormTypeDefinition definition,
                         KorObject *root)
    : KorObject(libkorInterface::FormServices, root), m_context(context), m_formType(formType),
      m_serial(nextServiceSerial()), m_definition(std::move(definition)), m_state(std::make_unique<State>())
{
    // Nothing below replaces the form object, so its pointer is used without m_lock. Its
    // properties are another matter: they are read and changed under the store's lock.
    m_formObject = ObjectStore::create(m_definition.formObjectType, this);
}

FormService::~FormService() = default;

// ---- Life ----------------------------------------------------------------------

void FormService::open()
{
    {
        // The block ends the lock before the profiles are listed, because refreshProfiles() takes
        // m_lock itself and reads files.
        std::lock_guard locker(m_lock);
        m_state->open = true;
    }
    refreshProfiles();
}

// Drops the working copy but keeps the mode and the designed object, so an existing object can be
// fetched afresh after another open().
void FormService::close()
{
    // Declared outside the locked block so that it outlives the lock; the object's destructor then
    // runs with m_lock free.
    std::shared_ptr<KorObject> dropped;
    {
        std::lock_guard locker(m_lock);
        m_state->open = false;
        dropped = std::move(m_state->working);
    }
    // The working copy goes here, without the service's lock.
}

// The final end of the service, called when it is removed or its context has gone. A callback
// already queued by replaceWorkingCopy() finds no working copy any more and stays silent.
void FormService::dismiss()
{
    std::shared_ptr<KorObject> dropped;
    std::unordered_map<std::uint32_t, void *> controls;
    {
        std::lock_guard locker(m_lock);
        m_state->dismissed = true;
        m_state->open = false;
        m_state->callback = nullptr;
        dropped = std::move(m_state->working);
        // Swapping empties the map under the lock, so a second dismiss() finds nothing and no
        // control service is removed twice.
        controls.swap(m_state->controlServices);
    }
    for (const auto &[key, handle] : controls)
        korlib::controls::services::remove(m_context, handle);
}

// ---- Holder and callbacks ---------------------------------------------------------

void *FormService::usingHolder() const
{
    std::lock_guard locker(m_lock);
    return m_state->usingHolder.live();
}

void FormService::setUsingHolder(void *holder)
{
    // The reference is built before m_lock is taken, since building it takes the store's lock.
    ObjectRef ref = ObjectRef::to(holder);
    std::lock_guard locker(m_lock);
    m_state->usingHolder = std::move(ref);
}

// Climbs from the using holder towards the root; the holder itself counts as under itself. With a
// chain table, schema, connection and the table as using holder, asking for the connection gives
// true after two steps up.
bool FormService::isUsingUnder(const void *holder) const
{
    if (!holder)
        return false;
    const void *at = usingHolder();
    for (int depth = 0; at && depth < MaximumDepth; ++depth) {
        if (at == holder)
            return true;
        at = tree::parentOf(at);
    }
    return false;
}

void FormService::setDirtyObjectUpdatedCallback(DirtyObjectUpdatedFn callback)
{
    std::lock_guard locker(m_lock);
    // A callback set after dismiss() is ignored, otherwise a late caller would bring back what
    // dismiss() cleared.
    if (!m_state->dismissed)
        m_state->callback = callback;
}

void FormService::setRecoveryInfo(const RecoveryInfo &info)
{
    std::lock_guard locker(m_lock);
    m_state->recovery = info;
}

void FormService::setModifiedQuery(const ModifiedQuery &query)
{
    std::lock_guard locker(m_lock);
    m_state->modified = query;
}

// Returns a copy made under the lock, so the caller can go on using it while another thread sets
// new values.
RecoveryInfo FormService::recoveryInfo() const
{
    std::lock_guard locker(m_lock);
    return m_state->recovery;
}

ModifiedQuery FormService::modifiedQuery() const
{
    std::lock_guard locker(m_lock);
    return m_state->modified;
}

// ---- The working copy -----------------------------------------------------------

void FormService::replaceWorkingCopy(std::shared_ptr<KorObject> copy)
{
    // Taken before copy is moved away. The queued call below uses it just to recognise the copy
    // and to pass it on.
    void *const handle = copy.get();
    std::shared_ptr<KorObject> old;
    DirtyObjectUpdatedFn callback = nullptr;
    {
        std::lock_guard locker(m_lock);
        if (m_state->dismissed)
            return; // copy goes here, without the lock
        // The old copy leaves the lock in a local variable, so its destructor runs after m_lock is
        // free.
        old = std::exchange(m_state->working, std::move(copy));
        callback = m_state->callback;
    }
    // Without a callback the exchange still stands; it is merely not announced.
    if (!callback || !handle)
        return;
    // A weak pointer, so that a queued call does not keep a removed service alive. It works
    // because services::create() makes the service with make_shared.
    const std::weak_ptr<KorObject> self = weak_from_this();
    // The callback runs on the worker and not in the caller, who may be in the middle of a
    // prepare, fetch or load. The function called is the one set at the time of the exchange, even
    // if another is set before the worker gets to it.
    postToWorker([self, handle, callback] {
        const std::shared_ptr<FormService> service = std::static_pointer_cast<FormService>(self.lock());
        // A copy that has been replaced again is not announced: its
        // successor is.
        if (service && service->workingCopy() == handle)
            callback(service.get(), handle);
    });
}

void FormService::prepareExisting(const void *object)
{
    // An object that cannot be copied leaves the service as it was, with its former mode and
    // working copy.
    std::optional<ObjectCopy> copy = copyOf(object);
    if (!copy)
        return;
    // The copy gets the original's parent but is not put into any of the parent's lists here.
    // save() and isNameAvailable() later find the place through this parent.
    std::shared_ptr<KorObject> made = make(*copy, asObject(tree::parentOf(object)));
    ObjectRef designed = ObjectRef::to(object);
    {
        // Mode and designed object are set before the copy is exchanged, so the callback already
        // finds them in step with the new copy.
        std::lock_guard locker(m_lock);
        m_state->mode = DesignMode::ExistingObject;
        m_state->designed = std::move(designed);
    }
    replaceWorkingCopy(std::move(made));
}

// Differs from prepareExisting() in the mode alone, but that makes save() add a new object and
// leave the original untouched. The original is still remembered, because its list is where the
// duplicate goes if the design rules name none.
void FormService::prepareDuplicate(const void *object)
{
    std::optional<ObjectCopy> copy = copyOf(object);
    if (!copy)
        return;
    std::shared_ptr<KorObject> made = make(*copy, asObject(tree::parentOf(object)));
    ObjectRef designed = ObjectRef::to(object);
    {
        std::lock_guard locker(m_lock);
        m_state->mode = DesignMode::DuplicateObject;
        m_state->designed = std::move(designed);
    }
    replaceWorkingCopy(std::move(made));
}

void FormService::prepareNew(const void *parent, std::uint32_t objectType)
{
    // A null parent is allowed, while a given one must still exist. The type must lie below the
    // count of object types.
    if (objectType >= libkorInterface::TCMObjectTypeCount || (parent && !ObjectStore::instance().find(parent)))
        return;
    // A copy with a type and no properties, so nothing is carried over from another object.
    ObjectCopy empty;
    empty.type = objectType;
    std::shared_ptr<KorObject> made = make(empty, asObject(parent));
    {
        std::lock_guard locker(m_lock);
        m_state->mode = DesignMode::NewObject;
        m_state->designed = ObjectRef();
    }
    replaceWorkingCopy(std::move(made));
}

void FormService::prepareExternalFile(const std::string &path, const void *parent)
{
    ObjectRef fileParent = ObjectRef::to(parent);
    std::shared_ptr<KorObject> dropped;
    {
        std::lock_guard locker(m_lock);
        m_state->mode = DesignMode::ExternalFile;
        m_state->designed = ObjectRef();
        m_state->fileParent = std::move(fileParent);
        m_state->filePath = path;
        // The former working copy must go, or a save() before the fetch would write another
        // object's contents into this file. With none, save() reports that there is nothing to
        // save.
        dropped = std::move(m_state->working);
    }
    // The file is read by the fetch; until then there is no working copy.
}

// Makes the working copy anew from its source, so edits made since the last prepare or fetch are
// lost. A new object is the exception and keeps the copy from prepareNew().
bool FormService::fetch()
{
    bool open = false;
    DesignMode mode = DesignMode::None;
    void *designed = nullptr;
    void *fileParent = nullptr;
    std::string filePath;
    {
        // One hold of the lock takes all the values, so mode, object and path belong together even
        // if another thread prepares something else meanwhile.
        std::lock_guard locker(m_lock);
        open = m_state->open;
        mode = m_state->mode;
        designed = m_state->designed.live();
        fileParent = m_state->fileParent.live();
        filePath = m_state->filePath;
    }
    if (!open) {
        showError("The form must be opened before its object is loaded.");
        return false;
    }
    switch (mode) {
    case DesignMode::None:
        showError("Nothing has been prepared to load.");
        return false;
    case DesignMode::NewObject:
        return true; // a new object has nothing to load
    case DesignMode::ExistingObject:
    case DesignMode::DuplicateObject: {
        // A designed object that has died is null here and gives no copy, which leads to the
        // message.
        std::optional<ObjectCopy> copy = copyOf(designed);
        if (!copy) {
            showError("The object to load no longer exists.");
            return false;
        }
        replaceWorkingCopy(make(*copy, asObject(tree::parentOf(designed))));
        return true;
    }
    case DesignMode::ExternalFile: {
        if (!m_definition.readExternalFile) {
            showError("The file \"%s\" cannot be opened in this window.", {filePath});
            return false;
        }
        // A reader that returns nothing ends the fetch with no further message from here, and the
        // working copy stays as it was.
        std::optional<ObjectCopy> copy = m_definition.readExternalFile(*this, filePath);
        if (!copy)
            return false;
        replaceWorkingCopy(make(*copy, asObject(fileParent)));
        return true;
    }
    }
    return false;
}

// Tries the targets in order: the existing object, the external file, a file named by the working
// copy, and last a new object in the tree. With saveAs the first two are passed over.
std::int32_t FormService::save(bool saveAs)
{
    bool open = false;
    DesignMode mode = DesignMode::None;
    void *designed = nullptr;
    std::string filePath;
    std::shared_ptr<KorObject> working;
    {
        std::lock_guard locker(m_lock);
        open = m_state->open;
        mode = m_state->mode;
        designed = m_state->designed.live();
        filePath = m_state->filePath;
        // Sharing the ownership keeps this copy alive to the end of the save, even if another
        // thread replaces or drops it.
        working = m_state->working;
    }
    if (!open) {
        showError("The form must be opened before its object is saved.");
        return SaveFail;
    }
    // Called before the contents are copied, so what it changes in the working copy is saved too,
    // and without m_lock, so it may call the service's methods.
    if (m_definition.beforeSave)
        m_definition.beforeSave(*this);
    const std::optional<ObjectCopy> copy = working ? copyOf(working.get()) : std::nullopt;
    if (!copy) {
        showError("There is nothing to save.");
        return SaveFail;
    }

    const std::shared_ptr<const DesignRules> rules = designRulesOf(copy->type);
    // The last step, run once the tree holds the object. Rules without afterSave, or no rules at
    // all, count as success.
    const auto kept = [&](void *saved) {
        return !rules || !rules->afterSave || rules->afterSave(m_context, saved) ? SaveSuccess : SaveFail;
    };
    // The database first: a statement it refuses leaves the tree as it was.
    const auto runStatement = [&](void *place, const ObjectCopy *original) {
        // Types without a statement or a way to run it are changed in the tree alone.
        if (!rules || !rules->execute || !rules->saveStatement)
            return true;
        // Only a plain save of an existing object with a known original asks for a changing
        // statement. A duplicate saved with saveAs false still gets true here, and so a creating
        // one.
        const bool asNew = !original || saveAs || mode != DesignMode::ExistingObject;
        const std::optional<std::string> statement = rules->saveStatement(original, *copy, asNew, std::string());
        // No statement or an empty one means that the database has nothing to do, which is not a
        // failure.
        return !statement || statement->empty() || rules->execute(place, *statement);
    };
    if (!saveAs && mode == DesignMode::ExistingObject) {
        const std::optional<ObjectCopy> original = copyOf(designed);
        if (designed && !runStatement(designed, original ? &*original : nullptr))
            return SaveFail;
        // The object is changed in place, so handles to it held elsewhere in the tree stay good. A
        // missing object and a refused write end in the same message.
        if (!designed || !writeInto(designed, *copy)) {
            showError("The object no longer exists; the changes were not saved.");
            return SaveFail;
        }
        return kept(designed);
    }
    // This path writes the file alone: no statement runs and the tree is not changed.
    if (!saveAs && mode == DesignMode::ExternalFile) {
        if (!m_definition.writeExternalFile) {
            showError("The file \"%s\" cannot be saved from this window.", {filePath});
            return SaveFail;
        }
        return m_definition.writeExternalFile(*this, filePath, *copy) ? SaveSuccess : SaveFail;
    }

    // A working copy that names a file of its own is written there, and the
    // service then edits that file.
    if (m_definition.saveAsFileTarget && m_definition.writeExternalFile) {
        // Reached by Save As and by new and duplicated objects. No target means that the object
        // belongs in the tree, and the code goes on below.
        if (const std::optional<std::string> target = m_definition.saveAsFileTarget(*this, *copy)) {
            if (!m_definition.writeExternalFile(*this, *target, *copy))
                return SaveFail;
            std::lock_guard locker(m_lock);
            m_state->mode = DesignMode::ExternalFile;
            m_state->designed = ObjectRef();
            m_state->filePath = *target;
            return SaveSuccess;
        }
    }

    // A new object, beside the working copy.
    void *parent = tree::parentOf(working.get());
    // The parent comes from the working copy, so a changeWorkingCopyParent() before the save
    // decides where the object goes.
    const std::int32_t list = parent ? placeFor(parent, copy->type, designed, rules.get()) : -1;
    if (list < 0) {
        showError("There is no place to save the new object.");
        return SaveFail;
    }
    // Names are checked before the statement runs, so a clash found here never reaches the
    // database.
    if (rules && rules->nameProperty >= 0) {
        const std::string name = textIn(*copy, rules->nameProperty).value_or(std::string());
        // The null leaves no object out: a Save As under the original's own name is a clash, while
        // isNameAvailable() leaves out the object being edited.
        const std::vector<std::string> taken = textsInList(parent, list, rules->nameProperty, nullptr);
        if (std::find(taken.begin(), taken.end(), name) != taken.end() ||
            (rules->nameTakenOutside && rules->nameTakenOutside(m_context, parent, name))) {
            showError("An object named \"%s\" exists already.", {name});
            return SaveFailObjectExist;
        }
    }
    if (!runStatement(parent, nullptr))
        return SaveFail;
    // A second object is made for the tree and the working copy stays apart, so later edits do not
    // show in the tree until they are saved.
    std::shared_ptr<KorObject> saved = make(*copy, asObject(parent));
    if (!appendToList(parent, list, saved)) {
        showError("There is no place to save the new object.");
        return SaveFail;
    }
    ObjectRef savedRef = ObjectRef::to(saved.get());
    {
        std::lock_guard locker(m_lock);
        // From now on the service edits the saved object. Without this change the next plain save
        // would add a second one or report the name as taken.
        m_state->mode = DesignMode::ExistingObject;
        m_state->designed = std::move(savedRef);
    }
    return kept(saved.get());
}

DesignMode FormService::mode() const
{
    std::lock_guard locker(m_lock);
    return m_state->mode;
}

// Turns false after a successful save into the tree or a file, because save() then changes the
// mode.
bool FormService::isNew() const
{
    const DesignMode now = mode();
    return now == DesignMode::NewObject || now == DesignMode::DuplicateObject;
}

bool FormService::isUsingExternalFile() const { return mode() == DesignMode::ExternalFile; }

// Null for a duplicate too, although its original is remembered: the original is not the object
// being edited.
void *FormService::contextObject() const
{
    std::lock_guard locker(m_lock);
    return m_state->mode == DesignMode::ExistingObject ? m_state->designed.live() : nullptr;
}

// The service keeps the ownership. The pointer is good until the copy is replaced, closed or
// dismissed, so do not store it for longer.
void *FormService::workingCopy() const
{
    std::lock_guard locker(m_lock);
    return m_state->working.get();
}

// The copy is not moved but made again under the new holder. The handle given out before ends with
// the old copy, and the callback announces the new one.
void FormService::changeWorkingCopyParent(const void *holder)
{
    if (!ObjectStore::instance().find(holder))
        return;
    std::shared_ptr<KorObject> working;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
    }
    const std::optional<ObjectCopy> copy = working ? copyOf(working.get()) : std::nullopt;
    if (copy)
        replaceWorkingCopy(make(*copy, asObject(holder)));
}

bool FormService::isNameAvailable(const std::string &name) const
{
    std::shared_ptr<KorObject> working;
    DesignMode mode = DesignMode::None;
    void *designed = nullptr;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
        mode = m_state->mode;
        designed = m_state->designed.live();
    }
    const std::optional<std::uint32_t> type = working ? tree::typeOf(working.get()) : std::nullopt;
    const std::shared_ptr<const DesignRules> rules = type ? designRulesOf(*type) : nullptr;
    // Without a working copy or a naming rule for its type no name can be judged, and the answer
    // is no.
    if (!rules || rules->nameProperty < 0)
        return false;
    void *parent = tree::parentOf(working.get());
    // Uses the same search as save(), so the name is checked against the list the object would go
    // into.
    const std::int32_t list = parent ? placeFor(parent, *type, designed, rules.get()) : -1;
    // Where there is no list there are no siblings to clash with.
    if (list < 0)
        return true;
    // An existing object "A" may keep the name "A", as it is left out of the names compared. For a
    // duplicate of "A" nothing is left out, so "A" is taken.
    const void *self = mode == DesignMode::ExistingObject ? designed : nullptr;
    const std::vector<std::string> taken = textsInList(parent, list, rules->nameProperty, self);
    if (std::find(taken.begin(), taken.end(), name) != taken.end())
        return false;
    // The designed object's own file does not make its name taken.
    std::string own;
    if (const std::optional<ObjectCopy> selfCopy = self ? copyOf(self) : std::nullopt)
        own = textIn(*selfCopy, rules->nameProperty).value_or(std::string());
    return !rules->nameTakenOutside || name == own || !rules->nameTakenOutside(m_context, parent, name);
}

// Builds the statement without running it, from the same rule that save() uses. The original is
// passed for existing and duplicated objects and is null otherwise.
std::optional<std::string> FormService::sqlForSave(bool saveAs, const std::string &newName) const
{
    std::shared_ptr<KorObject> working;
    void *original = nullptr;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
        if (m_state->mode == DesignMode::ExistingObject || m_state->mode == DesignMode::DuplicateObject)
            original = m_state->designed.live();
    }
    const std::optional<ObjectCopy> copy = working ? copyOf(working.get()) : std::nullopt;
    const std::shared_ptr<const DesignRules> rules = copy ? designRulesOf(copy->type) : nullptr;
    if (!rules || !rules->saveStatement)
        return std::nullopt;
    const std::optional<ObjectCopy> originalCopy = copyOf(original);
    return rules->saveStatement(originalCopy ? &*originalCopy : nullptr, *copy, saveAs, newName);
}

// Type 0 gives the statement a save would run, 1 the definition of the original, and 2 that of the
// working copy. Other values give nothing.
std::optional<std::string> FormService::sqlForPreview(std::int32_t previewType) const
{
    if (previewType == 0)
        return sqlForSave(isNew(), std::string());
    if (previewType != 1 && previewType != 2)
        return std::nullopt;
    const void *source = nullptr;
    // Declared outside the block so that the working copy stays alive while copyOf() reads it
    // through source.
    std::shared_ptr<KorObject> working;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
        if (previewType == 2)
            source = working.get();
        else if (m_state->mode == DesignMode::ExistingObject || m_state->mode == DesignMode::DuplicateObject)
            source = m_state->designed.live();
    }
    const std::optional<ObjectCopy> copy = copyOf(source);
    const std::shared_ptr<const DesignRules> rules = copy ? designRulesOf(copy->type) : nullptr;
    if (!rules || !rules->definition)
        return std::nullopt;
    return rules->definition(*copy);
}

bool FormService::sqlToWorkingCopy(const std::string &sql, bool uniquifyConflictingName)
{
    std::shared_ptr<KorObject> working;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
    }
    const std::optional<ObjectCopy> copy = working ? copyOf(working.get()) : std::nullopt;
    const std::shared_ptr<const DesignRules> rules = copy ? designRulesOf(copy->type) : nullptr;
    if (!rules || !rules->fromSql)
        return false;
    // The rule also gets the present copy, so it can start from the values the statement does not
    // mention.
    std::optional<ObjectCopy> read = rules->fromSql(sql, uniquifyConflictingName, *copy);
    if (!read)
        return false;
    // A name taken by a sibling gets the first free "_N" ending when asked.
    if (uniquifyConflictingName && rules->nameProperty >= 0) {
        for (ObjectCopy::Property &property : read->properties) {
            // Points into the copy that was read, so the changes in the loop below go straight
            // into what make() receives.
            auto *name = property.number == rules->nameProperty ? std::get_if<StoredText>(&property.value) : nullptr;
            if (!name || isNameAvailable(name->bytes))
                continue;
            const std::string base = name->bytes;
            // Each try starts again from base. With "T" and "T_1" taken the name becomes "T_2",
            // not "T_1_2". The old working copy is still in place here and supplies the parent and
            // list for the check.
            for (int n = 1; !isNameAvailable(name->bytes); ++n)
                name->bytes = base + "_" + std::to_string(n);
        }
    }
    replaceWorkingCopy(make(*read, asObject(tree::parentOf(working.get()))));
    return true;
}

void *FormService::shortcutSheet()
{
    return m_definition.shortcutSheet ? m_definition.shortcutSheet(*this) : nullptr;
}

void *FormService::controlService(std::uint32_t key)
{
    // Keys outside the known range are refused, so they cannot add entries to the map.
    if (key >= libkorInterface::TCMObjectDesignControlServiceKeyCount)
        return nullptr;
    std::lock_guard locker(m_lock);
    if (m_state->dismissed)
        return nullptr;
    // The reference points at the map's own slot, which is null on first use. The service is made
    // once per key and then handed out again; a failed creation leaves null, so the next call
    // tries once more.
    void *&handle = m_state->controlServices[key];
    if (!handle)
        handle = korlib::controls::services::create(m_context);
    return handle;
}

// ---- Profiles -------------------------------------------------------------------

void FormService::refreshProfiles()
{
    // The folder is read before any lock is taken, so slow files do not hold up other threads.
    const std::vector<profiles::ProfileFile> files =
        profiles::list(profiles::folderOf(m_context, m_formType), m_formType);
    std::optional<std::string> currentPath;
    {
        std::lock_guard locker(m_lock);
        if (m_state->currentProfile)
            currentPath = m_state->currentProfile->second;
    }

    // The new profile objects are made before the store's lock is taken below, which keeps that
    // hold down to filling and exchanging them.
    ObjectElements listed;
    for (std::size_t i = 0; i < files.size(); ++i)
        listed.push_back(ObjectStore::create(libkorInterface::Profile, m_formObject.get()));

    ObjectElements released;
    std::unique_lock locker(ObjectStore::instance().lock());
    void *current = nullptr;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PropertySet &properties = listed[i]->properties();
        if (auto *name = properties.change(ProfileProperty::Name); name && std::holds_alternative<StoredText>(*name))
            *name = StoredText{files[i].name, false};
        if (auto *path = properties.change(ProfileProperty::FilePath);
            path && std::holds_alternative<StoredText>(*path))
            *path = StoredText{files[i].path, false};
        // Compared by path and not by name, as the path is what saveProfile() writes to. If the
        // file has gone, current stays null and the form shows no current profile.
        if (currentPath && *currentPath == files[i].path)
            current = listed[i].get();
    }
    PropertySet &form = m_formObject->properties();
    // Moving the list moves the shared pointers, not the objects, so the address in current stays
    // right.
    if (auto *list = form.change(FormProperty::Profiles); list && std::holds_alternative<ObjectElements>(*list))
        released = std::exchange(std::get<ObjectElements>(*list), std::move(listed));
    // Set under the same hold of the lock as the list, so a reader never sees a current profile
    // that belongs to the former list.
    if (auto *handle = form.change(FormProperty::CurrentProfile); handle && std::holds_alternative<HandleRef>(*handle))
        std::get<HandleRef>(*handle).handle = current;
    locker.unlock();
    // The profile objects listed before (and any not listed) go here.
}

// Turns a profile's handle into its name and path. The handle is compared and not followed, so one
// that is no longer listed simply gives nothing. The texts are copied because the objects may be
// replaced once the lock is free.
std::optional<std::pair<std::string, std::string>> FormService::listedProfile(const void *profile) const
{
    const ObjectStore &store = ObjectStore::instance();
    std::shared_lock locker(store.lock());
    const StoredValue *value = m_formObject->properties().find(FormProperty::Profiles);
    const auto *list = value ? std::get_if<ObjectElements>(value) : nullptr;
    if (!profile || !list)
        return std::nullopt;
    for (const std::shared_ptr<KorObject> &element : *list) {
        if (element.get() != profile)
            continue;
        const StoredValue *name = element->properties().find(ProfileProperty::Name);
        const StoredValue *path = element->properties().find(ProfileProperty::FilePath);
        const auto *nameText = name ? std::get_if<StoredText>(name) : nullptr;
        const auto *pathText = path ? std::get_if<StoredText>(path) : nullptr;
        if (nameText && pathText)
            return std::pair(nameText->bytes, pathText->bytes);
    }
    return std::nullopt;
}

// A negative property number means that profiles hold the working copy; otherwise they hold the
// settings object that this property of the form refers to. The result is null when there is none.
void *FormService::profileSubject() const
{
    if (m_definition.profileSubjectProperty < 0)
        return workingCopy();
    std::shared_lock locker(ObjectStore::instance().lock());
    const StoredValue *value = m_formObject->properties().find(m_definition.profileSubjectProperty);
    const auto *handle = value ? std::get_if<HandleRef>(value) : nullptr;
    return handle ? handle->handle : nullptr;
}

bool FormService::saveAsNewProfile(const std::string &name)
{
    if (name.empty()) {
        showError("A profile needs a name.");
        return false;
    }
    const std::string folder = profiles::folderOf(m_context, m_formType);
    if (folder.empty()) {
        showError("No folder for profiles is set in the options.");
        return false;
    }
    const std::optional<ObjectCopy> copy = copyOf(profileSubject());
    if (!copy) {
        showError("There is nothing to save in a profile.");
        return false;
    }
    // A name already listed leads to that profile's file, which is then overwritten; no question
    // is asked here.
    const std::string path = profiles::pathFor(folder, m_formType, name);
    std::string error;
    if (!profiles::write(path, m_formType, name, *copy, error)) {
        showError(error);
        return false;
    }
    {
        // Set before the refresh, which marks the profile with this path as the current one.
        std::lock_guard locker(m_lock);
        m_state->currentProfile = std::pair(name, path);
    }
    refreshProfiles();
    return true;
}

// Writes back to the name and file remembered by the last save or load, so it needs one of those
// first.
bool FormService::saveProfile()
{
    std::optional<std::pair<std::string, std::string>> current;
    {
        std::lock_guard locker(m_lock);
        current = m_state->currentProfile;
    }
    if (!current) {
        showError("No profile is in use; save the settings as a new profile first.");
        return false;
    }
    const std::optional<ObjectCopy> copy = copyOf(profileSubject());
    if (!copy) {
        showError("There is nothing to save in a profile.");
        return false;
    }
    std::string error;
    if (!profiles::write(current->second, m_formType, current->first, *copy, error)) {
        showError(error);
        return false;
    }
    refreshProfiles();
    return true;
}

bool FormService::loadProfile(const void *profile, const std::string &filePath)
{
    std::string path = filePath;
    // A given path wins, and the profile handle is looked at only without one. A file outside the
    // listed folder can be loaded that way.
    if (path.empty()) {
        const std::optional<std::pair<std::string, std::string>> listed = listedProfile(profile);
        if (!listed) {
            showError("The profile to load is not one of this window's profiles.");
            return false;
        }
        path = listed->second;
    }
    std::string error;
    std::optional<profiles::Profile> loaded = profiles::read(path, m_formType, error);
    if (!loaded) {
        showError(error);
        return false;
    }
    std::shared_ptr<KorObject> working;
    {
        std::lock_guard locker(m_lock);
        working = m_state->working;
    }
    void *const settings = m_definition.profileSubjectProperty >= 0 ? profileSubject() : nullptr;
    const std::optional<ObjectCopy> current =
        settings ? copyOf(settings) : working ? copyOf(working.get()) : std::nullopt;
    // Checked before anything is changed. With no present object to compare with, the profile's
    // own type is accepted.
    if (current && current->type != loaded->object.type) {
        showError("The profile \"%s\" was saved for another kind of object.", {loaded->name});
        return false;
    }
    // What a file cannot hold (handles of other objects) stays as it was.
    const ObjectCopy next = current ? overlaid(*current, loaded->object) : loaded->object;
    if (m_definition.profileSubjectProperty >= 0) {
        // The settings object stays the form's own; only its values change.
        if (!settings || !writeInto(settings, next)) {
            showError("The profile \"%s\" cannot be loaded: there are no settings to load it into.", {loaded->name});
            return false;
        }
        {
            std::lock_guard locker(m_lock);
            m_state->currentProfile = std::pair(loaded->name, path);
        }
        // Called when the values and the current profile are both in place, and without m_lock, so
        // it may call back into the service.
        if (m_definition.profileLoaded)
            m_definition.profileLoaded(*this);
        refreshProfiles();
        return true;
    }
    // The loaded object takes the place of the working copy under the same parent. Without a
    // working copy it goes under the object the form is used from.
    void *parent = working ? tree::parentOf(working.get()) : usingHolder();
    {
        std::lock_guard locker(m_lock);
        m_state->currentProfile = std::pair(loaded->name, path);
    }
    replaceWorkingCopy(make(next, asObject(parent)));
    refreshProfiles();
    return true;
}

bool FormService::deleteProfile(const void *profile)
{
    const std::optional<std::pair<std::string, std::string>> listed = listedProfile(profile);
    // Only files in the form's present list can be deleted. Anything else is refused without a
    // message.
    if (!listed)
        return false;
    std::string error;
    if (!profiles::remove(listed->second, error)) {
        showError(error);
        return false;
    }
    {
        std::lock_guard locker(m_lock);
        // Forgetting the deleted profile makes the next saveProfile() ask for a new one; otherwise
        // it would write the deleted file again.
        if (m_state->currentProfile && m_state->currentProfile->second == listed->second)
            m_state->currentProfile.reset();
    }
    refreshProfiles();
    return true;
}

void FormService::performAction(void *map)
{
    // The map carries the action's name under "Action" and, for a deletion, the profile's handle
    // under "Profile". Other actions are passed over, and the result of the deletion is not
    // returned.
    const std::optional<std::string> action = variants::asString(variants::mapGet(map, "Action"));
    if (action && *action == "DeleteProfile")
        deleteProfile(variants::asWeakPointer(variants::mapGet(map, "Profile")));
}

// ---- The services of every context ---------------------------------------------

namespace services {

namespace {

std::mutex servicesLock;
// The key is the service's own address, which is also the handle callers use, and the value keeps
// the service alive. A handle from outside is looked up here before it is followed.
std::unordered_map<const void *, std::shared_ptr<FormService>> live;

} // namespace

std::shared_ptr<FormService> create(const void *context, std::uint32_t formType)
{
    Context *owner = Context::find(context);
    std::optional<FormTypeDefinition> definition = definitionOf(formType);
    if (!owner || !definition)
        return nullptr;
    // Must come before the constructor, which creates a form object of this type.
    ensureFormKinds(definition->formObjectType);

    // The services of contexts that have gone are dropped now; they go after
    // the lock.
    std::vector<std::shared_ptr<FormService>> dropped;
    {
        std::lock_guard locker(servicesLock);
        for (auto it = live.begin(); it != live.end();) {
            if (Context::find(it->second->context())) {
                ++it;
                continue;
            }
            // Moved out before the entry is erased, so the service survives the erase and is
            // dismissed after servicesLock is free.
            dropped.push_back(std::move(it->second));
            it = live.erase(it);
        }
    }
    for (const std::shared_ptr<FormService> &service : dropped)
        service->dismiss();

    // Copied first, because the next line moves the definition away.
    const auto made = definition->made;
    auto service = std::make_shared<FormService>(context, formType, std::move(*definition), owner->root());
    {
        std::lock_guard locker(servicesLock);
        // Registered before the made hook runs, so code called from there can already find the
        // service by its handle.
        live.emplace(service.get(), service);
    }
    if (made)
        made(context, *service);
    return service;
}

// The context must match as well, so a handle is of no use with another context. The shared
// pointer returned keeps the service alive for the caller even if it is removed meanwhile.
std::shared_ptr<FormService> find(const void *context, const void *handle)
{
    if (!handle || !Context::find(context))
        return nullptr;
    std::lock_guard locker(servicesLock);
    const auto found = live.find(handle);
    return found != live.end() && found->second->context() == context ? found->second : nullptr;
}

std::uint64_t serialOf(const void *context, const void *handle)
{
    const std::shared_ptr<FormService> service = find(context, handle);
    return service ? service->serial() : 0;
}

void remove(const void *context, const void *handle)
{
    std::shared_ptr<FormService> going;
    {
        std::lock_guard locker(servicesLock);
        const auto found = live.find(handle);
        if (found == live.end() || found->second->context() != context)
            return;
        // The service leaves the map first and is dismissed after the lock. No new caller can find
        // it from then on, and one that still holds it has a dismissed service, not a dangling
        // pointer.
        going = std::move(found->second);
        live.erase(found);
    }
    going->dismiss();
}

} // namespace services

} // namespace korlib::forms
