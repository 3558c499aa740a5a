#include "DatasetTree.h"

#include "CopyAsText.h"
#include "Datasets.h"
#include "FieldTypes.h"
#include "SpelledKinds.h"
#include "forms/FormJson.h"
#include "text/Escaping.h"
#include "text/Guid.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <limits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korlib::resultset::trees {

using namespace libkorInterface;
namespace json = forms::json;

namespace {

struct Node {
    std::string key;
    TCMDatasetValueType type = DatasetValueTypeNull;
    std::string value; // leaves: the value as text (binary: the bytes)
    std::vector<std::unique_ptr<Node>> children;
    Node *parent = nullptr;
    bool changed = false;
    int column = -1;          // a top-level node: the column it was read from
    std::uint8_t subtype = 0; // binary: the BSON subtype its bytes were read with
    std::vector<int> dropped; // the root: columns whose nodes were deleted
};

struct Tree {
    std::unique_ptr<Node> root;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<const void *, std::unique_ptr<Tree>> trees;
    std::unordered_set<const void *> nodes;
};

Registry &registry()
{
    static Registry *instance = new Registry;
    return *instance;
}

bool isContainer(TCMDatasetValueType type) { return type == DatasetValueTypeDocument || type == DatasetValueTypeArray; }

void enlist(Node &node)
{
    registry().nodes.insert(&node);
    for (auto &child : node.children)
        enlist(*child);
}

void delist(Node &node)
{
    registry().nodes.erase(&node);
    for (auto &child : node.children)
        delist(*child);
}

Node *live(const void *handle)
{
    return registry().nodes.count(handle) ? static_cast<Node *>(const_cast<void *>(handle)) : nullptr;
}

void markChanged(Node *node)
{
    for (; node; node = node->parent)
        node->changed = true;
}

int columnNamed(const ResultStore &store, const std::string &name)
{
    for (int c = 0; c < store.columnCount(); ++c)
        if (store.column(c).displayName == name)
            return c;
    return -1;
}

// The column of a field that no document of the result has yet, made for
// it; -1 when no document can take the name (the server would read it as
// an operator or a path) or the result cannot be edited.
int newFieldColumn(DatasetObject &dataset, const std::string &name)
{
    const ResultStore &store = dataset.store();
    if (name.empty() || name.front() == '$' || name.find('.') != std::string::npos ||
        name.find('\0') != std::string::npos || !store.editable())
        return -1;
    ResultColumn made;
    made.name = name;
    made.displayName = name;
    made.fieldType = FieldType::String;
    made.editable = true;
    dataset.replaceStore(store.withColumn(std::move(made)));
    return dataset.store().columnCount() - 1;
}

// The column of the field name in a document's row (own is the column the
// node was read from, or -1); -1 when another field of the document has
// the name or no document can take it.
int fieldColumn(DatasetObject &dataset, std::int32_t row, const std::string &name, int own)
{
    const ResultStore &store = dataset.store();
    if (const int column = columnNamed(store, name); column >= 0)
        return column == own || !store.exists(row, column) ? column : -1;
    return newFieldColumn(dataset, name);
}

std::unique_ptr<Node> fromJson(const json::Value &value, std::string key, Node *parent)
{
    auto node = std::make_unique<Node>();
    node->key = std::move(key);
    node->parent = parent;
    switch (value.type) {
    case json::Value::Type::Null: node->type = DatasetValueTypeNull; break;
    case json::Value::Type::Bool:
        node->type = DatasetValueTypeBool;
        node->value = value.boolean ? "true" : "false";
        break;
    case json::Value::Type::Number:
        node->type = value.text.find_first_of(".eE") == std::string::npos ? DatasetValueTypeInt64 : DatasetValueTypeDouble;
        node->value = value.text;
        break;
    case json::Value::Type::String:
    case json::Value::Type::Raw:
        node->type = DatasetValueTypeString;
        node->value = value.text;
        break;
    case json::Value::Type::Array:
    case json::Value::Type::Object:
        node->type = value.type == json::Value::Type::Array ? DatasetValueTypeArray : DatasetValueTypeDocument;
        for (std::size_t i = 0; i < value.items.size(); ++i)
            node->children.push_back(fromJson(value.items[i],
                                              value.type == json::Value::Type::Array ? std::to_string(i) : value.keys[i],
                                              node.get()));
        break;
    }
    return node;
}

std::unique_ptr<Node> fromCell(const ResultStore &store, std::int32_t row, int column, Node *parent)
{
    const CellView cell = store.cell(row, column);
    auto node = std::make_unique<Node>();
    node->key = store.column(column).displayName;
    node->parent = parent;
    switch (cell.kind) {
    case CellKind::Null:
    case CellKind::Absent: node->type = DatasetValueTypeNull; return node;
    case CellKind::Integer:
        if (store.column(column).fieldType == FieldType::Bool) {
            node->type = DatasetValueTypeBool;
            node->value = cell.integer != 0 ? "true" : "false";
            return node;
        }
        node->type = DatasetValueTypeInt64;
        break;
    case CellKind::Float: node->type = DatasetValueTypeDouble; break;
    case CellKind::Blob:
        node->type = DatasetValueTypeBinary;
        node->value = std::string(cell.bytes);
        switch (store.valueType(row, column)) {
        case DatasetValueTypeFunction: node->subtype = 0x01; break;
        case DatasetValueTypeUUID: node->subtype = 0x04; break;
        case DatasetValueTypeMD5: node->subtype = 0x05; break;
        case DatasetValueTypeUser: node->subtype = 0x80; break;
        default: break;
        }
        return node;
    case CellKind::Text: {
        const std::string_view text = cell.bytes;
        if (readsLikeJson(text) && store.keptValueType(row, column) != DatasetValueTypeString &&
            !spelled::isSpelledKind(store.keptValueType(row, column))) {
            if (const std::optional<json::Value> parsed = json::parse(text))
                return fromJson(*parsed, node->key, parent);
        }
        // A value of a column of mixed kinds is read as text but keeps the
        // kind it was stored with, so that true stays a Boolean and 3 a
        // number.
        // Object ids, dates, code, regular expressions, timestamps and
        // decimals are read as text as well and keep theirs; so does every
        // value of a column of dates.
        switch (const TCMDatasetValueType kept = store.valueType(row, column)) {
        case DatasetValueTypeCode:
        case DatasetValueTypeRegex:
        case DatasetValueTypeTimestamp:
        case DatasetValueTypeDecimal128:
        case DatasetValueTypeBool:
        case DatasetValueTypeInt32:
        case DatasetValueTypeInt64:
        case DatasetValueTypeDouble:
        case DatasetValueTypeOID:
        case DatasetValueTypeDateTime: node->type = kept; break;
        default:
            node->type = store.column(column).fieldType == FieldType::DateTime ? DatasetValueTypeDateTime
                                                                                : DatasetValueTypeString;
            break;
        }
        break;
    }
    }
    node->value = store.text(row, column, TextForm::Full);
    return node;
}

std::string base64(std::string_view bytes);

json::Value toJson(const Node &node)
{
    switch (node.type) {
    case DatasetValueTypeBinary: {
        // Extended JSON, which reads back as the same bytes and subtype.
        static const char *hex = "0123456789abcdef";
        json::Value inner = json::Value::object();
        inner.add("base64", json::Value::string(base64(node.value)));
        inner.add("subType", json::Value::string(std::string{hex[node.subtype >> 4], hex[node.subtype & 15]}));
        json::Value out = json::Value::object();
        out.add("$binary", std::move(inner));
        return out;
    }
    case DatasetValueTypeNull: return json::Value::null();
    case DatasetValueTypeBool: return json::Value::of(node.value == "true");
    case DatasetValueTypeInt32:
    case DatasetValueTypeInt64:
    case DatasetValueTypeDouble: {
        // Only a valid literal goes out as a number.
        if (const std::optional<json::Value> literal = json::parse(node.value);
            literal && literal->type == json::Value::Type::Number)
            return json::Value::number(node.value);
        return json::Value::string(node.value);
    }
    case DatasetValueTypeDocument: {
        json::Value out = json::Value::object();
        for (const auto &child : node.children)
            out.add(child->key, toJson(*child));
        return out;
    }
    case DatasetValueTypeArray: {
        json::Value out = json::Value::array();
        for (const auto &child : node.children)
            out.push(toJson(*child));
        return out;
    }
    default:
        // Code, a regular expression, a timestamp or a decimal is spelled as
        // its extended JSON, which reads back as the same kind.
        if (std::optional<json::Value> spelledAs = spelled::extendedJson(node.type, node.value))
            return *std::move(spelledAs);
        return json::Value::string(node.value);
    }
}

std::string base64(std::string_view bytes)
{
    static const char *digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= std::uint8_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= std::uint8_t(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::string quoted(std::string_view text) { return "\"" + escapeString(text, ccMONGODB).value_or("") + "\""; }

bool isName(std::string_view key)
{
    if (key.empty() || (key[0] >= '0' && key[0] <= '9'))
        return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'))
            return false;
    return true;
}

std::string shell(const Node &node)
{
    switch (node.type) {
    case DatasetValueTypeNull: return "null";
    case DatasetValueTypeBool: return node.value == "true" ? "true" : "false";
    case DatasetValueTypeInt32: return "NumberInt(" + node.value + ")";
    case DatasetValueTypeInt64: return "NumberLong(" + node.value + ")";
    case DatasetValueTypeDouble: return node.value;
    case DatasetValueTypeBinary: return "BinData(0, \"" + base64(node.value) + "\")";
    case DatasetValueTypeDocument: {
        std::string out = "{";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const Node &child = *node.children[i];
            out += (i ? ", " : " ") + (isName(child.key) ? child.key : quoted(child.key)) + ": " + shell(child);
        }
        return out + (node.children.empty() ? "}" : " }");
    }
    case DatasetValueTypeArray: {
        std::string out = "[";
        for (std::size_t i = 0; i < node.children.size(); ++i)
            out += (i ? ", " : "") + shell(*node.children[i]);
        return out + "]";
    }
    default:
        if (const std::optional<json::Value> extended = spelled::extendedJson(node.type, node.value))
            if (std::optional<std::string> spelling = extendedShellSpelling(*extended))
                return *std::move(spelling);
        return quoted(node.value);
    }
}

// --- The shell-text check: a recursive descent over one value -----------------

class ShellReader {
public:
    explicit ShellReader(std::string_view text) : m_text(text) {}

    bool whole()
    {
        if (!value(0))
            return false;
        blanks();
        return m_at == m_text.size();
    }
    // Where reading stopped: the first byte that did not fit.
    std::size_t stoppedAt() const { return std::min(m_at, m_text.size()); }

private:
    static constexpr int MaxDepth = 100;

    void blanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool take(char c)
    {
        blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool string()
    {
        blanks();
        if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\''))
            return false;
        const char quote = m_text[m_at++];
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            if (m_text[m_at] == '\\')
                ++m_at;
            ++m_at;
        }
        if (m_at >= m_text.size())
            return false;
        ++m_at;
        return true;
    }
    std::string_view word()
    {
        blanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) ||
                                        m_text[m_at] == '_' || m_text[m_at] == '$'))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }
    bool number()
    {
        blanks();
        const std::size_t start = m_at;
        if (m_at < m_text.size() && (m_text[m_at] == '-' || m_text[m_at] == '+'))
            ++m_at;
        while (m_at < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_at])) ||
                                        m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            ++m_at;
        const std::string literal(m_text.substr(start, m_at - start));
        if (literal.empty() || literal == "-" || literal == "+")
            return false;
        char *end = nullptr;
        std::strtod(literal.c_str(), &end);
        return end == literal.c_str() + literal.size();
    }
    bool call(int depth)
    {
        if (!take('('))
            return false;
        if (take(')'))
            return true;
        do {
            if (!value(depth + 1))
                return false;
        } while (take(','));
        return take(')');
    }
    bool value(int depth)
    {
        if (depth > MaxDepth)
            return false;
        blanks();
        if (m_at >= m_text.size())
            return false;
        const char c = m_text[m_at];
        if (c == '{') {
            ++m_at;
            if (take('}'))
                return true;
            do {
                if (take('}'))
                    return true; // a comma before the end
                blanks();
                if (m_at < m_text.size() && (m_text[m_at] == '"' || m_text[m_at] == '\'')) {
                    if (!string())
                        return false;
                } else if (word().empty()) {
                    return false;
                }
                if (!take(':') || !value(depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++m_at;
            if (take(']'))
                return true;
            do {
                if (take(']'))
                    return true;
                if (!value(depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        }
        if (c == '"' || c == '\'')
            return string();
        if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c)))
            return number();
        const std::string_view name = word();
        if (name == "true" || name == "false" || name == "null" || name == "undefined")
            return true;
        static const char *constructors[] = {"NumberLong", "NumberInt", "NumberDecimal", "ObjectId", "ISODate",
                                             "Date", "BinData", "Timestamp", "UUID", "MinKey", "MaxKey"};
        for (const char *known : constructors)
            if (name == known)
                return call(depth);
        return false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

void *construct(const void *dataset, std::int32_t row)
{
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found || row < 0 || row >= found->store().rowCount())
        return nullptr;
    const ResultStore &store = found->store();
    auto tree = std::make_unique<Tree>();
    tree->root = std::make_unique<Node>();
    tree->root->type = DatasetValueTypeDocument;
    // A field the document does not have is no node: only a stored null
    // reads as null.
    for (int c = 0; c < store.columnCount(); ++c) {
        if (!store.exists(row, c))
            continue;
        tree->root->children.push_back(fromCell(store, row, c, tree->root.get()));
        tree->root->children.back()->column = c;
    }
    std::lock_guard lock(registry().lock);
    enlist(*tree->root);
    // The tree's handle is its root node, so that its columns are read
    // as the root's children.
    void *handle = tree->root.get();
    registry().trees.emplace(handle, std::move(tree));
    return handle;
}

void release(void *tree)
{
    std::unique_ptr<Tree> gone;
    std::lock_guard lock(registry().lock);
    const auto found = registry().trees.find(tree);
    if (found == registry().trees.end())
        return;
    delist(*found->second->root);
    gone = std::move(found->second);
    registry().trees.erase(found);
}

bool save(const void *dataset, std::int32_t row, void *tree, void **errorNode)
{
    if (errorNode)
        *errorNode = nullptr;
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    std::lock_guard lock(registry().lock);
    const auto held = registry().trees.find(tree);
    if (!found || held == registry().trees.end())
        return false;
    Node &root = *held->second->root;
    // A document loses a field whose node went or was renamed; the columns
    // of any other row cannot go.
    const bool documents = found->store().connType() == ccMONGODB;
    CellView absent = CellView::null();
    absent.kind = CellKind::Absent;
    if (!root.dropped.empty() && !documents)
        return false;
    for (int column : root.dropped)
        if (!found->store().updateCell(row, column, absent))
            return false;
    root.dropped.clear();
    const auto refuse = [&](Node &child) {
        // A refused name goes: the node shows the field's stored name again.
        if (child.column >= 0)
            child.key = found->store().column(child.column).displayName;
        if (errorNode)
            *errorNode = &child;
        return false;
    };
    for (const auto &child : root.children) {
        if (!child->changed)
            continue;
        const int column = documents ? fieldColumn(*found, row, child->key, child->column)
                                     : columnNamed(found->store(), child->key);
        if (column < 0)
            return refuse(*child);
        ResultStore &store = found->store();
        if (child->column >= 0 && column != child->column) {
            if (!documents || !store.updateCell(row, child->column, absent))
                return refuse(*child);
            child->column = column;
        }
        CellValue value;
        switch (child->type) {
        case DatasetValueTypeNull: break;
        case DatasetValueTypeBinary:
            value.kind = CellKind::Blob;
            value.bytes = child->value;
            break;
        case DatasetValueTypeDocument:
        case DatasetValueTypeArray:
            value.kind = CellKind::Text;
            value.bytes = json::write(toJson(*child));
            break;
        default:
            value.kind = CellKind::Text;
            value.bytes = child->value;
            break;
        }
        if (!store.updateCell(row, column, value.view())) {
            if (errorNode)
                *errorNode = child.get();
            return false;
        }
        child->column = column;
        // The value is posted as the kind the node holds, also in a field
        // that another document keeps as another kind.
        if (documents)
            store.setValueType(row, column, child->type);
        child->changed = false;
    }
    return true;
}

namespace {

std::atomic<DocumentMemberReader> documentMemberReader{nullptr};

// A member of a written document as its cell: in a document the way the
// server's answer would be read, so that the grid, the tree and the JSON
// view show what the server will hold. A number or a Boolean in a column
// of its kind is that number; anywhere else it is its text, which keeps
// the kind it spells. A string follows its column, as a typed value does.
void memberCell(const json::Value &member, TCMDatasetFieldType columnType, bool documents, CellValue &value,
                TCMDatasetValueType &kind)
{
    kind = ValueType::Default;
    switch (member.type) {
    case json::Value::Type::Null: return;
    case json::Value::Type::Bool:
        if (documents && columnType == FieldType::Bool) {
            value.kind = CellKind::Integer;
            value.integer = member.boolean ? 1 : 0;
            return;
        }
        value.kind = CellKind::Text;
        value.bytes = member.boolean ? "true" : "false";
        if (documents)
            kind = DatasetValueTypeBool;
        return;
    case json::Value::Type::Number: {
        value.kind = CellKind::Text;
        value.bytes = member.text;
        if (!documents)
            return;
        const std::string &literal = member.text;
        std::int64_t whole = 0;
        const bool integral = literal.find_first_of(".eE") == std::string::npos &&
                              std::from_chars(literal.data(), literal.data() + literal.size(), whole).ec == std::errc();
        if (integral && columnType == FieldType::Int64) {
            value = CellValue(CellView::ofInteger(whole));
        } else if (columnType == FieldType::Double) {
            value = CellValue(CellView::ofFloat(integral ? double(whole) : std::strtod(literal.c_str(), nullptr)));
        } else if (integral) {
            kind = whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()
                       ? DatasetValueTypeInt32
                       : DatasetValueTypeInt64;
        } else {
            kind = DatasetValueTypeDouble;
        }
        return;
    }
    case json::Value::Type::String:
    case json::Value::Type::Raw:
        value.kind = CellKind::Text;
        value.bytes = member.text;
        // A document's string that reads like JSON stays a string, as a
        // read from the server marks it.
        if (documents && member.type == json::Value::Type::String && readsLikeJson(member.text))
            kind = DatasetValueTypeString;
        return;
    case json::Value::Type::Array:
    case json::Value::Type::Object:
        value.kind = CellKind::Text;
        value.bytes = json::write(member);
        kind = member.type == json::Value::Type::Object ? ValueType::Document : ValueType::Array;
        return;
    }
}

TCMDatasetValueType keptKindOf(const std::vector<std::pair<int, TCMDatasetValueType>> &types, int column)
{
    for (const auto &[at, kind] : types)
        if (at == column)
            return kind;
    return ValueType::Default;
}

// Whether a cell's kept kind and a member's say the same: the width of a
// whole number is no change, and a member whose kind follows its column
// leaves the kept kind alone (an object id stays one).
bool sameKind(TCMDatasetValueType kept, TCMDatasetValueType member)
{
    const auto whole = [](TCMDatasetValueType type) {
        return type == DatasetValueTypeInt32 || type == DatasetValueTypeInt64;
    };
    return member == ValueType::Default || kept == member || (whole(kept) && whole(member));
}

} // namespace

void setDocumentMemberReader(DocumentMemberReader reader) { documentMemberReader.store(reader); }

bool readsLikeJson(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

bool writeDocument(const void *dataset, std::int32_t row, std::string_view text, std::string &error)
{
    const std::shared_ptr<DatasetObject> found = findDataset(dataset);
    if (!found) {
        error = "The data is no longer there.";
        return false;
    }
    const std::optional<json::Value> document = json::parse(text);
    if (!document || document->type != json::Value::Type::Object) {
        error = "The text is not one document: write it as a JSON object, { \"field\": value, ... }.";
        return false;
    }
    // Every member must have its column before anything changes; a
    // document's new member gets one.
    const bool documents = found->store().connType() == ccMONGODB;
    std::vector<std::pair<int, CellValue>> cells;
    std::vector<std::pair<int, TCMDatasetValueType>> types;
    std::vector<std::pair<int, std::pair<CellValue, TCMDatasetValueType>>> spelledAs;
    for (std::size_t i = 0; i < document->keys.size(); ++i) {
        int column = columnNamed(found->store(), document->keys[i]);
        if (column < 0 && documents)
            column = newFieldColumn(*found, document->keys[i]);
        if (column < 0) {
            error = "The data has no field \"" + document->keys[i] + "\" to hold that member.";
            return false;
        }
        CellValue value;
        TCMDatasetValueType kind = ValueType::Default;
        const json::Value &member = document->items[i];
        const TCMDatasetFieldType columnType = found->store().column(column).fieldType;
        // A value of the server's own kinds comes spelled as an object of
        // one "$" member: it reads as the server's answer would give it.
        const DocumentMemberReader reader = documentMemberReader.load();
        const bool extended = documents && reader && member.type == json::Value::Type::Object &&
                              !member.keys.empty() && !member.keys.front().empty() && member.keys.front()[0] == '$';
        const bool read = extended && reader(json::write(member), columnType, value, kind);
        if (!read)
            memberCell(member, columnType, documents, value, kind);
        // A kind the cell keeps only as the text of its extended JSON (a key
        // bound, code with a scope, a symbol ...) is the same as read when
        // the text is; changed, it goes as the document it spells, which
        // the server reads back as that kind. Kinds with a text of their
        // own (SpelledKinds.h) keep their kind and go back as it.
        const bool spelledOnly = read && value.kind == CellKind::Text && kind != DatasetValueTypeOID &&
                                 kind != DatasetValueTypeDateTime && kind != DatasetValueTypeInt32 &&
                                 kind != DatasetValueTypeInt64 && kind != DatasetValueTypeDouble &&
                                 kind != DatasetValueTypeBool && !spelled::isSpelledKind(kind);
        if (spelledOnly) {
            CellValue document;
            TCMDatasetValueType documentKind = ValueType::Default;
            memberCell(member, columnType, documents, document, documentKind);
            spelledAs.emplace_back(column, std::make_pair(std::move(document), documentKind));
        }
        cells.emplace_back(column, std::move(value));
        types.emplace_back(column, kind);
    }
    ResultStore &store = found->store();
    const bool adding = row < 0;
    if (adding) {
        row = store.appendEmptyRow();
        if (row < 0) {
            error = "Documents cannot be added to this data.";
            return false;
        }
    } else if (row >= store.rowCount()) {
        error = "There is no such document to change.";
        return false;
    }
    // A changed document holds what the text says and nothing more; a new
    // one starts empty. Cells that keep their value are not touched, so that
    // a key the text repeats unchanged may be one that cannot be edited.
    CellView gone = CellView::null();
    if (store.connType() == ccMONGODB)
        gone.kind = CellKind::Absent;
    std::vector<int> changed;
    for (int c = 0; c < store.columnCount(); ++c) {
        const auto named = std::find_if(cells.begin(), cells.end(), [&](const auto &cell) { return cell.first == c; });
        if (adding && named == cells.end()) {
            // A new document has none of the fields it does not name, as a
            // document read from the server would not.
            if (documents)
                store.updateCell(row, c, gone);
            continue;
        }
        CellView next = named == cells.end() ? gone : named->second.view();
        const CellView now = store.cell(row, c);
        const bool nowEmpty = now.kind == CellKind::Null || now.kind == CellKind::Absent;
        const bool nextEmpty = next.kind == CellKind::Null || next.kind == CellKind::Absent;
        if (!adding && (nowEmpty || nextEmpty ? nowEmpty == nextEmpty
                                              : store.text(row, c, TextForm::Full) == cellText(next, TextForm::Full) &&
                                                    sameKind(store.valueType(row, c), keptKindOf(types, c))))
            continue;
        if (const auto spelled = std::find_if(spelledAs.begin(), spelledAs.end(),
                                              [&](const auto &entry) { return entry.first == c; });
            spelled != spelledAs.end()) {
            next = spelled->second.first.view();
            for (auto &[column, type] : types)
                if (column == c)
                    type = spelled->second.second;
        }
        if (!store.updateCell(row, c, next)) {
            error = "The field \"" + store.column(c).displayName + "\" cannot be changed.";
            if (adding)
                store.deleteRow(row); // an added row goes at once
            return false;
        }
        changed.push_back(c);
    }
    // A cell left as it was keeps the kind it was read with (an object id
    // stays one, so that the document is found again by it).
    for (const auto &[column, type] : types)
        if (std::find(changed.begin(), changed.end(), column) != changed.end())
            store.setValueType(row, column, type);
    return true;
}

std::optional<std::string> rowJson(const void *dataset, std::int32_t row)
{
    void *tree = construct(dataset, row);
    if (!tree)
        return std::nullopt;
    std::string text;
    {
        std::lock_guard lock(registry().lock);
        text = json::write(toJson(*registry().trees.at(tree)->root));
    }
    release(tree);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Laid out with CR LF, as the program's text views show documents; a
    // line break inside a value is escaped, so only the layout changes.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::optional<std::string> shellText(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found ? std::optional(shell(*found)) : std::nullopt;
}

bool isValidShellText(std::string_view text) { return ShellReader(text).whole(); }

bool checkShellText(std::string_view text, std::string &error)
{
    ShellReader reader(text);
    if (reader.whole())
        return true;
    const std::size_t at = reader.stoppedAt();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column; // UTF-8 continuation bytes belong to the character before
        }
    }
    error = "The document is not valid: unexpected " +
            (at < text.size() ? "\"" + std::string(1, text[at]) + "\"" : std::string("end of text")) + " at line " +
            std::to_string(line) + ", column " + std::to_string(column) + " (position " + std::to_string(at + 1) +
            ").";
    return false;
}

std::optional<std::string> key(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found ? std::optional(found->key) : std::nullopt;
}

std::optional<std::string> displayValue(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    if (!found)
        return std::nullopt;
    switch (found->type) {
    case DatasetValueTypeDocument: return "{ " + std::to_string(found->children.size()) + " fields }";
    case DatasetValueTypeArray: return "[ " + std::to_string(found->children.size()) + " elements ]";
    case DatasetValueTypeNull: return std::string("(NULL)");
    case DatasetValueTypeBinary: return "(" + std::to_string(found->value.size()) + " bytes)";
    default: return found->value;
    }
}

std::optional<std::string> stringValue(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    if (!found)
        return std::nullopt;
    return isContainer(found->type) ? json::write(toJson(*found)) : found->value;
}

std::string_view rawValue(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found && !isContainer(found->type) ? std::string_view(found->value) : std::string_view();
}

TCMDatasetValueType valueType(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found ? found->type : DatasetValueTypeDefault;
}

void *parent(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found && found->parent && found->parent->parent ? found->parent : nullptr;
}

std::int32_t indexOf(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    if (!found || !found->parent)
        return -1;
    const auto &siblings = found->parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == found)
            return std::int32_t(i);
    return -1;
}

void setKey(void *node, const std::string &newKey)
{
    std::lock_guard lock(registry().lock);
    // A top-level key is a field of the row: saving moves its value to the
    // field of the new name, where the data can (Node::column).
    if (Node *found = live(node); found && found->parent) {
        found->key = newKey;
        markChanged(found);
    }
}

void setValue(void *node, const std::string &value)
{
    std::lock_guard lock(registry().lock);
    Node *found = live(node);
    if (!found || isContainer(found->type))
        return;
    if (found->type == DatasetValueTypeInt64 || found->type == DatasetValueTypeInt32) {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size())
            found->type = DatasetValueTypeString;
    } else if (found->type == DatasetValueTypeNull) {
        found->type = DatasetValueTypeString;
    }
    found->value = value;
    markChanged(found);
}

