// Charts workspace form service: parameters.
#include "KorEntryDecls.h"
#include "parameters/ParameterOperations.h"
#include "workspace/EntrySupport.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;
namespace p = korlib::workspace::parameters;

extern "C" void *kor_chartsWorkspaceFormObtainParameterCollection(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return ws ? p::collection(*ws) : nullptr;
}

extern "C" ZBool kor_chartsWorkspaceFormOpenParameterCollectionDesign(void *context, void *formService,
                                                                      void *parameterCollection)
{
    const auto ws = workspace(context, formService);
    if (!ws || !parameterCollection || p::collection(*ws) != parameterCollection)
        return 0;
    std::lock_guard locker(ws->designLock());
    ws->openDesigns()[parameterCollection] = true;
    return 1;
}

extern "C" void kor_chartsWorkspaceFormObtainParameters(void *context, void *formService, ZBool, ZBool,
                                                        void **parameters)
{
    const auto ws = workspace(context, formService);
    if (!parameters)
        return;
    *parameters = nullptr;
    if (!ws)
        return;
    std::vector<void *> items;
    for (korlib::KorObject *parameter : p::parametersOf(*ws))
        items.push_back(parameter);
    *parameters = handleVector(items);
}

extern "C" void *kor_chartsWorkspaceFormAddParameter(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return ws ? p::addCopy(*ws) : nullptr;
}

extern "C" void *kor_chartsWorkspaceFormEditParameter(void *context, void *formService, void *parameter)
{
    const auto ws = workspace(context, formService);
    return ws ? p::editCopy(*ws, parameter) : nullptr;
}

extern "C" void *kor_chartsWorkspaceFormObtainParameterControlService(void *context, void *formService,
                                                                      void *dirtyParameter, void *origParameter,
                                                                      ZBool forPresentation)
{
    const auto ws = workspace(context, formService);
    return ws ? p::controlRoot(*ws, dirtyParameter, origParameter, forPresentation != 0) : nullptr;
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateParameter(void *context, void *formService, void *dirtyParameter,
                                                        void *origParameter, ZBool forPresentation)
{
    const auto ws = workspace(context, formService);
    return flag(ws && p::update(*ws, dirtyParameter, origParameter, forPresentation != 0));
}

extern "C" ZBool kor_chartsWorkspaceFormCancelUpdateParameter(void *context, void *formService, void *parameter)
{
    const auto ws = workspace(context, formService);
    return flag(ws && p::cancel(*ws, parameter));
}

extern "C" ZBool kor_chartsWorkspaceFormDuplicateParameter(void *context, void *formService, void *parameter)
{
    const auto ws = workspace(context, formService);
    return flag(ws && p::duplicate(*ws, parameter));
}

extern "C" ZBool kor_chartsWorkspaceFormSetParameterName(void *context, void *formService, void *parameter,
                                                         const char *name)
{
    const auto ws = workspace(context, formService);
    return flag(ws && p::rename(*ws, parameter, text(name)));
}

extern "C" void kor_chartsWorkspaceFormObtainParameterIdentifier(void *context, void *formService,
                                                                 const char *parameterName, char **identifier)
{
    const auto ws = workspace(context, formService);
    giveText(identifier, ws ? std::optional<std::string>(p::identifierOf(text(parameterName))) : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormIsParameterIdentifier(void *context, void *formService, const char *str)
{
    const auto ws = workspace(context, formService);
    return flag(ws && p::isIdentifier(text(str)));
}

extern "C" void kor_chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(void *context, void *formService,
                                                                               std::int32_t levels, char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws ? std::optional<std::string>(p::supportLevelsText(levels)) : std::nullopt);
}
