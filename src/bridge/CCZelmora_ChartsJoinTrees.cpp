// Charts workspace form service: join trees, fields and custom fields,
// previews and criteria.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

bool TCCZelmora::chartsWorkspaceFormAddJoinTreeNode(void *hCMFormService, void *hChartsDataSource, void *hBase,
                                                    void *hSetting)
{
    return callBool(kor::chartsWorkspaceFormAddJoinTreeNode, FCCHandle, hCMFormService, hChartsDataSource, hBase,
                    hSetting);
}

QString TCCZelmora::chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
    void *hCMFormService, void *hChartsDataSource, libkorInterface::TCMChartsDataSourceJoinTreeNodeType nodeType)
{
    return text(kor::chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName, FCCHandle, hCMFormService,
                hChartsDataSource, std::uint32_t(nodeType), result);
}

bool TCCZelmora::chartsWorkspaceFormIsJoinTreeNodeNameAvailable(void *hCMFormService, void *hChartsDataSource,
                                                                const QString &displayName)
{
    return callBool(kor::chartsWorkspaceFormIsJoinTreeNodeNameAvailable, FCCHandle, hCMFormService, hChartsDataSource,
                    TextIn(displayName));
}

bool TCCZelmora::chartsWorkspaceFormAddJoinTreeQueryNode(void *hCMFormService, void *hChartsDataSource, void *hHolder,
                                                         const QString &displayName, const QString &sql)
{
    return callBool(kor::chartsWorkspaceFormAddJoinTreeQueryNode, FCCHandle, hCMFormService, hChartsDataSource,
                    hHolder, TextIn(displayName), TextIn(sql));
}

bool TCCZelmora::chartsWorkspaceFormUpdateJoinTreeQueryNode(void *hCMFormService, void *hChartsDataSource,
                                                            void *hNode, const QString &newDisplayName,
                                                            const QString &newSQL)
{
    return callBool(kor::chartsWorkspaceFormUpdateJoinTreeQueryNode, FCCHandle, hCMFormService, hChartsDataSource,
                    hNode, TextIn(newDisplayName), TextIn(newSQL));
}

bool TCCZelmora::chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(void *hCMFormService,
                                                                          void *hChartsDataSource, void *hSrcHolder,
                                                                          void *&hFile)
{
    return callBool(kor::chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline, FCCHandle, hCMFormService,
                    hChartsDataSource, hSrcHolder, &hFile);
}

bool TCCZelmora::chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(void *hCMFormService,
                                                                               void *hChartsDataSource,
                                                                               void *hSrcNode, void *&hFile)
{
    return callBool(kor::chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode, FCCHandle, hCMFormService,
                    hChartsDataSource, hSrcNode, &hFile);
}

bool TCCZelmora::chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(void *hCMFormService, void *hChartsDataSource,
                                                                       void *hForm, void *hFile,
                                                                       const QString &displayName)
{
    return callBool(kor::chartsWorkspaceFormAddJoinTreeAggregationPipelineNode, FCCHandle, hCMFormService,
                    hChartsDataSource, hForm, hFile, TextIn(displayName));
}

bool TCCZelmora::chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(void *hCMFormService,
                                                                          void *hChartsDataSource, void *hSrcNode,
                                                                          void *hForm, void *hFile)
{
    return callBool(kor::chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode, FCCHandle, hCMFormService,
                    hChartsDataSource, hSrcNode, hForm, hFile);
}

QString TCCZelmora::chartsWorkspaceFormObtainFormattedAggregationPipelineScript(void *hCMFormService,
                                                                                void *hChartsDataSource,
                                                                                const QString &script)
{
    return text(kor::chartsWorkspaceFormObtainFormattedAggregationPipelineScript, FCCHandle, hCMFormService,
                hChartsDataSource, TextIn(script), result);
}

bool TCCZelmora::chartsWorkspaceFormRemoveJoinTreeNode(void *hCMFormService, void *hChartsDataSource, void *hNode)
{
    return callBool(kor::chartsWorkspaceFormRemoveJoinTreeNode, FCCHandle, hCMFormService, hChartsDataSource, hNode);
}

