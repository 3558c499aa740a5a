/*
 * Turns a delete, empty, truncate or purge request into the facts and texts that a confirmation
 * shows. ObtainAskDeleteObjectFacts copies what is needed out of a model object into a plain
 * record. The rule functions then work on a list of such records and the kind of operation, and
 * keep no state between calls. The yes/no rules check the kind first and then ask whether at least
 * one object passes a small test, so one match in a mixed selection is enough. The text functions
 * choose a localized string by kind, and the question also takes in the count or the name.
 */
#include "AskDeleteRules.h"

#include "CMBase.h"
#include "CMServer.h"
#include "Localization.h"

#include <algorithm>

using namespace libkorInterface;

namespace {

// Service providers of the PostgreSQL family.
constexpr qint32 ProviderRedshift = 2;
constexpr qint32 ProviderKingbase = 14;
constexpr qint32 ProviderHighGo = 16;
constexpr qint32 ProviderHighGoSecure = 17;

// An empty list gives false, so no yes/no rule holds when nothing is selected.
bool anyOf(const QList<TAskDeleteObjectFacts> &objects, bool (*test)(const TAskDeleteObjectFacts &))
{
    return std::any_of(objects.cbegin(), objects.cend(), test);
}

// How a system schema is recognised depends on the connection type: by name for MySQL, MariaDB and
// Oracle, by the stored flag for PostgreSQL. Other connection types never match.
bool inSystemSchema(const TAskDeleteObjectFacts &object)
{
    if (!object.HasSchema)
        return false;
    switch (object.ConnType) {
    case ccMYSQL:
    case ccMARIADB: {
        // Folding the case first lets "MySQL" or "INFORMATION_SCHEMA" match the lower-case
        // literals. The Oracle branch does the same in upper case.
        const QString name = object.SchemaName.toLower();
        return name == QLatin1String("mysql") || name == QLatin1String("information_schema") ||
               name == QLatin1String("performance_schema");
    }
    case ccPGSQL:
        return object.SchemaIsSystem;
    case ccORA: {
        const QString name = object.SchemaName.toUpper();
        return name == QLatin1String("SYS") || name == QLatin1String("SYSTEM");
    }
    default:
        return false;
    }
}

bool isRedshiftRole(const TAskDeleteObjectFacts &object)
{
    return object.ObjectType == Role_PGSQL && object.ServiceProvider == ProviderRedshift;
}

bool dropsWithCascade(const TAskDeleteObjectFacts &object)
{
    switch (object.ObjectType) {
    case Aggregate_PGSQL:
    case Cast_PGSQL:
    case Conversion_PGSQL:
    case Domain_PGSQL:
    case Function_PGSQL:
    case Index_PGSQL:
    case Language_PGSQL:
    case Operator_PGSQL:
    case OperatorClass_PGSQL:
    case Schema_DAMENG:
    case Sequence_PGSQL:
    case TableNormal_PGSQL:
    case TableForeign_PGSQL:
    case TablePartitioned_PGSQL:
    case TableRedshiftExternal_PGSQL:
    case Table_SNOWFLAKE:
    case TableHybrid_SNOWFLAKE:
    case TableDynamic_SNOWFLAKE:
    case Trigger_PGSQL:
    case TypeBase_PGSQL:
    case TypeComposite_PGSQL:
    case TypeEnum_PGSQL:
    case TypePseudo_PGSQL:
    case TypeRange_PGSQL:
    case User_ORA:
    case View_PGSQL:
        return true;
    // The object type alone does not decide for packages and roles: the same type counts under the
    // listed service providers and is refused under the others.
    case Package_PGSQL:
        return object.ServiceProvider == ProviderKingbase || object.ServiceProvider == ProviderHighGo ||
               object.ServiceProvider == ProviderHighGoSecure;
    case Role_PGSQL:
        return object.ServiceProvider == ProviderRedshift;
    default:
        return false;
    }
}

bool isMySQLTable(const TAskDeleteObjectFacts &object)
{
    return object.ObjectType == Table_MARIADB || object.ObjectType == Table_MYSQL;
}

// The count form for several objects, the named form for one.
QString countOrName(const QList<TAskDeleteObjectFacts> &objects, const QString &several, const QString &one)
{
    // With three objects, "%d" in the plural text becomes "3". The text is copied first because
    // replace changes the string it is called on, and the localized original must stay as it is.
    if (objects.size() > 1)
        return QString(several).replace(QLatin1String("%d"), QString::number(objects.size()));
    // An empty list lands here too and puts an empty name in place of "%s", so first() is not
    // called on an empty list.
    return QString(one).replace(QLatin1String("%s"), objects.isEmpty() ? QString() : objects.first().Name);
}

} // namespace

