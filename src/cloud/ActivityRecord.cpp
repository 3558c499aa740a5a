/*
 * Turns a JSON page of activity items into sentences with link markup. ParseActivityPage splits
 * the page, ChooseActivityTemplate finds an item's sentence by template ID, and FillActivityEntry
 * puts the item's tags into the bracketed placeholders, collecting a hint and an action JSON per
 * link. Fields are read as text through textOf, which throws TNotAValue for an object or array;
 * the public functions that use it catch this and answer with an empty template, -1, or false and
 * an error.
 */
#include "ActivityRecord.h"

#include "Localization.h"
#include "ZelmoraRoutines_ServerTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

using namespace libkorInterface;

namespace {

const QString CRLF = QStringLiteral("\r\n");

struct TNotAValue {};

// Absent and null read as empty; an object or an array is no value.
QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::Object:
    case QJsonValue::Array:
        throw TNotAValue();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers are printed as integers because the default format keeps six significant
        // digits: 1700000000123 would become 1.7e+12, which integerOf cannot parse. The limit
        // keeps the cast within qint64, whose maximum is about 9.22e18.
        if (std::floor(number) == number && std::fabs(number) < 9.2e18)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

// A number sent as a string counts too: "12" gives 12. Absent, null, empty, boolean and fractional
// values give the fallback, while an object or array still throws.
qint64 integerOf(const QJsonObject &object, const QString &key, qint64 fallback)
{
    bool ok = false;
    const qint64 number = textOf(object, key).toLongLong(&ok);
    return ok ? number : fallback;
}

QString rightsName(qint64 rights)
{
    switch (rights) {
    case 1: return Localization::rsActivityCanView;
    case 2: return Localization::rsActivityCanEdit;
    case 3: return Localization::rsActivityCanManageEdit;
    default: return QString();
    }
}

QString connectionKindText(qint64 connType)
{
    switch (connType) {
    case ccMYSQL: return Localization::rsActivityMySQLConnection;
    case ccPGSQL: return Localization::rsActivityPostgreSQLConnection;
    case ccORA: return Localization::rsActivityOracleConnection;
    case ccSQLITE: return Localization::rsActivitySQLiteConnection;
    case ccMSSQL: return Localization::rsActivitySQLServerConnection;
    case ccMARIADB: return Localization::rsActivityMariaDBConnection;
    case ccMONGODB: return Localization::rsActivityMongoDBConnection;
    case ccREDIS: return Localization::rsActivityRedisConnection;
    case ccDAMENG: return Localization::rsActivityDamengConnection;
    default: return QString();
    }
}

QString modelLevelText(qint64 level)
{
    switch (level) {
    case 0: return Localization::rsActivityModelWorkspace;
    case 1: return Localization::rsActivityConceptualModel;
    case 2: return Localization::rsActivityLogicalModel;
    case 3: return Localization::rsActivityPhysicalModel;
    default: return QString();
    }
}

// What the hint of an object link says after its display text.
QString hintExtension(const QJsonObject &action, qint64 connType)
{
    // Each key adds a slash and its text, so cn "Main" and sn "Daily" give /Main/Daily; an absent
    // key still leaves its slash.
    const auto path = [&action](std::initializer_list<const char *> keys) {
        QString result;
        for (const char *key : keys)
            result += QLatin1Char('/') + textOf(action, QLatin1String(key));
        return result;
    };
    // When true, the paths of cases 6 and 8 get the extra dn step. The connection type comes from
    // the item, not from the action.
    const bool withDatabase = ConnTypeHasSchemas(TCCConnType(connType));
    switch (integerOf(action, QStringLiteral("action_type"), 0)) {
    case 1: return CRLF + CRLF + Localization::rsRecoverBIWorkspace;
    case 2: {
        const QString kind = connectionKindText(connType);
        return kind.isEmpty() ? QString() : CRLF + CRLF + kind;
    }
    case 3: return CRLF + CRLF + Localization::rsConnEdConnectionProfile + CRLF + path({"cn"});
    case 4: {
        // An action without model_level counts as 3, the physical model; an unlisted level such as
        // 9 adds nothing to the hint.
        const QString level = modelLevelText(integerOf(action, QStringLiteral("model_level"), 3));
        return level.isEmpty() ? QString() : CRLF + CRLF + level;
    }
    case 5: return CRLF + CRLF + Localization::rsAggregationPipeline + CRLF + path({"cn", "sn"});
    case 6:
        return CRLF + CRLF + Localization::rsQuery + CRLF +
               (withDatabase ? path({"cn", "dn", "sn"}) : path({"cn", "sn"}));
    case 7: return CRLF + CRLF + Localization::rsActivitySnippet;
    case 8:
        return CRLF + CRLF + Localization::rsTableProfile + CRLF +
               (withDatabase ? path({"cn", "dn", "sn", "r1"}) : path({"cn", "sn", "r1"}));
    default: return QString();
    }
}

bool isTag(const QJsonObject &tag)
{
    return tag.contains(QLatin1String("t")) && tag.contains(QLatin1String("tn")) && tag.contains(QLatin1String("v"));
}

} // namespace

