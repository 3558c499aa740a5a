/*
 * Gives one view of a foreign key over several database systems by keeping the core property
 * numbers as data. A per-system constructor binds its row of numbers, CreateForeignKeyView picks
 * the class from the handle's type and attaches the handle, and fetchProperties then fills the
 * caches. Field lists can be read either as one joined text through CoreFacade or element by
 * element.
 */
#include "CMForeignKey.h"

#include "CCZelmora.h"
#include "CMListAccess.h"
#include "CMDetailValues.h"
#include "Localization.h"
#include "KorAbi.h"
#include "libkor.h"

TCMForeignKey::TCMForeignKey() : FObjectTypeString(Localization::rsForeignKey) {}

// The row is filled by position, so its order must follow the struct and not the numbers: in
// CatalogueBindings, Fields is 3 although it comes after ReferencedTable, which is 5.
void TCMForeignKey::bind(const TCMForeignKeyBindings &row)
{
    FNamePropertyIndex = row.Name;
    FOldNamePropertyIndex = row.OldName;
    FDisplayNamePropertyIndex = row.DisplayName;
    FCommentPropertyIndex = row.Comment;
    FReferencedSchemaPropertyIndex = row.ReferencedSchema;
    FReferencedTablePropertyIndex = row.ReferencedTable;
    FFieldsPropertyIndex = row.Fields;
    FReferencedFieldsPropertyIndex = row.ReferencedFields;
    FOnDeletePropertyIndex = row.OnDelete;
    FOnUpdatePropertyIndex = row.OnUpdate;
}

// Translates the fixed numbers used by the header's accessors into the bound ones. For the
// catalogue systems 4 (on delete) becomes 7, while 1 (comment) becomes -1.
qint32 TCMForeignKey::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case 1: return FCommentPropertyIndex;
    case 2: return FReferencedSchemaPropertyIndex;
    case 3: return FReferencedTablePropertyIndex;
    case 4: return FOnDeletePropertyIndex;
    case 5: return FOnUpdatePropertyIndex;
    default: return TCMBase::GetPropertyIndex(index);
    }
}

quint32 TCMForeignKey::FieldCount() { return CMListCount(*this, FFieldsPropertyIndex); }

quint32 TCMForeignKey::ReferencedFieldCount() { return CMListCount(*this, FReferencedFieldsPropertyIndex); }

QString TCMForeignKey::getFieldAtIndex(qint32 index)
{
    // Only the unbound case is caught here; the index is passed on unchecked, so callers should
    // stay below FieldCount.
    return FFieldsPropertyIndex < 0 ? QString() : readString(FFieldsPropertyIndex, index);
}

QString TCMForeignKey::getReferencedFieldAtIndex(qint32 index)
{
    return FReferencedFieldsPropertyIndex < 0 ? QString() : readString(FReferencedFieldsPropertyIndex, index);
}

QString TCMForeignKey::concatenated(qint32 property)
{
    // An unbound list or an absent CoreFacade gives an empty text, which looks the same as a key
    // without fields.
    if (property < 0 || !CoreFacade)
        return QString();
    return CoreFacade->designFormObtainConcatedPropertiesString(FCCHandle, property, ServerVersion());
}

void TCMForeignKey::setConcatenated(qint32 property, const QString &value)
{
    if (property < 0 || !CoreFacade)
        return;
    // The value comes before the property number here, the reverse of what the reading call's
    // order suggests.
    CoreFacade->designFormSetConcatedPropertiesString(FCCHandle, value, property, ServerVersion());
}

void TCMForeignKey::fetchProperties()
{
    TCMBase::fetchProperties();
    FComment_Cache = Comment();
    FFields_Cache = Fields();
    FReferencedSchema_Cache = ReferencedSchema();
    FReferencedTable_Cache = ReferencedTable();
    FReferencedFields_Cache = ReferencedFields();
    FOnDelete_Cache = OnDelete();
    FOnUpdate_Cache = OnUpdate();
}

void TCMForeignKey::getResourceIconInfo(StringObjectList &AInfo) { AddMemberTableLine(*this, AInfo); }

// ---- The systems

namespace {

// The core library numbers a foreign key's properties alike in every system
// whose catalogue it lists; a foreign key there has no comment.
constexpr TCMForeignKeyBindings CatalogueBindings{0, 1, 2, -1, 4, 5, 3, 6, 7, 8};

} // namespace

TCMForeignKey_MYSQL::TCMForeignKey_MYSQL() { bind(CatalogueBindings); }
TCMForeignKey_MARIADB::TCMForeignKey_MARIADB() { bind(CatalogueBindings); }
TCMForeignKey_PGSQL::TCMForeignKey_PGSQL() { bind(CatalogueBindings); }
TCMForeignKey_SQLITE::TCMForeignKey_SQLITE() { bind(CatalogueBindings); }

std::unique_ptr<TCMForeignKey> CreateForeignKeyView(void *handle)
{
    // The nil test comes before the type query, which needs a real handle.
    if (!handle)
        return nullptr;
    std::unique_ptr<TCMForeignKey> key;
    switch (kor::objectGetType(handle)) {
    case libkorInterface::ForeignKey_MYSQL: key = std::make_unique<TCMForeignKey_MYSQL>(); break;
    case libkorInterface::ForeignKey_MARIADB: key = std::make_unique<TCMForeignKey_MARIADB>(); break;
    case libkorInterface::ForeignKey_PGSQL: key = std::make_unique<TCMForeignKey_PGSQL>(); break;
    case libkorInterface::ForeignKey_SQLITE: key = std::make_unique<TCMForeignKey_SQLITE>(); break;
    default: return nullptr;
    }
    // Binding needs no handle, so it is attached after construction. The view's caches are still
    // empty at this point; the caller has to run fetchProperties before using them.
    key->FCCHandle = handle;
    return key;
}
