/*
 * Writes objects as links of the program and compares two connections by the links they would
 * have. generateLink chooses by the object's type: connections and private clouds are written by
 * their own modules, workspace files here. workspacePathOf is the common step that tells whether
 * an object stands for a workspace file, and canLink relies on it too. The comparison reads both
 * connections through serverLink, so it covers just what a link carries. Objects without a type,
 * or of a kind with no link, give empty results instead of errors.
 */
#include "ObjectLinks.h"

#include "KorInterface.h"
#include "access/AccessScopes.h"
#include "cloud/CloudAccounts.h"
#include "cloud/CloudSync.h"
#include "connform/ConnectionLinks.h"
#include "recents/Recents.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "store/PropertyAccess.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace korlib::connchooser {

using namespace libkorInterface;

namespace {

// An object that cannot be accessed and a property without text both give an empty string. The
// text is copied out before the access ends.
std::string readText(void *object, std::int32_t property)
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
    // One byte less than the buffer is offered, so the last zero stays in place and the name is
    // terminated even if the system cuts it short.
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
        return readText(object, recents::JumpProp::Path);
    if (*type == ChartsWorkspace)
        return readText(object, recents::FileProp::Path);
    return {};
}

bool canLink(void *object)
{
    const std::optional<std::uint32_t> type = tree::typeOf(object);
    if (!type)
        return false;
    // The link is built and thrown away: whether one comes out is the answer, and hosts and
    // password do not matter for it.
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
    if (*type == PrivateCloud)
        return cloud::privateCloudLink(object, showHostInfo);
    const std::string path = workspacePathOf(object);
    if (path.empty())
        return {};
    // A cloud workspace is found by its identifiers, which are the same on
    // every computer signed in to its cloud; where this computer keeps its
    // copy, and the computer's name, are nobody's business.
    if (const cloud::CloudCopyPlace place = cloud::cloudCopyPlace(path); place.found()) {
        // The two types keep their name under different properties. An unnamed object is given its
        // file identifier as the name.
        const std::string name = readText(object, *type == Jump ? recents::JumpProp::Name : recents::FileProp::Name);
        return "zelmora://workspace?v=" + std::to_string(connform::LinkVersion) +
               "&name=" + connform::percentEncode(name.empty() ? place.file : name) +
               "&cloud=" + connform::percentEncode(place.instance) +
               "&project=" + connform::percentEncode(place.project) + "&file=" + connform::percentEncode(place.file);
    }
    // The name is the file name without folder and extension, "Sales" for "/data/Sales.zbi". Name,
    // path and host are encoded so that an ampersand in them cannot start a new item.
    std::string link = "zelmora://workspace?v=" + std::to_string(connform::LinkVersion) +
                       "&name=" + connform::percentEncode(std::filesystem::path(path).stem().string()) +
                       "&path=" + connform::percentEncode(path);
    if (showHostInfo)
        if (const std::string host = computerName(); !host.empty())
            link += "&host=" + connform::percentEncode(host);
    return link;
}

std::vector<DisplayRow> linkSettingsSideBySide(void *first, void *second)
{
    using Items = std::vector<std::pair<std::string, std::string>>;
    const auto settingsOf = [](void *server, Items &items) {
        // Hosts are included so that they are compared, the password is not. A link without a
        // query or with one that cannot be read makes the whole comparison return no rows.
        const std::string link = connform::serverLink(server, true, false);
        const std::size_t question = link.find('?');
        if (question == std::string::npos)
            return false;
        bool ok = true;
        items = connform::queryItems(std::string_view(link).substr(question + 1), ok);
        return ok;
    };
    Items firstItems, secondItems;
    if (!settingsOf(first, firstItems) || !settingsOf(second, secondItems))
        return {};
    std::vector<DisplayRow> rows;
    // Finds the row of a key or appends one, which keeps the keys in order of first appearance.
    // The reference holds only until the next append, as the vector may move its rows.
    const auto rowOf = [&rows](const std::string &key) -> DisplayRow & {
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const DisplayRow &row) { return row.key == key; });
        return found != rows.end() ? *found : rows.emplace_back(DisplayRow{key, {}, {}});
    };
    for (const auto &[key, value] : firstItems)
        if (key != "v")
            rowOf(key).first = value;
    // Fills rows that exist and appends the rest. With host=a, port=1 against host=b, ssl=1 the
    // rows are host (a, b), port (1, empty) and ssl (empty, 1).
    for (const auto &[key, value] : secondItems)
        if (key != "v")
            rowOf(key).second = value;
    return rows;
}

} // namespace korlib::connchooser
