#include "ImportSession.h"

#include "ImportOptionLists.h"
#include "ImportPanels.h"
#include "ImportSessionState.h"
#include "KorInterface.h"
#include "RecordFiles.h"
#include "SourceText.h"
#include "TextStream.h"
#include "UrlSource.h"
#include "Workbook.h"
#include "forms/FormService.h"
#include "forms/FormTypes.h"
#include "text/StringEncryption.h"
#include "notify/NotificationHub.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <unordered_map>

namespace korlib::importer {

using namespace libkorInterface;
using namespace korimport;

namespace {

const bool describedAtLoad = (describeImportKinds(), true);

// Import profiles keep the import settings, which live under the wizard's
// form record; a loaded profile may bring another kind of source.
const bool profilesDefined = [] {
    std::optional<forms::FormTypeDefinition> definition = forms::definitionOf(FormTypeImport);
    definition->profileSubjectProperty = FormProp::Import;
    definition->profileLoaded = [](forms::FormService &service) {
        if (const std::shared_ptr<ImportSession> session = ImportSession::of(service.context(), &service))
            session->verifySupport();
    };
    forms::defineFormType(FormTypeImport, *definition);
    return true;
}();

std::mutex registryLock;
std::unordered_map<const void *, std::shared_ptr<ImportSession>> &registry()
{
    static std::unordered_map<const void *, std::shared_ptr<ImportSession>> sessions;
    return sessions;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string stemOf(const std::string &path) { return std::filesystem::path(path).stem().string(); }

// The position of object in list; -1 when it is not there.
int indexIn(const ObjectElements &list, const void *object)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return int(i);
    return -1;
}

// The import's type, with the extension and filter its files are browsed
// for later (the change-file dialog of a file connection reads them).
void setImportTypeOf(KorObject &import, std::int32_t importType)
{
    setValueOf<std::int32_t>(import, ImportProp::ImportType, importType);
    const TypeFileKind kind = fileKindOf(importType);
    setText(import, ImportProp::Extension, kind.extension);
    setText(import, ImportProp::Filter, kind.filter);
}

} // namespace

// ---- Shared helpers ---------------------------------------------------------------------------

std::optional<std::int32_t> importTypeOfPath(const std::string &path)
{
    static const std::pair<const char *, std::int32_t> extensions[] = {
        {".dbf", ImportTypeDBase}, {".txt", ImportTypeText},   {".tsv", ImportTypeText},
        {".tab", ImportTypeText},  {".csv", ImportTypeCSV},    {".xls", ImportTypeExcel},
        {".xlsx", ImportTypeExcel}, {".xml", ImportTypeXML},   {".json", ImportTypeJSON},
        {".mdb", ImportTypeMSAccessDatabase}, {".accdb", ImportTypeMSAccessDatabase},
        {".db", ImportTypeParadox}, {".parquet", ImportTypeParquet},
    };
    const std::string extension = lower(std::filesystem::path(path).extension().string());
    for (const auto &[known, type] : extensions)
        if (extension == known)
            return type;
    return std::nullopt;
}

std::string unreadableReason(const std::string &, std::int32_t importType)
{
    if (!readableImportType(importType))
        return importTypeName(importType) + " files cannot be imported here.";
    return {};
}

bool readableImportType(std::int32_t importType)
{
    return importType == ImportTypeText || importType == ImportTypeCSV || importType == ImportTypeODBC ||
           importType == ImportTypeExcel || recordFileType(importType);
}

std::string importTypeName(std::int32_t importType)
{
    static const char *names[] = {"dBase",  "Text",         "CSV",  "Excel",   "XML",
                                  "JSON",   "MS Access",    "ODBC", "Paradox", "Parquet"};
    return importType >= 0 && importType < std::int32_t(std::size(names)) ? names[importType] : "Unknown";
}

// ---- Life ---------------------------------------------------------------------------------------

ImportSession::ImportSession(const void *context, const void *formService, std::shared_ptr<KorObject> form)
    : m_context(context), m_formService(formService), m_form(std::move(form))
{
    m_flowHandle = flows::create(m_flow);
}

ImportSession::~ImportSession()
{
    flows::release(m_flowHandle);
    for (void *dataset : m_datasets)
        resultset::releaseDataset(dataset);
    for (const std::string &copy : m_localCopies)
        removeDownloadedSource(copy);
}

std::shared_ptr<ImportSession> ImportSession::of(const void *context, const void *formService)
{
    std::vector<std::shared_ptr<ImportSession>> gone; // let go after the lock
    std::lock_guard locker(registryLock);
    for (auto it = registry().begin(); it != registry().end();) {
        if (!forms::services::find(it->second->context(), it->first)) {
            gone.push_back(std::move(it->second));
            it = registry().erase(it);
        } else {
            ++it;
        }
    }
    const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService);
    if (!service || service->formType() != FormTypeImport || !service->formObject())
        return nullptr;
    std::shared_ptr<ImportSession> &session = registry()[formService];
    // A new service made where a deleted one stood starts a session of its own.
    if (session && session->m_form.get() != service->formObject())
        gone.push_back(std::move(session));
    if (!session) {
        session = std::make_shared<ImportSession>(context, formService, service->formObject()->shared_from_this());
        session->makePanels();
    }
    return session;
}

