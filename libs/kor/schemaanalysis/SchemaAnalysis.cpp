/*
 * Tallies the field paths of a run of documents in one pass. analyze feeds each value to a single
 * Analysis, calling nextDocument before document, since the running number is what limits a path
 * to one count per document. Embedded documents are walked by recursion, while an array is counted
 * as a kind and not entered. result moves the tally out, so it comes last.
 */
#include "SchemaAnalysis.h"

#include <map>

namespace korlib::schemaanalysis {

using drivers::DocumentValue;

const char *kindName(DocumentValue::Kind kind)
{
    switch (kind) {
    case DocumentValue::Kind::Null: return "null";
    case DocumentValue::Kind::Bool: return "bool";
    case DocumentValue::Kind::Integer: return "int";
    case DocumentValue::Kind::Double: return "double";
    case DocumentValue::Kind::Text: return "string";
    case DocumentValue::Kind::ObjectId: return "objectId";
    case DocumentValue::Kind::DateTime: return "date";
    case DocumentValue::Kind::Document: return "document";
    case DocumentValue::Kind::Array: return "array";
    case DocumentValue::Kind::Other: break;
    }
    return "other";
}

namespace {

class Analysis {
public:
    void document(const DocumentValue &value, const std::string &prefix, std::int32_t depth)
    {
        for (const auto &[name, field] : value.fields) {
            const std::string path = prefix.empty() ? name : prefix + "." + name;
            // This reference dies when a later fieldAt grows the vector, so the recursion below
            // comes after its last use.
            FieldSchema &schema = fieldAt(path, name, depth);
            // A field named twice in one document counts once.
            if (m_lastCounted[path] != m_documentNumber) {
                // Of a field named twice, only the first value's kind is counted.
                m_lastCounted[path] = m_documentNumber;
                ++schema.count;
                countKind(schema, kindName(field.kind));
            }
            if (field.kind == DocumentValue::Kind::Document)
                document(field, path, depth + 1);
        }
    }
    void nextDocument() { ++m_documentNumber; }
    CollectionSchema result(std::int64_t documents)
    {
        return {documents, std::move(m_fields)};
    }

private:
    FieldSchema &fieldAt(const std::string &path, const std::string &name, std::int32_t depth)
    {
        const auto found = m_index.find(path);
        if (found != m_index.end())
            return m_fields[found->second];
        // Positions are kept, not pointers, because push_back may move the fields; the size before
        // the push is the new field's position.
        m_index.emplace(path, m_fields.size());
        m_fields.push_back({path, name, depth, 0, {}});
        return m_fields.back();
    }
    static void countKind(FieldSchema &schema, const std::string &kind)
    {
        for (auto &[name, count] : schema.kinds) {
            if (name == kind) {
                ++count;
                return;
            }
        }
        schema.kinds.emplace_back(kind, 1);
    }

    std::vector<FieldSchema> m_fields;
    std::map<std::string, std::size_t> m_index;
    std::map<std::string, std::int64_t> m_lastCounted;
    // 0 is also what a new m_lastCounted entry holds, so real documents must number from 1.
    std::int64_t m_documentNumber = 0;
};

} // namespace

CollectionSchema analyze(const std::vector<DocumentValue> &documents)
{
    Analysis analysis;
    for (const DocumentValue &document : documents) {
        analysis.nextDocument();
        // Values of other kinds add no fields but still count in the total.
        if (document.kind == DocumentValue::Kind::Document)
            analysis.document(document, {}, 0);
    }
    return analysis.result(std::int64_t(documents.size()));
}

} // namespace korlib::schemaanalysis
