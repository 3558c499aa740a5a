#include "ObjectLinks.h"

#include "KorInterface.h"
#include "access/AccessScopes.h"
#include "connform/ConnectionLinks.h"
#include "recents/Recents.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "store/PropertyAccess.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

namespace korlib::connchooser {

using namespace libkorInterface;

namespace {

std::string readPath(void *object, std::int32_t property)
{
    void *accessor = access::beginAccess(object, access::ScopeKind::Read);
    if (!accessor)
        return {};
    std::string path = properties::readText(accessor, property, -1).value_or(std::string());
    access::endAccess(accessor);
    return path;
}

std::string computerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace

std::string workspacePathOf(void *object)
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (!type)
        return {};
    if (*type == Jump)
        return readPath(object, recents::JumpProp::Path);
    if (*type == ChartsWorkspace)
        return readPath(object, recents::FileProp::Path);
    return {};
}

bool canLink(void *object)
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (!type)
        return false;
    if (kinds::isServer(*type))
        return !connform::serverLink(object, false, false).empty();
    return !workspacePathOf(object).empty();
}

std::string generateLink(void *object, const std::string &, bool showHostInfo, bool showPassword,
                         const std::string &scheme)
{
    if (scheme != "zelmora")
        return {};
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (!type)
        return {};
    if (kinds::isServer(*type))
        return connform::serverLink(object, showHostInfo, showPassword);
    const std::string path = workspacePathOf(object);
    if (path.empty())
        return {};
    std::string link = "zelmora://workspace?v=" + std::to_string(connform::LinkVersion) +
                       "&name=" + connform::percentEncode(std::filesystem::path(path).stem().string()) +
                       "&path=" + connform::percentEncode(path);
    if (showHostInfo)
        if (const std::string host = computerName(); !host.empty())
            link += "&host=" + connform::percentEncode(host);
    return link;
}

} // namespace korlib::connchooser
