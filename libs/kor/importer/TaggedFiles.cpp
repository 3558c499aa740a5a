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
#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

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

// A name not yet among the record's names: the name itself, else name_2,
// name_3 and so on.
std::string freeName(const RecordRows::Record &record, const std::string &name)
{
    const auto taken = [&](const std::string &candidate) {
        return std::any_of(record.begin(), record.end(), [&](const auto &field) { return field.first == candidate; });
    };
    if (!taken(name))
        return name;
    for (int n = 2;; ++n)
        if (const std::string candidate = name + "_" + std::to_string(n); !taken(candidate))
            return candidate;
}

// ---- JSON -------------------------------------------------------------------------------------

void flattenJson(const json::Value &object, const std::string &prefix, RecordRows::Record &record)
{
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        const json::Value &value = object.items[i];
        const std::string name = prefix + object.keys[i];
        switch (value.type) {
        case json::Value::Type::Object: flattenJson(value, name + ".", record); break;
        case json::Value::Type::Null: record.emplace_back(freeName(record, name), std::nullopt); break;
        case json::Value::Type::Bool:
            record.emplace_back(freeName(record, name), value.boolean ? "true" : "false");
            break;
        case json::Value::Type::Number:
        case json::Value::Type::String: record.emplace_back(freeName(record, name), value.text); break;
        case json::Value::Type::Array: {
            record.emplace_back(freeName(record, name), json::writeCompact(value));
            break;
        }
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

XmlDocument parseXml(const std::string &text, std::string &error)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = "The XML document is too large.";
        return nullptr;
    }
    xmlDoc *doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc || !xmlDocGetRootElement(doc)) {
        const xmlError *last = xmlGetLastError();
        std::string reason = last && last->message ? last->message : "it is not well formed";
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        error = "The XML document cannot be read: " + reason +
                (last && last->line > 0 ? " (line " + std::to_string(last->line) + ")" : std::string()) + ".";
        if (doc)
            xmlFreeDoc(doc);
        return nullptr;
    }
    return XmlDocument(doc);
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

void addAttributes(const xmlNode *element, const std::string &prefix, RecordRows::Record &record)
{
    for (const xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
        xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
        record.emplace_back(freeName(record, prefix + reinterpret_cast<const char *>(attribute->name)),
                            std::string(value ? reinterpret_cast<const char *>(value) : ""));
        xmlFree(value);
    }
}

void flattenXml(const xmlNode *element, const std::string &prefix, bool attributes, RecordRows::Record &record)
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
            record.emplace_back(freeName(record, name), textOfNode(child));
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
            RecordRows::Record record;
            if (hasElementChildren(child)) {
                flattenXml(child, {}, attributes, record);
            } else {
                if (attributes)
                    addAttributes(child, {}, record);
                record.emplace_back(freeName(record, tag), textOfNode(child));
            }
            records.push_back(std::move(record));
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
        if (!tags.empty())
            nodes = nodesAt(*root, *stepsOf(tags.front().path));
        else if (root->type == json::Value::Type::Object)
            nodes = {&*root};
    } else {
        // A tag as written ("$.orders"), a path without its "$" ("orders"),
        // or the last name of a found path.
        const std::string path = tag[0] == '$' ? tag : "$." + tag;
        if (const auto steps = stepsOf(path))
            nodes = nodesAt(*root, *steps);
        if (nodes.empty())
            for (const JsonTag &candidate : tags) {
                const std::size_t dot = candidate.path.rfind('.');
                if (dot != std::string::npos && candidate.path.substr(dot + 1) == tag) {
                    nodes = nodesAt(*root, *stepsOf(candidate.path));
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
            RecordRows::Record record;
            flattenJson(object, {}, record);
            records.push_back(std::move(record));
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
