#include "CMObject.h"

#include "CCMarshal.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CMPropertyAccess.h"
#include "KorAbi.h"
#include "StringListTarget.h"
#include "libkor.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <limits>
#include <typeindex>
#include <unordered_map>

namespace {

// The stored offset of a key registered without a field.
constexpr qint64 NoFieldMarker = std::numeric_limits<qint64>::min();

using TClassInfoDict = std::unordered_map<qint32, qint64>;

// Info key -> field offset, per class; one lock for all.
struct TInfoDictionaries {
    QMutex lock;
    std::unordered_map<std::type_index, TClassInfoDict> byClass;
};

TInfoDictionaries &InfoDictionaries()
{
    static TInfoDictionaries dictionaries;
    return dictionaries;
}

// The class's dictionary, made on first use. The caller holds the lock.
TClassInfoDict &ObtainClassInfoDict(const std::type_info &cls)
{
    return InfoDictionaries().byClass[std::type_index(cls)];
}

// The class's dictionary, or nil. The caller holds the lock.
const TClassInfoDict *GetClassInfoDict(const std::type_info &cls)
{
    const auto &byClass = InfoDictionaries().byClass;
    const auto found = byClass.find(std::type_index(cls));
    return found == byClass.end() ? nullptr : &found->second;
}

void *CoreContext() { return CoreFacade ? CoreFacade->FCCHandle : nullptr; }

ZBool ToZBool(bool value) { return value ? 1 : 0; }

} // namespace

TCMNodeObject::~TCMNodeObject() = default;

// ---- TCMObject ----------------------------------------------------------------------

TCMObject::TCMObject() = default;

TCMObject::~TCMObject() = default;

libkorInterface::TCMObjectType TCMObject::GetObjectType() const
{
    return static_cast<libkorInterface::TCMObjectType>(kor::objectGetType(FCCHandle));
}

libkorInterface::TCCConnType TCMObject::GetConnType() const
{
    return static_cast<libkorInterface::TCCConnType>(kor::objectGetConnType(FCCHandle));
}

qint32 TCMObject::GetPropertyIndex(qint32 /*index*/) const { return -1; }

template <class Begin> void TCMObject::beginAccessWith(Begin begin)
{
    FCriticalSection.lock();
    ++FAccessDepth;
    if (!FCSAccessorHandle && FCCHandle && CoreFacade)
        FCSAccessorHandle = (CoreFacade->*begin)(FCCHandle);
}

void TCMObject::beginReadAccess() { beginAccessWith(&TCCZelmora::beginReadAccess); }

void TCMObject::beginReadWriteAccess() { beginAccessWith(&TCCZelmora::beginReadWriteAccess); }

void TCMObject::beginUnsafeAccess() { beginAccessWith(&TCCZelmora::beginUnsafeAccess); }

void TCMObject::endAccess()
{
    // The outermost bracket hands the accessor back, so that an inner
    // bracket's end never leaves the outer one without it.
    if (--FAccessDepth == 0 && FCSAccessorHandle) {
        if (CoreFacade)
            CoreFacade->endAccess(FCSAccessorHandle);
        FCSAccessorHandle = nullptr;
    }
    FCriticalSection.unlock();
}

void TCMObject::fetchProperties() {}

bool TCMObject::formatToStringHandle(qint32, void *, QString &) { return false; }

bool TCMObject::stringListHandle(qint32, void *, StringObjectList *&) { return false; }

bool TCMObject::SubObjectPropertyHandle(qint32, qint32, QString &) { return false; }

void TCMObject::addObjectInfoDict(qint32 objectEnum, void *objectPointer)
{
    // In a constructor this is the class being constructed.
    const std::type_info &cls = typeid(*this);
    TInfoDictionaries &dictionaries = InfoDictionaries();
    QMutexLocker locker(&dictionaries.lock);
    if (std::find(FInfoClasses.begin(), FInfoClasses.end(), &cls) == FInfoClasses.end())
        FInfoClasses.push_back(&cls);
    const qint64 offset =
        objectPointer ? qint64(static_cast<char *>(objectPointer) - reinterpret_cast<char *>(this)) : NoFieldMarker;
    ObtainClassInfoDict(cls).try_emplace(objectEnum, offset);
}

