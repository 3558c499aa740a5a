// Wrappers of the core library's options object and of one AI assistant
// configuration in its list.
#pragma once

#include "KorOptionsProperties.h"

#include "KorInterface.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <QtGlobal>

// What the two wrappers share with every object wrapper: the core-library
// handle, the access section around property writes and the typed property
// setters, which write through the facade.
class TCMOptionsObjectBase {
public:
    TCMOptionsObjectBase() = default;
    virtual ~TCMOptionsObjectBase();
    TCMOptionsObjectBase(const TCMOptionsObjectBase &) = delete;
    TCMOptionsObjectBase &operator=(const TCMOptionsObjectBase &) = delete;

    // The core-library handle; nil until whoever makes the wrapper sets it.
    void *FCCHandle = nullptr;
    // The accessor held during an access section, or nil.
    void *FCSAccessorHandle = nullptr;

    // Enters the object's critical section and, when no accessor is held
    // and the handle is set, opens a read-write scope on the core object.
    // Every property write happens between this and endAccess.
    void beginReadWriteAccess();
    // Closes the scope when one is held, then leaves the critical section.
    virtual void endAccess();

    // Write one property of the object; nothing without a handle or a facade.
    // Failures are not reported.
    void SetStringProp(qint32 propIndex, const QString &value);
    void SetBoolProp(qint32 propIndex, bool value);
    void SetIntProp(qint32 propIndex, qint32 value);
    void SetUIntProp(qint32 propIndex, quint32 value);
    void SetInt64Prop(qint32 propIndex, qint64 value);
    void SetDoubleProp(qint32 propIndex, double value);

    // Read one property back; the empty value of its type without a handle
    // or a facade.
    QString GetStringProp(qint32 propIndex);
    bool GetBoolProp(qint32 propIndex);
    qint32 GetIntProp(qint32 propIndex);
    quint32 GetUIntProp(qint32 propIndex);
    qint64 GetInt64Prop(qint32 propIndex);
    double GetDoubleProp(qint32 propIndex);

protected:
    QRecursiveMutex FCriticalSection;
};

class TCMOptions : public TCMOptionsObjectBase {
public:
    // The core library's property numbers.
    using Property = korprops::KorOptionsProperty;
    using enum korprops::KorOptionsProperty;

    // The number of AI configuration objects in list property 24.
    quint32 AIAssistantConfigCount();
    // The handle of the configuration at index; nil outside the list.
    void *GetAIAssistantConfig(qint32 Index);
    // Removes one configuration object; its handle is dead afterwards.
    void removeAIAssistantConfig(void *AObject);
    // Removes every AI configuration object from list property 24.
    void removeAllAIAssistantConfigs();
    // A new AI configuration object at the end of list property 24.
    void *addAIAssistantConfig();
    // The language of AI answers (property 25), as an integer.
    void SetAskAILanguageID(TLanguageID language);
};

class TCMAIAssistantConfig : public TCMOptionsObjectBase, public TAIAssistantConfigFields {
public:
    using Property = korprops::KorAIAssistantConfigProperty;
    using enum korprops::KorAIAssistantConfigProperty;

    // Without a core-library handle, every cached field at its default.
    TCMAIAssistantConfig() = default;

    // Writes property 3 as an integer.
    void SetProvider(libkorInterface::TCMAIAssistantProvider provider);
    // Writes the eleven cached fields into properties 0 to 10, in one access
    // section.
    void writeCachedFields();
    // Reads properties 0 to 10 into the eleven cached fields; nothing
    // without a core handle.
    void fetchProperties();
};

// Every AI configuration that LoadOptions read (owned here), sorted by name
// in natural order; those not hidden, in the same order; the default one
// (the one of the stored default UUID, else the first visible one), or nil.
extern QList<TCMAIAssistantConfig *> AIAssistantConfigs;
extern QList<TCMAIAssistantConfig *> VisibleAIAssistantConfigs;
extern TCMAIAssistantConfig *DefaultAIAssistantConfig;

// Copies the options that the core library needs into its options object,
// with every AI configuration; each configuration keeps its new handle.
// Nothing without the facade.
void ApplyOptionsToLibKor();
