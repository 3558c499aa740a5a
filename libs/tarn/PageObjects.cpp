/*
 * Stores what a page object stands for as a one-member JSON payload, reads it back, and gives
 * chart objects their chart's name. A chart is written as its identifier, not its handle, so
 * reading one goes from the object to its page and on to that page's workspace. The naming walk
 * uses the same reading to learn which chart each object shows.
 */
#include "PageObjects.h"

#include "Dashboard.h"
#include "Workspace.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarnimpl {

namespace {

// For example, member "text" with value "Hi" gives {"text":"Hi"}; QJsonDocument does the escaping,
// so quotes and line breaks in the value survive.
QByteArray payloadOf(const char *member, const QString &value)
{
    QJsonObject object;
    object.insert(QLatin1String(member), value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray chartPayload(const Workspace &workspace, void *chart)
{
    const std::string identifier = workspace.chartIdentifier(chart);
    // Without an identifier the result is an empty array, not a payload with an empty "chartId".
    return identifier.empty() ? QByteArray() : payloadOf("chartId", QString::fromStdString(identifier));
}

QByteArray textPayload(const QString &text) { return payloadOf("text", text); }

QByteArray imagePayload(const QString &path) { return payloadOf("image", path); }

ObjectPayload readPayload(void *object)
{
    ObjectPayload result;
    char *raw = nullptr;
    if (!zdraw_api_objectObtainPayload(object, &raw) || !raw)
        return result;
    // QByteArray copies the characters, so the library's string can be freed before the parsing
    // and on every later return.
    const QByteArray bytes(raw);
    zdraw_freeString(raw);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return result;
    const QJsonObject json = document.object();
    if (json.value(QLatin1String("chartId")).isString()) {
        // Named by identifier, found through the workspace of the object's
        // page: a text that names no chart of it (pasted from elsewhere, a
        // chart since deleted) names none.
        if (const PageDiagram *page = pageOfDrawing(zdraw_api_objectObtainPage(object)))
            result.chart =
                page->dashboard().workspace.chartWithIdentifier(json.value(QLatin1String("chartId")).toString().toStdString());
    }
    // An empty string still sets the optional, which keeps an empty text apart from an object that
    // has no text.
    if (json.value(QLatin1String("text")).isString())
        result.text = json.value(QLatin1String("text")).toString();
    if (json.value(QLatin1String("image")).isString())
        result.image = json.value(QLatin1String("image")).toString();
    return result;
}

std::int32_t topLevelCount(void *page) { return zdraw_obtainObjectListCount(page, nullptr); }

void *topLevelObject(void *page, std::int32_t index) { return zdraw_obtainObjectListObject(page, nullptr, index); }

namespace {

// Takes over the string: the caller must not use or free it afterwards. Null reads as an empty
// name.
QString takeText(char *text)
{
    const QString taken = text ? QString::fromUtf8(text) : QString();
    zdraw_freeString(text);
    return taken;
}

// Groups nest no deeper than this on a page anyone made.
constexpr int MaxGroupDepth = 64;

struct Renamed {
    void *chart;
    QString oldName;
};

// Walks depth first, with a null parent standing for the page's top level. Anything that is not a
// chart is treated as a possible group and searched; depth 0 to 64 is visited, deeper levels are
// skipped.
void nameChartObjectsUnder(const Workspace &workspace, void *page, void *parent, const Renamed &renamed, int depth)
{
    if (depth > MaxGroupDepth)
        return;
    for (std::int32_t i = 0; i < zdraw_obtainObjectListCount(page, parent); ++i) {
        void *object = zdraw_obtainObjectListObject(page, parent, i);
        if (!object)
            continue;
        if (zdraw_objectObtainObjectType(object) != ZDrawKindChart) {
            nameChartObjectsUnder(workspace, page, object, renamed, depth + 1);
            continue;
        }
        char *name = nullptr;
        char *shown = nullptr;
        zdraw_objectObtainName(object, &name);
        zdraw_objectObtainDisplayName(object, &shown);
        const QString made = takeText(name);
        const QString current = takeText(shown);
        void *chart = readPayload(object).chart;
        // The library shows the name it made up while there is no other.
        const bool ownName = made != current;
        // Say a chart called "Sales" is renamed: its objects showing "Sales" follow, one the user
        // called "Q1" stays. The null check on renamed.chart keeps objects whose chart was not
        // found from matching when no rename is given.
        if (ownName && !(renamed.chart && chart == renamed.chart && current == renamed.oldName))
            continue;
        const std::string chartName = workspace.chartName(chart);
        if (!chartName.empty())
            zdraw_objectSetDisplayName(page, object, chartName.c_str());
    }
}

} // namespace

// The new name is not passed but read from the workspace, so a rename must have reached it before
// this call.
void nameChartObjects(const Workspace &workspace, void *page, void *renamedChart, const QString &oldName)
{
    nameChartObjectsUnder(workspace, page, nullptr, Renamed{renamedChart, oldName}, 0);
}

QRectF objectBounds(void *object)
{
    ZDrawRect r{};
    return zdraw_api_objectObtainBounds(object, &r) ? QRectF(r.x, r.y, r.width, r.height) : QRectF();
}

} // namespace tarnimpl
