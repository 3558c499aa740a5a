// The charts workspace form service: the state of one open workspace inside
// libkor, next to the generic form service (forms/FormService.h) of the
// kind FormTypeChartsWorkspace that the program holds.
//
// The workspace is the object tree under the charts container
// (WorkspaceKinds.h), which the service's form object names as its Charts
// property. The service keeps beside it the window's routines, the undo
// history, the working copies it handed out and the last results of its
// data sources.
//
// Every edit is one step of the undo history. A step keeps the whole
// document as it was before and after the edit (every object of the tree
// with its values and the order of its lists, the objects themselves held),
// and undo or redo writes that state back into the same objects: the
// handles the windows hold stay the handles of the same objects, at every
// depth, and a deleted object comes back as itself. What a data refresh
// writes (last update, last error, row counts) is the data's, not the
// user's, and is left as it is. After an edit the service posts,
// on its own notifying thread and in this order, "ChartsChanged", the
// notification of the object that changed and "UndoInfoChanged" (undo
// count, redo count, modified), each with the charts container as subject.
//
// Working copies (a connection being added, a custom field, a
// data-structure setting, an import session) end in exactly one confirming
// or cancelling call. A second end, an end of a copy never handed out, or a
// copy still open when the workspace closes is a fault of the caller; the
// service refuses it and says so through the error routine.
//
// Every member may be called from any thread. The routines of the window
// are called without any lock of libkor held, and never after the program
// deleted the form service.
#pragma once

#include "KorAbi.h"
#include "KorInterface.h"
#include "forms/FormService.h"
#include "forms/ObjectCopy.h"
#include "store/ObjectStore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korlib::workspace {

class RelationGraph;
struct WorkspaceIds;

// The routines a window registers, each with the window and its form
// identifier, passed back first on every call.
using ServerConnectingFn = KorChartsServerConnectingFn;
using ServerEndConnectingFn = KorChartsServerEndConnectingFn;
using BrowseImageFn = KorChartsBrowseImageFn;
using RenameFn = KorChartsRenameFn;

enum class Routine { BeginConnecting, EndConnecting, Closed, BrowseImage, Rename, ChangeFilePath };

// What kind of top-level object a handle is (the kinds of the content
// notifications).
enum class ObjectKindCode : std::int32_t { DataSource = 0, Chart = 1, Dashboard = 2, Parameter = 3, Unknown = 4 };

enum class WorkingCopyKind { ImportServer, CustomField, Setting, ImportFile, DuplicateServer };

// Whether server stands in for a linked connection its data source's
// project no longer has. The caller holds the store's lock, shared at least.
bool isLostServerLocked(const KorObject &server);

struct SourceServer {
    void *handle = nullptr;
    libkorInterface::TCMChartsDataSourceServerOwnership ownership =
        libkorInterface::ChartsDataSourceServerOwnershipCurrentProject;
    std::string name;
};

class WorkspaceService : public std::enable_shared_from_this<WorkspaceService> {
public:
    // The workspace behind a charts workspace form service of context, made
    // on first ask; nullptr for anything else.
    static std::shared_ptr<WorkspaceService> of(const void *context, const void *formService);
    // The workspace of a live form service, for the form type's file hooks.
    static std::shared_ptr<WorkspaceService> ofService(forms::FormService &service);
    // The open workspace whose charts container is one of containers (an
    // object's chain of owners); nullptr for none.
    static std::shared_ptr<WorkspaceService> holding(const std::vector<const KorObject *> &containers);

    explicit WorkspaceService(const std::shared_ptr<forms::FormService> &service, KorObject *charts);
    ~WorkspaceService();

    const void *context() const { return m_context; }
    KorObject *charts() const { return m_charts; }
    // The workspace's objects, all of which hang under charts(), held while
    // work on the data thread reads them: a workspace closed meanwhile is
    // freed after that work. Nil once they are gone.
    std::shared_ptr<KorObject> keepObjects() const { return ObjectStore::instance().keep(m_charts); }
    // The form service, while the program has not deleted it.
    std::shared_ptr<forms::FormService> formService() const { return m_service.lock(); }