void *ImportSession::importObject() const
{
    auto locker = reading();
    return handleOf(*m_form, FormProp::Import);
}

void *ImportSession::progressObject() const
{
    auto locker = reading();
    return handleOf(*m_form, FormProp::ProgressInfo);
}

void ImportSession::reportError(const std::string &text) const
{
    NotificationHub::post(m_context, ImportErrorNotification, importObject(), const_cast<char *>(text.c_str()));
}

void ImportSession::keepDataset(void *dataset)
{
    std::lock_guard locker(m_datasetLock);
    m_datasets.push_back(dataset);
}

ImportSession::Settings ImportSession::settings() const
{
    Settings s;
    auto locker = reading();
    KorObject *import = objectAt(handleOf(*m_form, FormProp::Import));
    if (!import)
        return s;
    using namespace ImportProp;
    s.importType = valueOf<std::int32_t>(*import, ImportType);
    s.codePage = valueOf<std::uint32_t>(*import, Encoding);
    if (s.codePage == 0)
        s.codePage = 65001;
    s.separation = valueOf<std::int32_t>(*import, FieldSeparationType);
    s.recordDelimiter = recordDelimiterText(valueOf<std::int32_t>(*import, RecordDelimiter));
    s.fieldDelimiter = fieldDelimiterChar(valueOf<std::int32_t>(*import, FieldDelimiter), textOf(*import, FieldDelimiterSymbol));
    const std::string qualifier = textOf(*import, TextQualifier);
    s.qualifier = qualifier.empty() ? 0 : qualifier.front();
    s.breaks = valueOf<std::vector<std::int32_t>>(*import, BreakLines);
    s.fieldNameRow = valueOf<std::uint32_t>(*import, FieldNameRow);
    s.firstDataRow = valueOf<std::uint32_t>(*import, FirstDataRow);
    s.lastDataRow = valueOf<std::uint32_t>(*import, LastDataRow);
    s.dateOrder = valueOf<std::int32_t>(*import, DateOrder);
    const std::string decimal = textOf(*import, DecimalSymbol);
    s.decimalSymbol = decimal.empty() ? '.' : decimal.front();
    s.detectTypes = valueOf<bool>(*import, IsDetectDataTypes);
    s.mode = valueOf<std::int32_t>(*import, ImportProp::ImportMode);
    s.continueOnError = valueOf<bool>(*import, ContinueOnError);
    s.emptyAsNull = valueOf<bool>(*import, UseEmptyStringAsNull);
    s.batchSize = std::max<std::uint32_t>(valueOf<std::uint32_t>(*import, BatchReadBufferSize), 1);
    s.schemaName = textOf(*import, SchemaName);
    if (s.importType == ImportTypeJSON) {
        if (KorObject *tag = objectAt(handleOf(*import, JsonTagIdentifierObj)))
            s.tag = textOf(*tag, JsonTagProp::Tag);
    } else if (s.importType == ImportTypeXML) {
        s.tag = textOf(*import, XMLTagIdentifier);
    }
    s.includeAttributes = valueOf<bool>(*import, IncludeTagAttributesAsTableField);
    return s;
}

