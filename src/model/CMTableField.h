// TCMTableField: a field (column) of a table, shown under its table in the
// object tree and in the table's field lists: the field's type as the core
// library formats it, its default, nullability and comment, its position in
// the table and whether it belongs to the table's primary key. One class per
// database system binds the shared properties to that system's numbers,
// declares the system's own field properties and writes the field's
// information-pane lines.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QString>

class TCMTable;

// The core property numbers of one system's fields; -1 where it has none.
struct TCMTableFieldBindings {
    qint32 Name, OldName, DisplayName, Type, Length, Decimals, Size, Scale, IsNullable, Comment, DefaultValue,
        DefaultValueType;
};

// The information keys one system shows for its fields; -1 where it shows
// none.
struct TCMTableFieldInfoKeys {
    qint32 FormattedType, IsNullable, DefaultValueType, DefaultValue, IsVirtual, Comment;
};

class TCMTableField : public TCMBase {
public:
    // Position -1, not in the primary key, nullable, no default, nothing
    // bound.
    TCMTableField();

    // ---- Caches, filled by fetchProperties
    // 0-based place of the field in its table's field list; -1 when the
    // table is not registered or does not list the field.
    qint32 FPos_Cache = -1;
    bool FIsPrimaryKey_Cache = false;
    QString FFormattedFieldType_Cache;
    bool FIsNullable_Cache = true;
    libkorInterface::TCMFieldDefaultEnum FDefaultValueType_Cache = libkorInterface::FieldDefaultNone;
    QString FDefaultValue_Cache;
    // A computed column that is not stored.
    bool FIsVirtual_Cache = false;
    QString FComment_Cache;
    const QString &Comment_Cache() const { return FComment_Cache; }

    // ---- Properties (the caller holds a bracket). Class-level indexes 0-7
    // and 8 (the default's kind) go through GetPropertyIndex.
    QString FieldType() { return GetMappedStringProp(0); }
    void setFieldType(const QString &value) { SetMappedStringProp(0, value); }
    qint32 Length() { return GetMappedIntProp(1); }
    void setLength(qint32 value) { SetMappedIntProp(1, value); }
    qint32 Decimals() { return GetMappedIntProp(2); }
    void setDecimals(qint32 value) { SetMappedIntProp(2, value); }
    qint32 Size() { return GetMappedIntProp(3); }
    void setSize(qint32 value) { SetMappedIntProp(3, value); }
    qint32 Scale() { return GetMappedIntProp(4); }
    void setScale(qint32 value) { SetMappedIntProp(4, value); }
    bool IsNullable() { return GetMappedBoolProp(5); }
    void setIsNullable(bool value) { SetMappedBoolProp(5, value); }
    QString Comment() { return GetMappedStringProp(6); }
    void setComment(const QString &value) { SetMappedStringProp(6, value); }
    QString DefaultValue() { return GetMappedStringProp(7); }
    void setDefaultValue(const QString &value) { SetMappedStringProp(7, value); }
    libkorInterface::TCMFieldDefaultEnum DefaultValueType();
    void setDefaultValueType(libkorInterface::TCMFieldDefaultEnum value);
    // Whether the parent table's primary key holds a field of this name
    // (exact case). False when the table is not registered, has no primary
    // key or its key cannot be viewed.
    bool IsPrimaryKey();

    qint32 GetPropertyIndex(qint32 index) const override;

