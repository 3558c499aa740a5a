// Preparing the wizard's pages from the real sources (delimiters, sample
// lines, fixed-width breaks, field mappings with guessed types, previews),
// and the commands on table and field mappings.
#include "ImportSession.h"
#include "ColumnTyping.h"
#include "ImportPanels.h"
#include "RowWriter.h"
#include "SpooledRows.h"

#include "ImportSessionState.h"
#include "SourceText.h"
#include "TextStream.h"
#include "drivers/SqliteTypes.h"
#include "notify/NotificationHub.h"
#include "resultset/Datasets.h"
#include "text/Identifiers.h"
#include "text/StringEncryption.h"
#include "tree/Sessions.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;

// ---- Shared helpers -------------------------------------------------------------------------------

std::optional<std::string> odbcConnectionText(const std::string &path, const StoredText &credential,
                                              std::string &error)
{
    // A credential stored in plain form is used as it stands, even when it is empty. Decryption is
    // the one step that can leave this without a value, and that alone leads to the error below.
    std::optional<std::string> password = credential.bytes;
    if (credential.encrypted)
        password = decryptString(credential.bytes);
    if (!password) {
        error = "The password of the ODBC source cannot be read.";
        return std::nullopt;
    }
    return withOdbcPassword(path, *password);
}

// Opens the rows one table mapping stands for, picking the reader by the source's file type. The
// caller owns the result; a null result means that error holds the reason, which the callers here
// pass to reportError.
std::unique_ptr<RowSource> openMappingRows(void *tableMapping, const ImportSession::Settings &settings,
                                           std::string &error)
{
    std::string path, table, query, condition;
    StoredText credential;
    std::int32_t type = -1;
    {
        // Everything the readers need is copied out in this block, so the store's lock is free
        // again before a file or a database is opened, which can take long.
        auto locker = reading();
        KorObject *mapping = objectAt(tableMapping);
        KorObject *source = mapping ? objectAt(handleOf(*mapping, TableMappingProp::ImportSource)) : nullptr;
        if (!source) {
            error = "The table mapping has no source.";
            return nullptr;
        }
        path = readPathOf(*source);
        type = valueOf<std::int32_t>(*source, SourceProp::FileType);
        credential = valueOf<StoredText>(*source, SourceProp::Credential);
        condition = textOf(*mapping, TableMappingProp::ConditionalQuery);
        table = textOf(*mapping, TableMappingProp::SourceTableName);
        // The query is taken over only while its flag is set. A query text that stays in the
        // mapping with the flag off therefore counts as no query, and the code below needs to test
        // only whether query is empty.
        if (valueOf<bool>(*mapping, TableMappingProp::IsUserDefinedQuery))
            query = textOf(*mapping, TableMappingProp::UserDefinedQuery);
    }
    // For ODBC the condition and the query go along to openOdbcTable. When the connection text
    // cannot be made, error is filled already and nothing is opened.
    if (type == ImportTypeODBC) {
        const std::optional<std::string> connection = odbcConnectionText(path, credential, error);
        return connection ? openOdbcTable(*connection, table, query, error, condition) : nullptr;
    }
    if (type == ImportTypeExcel)
        return openWorkbookSheet(path, table, settings.fileSettings(), error);
    if (recordFileType(type)) {
        const RecordReadSettings read = settings.recordSettings();
        // An Access database runs no SQL of its own: its condition and its
        // queries run over a copy of the rows it reads.
        const bool readsSql = type == ImportTypeMSAccessDatabase;
        // A condition that conditionBody reduces to nothing does not count as a filter, so it does
        // not make a source unusable. Anything more is refused outright, because ignoring it would
        // import rows the user meant to leave out.
        if (!readsSql && (!conditionBody(condition).empty() || !query.empty())) {
            error = importTypeName(type) + " sources cannot be filtered by a condition or read by a query here.";
            return nullptr;
        }
        // One way to open a table by its name, shared by the plain read of the mapping's table and
        // by the query, which may name other tables of the same file.
        const OpenTable open = [&](const std::string &name, std::string &why) {
            return openRecordTable(path, type, name, read, why);
        };
        std::unique_ptr<RowSource> rows;
        if (query.empty()) {
            rows = open(table, error);
        } else {
            // A query may refer to tables besides the mapping's own, so the names of all tables in
            // the file are fetched first and handed over together with the opener.
            const std::optional<std::vector<std::string>> tables = recordFileTables(path, type, error);
            if (!tables)
                return nullptr;
            rows = queryTables(*tables, open, query, error);
        }
        // The condition works on what the step above delivered, so with a query it filters the
        // query's result, not the tables beneath it. Such a result has no table name of its own
        // and goes by "query". When opening failed there is nothing to filter and error is already
        // set.
        return rows ? filterRows(std::move(rows), query.empty() ? table : "query", condition, error) : nullptr;
    }
    return openFileTable(path, settings.fileSettings(), error);
}

// Chooses the column type for a guessed kind in the words of the target system. PostgreSQL and the
// MySQL family have their own cases; every other connection type gets the SQLite names. A kind
// without a case of its own becomes a text column, which can take any value. Only decimals look at
// digits.
TargetType targetTypeFor(ImportValueKind kind, std::uint32_t connType, const DecimalDigits &digits)
{
    // A decimal of digits that fit the system's decimal type goes into one
    // of exactly those digits.
    const auto exact = [&](const char *name, int mostPrecision, int mostScale) -> std::optional<TargetType> {
        // No result means that the digits are not fixed or exceed the system's limits, and the
        // caller falls back to another type. With precision 12 and scale 2 the result is a decimal
        // of (12, 2). With precision 40 and scale 35, MySQL's limit of 30 refuses the scale while
        // MariaDB's limit of 38 takes it.
        if (digits.floating || digits.precision <= 0 || digits.precision > mostPrecision || digits.scale > mostScale)
            return std::nullopt;
        return TargetType{name, digits.precision, digits.scale};
    };
    switch (connType) {
    case ccPGSQL:
        switch (kind) {
        case ValueInteger: return {"int8"};
        // PostgreSQL's numeric without digits accepts values of differing precision and scale, so
        // the fallback stays an exact number and needs no text column.
        case ValueDecimal: return exact("numeric", 1000, 1000).value_or(TargetType{"numeric"});
        case ValueDate: return {"date"};
        case ValueDateTime: return {"timestamp"};
        case ValueTime: return {"time"};
        default: return {"text"};
        }
    case ccMYSQL:
    case ccMARIADB:
        switch (kind) {
        case ValueInteger: return {"bigint"};
        // The fallback is a double only for floating values that a double keeps. Fixed digits that
        // are merely too many, such as precision 70, fail the limit of 65 and become text, since
        // rounding them would change the data.
        case ValueDecimal:
            // Digits beyond DECIMAL's and a double's are kept as text.
            return exact("decimal", 65, connType == ccMYSQL ? 30 : 38)
                .value_or(TargetType{digits.doubleKeeps && digits.floating ? "double" : "text"});
        case ValueDate: return {"date"};
        case ValueDateTime: return {"datetime"};
        case ValueTime: return {"time"};
        default: return {"text"};
        }
    default:
        switch (kind) {
        case ValueInteger: return {"INTEGER"};
        case ValueDecimal:
            // The order of these tests matters. REAL is a double in SQLite, so it comes first but
            // only where no digit is lost. What remains is stored as decimal text, with its digits
            // where they are fixed and number at most 1000: precision 25 and scale 4 give that
            // type with (25, 4).
            if (digits.doubleKeeps)
                return {"REAL"};
            if (digits.floating || digits.precision > 1000)
                return {drivers::SqliteDecimalTextType};
            return {drivers::SqliteDecimalTextType, digits.precision, digits.scale};
        case ValueDate: return {"DATE"};
        case ValueDateTime: return {"DATETIME"};
        case ValueTime: return {"TIME"};
        default: return {"TEXT"};
        }
    }
}

