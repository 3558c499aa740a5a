#include "ZelmoraRoutines_LibKor.h"

#include "CMContext.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CMTable.h"
#include "KorAbi.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QObject>

#include <QHash>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <memory>
#include <utility>

namespace {

struct TCMClassRow {
    libkorInterface::TCMObjectType objectType;
    TCMBaseClass cmClass;
};

// The model's rows: each wrapped core type with its class (Server_MYSQL ->
// TCMServer_MYSQL and so on). The classes of contexts, clouds, projects,
// virtual groups, jumps, saved files, profiles, connections, settings,
// catalogs, schemas, tables, views, fields and table members add their rows
// here when they are built; every type without a row has no class.
QHash<quint32, TCMBaseClass> ModelRows()
{
    using namespace libkorInterface;
    const std::initializer_list<TCMClassRow> rows = {
        {Context, CMClassOf<TCMContext>()},
        {Project, CMClassOf<TCMProject>()},
        {Server_SQLITE, CMClassOf<TCMServer_SQLITE>()},
        {Schema_SQLITE, CMClassOf<TCMSchema_SQLITE>()},
        {Table_SQLITE, CMClassOf<TCMTable_SQLITE>()},
    };
    QHash<quint32, TCMBaseClass> mapping;
    for (const TCMClassRow &row : rows)
        mapping.insert(row.objectType, row.cmClass);
    return mapping;
}

struct TCMClassMapping {
    QReadWriteLock lock;
    QHash<quint32, TCMBaseClass> classes = ModelRows();
};

TCMClassMapping &Mapping()
{
    static TCMClassMapping mapping;
    return mapping;
}

} // namespace

TCMBaseClass ObtainCMClassOfObjectType(libkorInterface::TCMObjectType objectType)
{
    TCMClassMapping &mapping = Mapping();
    QReadLocker locker(&mapping.lock);
    return mapping.classes.value(objectType, nullptr);
}

TCMBaseClass ObtainCMClassOfHandle(void *handle)
{
    if (!handle)
        return nullptr;
    const std::uint32_t objectType = kor::objectGetType(handle);
    if (objectType == KorUnknownObjectType)
        return nullptr;
    return ObtainCMClassOfObjectType(static_cast<libkorInterface::TCMObjectType>(objectType));
}

TCMBase *CreateCMObjectForHandle(void *handle)
{
    const TCMBaseClass cmClass = ObtainCMClassOfHandle(handle);
    if (!cmClass)
        return nullptr;
    TCMBase *object = cmClass->Create();
    object->FCCHandle = handle;
    return object;
}

TCMBase *CreateCMObjectOfType(libkorInterface::TCMObjectType objectType)
{
    const TCMBaseClass cmClass = ObtainCMClassOfObjectType(objectType);
    return cmClass ? cmClass->Create() : nullptr;
}

void RegisterCMClassOfObjectType(libkorInterface::TCMObjectType objectType, TCMBaseClass cmClass)
{
    TCMClassMapping &mapping = Mapping();
    QWriteLocker locker(&mapping.lock);
    if (cmClass)
        mapping.classes.insert(objectType, cmClass);
    else
        mapping.classes.remove(objectType);
}

// ---- Routines over a bare handle

libkorInterface::TCMObjectType ObtainObjectTypeOfHandle(void *handle)
{
    return static_cast<libkorInterface::TCMObjectType>(kor::objectGetType(handle));
}

QString ObtainCachedObjectName(void *handle)
{
    const TCMBase *wrapper = handle ? ObtainCMBaseByHandle(handle, false) : nullptr;
    return wrapper ? wrapper->FName_Cache : QString();
}

QString ObtainCachedObjectDisplayName(void *handle)
{
    const TCMBase *wrapper = handle ? ObtainCMBaseByHandle(handle, false) : nullptr;
    return wrapper ? wrapper->FDisplayName_Cache : QString();
}

void RefetchObjectProperties(TCMObject *object)
{
    if (!object)
        return;
    TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
    object->fetchProperties();
}

QString ObtainObjectName(void *handle, bool refetch)
{
    if (!handle)
        return {};
    if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false)) {
        if (refetch)
            RefetchObjectProperties(wrapper);
        return wrapper->FName_Cache;
    }
    const std::unique_ptr<TCMBase> temporary(CreateCMObjectForHandle(handle));
    if (!temporary)
        return {};
    RefetchObjectProperties(temporary.get());
    return temporary->FName_Cache;
}

QString ObtainObjectDisplayName(void *handle)
{
    if (!handle)
        return {};
    if (TCMBase *wrapper = ObtainCMBaseByHandle(handle, false))
        return wrapper->FDisplayName_Cache;
    const std::unique_ptr<TCMBase> temporary(CreateCMObjectForHandle(handle));
    if (!temporary)
        return {};
    RefetchObjectProperties(temporary.get());
    return temporary->FDisplayName_Cache;
}