void *ImportSession::targetHolder() const
{
    const std::shared_ptr<forms::FormService> service = forms::services::find(m_context, m_formService);
    return service ? service->usingHolder() : nullptr;
}

std::uint32_t ImportSession::targetConnType() const { return tree::connectionOf(targetHolder()).connType; }

std::string ImportSession::targetSchemaName() const
{
    void *holder = targetHolder();
    auto locker = reading();
    if (KorObject *object = objectAt(holder); object && kinds::isSchema(object->type()))
        return textOf(*object, dbtree::SchemaProp::Name);
    return {};
}

// ---- Sources --------------------------------------------------------------------------------------

void ImportSession::setImportType(std::int32_t importType)
{
    void *importHandle = nullptr;
    {
        auto locker = writing();
        importHandle = handleOf(*m_form, FormProp::Import);
        if (KorObject *import = objectAt(importHandle))
            setImportTypeOf(*import, importType);
        else
            return;
    }
    m_formatPanel->describe(importHandle, importType);
}

void ImportSession::makePanels()
{
    m_formatPanel = std::make_shared<ImportFormatPanel>(m_context, weak_from_this());
    m_customPanel = std::make_shared<CustomFieldFormatPanel>(m_context);
    const Settings s = settings();
    m_formatPanel->describe(importObject(), s.importType);
    auto locker = writing();
    setHandle(*m_form, FormProp::PropertyScrollBox, m_formatPanel->root());
    setHandle(*m_form, FormProp::CustomFieldFormatPropertyScrollBox, m_customPanel->root());
}

namespace {

// A new table mapping of source, named name, for the given group.
std::shared_ptr<KorObject> newTableMapping(KorObject *import, void *source, const std::string &sourceFile,
                                           const std::string &name, bool selected, std::int32_t group)
{
    std::shared_ptr<KorObject> mapping = ObjectStore::create(ImportTableMapping, import);
    auto locker = writing();
    using namespace TableMappingProp;
    setText(*mapping, DisplayName, name);
    setText(*mapping, SourceFile, sourceFile);
    setText(*mapping, SourceTableName, name);
    setText(*mapping, TargetTableName, name);
    setValueOf<bool>(*mapping, IsSelected, selected);
    setValueOf<bool>(*mapping, IsNewTable, true);
    setHandle(*mapping, TableMappingProp::ImportSource, source);
    setValueOf<std::int32_t>(*mapping, GroupID, group);
    if (KorObject *sourceObject = objectAt(source))
        if (ObjectElements *formattings = listOf(*sourceObject, SourceProp::Formattings); formattings && !formattings->empty())
            setHandle(*mapping, SourceFormatting, formattings->front().get());
    return mapping;
}

// Puts the table mappings in the order of their sources, keeping the order
// of the mappings of one source. The caller holds the store's lock.
void orderMappingsBySource(KorObject &import)
{
    ObjectElements *sources = listOf(import, ImportProp::ImportSources);
    ObjectElements *mappings = listOf(import, ImportProp::TableMappings);
    if (!sources || !mappings)
        return;
    std::stable_sort(mappings->begin(), mappings->end(), [&](const auto &a, const auto &b) {
        return indexIn(*sources, handleOf(*a, TableMappingProp::ImportSource)) <
               indexIn(*sources, handleOf(*b, TableMappingProp::ImportSource));
    });
}

std::int32_t nextGroup(KorObject &import)
{
    std::int32_t group = 0;
    if (ObjectElements *mappings = listOf(import, ImportProp::TableMappings))
        for (const auto &mapping : *mappings)
            group = std::max(group, valueOf<std::int32_t>(*mapping, TableMappingProp::GroupID) + 1);
    return group;
}

} // namespace