// Tells whether a type name consists of plain words only. "double precision" and "int8" pass;
// "varchar(20)", "8bit" and a name with a space at either end do not.
bool plainTypeName(const std::string &type)
{
    // The test for an empty name has to stand first, because front() and back() may not be called
    // on an empty string. The cast keeps bytes above 127 from reaching isalpha as negative
    // numbers, which it does not allow.
    if (type.empty() || !std::isalpha(static_cast<unsigned char>(type.front())) || type.back() == ' ')
        return false;
    return std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == ' '; });
}

// Gives the settings one field is read by: the import's, with the field's own date order and
// decimal symbol put over them. No result means that the field has no format of its own and the
// caller uses the import's settings. It follows handles into the store, so the caller must hold
// the store's lock, as makePreview does.
std::optional<ImportSession::Settings> customFieldSettings(const ImportSession::Settings &settings,
                                                          const KorObject &field)
{
    const KorObject *format = objectAt(handleOf(field, FieldMappingProp::CustomFormatting));
    if (!format)
        return std::nullopt;
    // Starting from a full copy means that whatever the field's format does not override, such as
    // how empty values are treated, still follows the import.
    ImportSession::Settings own = settings;
    own.dateOrder = valueOf<std::int32_t>(*format, FieldFormattingProp::DateOrder);
    const std::string decimal = textOf(*format, FieldFormattingProp::DecimalSymbol);
    // An empty symbol keeps the one of the import; of a longer text only the first character
    // counts.
    if (!decimal.empty())
        own.decimalSymbol = decimal.front();
    return own;
}

namespace {

// text as it goes to the target; false for NULL. Every value of a run goes
// through here.
inline bool toTargetText(std::string &text, ImportValueKind kind, const ImportSession::Settings &settings)
{
    // This test comes before the kind is looked at, so with the setting on even a text column gets
    // NULL for an empty value. With it off, an empty text stays an empty string, while empty
    // dates, decimals and integers become NULL below, as they have no empty form.
    if (settings.emptyAsNull && text.empty())
        return false;
    switch (kind) {
    case ValueDate:
    case ValueDateTime:
        if (text.empty())
            return false;
        // Most dates are written in the standard form already: no need to
        // take them apart and write them again.
        if (standsAsIsoDate(text, settings.dateOrder))
            return true;
        // A text that cannot be read as a date in this order is left as it is and still counts as
        // a value. It is not turned into NULL here, so what the source held is not silently
        // dropped.
        if (const std::optional<std::string> iso = isoDate(text, settings.dateOrder))
            text.assign(*iso);
        return true;
    case ValueDecimal:
        if (text.empty())
            return false;
        // Targets expect a point: with ',' as the symbol, "3,14" becomes "3.14". When the symbol
        // is the point already, the pass over the text is saved.
        if (settings.decimalSymbol != '.')
            std::replace(text.begin(), text.end(), settings.decimalSymbol, '.');
        return true;
    case ValueInteger:
        return !text.empty();
    default:
        return true;
    }
}

} // namespace

// The copying form, used for the preview. It shares toTargetText with setTargetValue, so a change
// of the rules there reaches both. A missing value stays missing.
std::optional<std::string> targetValue(const std::optional<std::string> &value, ImportValueKind kind,
                                       const ImportSession::Settings &settings)
{
    std::optional<std::string> text = value;
    if (text && !toTargetText(*text, kind, settings))
        text.reset();
    return text;
}

// The form that writes straight into a bound parameter. A null value pointer stands for NULL. With
// takeValue set, the caller's string is moved from, and its content must not be relied on
// afterwards.
void setTargetValue(drivers::BoundValue &bound, std::string *value, ImportValueKind kind,
                    const ImportSession::Settings &settings, bool takeValue)
{
    if (value) {
        // A string that the parameter holds from an earlier value is written over rather than
        // replaced, so its memory can serve again. Only a parameter that holds something else,
        // such as NULL, gets a new string.
        std::string *text = std::get_if<std::string>(&bound);
        if (!text)
            text = &bound.emplace<std::string>();
        if (takeValue)
            *text = std::move(*value);
        else
            text->assign(*value);
        if (toTargetText(*text, kind, settings))
            return;
    }
    // Reached for a missing value and for a text that toTargetText turned down. In the second case
    // the text is already in the parameter and has to be replaced by NULL here.
    bound = std::monostate();
}

// ---- Delimiters and sample lines ------------------------------------------------------------------

bool ImportSession::detectDelimiters(void *source, std::string *openQualifier)
{
    // Works in three steps: the path is read under the store's lock, the file is sampled with no
    // lock held, and the findings are written under the write lock. They go into the first
    // formatting of the source; carrying them on to the import is left to
    // preparePossibleRecordDelimiter.
    std::string path;
    {
        auto locker = reading();
        KorObject *object = objectAt(source);
        if (!object || !delimitedTextType(valueOf<std::int32_t>(*object, SourceProp::FileType)))
            return false;
        path = readPathOf(*object);
    }
    const Settings s = settings();
    std::string error;
    // The code page that the file's own mark tells wins over the chosen one, and it is also the
    // one stored below, so the settings name the encoding the sample was really read in.
    const std::uint32_t codePage = codePageOfFileMark(path).value_or(s.codePage);
    bool complete = false;
    const std::optional<std::string> text = readTextHead(path, codePage, SampleTextBytes, error, &complete);
    if (!text) {
        reportError(error);
        return false;
    }
    // The record delimiter has to be found first, as both the field delimiter and the sample lines
    // are worked out from it. The current field delimiter is handed along, or a comma where none
    // is set.
    const std::string record = detectRecordDelimiter(*text, s.qualifier);
    const char field = detectFieldDelimiter(*text, record, s.qualifier, s.fieldDelimiter ? s.fieldDelimiter : ',');
    const std::vector<std::string> lines = sampleLines(*text, record, 20);
    // The search for an unclosed qualifier is made only for a caller that passes a string. That
    // string is left untouched when nothing is found, so the caller should pass an empty one and
    // test it afterwards. The layout must carry the delimiters just detected, not the ones in the
    // settings.
    if (openQualifier) {
        TextLayout layout;
        layout.recordDelimiter = record;
        layout.fieldDelimiter = field;
        layout.qualifier = s.qualifier;
        if (const std::optional<OpenQualifier> spot = openQualifierOf(path, codePage, *text, complete, layout))
            *openQualifier = openQualifierWarning(*spot, std::filesystem::path(path).filename().string());
    }
    // The source is looked up anew because no lock was held while the file was read, and it may be
    // gone by now. In that case, or without a formatting to write to, nothing is changed and the
    // result is false.
    auto locker = writing();
    KorObject *object = objectAt(source);
    KorObject *formatting = nullptr;
    if (object)
        if (ObjectElements *formattings = listOf(*object, SourceProp::Formattings); formattings && !formattings->empty())
            formatting = formattings->front().get();
    if (!formatting)
        return false;
    setValueOf<std::uint32_t>(*formatting, SourceFormattingProp::Encoding, codePage);
    setValueOf<std::int32_t>(*formatting, SourceFormattingProp::RecordDelimiter, recordDelimiterItem(record));
    setText(*formatting, SourceFormattingProp::DetectedFieldDelimiter, std::string(1, field));
    setTexts(*formatting, SourceFormattingProp::SampleTextData, lines);
    return true;
}