    // The base fetch, the position, the primary-key mark, then nullability,
    // default kind, default and comment. The caller holds a bracket on the
    // field; the table's own bracket and lists are not held meanwhile except
    // the field list's lock for the position search.
    void fetchProperties() override;
    // 308 and "PRIMARY_KEY_64" for a key field, else 173 and "FIELD_64".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    // The UI text "Field".
    QString GetObjectTypeString() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The containers' lines, then the parent table's line (its pane picture
    // and type text, its name) when the table is registered.
    void getResourceIconInfo(StringObjectList &AInfo) override;

protected:
    // The parent's registered wrapper when it is a table; makes none.
    TCMTable *ParentTable() const;
    // The core library's display form of the field's type. The caller holds
    // a bracket.
    QString ObtainFormattedFieldType();
    // "(NULL)", "(Empty String)" or the default itself, by the default's kind.
    QString DefaultText() const;
    // "Yes" for a field that refuses NULL, "No" for one that accepts it.
    static QString NullabilityText(bool isNullable);
    // Sets the name bindings and the field's own from the row.
    void bind(const TCMTableFieldBindings &row);
    // Registers the cache of each key the row shows, in the row's order.
    void addFieldInfoDicts(const TCMTableFieldInfoKeys &keys);
    // The text of the row's nullability and default lines; false for any
    // other key.
    bool formatFieldInfo(const TCMTableFieldInfoKeys &keys, qint32 objectEnum, void *objectPointer,
                         QString &HandledString) const;

    qint32 FTypePropertyIndex = -1;
    qint32 FLengthPropertyIndex = -1;
    qint32 FDecimalsPropertyIndex = -1;
    qint32 FSizePropertyIndex = -1;
    qint32 FScalePropertyIndex = -1;
    qint32 FIsNullablePropertyIndex = -1;
    qint32 FCommentPropertyIndex = -1;
    qint32 FDefaultValuePropertyIndex = -1;
    qint32 FDefaultValueTypePropertyIndex = -1;

private:
    qint32 FindPosition() const;
};

// The systems' field classes. Each binds its numbers in its constructor;
// all but MongoDB also cache the formatted type in their fetch, and each
// registers and formats its information keys.

class TCMTableField_MYSQL : public TCMTableField {
public:
    TCMTableField_MYSQL();
    // The system's own field properties (the caller holds a bracket).
    bool IsUnsigned() { return GetBoolProp(6); }
    void setIsUnsigned(bool value) { SetBoolProp(6, value); }
    bool IsZeroFill() { return GetBoolProp(7); }
    void setIsZeroFill(bool value) { SetBoolProp(7, value); }
    QString SetEnumValues() { return GetStringProp(8); }
    void setSetEnumValues(const QString &value) { SetStringProp(8, value); }
    bool IsBinary() { return GetBoolProp(9); }
    void setIsBinary(bool value) { SetBoolProp(9, value); }
    QString Charset() { return GetStringProp(10); }
    void setCharset(const QString &value) { SetStringProp(10, value); }
    QString Collation() { return GetStringProp(11); }
    void setCollation(const QString &value) { SetStringProp(11, value); }
    bool IsOnUpdateCurrentTimestamp() { return GetBoolProp(15); }
    void setIsOnUpdateCurrentTimestamp(bool value) { SetBoolProp(15, value); }
    bool IsAutoInc() { return GetBoolProp(16); }
    void setIsAutoInc(bool value) { SetBoolProp(16, value); }
    QString ColumnFormat() { return GetStringProp(18); }
    void setColumnFormat(const QString &value) { SetStringProp(18, value); }
    QString Storage() { return GetStringProp(19); }
    void setStorage(const QString &value) { SetStringProp(19, value); }
    bool IsGeneratedAlways() { return GetBoolProp(21); }
    void setIsGeneratedAlways(bool value) { SetBoolProp(21, value); }
    QString VirtualExpr() { return GetStringProp(22); }
    void setVirtualExpr(const QString &value) { SetStringProp(22, value); }
    QString VirtualType() { return GetStringProp(23); }
    void setVirtualType(const QString &value) { SetStringProp(23, value); }
    qint64 SRID() { return GetInt64Prop(25); }
    void setSRID(qint64 value) { SetInt64Prop(25, value); }
    bool IsInvisible() { return GetBoolProp(26); }
    void setIsInvisible(bool value) { SetBoolProp(26, value); }
    bool IsVirtual() { return GetBoolProp(20); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_MARIADB : public TCMTableField {
public:
    TCMTableField_MARIADB();
    // The system's own field properties (the caller holds a bracket).
    bool IsUnsigned() { return GetBoolProp(6); }
    void setIsUnsigned(bool value) { SetBoolProp(6, value); }
    bool IsZeroFill() { return GetBoolProp(7); }
    void setIsZeroFill(bool value) { SetBoolProp(7, value); }
    QString SetEnumValues() { return GetStringProp(8); }
    void setSetEnumValues(const QString &value) { SetStringProp(8, value); }
    QString Charset() { return GetStringProp(9); }
    void setCharset(const QString &value) { SetStringProp(9, value); }
    QString Collation() { return GetStringProp(10); }
    void setCollation(const QString &value) { SetStringProp(10, value); }
    QString Check() { return GetStringProp(11); }
    void setCheck(const QString &value) { SetStringProp(11, value); }
    bool IsOnUpdateCurrentTimestamp() { return GetBoolProp(15); }
    void setIsOnUpdateCurrentTimestamp(bool value) { SetBoolProp(15, value); }
    bool IsAutoInc() { return GetBoolProp(16); }
    void setIsAutoInc(bool value) { SetBoolProp(16, value); }
    QString ColumnFormat() { return GetStringProp(18); }
    void setColumnFormat(const QString &value) { SetStringProp(18, value); }
    bool IsGeneratedAlways() { return GetBoolProp(20); }
    void setIsGeneratedAlways(bool value) { SetBoolProp(20, value); }
    QString VirtualExpr() { return GetStringProp(21); }
    void setVirtualExpr(const QString &value) { SetStringProp(21, value); }
    QString VirtualType() { return GetStringProp(22); }
    void setVirtualType(const QString &value) { SetStringProp(22, value); }
    bool IsSystemVersioningStartColumn() { return GetBoolProp(24); }
    void setIsSystemVersioningStartColumn(bool value) { SetBoolProp(24, value); }
    bool IsSystemVersioningEndColumn() { return GetBoolProp(25); }
    void setIsSystemVersioningEndColumn(bool value) { SetBoolProp(25, value); }
    bool IsInvisible() { return GetBoolProp(26); }
    void setIsInvisible(bool value) { SetBoolProp(26, value); }
    bool IsWithoutSystemVersioning() { return GetBoolProp(27); }
    void setIsWithoutSystemVersioning(bool value) { SetBoolProp(27, value); }
    qint64 SRID() { return GetInt64Prop(28); }
    void setSRID(qint64 value) { SetInt64Prop(28, value); }
    bool IsVirtual() { return GetBoolProp(19); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_PGSQL : public TCMTableField {
public:
    TCMTableField_PGSQL();
    // The system's own field properties (the caller holds a bracket).
    qint64 TypeOID() { return GetInt64Prop(3); }
    void setTypeOID(qint64 value) { SetInt64Prop(3, value); }
    QString FieldObjectType() { return GetStringProp(5); }
    void setFieldObjectType(const QString &value) { SetStringProp(5, value); }
    QString ObjectTypeSchema() { return GetStringProp(6); }
    void setObjectTypeSchema(const QString &value) { SetStringProp(6, value); }
    bool IsDomainType() { return GetBoolProp(7); }
    void setIsDomainType(bool value) { SetBoolProp(7, value); }
    qint32 Dimensions() { return GetIntProp(10); }
    void setDimensions(qint32 value) { SetIntProp(10, value); }
    QString Collation() { return GetStringProp(11); }
    void setCollation(const QString &value) { SetStringProp(11, value); }
    QString CollationSchema() { return GetStringProp(12); }
    void setCollationSchema(const QString &value) { SetStringProp(12, value); }
    libkorInterface::TCMIdentityGeneration_PGSQL IdentityGeneration() { return static_cast<libkorInterface::TCMIdentityGeneration_PGSQL>(GetEnumProp(19)); }
    void setIdentityGeneration(libkorInterface::TCMIdentityGeneration_PGSQL value) { SetEnumProp(19, qint32(value)); }
    libkorInterface::TCMIdentityGeneration_PGSQL IdentityGenerationOld() { return static_cast<libkorInterface::TCMIdentityGeneration_PGSQL>(GetEnumProp(20)); }
    void setIdentityGenerationOld(libkorInterface::TCMIdentityGeneration_PGSQL value) { SetEnumProp(20, qint32(value)); }
    qint64 IdentityStart() { return GetInt64Prop(21); }
    void setIdentityStart(qint64 value) { SetInt64Prop(21, value); }
    qint64 IdentityIncrement() { return GetInt64Prop(22); }
    void setIdentityIncrement(qint64 value) { SetInt64Prop(22, value); }
    qint64 IdentityMinimum() { return GetInt64Prop(23); }
    void setIdentityMinimum(qint64 value) { SetInt64Prop(23, value); }
    bool HasNoIdentityMinValue() { return GetBoolProp(24); }
    void setHasNoIdentityMinValue(bool value) { SetBoolProp(24, value); }
    qint64 IdentityMaximum() { return GetInt64Prop(25); }
    void setIdentityMaximum(qint64 value) { SetInt64Prop(25, value); }
    bool HasNoIdentityMaxValue() { return GetBoolProp(26); }
    void setHasNoIdentityMaxValue(bool value) { SetBoolProp(26, value); }
    bool IsIdentityCycle() { return GetBoolProp(27); }
    void setIsIdentityCycle(bool value) { SetBoolProp(27, value); }
    qint64 IdentityCache() { return GetInt64Prop(29); }
    void setIdentityCache(qint64 value) { SetInt64Prop(29, value); }
    QString GeneratedExpression() { return GetStringProp(33); }
    void setGeneratedExpression(const QString &value) { SetStringProp(33, value); }
    QString GeographyType() { return GetStringProp(34); }
    void setGeographyType(const QString &value) { SetStringProp(34, value); }
    qint64 GeographySRID() { return GetInt64Prop(35); }
    void setGeographySRID(qint64 value) { SetInt64Prop(35, value); }
    QString GeometryType() { return GetStringProp(36); }
    void setGeometryType(const QString &value) { SetStringProp(36, value); }
    qint64 GeometrySRID() { return GetInt64Prop(37); }
    void setGeometrySRID(qint64 value) { SetInt64Prop(37, value); }
    bool IsUnsigned() { return GetBoolProp(38); }
    void setIsUnsigned(bool value) { SetBoolProp(38, value); }
    bool IsAutoInc() { return GetBoolProp(39); }
    void setIsAutoInc(bool value) { SetBoolProp(39, value); }
    QString Charset() { return GetStringProp(41); }
    void setCharset(const QString &value) { SetStringProp(41, value); }
    // The field's foreign-data-wrapper options (key-value pairs), list 18.
    qint32 ForeignOptionsCount() { return GetListCountProp(18); }
    void *GetForeignOption(qint32 Index) { return readObject(18, Index); }
    // Appends a new key-value pair; its handle. Needs a read-write bracket.
    void *addForeignOption() { return insertNewObject(18, libkorInterface::KeyValuePair, -1); }
    void removeForeignOptionAtIndex(qint32 index) { removeObjectAtIndex(18, index, true); }
    void removeAllForeignOptions() { removeAllObjects(18, true); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_ORA : public TCMTableField {
public:
    TCMTableField_ORA();
    // The system's own field properties (the caller holds a bracket).
    QString Unit() { return GetStringProp(10); }
    void setUnit(const QString &value) { SetStringProp(10, value); }
    qint32 YearPrecision() { return GetIntProp(11); }
    void setYearPrecision(qint32 value) { SetIntProp(11, value); }
    qint32 DayPrecision() { return GetIntProp(12); }
    void setDayPrecision(qint32 value) { SetIntProp(12, value); }
    qint32 FractionalSecondsPrecision() { return GetIntProp(13); }
    void setFractionalSecondsPrecision(qint32 value) { SetIntProp(13, value); }
    QString Schema() { return GetStringProp(14); }
    void setSchema(const QString &value) { SetStringProp(14, value); }
    QString UserDefinedType() { return GetStringProp(15); }
    void setUserDefinedType(const QString &value) { SetStringProp(15, value); }
    libkorInterface::TCMOracleTriStateBool IsInvisible() { return static_cast<libkorInterface::TCMOracleTriStateBool>(GetEnumProp(16)); }
    void setIsInvisible(libkorInterface::TCMOracleTriStateBool value) { SetEnumProp(16, qint32(value)); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_MSSQL : public TCMTableField {
public:
    TCMTableField_MSSQL();
    // The system's own field properties (the caller holds a bracket).
    QString ComputedBaseType() { return GetStringProp(8); }
    void setComputedBaseType(const QString &value) { SetStringProp(8, value); }
    QString ComputedExpression() { return GetStringProp(9); }
    void setComputedExpression(const QString &value) { SetStringProp(9, value); }
    bool IsDefaultConstraint() { return GetBoolProp(10); }
    void setIsDefaultConstraint(bool value) { SetBoolProp(10, value); }
    QString DefaultConstraint() { return GetStringProp(11); }
    void setDefaultConstraint(const QString &value) { SetStringProp(11, value); }
    QString Schema() { return GetStringProp(14); }
    void setSchema(const QString &value) { SetStringProp(14, value); }
    QString UserDefinedType() { return GetStringProp(15); }
    void setUserDefinedType(const QString &value) { SetStringProp(15, value); }
    QString Collate() { return GetStringProp(16); }
    void setCollate(const QString &value) { SetStringProp(16, value); }
    bool IsWithValues() { return GetBoolProp(17); }
    void setIsWithValues(bool value) { SetBoolProp(17, value); }
    bool IsIdentity() { return GetBoolProp(18); }
    void setIsIdentity(bool value) { SetBoolProp(18, value); }
    bool IsFilestream() { return GetBoolProp(19); }
    void setIsFilestream(bool value) { SetBoolProp(19, value); }
    bool IsColumnSet() { return GetBoolProp(20); }
    void setIsColumnSet(bool value) { SetBoolProp(20, value); }
    bool IsPersisted() { return GetBoolProp(21); }
    void setIsPersisted(bool value) { SetBoolProp(21, value); }
    bool IsSparse() { return GetBoolProp(22); }
    void setIsSparse(bool value) { SetBoolProp(22, value); }
    bool IsRowGUIDColumn() { return GetBoolProp(23); }
    void setIsRowGUIDColumn(bool value) { SetBoolProp(23, value); }
    qint32 IdentitySeed() { return GetIntProp(25); }
    void setIdentitySeed(qint32 value) { SetIntProp(25, value); }
    qint32 IdentityIncrement() { return GetIntProp(26); }
    void setIdentityIncrement(qint32 value) { SetIntProp(26, value); }
    bool IdentityIsNotForReplication() { return GetBoolProp(27); }
    void setIdentityIsNotForReplication(bool value) { SetBoolProp(27, value); }
    // Three states on property 6; the Boolean nullability stays unbound.
    libkorInterface::TCMSQLServerTriStateBool IsNullableState()
    {
        return static_cast<libkorInterface::TCMSQLServerTriStateBool>(GetEnumProp(6));
    }
    void setIsNullableState(libkorInterface::TCMSQLServerTriStateBool value) { SetEnumProp(6, qint32(value)); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_SQLITE : public TCMTableField {
public:
    TCMTableField_SQLITE();
    // Three states on property 6 (No for NOT NULL); the Boolean nullability
    // stays unbound.
    libkorInterface::TCMSQLiteTriStateBool IsNullableState()
    {
        return static_cast<libkorInterface::TCMSQLiteTriStateBool>(GetEnumProp(6));
    }
    void setIsNullableState(libkorInterface::TCMSQLiteTriStateBool value) { SetEnumProp(6, qint32(value)); }
    QString Collate() { return GetStringProp(9); }
    void setCollate(const QString &value) { SetStringProp(9, value); }
    libkorInterface::TCMIndexOnConflict_SQLITE NotNullOnConflict()
    {
        return static_cast<libkorInterface::TCMIndexOnConflict_SQLITE>(GetEnumProp(10));
    }
    void setNotNullOnConflict(libkorInterface::TCMIndexOnConflict_SQLITE value) { SetEnumProp(10, qint32(value)); }
    bool IsAutoIncrement() { return GetBoolProp(11); }
    void setIsAutoIncrement(bool value) { SetBoolProp(11, value); }
    libkorInterface::TCMFieldGeneratedType_SQLITE GeneratedType()
    {
        return static_cast<libkorInterface::TCMFieldGeneratedType_SQLITE>(GetEnumProp(12));
    }
    void setGeneratedType(libkorInterface::TCMFieldGeneratedType_SQLITE value) { SetEnumProp(12, qint32(value)); }
    QString GeneratedAlwaysAsValue() { return GetStringProp(13); }
    void setGeneratedAlwaysAsValue(const QString &value) { SetStringProp(13, value); }

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_MONGODB : public TCMTableField {
public:
    TCMTableField_MONGODB();
    // The system's own field properties (the caller holds a bracket).
    void *UserDefinedType() { return GetObjectProp(4); }
    void setUserDefinedType(void *value) { SetObjectProp(4, value); }
    bool IsArray() { return GetBoolProp(6); }
    void setIsArray(bool value) { SetBoolProp(6, value); }
    QString EnumValues() { return GetStringProp(8); }
    void setEnumValues(const QString &value) { SetStringProp(8, value); }
    bool ExclusiveMaximum() { return GetBoolProp(9); }
    void setExclusiveMaximum(bool value) { SetBoolProp(9, value); }
    bool ExclusiveMinimum() { return GetBoolProp(10); }
    void setExclusiveMinimum(bool value) { SetBoolProp(10, value); }
    QString Maximum() { return GetStringProp(11); }
    void setMaximum(const QString &value) { SetStringProp(11, value); }
    QString Minimum() { return GetStringProp(12); }
    void setMinimum(const QString &value) { SetStringProp(12, value); }
    QString Pattern() { return GetStringProp(13); }
    void setPattern(const QString &value) { SetStringProp(13, value); }
    QString MaxLength() { return GetStringProp(14); }
    void setMaxLength(const QString &value) { SetStringProp(14, value); }
    QString MinLength() { return GetStringProp(15); }
    void setMinLength(const QString &value) { SetStringProp(15, value); }
    QString MaxProperties() { return GetStringProp(16); }
    void setMaxProperties(const QString &value) { SetStringProp(16, value); }
    QString MinProperties() { return GetStringProp(17); }
    void setMinProperties(const QString &value) { SetStringProp(17, value); }
    bool UniqueItems() { return GetBoolProp(18); }
    void setUniqueItems(bool value) { SetBoolProp(18, value); }
    QString MaxItems() { return GetStringProp(19); }
    void setMaxItems(const QString &value) { SetStringProp(19, value); }
    QString MinItems() { return GetStringProp(20); }
    void setMinItems(const QString &value) { SetStringProp(20, value); }
    qint32 Level() { return GetIntProp(21); }
    void setLevel(qint32 value) { SetIntProp(21, value); }
    bool IsExpanded() { return GetBoolProp(22); }
    void setIsExpanded(bool value) { SetBoolProp(22, value); }
    void *ParentField() { return GetObjectProp(23); }
    void setParentField(void *value) { SetObjectProp(23, value); }
    void *UserDefinedTypeParentField() { return GetObjectProp(24); }
    void setUserDefinedTypeParentField(void *value) { SetObjectProp(24, value); }
    // Its own nullability cache, read from property 5; true until fetched.
    bool FMongoIsNullable_Cache = true;
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_ODBC : public TCMTableField {
public:
    TCMTableField_ODBC();
    // The system's own field properties (the caller holds a bracket).
    qint32 Radix() { return GetIntProp(7); }
    void setRadix(qint32 value) { SetIntProp(7, value); }
    qint32 Position() { return GetIntProp(12); }
    void setPosition(qint32 value) { SetIntProp(12, value); }
    // Class-level index 100: the type's name.
    QString FieldTypeName() { return GetMappedStringProp(100); }
    void setFieldTypeName(const QString &value) { SetMappedStringProp(100, value); }
    qint32 GetPropertyIndex(qint32 index) const override;

protected:
    qint32 FTypeNamePropertyIndex = -1;
};

class TCMTableField_SNOWFLAKE : public TCMTableField_ODBC {
public:
    TCMTableField_SNOWFLAKE();
    // The system's own field properties (the caller holds a bracket).
    QString VirtualExpr() { return GetStringProp(11); }
    void setVirtualExpr(const QString &value) { SetStringProp(11, value); }
    QString Collate() { return GetStringProp(12); }
    void setCollate(const QString &value) { SetStringProp(12, value); }
    bool IsIdentity() { return GetBoolProp(13); }
    void setIsIdentity(bool value) { SetBoolProp(13, value); }
    qint32 IdentityStart() { return GetIntProp(14); }
    void setIdentityStart(qint32 value) { SetIntProp(14, value); }
    qint32 IdentityIncrement() { return GetIntProp(15); }
    void setIdentityIncrement(qint32 value) { SetIntProp(15, value); }
    libkorInterface::TCMTableFieldIdentityOrder_SNOWFLAKE IdentityOrder() { return static_cast<libkorInterface::TCMTableFieldIdentityOrder_SNOWFLAKE>(GetEnumProp(16)); }
    void setIdentityOrder(libkorInterface::TCMTableFieldIdentityOrder_SNOWFLAKE value) { SetEnumProp(16, qint32(value)); }
    bool IsVirtual() { return GetBoolProp(10); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};

class TCMTableField_DAMENG : public TCMTableField {
public:
    TCMTableField_DAMENG();
    // The system's own field properties (the caller holds a bracket).
    QString Unit() { return GetStringProp(10); }
    void setUnit(const QString &value) { SetStringProp(10, value); }
    qint32 LeadingPrecision() { return GetIntProp(11); }
    void setLeadingPrecision(qint32 value) { SetIntProp(11, value); }
    qint32 FractionalSecondsPrecision() { return GetIntProp(12); }
    void setFractionalSecondsPrecision(qint32 value) { SetIntProp(12, value); }
    QString Schema() { return GetStringProp(13); }
    void setSchema(const QString &value) { SetStringProp(13, value); }
    QString UserDefinedType() { return GetStringProp(14); }
    void setUserDefinedType(const QString &value) { SetStringProp(14, value); }
    bool IsIdentity() { return GetBoolProp(15); }
    void setIsIdentity(bool value) { SetBoolProp(15, value); }
    qint32 IdentityCurrent() { return GetIntProp(16); }
    void setIdentityCurrent(qint32 value) { SetIntProp(16, value); }
    qint32 IdentitySeed() { return GetIntProp(17); }
    void setIdentitySeed(qint32 value) { SetIntProp(17, value); }
    qint32 IdentityIncrement() { return GetIntProp(18); }
    void setIdentityIncrement(qint32 value) { SetIntProp(18, value); }
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
};