bool TCCZelmora::chartsWorkspaceFormUpdateJoinTreeNodeWithDataStructureSetting(void *hCMFormService,
                                                                               void *hChartsDataSource, void *hNode,
                                                                               void *hSetting)
{
    return callBool(kor::chartsWorkspaceFormUpdateJoinTreeNodeWithDataStructureSetting, FCCHandle, hCMFormService,
                    hChartsDataSource, hNode, hSetting);
}

bool TCCZelmora::chartsWorkspaceFormUpdateJoinTreeNodeDisplayName(void *hCMFormService, void *hChartsDataSource,
                                                                  void *hNode, const QString &newDisplayName)
{
    return callBool(kor::chartsWorkspaceFormUpdateJoinTreeNodeDisplayName, FCCHandle, hCMFormService,
                    hChartsDataSource, hNode, TextIn(newDisplayName));
}

bool TCCZelmora::chartsWorkspaceFormObtainJoinTreeNodeInfo(void *hCMFormService, void *hChartsDataSource, void *hNode,
                                                           void *&hHolder, QString &displayName, QString &sql)
{
    return callBool(kor::chartsWorkspaceFormObtainJoinTreeNodeInfo, FCCHandle, hCMFormService, hChartsDataSource,
                    hNode, &hHolder, TextOut(displayName), TextOut(sql));
}

bool TCCZelmora::chartsWorkspaceFormAddJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource,
                                                        void *hSourceNode, void *hTargetNode)
{
    return callBool(kor::chartsWorkspaceFormAddJoinTreeNodeJoin, FCCHandle, hCMFormService, hChartsDataSource,
                    hSourceNode, hTargetNode);
}

void *TCCZelmora::chartsWorkspaceFormObtainNewJoin() { return call(kor::chartsWorkspaceFormObtainNewJoin, FCCHandle); }

bool TCCZelmora::chartsWorkspaceFormUpdateJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource,
                                                           void *hOldJoin, void *hNewJoin)
{
    return callBool(kor::chartsWorkspaceFormUpdateJoinTreeNodeJoin, FCCHandle, hCMFormService, hChartsDataSource,
                    hOldJoin, hNewJoin);
}

bool TCCZelmora::chartsWorkspaceFormRemoveJoinTreeNodeJoin(void *hCMFormService, void *hChartsDataSource, void *hJoin)
{
    return callBool(kor::chartsWorkspaceFormRemoveJoinTreeNodeJoin, FCCHandle, hCMFormService, hChartsDataSource,
                    hJoin);
}

bool TCCZelmora::chartsWorkspaceFormClearJoinTree(void *hCMFormService, void *hChartsChart)
{
    return callBool(kor::chartsWorkspaceFormClearJoinTree, FCCHandle, hCMFormService, hChartsChart);
}

quint32 TCCZelmora::chartsWorkspaceFormObtainJoinTreeNodeCount(void *hCMFormService, void *hChartsChart)
{
    return call(kor::chartsWorkspaceFormObtainJoinTreeNodeCount, FCCHandle, hCMFormService, hChartsChart);
}

void *TCCZelmora::chartsWorkspaceFormObtainChartsChartField(void *hCMFormService, void *hChartsDataSource,
                                                            const QString &fieldFullDisplayName)
{
    return call(kor::chartsWorkspaceFormObtainChartsChartField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(fieldFullDisplayName));
}

void *TCCZelmora::chartsWorkspaceFormObtainCustomField(void *hCMFormService, void *hChartsDataSource,
                                                       const QString &fieldUUID)
{
    return call(kor::chartsWorkspaceFormObtainCustomField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(fieldUUID));
}

void *TCCZelmora::chartsWorkspaceFormAddCustomConcatField(void *hCMFormService, void *hChartsDataSource,
                                                          const QString &appendingFieldUUID,
                                                          const QStringList *dependingFieldUUIDs)
{
    return call(kor::chartsWorkspaceFormAddCustomConcatField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(appendingFieldUUID), StringVectorIn(dependingFieldUUIDs));
}

void *TCCZelmora::chartsWorkspaceFormAddCustomMappedField(void *hCMFormService, void *hChartsDataSource,
                                                          const QString &appendingFieldUUID)
{
    return call(kor::chartsWorkspaceFormAddCustomMappedField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(appendingFieldUUID));
}

void *TCCZelmora::chartsWorkspaceFormAddCustomChangeTypeField(void *hCMFormService, void *hChartsDataSource,
                                                              const QString &appendingFieldUUID)
{
    return call(kor::chartsWorkspaceFormAddCustomChangeTypeField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(appendingFieldUUID));
}