std::optional<OpenQualifier> ImportSession::openQualifierOf(const std::string &path, std::uint32_t codePage,
                                                            std::string_view head, bool complete,
                                                            const TextLayout &layout)
{
    // When the head is the complete text the answer is worked out directly and not remembered.
    // Only for longer files is the last answer kept.
    if (complete)
        return openQualifierInFile(path, codePage, head, complete, layout);
    // The file as it stands (its size and last change, and the text it
    // starts with, as a change within one tick of the clock keeps the time).
    const std::string version = fileVersionKey(path);
    // The key is made of everything the answer depends on: the file's version, its head, the code
    // page and the three parts of the layout. A user who picks another qualifier therefore gets a
    // new search even though the file is the same.
    const std::string key = version + '\n' + std::to_string(std::hash<std::string_view>()(head)) + '\n' +
                            std::to_string(codePage) + '\n' + layout.recordDelimiter + '\n' + layout.fieldDelimiter +
                            layout.qualifier;
    // Just one answer is kept, so moving to another file replaces it. An answer of "none found" is
    // kept as well. A file whose version cannot be told is searched every time, and its key is
    // emptied so that no later call can match it: a key built above is never empty, as it contains
    // line breaks.
    if (version.empty() || key != m_openQualifierKey) {
        m_openQualifierFound = openQualifierInFile(path, codePage, head, complete, layout);
        m_openQualifierKey = version.empty() ? std::string() : key;
    }
    return m_openQualifierFound;
}

bool ImportSession::preparePossibleRecordDelimiter()
{
    // The session's lock comes first and the store's lock is taken inside it, for short stretches.
    // The store's lock must be free again before detectDelimiters is called, since that method
    // takes it itself.
    std::lock_guard guard(m_lock);
    const Settings s = settings();
    // Sources without delimiters have nothing to prepare here. That counts as success, so the
    // wizard is not held up.
    if (!delimitedTextType(s.importType))
        return true;
    void *source = nullptr;
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        // The current source is the one to look at; while none is chosen the first in the list
        // stands in for it.
        source = handleOf(*import, ImportProp::CurrentSource);
        const ObjectElements *sources = listOf(*import, ImportProp::ImportSources);
        if (!source && sources && !sources->empty())
            source = sources->front().get();
    }
    if (!source) {
        reportError("Add at least one source to import.");
        return false;
    }
    // A quote that no quote closes is told before the run, which stays
    // possible: the user may mean the file as it is read.
    std::string openQualifier;
    if (!detectDelimiters(source, &openQualifier))
        return false;
    if (!openQualifier.empty())
        reportError(openQualifier);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    KorObject *object = objectAt(source);
    if (!import || !object)
        return false;
    // The first formatting is used without a check because detectDelimiters has just succeeded,
    // which it does only after writing into that very formatting.
    const ObjectElements *formattings = listOf(*object, SourceProp::Formattings);
    KorObject &formatting = *formattings->front();
    const std::string field = textOf(formatting, SourceFormattingProp::DetectedFieldDelimiter);
    setValueOf<std::uint32_t>(*import, ImportProp::Encoding,
                              valueOf<std::uint32_t>(formatting, SourceFormattingProp::Encoding));
    setValueOf<std::int32_t>(*import, ImportProp::RecordDelimiter,
                             valueOf<std::int32_t>(formatting, SourceFormattingProp::RecordDelimiter));
    // The field delimiter is stored twice: as the item of the option list and, on the next line,
    // as the character itself. The two have to be changed together. If no character was detected,
    // the item is that of the comma.
    setValueOf<std::int32_t>(*import, ImportProp::FieldDelimiter, fieldDelimiterItem(field.empty() ? ',' : field[0]));
    setText(*import, ImportProp::FieldDelimiterSymbol, field);
    setTexts(*import, ImportProp::SampleTextData, textsOf(formatting, SourceFormattingProp::SampleTextData));
    return true;
}

bool ImportSession::prepareFixedWidth()
{
    // Runs after the delimiters were prepared, as it works on the sample lines stored then and
    // does not read the file again. The settings are taken before the write lock is.
    std::lock_guard guard(m_lock);
    const Settings s = settings();
    if (!delimitedTextType(s.importType))
        return true;
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    if (!import)
        return false;
    KorObject *source = objectAt(handleOf(*import, ImportProp::CurrentSource));
    const ObjectElements *formattings = source ? listOf(*source, SourceProp::Formattings) : nullptr;
    KorObject *formatting = formattings && !formattings->empty() ? formattings->front().get() : nullptr;
    // The sample lines of the current source are preferred; without one, the import's own lines
    // are read and written back unchanged. Copying them into the import makes its sample follow a
    // change of the current source.
    const std::vector<std::string> lines =
        formatting ? textsOf(*formatting, SourceFormattingProp::SampleTextData) : textsOf(*import, ImportProp::SampleTextData);
    setTexts(*import, ImportProp::SampleTextData, lines);
    // Breaks the user set stay; a fixed-width source without any gets the
    // ones its sample lines show.
    if (s.separation == SeparationFixedWidth && s.breaks.empty()) {
        // The breaks go both to the import and to the source's formatting, so that the two do not
        // differ.
        const std::vector<int> breaks = detectFixedWidthBreaks(lines);
        setValueOf(*import, ImportProp::BreakLines, std::vector<std::int32_t>(breaks.begin(), breaks.end()));
        if (formatting)
            setValueOf(*formatting, SourceFormattingProp::BreakLines,
                       std::vector<std::int32_t>(breaks.begin(), breaks.end()));
    }
    if (formatting)
        setValueOf<std::int32_t>(*formatting, SourceFormattingProp::FieldSeparation, s.separation);
    return true;
}