bool ImportSession::insertSource(void *insertAfter, const std::string &pathOrConnection, bool odbc, void **newSource)
{
    std::lock_guard guard(m_lock);
    if (newSource)
        *newSource = nullptr;
    std::int32_t type = ImportTypeODBC;
    std::vector<std::string> tables;
    std::string error;
    // The password of a connection is kept apart from its text, encrypted,
    // so the source's path, the import's file list and profiles show none.
    std::string shownPath = pathOrConnection;
    std::optional<StoredText> credential;
    std::string readPath = pathOrConnection;
    // Removes a fetched copy unless the source keeps it.
    struct CopyGuard {
        std::string path;
        ~CopyGuard() { removeDownloadedSource(path); }
    } localCopy;
    if (odbc) {
        const auto names = odbcTableNames(pathOrConnection, error);
        if (!names) {
            reportError("The ODBC source cannot be opened: " + error);
            return false;
        }
        tables = *names;
        OdbcConnectionParts parts = splitOdbcPassword(pathOrConnection);
        shownPath = parts.withoutPassword;
        if (!parts.password.empty()) {
            std::optional<std::string> cipher = encryptString(parts.password);
            if (!cipher) {
                reportError("The password of the ODBC source cannot be stored safely: no encryption is available.");
                return false;
            }
            credential = StoredText{*cipher, true};
        }
    } else {
        // A web address is fetched once into a private copy, which is read in
        // its place; the copy goes when the source or the session goes.
        if (looksLikeUrl(pathOrConnection)) {
            std::optional<std::string> copy = downloadUrlSource(m_context, pathOrConnection, error);
            if (!copy) {
                reportError(error);
                return false;
            }
            localCopy.path = readPath = *copy;
        }
        std::optional<std::int32_t> fileType = importTypeOfPath(readPath);
        if (!fileType && !localCopy.path.empty()) {
            // An address that names no known file takes the import's kind.
            const std::int32_t chosen = settings().importType;
            if (chosen != ImportTypeODBC && readableImportType(chosen))
                fileType = chosen;
        }
        if (!fileType) {
            reportError("\"" + pathOrConnection + "\" is not a kind of file that can be imported.");
            return false;
        }
        type = *fileType;
        if (const std::string refusal = unreadableReason(readPath, type); !refusal.empty()) {
            reportError(refusal);
            return false;
        }
        if (!sourceFileReadable(readPath, error)) {
            reportError(error);
            return false;
        }
        if (type == ImportTypeExcel) {
            const std::unique_ptr<Workbook> book = Workbook::open(readPath, error);
            if (!book) {
                reportError(error);
                return false;
            }
            if (book->sheetNames().empty()) {
                reportError("The workbook \"" + pathOrConnection + "\" has no sheet.");
                return false;
            }
            tables = book->sheetNames();
        } else if (recordFileType(type)) {
            std::optional<std::vector<std::string>> names = recordFileTables(readPath, type, error);
            if (!names) {
                reportError(error);
                return false;
            }
            tables = std::move(*names);
        } else {
            tables = {stemOf(readPath)};
        }
    }
    // A container's tables are chosen by the user; a single table is taken.
    const bool container = odbc || type == ImportTypeExcel || type == ImportTypeMSAccessDatabase;
    std::shared_ptr<KorObject> held;
    {
        auto locker = reading();
        KorObject *found = objectAt(handleOf(*m_form, FormProp::Import));
        if (!found)
            return false;
        held = found->shared_from_this();
    }
    KorObject *import = held.get();
    std::shared_ptr<KorObject> source = ObjectStore::create(libkorInterface::ImportSource, import);
    std::vector<std::shared_ptr<KorObject>> mappings;
    const bool firstSource = [&] {
        auto locker = reading();
        const ObjectElements *sources = listOf(*import, ImportProp::ImportSources);
        return !sources || sources->empty();
    }();
    std::int32_t group = [&] {
        auto locker = reading();
        return nextGroup(*import);
    }();
    for (const std::string &table : tables)
        mappings.push_back(newTableMapping(import, source.get(), odbc ? std::string() : pathOrConnection, table,
                                           !container, group++));
    {
        auto locker = writing();
        setText(*source, SourceProp::Path, shownPath);
        setText(*source, SourceProp::LocalCopy, localCopy.path);
        if (credential)
            setValueOf(*source, SourceProp::Credential, *credential);
        setValueOf<std::int32_t>(*source, SourceProp::FileType, type);
        ObjectElements *sources = listOf(*import, ImportProp::ImportSources);
        const int after = indexIn(*sources, insertAfter);
        const std::size_t at = after < 0 ? sources->size() : std::size_t(after + 1);
        sources->insert(sources->begin() + std::ptrdiff_t(at), source);
        std::vector<StoredText> files = valueOf<std::vector<StoredText>>(*import, ImportProp::SourceFiles);
        files.insert(files.begin() + std::ptrdiff_t(std::min(at, files.size())), StoredText{shownPath, false});
        setValueOf(*import, ImportProp::SourceFiles, std::move(files));
        ObjectElements *tableMappings = listOf(*import, ImportProp::TableMappings);
        tableMappings->insert(tableMappings->end(), mappings.begin(), mappings.end());
        orderMappingsBySource(*import);
        if (firstSource)
            setImportTypeOf(*import, type);
        if (!handleOf(*import, ImportProp::CurrentSource))
            setHandle(*import, ImportProp::CurrentSource, source.get());
    }
    if (!localCopy.path.empty()) {
        m_localCopies.push_back(localCopy.path);
        localCopy.path.clear();
    }
    if (!odbc)
        detectDelimiters(source.get());
    // The sheet and table chooser shows these; a preview that cannot be read
    // leaves the source in place with its error text.
    refreshFilePreview(source.get());
    if (newSource)
        *newSource = source.get();
    return true;
}

