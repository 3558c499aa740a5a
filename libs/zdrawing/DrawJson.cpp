/*
 * Converts pages and lists of drawing objects to compact JSON and back. Writing recurses through
 * the object tree and wraps the result in a root object that carries a format name and a version.
 * Reading first checks that wrapper, then passes the object list to a Reader, which builds the
 * tree and gathers facts about the whole document, such as repeated names and the number of
 * spotlights. The two parse functions share the Reader but judge those facts differently: a page
 * must satisfy them, while a fragment is left for the paste to put right.
 */
#include "DrawJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

namespace zdraw {

namespace {

// The two names keep the kinds of text apart: a page text is refused by parseObjects, and a
// fragment by parsePage.
const QString PageFormat = QStringLiteral("zdrawing-page");
const QString ObjectsFormat = QStringLiteral("zdrawing-objects");
// Written into each text and compared for equality on reading, so raising it makes texts written
// with the old number unreadable unless readDocument learns to accept them.
constexpr int FormatVersion = 1;

// Bounds on what is read, far above any real page, so that a hostile text
// cannot make the library build without end.
constexpr std::int32_t MaxTextLength = 32 * 1024 * 1024;
// The top list has depth 1, so lists down to depth 64 are read and one at 65 is refused. This also
// limits the recursion between readList and readObject.
constexpr int MaxDepth = 64;
// Counts objects on all levels together, not per list.
constexpr int MaxObjects = 100000;

// Selection, page and parent are not written: the first is not part of the text, and the parent
// follows from the nesting.
QJsonObject objectToJson(const DrawObject &object)
{
    QJsonObject json;
    json.insert(QStringLiteral("kind"), object.kind);
    json.insert(QStringLiteral("subKind"), object.subKind);
    json.insert(QStringLiteral("name"), object.name);
    json.insert(QStringLiteral("displayName"), object.displayName);
    json.insert(QStringLiteral("bounds"), QJsonArray{object.bounds.x, object.bounds.y, object.bounds.width,
                                                     object.bounds.height});
    json.insert(QStringLiteral("locked"), object.locked);
    json.insert(QStringLiteral("visible"), object.visible);
    json.insert(QStringLiteral("spotlighted"), object.spotlighted);
    // JSON strings hold Unicode text, so a payload comes back byte for byte only if it is valid
    // UTF-8.
    json.insert(QStringLiteral("payload"), QString::fromUtf8(object.payload));
    // Kinds that can hold objects get the member even when the list is empty. Other kinds must not
    // get it, because readObject refuses children on them.
    if (holdsObjects(object.kind)) {
        QJsonArray children;
        for (const auto &child : object.children)
            children.append(objectToJson(*child));
        json.insert(QStringLiteral("children"), children);
    }
    return json;
}

// JSON numbers arrive as doubles, so 3.0 is accepted, while 3.5 and 1e10 are refused. The range is
// tested before the cast, which would be undefined for a value that does not fit. An absent member
// is not a number and fails too, and out keeps its value on failure.
bool readInt(const QJsonValue &value, std::int32_t &out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) ||
        number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(number);
    return true;
}

bool readNumber(const QJsonValue &value, double &out)
{
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return std::isfinite(out);
}

// An optional member: absent keeps the default, present must have the type.
bool readBool(const QJsonObject &json, const QString &key, bool &out)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

bool readString(const QJsonObject &json, const QString &key, QString &out)
{
    // Only an absent member counts as undefined. An explicit null is present with the wrong type
    // and is refused.
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Holds the totals for one document across all levels of nesting. Nothing resets them, so each
// parse needs a Reader of its own, and they are complete only after the outermost readList has
// succeeded.
class Reader {
public:
    // On failure, out may already hold the objects read before the bad one, so the caller must
    // discard it.
    bool readList(const QJsonValue &value, ObjectList &out, int depth)
    {
        if (!value.isArray() || depth > MaxDepth)
            return false;
        for (const QJsonValue &item : value.toArray()) {
            auto object = std::make_unique<DrawObject>();
            if (!readObject(item, *object, depth))
                return false;
            out.push_back(std::move(object));
        }
        return true;
    }

    int spotlighted = 0;
    QSet<QString> names;
    // Recorded rather than refused on the spot, because repeated names are an error in a page but
    // allowed in a fragment, where pasting renames them.
    bool duplicateName = false;

private:
    bool readObject(const QJsonValue &value, DrawObject &object, int depth)
    {
        if (!value.isObject() || ++m_count > MaxObjects)
            return false;
        const QJsonObject json = value.toObject();
        if (!readInt(json.value(QStringLiteral("kind")), object.kind))
            return false;
        const QJsonValue subKind = json.value(QStringLiteral("subKind"));
        if (!subKind.isUndefined() && !readInt(subKind, object.subKind))
            return false;
        // Checked once both numbers are known, as the pair has to be valid together. An absent
        // subKind is judged by its default.
        if (!validKind(object.kind, object.subKind))
            return false;

        const QJsonValue name = json.value(QStringLiteral("name"));
        if (!name.isString())
            return false;
        // Trimmed before the length and duplicate checks, so " A " and "A" count as the same name.
        object.name = name.toString().trimmed();
        if (object.name.isEmpty() || object.name.size() > MaxNameLength)
            return false;
        if (!readString(json, QStringLiteral("displayName"), object.displayName))
            return false;
        object.displayName = object.displayName.trimmed();
        // Unlike the name, the display name may be empty or absent.
        if (object.displayName.size() > MaxNameLength)
            return false;

        const QJsonValue bounds = json.value(QStringLiteral("bounds"));
        // Exactly four entries are required, in the order objectToJson writes them: x, y, width,
        // height.
        if (!bounds.isArray() || bounds.toArray().size() != 4)
            return false;
        const QJsonArray box = bounds.toArray();
        if (!readNumber(box[0], object.bounds.x) || !readNumber(box[1], object.bounds.y) ||
            !readNumber(box[2], object.bounds.width) || !readNumber(box[3], object.bounds.height) ||
            object.bounds.width < 0 || object.bounds.height < 0)
            return false;

        if (!readBool(json, QStringLiteral("locked"), object.locked) ||
            !readBool(json, QStringLiteral("visible"), object.visible) ||
            !readBool(json, QStringLiteral("spotlighted"), object.spotlighted))
            return false;
        QString payload;
        if (!readString(json, QStringLiteral("payload"), payload))
            return false;
        object.payload = payload.toUtf8();

        spotlighted += object.spotlighted ? 1 : 0;
        // The test has to precede the insert, or each name would be found as its own duplicate.
        if (names.contains(object.name))
            duplicateName = true;
        names.insert(object.name);

        const QJsonValue children = json.value(QStringLiteral("children"));
        if (children.isUndefined())
            return true;
        // For a kind that cannot hold objects, the mere presence of the member is an error, even
        // with an empty array.
        return holdsObjects(object.kind) && readList(children, object.children, depth + 1);
    }

    int m_count = 0;
};

// The length is checked before the text is copied into a QByteArray, and it alone sets the end, so
// the text needs no terminating zero. Root is filled even if the format or version then fails to
// match.
bool readDocument(const char *text, std::int32_t length, const QString &format, QJsonObject &root)
{
    if (!text || length <= 0 || length > MaxTextLength)
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text, length), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    root = document.object();
    std::int32_t version = 0;
    return root.value(QStringLiteral("format")).toString() == format &&
           readInt(root.value(QStringLiteral("version")), version) && version == FormatVersion;
}

} // namespace