bool ImportSession::preparePossibleTagIdentifiers()
{
    // Offers the tags at which records may start. XML candidates are plain names and are written
    // directly; JSON candidates are objects with a path, a parent and a level, which have to be
    // created first. For other types there is nothing to do.
    std::lock_guard guard(m_lock);
    const Settings s = settings();
    if (s.importType != ImportTypeJSON && s.importType != ImportTypeXML)
        return true;
    // The candidates of the current source, else of the first source.
    std::string path;
    // Only the handle is carried out of the locked block. It is resolved again under the later
    // lock, because the object behind it may have gone while the file was read.
    void *formatting = nullptr;
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        KorObject *source = objectAt(handleOf(*import, ImportProp::CurrentSource));
        const ObjectElements *sources = listOf(*import, ImportProp::ImportSources);
        if (!source && sources && !sources->empty())
            source = sources->front().get();
        if (!source)
            return true;
        path = readPathOf(*source);
        formatting = handleOf(*source, SourceProp::Formattings);
    }
    std::string error;
    if (s.importType == ImportTypeXML) {
        const std::optional<std::vector<std::string>> names = xmlTagCandidates(path, error);
        if (!names) {
            reportError(error);
            return false;
        }
        auto locker = writing();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        setTexts(*import, ImportProp::PossibleXMLTags, *names);
        // The first candidate is only a default: a tag that is already chosen stays, and without
        // candidates the field remains empty.
        if (textOf(*import, ImportProp::XMLTagIdentifier).empty() && !names->empty())
            setText(*import, ImportProp::XMLTagIdentifier, names->front());
        if (KorObject *format = objectAt(formatting)) {
            setTexts(*format, SourceFormattingProp::PossibleXMLTags, *names);
            setText(*format, SourceFormattingProp::XMLTagIdentifier, textOf(*import, ImportProp::XMLTagIdentifier));
        }
        return true;
    }
    const std::optional<std::vector<JsonTag>> tags = jsonTagCandidates(path, s.codePage, error);
    if (!tags) {
        reportError(error);
        return false;
    }
    void *importHandle = importObject();
    KorObject *importObjectFound = ObjectStore::instance().find(importHandle);
    if (!importObjectFound)
        return false;
    // Candidate objects are made before the lock: the store takes it itself.
    std::vector<std::shared_ptr<KorObject>> made;
    for (std::size_t i = 0; i < tags->size(); ++i)
        made.push_back(ObjectStore::create(ImportJsonTagIdentifier, importObjectFound));
    // The chosen tag is an object of its own and not one of the candidates, because the candidate
    // list is replaced each time this method runs while the choice is to last.
    std::shared_ptr<KorObject> chosen = ObjectStore::create(ImportJsonTagIdentifier, importObjectFound);
    ObjectElements dropped; // let go after the lock
    auto locker = writing();
    KorObject *import = objectAt(importHandle);
    if (!import)
        return false;
    for (std::size_t i = 0; i < tags->size(); ++i) {
        KorObject &tag = *made[i];
        setText(tag, JsonTagProp::Tag, (*tags)[i].path);
        setText(tag, JsonTagProp::Text, (*tags)[i].parent);
        setValueOf<std::uint32_t>(tag, JsonTagProp::Third, (*tags)[i].level);
        setValueOf<std::int32_t>(tag, JsonTagProp::Fourth, 0);
    }
    if (ObjectElements *candidates = listOf(*import, ImportProp::PossibleJsonTags)) {
        // The old candidates are swapped out rather than cleared. dropped is declared before the
        // locker, and locals are destroyed in reverse order, so these objects are released only
        // after the lock is.
        dropped.swap(*candidates);
        candidates->assign(made.begin(), made.end());
    }
    // Without a chosen tag the first candidate is taken.
    KorObject *current = objectAt(handleOf(*import, ImportProp::JsonTagIdentifierObj));
    // A tag object whose path is empty counts as no choice. Without any candidate nothing is
    // chosen, and the spare object made above is simply let go.
    if ((!current || textOf(*current, JsonTagProp::Tag).empty()) && !made.empty()) {
        for (std::int32_t p : {JsonTagProp::Tag, JsonTagProp::Text})
            setText(*chosen, p, textOf(*made.front(), p));
        setValueOf<std::uint32_t>(*chosen, JsonTagProp::Third, valueOf<std::uint32_t>(*made.front(), JsonTagProp::Third));
        setHandle(*import, ImportProp::JsonTagIdentifierObj, chosen.get());
        // The import holds only a handle to the chosen tag, which does not keep it alive. The
        // session's list does, so the object must be in there for as long as the handle is set.
        m_formattings.push_back(chosen);
    }
    if (KorObject *format = objectAt(formatting))
        if (ObjectElements *list = listOf(*format, SourceFormattingProp::PossibleJsonTags))
            list->assign(made.begin(), made.end());
    return true;
}

bool ImportSession::prepareTableMappings()
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    if (!import)
        return false;
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    if (mappings->empty()) {
        // The store's lock is given back before the message is reported, as elsewhere in this
        // class.
        locker.unlock();
        reportError("There is no table to import.");
        return false;
    }
    // Only empty names are filled in, so a target name the user has entered is kept when the page
    // is prepared again.
    for (const auto &mapping : *mappings)
        if (textOf(*mapping, TableMappingProp::TargetTableName).empty())
            setText(*mapping, TableMappingProp::TargetTableName, textOf(*mapping, TableMappingProp::DisplayName));
    return true;
}

// Guesses the kind of each column from all rows. The guesses are of use only when the result is
// Typed; for Failed the callers take the reason from rows. dateSamples may be null when no date
// order is wanted. The pass uses up the row source, so whoever needs the rows again opens them
// anew, as makePreview does.
TypingOutcome ImportSession::typeColumns(RowSource &rows, char decimalSymbol, std::vector<ColumnGuess> &guesses,
                                         std::vector<std::vector<std::string>> *dateSamples)
{
    // The pass reads every row, which takes a while on a large file: it
    // runs under the import's flow, so that the wizard's Stop reaches it,
    // and shows how far it has read in the progress counters. What a run
    // left there is given back at the end.
    void *const progressHandle = progressObject();
    std::uint64_t doneBefore = 0, totalBefore = 0;
    {
        auto locker = reading();
        if (KorObject *progress = objectAt(progressHandle)) {
            totalBefore = valueOf<std::uint64_t>(*progress, ProgressProp::TotalWork);
            doneBefore = valueOf<std::uint64_t>(*progress, ProgressProp::WorkDone);
        }
    }
    // Looks the progress object up on every call instead of holding a pointer, as no lock is held
    // between two calls and the object may go in the meantime.
    const auto publish = [progressHandle](std::uint64_t done, std::uint64_t total) {
        auto locker = writing();
        if (KorObject *progress = objectAt(progressHandle)) {
            setValueOf<std::uint64_t>(*progress, ProgressProp::TotalWork, total);
            setValueOf<std::uint64_t>(*progress, ProgressProp::WorkDone, done);
        }
    };
    using Clock = std::chrono::steady_clock;
    Clock::time_point published = Clock::now();
    const TypingProgress progress = [&](std::uint64_t done, std::uint64_t total) {
        // The counters are written at most every 50 milliseconds, so a pass of two seconds takes
        // the store's write lock for them about 40 times and not once per call. The question
        // whether to go on is asked on every call all the same, which lets a stop take effect
        // without that delay.
        if (const Clock::time_point now = Clock::now(); now - published >= std::chrono::milliseconds(50)) {
            publish(done, total);
            published = now;
        }
        return m_flow->proceed();
    };
    // The outcome counts as failed until the pass has set it, so a run that ends before that
    // cannot pass for a success.
    TypingOutcome outcome = TypingOutcome::Failed;
    const bool ran = m_flow->run([&](FlowController &) {
        outcome = guessColumnKinds(rows, decimalSymbol, guesses, dateSamples, progress);
    });
    if (!ran)
        // The run holds the flow: nothing else can stop the pass then.
        return guessColumnKinds(rows, decimalSymbol, guesses, dateSamples);
    // The counters are restored whether the pass was finished, stopped or failed. The path above,
    // where the flow was busy, needs no restoring because it passes no progress function and so
    // never touches them.
    publish(doneBefore, totalBefore);
    return outcome;
}