void TCMObject::addObjectInfoDicts(std::initializer_list<TInfoField> fields)
{
    for (const TInfoField &row : fields)
        addObjectInfoDict(row.objectEnum, row.objectPointer);
}

void TCMObject::addObjectCustomInfoDict(qint32 objectEnum, void *objectPointer, QHash<qint32, void *> &List)
{
    List.insert(objectEnum, objectPointer);
}

bool TCMObject::FindObjectInfoField(qint32 objectEnum, void *&field) const
{
    TInfoDictionaries &dictionaries = InfoDictionaries();
    QMutexLocker locker(&dictionaries.lock);
    std::vector<const std::type_info *> classes = FInfoClasses;
    const std::type_info &own = typeid(*this);
    if (std::find(classes.begin(), classes.end(), &own) == classes.end())
        classes.push_back(&own);
    for (const std::type_info *cls : classes) {
        const TClassInfoDict *dict = GetClassInfoDict(*cls);
        if (!dict)
            continue;
        const auto found = dict->find(objectEnum);
        if (found == dict->end())
            continue;
        field = found->second == NoFieldMarker
                    ? nullptr
                    : const_cast<char *>(reinterpret_cast<const char *>(this)) + found->second;
        return true;
    }
    return false;
}

void TCMObject::ObtainObjectInfo(StringObjectList &objectDisplayName, QList<qint32> &objectIndex,
                                 QList<qint32> &subObjectidentifer, QList<qint32> &objectVarType)
{
    if (CoreFacade)
        CoreFacade->obtainObjectInfo(FCCHandle, objectDisplayName, objectIndex, subObjectidentifer, objectVarType);
}

void TCMObject::getObjectInfoGeneral(StringObjectList &AInfo)
{
    StringObjectList captions;
    QList<qint32> keys;
    QList<qint32> subObjects;
    QList<qint32> valueTypes;
    ObtainObjectInfo(captions, keys, subObjects, valueTypes);
    const qsizetype rows = std::min({captions.Count(), keys.size(), subObjects.size(), valueTypes.size()});
    for (qsizetype i = 0; i < rows; ++i) {
        const QString &caption = captions.Strings(i);
        const qint32 key = keys.at(i);
        const qint32 subObject = subObjects.at(i);
        QString line;
        bool handled = false;
        void *field = nullptr;
        if (subObject != -1) {
            handled = SubObjectPropertyHandle(key, subObject, line);
        } else if (FindObjectInfoField(key, field)) {
            handled = formatToStringHandle(key, field, line);
            StringObjectList *list = nullptr;
            const bool listed = stringListHandle(key, field, list);
            if (listed)
                AInfo.AddObject(caption, list);
            if (!handled && !listed && field) {
                switch (valueTypes.at(i)) {
                case 1:
                    AddObjectInfoLine(AInfo, caption, *static_cast<const quint8 *>(field) != 0, nullptr);
                    break;
                case 2:
                case 15:
                case 24:
                case 28:
                    AddObjectInfoLine(AInfo, caption, *static_cast<const QString *>(field), nullptr);
                    break;
                case 3:
                    AddObjectInfoLine(AInfo, caption, *static_cast<const qint32 *>(field), nullptr);
                    break;
                case 4:
                case 8:
                    AddObjectInfoLine(AInfo, caption, *static_cast<const qint64 *>(field), nullptr);
                    break;
                default:
                    break;
                }
            }
        }
        if (handled)
            AddObjectInfoLine(AInfo, caption, line, nullptr);
    }
}

// ---- Reads ----------------------------------------------------------------------------

// ---- Reads and writes by accessor, shared with the form records

