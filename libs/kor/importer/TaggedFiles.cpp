// JSON and XML documents as import sources. A document is read whole (the
// source files are capped in size) and its records are the objects or
// elements its tag marks; a record's nested members become fields named by
// their path ("address.city"), and arrays inside a JSON record stay JSON text.
//
// XML goes through libxml2 without network access and without substituting
// entities, so a document cannot make the reader fetch or expand anything.
#include "RecordFiles.h"

#include "SourceText.h"
#include "forms/FormJson.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace korlib::importer {

namespace json = korlib::forms::json;

namespace {

// Records as named values, turned into rows over the union of their names in
// the order first met.
class RecordRows : public RowSource {
public:
    using Record = std::vector<std::pair<std::string, std::optional<std::string>>>;

    explicit RecordRows(std::vector<Record> records) : m_records(std::move(records))
    {
        std::map<std::string, std::size_t> positions;
        for (const Record &record : m_records)
            for (const auto &[name, value] : record)
                if (positions.emplace(name, m_columns.size()).second)
                    m_columns.push_back(name);
        m_positions = std::move(positions);
    }

    bool next(Row &row) override
    {
        if (m_next >= m_records.size())
            return false;
        row.assign(m_columns.size(), std::nullopt);
        for (auto &[name, value] : m_records[m_next])
            row[m_positions[name]] = std::move(value);
        ++m_next;
        return true;
    }
    std::optional<std::uint64_t> rowCount() const override { return m_records.size(); }

private:
    std::vector<Record> m_records;
    std::map<std::string, std::size_t> m_positions;
    std::size_t m_next = 0;
};

// One record as it is built: each field under a name not yet among the
// record's names (the name itself, else name_2, name_3 and so on), found in
// time that does not grow with the number of fields.
class RecordBuilder {
public:
    void add(const std::string &name, std::optional<std::string> value)
    {
        std::string free = name;
        if (m_taken.count(free)) {
            int &suffix = m_nextSuffix.try_emplace(name, 2).first->second;
            do
                free = name + "_" + std::to_string(suffix++);
            while (m_taken.count(free));
        }
        m_taken.insert(free);
        m_record.emplace_back(std::move(free), std::move(value));
    }
    std::size_t size() const { return m_record.size(); }
    RecordRows::Record take() { return std::move(m_record); }

private:
    RecordRows::Record m_record;
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, int> m_nextSuffix;
};

// Whether the records' fields together are no more than a table can take;
// why not in error.
bool withinColumnLimit(const std::vector<RecordRows::Record> &records, const char *kind, std::string &error)
{
    std::unordered_set<std::string_view> names;
    for (const RecordRows::Record &record : records)
        for (const auto &field : record)
            if (names.insert(field.first).second && names.size() > MaxImportColumns) {
                error = std::string("The ") + kind + " document's records have more than " +
                        std::to_string(MaxImportColumns) + " fields, more than can be imported.";
                return false;
            }
    return true;
}

// ---- JSON -------------------------------------------------------------------------------------

void flattenJson(const json::Value &object, const std::string &prefix, RecordBuilder &record)
{
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        const json::Value &value = object.items[i];
        const std::string name = prefix + object.keys[i];
        switch (value.type) {
        case json::Value::Type::Object: flattenJson(value, name + ".", record); break;
        case json::Value::Type::Null: record.add(name, std::nullopt); break;
        case json::Value::Type::Bool: record.add(name, value.boolean ? "true" : "false"); break;
        case json::Value::Type::Number:
        case json::Value::Type::String:
        case json::Value::Type::Raw: record.add(name, value.text); break;
        case json::Value::Type::Array: record.add(name, json::writeCompact(value)); break;
        }
    }
}

bool holdsObjects(const json::Value &array)
{
    return std::any_of(array.items.begin(), array.items.end(),
                       [](const json::Value &item) { return item.type == json::Value::Type::Object; });
}

void collectTags(const json::Value &value, const std::string &path, const std::string &parent, std::uint32_t level,
                 std::vector<JsonTag> &tags, std::set<std::string> &seen)
{
    if (value.type == json::Value::Type::Array) {
        if (holdsObjects(value) && seen.insert(path).second)
            tags.push_back({path, parent, level});
        for (const json::Value &item : value.items)
            collectTags(item, path + "[]", path, level + 1, tags, seen);
    } else if (value.type == json::Value::Type::Object) {
        for (std::size_t i = 0; i < value.items.size(); ++i)
            collectTags(value.items[i], path + "." + value.keys[i], path, level + 1, tags, seen);
    }
}