    // ---- The window's routines
    void setAskPassword(KorPopAskConnPasswordDialogFn routine);
    // The window's ask-password routine, or nil when it set none.
    KorPopAskConnPasswordDialogFn askPassword() const;
    void setRoutine(Routine which, void *uiForm, std::int64_t formID, void *routine);
    void callConnecting(Routine which, void *dataSource, void *server, bool connected = false);
    // True with the chosen path or name; false when the user cancelled or
    // nothing is registered.
    bool callBrowseImage(std::string &path);
    bool callRename(const std::string &currentName, std::string &newName);

    // ---- The document
    // Takes the content of a charts copy (read from a file) in place of the
    // current one; the container keeps its handle. The history is cleared.
    void adoptDocument(const forms::ObjectCopy &charts);
    // Takes the criteria lists as they now stand as their saved state.
    void rememberSavedCriteria();
    // Writes the document to path (atomically); the saved state becomes the
    // unmodified one.
    bool saveTo(const std::string &path, std::string &error);
    bool modified() const;
    // An edit of a data source's criteria list that waits to be applied: it
    // is no step of the history, but the document now differs from its file.
    void noteCriteriaEdited();
    // The chart theme the document keeps: "light", "dark", or empty for the
    // application's. A change is an undoable edit, except the theme a new
    // document is given before anything else, which is how it starts.
    std::string chartTheme() const;
    void setChartTheme(const std::string &theme);
    // The file the workspace was read from or saved to last.
    std::string filePath() const;
    void setFilePath(const std::string &path);

    // ---- Objects
    ObjectKindCode kindOf(const void *object) const;
    // The live top-level object behind handle when it belongs to this
    // workspace (and, for kind, is of that kind); nullptr otherwise.
    KorObject *topLevel(const void *handle) const;
    KorObject *dataSource(const void *handle) const;
    std::vector<KorObject *> dataSources(bool includeIncompatible) const;
    // The data source at index of dataSources(includeIncompatible), without
    // copying the list (a window walks all of them by index); nullptr past
    // its end.
    KorObject *dataSourceAt(std::size_t index, bool includeIncompatible) const;
    libkorInterface::TCMJsonForwardCompatibleState compatibility(const void *object) const;
    std::string nameOf(const void *object) const;
    bool isNameTaken(ObjectKindCode kind, const std::string &name, const void *except) const;
    std::string freeName(ObjectKindCode kind, const std::string &base) const;

    // ---- Edits (each one undoable step)
    // Runs change on a top-level object; nothing is recorded when it
    // answers false. With a nil notification only "ChartsChanged" and
    // "UndoInfoChanged" go out (the caller tells the rest its own way).
    bool edit(KorObject *object, const std::function<bool(KorObject &)> &change,
              const char *notification = "ChartsObjectNewContentUpdated");
    // Puts a new top-level object at the end of its list.
    void add(const std::shared_ptr<KorObject> &object);
    // Takes objects out of the workspace; false when none of them was in it.
    bool remove(const std::vector<KorObject *> &objects);
    bool rename(KorObject *object, const std::string &name);
    bool undo();
    bool redo();
    std::int32_t undoCount() const;
    std::int32_t redoCount() const;
    // The brackets the window puts around an undo or redo run: "UndoBegin"
    // and "UndoEnd", in order with the step's own notifications.
    void beginUndoSession();
    void endUndoSession();
    // Long actions of the windows on the workspace, begun and done in pairs;
    // a done without its begin is ignored.
    void actionBegun();
    void actionDone();
    std::int32_t runningActions() const;

    // The graph of which objects use which (Relations.h).
    RelationGraph &relations() { return *m_relations; }
    // The validity of each top-level object as last told to the windows
    // (Validity.h).
    struct KnownValidity {
        std::mutex lock;
        std::unordered_map<const void *, bool> valid;
        // Per criteria list of a data source: its faults as last told.
        std::unordered_map<const void *, std::string> criteria;
        // The lists of a designer that opened and has not asked of them yet.
        std::unordered_set<const void *> owed;
    };
    KnownValidity &knownValidity() { return m_knownValidity; }

    // ---- Source connections
    std::vector<SourceServer> sourceServers(KorObject *dataSource);
    // The connection object a node runs on, by the name it keeps.
    void *serverNamed(KorObject *dataSource, const std::string &name);
    // The holder whose connections a data source may link to.
    KorObject *owner() const;
    // What each data source keeps of its linked connections' settings
    // becomes what they are now in the project; a name the project lacks
    // keeps what was known of it, a name no longer linked keeps nothing.
    void keepLinkedServerSettings();