// Works through the source one character at a time, so the ampersand of an entity just written is
// not escaped again.
QString EscapeActivityMarkup(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            result += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            result += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            result += QStringLiteral("&gt;");
        else
            result += c;
    }
    return result;
}

// The first entry with the item's ID wins. No ID, an ID that is an object or array, and an ID
// without a template all give an empty string, which FillActivityEntry turns into an empty entry.
QString ChooseActivityTemplate(const QJsonObject &item, const QList<STCloudActivityTemplate> &templates)
{
    QString id;
    try {
        id = textOf(item, QStringLiteral("ti"));
    } catch (const TNotAValue &) {
        return QString();
    }
    if (id.isEmpty())
        return QString();
    for (const STCloudActivityTemplate &entry : templates)
        if (entry.templateID == id)
            return entry.templateContent;
    return QString();
}

qint64 ActivityOldestTimestamp(const QJsonObject &item)
{
    try {
        return integerOf(item, QStringLiteral("oldest_timestamp"), -1);
    } catch (const TNotAValue &) {
        return -1;
    }
}

bool ParseActivityPage(const QString &json, QList<QJsonObject> &items)
{
    // Cleared first, so a page that is not an array leaves no earlier items behind. An empty array
    // is a success without items.
    items.clear();
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return false;
    for (const QJsonValue &value : document.array())
        items.append(value.toObject()); // an empty item is skipped for lack of a template
    return true;
}

