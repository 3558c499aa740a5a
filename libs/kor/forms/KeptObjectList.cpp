/*
 * Moves a project's object list between the store and a kept file. Reading turns the file into
 * detached copies, which a caller can make into objects and hand to the append step. Writing goes
 * the other way: pick members under the store's lock, copy them one by one without it, then write
 * a single document. Changes to a live list go through db::commit.
 */
#include "forms/KeptObjectList.h"

#include "KorInterface.h"
#include "forms/FormProfiles.h"
#include "store/LocalProjectFile.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <shared_mutex>

namespace korlib::forms::kept {

using namespace libkorInterface;
namespace db = korlib::dbtree;

bool isLocalProject(const void *context, const void *project)
{
    // The null test comes first so that a null project cannot match a null answer.
    return project && localfile::localProjectIfMade(context) == project;
}

std::vector<ObjectCopy> read(const std::string &path, std::uint32_t formType, std::int32_t fileList,
                             std::uint32_t type)
{
    std::vector<ObjectCopy> objects;
    const std::optional<ObjectCopy> file = profiles::readKept(path, formType);
    if (!file)
        return objects;
    for (const ObjectCopy::Property &property : file->properties) {
        // The list value itself is empty in a copy; its objects stand in property.objects.
        if (property.number != fileList || !std::holds_alternative<ObjectElements>(property.value))
            continue;
        for (const ObjectCopy &copy : property.objects)
            if (copy.type == type)
                objects.push_back(copy);
    }
    return objects;
}

void append(const void *context, KorObject &project, std::int32_t list, const ObjectElements &made)
{
    // The list is looked up inside the commit; if the project has none, nothing is added and no
    // error is given.
    db::commit(context, [&](ObjectElements &) {
        if (ObjectElements *members = db::listOf(project, list))
            members->insert(members->end(), made.begin(), made.end());
    });
}

bool write(KorObject &project, std::int32_t list, const std::function<bool(KorObject &member)> &keep,
           const std::function<void(ObjectCopy &copy)> &trim, const std::string &path, std::uint32_t formType,
           const std::string &documentName, std::int32_t fileList, const std::string &changedError,
           std::mutex &serial, std::string &error)
{
    std::vector<void *> members;
    {
        // keep runs with this shared lock held, so it must not take the store's lock itself. The
        // lock ends before copying because copyOf locks again.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *elements = db::listOf(project, list))
            for (const std::shared_ptr<KorObject> &member : *elements)
                if (keep(*member))
                    members.push_back(member.get());
    }
    ObjectCopy document;
    document.type = Project;
    ObjectCopy::Property kept{fileList, ObjectElements{}, {}, std::nullopt};
    for (void *member : members)
        if (std::optional<ObjectCopy> copy = copyOf(member)) {
            if (trim)
                trim(*copy);
            kept.objects.push_back(std::move(*copy));
        }
    // A member that has gone gives no copy. With three members and two copies the write stops
    // here, leaving the existing file as it was.
    if (kept.objects.size() != members.size()) {
        error = changedError;
        return false;
    }
    document.properties.push_back(std::move(kept));
    std::lock_guard writer(serial);
    return profiles::write(path, formType, documentName, document, error);
}

bool takeOut(const void *context, KorObject &owner, std::int32_t list, void *member)
{
    bool taken = false;
    db::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *members = db::listOf(owner, list);
        if (!members)
            return;
        const auto found = std::find_if(members->begin(), members->end(),
                                        [member](const auto &element) { return element.get() == member; });
        if (found == members->end())
            return;
        // The shared pointer goes to garbage before the erase, which would otherwise invalidate
        // found and might drop the last owner.
        garbage.push_back(*found);
        members->erase(found);
        taken = true;
    });
    return taken;
}

} // namespace korlib::forms::kept