void *TCCZelmora::chartsWorkspaceFormAddCustomSortedField(void *hCMFormService, void *hChartsDataSource,
                                                          const QString &appendingFieldUUID)
{
    return call(kor::chartsWorkspaceFormAddCustomSortedField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(appendingFieldUUID));
}

void *TCCZelmora::chartsWorkspaceFormAddCustomCalculatedField(void *hCMFormService, void *hChartsDataSource,
                                                              const QString &appendingFieldFullDisplayName,
                                                              const QStringList *dependingFields)
{
    return call(kor::chartsWorkspaceFormAddCustomCalculatedField, FCCHandle, hCMFormService, hChartsDataSource,
                TextIn(appendingFieldFullDisplayName), StringVectorIn(dependingFields));
}

void *TCCZelmora::chartsWorkspaceFormEditCustomField(void *hCMFormService, void *hChartsDataSource, void *customField)
{
    return call(kor::chartsWorkspaceFormEditCustomField, FCCHandle, hCMFormService, hChartsDataSource, customField);
}

bool TCCZelmora::chartsWorkspaceFormUpdateCustomField(void *hCMFormService, void *hChartsDataSource, void *customField)
{
    return callBool(kor::chartsWorkspaceFormUpdateCustomField, FCCHandle, hCMFormService, hChartsDataSource,
                    customField);
}

bool TCCZelmora::chartsWorkspaceFormCancelUpdateCustomField(void *hCMFormService, void *hChartsDataSource,
                                                            void *customField)
{
    return callBool(kor::chartsWorkspaceFormCancelUpdateCustomField, FCCHandle, hCMFormService, hChartsDataSource,
                    customField);
}

bool TCCZelmora::chartsWorkspaceFormRemoveCustomField(void *hCMFormService, void *hChartsDataSource, void *customField)
{
    return callBool(kor::chartsWorkspaceFormRemoveCustomField, FCCHandle, hCMFormService, hChartsDataSource,
                    customField);
}

void TCCZelmora::chartsWorkspaceFormVerifyCustomField(void *hCMFormService, void *hChartsDataSource, void *customField)
{
    call(kor::chartsWorkspaceFormVerifyCustomField, FCCHandle, hCMFormService, hChartsDataSource, customField);
}

bool TCCZelmora::chartsWorkspaceFormObtainCustomFieldErrorAtRow(void *dataset, const QString &fieldUUID,
                                                                qint64 rowIndex, QString &errorMsg)
{
    return callBool(kor::chartsWorkspaceFormObtainCustomFieldErrorAtRow, FCCHandle, dataset, TextIn(fieldUUID),
                    std::int64_t(rowIndex), TextOut(errorMsg));
}

QStringList TCCZelmora::chartsWorkspaceFormObtainCustomFieldAvailableValues(void *hCMFormService,
                                                                            void *hChartsDataSource, void *customField)
{
    OwnedVector<StringVectorKind> vector;
    call(kor::chartsWorkspaceFormObtainCustomFieldAvailableValues, FCCHandle, hCMFormService, hChartsDataSource,
         customField, vector.receive());
    return stringsOf(vector);
}

bool TCCZelmora::chartsWorkspaceFormObtainAllDataSourceFields(void *hCMFormService, void *hChartsDataSource,
                                                              void *currentCustomField,
                                                              libkorInterface::TCMChartsFieldSortType fieldSortType,
                                                              QList<void *> &fieldList)
{
    VectorRead options;
    options.skipNilItems = true;
    return callBool(kor::chartsWorkspaceFormObtainAllDataSourceFields, FCCHandle, hCMFormService, hChartsDataSource,
                    currentCustomField, std::uint32_t(fieldSortType), HandleVectorOutParam(fieldList, options));
}

QString TCCZelmora::chartsWorkspaceFormObtainChartFieldFullDisplayName(void *hCMFormService, void *hChartsDataSource,
                                                                       void *field)
{
    return text(kor::chartsWorkspaceFormObtainChartFieldFullDisplayName, FCCHandle, hCMFormService,
                hChartsDataSource, field, result);
}

QString TCCZelmora::chartsWorkspaceFormObtainChartFieldIdentifier(void *hCMFormService, void *hChartsDataSource,
                                                                  void *field)
{
    return text(kor::chartsWorkspaceFormObtainChartFieldIdentifier, FCCHandle, hCMFormService, hChartsDataSource,
                field, result);
}

