// The thin model of an import: wrappers over the objects of libkor's import
// form service (the wizard's form record, the import settings, sources,
// their formats, table and field mappings, JSON tags and the progress of a
// run). The wizard keeps no import settings of its own; every value is read
// and written here, one property at a time, inside an access bracket the
// caller opens (TCMAccessBracket). A wrapper without a core handle reads
// empty values. Main thread or a worker, as long as one thread uses a
// wrapper at a time.
//
// The property numbers are those of KorImportProperties.h (namespace
// korimport), shared with libkor.
#pragma once

#include "CMBase.h"
#include "CMImport.h"
#include "KorImportProperties.h"

#include <QString>

// The wizard's form record: the root objects and the support flags
// (korimport::FormProp).
class TCMImportWizardForm : public TCMBase {
public:
    void *ImportHandle() { return GetObjectProp(korimport::FormProp::Import); }
    void *ProgressInfoHandle() { return GetObjectProp(korimport::FormProp::ProgressInfo); }
    bool IsSupport(qint32 formProperty) { return GetBoolProp(formProperty); }
};

class TCMImportSource : public TCMBase {
public:
    libkorInterface::TCMImportType GetFileType();
    void *GetImportSourceTable(qint32 Index);
    void *GetImportSourceQuery(qint32 Index);
};

class TCMImportSourceDataFormatting : public TCMBase {
public:
    qint32 GetBreakLine(qint32 Index);
    QString GetSampleTextData(qint32 Index);
    void *GetPossibleJsonTag(qint32 Index);
    QString GetPossibleXMLTag(qint32 Index);
    void addBreakLine(qint32 Value);
    void removeAllBreakLines();
};

class TCMImportFieldDataFormatting : public TCMBase {};

class TCMImportTableMapping : public TCMBase {
public:
    void *GetFieldMapping(qint32 Index);
    // The mapping's own display name, never another name in its place.
    QString GetDisplayName() override;
};

class TCMImportFieldMapping : public TCMBase {};

class TCMImportJsonTagIdentifier : public TCMBase {};

class TCMImportProgressInfo : public TCMBase {
public:
    QString GetProgressMessage(qint32 Index);
    void removeAllProgressMessages();
};
