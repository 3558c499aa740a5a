// TCMImport: the import settings of one import (type, sources, encoding,
// delimiters, formats, mode, options, table mappings), read and written one
// property at a time inside an access bracket the caller opens. It lives
// with the other model wrappers so that the wrapper factory can hand one out
// for an import handle; the rest of the import's model is the wizard's.
#pragma once

#include "CMBase.h"
#include "KorImportProperties.h"

#include <QList>
#include <QString>

class TCMImport : public TCMBase {
public:
    QString GetSourceFile(qint32 Index);
    QString GetSourceFileBookmark(qint32 Index);
    void *GetImportSource(qint32 Index);
    void *GetTableMapping(qint32 Index);
    // Every element of ImportTableMappings, in order.
    QList<void *> GetTableMappings();
    qint32 GetBreakLine(qint32 Index);
    QString GetSampleTextData(qint32 Index);
    void *GetPossibleJsonTag(qint32 Index);
    QString GetPossibleXMLTag(qint32 Index);
    // The default extension and the open-dialog filter ("description|patterns"
    // pairs joined by "|") of the import's file kind.
    QString Extension() { return readString(korimport::ImportProp::Extension, -1); }
    QString Filter() { return readString(korimport::ImportProp::Filter, -1); }
    // Index -1 appends.
    void addSourceFile(const QString &Value, qint32 Index);
    void removeAllSourceFiles();
    // Always appends: break positions are never inserted in the middle.
    void addBreakLine(qint32 Value);
    void removeAllBreakLines();
    // A non-empty secret goes to libkor only through its encrypting writer;
    // an empty one is stored as empty plain text.
    void SetAccessDBPassword(const QString &Value);
    void SetAccessLogonPassword(const QString &Value);

private:
    void SetSecret(qint32 property, const QString &Value);
};
