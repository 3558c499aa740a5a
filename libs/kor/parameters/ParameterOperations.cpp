#include "ParameterOperations.h"

#include "ParameterPanel.h"
#include "callbacks/Callbacks.h"
#include "forms/FormMessages.h"
#include "forms/ObjectCopy.h"
#include "workspace/WorkspaceFile.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::workspace::parameters {

using namespace libkorInterface;

namespace {


struct Copy {
    const KorObject *workspace = nullptr; // the charts container
    std::shared_ptr<KorObject> object;
    KorObject *original = nullptr; // nil for a new parameter
    std::vector<std::shared_ptr<ParameterPanel>> panels;
};

struct Copies {
    std::mutex lock;
    std::unordered_map<const void *, Copy> open;
};

Copies &copies()
{
    static Copies made;
    return made;
}

void *handOut(Service &ws, std::shared_ptr<KorObject> object, KorObject *original)
{
    void *handle = object.get();
    Copies &all = copies();
    std::lock_guard locker(all.lock);
    all.open[handle] = Copy{ws.charts(), std::move(object), original, {}};
    return handle;
}

// The open copy of this workspace behind handle.
std::shared_ptr<KorObject> openCopy(Service &ws, const void *handle, KorObject **original = nullptr)
{
    Copies &all = copies();
    std::lock_guard locker(all.lock);
    const auto found = all.open.find(handle);
    if (found == all.open.end() || found->second.workspace != ws.charts())
        return nullptr;
    if (original)
        *original = found->second.original;
    return found->second.object;
}

// Ends the copy; false (after saying so) when it is not open.
bool endCopy(Service &ws, const void *handle)
{
    Copy ended;
    {
        Copies &all = copies();
        std::lock_guard locker(all.lock);
        const auto found = all.open.find(handle);
        if (found != all.open.end() && found->second.workspace == ws.charts()) {
            ended = std::move(found->second);
            all.open.erase(found);
        }
    }
    if (ended.object)
        return true; // the copy and its panels go here, outside the lock
    forms::showError("A working copy of a parameter was ended that is not open: it was never handed out, or it has "
                     "been confirmed or cancelled already.");
    return false;
}

} // namespace

// ---- Names and identifiers --------------------------------------------------------

const std::vector<ParameterDataType> &parameterDataTypes()
{
    static const std::vector<ParameterDataType> types = {
        {TextDataType, "Text"}, {3, "Whole Number"}, {5, "Number"}, {9, "Date"}};
    return types;
}

bool isValidName(const std::string &name)
{
    return !name.empty() && name.find_first_of("{}") == std::string::npos;
}

std::string identifierOf(const std::string &name) { return isValidName(name) ? "{{" + name + "}}" : std::string(); }

bool isIdentifier(const std::string &text)
{
    return text.size() > 4 && text.compare(0, 2, "{{") == 0 && text.compare(text.size() - 2, 2, "}}") == 0 &&
           isValidName(text.substr(2, text.size() - 4));
}

