/*
 * Picks icon numbers for charts workspace objects and fields, and copies the core library's
 * relation graph into trees the program owns. An object's type narrows the icon first, then
 * compatibility and display status settle the number. A relation tree is built by recursion in one
 * direction and lives in heap lists, so it has to be released once, by hand or through the shared
 * owner. The comparison orders two objects by kind and then by name; it sorts nothing itself.
 */
#include "ZelmoraRoutines_Charts.h"

#include "CCZelmora.h"
#include "CMChartsChart.h"
#include "CMObject.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_Strings.h"
#include "libkor.h"

using namespace libkorInterface;

namespace {

constexpr qint32 IncompatibleImageIndex = 496;
constexpr qint32 ParameterImageIndex = 368;
// The first of three neighbouring icons, to which the display status is added: data sources use
// 146 to 148, and dashboards, starting at 134, use 134 to 136.
constexpr qint32 DataSourceImageIndex = 146;
constexpr qint32 DashboardImageIndex = 134;

// The kind's order in the trees; 0 for kinds the trees do not order.
int kindRank(TCMObjectType type)
{
    switch (type) {
    case ChartsDataSource: return 1;
    case ChartsChart: return 2;
    case ChartsDashboard: return 3;
    default: return 0;
    }
}

} // namespace

qint32 ObtainChartsObjectImageIndex(void *handle, void *formService)
{
    TCCZelmora *core = CoreFacade;
    if (!handle)
        return -1;
    const TCMObjectType type = ObtainObjectTypeOfHandle(handle);
    // Parameters are answered before the core is needed, so they keep their icon without the
    // facade and have no status variants.
    if (type == ChartsParameter)
        return ParameterImageIndex;
    // An unknown object gets 496 even without the facade, while other kinds then get -1. Past this
    // test core is not null.
    if (type == ChartsUnknownObject || !core)
        return type == ChartsUnknownObject ? IncompatibleImageIndex : -1;
    if (type != ChartsDataSource && type != ChartsChart && type != ChartsDashboard)
        return -1;
    if (core->chartsWorkspaceFormObtainForwardCompatibleState(formService, handle) ==
        JsonForwardCompatibleStateFullyIncompatible)
        return IncompatibleImageIndex;
    qint32 status = core->chartsWorkspaceFormObtainObjectDisplayStatus(formService, handle);
    // Any status other than 1 or 2 counts as normal, which keeps the sum below within the kind's
    // three icons.
    if (status != 1 && status != 2)
        status = 0;
    if (type == ChartsDataSource)
        return DataSourceImageIndex + status;
    if (type == ChartsDashboard)
        return DashboardImageIndex + status;
    return ObtainChartTypeImageIndex(ObtainChartType(handle), status);
}

STChartsObjectRelationNode BuildChartsObjectRelationTree(void *relation, TChartsRelationDirection direction)
{
    STChartsObjectRelationNode node;
    node.Init();
    TCCZelmora *core = CoreFacade;
    node.cmObject = core && relation ? core->chartsWorkspaceFormGetObjectRelationObject(relation) : nullptr;
    // The list is made before the early return, so a node without a core or a relation still
    // carries an empty list for its direction; the other list stays as Init left it.
    auto *children = new QList<STChartsObjectRelationNode>;
    (direction == TChartsRelationDirection::Using ? node.usingList : node.usedByList) = children;
    if (!core || !relation)
        return node;
    void *list = direction == TChartsRelationDirection::Using
                     ? core->chartsWorkspaceFormGetObjectRelationUsingList(relation)
                     : core->chartsWorkspaceFormGetObjectRelationUsedByList(relation);
    // A null list, or a core library without the count entry, reads as no children and ends the
    // recursion here.
    const int count = list && kor::handleVectorCount ? kor::handleVectorCount(list) : 0;
    for (int i = 0; i < count; ++i)
        children->append(BuildChartsObjectRelationTree(kor::handleVectorItem(list, i), direction));
    return node;
}