bool ImportSession::updateSource(void *source, const std::string &path)
{
    std::lock_guard guard(m_lock);
    std::string error;
    const std::optional<std::int32_t> type = importTypeOfPath(path);
    if (!type || !delimitedTextType(*type)) {
        reportError("\"" + path + "\" is not a kind of file that can replace a text source.");
        return false;
    }
    if (!sourceFileReadable(path, error)) {
        reportError(error);
        return false;
    }
    ObjectElements dropped; // let go after the lock
    {
        void *importHandle = importObject();
        auto locker = writing();
        KorObject *object = objectAt(source);
        KorObject *import = objectAt(importHandle);
        if (!object || !import || object->parent() != import)
            return false;
        const std::string old = textOf(*object, SourceProp::Path);
        setText(*object, SourceProp::Path, path);
        setValueOf<std::int32_t>(*object, SourceProp::FileType, *type);
        std::vector<std::string> files = textsOf(*import, ImportProp::SourceFiles);
        std::replace(files.begin(), files.end(), old, path);
        setTexts(*import, ImportProp::SourceFiles, files);
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings)) {
            if (handleOf(*mapping, TableMappingProp::ImportSource) != source)
                continue;
            setText(*mapping, TableMappingProp::SourceFile, path);
            setText(*mapping, TableMappingProp::DisplayName, stemOf(path));
            setText(*mapping, TableMappingProp::SourceTableName, stemOf(path));
            if (ObjectElements *fields = listOf(*mapping, TableMappingProp::FieldMappings))
                std::move(fields->begin(), fields->end(), std::back_inserter(dropped)), fields->clear();
        }
    }
    detectDelimiters(source);
    return refreshFilePreview(source);
}

