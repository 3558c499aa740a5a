// The root of the object model: TCMNodeObject ties a model object to a node
// of a tree view, TCMObject wraps one core-library object and reads and
// writes its properties by number inside an access bracket.
//
// Property access calls the core library's entries directly (no facade),
// one call per value; texts cross as UTF-8 and a text the core library hands
// out goes back to its text release at once. A negative property number
// means "not bound for this object or database system": reads give the empty
// value of their type and everything else does nothing, without a
// core-library call. Nothing here checks an error or raises one.
//
// The model never owns a core object: creating, deleting and freeing them is
// the core library's business, reached through the facade or the list
// operations below.
#pragma once

#include "KorInterface.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <typeinfo>
#include <vector>

class StringObjectList;

// A node of a tree view; defined by the tree control.
struct TVirtualNode;
using PVirtualNode = TVirtualNode *;

class TCMNodeObject {
public:
    TCMNodeObject() = default;
    virtual ~TCMNodeObject();
    TCMNodeObject(const TCMNodeObject &) = delete;
    TCMNodeObject &operator=(const TCMNodeObject &) = delete;

    // The tree node that shows this object, nil when none is linked. The
    // model itself never reads it.
    PVirtualNode node() const { return FNode; }
    void setNode(PVirtualNode value) { FNode = value; }

protected:
    PVirtualNode FNode = nullptr;
};

class TCMObject : public TCMNodeObject {
public:
    // Without a core handle and outside any bracket; the creator stores the
    // handle in FCCHandle afterwards.
    TCMObject();
    // Does not touch the core object.
    ~TCMObject() override;

    // The wrapped core object; never owned.
    void *FCCHandle = nullptr;

    // The accessor of the current bracket, nil outside one. Valid only for
    // the thread inside the bracket.
    void *CSAccessorHandle() const { return FCSAccessorHandle; }

    // The core object's type and connection type, asked at each call (no
    // bracket needed).
    libkorInterface::TCMObjectType ObjectType() const { return GetObjectType(); }
    libkorInterface::TCMObjectType GetObjectType() const;
    libkorInterface::TCCConnType GetConnType() const;

    // Maps a class-level property index to the property number bound for the
    // object's system; -1 here. Classes that number their properties per
    // class override it and fall back to this for indexes they do not bind.
    virtual qint32 GetPropertyIndex(qint32 index) const;

    // ---- Access brackets
    //
    // Every begin is paired with exactly one endAccess, in a finally (see
    // TCMAccessBracket). A begin enters the object's critical section, which
    // is re-entrant for its thread, so brackets of one thread nest and a
    // second thread waits until the first has left every bracket. The
    // outermost begin takes an accessor from the facade (none without a core
    // handle); inner brackets, whatever kind they ask for, use the outer
    // accessor, and only the outermost endAccess hands it back. Open the
    // outermost bracket with the kind the whole work needs: read-write
    // before any write, insert, remove or reorder.
    void beginReadAccess();
    void beginReadWriteAccess();
    // An accessor without the core library's object lock.
    virtual void beginUnsafeAccess();
    virtual void endAccess();

