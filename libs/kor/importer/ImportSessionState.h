// What the files of the import session share: the settings of an import
// read in one go, the model helpers that need the store's lock, and the
// kinds of source. Private to the importer.
#pragma once

#include "DelimitedText.h"
#include "ImportModel.h"
#include "ImportSession.h"
#include "KorInterface.h"
#include "RecordFiles.h"
#include "SourceTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::importer {

struct ImportSession::Settings {
    std::int32_t importType = libkorInterface::ImportTypeCSV;
    std::uint32_t codePage = 65001;
    std::int32_t separation = korimport::SeparationDelimited;
    std::string recordDelimiter = "\r\n";
    char fieldDelimiter = ',';
    char qualifier = '"';
    std::vector<int> breaks;
    std::uint32_t fieldNameRow = 1;
    std::uint32_t firstDataRow = 2;
    std::uint32_t lastDataRow = 0;
    std::int32_t dateOrder = libkorInterface::DateOrderYMD;
    char decimalSymbol = '.';
    bool detectTypes = true;
    std::int32_t mode = korimport::ModeAppend;
    bool continueOnError = false;
    bool emptyAsNull = false;
    std::uint32_t batchSize = 1000;
    std::string schemaName;
    // The tag that marks a JSON or XML source's records; empty for the first
    // candidate.
    std::string tag;
    bool includeAttributes = false;

    RecordReadSettings recordSettings() const { return {codePage, tag, includeAttributes}; }

    FileReadSettings fileSettings() const
    {
        FileReadSettings file;
        file.codePage = codePage;
        file.layout.recordDelimiter = recordDelimiter;
        file.layout.fieldDelimiter = separation == korimport::SeparationFixedWidth ? 0 : fieldDelimiter;
        file.layout.qualifier = qualifier;
        file.layout.breaks = breaks;
        file.fieldNameRow = fieldNameRow;
        file.firstDataRow = firstDataRow;
        file.lastDataRow = lastDataRow;
        return file;
    }
};

// The import type of a file by its extension, letters compared without case;
// nullopt for an extension no import type reads.
std::optional<std::int32_t> importTypeOfPath(const std::string &path);
// Whether sources of the type can be read here.
bool readableImportType(std::int32_t importType);
// Why a file of the type cannot be imported here; empty when it can.
std::string unreadableReason(const std::string &path, std::int32_t importType);
// Whether sources of the type are delimited or fixed-width text.
inline bool delimitedTextType(std::int32_t importType)
{
    return importType == libkorInterface::ImportTypeText || importType == libkorInterface::ImportTypeCSV;
}
std::string importTypeName(std::int32_t importType);

// The file a source is read from: the fetched copy of a web address, else
// its own path. The caller holds the store's lock.
inline std::string readPathOf(const KorObject &source)
{
    std::string copy = textOf(source, korimport::SourceProp::LocalCopy);
    return copy.empty() ? textOf(source, korimport::SourceProp::Path) : copy;
}

// The object behind a handle, for a caller holding the store's lock.
inline KorObject *objectAt(const void *handle) { return ObjectStore::instance().findLocked(handle); }

// The connection text of an ODBC source (its path) with the password its
// credential keeps put back; nullopt, with the reason, when the credential
// cannot be decrypted.
std::optional<std::string> odbcConnectionText(const std::string &path, const StoredText &credential,
                                              std::string &error);

// The rows of a table mapping's source, read with settings. The caller does
// not hold the store's lock.
std::unique_ptr<RowSource> openMappingRows(void *tableMapping, const ImportSession::Settings &settings,
                                           std::string &error);

// The target type of values of kind for the system, with its length and
// scale (0 for none); a decimal's digits choose a type that keeps them.
struct TargetType {
    std::string name;
    std::int32_t length = 0;
    std::int32_t scale = 0;
};
TargetType targetTypeFor(korimport::ImportValueKind kind, std::uint32_t connType, const DecimalDigits &digits = {});

// Whether a field type typed by the user is a plain type name (letters,
// digits, '_' and inner blanks), safe to stand in a statement.
bool plainTypeName(const std::string &type);

// The settings a field's values are read with: the import's, with the date
// order and decimal symbol of the field's own format when it has one. The
// caller holds the store's lock.
std::optional<ImportSession::Settings> customFieldSettings(const ImportSession::Settings &settings,
                                                          const KorObject &field);

// The value as it goes to the target: dates in the standard form of the
// import's date order, decimals with a point; nullopt for NULL.
std::optional<std::string> targetValue(const std::optional<std::string> &value, korimport::ImportValueKind kind,
                                       const ImportSession::Settings &settings);
// The same written into bound (value nil for NULL), which keeps the memory
// of the text it held; with takeValue value's text moves in instead of
// being copied, leaving value with any text (and, for a long one, the
// memory bound held).
void setTargetValue(drivers::BoundValue &bound, std::string *value, korimport::ImportValueKind kind,
                    const ImportSession::Settings &settings, bool takeValue = false);

} // namespace korlib::importer
