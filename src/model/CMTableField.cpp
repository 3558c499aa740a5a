#include "CMTableField.h"

#include "CCZelmora.h"
#include "CMPrimaryKey.h"
#include "CMTable.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"

#include <memory>

using namespace libkorInterface;

TCMTableField::TCMTableField() = default;

TCMFieldDefaultEnum TCMTableField::DefaultValueType()
{
    return FDefaultValueTypePropertyIndex < 0 ? FieldDefaultNone
                                              : static_cast<TCMFieldDefaultEnum>(readInt(FDefaultValueTypePropertyIndex, -1));
}

void TCMTableField::setDefaultValueType(TCMFieldDefaultEnum value)
{
    writeInt(FDefaultValueTypePropertyIndex, qint32(value), -1);
}

qint32 TCMTableField::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case 0: return FTypePropertyIndex;
    case 1: return FLengthPropertyIndex;
    case 2: return FDecimalsPropertyIndex;
    case 3: return FSizePropertyIndex;
    case 4: return FScalePropertyIndex;
    case 5: return FIsNullablePropertyIndex;
    case 6: return FCommentPropertyIndex;
    case 7: return FDefaultValuePropertyIndex;
    case 8: return FDefaultValueTypePropertyIndex;
    default: return TCMBase::GetPropertyIndex(index);
    }
}

TCMTable *TCMTableField::ParentTable() const
{
    if (!FCCHandle)
        return nullptr;
    return dynamic_cast<TCMTable *>(ObtainCMBaseByHandle(CCParent(), false));
}

qint32 TCMTableField::FindPosition() const
{
    TCMTable *table = ParentTable();
    if (!table)
        return -1;
    TThreadList<void *> *fields = table->GetFieldList();
    const QList<void *> &handles = fields->LockList();
    struct Unlock {
        TThreadList<void *> *list;
        ~Unlock() { list->UnlockList(); }
    } unlock{fields};
    return qint32(handles.indexOf(FCCHandle));
}

bool TCMTableField::IsPrimaryKey()
{
    TCMTable *table = ParentTable();
    if (!table)
        return false;
    const qint32 keyProperty = table->GetPrimaryKeyPropertyIndex();
    if (keyProperty < 0)
        return false;
    // The key's handle is read through a view of its own over the table's
    // core object: the table's wrapper bracket is shared with every other
    // thread and is never entered inside a field's bracket (brackets nest
    // from the table down to its children, not back up).
    void *keyHandle = nullptr;
    {
        TCMObject tableView;
        tableView.FCCHandle = table->FCCHandle;
        TCMAccessBracket bracket(tableView, TCMAccessBracket::Unsafe);
        keyHandle = tableView.readObject(keyProperty, -1);
    }
    const std::unique_ptr<TCMPrimaryKey> key = CreatePrimaryKeyView(keyHandle);
    if (!key)
        return false;
    TCMAccessBracket bracket(*key, TCMAccessBracket::Unsafe);
    const qint32 count = qint32(key->getFieldsCount());
    for (qint32 i = 0; i < count; ++i) {
        if (key->getFieldNameAtIndex(i) == FName_Cache)
            return true;
    }
    return false;
}

void TCMTableField::fetchProperties()
{
    TCMBase::fetchProperties();
    FPos_Cache = FindPosition();
    FIsPrimaryKey_Cache = IsPrimaryKey();
    FIsNullable_Cache = IsNullable();
    FDefaultValueType_Cache = DefaultValueType();
    FDefaultValue_Cache = DefaultValue();
    FComment_Cache = Comment();
}

QString TCMTableField::ObtainFormattedFieldType()
{
    // The core library formats the type for display (with its length,
    // precision and scale where the system keeps them apart).
    return CoreFacade ? CoreFacade->obtainFormattedFieldTypeString(FCCHandle) : FieldType();
}

QString TCMTableField::DefaultText() const
{
    switch (FDefaultValueType_Cache) {
    case FieldDefaultNull: return QStringLiteral("(NULL)");
    case FieldDefaultEmpty: return QStringLiteral("(Empty String)");
    default: return FDefaultValue_Cache;
    }
}

QString TCMTableField::NullabilityText(bool isNullable) { return isNullable ? Localization::rsNo : Localization::rsYes; }

qint32 TCMTableField::GetImageIndex() { return FIsPrimaryKey_Cache ? 308 : 173; }

QString TCMTableField::GetImage64Str()
{
    return FIsPrimaryKey_Cache ? QStringLiteral("PRIMARY_KEY_64") : QStringLiteral("FIELD_64");
}