namespace cmaccess {

bool readBool(void *accessor, qint32 propertyEnum, qint32 index)
{
    return propertyEnum >= 0 && kor::objectReadBool(accessor, propertyEnum, index) != 0;
}

QString readString(void *accessor, qint32 propertyEnum, qint32 index)
{
    if (propertyEnum < 0)
        return {};
    return ccmarshal::text(kor::objectReadString, accessor, propertyEnum, index, ccmarshal::result);
}

qint32 readInt(void *accessor, qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadInt(accessor, propertyEnum, index);
}

qint64 readInt64(void *accessor, qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadInt64(accessor, propertyEnum, index);
}

quint64 readUInt64(void *accessor, qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadUInt64(accessor, propertyEnum, index);
}

void *readObject(void *accessor, qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? nullptr : kor::objectReadObject(accessor, propertyEnum, index);
}

void *readVariantRef(void *accessor, qint32 propertyEnum)
{
    return propertyEnum < 0 ? nullptr : kor::objectReadVariantRef(accessor, propertyEnum);
}

qint32 readListCount(void *accessor, qint32 propertyEnum)
{
    return propertyEnum < 0 ? 0 : kor::objectReadListCount(accessor, propertyEnum);
}

QStringList readStringList(void *accessor, qint32 propertyEnum)
{
    QStringList list;
    const qint32 count = readListCount(accessor, propertyEnum);
    for (qint32 i = 0; i < count; ++i)
        list.append(readString(accessor, propertyEnum, i));
    return list;
}

void writeBool(void *accessor, qint32 propertyEnum, bool value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteBool(accessor, propertyEnum, ToZBool(value), index);
}

void writeString(void *accessor, qint32 propertyEnum, const QString &value, qint32 index)
{
    if (propertyEnum >= 0)
        ccmarshal::call(kor::objectWriteString, accessor, propertyEnum, ccmarshal::TextIn(value), index);
}

void writeInt(void *accessor, qint32 propertyEnum, qint32 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteInt(accessor, propertyEnum, value, index);
}

void writeInt64(void *accessor, qint32 propertyEnum, qint64 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteInt64(accessor, propertyEnum, value, index);
}

void writeObject(void *accessor, qint32 propertyEnum, void *value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteObject(accessor, propertyEnum, value, index);
}

} // namespace cmaccess

bool TCMObject::readBool(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readBool(FCSAccessorHandle, propertyEnum, index);
}

QString TCMObject::readString(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readString(FCSAccessorHandle, propertyEnum, index);
}

quint8 TCMObject::readUInt8(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadUInt8(FCSAccessorHandle, propertyEnum, index);
}

qint32 TCMObject::readInt(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readInt(FCSAccessorHandle, propertyEnum, index);
}

quint32 TCMObject::readUInt(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadUInt(FCSAccessorHandle, propertyEnum, index);
}

qint64 TCMObject::readInt64(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readInt64(FCSAccessorHandle, propertyEnum, index);
}

quint64 TCMObject::readUInt64(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readUInt64(FCSAccessorHandle, propertyEnum, index);
}

double TCMObject::readDouble(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0.0 : kor::objectReadDouble(FCSAccessorHandle, propertyEnum, index);
}

void *TCMObject::readObject(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readObject(FCSAccessorHandle, propertyEnum, index);
}

void *TCMObject::readVariantRef(qint32 propertyEnum)
{
    return cmaccess::readVariantRef(FCSAccessorHandle, propertyEnum);
}

void *TCMObject::readInterface(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? nullptr : kor::objectReadInterface(FCSAccessorHandle, propertyEnum, index);
}

qint32 TCMObject::readListCount(qint32 propertyEnum)
{
    return cmaccess::readListCount(FCSAccessorHandle, propertyEnum);
}

// ---- Writes -----------------------------------------------------------------------------