void TCCZelmora::chartsWorkspaceFormUpdatedFieldSortType(void *hCMFormService)
{
    call(kor::chartsWorkspaceFormUpdatedFieldSortType, FCCHandle, hCMFormService);
}

bool TCCZelmora::chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState(void *hCMFormService,
                                                                                 const QString &functionFullName,
                                                                                 bool star)
{
    return callBool(kor::chartsWorkspaceFormUpdateCustomCalculatedFieldFunctionStarState, FCCHandle, hCMFormService,
                    TextIn(functionFullName), flag(star));
}

bool TCCZelmora::chartsWorkspaceFormUnstarAllCustomCalculatedFieldFunctions(void *hCMFormService)
{
    return callBool(kor::chartsWorkspaceFormUnstarAllCustomCalculatedFieldFunctions, FCCHandle, hCMFormService);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewFirstPage(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewFirstPage, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewLastPage(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewLastPage, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewNextPage(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewNextPage, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewPreviousPage(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewPreviousPage, FCCHandle, hCMFormService,
                    hChartsDataSource);
}

qint64 TCCZelmora::chartsWorkspaceFormDataSourcePreviewObtainPage(void *hCMFormService, void *hChartsDataSource)
{
    return call(kor::chartsWorkspaceFormDataSourcePreviewObtainPage, FCCHandle, hCMFormService, hChartsDataSource);
}

qint64 TCCZelmora::chartsWorkspaceFormDataSourcePreviewObtainLimitNumber(void *hCMFormService, void *hChartsDataSource)
{
    return call(kor::chartsWorkspaceFormDataSourcePreviewObtainLimitNumber, FCCHandle, hCMFormService,
                hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewObtainUseLimit(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewObtainUseLimit, FCCHandle, hCMFormService,
                    hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewUpdatePage(void *hCMFormService, void *hChartsDataSource,
                                                                qint32 page)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewUpdatePage, FCCHandle, hCMFormService, hChartsDataSource,
                    page);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewUpdateUseLimit(void *hCMFormService, void *hChartsDataSource,
                                                                    bool useLimit, qint32 limit)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewUpdateUseLimit, FCCHandle, hCMFormService,
                    hChartsDataSource, flag(useLimit), limit);
}

bool TCCZelmora::chartsWorkspaceFormDataSourcePreviewUpdateLimitNumber(void *hCMFormService, void *hChartsDataSource,
                                                                       qint32 limit)
{
    return callBool(kor::chartsWorkspaceFormDataSourcePreviewUpdateLimitNumber, FCCHandle, hCMFormService,
                    hChartsDataSource, limit);
}

qint64 TCCZelmora::chartsWorkspaceFormObtainDataSourceLastUpdateTime(void *hCMFormService, void *hChartsDataSource)
{
    return call(kor::chartsWorkspaceFormObtainDataSourceLastUpdateTime, FCCHandle, hCMFormService, hChartsDataSource);
}

void TCCZelmora::chartsWorkspaceFormDataSourceSaveFilters(void *hCMFormService, void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormDataSourceSaveFilters, FCCHandle, hCMFormService, hChartsDataSource);
}

void TCCZelmora::chartsWorkspaceFormDataSourceSaveSorts(void *hCMFormService, void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormDataSourceSaveSorts, FCCHandle, hCMFormService, hChartsDataSource);
}

void TCCZelmora::chartsWorkspaceFormDataSourceSaveProjections(void *hCMFormService, void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormDataSourceSaveProjections, FCCHandle, hCMFormService, hChartsDataSource);
}

void TCCZelmora::chartsWorkspaceFormDataSourceEmbeddedFormBeginEdit(void *hCMFormService, void *hChartsDataSource)
{
    call(kor::chartsWorkspaceFormDataSourceEmbeddedFormBeginEdit, FCCHandle, hCMFormService, hChartsDataSource);
}

void TCCZelmora::chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(void *hCMFormService, void *hChartsDataSource,
                                                                  bool isEdited)
{
    call(kor::chartsWorkspaceFormDataSourceEmbeddedFormEndEdit, FCCHandle, hCMFormService, hChartsDataSource,
         flag(isEdited));
}
