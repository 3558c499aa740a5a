/*
 * Keeps the snippets of projects and writes those of the local project to a JSON file. Loading
 * turns the file's entries into objects in the project's snippet list and also registers the rules
 * by which the editor window names, places and saves a snippet, so it has to run before such saves
 * can reach the file. Removing, copying and moving change the lists first, then rewrite the whole
 * file if the local project was affected, and last announce the changed lists. Writers of the file
 * share one lock.
 */
#include "SnippetLibrary.h"

#include "KorInterface.h"
#include "forms/FormMessages.h"
#include "forms/FormProfiles.h"
#include "forms/FormTypes.h"
#include "forms/KeptObjectList.h"
#include "forms/ObjectCopy.h"
#include "store/Context.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

namespace korlib::snippets {

using namespace libkorInterface;
namespace db = korlib::dbtree;
namespace fs = std::filesystem;
using drivers::Status;
using K = PropertyKind;

namespace {

constexpr const char *FileName = "LocalSnippets.json";
constexpr const char *DocumentName = "Snippets";
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr std::int32_t FileSnippets = 1;

// One writer at a time, so two saves never rename over each other halfway.
std::mutex writeLock;

// Also succeeds when no local project has been made yet, since save then has nothing to write.
Status persist(const void *context)
{
    std::string error;
    if (save(context, error))
        return Status::success();
    return Status::failure("The snippets could not be saved: " + error);
}

// A save of the snippet editor window is kept only once the file is written.
bool keepAfterSave(const void *context, void *saved)
{
    // Snippets of other projects are not in the file, so their saves are accepted without writing.
    if (!forms::kept::isLocalProject(context, tree::parentOf(saved)))
        return true;
    if (Status status = persist(context); !status) {
        forms::showError(status.message);
        return false;
    }
    db::postListFetched(context, tree::parentOf(saved), Snippet);
    return true;
}

void registerDesignRules()
{
    forms::DesignRules rules;
    rules.nameProperty = SnippetProp::Name;
    rules.listInParent = [](std::uint32_t parentType) {
        // -1 tells that a parent which is not a project has no list for snippets.
        return kinds::isProject(parentType) ? std::int32_t(db::ProjectProp::Snippets) : -1;
    };
    rules.afterSave = keepAfterSave;
    forms::defineDesignRules(Snippet, std::move(rules));
}

} // namespace

ObjectKind snippetKind()
{
    return {{{0, K::Text},
             {SnippetProp::Name, K::Text},
             {SnippetProp::DisplayName, K::Text},
             {3, K::Handle},
             {4, K::Int64},
             {5, K::Text},
             {6, K::Text},
             {7, K::Text},
             {SnippetProp::Path, K::Text},
             {9, K::Bool},
             {SnippetProp::IsPreset, K::Bool},
             {SnippetProp::ConnType, K::Int32},
             {SnippetProp::Label, K::Text},
             {SnippetProp::Comment, K::Text},
             {SnippetProp::Text, K::Text},
             {SnippetProp::Placeholders, K::ObjectList}},
            {}};
}

ObjectKind rangeKind() { return {{{RangeProp::Location, K::Int64}, {RangeProp::Length, K::Int64}}, {}}; }

// The file lies in the folder of the local project's own file and moves with it.
std::string filePath() { return (fs::path(localfile::filePath()).parent_path() / FileName).string(); }

bool isSnippet(const void *handle) { return tree::typeOf(handle) == std::optional<std::uint32_t>(Snippet); }

void load(const void *context, KorObject &project)
{
    // Comes before the early return below, so that the editor has its rules even when there are no
    // stored snippets.
    registerDesignRules();
    const std::vector<forms::ObjectCopy> copies =
        forms::kept::read(filePath(), DocumentFormType, FileSnippets, Snippet);
    if (copies.empty())
        return;
    ObjectElements made;
    for (const forms::ObjectCopy &copy : copies)
        made.push_back(forms::make(copy, &project));
    forms::kept::append(context, project, db::ProjectProp::Snippets, made);
}

bool save(const void *context, std::string &error)
{
    // Without a local project the file is left as it is, and this counts as success.
    KorObject *project = localfile::localProjectIfMade(context);
    if (!project)
        return true;
    // Presets are left out of the file, as is anything in the list that is not a snippet.
    return forms::kept::write(
        *project, db::ProjectProp::Snippets,
        [](KorObject &snippet) { return snippet.type() == Snippet && !db::boolOf(snippet, SnippetProp::IsPreset); },
        nullptr, filePath(), DocumentFormType, DocumentName, FileSnippets,
        "A snippet changed while the snippets were being written; they are written again at the next save.",
        writeLock, error);
}

Status remove(const void *context, void *snippet)
{
    void *project = tree::parentOf(snippet);
    KorObject *owner = db::liveObject(project);
    if (!isSnippet(snippet) || !owner || !kinds::isProject(owner->type()))
        return Status::failure("The snippet belongs to no project.");
    {
        // The change ends with this block, before the file is written and the list is announced.
        db::ChangeScope scope(project);
        if (!forms::kept::takeOut(context, *owner, db::ProjectProp::Snippets, snippet))
            return Status::failure("The snippet no longer exists.");
    }
    // If writing fails, the snippet is already out of the list and stays out; the caller gets the
    // failure, and the list is still announced.
    const Status kept = forms::kept::isLocalProject(context, project) ? persist(context) : Status::success();
    db::postListFetched(context, project, Snippet);
    return kept;
}

Status copyTo(const void *context, void *snippet, void *targetProject, bool isMove)
{
    void *source = tree::parentOf(snippet);
    KorObject *from = db::liveObject(source);
    KorObject *target = db::liveObject(targetProject);
    if (!isSnippet(snippet) || !from)
        return Status::failure("The snippet no longer exists.");
    if (!target || !kinds::isProject(target->type()))
        return Status::failure("Snippets can only be copied to a project.");
    if (source == targetProject)
        return Status::failure("The snippet is in that project already.");
    // The content is copied before either list changes, so the new object does not depend on the
    // original staying in its project.
    const std::optional<forms::ObjectCopy> copy = forms::copyOf(snippet);
    if (!copy)
        return Status::failure("The snippet no longer exists.");
    std::shared_ptr<KorObject> made = forms::make(*copy, target);
    {
        db::ChangeScope scope(targetProject);
        // The target takes the new object before a move takes the old one out, so a refusal here
        // leaves the source as it was.
        if (!forms::appendToList(targetProject, db::ProjectProp::Snippets, made))
            return Status::failure("The project keeps no snippets.");
    }
    if (isMove) {
        db::ChangeScope scope(source);
        forms::kept::takeOut(context, *from, db::ProjectProp::Snippets, snippet);
    }
    // A move out of the local project changes the file as much as one into it. Copying from the
    // local project to another leaves the file's content alone, so nothing is written.
    const bool local = forms::kept::isLocalProject(context, targetProject) || (isMove && forms::kept::isLocalProject(context, source));
    const Status kept = local ? persist(context) : Status::success();
    db::postListFetched(context, targetProject, Snippet);
    // A plain copy leaves the source's list unchanged, so only a move announces it.
    if (isMove)
        db::postListFetched(context, source, Snippet);
    return kept;
}

} // namespace korlib::snippets