qint32 ObtainObjectImageIndex(void *handle)
{
    using namespace libkorInterface;
    const quint32 type = kor::objectGetType(handle);
    const auto in = [type](TCMObjectType first, TCMObjectType last) { return type >= first && type <= last; };
    const auto is = [type](std::initializer_list<TCMObjectType> types) {
        for (TCMObjectType candidate : types) {
            if (type == candidate)
                return true;
        }
        return false;
    };
    if (in(Schema_CONCEPTUAL, Schema_MYSQL) || in(Schema_ORA, Schema_MSSQL))
        return 2;
    if (in(Table_CONCEPTUAL, Table_MONGODB) || type == TableTimeSeries_MONGODB ||
        in(Table_ORA, TableRedshiftExternal_PGSQL) || in(Table_SNOWFLAKE, Table_MSSQL))
        return 3;
    if (in(TableField_DAMENG, TableField_SQLITE))
        return 4;
    if (in(View_DAMENG, View_MONGODB) || in(View_ORA, View_MSSQL))
        return 5;
    if (in(ForeignKey_CONCEPTUAL, ForeignKey_MONGODB))
        return 7;
    if (in(Index_DAMENG, Index_SNOWFLAKE))
        return 8;
    if (type == IndexField_PGSQL)
        return 9;
    if (in(Check_MARIADB, Check_DAMENG))
        return 10;
    if (in(Trigger_DAMENG, Trigger_MSSQL))
        return 11;
    if (in(Function_MYSQL, Function_DAMENG))
        return 13;
    if (is({Event_MARIADB, Event_MYSQL}))
        return 14;
    if (in(Sequence_MARIADB, Sequence_DAMENG))
        return 15;
    if (is({User_DAMENG, User_MARIADB, User_MYSQL, User_ORA, User_PGSQL, User_SNOWFLAKE, User_SQLITE}))
        return 16;
    if (type == PrivilegeCollection_MYSQL)
        return 20;
    if (is({Tablespace_DAMENG, Tablespace_PGSQL}))
        return 22;
    if (is({Catalog_LOGICAL, Catalog_MSSQL, Catalog_PGSQL, Catalog_SNOWFLAKE}))
        return 25;
    if (type == Rule_PGSQL)
        return 28;
    if (is({MaterializedView_DAMENG, MaterializedView_ORA, MaterializedView_PGSQL, MaterializedView_SNOWFLAKE}))
        return 29;
    struct Single {
        TCMObjectType type;
        qint32 icon;
    };
    static const Single singles[] = {
        {Domain_PGSQL, 30},         {Type_PGSQL, 31},           {TypeBase_PGSQL, 32},
        {TypePseudo_PGSQL, 32},     {TypeComposite_PGSQL, 33},  {TypeCompositeMember_PGSQL, 34},
        {TypeEnum_PGSQL, 35},       {TypeRange_PGSQL, 36},      {Conversion_PGSQL, 37},
        {Language_PGSQL, 38},       {Cast_PGSQL, 39},           {Aggregate_PGSQL, 40},
        {Operator_PGSQL, 42},       {ForeignServer_PGSQL, 43},  {ForeignServerUserMapping_PGSQL, 44},
        {ForeignServerOption_PGSQL, 45}, {ForeignServerUserMappingOption_PGSQL, 46},
        {OperatorClass_PGSQL, 48},  {Role_DAMENG, 49},          {Role_PGSQL, 49},
        {Role_SNOWFLAKE, 49},       {Exclude_PGSQL, 52},        {PublicSynonym_ORA, 57},
        {Synonym_ORA, 57},          {Synonym_MSSQL, 57},        {Synonym_PGSQL, 57},
        {Package_ORA, 58},          {Package_PGSQL, 58},        {Package_DAMENG, 58},
        {PackageBody_ORA, 59},      {PackageBody_PGSQL, 59},    {PackageBody_DAMENG, 59},
        {DatabaseLink_ORA, 63},     {PublicDatabaseLink_ORA, 63}, {DatabaseTrigger_MSSQL, 97},
        {ServerTrigger_MSSQL, 98},  {Document_MONGODB, 115},    {GridFile_MONGODB, 117},
        {GridFS_MONGODB, 118},      {MapReduce_MONGODB, 121},   {AggregationPipelineFile_MONGODB, 125},
        {AggregationPipeline_MONGODB, 126}, {IndexSearchOptimization_SNOWFLAKE, 136},
    };
    if (in(Unique_DAMENG, Unique_SQLITE))
        return 51;
    for (const Single &single : singles) {
        if (type == single.type)
            return single.icon;
    }
    return 0;
}

libkorInterface::TCMFormType ObtainFormTypeOfForm(const QObject *form)
{
    return form && form->inherits("TDesignDockableBaseForm") ? libkorInterface::FormTypeDesignForm
                                                             : libkorInterface::FormTypeUnknown;
}

libkorInterface::TCMCloudLanguage ObtainLibKorLanguage()
{
    const qint32 language = qint32(ZelmoraOptions.UILanguage);
    return language >= 2 && language <= 12 ? static_cast<libkorInterface::TCMCloudLanguage>(language - 1)
                                           : libkorInterface::CloudLanguageEnglish;
}