// The steps of a path after its "$": a member name, then "[]" for each
// element of the array it holds.
struct Step {
    std::string member; // empty for a step into the elements only
    bool elements = false;
};

std::optional<std::vector<Step>> stepsOf(const std::string &path)
{
    if (path.empty() || path[0] != '$')
        return std::nullopt;
    std::vector<Step> steps;
    std::size_t at = 1;
    while (at < path.size()) {
        if (path.compare(at, 2, "[]") == 0) {
            steps.push_back({{}, true});
            at += 2;
        } else if (path[at] == '.') {
            const std::size_t end = std::min(path.find('.', at + 1), path.find("[]", at + 1));
            steps.push_back({path.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1), false});
            at = end == std::string::npos ? path.size() : end;
        } else {
            return std::nullopt;
        }
    }
    return steps;
}

std::vector<const json::Value *> nodesAt(const json::Value &root, const std::vector<Step> &steps)
{
    std::vector<const json::Value *> nodes{&root};
    for (const Step &step : steps) {
        std::vector<const json::Value *> following;
        for (const json::Value *node : nodes) {
            if (step.elements) {
                if (node->type == json::Value::Type::Array)
                    for (const json::Value &item : node->items)
                        following.push_back(&item);
            } else if (node->type == json::Value::Type::Object) {
                if (const json::Value *member = node->member(step.member))
                    following.push_back(member);
            }
        }
        nodes = std::move(following);
    }
    return nodes;
}

// The nodes a path leads to; none for a path that does not read back as
// steps, as the path of a member whose name holds "[]" does not.
std::vector<const json::Value *> nodesAtPath(const json::Value &root, const std::string &path)
{
    const std::optional<std::vector<Step>> steps = stepsOf(path);
    return steps ? nodesAt(root, *steps) : std::vector<const json::Value *>{};
}

std::optional<json::Value> parseJson(const std::string &text, std::string &error)
{
    json::ParseFailure failure;
    std::optional<json::Value> root = json::parse(text, failure);
    if (!root)
        error = failure.kind == json::ParseFailure::Kind::TooDeep
                    ? "The JSON document nests too deeply to be read."
                    : "The JSON document is not valid: it cannot be read past byte " +
                          std::to_string(failure.offset + 1) + ".";
    return root;
}

// ---- XML --------------------------------------------------------------------------------------

struct XmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

struct ParserContextFree {
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

// The first error of a parse, which ends it: libxml2 would go on and copy
// the text read so far into every further error (a long comment full of
// "--" makes one per pair), which takes time that grows with its square.
struct FirstXmlError {
    std::string message;
    int line = 0;
};

// Ends the parse with the refusal of a document's own entities.
void refuseEntities(xmlParserCtxt *parser)
{
    auto *record = static_cast<FirstXmlError *>(parser->_private);
    if (record->message.empty()) {
        record->message = "it declares or uses entities, which are not read";
        record->line = xmlSAX2GetLineNumber(parser);
    }
    xmlStopParser(parser);
}

// The most attributes a start tag of text has, by a linear scan: libxml2's
// check for repeated attributes takes time that grows with the square of
// their number, so a tag with too many is refused before it parses.
std::size_t mostAttributes(std::string_view text)
{
    std::size_t most = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const auto skipTo = [&](std::string_view end) {
            const std::size_t found = text.find(end, at);
            at = found == std::string_view::npos ? text.size() : found + end.size();
        };
        if (text.compare(at, 4, "<!--") == 0) {
            skipTo("-->");
            continue;
        }
        if (text.compare(at, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
            continue;
        }
        ++at;
        if (at < text.size() && (text[at] == '?' || text[at] == '!' || text[at] == '/'))
            continue; // declarations, instructions and end tags have no attributes
        std::size_t count = 0;
        char quote = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                break;
            }
        }
        most = std::max(most, count);
    }
    return most;
}