bool FillActivityEntry(const QJsonObject &item, const QString &templateContent, TActivityEntry &entry, QString &error)
{
    // Reset here and again before each return of false, so a failure never leaves a half-filled
    // entry.
    entry = TActivityEntry();
    if (templateContent.isEmpty())
        return true;
    const QJsonValue tags = item.value(QLatin1String("tg"));
    if (!tags.isArray())
        return true; // nothing to fill: an empty panel
    try {
        const qint64 connType = integerOf(item, QStringLiteral("conn_type"), 0);
        QString sentence = templateContent;
        // The lazy match ends at the nearest closing bracket: "[u] shared [o]" gives u and o,
        // where a greedy one would take it all as one name.
        static const QRegularExpression placeholder(QStringLiteral("\\[.+?\\]"));
        // Names keep template order and repeats. A name that occurs twice is processed twice and
        // adds its links twice, so the hints and actions follow the order of the links in the
        // sentence.
        QStringList names;
        for (auto it = placeholder.globalMatch(templateContent); it.hasNext();) {
            const QString match = it.next().captured(0);
            names.append(match.mid(1, match.size() - 2));
        }
        for (const QString &name : names) {
            QString replacement;
            int users = 0;
            for (const QJsonValue &tagValue : tags.toArray()) {
                if (!tagValue.isObject())
                    break;
                const QJsonObject tag = tagValue.toObject();
                if (!isTag(tag) || textOf(tag, QStringLiteral("tn")) != name)
                    continue;
                const QString value = textOf(tag, QStringLiteral("v"));
                QString display = EscapeActivityMarkup(value);
                if (name == QLatin1String("u") && textOf(tag, QStringLiteral("t")) == QLatin1String("ui")) {
                    ++users;
                    const QString first = textOf(tag, QStringLiteral("first_name"));
                    const QString last = textOf(tag, QStringLiteral("last_name"));
                    const QString id = textOf(tag, QStringLiteral("user_id"));
                    QString hint;
                    // The display falls back from the full name to the user ID to the first 8
                    // characters of the value. Ann Lee with ID al gets the hint "Ann Lee (al)";
                    // without an ID it ends in "(N/A)".
                    if (!first.isEmpty() || !last.isEmpty()) {
                        display = QStringLiteral("<a><b>") + EscapeActivityMarkup(first + QLatin1Char(' ') + last) +
                                  QStringLiteral("</b></a>");
                        hint = first + QLatin1Char(' ') + last + QStringLiteral(" (") +
                               (id.isEmpty() ? QStringLiteral("N/A") : id) + QLatin1Char(')');
                    } else if (!id.isEmpty()) {
                        display = QStringLiteral("<a><b>") + EscapeActivityMarkup(id) + QStringLiteral("</b></a>");
                        hint = id;
                    } else {
                        display = QStringLiteral("<a><b>") + EscapeActivityMarkup(value.left(8)) +
                                  QStringLiteral("</b></a>");
                        hint = value;
                    }
                    // The avatar is kept for a placeholder's sole user; a second user clears it
                    // again.
                    if (users == 1) {
                        entry.avatarHint = hint;
                        entry.avatarUserUUID = value;
                    } else {
                        entry.avatarHint.clear();
                        entry.avatarUserUUID.clear();
                    }
                    // A user link has no action, yet an empty JSON is stored so that actionJsons
                    // and actionHints keep matching indexes.
                    entry.actionJsons.append(QString());
                    entry.actionHints.append(hint);
                } else if (name == QLatin1String("r")) {
                    display = rightsName(integerOf(tag, QStringLiteral("rights"), 0));
                } else if (name != QLatin1String("u")) {
                    // A tag becomes a link only with an action object; otherwise it stays escaped
                    // text and adds to neither list.
                    const QJsonValue action = tag.value(QLatin1String("ap"));
                    if (action.isObject()) {
                        const QJsonObject actionObject = action.toObject();
                        entry.actionHints.append(value + hintExtension(actionObject, connType));
                        entry.actionJsons.append(
                            QString::fromUtf8(QJsonDocument(actionObject).toJson(QJsonDocument::Compact)));
                        display = QStringLiteral("<a>") + display + QStringLiteral("</a>");
                    }
                }
                // Several tags are joined, as in "Ann, Bob". When no tag matches, the replacement
                // stays empty and the marker vanishes from the sentence.
                replacement = replacement.isEmpty() ? display : replacement + QStringLiteral(", ") + display;
            }
            const QString marker = QLatin1Char('[') + name + QLatin1Char(']');
            const qsizetype at = sentence.indexOf(marker);
            if (at >= 0)
                sentence.replace(at, marker.size(), replacement);
        }
        bool ok = false;
        // The time is in milliseconds and may be a number or a string. A missing or non-integer
        // one fails the whole item, although its sentence is already built.
        const qint64 milliseconds = textOf(item, QStringLiteral("ts")).toLongLong(&ok);
        if (!ok) {
            error = QStringLiteral("\"ts\" is not an integer");
            entry = TActivityEntry();
            return false;
        }
        // Floor, also for moments before 1970; 64-bit so that 2038 is no end.
        entry.unixSeconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
        entry.sentence = sentence;
        return true;
    } catch (const TNotAValue &) {
        error = Localization::rsActivityNotAValue;
        entry = TActivityEntry();
        return false;
    }
}