std::string withCurrentValues(Service &ws, std::string_view text)
{
    if (text.find("{{") == std::string_view::npos)
        return std::string(text);
    std::vector<std::pair<std::string, std::string>> values;
    for (KorObject *parameter : parametersOf(ws)) {
        auto locker = reading();
        values.emplace_back(identifierOf(textValue(*parameter, ParameterProp::Name)),
                            textValue(*parameter, ParameterProp::CurrentValue));
    }
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("{{", at);
        if (open == std::string_view::npos)
            break;
        out.append(text.substr(at, open - at));
        const std::size_t close = text.find("}}", open + 2);
        const auto found = close == std::string_view::npos
                               ? values.end()
                               : std::find_if(values.begin(), values.end(), [&](const auto &value) {
                                     return !value.first.empty() && value.first == text.substr(open, close + 2 - open);
                                 });
        if (found == values.end()) {
            out.append("{{");
            at = open + 2;
            continue;
        }
        out.append(found->second);
        at = close + 2;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

std::string supportLevelsText(std::int32_t levels)
{
    std::string text;
    for (const auto &[bit, name] : {std::pair{SupportLevelDataSource, "Data Source"},
                                    std::pair{SupportLevelChart, "Chart"},
                                    std::pair{SupportLevelDashboard, "Dashboard"}}) {
        if (levels & bit)
            text += (text.empty() ? "" : ", ") + uiText(name);
    }
    return text.empty() ? uiText("None") : text;
}

// ---- The collection -----------------------------------------------------------------

KorObject *collection(Service &ws)
{
    auto locker = reading();
    return static_cast<KorObject *>(handleValue(*ws.charts(), ChartsProp::ParameterCollection));
}

std::vector<KorObject *> parametersOf(Service &ws)
{
    std::vector<KorObject *> result;
    auto locker = reading();
    if (const ObjectElements *list = listValue(*ws.charts(), ChartsProp::Parameters)) {
        for (const auto &item : *list)
            result.push_back(item.get());
    }
    return result;
}

KorObject *parameter(Service &ws, const void *handle)
{
    KorObject *object = ws.topLevel(handle);
    return object && object->type() == ChartsParameter ? object : nullptr;
}

bool rename(Service &ws, void *handle, const std::string &name)
{
    KorObject *target = parameter(ws, handle);
    return target && isValidName(name) && ws.rename(target, name);
}

bool duplicate(Service &ws, void *handle)
{
    if (!parameter(ws, handle))
        return false;
    const std::size_t before = parametersOf(ws).size();
    ops::duplicateObjects(ws, {handle});
    return parametersOf(ws).size() > before;
}

// ---- Working copies -------------------------------------------------------------------

void *addCopy(Service &ws)
{
    std::shared_ptr<KorObject> made = ObjectStore::create(ChartsParameter, ws.charts());
    const std::string name = ws.freeName(ObjectKindCode::Parameter, "Parameter");
    {
        auto locker = writing();
        setTextValue(*made, ParameterProp::Name, name);
        setTextValue(*made, ParameterProp::Id, newIdentifier());
        setIntValue(*made, ParameterProp::SupportLevels, AllSupportLevels);
        setIntValue(*made, ParameterProp::DataType, TextDataType);
        setIntValue(*made, ParameterProp::AllowedValueType, ChartsParameterAllowedValueTypeAny);
        setIntValue(*made, ParameterProp::ObjectVersion, FormatVersion);
    }
    return handOut(ws, std::move(made), nullptr);
}

void *editCopy(Service &ws, void *handle)
{
    KorObject *original = parameter(ws, handle);
    const std::optional<forms::ObjectCopy> copy = original ? forms::copyOf(original) : std::nullopt;
    if (!copy)
        return nullptr;
    return handOut(ws, forms::make(*copy, ws.charts()), original);
}

void *controlRoot(Service &ws, void *handle, void *original, bool forPresentation)
{
    KorObject *copiedFrom = nullptr;
    const std::shared_ptr<KorObject> copy = openCopy(ws, handle, &copiedFrom);
    if (!copy || copiedFrom != original)
        return nullptr;
    auto panel = std::make_shared<ParameterPanel>(ws.context(), copy, forPresentation);
    void *root = panel->root();
    Copies &all = copies();
    std::lock_guard locker(all.lock);
    const auto found = all.open.find(handle);
    if (found == all.open.end())
        return nullptr;
    found->second.panels.push_back(std::move(panel));
    return root;
}

bool update(Service &ws, void *handle, void *original, bool forPresentation)
{
    KorObject *copiedFrom = nullptr;
    const std::shared_ptr<KorObject> copy = openCopy(ws, handle, &copiedFrom);
    if (!copy || copiedFrom != original) {
        forms::showError("The parameter was confirmed with a working copy that is not open for it.");
        return false;
    }
    KorObject *target = copiedFrom ? parameter(ws, copiedFrom) : nullptr;
    if (copiedFrom && !target) {
        forms::showError("The parameter this working copy was made from is no longer in the workspace.");
        return false;
    }
    if (forPresentation) {
        if (!target)
            return false;
        std::string value;
        {
            auto locker = reading();
            value = textValue(*copy, ParameterProp::CurrentValue);
        }
        ws.edit(target, [&](KorObject &object) {
            auto locker = writing();
            if (textValue(object, ParameterProp::CurrentValue) == value &&
                textValue(object, ParameterProp::DisplayCurrentValue) == value)
                return false;
            setTextValue(object, ParameterProp::CurrentValue, value);
            setTextValue(object, ParameterProp::DisplayCurrentValue, value);
            return true;
        });
        return endCopy(ws, handle);
    }
    std::string name;
    {
        auto locker = reading();
        name = textValue(*copy, ParameterProp::Name);
    }
    if (!isValidName(name)) {
        forms::showError(name.empty() ? "A parameter needs a name."
                                      : "A parameter's name cannot hold the braces that mark parameters in texts.");
        return false;
    }
    if (ws.isNameTaken(ObjectKindCode::Parameter, name, target)) {
        forms::showError("A parameter named \"%s\" exists already.", {name});
        return false;
    }
    const std::optional<forms::ObjectCopy> values = forms::copyOf(copy.get());
    if (!values)
        return false;
    if (!target) {
        ws.add(forms::make(*values, ws.charts()));
    } else {
        const std::optional<forms::ObjectCopy> current = forms::copyOf(target);
        if (!current || objectText(*current) != objectText(*values))
            ws.edit(target, [&](KorObject &object) { return forms::writeInto(&object, *values); });
    }
    return endCopy(ws, handle);
}

bool cancel(Service &ws, void *handle) { return endCopy(ws, handle); }

std::int32_t openCopies(Service &ws)
{
    Copies &all = copies();
    std::lock_guard locker(all.lock);
    std::int32_t count = 0;
    for (const auto &[handle, copy] : all.open)
        count += copy.workspace == ws.charts() ? 1 : 0;
    return count;
}

} // namespace korlib::workspace::parameters