    // ---- Working copies
    void handOut(void *copy, WorkingCopyKind kind, std::shared_ptr<KorObject> object, KorObject *dataSource,
                 KorObject *original);
    struct WorkingCopy {
        WorkingCopyKind kind;
        std::shared_ptr<KorObject> object;
        KorObject *dataSource = nullptr;
        KorObject *original = nullptr;
    };
    // Ends the copy: its record, or nullopt (after saying so) when copy is
    // not an open working copy of that kind.
    std::optional<WorkingCopy> endCopy(void *copy, WorkingCopyKind kind);
    // The open copy without ending it.
    std::optional<WorkingCopy> openCopy(void *copy, WorkingCopyKind kind) const;
    std::int32_t openCopies() const;

    // ---- Data
    // Runs the data source's query on the data worker: begin and end
    // operation notifications, the window's connecting routines, the last
    // update time or the error text.
    void refresh(KorObject *dataSource);
    void keepDataset(KorObject *dataSource, void *dataset);
    // The dataset of the data source's last read, or nil.
    void *latestDataset(const void *dataSource) const;

    // Posts one notification on the notifying thread.
    void post(const char *name, void *subject, std::vector<unsigned char> record = {});
    // The same with info itself as the notification's information.
    void postInfo(const char *name, void *subject, void *info);
    // The same with info kept alive until it is delivered: an object the
    // sender may drop meanwhile (a question replaced or answered).
    void postHeldInfo(const char *name, void *subject, std::shared_ptr<void> info);
    // The same with a number as the information itself (a row count, a
    // code), not the address of one.
    void postValue(const char *name, void *subject, std::intptr_t value);

    // Posts name once more with the changed object as subject, heard only by
    // the observers of that very object (a designer of it); the first post,
    // with the charts object, reached the others. info is the notification's
    // information, kept alive until it is delivered.
    void postToObjectObservers(const char *name, void *object, std::shared_ptr<void> info);
    // The three notifications of an edit of object.
    void announceEdit(void *object, const char *notification);
    // Asks the windows to show object in its designer, as after it was made
    // by a command of the user.
    void showContent(void *object);

    // The designs the windows have open (tabs).
    std::unordered_map<const void *, bool> &openDesigns() { return m_openDesigns; }
    std::mutex &designLock() { return m_designLock; }

    std::recursive_mutex &editLock() const { return m_editLock; }

    // What the operations keep between calls: the criteria lists as last
    // saved (for the undo of a save and the pending-change question).
    struct Extras {
        std::mutex lock;
        std::unordered_map<const void *, forms::ObjectCopy> savedCriteria;
        // The lists of the data sources as their editors last saved them or
        // the service last wrote them: what an edit changed them from.
        std::unordered_map<const void *, forms::ObjectCopy> editedCriteria;
    };
    Extras &extras() { return m_extras; }
    // Records an undoable step of the caller's own making (already done).
    void record(void *object, std::function<void()> undo, std::function<void()> redo, const char *notification);
    // An edit of a criteria list of object that waits to be applied: one
    // step, which a further edit of the same list right after it joins
    // (redo then gives the list as the later edit left it). before is what
    // the list held before the first of them.
    void recordWaitingEdit(void *object, void *list, forms::ObjectCopy before, std::function<void()> undo,
                           std::function<void()> redo);
    // Once list was applied or its edits dropped, its waiting edits are no
    // steps of their own any more: takes them out of what can be undone and
    // answers what the list held before the first of them.
    std::optional<forms::ObjectCopy> takeWaitingEdits(void *list);
    // Points the handle properties of object (and what it holds) at the
    // objects they name: criteria lists, joins, settings, data sources of
    // charts, charts on pages, settings of connections.
    void fixHandles(KorObject *object);

private:
    // fixHandles with the workspace's ids when the caller already has them
    // (nil: looked up for this object alone).
    void fixHandles(KorObject *object, const WorkspaceIds *ids);
    std::vector<unsigned char> contentRecord(void *object) const;
    struct DocumentState;
    // A step either restores whole document states, or (when recorded with
    // closures of the caller's making) runs those.
    struct Step {
        std::shared_ptr<const DocumentState> before;
        std::shared_ptr<const DocumentState> after;
        std::function<void()> undo;
        std::function<void()> redo;
        void *object = nullptr;
        const char *notification = "";
        // A waiting edit: the list it edited and what that held before.
        void *waitingList = nullptr;
        std::optional<forms::ObjectCopy> waitingBefore;
    };
    std::shared_ptr<const DocumentState> captureDocument() const;
    // other: the step's state on the far side, by which what the step left
    // untouched is told apart.
    void restoreDocument(const DocumentState &state, const DocumentState *other = nullptr);
    void pushStep(Step step);
    // Undoes (forward false) or redoes step and tells its watchers.
    void applyStep(const Step &step, bool forward);
    void postUndoInfo();