void setRawValue(void *node, std::string_view bytes)
{
    std::lock_guard lock(registry().lock);
    if (Node *found = live(node); found && !isContainer(found->type)) {
        found->value = std::string(bytes);
        if (found->type == DatasetValueTypeNull)
            found->type = DatasetValueTypeBinary;
        markChanged(found);
    }
}

void setGuid(void *node, bool withHyphen, bool upperCase)
{
    std::lock_guard lock(registry().lock);
    if (Node *found = live(node)) {
        delist(*found);
        registry().nodes.insert(found);
        found->children.clear();
        found->type = DatasetValueTypeUUID;
        found->value = newGuid(withHyphen, upperCase);
        markChanged(found);
    }
}

void changeType(void *node, TCMDatasetValueType type)
{
    std::lock_guard lock(registry().lock);
    Node *found = live(node);
    if (!found || found->type == type)
        return;
    if (isContainer(found->type) && !isContainer(type)) {
        for (auto &child : found->children)
            delist(*child);
        found->children.clear();
    }
    if (!isContainer(type) && isContainer(found->type))
        found->value.clear();
    if (type == DatasetValueTypeNull)
        found->value.clear();
    if (isContainer(type))
        found->value.clear();
    found->type = type;
    markChanged(found);
}

std::int32_t childCount(const void *node)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    return found ? std::int32_t(found->children.size()) : 0;
}

