// TCMForeignKey: a foreign key of a table: the key's own fields, the schema,
// table and fields it references, its delete and update actions and its
// comment. Element i of the key's fields references element i of the
// referenced fields; a caller that pairs them walks the smaller count.
//
// The base class binds nothing, so every property reads empty and every
// count 0 without a core-library call. The per-system classes below bind
// the numbers of the systems whose catalogue the core library lists.
#pragma once

#include "CMBase.h"

#include <memory>

#include <QString>

// The core property numbers of one system's foreign keys; -1 where it has
// none.
struct TCMForeignKeyBindings {
    qint32 Name, OldName, DisplayName;
    qint32 Comment, ReferencedSchema, ReferencedTable, Fields, ReferencedFields, OnDelete, OnUpdate;
};

class TCMForeignKey : public TCMBase {
public:
    // Caches empty, the UI text "Foreign Key" as type text, nothing bound.
    TCMForeignKey();

    // ---- Caches, filled by fetchProperties
    QString FFields_Cache;
    QString FReferencedSchema_Cache;
    QString FReferencedTable_Cache;
    QString FReferencedFields_Cache;
    QString FOnDelete_Cache;
    QString FOnUpdate_Cache;
    QString FComment_Cache;

    // ---- Properties (the caller holds a bracket)
    QString Comment() { return GetMappedStringProp(1); }
    void setComment(const QString &value) { SetMappedStringProp(1, value); }
    QString ReferencedSchema() { return GetMappedStringProp(2); }
    void setReferencedSchema(const QString &value) { SetMappedStringProp(2, value); }
    QString ReferencedTable() { return GetMappedStringProp(3); }
    void setReferencedTable(const QString &value) { SetMappedStringProp(3, value); }
    QString OnDelete() { return GetMappedStringProp(4); }
    void setOnDelete(const QString &value) { SetMappedStringProp(4, value); }
    QString OnUpdate() { return GetMappedStringProp(5); }
    void setOnUpdate(const QString &value) { SetMappedStringProp(5, value); }
    // The whole field lists as one text in the core library's own form.
    QString Fields() { return concatenated(FFieldsPropertyIndex); }
    void setFields(const QString &value) { setConcatenated(FFieldsPropertyIndex, value); }
    QString ReferencedFields() { return concatenated(FReferencedFieldsPropertyIndex); }
    void setReferencedFields(const QString &value) { setConcatenated(FReferencedFieldsPropertyIndex, value); }
    quint32 FieldCount();
    quint32 ReferencedFieldCount();
    // The field at an element index; empty while the list is unbound.
    QString getFieldAtIndex(qint32 index);
    QString getReferencedFieldAtIndex(qint32 index);

    // 1 comment, 2 referenced schema, 3 referenced table, 4 on delete, 5 on
    // update.
    qint32 GetPropertyIndex(qint32 index) const override;
    void fetchProperties() override;
    qint32 GetImageIndex() override { return 204; }
    QString GetImage64Str() override { return QStringLiteral("FOREIGN_KEY_64"); }
    QString GetObjectTypeString() override { return FObjectTypeString; }
    // The container lines, then the line of the key's table.
    void getResourceIconInfo(StringObjectList &AInfo) override;

protected:
    void bind(const TCMForeignKeyBindings &row);

    QString FObjectTypeString;
    qint32 FCommentPropertyIndex = -1;
    qint32 FReferencedSchemaPropertyIndex = -1;
    qint32 FReferencedTablePropertyIndex = -1;
    qint32 FFieldsPropertyIndex = -1;
    qint32 FReferencedFieldsPropertyIndex = -1;
    qint32 FOnDeletePropertyIndex = -1;
    qint32 FOnUpdatePropertyIndex = -1;

private:
    QString concatenated(qint32 property);
    void setConcatenated(qint32 property, const QString &value);
};

// ---- The systems whose catalogue lists foreign keys: their bindings.

class TCMForeignKey_MYSQL : public TCMForeignKey {
public:
    TCMForeignKey_MYSQL();
};

class TCMForeignKey_MARIADB : public TCMForeignKey {
public:
    TCMForeignKey_MARIADB();
};

class TCMForeignKey_PGSQL : public TCMForeignKey {
public:
    TCMForeignKey_PGSQL();
};

class TCMForeignKey_SQLITE : public TCMForeignKey {
public:
    TCMForeignKey_SQLITE();
};

// A fresh view over a foreign key's handle, owned by the caller and never
// registered (the object lists show no foreign keys); nothing for a nil
// handle or a system whose keys have no view.
std::unique_ptr<TCMForeignKey> CreateForeignKeyView(void *handle);
