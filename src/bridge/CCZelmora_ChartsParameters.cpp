// Charts workspace form: parameters, their working copies, names and
// identifiers.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void *TCCZelmora::chartsWorkspaceFormObtainParameterCollection(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormObtainParameterCollection, FCCHandle, hCMFormService);
}

bool TCCZelmora::chartsWorkspaceFormOpenParameterCollectionDesign(void *hCMFormService, void *parameterCollection)
{
    return callBool(kor::chartsWorkspaceFormOpenParameterCollectionDesign, FCCHandle, hCMFormService,
                    parameterCollection);
}

std::unique_ptr<QList<void *>> TCCZelmora::chartsWorkspaceFormObtainParameters(
    void *hCMFormService, bool includeDataSourceRetrievalParameter, bool includeClientAttributeParameter)
{
    OwnedVector<HandleVectorKind> vector;
    call(kor::chartsWorkspaceFormObtainParameters, FCCHandle, hCMFormService,
         flag(includeDataSourceRetrievalParameter), flag(includeClientAttributeParameter), vector.receive());
    if (!vector)
        return nullptr;
    auto list = std::make_unique<QList<void *>>();
    VectorRead options;
    options.skipNilItems = true;
    readVector(vector, *list, options);
    return list;
}

void *TCCZelmora::chartsWorkspaceFormAddParameter(void *hCMFormService)
{
    return call(kor::chartsWorkspaceFormAddParameter, FCCHandle, hCMFormService);
}

void *TCCZelmora::chartsWorkspaceFormEditParameter(void *hCMFormService, void *parameter)
{
    return call(kor::chartsWorkspaceFormEditParameter, FCCHandle, hCMFormService, parameter);
}

void *TCCZelmora::chartsWorkspaceFormObtainParameterControlService(void *hCMFormService, void *dirtyParameter,
                                                                   void *origParameter, bool forPresentation)
{
    return call(kor::chartsWorkspaceFormObtainParameterControlService, FCCHandle, hCMFormService, dirtyParameter,
                origParameter, flag(forPresentation));
}

bool TCCZelmora::chartsWorkspaceFormUpdateParameter(void *hCMFormService, void *dirtyParameter, void *origParameter,
                                                    bool forPresentation)
{
    return callBool(kor::chartsWorkspaceFormUpdateParameter, FCCHandle, hCMFormService, dirtyParameter, origParameter,
                    flag(forPresentation));
}

bool TCCZelmora::chartsWorkspaceFormCancelUpdateParameter(void *hCMFormService, void *parameter)
{
    return callBool(kor::chartsWorkspaceFormCancelUpdateParameter, FCCHandle, hCMFormService, parameter);
}

bool TCCZelmora::chartsWorkspaceFormDuplicateParameter(void *hCMFormService, void *parameter)
{
    return callBool(kor::chartsWorkspaceFormDuplicateParameter, FCCHandle, hCMFormService, parameter);
}

bool TCCZelmora::chartsWorkspaceFormSetParameterName(void *hCMFormService, void *parameter, const QString &name)
{
    return callBool(kor::chartsWorkspaceFormSetParameterName, FCCHandle, hCMFormService, parameter, TextIn(name));
}

QString TCCZelmora::chartsWorkspaceFormObtainParameterIdentifier(void *hCMFormService, const QString &parameterName)
{
    return text(kor::chartsWorkspaceFormObtainParameterIdentifier, FCCHandle, hCMFormService, TextIn(parameterName),
                result);
}

bool TCCZelmora::chartsWorkspaceFormIsParameterIdentifier(void *hCMFormService, const QString &str)
{
    return callBool(kor::chartsWorkspaceFormIsParameterIdentifier, FCCHandle, hCMFormService, TextIn(str));
}

QString TCCZelmora::chartsWorkspaceFormObtainParameterSupportLevelsDisplayName(void *hCMFormService, qint32 levels)
{
    return text(kor::chartsWorkspaceFormObtainParameterSupportLevelsDisplayName, FCCHandle, hCMFormService, levels,
                result);
}