void ImportSession::removeSource(void *source)
{
    std::lock_guard guard(m_lock);
    ObjectElements dropped; // destroyed after the lock
    void *importHandle = importObject();
    auto locker = writing();
    KorObject *import = objectAt(importHandle);
    KorObject *object = objectAt(source);
    if (!import || !object)
        return;
    ObjectElements *sources = listOf(*import, ImportProp::ImportSources);
    const int at = indexIn(*sources, source);
    if (at < 0)
        return;
    std::vector<StoredText> files = valueOf<std::vector<StoredText>>(*import, ImportProp::SourceFiles);
    const std::string path = textOf(*object, SourceProp::Path);
    if (const std::string copy = textOf(*object, SourceProp::LocalCopy); !copy.empty()) {
        removeDownloadedSource(copy);
        m_localCopies.erase(std::remove(m_localCopies.begin(), m_localCopies.end(), copy), m_localCopies.end());
    }
    files.erase(std::remove_if(files.begin(), files.end(), [&](const StoredText &t) { return t.bytes == path; }),
                files.end());
    setValueOf(*import, ImportProp::SourceFiles, std::move(files));
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    for (auto it = mappings->begin(); it != mappings->end();) {
        if (handleOf(**it, TableMappingProp::ImportSource) == source) {
            dropped.push_back(std::move(*it));
            it = mappings->erase(it);
        } else {
            ++it;
        }
    }
    dropped.push_back(std::move((*sources)[std::size_t(at)]));
    sources->erase(sources->begin() + at);
    if (handleOf(*import, ImportProp::CurrentSource) == source)
        setHandle(*import, ImportProp::CurrentSource, sources->empty() ? nullptr : sources->front().get());
    locker.unlock();
}

bool ImportSession::refreshFilePreview(void *source)
{
    std::lock_guard guard(m_lock);
    std::string path;
    std::int32_t type = 0;
    {
        auto locker = reading();
        KorObject *object = objectAt(source);
        if (!object)
            return false;
        path = readPathOf(*object);
        type = valueOf<std::int32_t>(*object, SourceProp::FileType);
    }
    if (type == ImportTypeExcel)
        return refreshSheetPreviews(source, path);
    if (type == ImportTypeODBC || (recordFileType(type) && type != ImportTypeJSON && type != ImportTypeXML))
        return refreshTablePreviews(source);
    const Settings s = settings();
    std::string error;
    bool complete = false;
    const std::optional<std::string> text = readTextHead(path, s.codePage, SampleTextBytes, error, &complete);
    if (!text) {
        {
            auto locker = writing();
            if (KorObject *object = objectAt(source))
                setText(*object, SourceProp::ErrorText, error);
        }
        reportError(error);
        return false;
    }
    const std::vector<std::string> sample = sampleLines(*text, s.recordDelimiter, PreviewRows);
    std::string preview;
    for (const std::string &line : sample)
        preview += line + "\n";
    // A quote that is never closed is marked where it opens, read with the
    // delimiters the file shows.
    if (delimitedTextType(type)) {
        TextLayout layout;
        layout.recordDelimiter = detectRecordDelimiter(*text, s.qualifier);
        layout.fieldDelimiter =
            detectFieldDelimiter(*text, layout.recordDelimiter, s.qualifier, s.fieldDelimiter ? s.fieldDelimiter : ',');
        layout.qualifier = s.qualifier;
        if (const std::optional<OpenQualifier> spot = openQualifierOf(path, s.codePage, *text, complete, layout))
            preview = markedSample(sampleLines(*text, layout.recordDelimiter, PreviewRows), *spot);
    }
    void *importHandle = importObject();
    auto locker = writing();
    if (KorObject *object = objectAt(source)) {
        setText(*object, SourceProp::FilePreview, preview);
        setText(*object, SourceProp::ErrorText, "");
    }
    if (KorObject *import = objectAt(importHandle))
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
            if (handleOf(*mapping, TableMappingProp::ImportSource) == source)
                setText(*mapping, TableMappingProp::FilePreview, preview);
    return true;
}

