// TCMForm: the light wrapper of a core-library form object, in which a
// window (the table viewer, the recovery list, the pipeline designer, the
// find builder, the import wizard) keeps its state so that the core library
// can restore, save and drive it. Unlike a model object it has no lock, no
// caches and no registry entry: one window uses it from one thread at a
// time. Every read and write happens between a begin and endAccess.
#pragma once

#include "KorInterface.h"

#include <QString>
#include <QStringList>

class TCMForm {
public:
    // No handle and no accessor; the core object is not touched.
    TCMForm() = default;
    virtual ~TCMForm() = default;
    TCMForm(const TCMForm &) = delete;
    TCMForm &operator=(const TCMForm &) = delete;

    // The core form object; never owned.
    void *FCCHandle = nullptr;
    QString FName;

    const QString &Name() const { return FName; }
    void *CCHandle() const { return FCCHandle; }
    void setCCHandle(void *handle) { FCCHandle = handle; }
    // The accessor of the current bracket; nil outside one.
    void *CSAccessorHandle() const { return FCSAccessorHandle; }

    virtual libkorInterface::TCCConnType GetConnType() { return libkorInterface::ccUnknown; }
    virtual qint32 GetImageIndex() { return -1; }
    virtual void fetchProperties() {}

    // A begin takes an accessor from the facade unless one is held already;
    // endAccess hands a held one back. The handle is passed on as it is,
    // nil included.
    void beginReadAccess();
    void beginReadWriteAccess();
    void beginUnsafeAccess();
    void endAccess();

    // ---- Typed accessors by property number (the caller holds a bracket)
    bool GetBoolProp(qint32 index) { return readBool(index, -1); }
    void SetBoolProp(qint32 index, bool value) { writeBool(index, value, -1); }
    QString GetStringProp(qint32 index) { return readString(index, -1); }
    void SetStringProp(qint32 index, const QString &value) { writeString(index, value, -1); }
    qint32 GetIntProp(qint32 index) { return readInt(index, -1); }
    void SetIntProp(qint32 index, qint32 value) { writeInt(index, value, -1); }
    qint64 GetInt64Prop(qint32 index) { return readInt64(index, -1); }
    void SetInt64Prop(qint32 index, qint64 value);
    quint64 GetUInt64Prop(qint32 index) { return readUInt64(index, -1); }
    void *GetObjectProp(qint32 index) { return readObject(index, -1); }
    void SetObjectProp(qint32 index, void *value) { writeObject(index, value, -1); }
    qint32 GetListCountProp(qint32 index) { return readListCount(index); }

protected:
    // A negative property number reads the empty value and writes nothing,
    // without a core-library call.
    bool readBool(qint32 propertyEnum, qint32 index);
    QString readString(qint32 propertyEnum, qint32 index);
    qint32 readInt(qint32 propertyEnum, qint32 index);
    qint64 readInt64(qint32 propertyEnum, qint32 index);
    quint64 readUInt64(qint32 propertyEnum, qint32 index);
    qint32 readListCount(qint32 propertyEnum);
    void *readObject(qint32 propertyEnum, qint32 index);
    void *readVariantRef(qint32 propertyEnum);
    void writeBool(qint32 propertyEnum, bool value, qint32 index);
    void writeString(qint32 propertyEnum, const QString &value, qint32 index);
    void writeInt(qint32 propertyEnum, qint32 value, qint32 index);
    void writeObject(qint32 propertyEnum, void *value, qint32 index);
    // The elements of a text list property, in order, in a new list.
    QStringList readStringList(qint32 propertyEnum);

private:
    void *FCSAccessorHandle = nullptr;
};