XmlDocument parseXml(const std::string &text, std::string &error)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = "The XML document is too large.";
        return nullptr;
    }
    if (mostAttributes(text) > MaxImportColumns) {
        error = "The XML document cannot be read: an element has more than " + std::to_string(MaxImportColumns) +
                " attributes, more than can be imported.";
        return nullptr;
    }
    const std::unique_ptr<xmlParserCtxt, ParserContextFree> context(
        xmlCreateMemoryParserCtxt(text.data(), int(text.size())));
    if (!context) {
        error = "The XML document cannot be read: the parser cannot be started.";
        return nullptr;
    }
    // No option that loads the external subset, substitutes entities or
    // validates: nothing outside the file is ever read.
    xmlCtxtUseOptions(context.get(),
                      XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    FirstXmlError first;
    context->_private = &first;
    // Works with either form of the handler's error argument.
    context->sax->serror = [](void *data, auto *failure) {
        auto *parser = static_cast<xmlParserCtxt *>(data);
        auto *record = static_cast<FirstXmlError *>(parser->_private);
        if (!failure || failure->level < XML_ERR_ERROR || !record->message.empty())
            return;
        record->message = failure->message ? failure->message : "it is not well formed";
        record->line = failure->line;
        xmlStopParser(parser);
    };
    // A document that declares or uses entities of its own is refused before
    // any is expanded: entities nested a few levels deep expand to gigabytes
    // from a few hundred bytes, and an external one names a file or address
    // to read. The five predefined entities never come here.
    context->sax->entityDecl = [](void *data, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
        refuseEntities(static_cast<xmlParserCtxt *>(data));
    };
    context->sax->getEntity = [](void *data, const xmlChar *) -> xmlEntityPtr {
        refuseEntities(static_cast<xmlParserCtxt *>(data));
        return nullptr;
    };
    context->sax->getParameterEntity = context->sax->getEntity;
    xmlParseDocument(context.get());
    XmlDocument doc(context->myDoc);
    context->myDoc = nullptr;
    if (!doc || !context->wellFormed || !first.message.empty() || !xmlDocGetRootElement(doc.get())) {
        std::string reason = first.message.empty() ? "it is not well formed" : first.message;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        error = "The XML document cannot be read: " + reason +
                (first.line > 0 ? " (line " + std::to_string(first.line) + ")" : std::string()) + ".";
        return nullptr;
    }
    return doc;
}

std::string nameOf(const xmlNode *node) { return reinterpret_cast<const char *>(node->name); }