QByteArray pageToJson(const DrawPage &page)
{
    QJsonArray objects;
    for (const auto &object : page.objects)
        objects.append(objectToJson(*object));
    QJsonObject root;
    root.insert(QStringLiteral("format"), PageFormat);
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("width"), page.width);
    root.insert(QStringLiteral("height"), page.height);
    root.insert(QStringLiteral("objects"), objects);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray objectsToJson(const std::vector<DrawObject *> &selected)
{
    QJsonArray objects;
    for (const DrawObject *object : selected)
        objects.append(objectToJson(*object));
    QJsonObject root;
    root.insert(QStringLiteral("format"), ObjectsFormat);
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("objects"), objects);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Fills page step by step, so after a false result it may be partly set and must not be used.
bool parsePage(const char *text, std::int32_t length, ParsedPage &page)
{
    QJsonObject root;
    if (!readDocument(text, length, PageFormat, root))
        return false;
    if (!readNumber(root.value(QStringLiteral("width")), page.width) ||
        !readNumber(root.value(QStringLiteral("height")), page.height) || page.width < 0 || page.height < 0)
        return false;
    Reader reader;
    // The order matters: readList has to run before the duplicate and spotlight results mean
    // anything. A page may have one spotlighted object or none, counted over all levels.
    return reader.readList(root.value(QStringLiteral("objects")), page.objects, 1) && !reader.duplicateName &&
           reader.spotlighted <= 1;
}

// Repeated names and several spotlights pass here; zdraw_api_pasteObjectsJson clears the
// spotlights and renames where needed.
bool parseObjects(const char *text, std::int32_t length, ObjectList &objects)
{
    QJsonObject root;
    if (!readDocument(text, length, ObjectsFormat, root))
        return false;
    Reader reader;
    return reader.readList(root.value(QStringLiteral("objects")), objects, 1);
}

} // namespace zdraw