TAskDeleteObjectFacts ObtainAskDeleteObjectFacts(TCMBase *object)
{
    TAskDeleteObjectFacts facts;
    // A null object yields the default facts: no name, unknown types, no schema and not a server.
    if (!object)
        return facts;
    facts.Name = object->FName_Cache;
    facts.ConnType = object->ConnType();
    facts.ObjectType = object->ObjectType();
    facts.ServiceProvider = object->ServiceProvider();
    // When no schema is found, HasSchema stays false and inSystemSchema answers false without
    // looking at the name.
    if (TCMBase *schema = ObtainCMBaseByHandle(object->CCSchema(), false)) {
        facts.HasSchema = true;
        facts.SchemaName = schema->FName_Cache;
        facts.SchemaIsSystem = schema->IsSystemItem_Cache();
    }
    facts.IsServer = dynamic_cast<TCMServer *>(object) != nullptr;
    if (facts.IsServer) {
        // The cloud is looked up for servers only. For other objects CloudType keeps its Unknown
        // default.
        if (TCMBase *cloud = ObtainCMBaseByHandle(object->CCCloud(), false))
            facts.CloudType = cloud->ObjectType();
    }
    return facts;
}

bool ContainsSystemSchemaObject(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects)
{
    return kind == adtDeleteObject && anyOf(objects, inSystemSchema);
}

bool SupportsDropCascade(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects)
{
    return kind == adtDeleteObject && anyOf(objects, dropsWithCascade);
}

bool IsRestrictCascade(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects)
{
    return kind == adtDeleteObject && anyOf(objects, isRedshiftRole);
}

bool NeedsForeignKeyChecks(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects)
{
    // Emptying and truncating count here as well as deleting, unlike in the three rules above,
    // which accept adtDeleteObject alone.
    return (kind == adtDeleteObject || kind == adtEmptyTable || kind == adtTruncateTable) &&
           anyOf(objects, isMySQLTable);
}

QString ObtainAskDeleteMessage(TAskDeleteType kind, const QList<TAskDeleteObjectFacts> &objects)
{
    switch (kind) {
    case adtDeleteObject: {
        QString text = countOrName(objects, Localization::rsConfirmDeleteSelectedItems, Localization::rsMCDeleteQuestion);
        // The cloud warning is added for a single server only. Two selected servers get just the
        // counted question, even when both lie in a cloud.
        if (objects.size() == 1 && objects.first().IsServer) {
            const TCMObjectType cloud = objects.first().CloudType;
            const QString warning = cloud == PublicCloud    ? QString(Localization::rsMCDeleteCloudWarning)
                                    : cloud == PrivateCloud ? QString(Localization::rsAskDeletePrivateCloudWarning)
                                                            : QString();
            // A server outside both cloud types has an empty warning, and this test keeps an empty
            // pair of brackets out of the text.
            if (!warning.isEmpty())
                text += QStringLiteral("\r\n(") + warning + QLatin1Char(')');
        }
        return text;
    }
    case adtDeleteObjectBody:
        return countOrName(objects, Localization::rsAskDeleteBodyItems, Localization::rsAskDeleteBodyItem);
    case adtEmptyTable:
        return countOrName(objects, Localization::rsAskEmptyTables, Localization::rsAskEmptyTable);
    case adtTruncateTable:
        return countOrName(objects, Localization::rsAskTruncateTables, Localization::rsAskTruncateTable);
    case adtPurgeDBARecycleBin:
        return Localization::rsAskPurgeDBARecycleBin;
    case adtPurgeRecycleBin:
        return Localization::rsAskPurgeRecycleBin;
    case adtPurgeRecycleBinObject:
        return countOrName(objects, Localization::rsAskPurgeRecycleBinObjects, Localization::rsAskPurgeRecycleBinObject);
    }
    // The switch names each enumerator and has no default, so only a value outside the enumeration
    // gets here. A new kind needs its own case, or its question is empty.
    return QString();
}

QString ObtainAskDeleteTitle(TAskDeleteType kind)
{
    switch (kind) {
    case adtDeleteObject:
    case adtDeleteObjectBody:
        return Localization::rsConfirmDelete;
    case adtEmptyTable:
        return Localization::rsConfirmEmpty;
    case adtTruncateTable:
        return Localization::rsConfirmTruncate;
    // The three purge kinds share this general title.
    default:
        return Localization::rsWarning;
    }
}

QString ObtainAskDeleteConfirmText(TAskDeleteType kind)
{
    switch (kind) {
    case adtEmptyTable:
        return Localization::rsAskDeleteEmpty;
    case adtTruncateTable:
        return Localization::rsAskDeleteTruncate;
    // Deleting an object, deleting a body and the purge kinds all use this button text.
    default:
        return Localization::rsDelete;
    }
}