// Builds the field mappings of one table mapping: open the source, compare its columns with what
// is mapped, type the columns, then exchange the whole list. Each step that can fail lies before
// the exchange, so after a failure or a stop the old mappings are still in place.
bool ImportSession::prepareFieldMappingsOf(void *tableMapping, const Settings &s)
{
    std::string error;
    std::unique_ptr<RowSource> rows = openMappingRows(tableMapping, s, error);
    if (!rows) {
        reportError(error);
        return false;
    }
    const std::vector<std::string> columns = rows->columns();
    {
        // Mappings the user has seen (duplicates among them) stay while the
        // source has the same columns, and its rows are not read again.
        auto locker = reading();
        KorObject *mapping = objectAt(tableMapping);
        if (!mapping)
            return false;
        const ObjectElements *fields = listOf(*mapping, TableMappingProp::FieldMappings);
        // Names are compared as sets, so order and repetition do not matter. Mappings of id, name
        // and a duplicate of id still match a source with the columns id and name. One column more
        // or less, or a renamed one, makes the whole list be built again. An empty list is always
        // built.
        std::set<std::string> mapped;
        for (const auto &field : *fields)
            mapped.insert(textOf(*field, FieldMappingProp::SourceFieldName));
        if (!fields->empty() && mapped == std::set<std::string>(columns.begin(), columns.end()))
            return true;
    }
    std::vector<ColumnGuess> guesses;
    std::vector<std::vector<std::string>> dateSamples;
    if (const TypingOutcome typed = typeColumns(*rows, s.decimalSymbol, guesses, &dateSamples);
        typed != TypingOutcome::Typed) {
        // A stopped pass changes nothing and has nothing to say.
        if (typed == TypingOutcome::Failed)
            reportError(rows->failure());
        return false;
    }
    // The date order that reads every date of the columns holding dates.
    std::vector<std::string> allDates;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (guesses[c].kind == ValueDate || guesses[c].kind == ValueDateTime)
            allDates.insert(allDates.end(), dateSamples[c].begin(), dateSamples[c].end());
    // The samples of all date columns are judged together because the import has a single date
    // order. A column holding 03/04/2020 leaves it open, but 25/12/2020 in another column can
    // settle that the day comes first for both.
    const std::optional<std::int32_t> dateOrder = detectDateOrder(allDates);
    const std::uint32_t connType = targetConnType();

    ObjectElements dropped; // let go after the lock
    std::vector<std::shared_ptr<KorObject>> made;
    KorObject *mappingObject = ObjectStore::instance().find(tableMapping);
    if (!mappingObject)
        return false;
    // One object per column is made before the write lock is taken, since creating an object takes
    // the store's lock itself.
    for (std::size_t c = 0; c < columns.size(); ++c)
        made.push_back(ObjectStore::create(ImportFieldMapping, mappingObject));
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping)
        return false;
    ObjectElements *fields = listOf(*mapping, TableMappingProp::FieldMappings);
    dropped.swap(*fields);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        KorObject &field = *made[c];
        // With type detection off every column is treated as text and gets the target's text type;
        // the digits that were found are then not looked at.
        const ImportValueKind kind = s.detectTypes ? guesses[c].kind : ValueText;
        const TargetType type = targetTypeFor(kind, connType, guesses[c].digits);
        setText(field, FieldMappingProp::SourceFieldName, columns[c]);
        // The position in the row is what makePreview reads the value by. The source name serves
        // for display and matching, so the position has to be right even where names repeat.
        setValueOf<std::int32_t>(field, FieldMappingProp::SourceField, std::int32_t(c));
        setText(field, FieldMappingProp::TargetFieldName, columns[c]);
        setValueOf<bool>(field, FieldMappingProp::IsSelected, true);
        setText(field, FieldMappingProp::FieldType, type.name);
        setValueOf<std::int32_t>(field, FieldMappingProp::FieldLength, type.length);
        setValueOf<std::int32_t>(field, FieldMappingProp::FieldScale, type.scale);
        setValueOf<bool>(field, FieldMappingProp::FieldIsNullable, true);
        setValueOf<std::int32_t>(field, FieldMappingProp::ImportDataType, kind);
        fields->push_back(made[c]);
    }
    // The detected order replaces the import's only when one was found and types are detected.
    // Otherwise the order set before stays.
    if (dateOrder && s.detectTypes)
        if (KorObject *import = objectAt(handleOf(*m_form, FormProp::Import)))
            setValueOf<std::int32_t>(*import, ImportProp::DateOrder, *dateOrder);
    return true;
}

bool ImportSession::prepareFieldMappings()
{
    std::lock_guard guard(m_lock);
    std::vector<void *> mappings;
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return false;
        // Only the handles are collected here. The work on each mapping follows without the lock,
        // because the methods called take it themselves.
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
            if (valueOf<bool>(*mapping, TableMappingProp::IsSelected))
                mappings.push_back(mapping.get());
    }
    if (mappings.empty()) {
        reportError("Choose at least one table to import.");
        return false;
    }
    // The mappings are handled one after another, and the first that fails or is stopped ends the
    // loop. Those before it keep their new fields and previews.
    for (void *mapping : mappings) {
        if (!prepareFieldMappingsOf(mapping, settings()))
            return false;
        // The settings are fetched again here and not reused from the line above, because
        // preparing the fields may just have changed the import's date order, and the preview has
        // to read by the new one.
        makePreview(mapping, settings());
    }
    return true;
}

// The preview of a table mapping: its first rows as they will be imported,
// one column per selected field mapping.
void ImportSession::makePreview(void *tableMapping, const Settings &s)
{
    // A copy of what is needed from each selected field, so that the rows can be read without the
    // store's lock. custom holds complete settings and not only the differences, so it can take
    // the place of the import's settings as a whole.
    struct Column {
        std::int32_t source;
        ImportValueKind kind;
        std::string name;
        std::optional<Settings> custom;
    };
    std::vector<Column> columns;
    {
        auto locker = reading();
        KorObject *mapping = objectAt(tableMapping);
        if (!mapping)
            return;
        for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings))
            if (valueOf<bool>(*field, FieldMappingProp::IsSelected))
                columns.push_back({valueOf<std::int32_t>(*field, FieldMappingProp::SourceField),
                                   ImportValueKind(valueOf<std::int32_t>(*field, FieldMappingProp::ImportDataType)),
                                   textOf(*field, FieldMappingProp::TargetFieldName),
                                   customFieldSettings(s, *field)});
    }
    std::string error;
    // The source is opened by the import's settings alone. A field's own format plays no part in
    // splitting the rows; it applies only when its values are converted below.
    std::unique_ptr<RowSource> rows = openMappingRows(tableMapping, s, error);
    if (!rows) {
        reportError(error);
        return;
    }
    std::vector<resultset::ResultColumn> definitions;
    for (const Column &column : columns) {
        resultset::ResultColumn definition;
        definition.name = definition.displayName = column.name;
        // Numbers are typed as the table that receives them reads them back,
        // so that the preview shows them as numbers too; the cells stay the
        // exact texts that will be written.
        definition.fieldType = column.kind == ValueInteger   ? resultset::FieldType::Int64
                               : column.kind == ValueDecimal ? resultset::FieldType::Double
                                                             : resultset::FieldType::String;
        definitions.push_back(definition);
    }
    auto store = std::make_shared<resultset::ResultStore>(definitions, targetConnType());
    Row row;
    // Both vectors are sized once, with one place per column, and filled anew for every row. A
    // cell is made from the converted value at the same place, so the value must be set first.
    std::vector<std::optional<std::string>> values(columns.size());
    std::vector<resultset::CellView> cells(columns.size());
    // The limit is tested before the next row is asked for, so no row beyond the preview is read.
    for (std::size_t n = 0; n < PreviewRows && rows->next(row); ++n) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::size_t at = std::size_t(columns[c].source);
            // A row shorter than the field's position yields NULL for it. A negative position
            // turns into a very large number in the cast and fails the same comparison, so it
            // never reaches the row.
            values[c] = targetValue(at < row.size() ? row[at] : std::nullopt, columns[c].kind,
                                    columns[c].custom ? *columns[c].custom : s);
            cells[c] = values[c] ? resultset::CellView::ofText(*values[c]) : resultset::CellView::null();
        }
        store->appendRow(cells);
    }
    // The loop ends in the same way at the end of the rows and on an error, so the difference has
    // to be asked for afterwards. On an error the rows read so far are thrown away and the mapping
    // keeps its former preview.
    if (!rows->failure().empty()) {
        reportError(rows->failure());
        return;
    }
    // The dataset is registered and kept before its handle is written, so the mapping never shows
    // a handle of something not yet there.
    void *dataset = resultset::registerDataset(store);
    keepDataset(dataset);
    auto locker = writing();
    if (KorObject *mapping = objectAt(tableMapping))
        setHandle(*mapping, TableMappingProp::PreviewDataset, dataset);
}