void TCMObject::writeBool(qint32 propertyEnum, bool value, qint32 index)
{
    cmaccess::writeBool(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeString(qint32 propertyEnum, const QString &value, qint32 index)
{
    cmaccess::writeString(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeEncryptedString(qint32 propertyEnum, const QString &value, qint32 index)
{
    if (propertyEnum >= 0)
        ccmarshal::call(kor::objectWriteEncryptedString, CoreContext(), FCSAccessorHandle, propertyEnum,
                        ccmarshal::TextIn(value), index);
}

void TCMObject::writeUInt8(qint32 propertyEnum, quint8 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteUInt8(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeInt(qint32 propertyEnum, qint32 value, qint32 index)
{
    cmaccess::writeInt(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeUInt(qint32 propertyEnum, quint32 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteUInt(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeInt64(qint32 propertyEnum, qint64 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteInt64(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeUInt64(qint32 propertyEnum, quint64 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteUInt64(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeDouble(qint32 propertyEnum, double value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteDouble(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeObject(qint32 propertyEnum, void *value, qint32 index)
{
    cmaccess::writeObject(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::writeVariantRef(qint32 propertyEnum, void *value)
{
    if (propertyEnum >= 0)
        kor::objectWriteVariantRef(FCSAccessorHandle, propertyEnum, value);
}

// ---- Lists -------------------------------------------------------------------------------

void TCMObject::insertInt(qint32 propertyEnum, qint32 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectInsertInt(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::insertString(qint32 propertyEnum, const QString &value, qint32 index)
{
    if (propertyEnum >= 0)
        ccmarshal::call(kor::objectInsertString, FCSAccessorHandle, propertyEnum, ccmarshal::TextIn(value), index);
}

void *TCMObject::insertNewObject(qint32 propertyEnum, qint32 objectTypeEnum, qint32 index)
{
    if (propertyEnum < 0)
        return nullptr;
    return kor::objectInsertNewObject(CoreContext(), FCSAccessorHandle, propertyEnum,
                                      static_cast<std::uint32_t>(objectTypeEnum), index);
}

void TCMObject::insertObject(qint32 propertyEnum, void *value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectInsertObject(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMObject::removeInt(qint32 propertyEnum, qint32 value)
{
    if (propertyEnum >= 0)
        kor::objectRemoveInt(FCSAccessorHandle, propertyEnum, value);
}

void TCMObject::removeString(qint32 propertyEnum, const QString &value)
{
    if (propertyEnum >= 0)
        ccmarshal::call(kor::objectRemoveString, FCSAccessorHandle, propertyEnum, ccmarshal::TextIn(value));
}

void TCMObject::removeObject(qint32 propertyEnum, void *value, bool useGarbage)
{
    if (propertyEnum >= 0)
        kor::objectRemoveObject(CoreContext(), FCSAccessorHandle, propertyEnum, value, ToZBool(useGarbage));
}

void TCMObject::removeObjectAtIndex(qint32 propertyEnum, qint32 index, bool useGarbage)
{
    if (propertyEnum >= 0)
        kor::objectRemoveObjectAtIndex(CoreContext(), FCSAccessorHandle, propertyEnum, index, ToZBool(useGarbage));
}

void TCMObject::removeAllObjects(qint32 propertyEnum, bool useGarbage)
{
    if (propertyEnum >= 0)
        kor::objectRemoveAllObjects(CoreContext(), FCSAccessorHandle, propertyEnum, ToZBool(useGarbage));
}

void TCMObject::removeStringAtIndex(qint32 propertyEnum, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectRemoveStringAtIndex(FCSAccessorHandle, propertyEnum, index);
}

void TCMObject::removeIntAtIndex(qint32 propertyEnum, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectRemoveIntAtIndex(FCSAccessorHandle, propertyEnum, index);
}

void TCMObject::removeDoubleAtIndex(qint32 propertyEnum, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectRemoveDoubleAtIndex(FCSAccessorHandle, propertyEnum, index);
}

void TCMObject::removeAllInts(qint32 propertyEnum)
{
    if (propertyEnum >= 0)
        kor::objectRemoveAllInts(FCSAccessorHandle, propertyEnum);
}

void TCMObject::removeAllDoubles(qint32 propertyEnum)
{
    if (propertyEnum >= 0)
        kor::objectRemoveAllDoubles(FCSAccessorHandle, propertyEnum);
}

void TCMObject::removeAllStrings(qint32 propertyEnum)
{
    if (propertyEnum >= 0)
        kor::objectRemoveAllStrings(FCSAccessorHandle, propertyEnum);
}

void TCMObject::reorderString(qint32 propertyEnum, qint32 itemIndex, qint32 newIndex)
{
    if (propertyEnum >= 0)
        kor::objectReorderString(FCSAccessorHandle, propertyEnum, itemIndex, newIndex);
}

void TCMObject::reorderObject(qint32 propertyEnum, qint32 itemIndex, qint32 newIndex)
{
    if (propertyEnum >= 0)
        kor::objectReorderObject(FCSAccessorHandle, propertyEnum, itemIndex, newIndex);
}

// ---- Typed accessors ----------------------------------------------------------------------

qint32 TCMObject::GetIntProp(qint32 index) { return readInt(index, -1); }
void TCMObject::SetIntProp(qint32 index, qint32 value) { writeInt(index, value, -1); }
bool TCMObject::GetBoolProp(qint32 index) { return readBool(index, -1); }
void TCMObject::SetBoolProp(qint32 index, bool value) { writeBool(index, value, -1); }
QString TCMObject::GetStringProp(qint32 index) { return readString(index, -1); }
void TCMObject::SetStringProp(qint32 index, const QString &value) { writeString(index, value, -1); }
quint32 TCMObject::GetUIntProp(qint32 index) { return readUInt(index, -1); }
void TCMObject::SetUIntProp(qint32 index, quint32 value) { writeUInt(index, value, -1); }
qint64 TCMObject::GetInt64Prop(qint32 index) { return readInt64(index, -1); }
void TCMObject::SetInt64Prop(qint32 index, qint64 value) { writeInt64(index, value, -1); }
quint64 TCMObject::GetUInt64Prop(qint32 index) { return readUInt64(index, -1); }
void TCMObject::SetUInt64Prop(qint32 index, quint64 value) { writeUInt64(index, value, -1); }
double TCMObject::GetDoubleProp(qint32 index) { return readDouble(index, -1); }
void TCMObject::SetDoubleProp(qint32 index, double value) { writeDouble(index, value, -1); }
void *TCMObject::GetObjectProp(qint32 index) { return readObject(index, -1); }
void TCMObject::SetObjectProp(qint32 index, void *value) { writeObject(index, value, -1); }
qint32 TCMObject::GetEnumProp(qint32 index) { return readInt(index, -1); }
void TCMObject::SetEnumProp(qint32 index, qint32 value) { writeInt(index, value, -1); }
qint32 TCMObject::GetListCountProp(qint32 index) { return readListCount(index); }

qint32 TCMObject::GetMappedIntProp(qint32 index) { return readInt(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedIntProp(qint32 index, qint32 value) { writeInt(GetPropertyIndex(index), value, -1); }
bool TCMObject::GetMappedBoolProp(qint32 index) { return readBool(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedBoolProp(qint32 index, bool value) { writeBool(GetPropertyIndex(index), value, -1); }
QString TCMObject::GetMappedStringProp(qint32 index) { return readString(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedStringProp(qint32 index, const QString &value)
{
    writeString(GetPropertyIndex(index), value, -1);
}
quint32 TCMObject::GetMappedUIntProp(qint32 index) { return readUInt(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedUIntProp(qint32 index, quint32 value) { writeUInt(GetPropertyIndex(index), value, -1); }
qint64 TCMObject::GetMappedInt64Prop(qint32 index) { return readInt64(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedInt64Prop(qint32 index, qint64 value) { writeInt64(GetPropertyIndex(index), value, -1); }
quint64 TCMObject::GetMappedUInt64Prop(qint32 index) { return readUInt64(GetPropertyIndex(index), -1); }
void *TCMObject::GetMappedObjectProp(qint32 index) { return readObject(GetPropertyIndex(index), -1); }
void TCMObject::SetMappedObjectProp(qint32 index, void *value) { writeObject(GetPropertyIndex(index), value, -1); }

// ---- Other operations ------------------------------------------------------------------------

bool TCMObject::Delete()
{
    return CoreFacade &&
           CoreFacade->deleteObject(FCCHandle, false, libkorInterface::ForeignKeyChecksTypeDefault);
}

QDateTime TCMObject::StringToDateTime(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Day and month, hours, minutes and seconds may come with one digit or
    // two; the time may be left out.
    static const char *const formats[] = {"yyyy-M-d H:m:s", "yyyy-M-d H:m", "yyyy-M-d"};
    for (const char *format : formats) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    return {};
}

// ---- TCMAccessBracket -------------------------------------------------------------------------

TCMAccessBracket::TCMAccessBracket(TCMObject &object, Kind kind) : FObject(object)
{
    switch (kind) {
    case Read:
        FObject.beginReadAccess();
        break;
    case ReadWrite:
        FObject.beginReadWriteAccess();
        break;
    case Unsafe:
        FObject.beginUnsafeAccess();
        break;
    }
}

TCMAccessBracket::~TCMAccessBracket() { FObject.endAccess(); }
