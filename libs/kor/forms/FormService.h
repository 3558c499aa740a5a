// Form services: the model inside libkor behind one window of the program.
//
// A form service is an object of the store (type FormServices) made for one
// TCMFormType. It holds its form object (of the type its form type names,
// FormTypes.h), the holder under which the window works, and, for a design
// form, the object being designed (the context object) and its working copy
// (the dirty object): a separate object of the same type and parent whose
// properties start as a copy of the designed object's. The window edits the
// working copy; saving writes its properties back into the designed object
// (or into a new object), and closing the service without saving drops it.
//
// The working copy is made when a design is prepared and made anew by a
// fetch, a loaded profile, an SQL text or a change of parent. Each time, the
// routine the window registered (the dirty-object callback) is called with
// the service and the new working copy, later, on libkor's worker thread
// (FormWorker.h), with no lock of libkor held; only while that copy is still
// the service's working copy.
//
// Every member may be called from any thread. A service lives from create to
// remove; the services of a context that goes are dropped with the next
// create.
#pragma once

#include "FormTypes.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace korlib::forms {

using DirtyObjectUpdatedFn = void (*)(void *formService, void *dirtyObject);

// What the window registered for recovering unsaved work; kept for the
// service's life.
struct RecoveryInfo {
    void *window = nullptr;
    std::int64_t formID = 0;
    void *autoSaveCallback = nullptr;
    void *recoverCallback = nullptr;
    void *jumpInfo = nullptr;
    bool withKey = false;
};
struct ModifiedQuery {
    void *window = nullptr;
    std::int64_t formID = 0;
    void *callback = nullptr;
};

// What a design is prepared for (TCMDesignFormMode for the first three).
enum class DesignMode { None, NewObject, ExistingObject, DuplicateObject, ExternalFile };

// designFormSave's answers (TCMSaveInRemoteResult).
enum SaveResult : std::int32_t { SaveSuccess = 0, SaveFailObjectExist = 1, SaveFail = 2, SaveCancelled = 3 };

class FormService : public KorObject {
public:
    FormService(const void *context, std::uint32_t formType, FormTypeDefinition definition, KorObject *root);
    ~FormService() override;

    const void *context() const { return m_context; }
    std::uint32_t formType() const { return m_formType; }
    // A number no other service of this run has: a service made later may
    // take the memory, and so the address, of one that has gone.
    std::uint64_t serial() const { return m_serial; }
    KorObject *formObject() const { return m_formObject.get(); }
    // The object a profile keeps: the working copy, or the settings object
    // the form type names under its form object.
    void *profileSubject() const;

    void open();
    // Drops the working copy (unsaved edits go); fetch and save answer
    // failure until the service is opened again.
    void close();

    // The holder, or nil when it has gone.
    void *usingHolder() const;
    void setUsingHolder(void *holder);
    // Whether the using holder is holder or lies below it.
    bool isUsingUnder(const void *holder) const;

    void setDirtyObjectUpdatedCallback(DirtyObjectUpdatedFn callback);
    void setRecoveryInfo(const RecoveryInfo &info);
    void setModifiedQuery(const ModifiedQuery &query);
    RecoveryInfo recoveryInfo() const;
    ModifiedQuery modifiedQuery() const;

    // Each prepares one design, replacing what was prepared before; an
    // object the store does not know is ignored.
    void prepareExisting(const void *object);
    void prepareDuplicate(const void *object);
    // objectType is a TCMObjectType ordinal; parent may be nil.
    void prepareNew(const void *parent, std::uint32_t objectType);
    void prepareExternalFile(const std::string &path, const void *parent);

    // Loads the designed object (or file) into a new working copy; false,
    // after telling the user why, when the service is not open, nothing is
    // prepared or the object cannot be read.
    bool fetch();
    // A SaveResult.
    std::int32_t save(bool saveAs);

    DesignMode mode() const;
    bool isNew() const;
    bool isUsingExternalFile() const;
    // The designed object; nil while a new object is unsaved or when it has
    // gone.
    void *contextObject() const;
    void *workingCopy() const;

    // A new working copy under another parent (a live object).
    void changeWorkingCopyParent(const void *holder);
    // Whether no sibling of the designed object has the name; false when
    // the designed type has no name property.
    bool isNameAvailable(const std::string &name) const;
    // Preview 0: the statement that saving would run; 1: the definition of
    // the designed object; 2: that of the working copy. nullopt for none.
    std::optional<std::string> sqlForPreview(std::int32_t previewType) const;
    std::optional<std::string> sqlForSave(bool saveAs, const std::string &newName) const;
    bool sqlToWorkingCopy(const std::string &sql, bool uniquifyConflictingName);

    // Profiles (FormProfiles.h). The form object lists the profiles of the
    // form type (refreshed by open and by every profile change); the one in
    // use is the one last saved or loaded.
    void refreshProfiles();
    bool saveAsNewProfile(const std::string &name);
    bool saveProfile();
    // From filePath when it is not empty, else from the listed profile.
    bool loadProfile(const void *profile, const std::string &filePath);
    bool deleteProfile(const void *profile);

    void *shortcutSheet();

    // The control service of one design panel of the window
    // (TCMObjectDesignControlServiceKey): one per key, made on the first
    // ask and ended when the service is dismissed; nil for a key outside
    // the enumeration or once dismissed.
    void *controlService(std::uint32_t key);

    // An action described by a variant map: its "Action" text names it.
    // "DeleteProfile" deletes the listed profile that "Profile" (a weak
    // pointer) names, file and all. Other actions do nothing.
    void performAction(void *map);

    // Called when the service is deleted: the working copy and the
    // callbacks go at once, whoever still holds the service.
    void dismiss();

private:
    struct State;
    void replaceWorkingCopy(std::shared_ptr<KorObject> copy);
    // The listed profile's name and file; nullopt when profile is not one.
    std::optional<std::pair<std::string, std::string>> listedProfile(const void *profile) const;

    const void *const m_context;
    const std::uint32_t m_formType;
    const std::uint64_t m_serial;
    const FormTypeDefinition m_definition;
    std::shared_ptr<KorObject> m_formObject;

    mutable std::mutex m_lock;
    std::unique_ptr<State> m_state;
};

namespace services {

// A new service of formType for a live context; nullptr for anything else.
std::shared_ptr<FormService> create(const void *context, std::uint32_t formType);
// The live service behind handle, made for context; nullptr otherwise.
std::shared_ptr<FormService> find(const void *context, const void *handle);
// The serial of that service; 0, which no service has, when there is none.
// What is kept beside a service by its handle keeps the serial too, and
// belongs to the service only while the two agree.
std::uint64_t serialOf(const void *context, const void *handle);
// Deletes the service; its handle dies as soon as nobody works with it.
void remove(const void *context, const void *handle);

} // namespace services

} // namespace korlib::forms
