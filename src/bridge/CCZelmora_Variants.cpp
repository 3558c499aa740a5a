// Access scopes and core-library variants.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

void *TCCZelmora::beginUnsafeAccess(void *hCMBase) { return call(kor::beginUnsafeAccess, FCCHandle, hCMBase); }

void *TCCZelmora::beginReadAccess(void *hCMBase) { return call(kor::beginReadAccess, FCCHandle, hCMBase); }

void *TCCZelmora::beginReadWriteAccess(void *hCMBase) { return call(kor::beginReadWriteAccess, FCCHandle, hCMBase); }

void TCCZelmora::endAccess(void *hAccessor) { call(kor::endAccess, FCCHandle, hAccessor); }

// ---- Variants: making and changing --------------------------------------

void *TCCZelmora::variantCreateString(const QString &value)
{
    return call(kor::variantCreateString, FCCHandle, TextIn(value));
}

void *TCCZelmora::variantCreateAnsiString(const QByteArray &value)
{
    return call(kor::variantCreateString, FCCHandle, ByteTextIn(value));
}

void *TCCZelmora::variantCreateBool(bool value) { return call(kor::variantCreateBool, FCCHandle, ZBool(value ? 1 : 0)); }

void *TCCZelmora::variantCreateInt(qint32 value) { return call(kor::variantCreateInt, FCCHandle, value); }

void *TCCZelmora::variantCreateInt64(qint64 value) { return call(kor::variantCreateInt64, FCCHandle, value); }

void *TCCZelmora::variantCreateFloat(float value) { return call(kor::variantCreateFloat, FCCHandle, value); }

void *TCCZelmora::variantCreateDouble(double value) { return call(kor::variantCreateDouble, FCCHandle, value); }

void *TCCZelmora::variantCreateWeakPointer(void *value)
{
    return call(kor::variantCreateWeakPointer, FCCHandle, value);
}

void *TCCZelmora::variantCreateMap(void *value) { return call(kor::variantCreateMap, FCCHandle, value); }

void *TCCZelmora::variantCreateList(void *value) { return call(kor::variantCreateList, FCCHandle, value); }

void TCCZelmora::variantSetValue(void *vRef, void *vRefNewValue)
{
    call(kor::variantSetValue, FCCHandle, vRef, vRefNewValue);
}

void TCCZelmora::variantDelete(void *vRef) { call(kor::variantDelete, FCCHandle, vRef); }

// ---- Variants: reading ----------------------------------------------------

QString TCCZelmora::variantAsString(void *vRef) { return countedText(kor::variantAsString, FCCHandle, vRef, result); }

QByteArray TCCZelmora::variantAsAnsiString(void *vRef)
{
    return countedByteText(kor::variantAsString, FCCHandle, vRef, result);
}

qint32 TCCZelmora::variantAsInt(void *vRef) { return call(kor::variantAsInt, FCCHandle, vRef); }

bool TCCZelmora::variantAsBool(void *vRef) { return callBool(kor::variantAsBool, FCCHandle, vRef); }

qint64 TCCZelmora::variantAsInt64(void *vRef) { return call(kor::variantAsInt64, FCCHandle, vRef); }

float TCCZelmora::variantAsFloat(void *vRef) { return call(kor::variantAsFloat, FCCHandle, vRef); }

double TCCZelmora::variantAsDouble(void *vRef) { return call(kor::variantAsDouble, FCCHandle, vRef); }

void *TCCZelmora::variantAsWeakPointer(void *vRef) { return call(kor::variantAsWeakPointer, FCCHandle, vRef); }

void *TCCZelmora::variantAsMap(void *vRef) { return call(kor::variantAsMap, FCCHandle, vRef); }

void *TCCZelmora::variantAsList(void *vRef) { return call(kor::variantAsList, FCCHandle, vRef); }

// ---- Variant maps -----------------------------------------------------------

void *TCCZelmora::variantMapCreate() { return call(kor::variantMapCreate, FCCHandle); }

void TCCZelmora::variantMapDelete(void *map) { call(kor::variantMapDelete, FCCHandle, map); }

void TCCZelmora::variantMapSet(void *map, const QString &key, void *value)
{
    call(kor::variantMapSet, FCCHandle, map, TextIn(key), value);
}

void *TCCZelmora::variantMapGet(void *map, const QString &key)
{
    return call(kor::variantMapGet, FCCHandle, map, TextIn(key));
}

qint64 TCCZelmora::variantMapSize(void *map) { return call(kor::variantMapSize, FCCHandle, map); }

QString TCCZelmora::variantMapKey(void *map, qint64 index) { return text(kor::variantMapKey, FCCHandle, map, index, result); }

// The typed readers and writers of a map: a missing key is a nil variant.

QString TCCZelmora::variantMapGetString(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsString(value) : QString();
}

qint32 TCCZelmora::variantMapGetInt(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsInt(value) : 0;
}

qint64 TCCZelmora::variantMapGetInt64(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsInt64(value) : 0;
}

bool TCCZelmora::variantMapGetBool(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsBool(value) : false;
}

double TCCZelmora::variantMapGetDouble(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsDouble(value) : 0.0;
}

void *TCCZelmora::variantMapGetWeakPointer(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsWeakPointer(value) : nullptr;
}

void *TCCZelmora::variantMapGetMap(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsMap(value) : nullptr;
}

void *TCCZelmora::variantMapGetList(void *map, const QString &key)
{
    void *value = variantMapGet(map, key);
    return value ? variantAsList(value) : nullptr;
}

// The new variant goes to the core library, which keeps or consumes it.
void TCCZelmora::variantMapSetString(void *map, const QString &key, const QString &value)
{
    if (void *present = variantMapGet(map, key))
        variantSetValue(present, variantCreateString(value));
    else
        variantMapSet(map, key, variantCreateString(value));
}

void TCCZelmora::variantMapSetInt64(void *map, const QString &key, qint64 value)
{
    if (void *present = variantMapGet(map, key))
        variantSetValue(present, variantCreateInt64(value));
}

// ---- Variant lists ----------------------------------------------------------

void *TCCZelmora::variantListCreate() { return call(kor::variantListCreate, FCCHandle); }

void TCCZelmora::variantListDelete(void *list) { call(kor::variantListDelete, FCCHandle, list); }

void TCCZelmora::variantListAdd(void *list, void *value, qint64 index)
{
    call(kor::variantListAdd, FCCHandle, list, value, index);
}

void TCCZelmora::variantListSet(void *list, void *value, qint64 index)
{
    call(kor::variantListSet, FCCHandle, list, value, index);
}

void *TCCZelmora::variantListGet(void *list, qint64 index) { return call(kor::variantListGet, FCCHandle, list, index); }

qint64 TCCZelmora::variantListSize(void *list) { return call(kor::variantListSize, FCCHandle, list); }

void *TCCZelmora::variantListGetMap(void *list, qint64 index)
{
    void *item = variantListGet(list, index);
    return item ? variantAsMap(item) : nullptr;
}