void ImportSession::preparePreviews()
{
    // Makes the previews again without touching the field mappings, for changes that affect only
    // how values are read. Unlike prepareFieldMappings it reports nothing when no table is
    // selected.
    std::lock_guard guard(m_lock);
    std::vector<void *> mappings;
    {
        auto locker = reading();
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        if (!import)
            return;
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
            if (valueOf<bool>(*mapping, TableMappingProp::IsSelected))
                mappings.push_back(mapping.get());
    }
    for (void *mapping : mappings)
        makePreview(mapping, settings());
}

void ImportSession::prepareResultPreview(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    makePreview(tableMapping, settings());
}

// ---- Field-mapping commands -------------------------------------------------------------------------

namespace {

// Reduces a name to its letters and digits in lower case, so that spelling differences do not
// prevent a match: "Customer_ID" and "customer id" both give "customerid".
std::string matchKey(const std::string &name)
{
    std::string key;
    for (const unsigned char c : name)
        if (std::isalnum(c))
            key += char(std::tolower(c));
    return key;
}

} // namespace

// The columns of the target table when it exists already; empty otherwise.
// The table is named with the schema the run writes to, as a connection of
// MariaDB or MySQL has no database chosen.
std::vector<std::string> ImportSession::existingTargetColumns(void *tableMapping) const
{
    // Asks the database itself and may therefore take a while, so callers call it before they lock
    // the store for writing. A missing target, an empty table name and a failed connection all
    // give an empty list, which callers treat like a table that does not exist yet.
    std::string table;
    {
        auto locker = reading();
        if (KorObject *mapping = objectAt(tableMapping))
            table = textOf(*mapping, TableMappingProp::TargetTableName);
    }
    void *holder = targetHolder();
    if (!holder || table.empty())
        return {};
    drivers::Status status;
    std::unique_ptr<drivers::DriverConnection> connection = dbtree::openOwnConnection(holder, status);
    if (!connection)
        return {};
    const std::uint32_t connType = connection->connType();
    const std::string schema = targetSchemaName();
    // Schema and table are formatted separately and joined by a point, so that a point within
    // either name is not taken for the separator. Without a schema the table name stands alone.
    return tableColumns(*connection, (schema.empty() ? std::string() : formatIdentifier(schema, connType, 0) + ".") +
                                         formatIdentifier(table, connType, 0));
}

void ImportSession::smartMatch(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    const std::vector<std::string> existing = existingTargetColumns(tableMapping);
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping)
        return;
    for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings)) {
        const std::string source = textOf(*field, FieldMappingProp::SourceFieldName);
        std::string target = source;
        // For a table still to be created each field keeps its source name. For an existing one
        // the first column with the same key is taken, so "Order Date" finds "order_date". A field
        // without a counterpart loses its target name and its selection.
        if (!existing.empty()) {
            const auto found = std::find_if(existing.begin(), existing.end(),
                                            [&](const std::string &name) { return matchKey(name) == matchKey(source); });
            target = found == existing.end() ? std::string() : *found;
        }
        setText(*field, FieldMappingProp::TargetFieldName, target);
        setValueOf<bool>(*field, FieldMappingProp::IsSelected, !target.empty());
    }
}

void ImportSession::directMatch(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    const std::vector<std::string> existing = existingTargetColumns(tableMapping);
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping)
        return;
    // Counts every field of the mapping, including those not selected, so the pairing depends on
    // nothing but the order of the two lists.
    std::size_t position = 0;
    // With three source fields and two existing columns, the third field gets an empty name and is
    // deselected. If the table does not exist yet, the source names are used.
    for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings)) {
        // The k-th source field goes to the k-th target field.
        std::string target = existing.empty() ? textOf(*field, FieldMappingProp::SourceFieldName)
                             : position < existing.size() ? existing[position]
                                                          : std::string();
        ++position;
        setText(*field, FieldMappingProp::TargetFieldName, target);
        setValueOf<bool>(*field, FieldMappingProp::IsSelected, !target.empty());
    }
}

void ImportSession::unmatch(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping)
        return;
    // The mappings themselves stay, with their source fields and types, so a later match can fill
    // them again.
    for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings)) {
        setText(*field, FieldMappingProp::TargetFieldName, "");
        setValueOf<bool>(*field, FieldMappingProp::IsSelected, false);
    }
}

// Puts a copy of a field mapping directly behind the original, so that one source field can feed
// two target columns. The pointer returned belongs to the mapping's field list and must not be
// freed by the caller.
void *ImportSession::duplicateFieldMapping(void *tableMapping, void *fieldMapping)
{
    std::lock_guard guard(m_lock);
    KorObject *mappingObject = ObjectStore::instance().find(tableMapping);
    if (!mappingObject)
        return nullptr;
    std::shared_ptr<KorObject> copy = ObjectStore::create(ImportFieldMapping, mappingObject);
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    KorObject *field = objectAt(fieldMapping);
    if (!mapping || !field)
        return nullptr;
    ObjectElements *fields = listOf(*mapping, TableMappingProp::FieldMappings);
    int at = -1;
    // The field is searched in this table mapping's own list, so a field of another mapping is
    // refused and nothing is inserted.
    for (std::size_t i = 0; i < fields->size(); ++i)
        if ((*fields)[i].get() == fieldMapping)
            at = int(i);
    if (at < 0)
        return nullptr;
    // All stored properties are copied except FieldMappingOwnedFormatting, which the copy does not
    // take over. A property for which the copy offers no place is passed over.
    field->properties().forEach([&](std::int32_t number, const StoredValue &value) {
        if (number != FieldMappingOwnedFormatting)
            if (StoredValue *target = copy->properties().change(number))
                *target = value;
    });
    // The copy needs a target name different from the original's, as both would otherwise write to
    // the same column: "price" becomes "price_1".
    setText(*copy, FieldMappingProp::TargetFieldName, textOf(*field, FieldMappingProp::TargetFieldName) + "_1");
    fields->insert(fields->begin() + at + 1, copy);
    return copy.get();
}