void *child(const void *node, std::int32_t index)
{
    std::lock_guard lock(registry().lock);
    const Node *found = live(node);
    if (!found || index < 0 || std::size_t(index) >= found->children.size())
        return nullptr;
    return found->children[std::size_t(index)].get();
}

void *insertChild(void *node, std::int32_t index)
{
    std::lock_guard lock(registry().lock);
    Node *found = live(node);
    if (!found || !isContainer(found->type))
        return nullptr;
    // A negative index appends, as one past the end does.
    const std::size_t at = index < 0 ? found->children.size() : std::min(std::size_t(index), found->children.size());
    auto made = std::make_unique<Node>();
    made->parent = found;
    made->key = found->type == DatasetValueTypeArray ? std::to_string(at) : "field" + std::to_string(found->children.size() + 1);
    Node *handle = made.get();
    found->children.insert(found->children.begin() + std::ptrdiff_t(at), std::move(made));
    if (found->type == DatasetValueTypeArray)
        for (std::size_t i = 0; i < found->children.size(); ++i)
            found->children[i]->key = std::to_string(i);
    registry().nodes.insert(handle);
    markChanged(found);
    return handle;
}

void *addChild(void *node)
{
    return insertChild(node, std::numeric_limits<std::int32_t>::max());
}

void deleteChild(void *node, void *childNode)
{
    std::lock_guard lock(registry().lock);
    Node *found = live(node);
    if (!found)
        return;
    auto &children = found->children;
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->get() == childNode) {
            if (!found->parent && (*it)->column >= 0)
                found->dropped.push_back((*it)->column);
            delist(**it);
            children.erase(it);
            if (found->type == DatasetValueTypeArray)
                for (std::size_t i = 0; i < children.size(); ++i)
                    children[i]->key = std::to_string(i);
            markChanged(found);
            return;
        }
}

void deleteAllChildren(void *node)
{
    std::lock_guard lock(registry().lock);
    if (Node *found = live(node)) {
        for (auto &childNode : found->children) {
            if (!found->parent && childNode->column >= 0)
                found->dropped.push_back(childNode->column);
            delist(*childNode);
        }
        found->children.clear();
        markChanged(found);
    }
}

} // namespace korlib::resultset::trees