bool ImportSession::refreshSheetPreviews(void *source, const std::string &path)
{
    std::string error;
    const std::unique_ptr<Workbook> book = Workbook::open(path, error);
    std::vector<std::pair<std::string, std::string>> previews; // sheet, preview
    if (book) {
        for (const std::string &sheet : book->sheetNames()) {
            const auto rows = book->rows(sheet, 20, error);
            if (!rows)
                break;
            std::string preview;
            for (const Workbook::Cells &cells : *rows) {
                for (std::size_t i = 0; i < cells.size(); ++i)
                    preview += (i ? "\t" : "") + cells[i].value_or(std::string());
                preview += "\n";
            }
            previews.emplace_back(sheet, std::move(preview));
        }
    }
    void *importHandle = importObject();
    auto locker = writing();
    if (KorObject *object = objectAt(source))
        setText(*object, SourceProp::ErrorText, book ? std::string() : error);
    if (KorObject *import = objectAt(importHandle))
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings)) {
            if (handleOf(*mapping, TableMappingProp::ImportSource) != source)
                continue;
            for (const auto &[sheet, preview] : previews)
                if (textOf(*mapping, TableMappingProp::SourceTableName) == sheet)
                    setText(*mapping, TableMappingProp::FilePreview, preview);
        }
    return book != nullptr;
}

bool ImportSession::refreshTablePreviews(void *source)
{
    std::string path;
    std::int32_t type = 0;
    StoredText credential;
    struct Previewed {
        void *mapping;
        std::string table, query;
    };
    std::vector<Previewed> mappings;
    void *importHandle = importObject();
    {
        auto locker = reading();
        KorObject *object = objectAt(source);
        KorObject *import = objectAt(importHandle);
        if (!object || !import)
            return false;
        path = readPathOf(*object);
        type = valueOf<std::int32_t>(*object, SourceProp::FileType);
        credential = valueOf<StoredText>(*object, SourceProp::Credential);
        for (const auto &mapping : *listOf(*import, ImportProp::TableMappings))
            if (handleOf(*mapping, TableMappingProp::ImportSource) == source)
                mappings.push_back({mapping.get(), textOf(*mapping, TableMappingProp::SourceTableName),
                                    valueOf<bool>(*mapping, TableMappingProp::IsUserDefinedQuery)
                                        ? textOf(*mapping, TableMappingProp::UserDefinedQuery)
                                        : std::string()});
    }
    const Settings s = settings();
    std::string error;
    // An ODBC source is reached once for all its tables, each read up to
    // the preview's rows only.
    std::unique_ptr<drivers::DriverConnection> odbc;
    if (type == ImportTypeODBC)
        if (const std::optional<std::string> connection = odbcConnectionText(path, credential, error))
            odbc = openOdbcSource(*connection, error);
    std::vector<std::string> previews;
    for (const auto &[mapping, table, query] : mappings) {
        if (type == ImportTypeODBC && !odbc)
            break;
        std::unique_ptr<RowSource> rows = odbc ? readOdbcTable(*odbc, table, query, std::string(), 20, error)
                                               : openRecordTable(path, type, table, s.recordSettings(), error);
        if (!rows)
            break;
        std::string preview;
        for (std::size_t i = 0; i < rows->columns().size(); ++i)
            preview += (i ? "\t" : "") + rows->columns()[i];
        preview += "\n";
        Row row;
        for (int n = 0; n < 20 && rows->next(row); ++n) {
            for (std::size_t i = 0; i < row.size(); ++i)
                preview += (i ? "\t" : "") + row[i].value_or(std::string());
            preview += "\n";
        }
        if (!rows->failure().empty()) {
            error = rows->failure();
            break;
        }
        previews.push_back(std::move(preview));
    }
    const bool read = previews.size() == mappings.size();
    auto locker = writing();
    if (KorObject *object = objectAt(source)) {
        setText(*object, SourceProp::ErrorText, read ? std::string() : error);
        if (!previews.empty())
            setText(*object, SourceProp::FilePreview, previews.front());
    }
    for (std::size_t i = 0; i < previews.size(); ++i)
        if (KorObject *mapping = objectAt(mappings[i].mapping))
            setText(*mapping, TableMappingProp::FilePreview, previews[i]);
    return read;
}