// Sets the types of one field again, or of all fields when fieldMapping is null. Without guessing,
// each gets the kind of a default ColumnGuess. Names, selection and previews are left alone.
bool ImportSession::reassignFieldTypes(bool guessType, void *tableMapping, void *fieldMapping)
{
    std::lock_guard guard(m_lock);
    const Settings s = settings();
    std::vector<ColumnGuess> guessed;
    if (guessType) {
        std::string error;
        std::unique_ptr<RowSource> rows = openMappingRows(tableMapping, s, error);
        if (!rows) {
            reportError(error);
            return false;
        }
        std::vector<ColumnGuess> guesses;
        // No date samples are asked for because this command does not change the import's date
        // order. A failed or stopped pass returns before any field is touched. All rows are read
        // even when only one field is to be set.
        if (const TypingOutcome typed = typeColumns(*rows, s.decimalSymbol, guesses, nullptr);
            typed != TypingOutcome::Typed) {
            if (typed == TypingOutcome::Failed)
                reportError(rows->failure());
            return false;
        }
        guessed = std::move(guesses);
    }
    const std::uint32_t connType = targetConnType();
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping)
        return false;
    for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings)) {
        if (fieldMapping && field.get() != fieldMapping)
            continue;
        // Guesses are found by the field's position in the source, so a duplicate gets the same
        // type as its original. A position outside the guesses falls back to the default guess.
        const std::size_t column = std::size_t(valueOf<std::int32_t>(*field, FieldMappingProp::SourceField));
        const ColumnGuess guess = guessType && column < guessed.size() ? guessed[column] : ColumnGuess();
        const ImportValueKind kind = guess.kind;
        const TargetType type = targetTypeFor(kind, connType, guess.digits);
        setText(*field, FieldMappingProp::FieldType, type.name);
        setValueOf<std::int32_t>(*field, FieldMappingProp::FieldLength, type.length);
        setValueOf<std::int32_t>(*field, FieldMappingProp::FieldScale, type.scale);
        setValueOf<std::int32_t>(*field, FieldMappingProp::ImportDataType, kind);
    }
    return true;
}

// ---- Table-mapping commands -------------------------------------------------------------------------

void ImportSession::removeTableMapping(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    std::shared_ptr<KorObject> dropped;
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    if (!import)
        return;
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    for (auto it = mappings->begin(); it != mappings->end(); ++it)
        if (it->get() == tableMapping) {
            // The mapping is moved out before its place is erased, so the object outlives the
            // erasure and is released only after the lock has been given back below.
            dropped = std::move(*it);
            mappings->erase(it);
            // Erasing makes the iterator invalid, so the loop has to end here.
            break;
        }
    locker.unlock();
}

void ImportSession::moveTableMapping(void *source, void *target, bool afterTarget)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    // A mapping dropped on itself must be caught here. It would be taken out of the list first,
    // its target would then not be found, and it would land at the end.
    if (!import || source == target)
        return;
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    auto from = std::find_if(mappings->begin(), mappings->end(), [&](const auto &m) { return m.get() == source; });
    if (from == mappings->end())
        return;
    // The list's reference is moved into a local one, so the mapping stays alive while it is in no
    // list.
    std::shared_ptr<KorObject> moving = std::move(*from);
    mappings->erase(from);
    // The target is searched only after the removal, because erasing shifts the elements and makes
    // earlier iterators invalid. Moving A behind C in A, B, C leaves B, C, and inserting after C
    // gives B, C, A.
    auto to = std::find_if(mappings->begin(), mappings->end(), [&](const auto &m) { return m.get() == target; });
    // If the target is not in the list, the mapping goes to the end, so that it is not lost.
    if (to == mappings->end()) {
        mappings->push_back(std::move(moving));
        return;
    }
    mappings->insert(afterTarget ? to + 1 : to, std::move(moving));
}

void ImportSession::moveTableMappingGroup(void *source, void *target, bool afterTarget)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    KorObject *moved = objectAt(source);
    if (!import || !moved)
        return;
    // Every mapping of the source's group goes, in its order, before or
    // after the target; a target inside the group moves nothing.
    const std::int32_t group = valueOf<std::int32_t>(*moved, TableMappingProp::GroupID);
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    // The list is divided into two new ones and replaced only at the end, so a return in between
    // leaves the order as it was. With A and C in one group, moving A behind D in A, B, C, D
    // leaves B, D and gives B, D, A, C.
    ObjectElements moving, staying;
    for (auto &mapping : *mappings)
        (valueOf<std::int32_t>(*mapping, TableMappingProp::GroupID) == group ? moving : staying).push_back(mapping);
    auto to = std::find_if(staying.begin(), staying.end(), [&](const auto &m) { return m.get() == target; });
    if (to == staying.end())
        return;
    staying.insert(afterTarget ? to + 1 : to, moving.begin(), moving.end());
    mappings->swap(staying);
}

// Only the given mapping changes; others of its former group stay there, and its place in the list
// is kept too.
void ImportSession::mergeTableMapping(void *source, void *target)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *from = objectAt(source);
    KorObject *into = objectAt(target);
    if (!from || !into || from == into)
        return;
    // Both go into the target's table, as one group.
    setValueOf<std::int32_t>(*from, TableMappingProp::GroupID, valueOf<std::int32_t>(*into, TableMappingProp::GroupID));
    // The table name and the new-table flag are copied along with the group, since mappings of one
    // group write to the same table and have to agree on both.
    setText(*from, TableMappingProp::TargetTableName, textOf(*into, TableMappingProp::TargetTableName));
    setValueOf<bool>(*from, TableMappingProp::IsNewTable, valueOf<bool>(*into, TableMappingProp::IsNewTable));
}

void ImportSession::extractTableMapping(void *source)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    KorObject *mapping = objectAt(source);
    if (!import || !mapping)
        return;
    // The new number is one above the highest in use, so it cannot meet an existing group: with
    // groups 0, 2 and 2 it is 3. Gaps are not filled.
    std::int32_t group = 0;
    for (const auto &other : *listOf(*import, ImportProp::TableMappings))
        group = std::max(group, valueOf<std::int32_t>(*other, TableMappingProp::GroupID) + 1);
    setValueOf<std::int32_t>(*mapping, TableMappingProp::GroupID, group);
    // The mapping goes back to the name it is displayed under and counts as a new table, because
    // the name it had belongs to the group it leaves.
    setText(*mapping, TableMappingProp::TargetTableName, textOf(*mapping, TableMappingProp::DisplayName));
    setValueOf<bool>(*mapping, TableMappingProp::IsNewTable, true);
}

void ImportSession::groupTableMappings()
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    if (!import)
        return;
    // Mappings with the same target table form one group, numbered in order.
    std::map<std::string, std::int32_t> groups;
    for (const auto &mapping : *listOf(*import, ImportProp::TableMappings)) {
        const std::string target = textOf(*mapping, TableMappingProp::TargetTableName);
        // The size is taken before the insertion, so a new name gets the next number from 0 on.
        // For a known name emplace changes nothing and returns the existing entry. Targets a, b, a
        // thus give the groups 0, 1, 0.
        const auto [at, added] = groups.emplace(target, std::int32_t(groups.size()));
        setValueOf<std::int32_t>(*mapping, TableMappingProp::GroupID, at->second);
    }
}

