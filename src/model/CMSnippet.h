// TCMSnippet: a saved code snippet of the snippet panel, with its label,
// comment, text, the database system it is written for and the core handles
// of its placeholders.
#pragma once

#include "CMFile.h"

#include <QList>

class TCMSnippet : public TCMFile {
public:
    // Every common file property bound; written for no particular system.
    TCMSnippet();

    bool FSnippetIsPreset_Cache = false;
    libkorInterface::TCCConnType FSnippetConnType_Cache = libkorInterface::ccUnknown;
    QString FSnippetLabel_Cache;
    QString FComment_Cache;
    QString FText_Cache;
    // The placeholders' core handles in element order.
    QList<void *> FPlaceholders_Cache;

    // ---- Properties (the caller holds a bracket)
    bool SnippetIsPreset() { return GetBoolProp(21); }
    libkorInterface::TCCConnType SnippetConnType()
    {
        return static_cast<libkorInterface::TCCConnType>(readInt(22, -1));
    }
    void setSnippetConnType(libkorInterface::TCCConnType value) { writeInt(22, qint32(value), -1); }
    QString SnippetLabel() { return GetStringProp(23); }
    void setSnippetLabel(const QString &value) { SetStringProp(23, value); }
    QString Comment() { return GetStringProp(24); }
    void setComment(const QString &value) { SetStringProp(24, value); }
    QString Text() { return GetStringProp(25); }
    void setText(const QString &value) { SetStringProp(25, value); }
    quint32 PlaceholdersCount() { return GetPlaceholdersCount(); }

    virtual quint32 GetPlaceholdersCount();
    // The placeholder at an element index; nil for none.
    virtual void *getPlaceholderAtIndex(qint32 index);

    // The name, the snippet's own properties, its placeholders (the list
    // read anew), then the file facts. No information lines of its own.
    void fetchProperties() override;
};