    // ---- Information pane
    //
    // Refreshes the cached properties from the core object; nothing here.
    // The caller holds a bracket.
    virtual void fetchProperties();
    // Hooks of getObjectInfoGeneral for the rows of a registered info key
    // (the field registered for it, or nil) and for rows of a sub-object.
    // True when the hook gave the line's text, or for stringListHandle a
    // list to attach to a caption line (the list then belongs to whoever
    // owns the lines). False here.
    virtual bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString);
    virtual bool stringListHandle(qint32 objectEnum, void *objectPointer, StringObjectList *&HandledStringStringList);
    virtual bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString);
    // Registers, for this object's class, info key objectEnum with the field
    // at objectPointer (a field of this object), or without a field for nil.
    // Constructors call it once per key; a key already registered keeps its
    // first registration. Keys registered in a constructor belong to the
    // class being constructed, and an object finds the keys of every class
    // that registered while it was made, in the order they did, then those
    // of its own class.
    virtual void addObjectInfoDict(qint32 objectEnum, void *objectPointer);
    // One row of a class's information-pane table: the info key and the
    // field shown under it (nil for a key without a field).
    struct TInfoField {
        qint32 objectEnum;
        void *objectPointer;
    };
    // addObjectInfoDict for each row, in the table's order, so that the
    // first row of a repeated key is the one that stays.
    void addObjectInfoDicts(std::initializer_list<TInfoField> fields);
    // objectEnum -> objectPointer in the caller's own dictionary, replacing
    // an entry of the same key. No lock.
    virtual void addObjectCustomInfoDict(qint32 objectEnum, void *objectPointer, QHash<qint32, void *> &List);
    // Appends the object's information-pane lines, in the core library's
    // order of rows: a caption, "=" and a value each, or a bare caption
    // carrying a string list.
    virtual void getObjectInfoGeneral(StringObjectList &AInfo);

    // True when the key is registered for this object; field is then the
    // registered field of this object, or nil for a key without a field.
    bool FindObjectInfoField(qint32 objectEnum, void *&field) const;
    // The core library's information rows, appended to the four lists: the
    // caption, the info key, the sub-object identifier (-1 for none) and
    // the value type.
    void ObtainObjectInfo(StringObjectList &objectDisplayName, QList<qint32> &objectIndex,
                          QList<qint32> &subObjectidentifer, QList<qint32> &objectVarType);

    // ---- Property reads (index: element of a list property, -1 for a plain
    // property)
    bool readBool(qint32 propertyEnum, qint32 index);
    QString readString(qint32 propertyEnum, qint32 index);
    quint8 readUInt8(qint32 propertyEnum, qint32 index);
    qint32 readInt(qint32 propertyEnum, qint32 index);
    quint32 readUInt(qint32 propertyEnum, qint32 index);
    qint64 readInt64(qint32 propertyEnum, qint32 index);
    quint64 readUInt64(qint32 propertyEnum, qint32 index);
    double readDouble(qint32 propertyEnum, qint32 index);
    // A core handle, nil for none.
    void *readObject(qint32 propertyEnum, qint32 index);
    void *readVariantRef(qint32 propertyEnum);
    void *readInterface(qint32 propertyEnum, qint32 index);
    // The number of elements of a list property.
    qint32 readListCount(qint32 propertyEnum);

    // ---- Property writes (inside a read-write bracket)
    void writeBool(qint32 propertyEnum, bool value, qint32 index);
    void writeString(qint32 propertyEnum, const QString &value, qint32 index);
    // For secrets: the core library stores the text encrypted; the model
    // keeps no copy.
    void writeEncryptedString(qint32 propertyEnum, const QString &value, qint32 index);
    void writeUInt8(qint32 propertyEnum, quint8 value, qint32 index);
    void writeInt(qint32 propertyEnum, qint32 value, qint32 index);
    void writeUInt(qint32 propertyEnum, quint32 value, qint32 index);
    void writeInt64(qint32 propertyEnum, qint64 value, qint32 index);
    void writeUInt64(qint32 propertyEnum, quint64 value, qint32 index);
    void writeDouble(qint32 propertyEnum, double value, qint32 index);
    void writeObject(qint32 propertyEnum, void *value, qint32 index);
    void writeVariantRef(qint32 propertyEnum, void *value);

    // ---- List operations (inside a read-write bracket)
    void insertInt(qint32 propertyEnum, qint32 value, qint32 index);
    void insertString(qint32 propertyEnum, const QString &value, qint32 index);
    // A new core object of the core type objectTypeEnum at index; its
    // handle, nil for a negative property number.
    void *insertNewObject(qint32 propertyEnum, qint32 objectTypeEnum, qint32 index);
    void insertObject(qint32 propertyEnum, void *value, qint32 index);
    void removeInt(qint32 propertyEnum, qint32 value);
    void removeString(qint32 propertyEnum, const QString &value);
    // useGarbage: the core library keeps the removed object for later
    // disposal instead of disposing of it at once.
    void removeObject(qint32 propertyEnum, void *value, bool useGarbage);
    void removeObjectAtIndex(qint32 propertyEnum, qint32 index, bool useGarbage);
    void removeAllObjects(qint32 propertyEnum, bool useGarbage);
    void removeStringAtIndex(qint32 propertyEnum, qint32 index);
    void removeIntAtIndex(qint32 propertyEnum, qint32 index);
    void removeDoubleAtIndex(qint32 propertyEnum, qint32 index);
    void removeAllInts(qint32 propertyEnum);
    void removeAllDoubles(qint32 propertyEnum);
    void removeAllStrings(qint32 propertyEnum);
    void reorderString(qint32 propertyEnum, qint32 itemIndex, qint32 newIndex);
    void reorderObject(qint32 propertyEnum, qint32 itemIndex, qint32 newIndex);

    // ---- Typed accessors for the published properties of model classes.
    // None opens a bracket: the caller of the property holds one. Direct:
    // the index is the property number. Mapped: the index goes through
    // GetPropertyIndex first.
    qint32 GetIntProp(qint32 index);
    void SetIntProp(qint32 index, qint32 value);
    bool GetBoolProp(qint32 index);
    void SetBoolProp(qint32 index, bool value);
    QString GetStringProp(qint32 index);
    void SetStringProp(qint32 index, const QString &value);
    quint32 GetUIntProp(qint32 index);
    void SetUIntProp(qint32 index, quint32 value);
    qint64 GetInt64Prop(qint32 index);
    void SetInt64Prop(qint32 index, qint64 value);
    quint64 GetUInt64Prop(qint32 index);
    void SetUInt64Prop(qint32 index, quint64 value);
    double GetDoubleProp(qint32 index);
    void SetDoubleProp(qint32 index, double value);
    void *GetObjectProp(qint32 index);
    void SetObjectProp(qint32 index, void *value);
    qint32 GetEnumProp(qint32 index);
    void SetEnumProp(qint32 index, qint32 value);
    qint32 GetListCountProp(qint32 index);

    qint32 GetMappedIntProp(qint32 index);
    void SetMappedIntProp(qint32 index, qint32 value);
    bool GetMappedBoolProp(qint32 index);
    void SetMappedBoolProp(qint32 index, bool value);
    QString GetMappedStringProp(qint32 index);
    void SetMappedStringProp(qint32 index, const QString &value);
    quint32 GetMappedUIntProp(qint32 index);
    void SetMappedUIntProp(qint32 index, quint32 value);
    qint64 GetMappedInt64Prop(qint32 index);
    void SetMappedInt64Prop(qint32 index, qint64 value);
    quint64 GetMappedUInt64Prop(qint32 index);
    void *GetMappedObjectProp(qint32 index);
    void SetMappedObjectProp(qint32 index, void *value);

    // ---- Other operations
    // Asks the facade to delete the core object (no cascade, default
    // foreign-key checks); the facade's answer.
    bool Delete();
    // A core-library time stamp "yyyy-mm-dd hh:nn:ss" (a time may be left
    // out) as local time; the null date-time (the zero time) for an empty or
    // unreadable text.
    static QDateTime StringToDateTime(const QString &text);

protected:
    QRecursiveMutex FCriticalSection;
    void *FCSAccessorHandle = nullptr;

private:
    template <class Begin> void beginAccessWith(Begin begin);

    // Brackets of the owning thread open on this object, counted only while
    // the critical section is held.
    int FAccessDepth = 0;
    // The classes that registered info keys for this object, in order.
    std::vector<const std::type_info *> FInfoClasses;
};

// A bracket over a model object for one block: begin on construction,
// endAccess on leaving the block however it is left.
class TCMAccessBracket {
public:
    enum Kind { Read, ReadWrite, Unsafe };
    TCMAccessBracket(TCMObject &object, Kind kind);
    ~TCMAccessBracket();
    TCMAccessBracket(const TCMAccessBracket &) = delete;
    TCMAccessBracket &operator=(const TCMAccessBracket &) = delete;

private:
    TCMObject &FObject;
};