    const void *m_context;
    std::weak_ptr<forms::FormService> m_service;
    KorObject *m_charts;
    // Where topLevel last found its object in its list: a walk over the
    // objects in their order finds each next one at once.
    mutable std::atomic<std::size_t> m_topLevelHint{0};

    mutable std::recursive_mutex m_editLock;
    std::vector<Step> m_steps;
    std::size_t m_position = 0;
    std::size_t m_savedPosition = 0;
    bool m_savedPositionLost = false;
    bool m_criteriaEditedSinceSave = false;
    std::int32_t m_runningActions = 0;
    std::unique_ptr<RelationGraph> m_relations;
    KnownValidity m_knownValidity;
    std::string m_filePath;

    mutable std::mutex m_routineLock;
    KorPopAskConnPasswordDialogFn m_askPassword = nullptr;
    struct WindowRoutine {
        void *uiForm = nullptr;
        std::int64_t formID = 0;
        void *routine = nullptr;
    };
    std::unordered_map<int, WindowRoutine> m_routines;

    mutable std::mutex m_copyLock;
    std::unordered_map<void *, WorkingCopy> m_copies;

    mutable std::mutex m_datasetLock;
    std::unordered_map<const void *, std::vector<void *>> m_datasets;

    std::mutex m_designLock;
    std::unordered_map<const void *, bool> m_openDesigns;
    Extras m_extras;
};

namespace detail {
// Runs work on the thread of the data sources' queries, after the work
// posted before it.
void postDataWork(std::function<void()> work);
// What runs first when a workspace service goes, given the service (still
// whole, no longer shared): the charts library frees its workspace of it.
using ServiceGoneHook = void (*)(const WorkspaceService *service);
void setServiceGoneHook(ServiceGoneHook hook);
// What runs after a chart of a service was renamed, given its old name: the
// charts library renames the dashboard objects called by it.
using ChartRenamedHook = void (*)(WorkspaceService &service, void *chart, const std::string &oldName);
void setChartRenamedHook(ChartRenamedHook hook);
void chartRenamed(WorkspaceService &service, void *chart, const std::string &oldName);
} // namespace detail

// ---- Values of the store's objects (the caller holds the store's lock) ---------

std::string textValue(const KorObject &object, std::int32_t property);
void setTextValue(KorObject &object, std::int32_t property, const std::string &value);
std::vector<std::string> textListValue(const KorObject &object, std::int32_t property);
void setTextListValue(KorObject &object, std::int32_t property, const std::vector<std::string> &values);
bool boolValue(const KorObject &object, std::int32_t property);
void setBoolValue(KorObject &object, std::int32_t property, bool value);
std::int64_t intValue(const KorObject &object, std::int32_t property);
void setIntValue(KorObject &object, std::int32_t property, std::int64_t value);
void *handleValue(const KorObject &object, std::int32_t property);
void setHandleValue(KorObject &object, std::int32_t property, void *value);
ObjectElements *listValue(KorObject &object, std::int32_t property);
const ObjectElements *listValue(const KorObject &object, std::int32_t property);
// A field of changed type keeps its data format as the one element of a held
// list, which its DataFormat handle names. Makes the format when it has none
// (a new field, or one read from an older file) and points the handle at it;
// nothing for any other object. The caller holds no store lock.
void holdFieldDataFormat(KorObject &field);

// Moves the objects of list that pred selects to dropped. An object must
// never go while the store's lock is held, so dropped is declared before
// the lock and outlives it.
template <class Pred> void takeOut(ObjectElements &list, Pred pred, ObjectElements &dropped)
{
    auto keep = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (pred(*it))
            dropped.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    list.erase(keep, list.end());
}

// A new identifier text, unique for every practical purpose.
std::string newIdentifier();
std::int64_t nowSeconds();

} // namespace korlib::workspace
