// The published properties of the table members, system by system: each
// reads and writes the core property of its own number with its own type,
// and a read-only one writes nothing.
#include "CMCheck.h"
#include "CMExcludeRule.h"
#include "CMIndexField.h"
#include "CMTrigger.h"
#include "CMTrigger_MSSQL.h"
#include "CMTrigger_ORA.h"
#include "ModelTestSupport.h"
#include "PublishedPropertiesCheck.h"

#include <vector>

namespace {

using namespace modeltest;

// Runs table-driven checks on the accessors of triggers, index fields, checks, exclusion
// constraints and rules. Each test hands Check a class, its core object type and rows that tie a
// property number to a getter and, where writable, a setter. Check defines a core kind from those
// rows, creates an object of it, attaches a typed and a plain holder to that one object and runs
// the rows against both. The kind has to exist before the object is created. Numbers belong to one
// class each: systems number a property of the same name differently, so rows cannot be copied
// between them unchecked.
class MemberPropertiesTest : public ModelTest {
protected:
    // The rows of T over a new core object of type that has the rows'
    // properties and the lists; the core handle, for more checks.
    template <class T>
    void *Check(TCMObjectType type, const std::vector<TPublishedProperty<T>> &rows,
                std::initializer_list<KorFixtureProperty> lists = {})
    {
        // The rows serve twice, as the definition of the core kind and as the list of
        // expectations, so a new row needs no separate declaration. A number without a row is
        // absent from the kind unless it is passed in lists.
        std::vector<KorFixtureProperty> kind = PublishedKind(rows);
        // List properties have no single getter and setter pair to put in a row, so they join the
        // kind here and are left out of the row check; a caller that needs them tests them through
        // the returned handle.
        kind.insert(kind.end(), lists.begin(), lists.end());
        // The kind is defined before NewRoot asks for an object of it. The vector stays alive
        // until the function returns, so the pointer is valid throughout the call.
        Fixtures().defineKind(type, kind.data(), qint32(kind.size()), nullptr, 0);
        T object;
        // Nothing in the template ties type to T, so the compiler accepts a mismatched pair; each
        // call must name the class and the core type of the same system.
        object.FCCHandle = NewRoot(type);
        // A plain TCMObject on the same handle gives the check a view of the core data that does
        // not depend on T's own accessors. If only T were used, a getter and setter sharing the
        // same wrong number would agree with each other and go unnoticed.
        TCMObject raw;
        raw.FCCHandle = object.FCCHandle;
        ExpectPublishedProperties(object, raw, rows);
        // The typed object ends with this function, so the core handle is what goes back; a caller
        // can attach another object to it, as the Dameng test does.
        return object.FCCHandle;
    }
};

// The two systems stand side by side because their trigger classes share many property names but
// not the numbers: TriggerTime is 9 for MySQL and 4 for MariaDB, and TriggerBody is 6 and 11.
TEST_F(MemberPropertiesTest, MySqlAndMariaDbTriggersKeepEachPropertyOnItsNumber)
{
    using My = TCMTrigger_MYSQL;
    using P = TPublishedRows<My>;
    // T has to be spelled out, since it cannot be deduced from a braced list. The seven rows cover
    // 4 to 10 without a gap.
    Check<My>(Trigger_MYSQL, {
                                 P::ReadWrite("Definer", 4, &My::Definer, &My::setDefiner),
                                 P::ReadWrite("TableName", 5, &My::TableName, &My::setTableName),
                                 P::ReadWrite("TriggerBody", 6, &My::TriggerBody, &My::setTriggerBody),
                                 P::ReadWrite("TriggerEvent", 7, &My::TriggerEvent, &My::setTriggerEvent),
                                 P::ReadWrite("TriggerOrder", 8, &My::TriggerOrder, &My::setTriggerOrder),
                                 P::ReadWrite("TriggerTime", 9, &My::TriggerTime, &My::setTriggerTime),
                                 P::ReadWrite("OtherTriggerName", 10, &My::OtherTriggerName,
                                              &My::setOtherTriggerName),
                             });
    using Maria = TCMTrigger_MARIADB;
    using M = TPublishedRows<Maria>;
    // Number 8 has no row, so the numbers jump from TableName at 7 to TriggerForEach at 9.
    // Renumbering the rows to close the gap would point the last three at the wrong properties.
    Check<Maria>(Trigger_MARIADB, {
                                      M::ReadWrite("TriggerTime", 4, &Maria::TriggerTime, &Maria::setTriggerTime),
                                      M::ReadWrite("TriggerEvent", 5, &Maria::TriggerEvent, &Maria::setTriggerEvent),
                                      M::ReadWrite("TriggerColumns", 6, &Maria::TriggerColumns,
                                                   &Maria::setTriggerColumns),
                                      M::ReadWrite("TableName", 7, &Maria::TableName, &Maria::setTableName),
                                      M::ReadWrite("TriggerForEach", 9, &Maria::TriggerForEach,
                                                   &Maria::setTriggerForEach),
                                      M::ReadWrite("TriggerCondition", 10, &Maria::TriggerCondition,
                                                   &Maria::setTriggerCondition),
                                      M::ReadWrite("TriggerBody", 11, &Maria::TriggerBody, &Maria::setTriggerBody),
                                  });
}

// The rows mix text-like values, flags and one read-only property in a single list; the row
// helpers take the type from the accessors, so it is not written out per row.
TEST_F(MemberPropertiesTest, PostgreSqlTriggersKeepEachPropertyOnItsNumber)
{
    using Pg = TCMTrigger_PGSQL;
    using P = TPublishedRows<Pg>;
    // Numbers 7 and 16 have no row. IsSystemItem is given as ReadOnly, with a getter and no
    // setter, while the properties around it are writable. The event flags run insert, delete,
    // update, truncate from 12 to 15, an order other systems do not share.
    Check<Pg>(Trigger_PGSQL, {
                                 P::ReadWrite("OID", 4, &Pg::OID, &Pg::setOID),
                                 P::ReadOnly("IsSystemItem", 5, &Pg::IsSystemItem),
                                 P::ReadWrite("Comment", 6, &Pg::Comment, &Pg::setComment),
                                 P::ReadWrite("IsConstraint", 8, &Pg::IsConstraint, &Pg::setIsConstraint),
                                 P::ReadWrite("TriggerType", 9, &Pg::TriggerType, &Pg::setTriggerType),
                                 P::ReadWrite("TableName", 10, &Pg::TableName, &Pg::setTableName),
                                 P::ReadWrite("FireTime", 11, &Pg::FireTime, &Pg::setFireTime),
                                 P::ReadWrite("IsEventInsert", 12, &Pg::IsEventInsert, &Pg::setIsEventInsert),
                                 P::ReadWrite("IsEventDelete", 13, &Pg::IsEventDelete, &Pg::setIsEventDelete),
                                 P::ReadWrite("IsEventUpdate", 14, &Pg::IsEventUpdate, &Pg::setIsEventUpdate),
                                 P::ReadWrite("IsEventTruncate", 15, &Pg::IsEventTruncate, &Pg::setIsEventTruncate),
                                 P::ReadWrite("ForEach", 17, &Pg::ForEach, &Pg::setForEach),
                                 P::ReadWrite("TriggerFunction", 18, &Pg::TriggerFunction, &Pg::setTriggerFunction),
                                 P::ReadWrite("TriggerFunctionSchema", 19, &Pg::TriggerFunctionSchema,
                                              &Pg::setTriggerFunctionSchema),
                                 P::ReadWrite("Arguments", 20, &Pg::Arguments, &Pg::setArguments),
                                 P::ReadWrite("Condition", 21, &Pg::Condition, &Pg::setCondition),
                                 P::ReadWrite("IsDeferrable", 22, &Pg::IsDeferrable, &Pg::setIsDeferrable),
                                 P::ReadWrite("IsDeferred", 23, &Pg::IsDeferred, &Pg::setIsDeferred),
                                 P::ReadWrite("ReferencedTable", 24, &Pg::ReferencedTable, &Pg::setReferencedTable),
                                 P::ReadWrite("ReferencedTableSchema", 25, &Pg::ReferencedTableSchema,
                                              &Pg::setReferencedTableSchema),
                                 P::ReadWrite("IsEnabled", 26, &Pg::IsEnabled, &Pg::setIsEnabled),
                             });
}

// SQLite uses its own names for things other trigger classes call by another: Fire and Event here,
// against FireTime and separate event flags for PostgreSQL.
TEST_F(MemberPropertiesTest, SqliteTriggersKeepEachPropertyOnItsNumber)
{
    using Lite = TCMTrigger_SQLITE;
    using P = TPublishedRows<Lite>;
    // The numbers run from 4 to 8, then skip 9, so Definition is 10 and IsForEachRow 11.
    Check<Lite>(Trigger_SQLITE, {
                                    P::ReadWrite("TriggerType", 4, &Lite::TriggerType, &Lite::setTriggerType),
                                    P::ReadWrite("ObjectName", 5, &Lite::ObjectName, &Lite::setObjectName),
                                    P::ReadWrite("Fire", 6, &Lite::Fire, &Lite::setFire),
                                    P::ReadWrite("Event", 7, &Lite::Event, &Lite::setEvent),
                                    P::ReadWrite("Condition", 8, &Lite::Condition, &Lite::setCondition),
                                    P::ReadWrite("Definition", 10, &Lite::Definition, &Lite::setDefinition),
                                    P::ReadWrite("IsForEachRow", 11, &Lite::IsForEachRow, &Lite::setIsForEachRow),
                                });
}

// This trigger class starts one number lower than the other trigger classes: its first row is 3,
// where theirs is 4. Rows taken over from another system would therefore be off from the start.
TEST_F(MemberPropertiesTest, SqlServerTriggersKeepEachPropertyOnItsNumber)
{
    using Ms = TCMTrigger_MSSQL;
    using P = TPublishedRows<Ms>;
    // The rows cover 3 to 14 and 16 to 22, with none for 15. The event flags come as insert 17,
    // update 18, delete 19, so update and delete stand in the opposite order to PostgreSQL's 13
    // for delete and 14 for update.
    Check<Ms>(Trigger_MSSQL, {
                                 P::ReadWrite("TriggerType", 3, &Ms::TriggerType, &Ms::setTriggerType),
                                 P::ReadWrite("ObjectName", 4, &Ms::ObjectName, &Ms::setObjectName),
                                 P::ReadWrite("Fires", 5, &Ms::Fires, &Ms::setFires),
                                 P::ReadWrite("ExecuteAs", 6, &Ms::ExecuteAs, &Ms::setExecuteAs),
                                 P::ReadWrite("ExecuteAsUser", 7, &Ms::ExecuteAsUser, &Ms::setExecuteAsUser),
                                 P::ReadWrite("DefinitionType", 8, &Ms::DefinitionType, &Ms::setDefinitionType),
                                 P::ReadWrite("Definition", 9, &Ms::Definition, &Ms::setDefinition),
                                 P::ReadWrite("AssemblyMethod", 10, &Ms::AssemblyMethod, &Ms::setAssemblyMethod),
                                 P::ReadWrite("CreateTime", 11, &Ms::CreateTime, &Ms::setCreateTime),
                                 P::ReadWrite("ModifyTime", 12, &Ms::ModifyTime, &Ms::setModifyTime),
                                 P::ReadWrite("Comment", 13, &Ms::Comment, &Ms::setComment),
                                 P::ReadWrite("OID", 14, &Ms::OID, &Ms::setOID),
                                 P::ReadWrite("IsEnabled", 16, &Ms::IsEnabled, &Ms::setIsEnabled),
                                 P::ReadWrite("IsEventInsert", 17, &Ms::IsEventInsert, &Ms::setIsEventInsert),
                                 P::ReadWrite("IsEventUpdate", 18, &Ms::IsEventUpdate, &Ms::setIsEventUpdate),
                                 P::ReadWrite("IsEventDelete", 19, &Ms::IsEventDelete, &Ms::setIsEventDelete),
                                 P::ReadWrite("IsEncrypted", 20, &Ms::IsEncrypted, &Ms::setIsEncrypted),
                                 P::ReadWrite("IsNotForReplication", 21, &Ms::IsNotForReplication,
                                              &Ms::setIsNotForReplication),
                                 P::ReadWrite("IsWithAppend", 22, &Ms::IsWithAppend, &Ms::setIsWithAppend),
                             });
}

// This is the longest row list in the file, and it holds three read-only properties: FireDisplay,
// ActionType and Description. Giving one of them a setter in the class means changing its row to
// ReadWrite as well.
TEST_F(MemberPropertiesTest, OracleTriggersKeepEachPropertyOnItsNumber)
{
    using Ora = TCMTrigger_ORA;
    using P = TPublishedRows<Ora>;
    // Numbers 13, 21, 22 and 29 have no row. Delete comes first among the event flags here, at 10,
    // followed by insert at 11 and update at 12. Status at 4 and IsEnable at 30 are separate
    // properties, each with its own row.
    Check<Ora>(Trigger_ORA, {
                                P::ReadWrite("Status", 4, &Ora::Status, &Ora::setStatus),
                                P::ReadWrite("Owner", 5, &Ora::Owner, &Ora::setOwner),
                                P::ReadWrite("Debug", 6, &Ora::Debug, &Ora::setDebug),
                                P::ReadWrite("TriggerType", 7, &Ora::TriggerType, &Ora::setTriggerType),
                                P::ReadWrite("FireTime", 8, &Ora::FireTime, &Ora::setFireTime),
                                P::ReadOnly("FireDisplay", 9, &Ora::FireDisplay),
                                P::ReadWrite("IsDeleteEvent", 10, &Ora::IsDeleteEvent, &Ora::setIsDeleteEvent),
                                P::ReadWrite("IsInsertEvent", 11, &Ora::IsInsertEvent, &Ora::setIsInsertEvent),
                                P::ReadWrite("IsUpdateEvent", 12, &Ora::IsUpdateEvent, &Ora::setIsUpdateEvent),
                                P::ReadWrite("TableOwner", 14, &Ora::TableOwner, &Ora::setTableOwner),
                                P::ReadWrite("TableName", 15, &Ora::TableName, &Ora::setTableName),
                                P::ReadWrite("NestedColumnName", 16, &Ora::NestedColumnName,
                                             &Ora::setNestedColumnName),
                                P::ReadWrite("ReferencingOld", 17, &Ora::ReferencingOld, &Ora::setReferencingOld),
                                P::ReadWrite("ReferencingNew", 18, &Ora::ReferencingNew, &Ora::setReferencingNew),
                                P::ReadWrite("ReferencingParent", 19, &Ora::ReferencingParent,
                                             &Ora::setReferencingParent),
                                P::ReadWrite("ForEach", 20, &Ora::ForEach, &Ora::setForEach),
                                P::ReadWrite("Condition", 23, &Ora::Condition, &Ora::setCondition),
                                P::ReadWrite("Definition", 24, &Ora::Definition, &Ora::setDefinition),
                                P::ReadOnly("ActionType", 25, &Ora::ActionType),
                                P::ReadOnly("Description", 26, &Ora::Description),
                                P::ReadWrite("IsCompound", 27, &Ora::IsCompound, &Ora::setIsCompound),
                                P::ReadWrite("Ordering", 28, &Ora::Ordering, &Ora::setOrdering),
                                P::ReadWrite("IsEnable", 30, &Ora::IsEnable, &Ora::setIsEnable),
                                P::ReadWrite("Edition", 31, &Ora::Edition, &Ora::setEdition),
                            });
}

// Besides the plain rows, this test covers two text lists that the class also offers as a single
// comma-separated string. Many numbers match Oracle's up to TableName at 15, then drift apart:
// ReferencingOld is 16 here and 17 there, ForEach 18 and 20.
TEST_F(MemberPropertiesTest, DamengTriggersKeepEachPropertyOnItsNumberAndWriteTheirListsAsText)
{
    using Dm = TCMTrigger_DAMENG;
    using P = TPublishedRows<Dm>;
    // The handle is kept because the list checks below go on with the same core object. Numbers 13
    // and 20 are passed as text lists rather than rows; without them the kind would lack the
    // properties that the list setters need. Number 6 appears in neither place.
    void *handle = Check<Dm>(Trigger_DAMENG,
                             {
                                 P::ReadWrite("Owner", 4, &Dm::Owner, &Dm::setOwner),
                                 P::ReadWrite("TriggerType", 5, &Dm::TriggerType, &Dm::setTriggerType),
                                 P::ReadWrite("WithEncryption", 7, &Dm::WithEncryption, &Dm::setWithEncryption),
                                 P::ReadWrite("FireTime", 8, &Dm::FireTime, &Dm::setFireTime),
                                 P::ReadWrite("IsLocal", 9, &Dm::IsLocal, &Dm::setIsLocal),
                                 P::ReadWrite("IsDeleteEvent", 10, &Dm::IsDeleteEvent, &Dm::setIsDeleteEvent),
                                 P::ReadWrite("IsInsertEvent", 11, &Dm::IsInsertEvent, &Dm::setIsInsertEvent),
                                 P::ReadWrite("IsUpdateEvent", 12, &Dm::IsUpdateEvent, &Dm::setIsUpdateEvent),
                                 P::ReadWrite("TableOwner", 14, &Dm::TableOwner, &Dm::setTableOwner),
                                 P::ReadWrite("TableName", 15, &Dm::TableName, &Dm::setTableName),
                                 P::ReadWrite("ReferencingOld", 16, &Dm::ReferencingOld, &Dm::setReferencingOld),
                                 P::ReadWrite("ReferencingNew", 17, &Dm::ReferencingNew, &Dm::setReferencingNew),
                                 P::ReadWrite("ForEach", 18, &Dm::ForEach, &Dm::setForEach),
                                 P::ReadWrite("Ordering", 19, &Dm::Ordering, &Dm::setOrdering),
                                 P::ReadWrite("Condition", 21, &Dm::Condition, &Dm::setCondition),
                                 P::ReadWrite("Definition", 22, &Dm::Definition, &Dm::setDefinition),
                             },
                             {{13, KorPropertyTextList}, {20, KorPropertyTextList}});
    // The object used inside Check is gone by now, so a second one is attached to the surviving
    // core object.
    Dm trigger;
    trigger.FCCHandle = handle;
    // Both the setters and the getters below run inside this one bracket, which is why it is
    // opened for reading and writing.
    TCMAccessBracket bracket(trigger, TCMAccessBracket::ReadWrite);
    // The text is split at the comma into two items, "qty" at index 0 and "price" at index 1, and
    // reading it back joins them with a comma again.
    trigger.setUpdateColumnsString(QStringLiteral("qty,price"));
    // A dot does not separate items: the qualified name stays one entry, so the count is 1 and the
    // text comes back unchanged.
    trigger.setOrderingReferencesString(QStringLiteral("HR.EMP_STAMP"));
    EXPECT_EQ(trigger.UpdateColumnsCount(), 2);
    // Reading the last item by index shows that the list itself was stored in pieces; comparing
    // only the joined string would also pass if the whole text were kept as one item.
    EXPECT_EQ(trigger.getUpdateColumnAtIndex(1), QStringLiteral("price"));
    EXPECT_EQ(trigger.UpdateColumnsString(), QStringLiteral("qty,price"));
    EXPECT_EQ(trigger.OrderingReferencesCount(), 1);
    EXPECT_EQ(trigger.OrderingReferencesString(), QStringLiteral("HR.EMP_STAMP"));
}

// Order exists in six of these classes under varying numbers: 3 for SQL Server, 4 for MySQL,
// MariaDB and SQLite, 5 for Oracle and 7 for PostgreSQL. That makes it the property most easily
// misplaced when a class is copied.
TEST_F(MemberPropertiesTest, IndexFieldsOfEverySystemKeepEachPropertyOnItsNumber)
{
    using My = TCMIndexField_MYSQL;
    // The row helper is named in full where a class has only a row or two; longer lists use a
    // short alias for it.
    Check<My>(IndexField_MYSQL, {
                                    TPublishedRows<My>::ReadWrite("KeyLength", 3, &My::KeyLength, &My::setKeyLength),
                                    TPublishedRows<My>::ReadWrite("Order", 4, &My::Order, &My::setOrder),
                                });
    using Maria = TCMIndexField_MARIADB;
    // The numbers equal MySQL's, but the class and the core type are separate, so the agreement is
    // tested and not assumed.
    Check<Maria>(IndexField_MARIADB,
                 {
                     TPublishedRows<Maria>::ReadWrite("KeyLength", 3, &Maria::KeyLength, &Maria::setKeyLength),
                     TPublishedRows<Maria>::ReadWrite("Order", 4, &Maria::Order, &Maria::setOrder),
                 });
    using Pg = TCMIndexField_PGSQL;
    using P = TPublishedRows<Pg>;
    // Collation and operator class each take two numbers, the name first and its schema right
    // after it: 3 and 4, then 5 and 6.
    Check<Pg>(IndexField_PGSQL, {
                                    P::ReadWrite("Collation", 3, &Pg::Collation, &Pg::setCollation),
                                    P::ReadWrite("CollationSchema", 4, &Pg::CollationSchema, &Pg::setCollationSchema),
                                    P::ReadWrite("OpClass", 5, &Pg::OpClass, &Pg::setOpClass),
                                    P::ReadWrite("OpClassSchema", 6, &Pg::OpClassSchema, &Pg::setOpClassSchema),
                                    P::ReadWrite("Order", 7, &Pg::Order, &Pg::setOrder),
                                    P::ReadWrite("NullSort", 8, &Pg::NullSort, &Pg::setNullSort),
                                });
    using Ora = TCMIndexField_ORA;
    using O = TPublishedRows<Ora>;
    // The rows begin at 2, lower than in any other list in this file, because SchemaName takes the
    // number before TableName at 3.
    Check<Ora>(IndexField_ORA, {
                                   O::ReadWrite("SchemaName", 2, &Ora::SchemaName, &Ora::setSchemaName),
                                   O::ReadWrite("TableName", 3, &Ora::TableName, &Ora::setTableName),
                                   O::ReadWrite("Alias", 4, &Ora::Alias, &Ora::setAlias),
                                   O::ReadWrite("Order", 5, &Ora::Order, &Ora::setOrder),
                               });
    using Ms = TCMIndexField_MSSQL;
    // A single row still needs its braces, since Check takes a vector of rows.
    Check<Ms>(IndexField_MSSQL, {TPublishedRows<Ms>::ReadWrite("Order", 3, &Ms::Order, &Ms::setOrder)});
    using Lite = TCMIndexField_SQLITE;
    // Collate comes first at 3, which puts Order at 4, one higher than in the SQL Server class
    // above.
    Check<Lite>(IndexField_SQLITE, {
                                       TPublishedRows<Lite>::ReadWrite("Collate", 3, &Lite::Collate, &Lite::setCollate),
                                       TPublishedRows<Lite>::ReadWrite("Order", 4, &Lite::Order, &Lite::setOrder),
                                   });
    using Mongo = TCMIndexField_MONGODB;
    // The MongoDB class has a row for IndexFieldType at 3 and none for Order, so number 3 means
    // something different here than for SQL Server.
    Check<Mongo>(IndexField_MONGODB, {TPublishedRows<Mongo>::ReadWrite("IndexFieldType", 3, &Mongo::IndexFieldType,
                                                                       &Mongo::setIndexFieldType)});
    using Snow = TCMIndexField_SNOWFLAKE;
    // Number 3 is RawMode for Snowflake, the only property checked for this class.
    Check<Snow>(IndexField_SNOWFLAKE,
                {TPublishedRows<Snow>::ReadWrite("RawMode", 3, &Snow::RawMode, &Snow::setRawMode)});
}

// Expression is number 3 in all seven classes, but what follows differs: number 4 is NotEnforced
// for MySQL, Comment for PostgreSQL and SQL Server, and IsEnabled for Oracle and Dameng.
TEST_F(MemberPropertiesTest, ChecksOfEverySystemKeepEachPropertyOnItsNumber)
{
    using My = TCMCheck_MYSQL;
    // NotEnforced states the negative, unlike the IsEnabled flag of other systems, so a value
    // cannot be carried from one to the other without inverting it.
    Check<My>(Check_MYSQL, {
                               TPublishedRows<My>::ReadWrite("Expression", 3, &My::Expression, &My::setExpression),
                               TPublishedRows<My>::ReadWrite("NotEnforced", 4, &My::NotEnforced, &My::setNotEnforced),
                           });
    using Maria = TCMCheck_MARIADB;
    // MariaDB has the expression row alone; the NotEnforced row of MySQL has no counterpart here.
    Check<Maria>(Check_MARIADB, {TPublishedRows<Maria>::ReadWrite("Expression", 3, &Maria::Expression,
                                                                  &Maria::setExpression)});
    using Pg = TCMCheck_PGSQL;
    // Comment sits between the expression and the flag, so IsNoInherit is 5.
    Check<Pg>(Check_PGSQL, {
                               TPublishedRows<Pg>::ReadWrite("Expression", 3, &Pg::Expression, &Pg::setExpression),
                               TPublishedRows<Pg>::ReadWrite("Comment", 4, &Pg::Comment, &Pg::setComment),
                               TPublishedRows<Pg>::ReadWrite("IsNoInherit", 5, &Pg::IsNoInherit, &Pg::setIsNoInherit),
                           });
    using Ora = TCMCheck_ORA;
    using O = TPublishedRows<Ora>;
    // After the expression come five flags in a row, 4 to 8. Neighbouring flags look alike in use,
    // so the number in each row is what tells a swapped pair apart.
    Check<Ora>(Check_ORA, {
                              O::ReadWrite("Expression", 3, &Ora::Expression, &Ora::setExpression),
                              O::ReadWrite("IsEnabled", 4, &Ora::IsEnabled, &Ora::setIsEnabled),
                              O::ReadWrite("IsRely", 5, &Ora::IsRely, &Ora::setIsRely),
                              O::ReadWrite("IsValidate", 6, &Ora::IsValidate, &Ora::setIsValidate),
                              O::ReadWrite("IsDeferrable", 7, &Ora::IsDeferrable, &Ora::setIsDeferrable),
                              O::ReadWrite("IsDeferred", 8, &Ora::IsDeferred, &Ora::setIsDeferred),
                          });
    using Ms = TCMCheck_MSSQL;
    using M = TPublishedRows<Ms>;
    // IsEnabled is 6 here, behind Comment and IsNotForReplication, and not 4 as for Oracle and
    // Dameng.
    Check<Ms>(Check_MSSQL, {
                               M::ReadWrite("Expression", 3, &Ms::Expression, &Ms::setExpression),
                               M::ReadWrite("Comment", 4, &Ms::Comment, &Ms::setComment),
                               M::ReadWrite("IsNotForReplication", 5, &Ms::IsNotForReplication,
                                            &Ms::setIsNotForReplication),
                               M::ReadWrite("IsEnabled", 6, &Ms::IsEnabled, &Ms::setIsEnabled),
                           });
    using Lite = TCMCheck_SQLITE;
    // Only the expression is checked for SQLite, as for MariaDB.
    Check<Lite>(Check_SQLITE, {TPublishedRows<Lite>::ReadWrite("Expression", 3, &Lite::Expression,
                                                               &Lite::setExpression)});
    using Dm = TCMCheck_DAMENG;
    // The two rows use the same numbers as the first two of Oracle's list.
    Check<Dm>(Check_DAMENG, {
                                TPublishedRows<Dm>::ReadWrite("Expression", 3, &Dm::Expression, &Dm::setExpression),
                                TPublishedRows<Dm>::ReadWrite("IsEnabled", 4, &Dm::IsEnabled, &Dm::setIsEnabled),
                            });
}

// Three PostgreSQL classes are checked one after another, each with its own kind and its own core
// object, so their overlapping numbers do not collide: 4 is Method, ExcludeOperator or Comment
// depending on the class.
TEST_F(MemberPropertiesTest, ExclusionConstraintsTheirElementsAndRulesKeepEachPropertyOnItsNumber)
{
    using Ex = TCMExclude_PGSQL;
    using E = TPublishedRows<Ex>;
    // The rows run from 4 to 11 without a gap. The deferral flags are 9 and 10 here, against 22
    // and 23 in the PostgreSQL trigger class.
    Check<Ex>(Exclude_PGSQL, {
                                 E::ReadWrite("Method", 4, &Ex::Method, &Ex::setMethod),
                                 E::ReadWrite("Buffering", 5, &Ex::Buffering, &Ex::setBuffering),
                                 E::ReadWrite("FillFactor", 6, &Ex::FillFactor, &Ex::setFillFactor),
                                 E::ReadWrite("IndexTablespace", 7, &Ex::IndexTablespace, &Ex::setIndexTablespace),
                                 E::ReadWrite("Predicate", 8, &Ex::Predicate, &Ex::setPredicate),
                                 E::ReadWrite("IsDeferrable", 9, &Ex::IsDeferrable, &Ex::setIsDeferrable),
                                 E::ReadWrite("IsDeferred", 10, &Ex::IsDeferred, &Ex::setIsDeferred),
                                 E::ReadWrite("Comment", 11, &Ex::Comment, &Ex::setComment),
                             });
    using El = TCMExcludeElement_PGSQL;
    using L = TPublishedRows<El>;
    // Each schema precedes the name it qualifies: operator schema 3 before operator 4, class
    // schema 5 before class 6. The PostgreSQL index field does the opposite, with OpClass at 5
    // before OpClassSchema at 6.
    Check<El>(ExcludeElement_PGSQL, {
                                        L::ReadWrite("ExcludeOperatorSchema", 3, &El::ExcludeOperatorSchema,
                                                     &El::setExcludeOperatorSchema),
                                        L::ReadWrite("ExcludeOperator", 4, &El::ExcludeOperator,
                                                     &El::setExcludeOperator),
                                        L::ReadWrite("ExcludeOperatorClassSchema", 5, &El::ExcludeOperatorClassSchema,
                                                     &El::setExcludeOperatorClassSchema),
                                        L::ReadWrite("ExcludeOperatorClass", 6, &El::ExcludeOperatorClass,
                                                     &El::setExcludeOperatorClass),
                                        L::ReadWrite("SortOrder", 7, &El::SortOrder, &El::setSortOrder),
                                        L::ReadWrite("NullOrder", 8, &El::NullOrder, &El::setNullOrder),
                                    });
    using Rule = TCMRule_PGSQL;
    using R = TPublishedRows<Rule>;
    // The rows run from 3 to 10, with OID last at 10, whereas the PostgreSQL trigger class has OID
    // first at 4.
    Check<Rule>(Rule_PGSQL, {
                                R::ReadWrite("TableName", 3, &Rule::TableName, &Rule::setTableName),
                                R::ReadWrite("Comment", 4, &Rule::Comment, &Rule::setComment),
                                R::ReadWrite("Event", 5, &Rule::Event, &Rule::setEvent),
                                R::ReadWrite("DoInstead", 6, &Rule::DoInstead, &Rule::setDoInstead),
                                R::ReadWrite("Condition", 7, &Rule::Condition, &Rule::setCondition),
                                R::ReadWrite("Command", 8, &Rule::Command, &Rule::setCommand),
                                R::ReadWrite("IsEnabled", 9, &Rule::IsEnabled, &Rule::setIsEnabled),
                                R::ReadWrite("OID", 10, &Rule::OID, &Rule::setOID),
                            });
}

} // namespace