QString TCMTableField::GetObjectTypeString() { return Localization::rsField; }

void TCMTableField::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

void TCMTableField::getResourceIconInfo(StringObjectList &AInfo)
{
    TCMBase::getResourceIconInfo(AInfo);
    if (TCMTable *table = ParentTable())
        table->addMemberOwnerLine(AInfo);
}

// ---- The systems

void TCMTableField::bind(const TCMTableFieldBindings &b)
{
    FNamePropertyIndex = b.Name;
    FOldNamePropertyIndex = b.OldName;
    FDisplayNamePropertyIndex = b.DisplayName;
    FTypePropertyIndex = b.Type;
    FLengthPropertyIndex = b.Length;
    FDecimalsPropertyIndex = b.Decimals;
    FSizePropertyIndex = b.Size;
    FScalePropertyIndex = b.Scale;
    FIsNullablePropertyIndex = b.IsNullable;
    FCommentPropertyIndex = b.Comment;
    FDefaultValuePropertyIndex = b.DefaultValue;
    FDefaultValueTypePropertyIndex = b.DefaultValueType;
}

// name, old name, display name, type, length, decimals, size, scale,
// nullable, comment, default, default kind
TCMTableField_MYSQL::TCMTableField_MYSQL() { bind(TCMTableFieldBindings{0, 1, 2, 3, 4, 5, -1, -1, 12, 17, 14, 13}); }
TCMTableField_MARIADB::TCMTableField_MARIADB() { bind(TCMTableFieldBindings{0, 1, 2, 3, 4, 5, -1, -1, 12, 17, 14, 13}); }
TCMTableField_PGSQL::TCMTableField_PGSQL() { bind(TCMTableFieldBindings{0, 1, 2, 4, 8, 9, -1, -1, 13, 16, 15, 14}); }
TCMTableField_ORA::TCMTableField_ORA() { bind(TCMTableFieldBindings{0, 2, 1, 3, -1, -1, 4, 5, 6, 7, 8, 9}); }
TCMTableField_MSSQL::TCMTableField_MSSQL() { bind(TCMTableFieldBindings{0, 1, 2, 3, -1, -1, 4, 5, -1, 7, 12, 13}); }
TCMTableField_SQLITE::TCMTableField_SQLITE() { bind(TCMTableFieldBindings{0, 1, 2, 3, -1, -1, 4, 5, -1, -1, 7, 8}); }
TCMTableField_MONGODB::TCMTableField_MONGODB() { bind(TCMTableFieldBindings{0, 1, 2, 3, -1, -1, -1, -1, 5, 7, -1, -1}); }
TCMTableField_ODBC::TCMTableField_ODBC()
{
    bind(TCMTableFieldBindings{0, 1, 2, 3, 5, -1, -1, 6, 8, 9, 11, 10});
    FTypeNamePropertyIndex = 4;
}
TCMTableField_SNOWFLAKE::TCMTableField_SNOWFLAKE()
{
    bind(TCMTableFieldBindings{0, 1, 2, 3, 4, -1, -1, 5, 6, 7, 9, 8});
    FTypeNamePropertyIndex = 3;
}
TCMTableField_DAMENG::TCMTableField_DAMENG() { bind(TCMTableFieldBindings{0, 2, 1, 3, -1, -1, 4, 5, 6, 7, 8, 9}); }

qint32 TCMTableField_ODBC::GetPropertyIndex(qint32 index) const
{
    return index == 100 ? FTypeNamePropertyIndex : TCMTableField::GetPropertyIndex(index);
}

namespace {

// The registered Boolean behind a pointer.
bool flagAt(void *objectPointer) { return objectPointer && *static_cast<bool *>(objectPointer); }

// formatted type, nullable, default kind, default, virtual, comment.
constexpr TCMTableFieldInfoKeys MySqlInfoKeys{3, 12, 13, 14, 20, 17};
constexpr TCMTableFieldInfoKeys MariaDbInfoKeys{3, 12, 13, 14, 19, 17};
constexpr TCMTableFieldInfoKeys PostgresInfoKeys{4, 13, -1, 15, -1, 16};
constexpr TCMTableFieldInfoKeys OracleInfoKeys{3, 6, 9, 8, -1, 7};
constexpr TCMTableFieldInfoKeys SQLServerInfoKeys{3, 6, 13, 12, -1, 7};
constexpr TCMTableFieldInfoKeys SQLiteInfoKeys{3, 6, -1, 7, 12, -1};
constexpr TCMTableFieldInfoKeys SnowflakeInfoKeys{3, 6, -1, 9, 10, 7};
constexpr TCMTableFieldInfoKeys DamengInfoKeys{3, 6, 9, 8, -1, 7};

} // namespace