void ImportSession::refreshTableMappingProperties(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    // Both values are collected under the lock and used after it, since the panel reads its values
    // from the store under that lock itself.
    void *import = nullptr;
    std::int32_t sourceType = -1;
    {
        auto locker = writing();
        KorObject *mapping = objectAt(tableMapping);
        if (!mapping)
            return;
        if (textOf(*mapping, TableMappingProp::TargetTableName).empty())
            setText(*mapping, TableMappingProp::TargetTableName, textOf(*mapping, TableMappingProp::DisplayName));
        import = handleOf(*m_form, FormProp::Import);
        // A mapping without a source leaves the type at -1, and the panel then stays as it was.
        if (KorObject *source = objectAt(handleOf(*mapping, TableMappingProp::ImportSource)))
            sourceType = valueOf<std::int32_t>(*source, SourceProp::FileType);
    }
    // The panel describes what sources of this mapping's type are read by.
    if (sourceType >= 0)
        m_formatPanel->describe(import, sourceType);
}

void ImportSession::refreshCustomFieldFormat(void *tableMapping, void *formattingOrField)
{
    std::lock_guard guard(m_lock);
    // Accepts either a field mapping or a formatting. What is still missing, the field's
    // formatting or the formatting's field, is looked up before the panel is described.
    void *formatting = nullptr;
    std::int32_t valueKind = -1;
    {
        auto locker = reading();
        KorObject *given = objectAt(formattingOrField);
        KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
        KorObject *mapping = objectAt(tableMapping);
        if (!given || !import)
            return;
        KorObject *field = nullptr;
        // A field leads directly to its formatting. A formatting does not say which field it
        // belongs to, so the import's current custom-format field is taken for it.
        if (given->type() == ImportFieldMapping) {
            field = given;
            formatting = handleOf(*given, FieldMappingProp::CustomFormatting);
        } else if (given->type() == ImportFieldDataFormatting) {
            formatting = given;
            field = objectAt(handleOf(*import, ImportProp::CurrentCustomFormatField));
        }
        // Only a field of this table mapping tells the kind of its values.
        if (field && mapping)
            for (const auto &own : *listOf(*mapping, TableMappingProp::FieldMappings))
                if (own.get() == field)
                    valueKind = valueOf<std::int32_t>(*field, FieldMappingProp::ImportDataType);
    }
    // A field without a format of its own has nothing to edit, so the panel is left unchanged.
    // When the kind stayed -1, the panel offers every format.
    if (formatting)
        m_customPanel->describe(formatting, valueKind);
}

void ImportSession::formatChanged(std::int32_t importProperty)
{
    // The order is deliberate: the property's change is told first, then the previews are made by
    // the new settings, and the sources' formattings are announced last, when the previews are
    // there to be shown.
    propertyChanged(importProperty);
    preparePreviews();
    // The settings are the import's: every source reads by them.
    std::vector<void *> formattings;
    {
        // The formattings are collected under the lock and announced after it, so that whoever
        // receives the notification can use the store.
        auto locker = reading();
        if (KorObject *import = objectAt(handleOf(*m_form, FormProp::Import)))
            for (const auto &source : *listOf(*import, ImportProp::ImportSources))
                if (ObjectElements *own = listOf(*source, SourceProp::Formattings))
                    for (const auto &formatting : *own)
                        formattings.push_back(formatting.get());
    }
    for (void *formatting : formattings)
        NotificationHub::post(m_context, "CSImportFormSourceFormattingPropertyUpdated", formatting, nullptr);
}

// ---- Data formattings -----------------------------------------------------------------------------------

void *ImportSession::createDataFormatting(void *fromExisting)
{
    std::lock_guard guard(m_lock);
    // The formatting is created without an owner, and before the write lock because creation takes
    // the lock itself. The session's list, to which it is added at the end, is what keeps it
    // alive.
    std::shared_ptr<KorObject> made = ObjectStore::create(ImportFieldDataFormatting, nullptr);
    auto locker = writing();
    // A copy is made only from an object that really is a data formatting. A null handle or an
    // object of another type leads to the import's formats instead.
    if (KorObject *from = objectAt(fromExisting); from && from->type() == ImportFieldDataFormatting) {
        from->properties().forEach([&](std::int32_t number, const StoredValue &value) {
            if (StoredValue *target = made->properties().change(number))
                *target = value;
        });
    } else if (KorObject *import = objectAt(handleOf(*m_form, FormProp::Import))) {
        // A new formatting starts from the import's formats.
        setValueOf<std::int32_t>(*made, FieldFormattingProp::DateOrder, valueOf<std::int32_t>(*import, ImportProp::DateOrder));
        setText(*made, FieldFormattingProp::DateDelimiter, textOf(*import, ImportProp::DateDelimiter));
        setText(*made, FieldFormattingProp::YearDelimiter, textOf(*import, ImportProp::YearDelimiter));
        setValueOf<bool>(*made, FieldFormattingProp::UseYearDelimiter, valueOf<bool>(*import, ImportProp::UseYearDelimiter));
        setText(*made, FieldFormattingProp::TimeDelimiter, textOf(*import, ImportProp::TimeDelimiter));
        setText(*made, FieldFormattingProp::DecimalSymbol, textOf(*import, ImportProp::DecimalSymbol));
        setValueOf<std::int32_t>(*made, FieldFormattingProp::DateTimeOrder,
                                 valueOf<std::int32_t>(*import, ImportProp::DateTimeOrder));
        setValueOf<std::int32_t>(*made, FieldFormattingProp::BinaryDataEncoding,
                                 valueOf<std::int32_t>(*import, ImportProp::BinaryDataEncoding));
    }
    // The caller gets a bare handle, which stays valid while the entry is in this list, that is
    // until deleteDataFormatting removes it.
    m_formattings.push_back(made);
    return made.get();
}

void ImportSession::deleteDataFormatting(void *formatting)
{
    std::lock_guard guard(m_lock);
    std::shared_ptr<KorObject> dropped;
    {
        void *importHandle = importObject();
        auto locker = writing();
        // Every field that uses the formatting is detached before the object goes, as a handle
        // left behind would point to a destroyed object. One formatting can serve several fields,
        // so the search does not end at the first.
        if (KorObject *import = objectAt(importHandle))
            for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
                for (const auto &field : *listOf(*mapping, TableMappingProp::FieldMappings))
                    if (handleOf(*field, FieldMappingProp::CustomFormatting) == formatting)
                        setHandle(*field, FieldMappingProp::CustomFormatting, nullptr);
    }
    const auto at = std::find_if(m_formattings.begin(), m_formattings.end(),
                                 [&](const auto &made) { return made.get() == formatting; });
    // A formatting that is not in the session's list is only detached from the fields. One that is
    // in the list is moved out and released at the end of the method, when the store's lock is
    // free again.
    if (at != m_formattings.end()) {
        dropped = std::move(*at);
        m_formattings.erase(at);
    }
}

void ImportSession::pasteDataFormatting(void *sourceMapping, void *targetMapping)
{
    std::lock_guard guard(m_lock);
    auto locker = writing();
    KorObject *from = objectAt(sourceMapping);
    KorObject *into = objectAt(targetMapping);
    if (!from || !into)
        return;
    // Field by field, in order.
    const ObjectElements &source = *listOf(*from, TableMappingProp::FieldMappings);
    ObjectElements &target = *listOf(*into, TableMappingProp::FieldMappings);
    // Just the handle is copied, so both fields share one formatting and a later edit of it
    // applies to both. A source field without a format clears that of its counterpart.
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i)
        setHandle(*target[i], FieldMappingProp::CustomFormatting,
                  handleOf(*source[i], FieldMappingProp::CustomFormatting));
}

} // namespace korlib::importer