// ---- Queries ---------------------------------------------------------------------------------

void ImportSession::addQuery(const std::string &sourcePath, const std::string &name, const std::string &query)
{
    std::lock_guard guard(m_lock);
    KorObject *import = ObjectStore::instance().find(importObject());
    if (!import)
        return;
    std::shared_ptr<KorObject> source;
    {
        auto locker = reading();
        for (const auto &candidate : *listOf(*import, ImportProp::ImportSources))
            if (textOf(*candidate, SourceProp::Path) == sourcePath)
                source = candidate;
    }
    if (!source) {
        reportError("The query's source is not a source of this import.");
        return;
    }
    std::shared_ptr<KorObject> queryObject = ObjectStore::create(ImportSourceQuery, source.get());
    const std::int32_t group = [&] {
        auto locker = reading();
        return nextGroup(*import);
    }();
    std::shared_ptr<KorObject> mapping = newTableMapping(import, source.get(), {}, name, true, group);
    auto locker = writing();
    setText(*queryObject, QueryProp::Name, name);
    setText(*queryObject, QueryProp::Query, query);
    listOf(*source, SourceProp::Queries)->push_back(queryObject);
    setValueOf<bool>(*mapping, TableMappingProp::IsUserDefinedQuery, true);
    setText(*mapping, TableMappingProp::UserDefinedQuery, query);
    setHandle(*mapping, TableMappingProp::SourceTable, queryObject.get());
    listOf(*import, ImportProp::TableMappings)->push_back(mapping);
    orderMappingsBySource(*import);
}

void ImportSession::modifyQuery(void *tableMapping, const std::string &name, const std::string &query)
{
    std::lock_guard guard(m_lock);
    ObjectElements dropped; // let go after the lock
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    if (!mapping || !valueOf<bool>(*mapping, TableMappingProp::IsUserDefinedQuery))
        return;
    setText(*mapping, TableMappingProp::DisplayName, name);
    setText(*mapping, TableMappingProp::SourceTableName, name);
    setText(*mapping, TableMappingProp::UserDefinedQuery, query);
    if (KorObject *queryObject = objectAt(handleOf(*mapping, TableMappingProp::SourceTable))) {
        setText(*queryObject, QueryProp::Name, name);
        setText(*queryObject, QueryProp::Query, query);
    }
    if (ObjectElements *fields = listOf(*mapping, TableMappingProp::FieldMappings))
        dropped.swap(*fields);
}

void ImportSession::deleteQuery(void *tableMapping)
{
    std::lock_guard guard(m_lock);
    ObjectElements dropped;
    void *importHandle = importObject();
    auto locker = writing();
    KorObject *mapping = objectAt(tableMapping);
    KorObject *import = objectAt(importHandle);
    if (!mapping || !import || !valueOf<bool>(*mapping, TableMappingProp::IsUserDefinedQuery))
        return;
    void *queryObject = handleOf(*mapping, TableMappingProp::SourceTable);
    if (KorObject *source = objectAt(handleOf(*mapping, TableMappingProp::ImportSource))) {
        ObjectElements *queries = listOf(*source, SourceProp::Queries);
        if (const int at = indexIn(*queries, queryObject); at >= 0) {
            dropped.push_back((*queries)[std::size_t(at)]);
            queries->erase(queries->begin() + at);
        }
    }
    ObjectElements *mappings = listOf(*import, ImportProp::TableMappings);
    if (const int at = indexIn(*mappings, tableMapping); at >= 0) {
        dropped.push_back((*mappings)[std::size_t(at)]);
        mappings->erase(mappings->begin() + at);
    }
    locker.unlock();
}

} // namespace korlib::importer