bool hasElementChildren(const xmlNode *node)
{
    for (const xmlNode *child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

std::string textOfNode(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

void addAttributes(const xmlNode *element, const std::string &prefix, RecordBuilder &record)
{
    for (const xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
        xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
        record.add(prefix + reinterpret_cast<const char *>(attribute->name),
                   std::string(value ? reinterpret_cast<const char *>(value) : ""));
        xmlFree(value);
    }
}

void flattenXml(const xmlNode *element, const std::string &prefix, bool attributes, RecordBuilder &record)
{
    if (attributes)
        addAttributes(element, prefix, record);
    for (const xmlNode *child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = prefix + nameOf(child);
        if (hasElementChildren(child)) {
            flattenXml(child, name + ".", attributes, record);
        } else {
            if (attributes)
                addAttributes(child, name + ".", record);
            record.add(name, textOfNode(child));
        }
    }
}

void collectRecords(const xmlNode *node, const std::string &tag, bool attributes,
                    std::vector<RecordRows::Record> &records)
{
    for (const xmlNode *child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (nameOf(child) == tag) {
            RecordBuilder record;
            if (hasElementChildren(child)) {
                flattenXml(child, {}, attributes, record);
            } else {
                if (attributes)
                    addAttributes(child, {}, record);
                record.add(tag, textOfNode(child));
            }
            records.push_back(record.take());
        } else {
            collectRecords(child->children, tag, attributes, records);
        }
    }
}

void collectRepeating(const xmlNode *node, std::vector<std::string> &names, std::set<std::string> &seen)
{
    std::map<std::string, int> counts;
    for (const xmlNode *child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            ++counts[nameOf(child)];
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = nameOf(child);
        if (counts[name] > 1 && seen.insert(name).second)
            names.push_back(name);
        collectRepeating(child, names, seen);
    }
}

} // namespace

// ---- JSON -------------------------------------------------------------------------------------

std::unique_ptr<RowSource> jsonRows(const std::string &text, const std::string &tag, std::string &error)
{
    const std::optional<json::Value> root = parseJson(text, error);
    if (!root)
        return nullptr;
    std::vector<JsonTag> tags;
    std::set<std::string> seen;
    collectTags(*root, "$", {}, 0, tags, seen);

    std::vector<const json::Value *> nodes;
    if (tag.empty()) {
        for (const JsonTag &candidate : tags)
            if (!(nodes = nodesAtPath(*root, candidate.path)).empty())
                break;
        if (nodes.empty() && root->type == json::Value::Type::Object)
            nodes = {&*root};
    } else {
        // A tag as written ("$.orders"), a path without its "$" ("orders"),
        // or the last name of a found path.
        const std::string path = tag[0] == '$' ? tag : "$." + tag;
        nodes = nodesAtPath(*root, path);
        if (nodes.empty())
            for (const JsonTag &candidate : tags) {
                const std::size_t dot = candidate.path.rfind('.');
                if (dot != std::string::npos && candidate.path.substr(dot + 1) == tag) {
                    nodes = nodesAtPath(*root, candidate.path);
                    break;
                }
            }
        if (nodes.empty()) {
            error = "The JSON document has nothing at the tag \"" + tag + "\".";
            return nullptr;
        }
    }
    std::vector<RecordRows::Record> records;
    for (const json::Value *node : nodes) {
        const auto add = [&](const json::Value &object) {
            RecordBuilder record;
            flattenJson(object, {}, record);
            records.push_back(record.take());
        };
        if (node->type == json::Value::Type::Array) {
            for (const json::Value &item : node->items)
                if (item.type == json::Value::Type::Object)
                    add(item);
        } else if (node->type == json::Value::Type::Object) {
            add(*node);
        }
    }
    if (records.empty() && tags.empty() && root->type != json::Value::Type::Object) {
        error = "The JSON document holds no object to import.";
        return nullptr;
    }
    if (!withinColumnLimit(records, "JSON", error))
        return nullptr;
    return std::make_unique<RecordRows>(std::move(records));
}

std::optional<std::vector<JsonTag>> jsonTagCandidates(const std::string &path, std::uint32_t codePage,
                                                      std::string &error)
{
    const std::optional<std::string> text = fileText(path, codePage, error);
    if (!text)
        return std::nullopt;
    const std::optional<json::Value> root = parseJson(*text, error);
    if (!root)
        return std::nullopt;
    std::vector<JsonTag> tags;
    std::set<std::string> seen;
    collectTags(*root, "$", {}, 0, tags, seen);
    return tags;
}

// ---- XML --------------------------------------------------------------------------------------

std::unique_ptr<RowSource> xmlRows(const std::string &text, const std::string &tag, bool includeAttributes,
                                   std::string &error)
{
    const XmlDocument doc = parseXml(text, error);
    if (!doc)
        return nullptr;
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    std::string recordTag = tag;
    if (recordTag.empty()) {
        std::vector<std::string> names;
        std::set<std::string> seen;
        collectRepeating(root, names, seen);
        if (!names.empty()) {
            recordTag = names.front();
        } else {
            // Without a repeating element the document is one record.
            recordTag = nameOf(root);
        }
    }
    std::vector<RecordRows::Record> records;
    collectRecords(root, recordTag, includeAttributes, records);
    if (records.empty()) {
        error = "The XML document has no element \"" + recordTag + "\".";
        return nullptr;
    }
    if (!withinColumnLimit(records, "XML", error))
        return nullptr;
    return std::make_unique<RecordRows>(std::move(records));
}

std::optional<std::vector<std::string>> xmlTagCandidates(const std::string &path, std::string &error)
{
    const std::optional<std::string> text = readSourceFile(path, error);
    if (!text)
        return std::nullopt;
    const XmlDocument doc = parseXml(*text, error);
    if (!doc)
        return std::nullopt;
    std::vector<std::string> names;
    std::set<std::string> seen;
    collectRepeating(xmlDocGetRootElement(doc.get()), names, seen);
    return names;
}

} // namespace korlib::importer
