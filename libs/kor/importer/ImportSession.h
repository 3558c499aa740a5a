// The import form service (TCMFormType FormTypeImport): the import object
// graph of one wizard and the operations on it that go beyond properties.
//
// The service's form object is the wizard's form record; it holds the import
// settings and the progress of the run (ImportModel.h). Sources are files
// (CSV and delimited or fixed-width text, Excel workbooks, dBase, Paradox,
// Access, Parquet, JSON and XML files) or ODBC connection strings; a
// single-table file gives one table mapping, a workbook one per sheet, and
// an Access or ODBC source one per table (these unselected until the user
// chooses). Preparing
// reads the real source: record and field delimiters, sample lines,
// fixed-width breaks, the field mappings with the types guessed from the
// first rows, and a preview dataset of the first 100 rows. The run (through
// the flow controller) writes the selected table mappings into the target:
// the connection, database or schema that the form service works under.
//
// A step that cannot be done answers false and posts
// "CSImportFormErrorMessagePopup" with the import object as subject and the
// reason (UTF-8 text) as user information. Every member may be called from
// any thread; the flow's pause, resume and stop also while the run goes on.
#pragma once

#include "DelimitedText.h"
#include "ColumnTyping.h"
#include "FlowController.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::importer {

inline constexpr const char *ImportStartedNotification = "CSImportFormStarted";
inline constexpr const char *ImportCompletedNotification = "CSImportFormCompleted";
inline constexpr const char *ImportErrorNotification = "CSImportFormErrorMessagePopup";

// Rows read for previews and for guessing types.
inline constexpr std::size_t PreviewRows = 100;

struct RunPlan;
class ImportFormatPanel;
class CustomFieldFormatPanel;

class ImportSession : public std::enable_shared_from_this<ImportSession> {
public:
    // The session of an import form service of context, made on first ask;
    // nullptr for anything else.
    static std::shared_ptr<ImportSession> of(const void *context, const void *formService);
    ~ImportSession();

    const void *context() const { return m_context; }
    void *importObject() const;
    void *progressObject() const;
    void *flowHandle() const { return m_flowHandle; }

    // ---- Sources --------------------------------------------------------------
    void setImportType(std::int32_t importType);
    // A new source after insertAfter (first when nil or not a source of this
    // import) with its table mappings; false, after telling why, for a file
    // that cannot be imported or a connection that cannot be opened.
    bool insertSource(void *insertAfter, const std::string &pathOrConnection, bool odbc, void **newSource);
    bool updateSource(void *source, const std::string &path);
    void removeSource(void *source);
    bool refreshFilePreview(void *source);
    void addQuery(const std::string &sourcePath, const std::string &name, const std::string &query);
    void modifyQuery(void *tableMapping, const std::string &name, const std::string &query);
    void deleteQuery(void *tableMapping);

    // ---- Preparing the pages ------------------------------------------------------
    bool preparePossibleRecordDelimiter();
    bool prepareFixedWidth();
    bool preparePossibleTagIdentifiers();
    bool prepareTableMappings();
    bool prepareFieldMappings();
    void preparePreviews();
    void prepareResultPreview(void *tableMapping);

    // ---- Support flags and validation -------------------------------------------
    // Works out every support flag of the form record anew.
    void verifySupport();
    bool sourceSupports(void *source, std::int32_t formProperty);
    bool validateImport(std::int32_t importProperty);
    bool validateTableMapping(std::int32_t property);
    // Whether the target can hold rows to find by key (not so for the
    // import of a workspace's file).
    bool keyedModesOffered() const;
    // Whether every selected table has usable key fields for the mode
    // (always for a mode that needs none); false after telling why.
    bool validateKeys(std::int32_t mode);
    bool validateFieldMapping(std::int32_t property);