void ReleaseChartsObjectRelationTree(STChartsObjectRelationNode &node)
{
    // Children are released before the list that holds them, since deleting the list alone would
    // lose the lists they point to.
    for (QList<STChartsObjectRelationNode> *list : {node.usingList, node.usedByList}) {
        if (!list)
            continue;
        for (STChartsObjectRelationNode &child : *list)
            ReleaseChartsObjectRelationTree(child);
        delete list;
    }
    // With both pointers null, releasing the same node again does nothing.
    node.usingList = nullptr;
    node.usedByList = nullptr;
}

STChartsObjectRelationNode TChartsObjectRelationTree::Take()
{
    // The copy shares its list pointers with FNode, so FNode is reset before the owner's
    // destructor could release the lists the caller now holds.
    STChartsObjectRelationNode taken = FNode;
    FNode.Init();
    return taken;
}

std::shared_ptr<TChartsObjectRelationTree> BuildOwnedChartsObjectRelationTree(void *relation,
                                                                              TChartsRelationDirection direction)
{
    return std::make_shared<TChartsObjectRelationTree>(BuildChartsObjectRelationTree(relation, direction));
}

int CompareChartsRelationObjects(void *left, void *right)
{
    const int leftRank = kindRank(ObtainObjectTypeOfHandle(left));
    const int rightRank = kindRank(ObtainObjectTypeOfHandle(right));
    if (leftRank == 0 || rightRank == 0)
        return 0;
    // A data source (1) against a dashboard (3) gives -1, and the reverse gives 1; names are read
    // only when the ranks are equal.
    if (leftRank != rightRank)
        return leftRank < rightRank ? -1 : 1;
    return NaturalCompareStr(ObtainObjectName(left, false), ObtainObjectName(right, false));
}

quint32 CustomFieldType(quint32 objectType, qint32 changedToType)
{
    // As the core library computes them: a calculated field gives numbers,
    // a type change the type chosen, the other kinds text.
    switch (objectType) {
    case ChartsDataSourceCustomCalculatedField:
        return ChartsFieldTypeDouble;
    case ChartsDataSourceCustomChangeTypeField:
        return quint32(changedToType);
    default:
        return ChartsFieldTypeString;
    }
}

quint32 ObtainListedFieldType(TCMObject &field)
{
    const quint32 kind = field.GetObjectType();
    if (kind == ChartsChartField)
        return quint32(field.GetEnumProp(6));
    // The property is read only for a type-change field; the other kinds pass 0, which
    // CustomFieldType ignores.
    return CustomFieldType(kind, kind == ChartsDataSourceCustomChangeTypeField
                                     ? field.GetEnumProp(ChangeTypeFieldTypeProperty)
                                     : 0);
}

qint32 ObtainChartsFieldTypeImageIndex(quint32 fieldType)
{
    using namespace libkorInterface;
    switch (fieldType) {
    case ChartsFieldTypeInt:
    case ChartsFieldTypeUInt:
    case ChartsFieldTypeInt64:
    case ChartsFieldTypeUInt64:
    case ChartsFieldTypeDouble:
    case ChartsFieldTypeFloat:
    case ChartsFieldTypeBit:
        return 153;
    case ChartsFieldTypeDate:
    case ChartsFieldTypeTime:
    case ChartsFieldTypeTimeWithTimeZone:
    case ChartsFieldTypeDateTime:
    case ChartsFieldTypeDateTimeWithTimeZone:
        return 151;
    default:
        // Every interval kind counts as a number.
        return fieldType >= ChartsFieldTypeInterval && fieldType <= ChartsFieldTypeIntervalMinuteToSecond ? 153 : 155;
    }
}

qint32 ObtainDataStructureFieldImageIndex(quint32 valueType, quint32 fieldType)
{
    // A Boolean value type replaces the field type by the bit type, so it gets icon 153 whatever
    // fieldType says.
    return ObtainChartsFieldTypeImageIndex(valueType == DatasetValueTypeBool ? quint32(ChartsFieldTypeBit) : fieldType);
}