void TCMTableField::addFieldInfoDicts(const TCMTableFieldInfoKeys &keys)
{
    const TInfoField rows[] = {
        {keys.FormattedType, &FFormattedFieldType_Cache},
        {keys.IsNullable, &FIsNullable_Cache},
        {keys.DefaultValueType, &FDefaultValueType_Cache},
        {keys.DefaultValue, &FDefaultValue_Cache},
        {keys.IsVirtual, &FIsVirtual_Cache},
        {keys.Comment, &FComment_Cache},
    };
    for (const TInfoField &row : rows)
        if (row.objectEnum >= 0)
            addObjectInfoDict(row.objectEnum, row.objectPointer);
}

bool TCMTableField::formatFieldInfo(const TCMTableFieldInfoKeys &keys, qint32 objectEnum, void *objectPointer,
                                    QString &HandledString) const
{
    if (objectEnum < 0)
        return false;
    if (objectEnum == keys.IsNullable) {
        HandledString = NullabilityText(flagAt(objectPointer));
        return true;
    }
    if (objectEnum == keys.DefaultValueType || objectEnum == keys.DefaultValue) {
        HandledString = DefaultText();
        return true;
    }
    return false;
}

void TCMTableField_MYSQL::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    FIsVirtual_Cache = IsVirtual();
    addFieldInfoDicts(MySqlInfoKeys);
}

bool TCMTableField_MYSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(MySqlInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_MARIADB::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    FIsVirtual_Cache = IsVirtual();
    addFieldInfoDicts(MariaDbInfoKeys);
}

bool TCMTableField_MARIADB::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(MariaDbInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_PGSQL::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    addFieldInfoDicts(PostgresInfoKeys);
}

bool TCMTableField_PGSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(PostgresInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_ORA::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    addFieldInfoDicts(OracleInfoKeys);
}

bool TCMTableField_ORA::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(OracleInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_MSSQL::fetchProperties()
{
    TCMTableField::fetchProperties();
    // Nullability lives in the three-state property: only an explicit No
    // refuses NULL.
    FIsNullable_Cache = IsNullableState() != SQLServerTriStateBoolNo;
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    addFieldInfoDicts(SQLServerInfoKeys);
}

bool TCMTableField_MSSQL::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(SQLServerInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_SQLITE::fetchProperties()
{
    TCMTableField::fetchProperties();
    // Nullability lives in the three-state property: only an explicit No
    // (NOT NULL) refuses NULL.
    FIsNullable_Cache = IsNullableState() != SQLiteTriStateBoolNo;
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    FIsVirtual_Cache = GeneratedType() == FieldGeneratedTypeVirtual_SQLITE;
    addFieldInfoDicts(SQLiteInfoKeys);
}

bool TCMTableField_SQLITE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    // Whether the column is computed and not stored.
    if (objectEnum == SQLiteInfoKeys.IsVirtual) {
        HandledString = flagAt(objectPointer) ? Localization::rsYes : Localization::rsNo;
        return true;
    }
    return formatFieldInfo(SQLiteInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_MONGODB::fetchProperties()
{
    TCMTableField::fetchProperties();
    FMongoIsNullable_Cache = GetBoolProp(5);
    addObjectInfoDict(5, &FMongoIsNullable_Cache);
    addObjectInfoDict(7, &FComment_Cache);
}

bool TCMTableField_MONGODB::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (objectEnum != 5)
        return false;
    HandledString = NullabilityText(flagAt(objectPointer));
    return true;
}

void TCMTableField_SNOWFLAKE::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    FIsVirtual_Cache = IsVirtual();
    addFieldInfoDicts(SnowflakeInfoKeys);
}

bool TCMTableField_SNOWFLAKE::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(SnowflakeInfoKeys, objectEnum, objectPointer, HandledString);
}

void TCMTableField_DAMENG::fetchProperties()
{
    TCMTableField::fetchProperties();
    FFormattedFieldType_Cache = ObtainFormattedFieldType();
    addFieldInfoDicts(DamengInfoKeys);
}

bool TCMTableField_DAMENG::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return formatFieldInfo(DamengInfoKeys, objectEnum, objectPointer, HandledString);
}