    // ---- Mappings --------------------------------------------------------------
    void smartMatch(void *tableMapping);
    void directMatch(void *tableMapping);
    void unmatch(void *tableMapping);
    void *duplicateFieldMapping(void *tableMapping, void *fieldMapping);
    bool reassignFieldTypes(bool guessType, void *tableMapping, void *fieldMapping);
    void removeTableMapping(void *tableMapping);
    void moveTableMapping(void *source, void *target, bool afterTarget);
    void moveTableMappingGroup(void *source, void *target, bool afterTarget);
    void mergeTableMapping(void *source, void *target);
    void extractTableMapping(void *source);
    void groupTableMappings();
    // Also describes the format panel for the type of the mapping's source.
    void refreshTableMappingProperties(void *tableMapping);
    // Describes the custom field format panel over a data formatting (or
    // over the custom formatting of a field mapping), for the kind of
    // values of the field being edited: the import's current custom-format
    // field when it is one of tableMapping's.
    void refreshCustomFieldFormat(void *tableMapping, void *formattingOrField);
    void *createDataFormatting(void *fromExisting);
    void deleteDataFormatting(void *formatting);
    void pasteDataFormatting(void *sourceMapping, void *targetMapping);
    void propertyChanged(std::int32_t importProperty);
    // After the format panel changed a setting of the import: the previews
    // are made again and the wizard is told (CSImportFormSourceFormattingPropertyUpdated
    // about each source's formatting, user information 0).
    void formatChanged(std::int32_t importProperty);
    std::shared_ptr<ImportFormatPanel> formatPanel() const { return m_formatPanel; }
    std::shared_ptr<CustomFieldFormatPanel> customFieldFormatPanel() const { return m_customPanel; }
    static bool fieldTypeDefaults(std::uint32_t connType, const std::string &fieldType, std::int32_t &length,
                                  std::int32_t &scale);
    static std::string formattedDateTimeExample(std::int32_t dateTimeOrder, std::int32_t dateOrder,
                                                const std::string &dateDelimiter, bool useYearDelimiter,
                                                const std::string &yearDelimiter, const std::string &timeDelimiter);

    // ---- Run -------------------------------------------------------------------------
    // Takes the settings of the run; startFlow then runs it.
    void prepareStart();

    // Posts the error notification with text.
    void reportError(const std::string &text) const;

    ImportSession(const void *context, const void *formService, std::shared_ptr<KorObject> form);

    // The settings of the import, read in one go.
    struct Settings;
    Settings settings() const;

private:
    void makePanels();
    void *targetHolder() const;
    std::uint32_t targetConnType() const;
    // The schema (a database on MariaDB and MySQL) the service works under;
    // empty when it works under a connection or a catalog.
    std::string targetSchemaName() const;
    bool prepareFieldMappingsOf(void *tableMapping, const Settings &settings);
    // The typing pass over rows, which the flow's pause and stop reach while
    // no run holds the flow, with its reach in the progress counters (given
    // back as they were at its end).
    TypingOutcome typeColumns(RowSource &rows, char decimalSymbol, std::vector<ColumnGuess> &guesses,
                              std::vector<std::vector<std::string>> *dateSamples);
    void makePreview(void *tableMapping, const Settings &settings);
    // Works out the source's delimiters; a quote that no quote closes is
    // told in openQualifier when it is given.
    bool detectDelimiters(void *source, std::string *openQualifier = nullptr);
    // Where the text of the file at path (in codePage, starting with head,
    // whole when complete) opens a qualifier that no qualifier closes. A
    // large file is read once for a layout while it stays unchanged, not
    // again for each page that shows it. The caller holds m_lock.
    std::optional<OpenQualifier> openQualifierOf(const std::string &path, std::uint32_t codePage,
                                                 std::string_view head, bool complete, const TextLayout &layout);
    // The previews of a workbook's sheets; a workbook that cannot be read
    // sets the source's error text.
    bool refreshSheetPreviews(void *source, const std::string &path);
    // The previews of the tables of a file of a database format or of an
    // ODBC data source, each from its first rows.
    bool refreshTablePreviews(void *source);
    void runJob(FlowController &flow);
    void keepDataset(void *dataset);
    // The columns of the mapping's target table when it exists already.
    std::vector<std::string> existingTargetColumns(void *tableMapping) const;

    const void *const m_context;
    const void *const m_formService;
    std::shared_ptr<KorObject> m_form;
    std::shared_ptr<FlowController> m_flow;
    void *m_flowHandle = nullptr;
    std::recursive_mutex m_lock;
    std::mutex m_datasetLock;
    std::vector<void *> m_datasets;
    std::shared_ptr<RunPlan> m_plan;
    std::vector<std::shared_ptr<KorObject>> m_formattings;
    std::shared_ptr<ImportFormatPanel> m_formatPanel;
    std::shared_ptr<CustomFieldFormatPanel> m_customPanel;
    // The fetched copies of the sources added by web address.
    std::vector<std::string> m_localCopies;
    // The last file read to its end for an unclosed qualifier: the file's
    // version with the layout and code page, and what was found.
    std::string m_openQualifierKey;
    std::optional<OpenQualifier> m_openQualifierFound;
};

} // namespace korlib::importer
