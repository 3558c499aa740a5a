// The export form service (TCMFormType FormTypeExport): tables or a query of
// the connection the export names, each written to a CSV or JSON file (the
// file's extension chooses; CSV for any other) through a flow controller.
//
// The form object's handle property 0 names the export object: its holder
// (ExportHolder, the connection, database or schema read from), its query
// (ExportQueryString, for a query export), its export files (list property
// ExportFiles) and, after a run, the files written (ExportExportedFilePaths).
// An export file names the table (ExportFileTargetTableName), the file
// (ExportFileFilePath), the columns when not all (ExportFileUseAllFields,
// ExportFileColumnNames) and, after a run, its rows (ExportFileNumberOfRows).
// Files are written whole to a temporary file and renamed, so a failed
// export leaves no half file. Failures go to the program's error routine.
#pragma once

#include "FlowController.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>

namespace korlib::importer {

namespace ExportObjectProp {
enum : std::int32_t { Holder = 0, QueryString = 2, ExportFiles = 3, ExportedFilePaths = 54 };
}
namespace ExportFileObjectProp {
enum : std::int32_t { Object = 0, FilePath, TargetTableName, UseAllFields, ColumnNames, NumberOfRows, OldFilePath };
}

class ExportSession : public std::enable_shared_from_this<ExportSession> {
public:
    // The session of an export form service of context, made on first ask;
    // nullptr for anything else.
    static std::shared_ptr<ExportSession> of(const void *context, const void *formService);
    ExportSession(const void *context, std::shared_ptr<KorObject> form);
    ~ExportSession();

    void *exportObject() const;
    void *flowHandle() const { return m_flowHandle; }
    // profileType (a TCMObjectType) says what is exported: a query for
    // ProfileQueryExport, tables otherwise. The run's job is set here.
    void prepare(std::uint32_t profileType);
    bool validateExport(std::uint32_t property) const;
    bool validateFiles(std::uint32_t property) const;

private:
    void run(FlowController &flow);

    const void *const m_context;
    std::shared_ptr<KorObject> m_form;
    std::shared_ptr<FlowController> m_flow;
    void *m_flowHandle = nullptr;
    bool m_queryExport = false;
};

} // namespace korlib::importer
