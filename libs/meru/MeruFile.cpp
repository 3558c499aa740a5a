/*
 * Turns property stores into text and back, without touching the disk. Both directions go through
 * one pair of helpers, whose layouts must be changed together. Nothing in the text names a
 * diagram: its place in the array is the only tie, so the caller has to keep the same order when
 * saving and loading. A store's marked values are not written.
 */
#include "MeruFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace meruimpl {

namespace {

// A single value becomes [kind, bytes]: kind 2 with the bytes "Hi" is [2, "SGk="]. Base64 is
// needed because the bytes need not be valid text.
QJsonObject storeToJson(const PropertyStore &store)
{
    QJsonObject singles;
    for (const auto &[name, value] : store.singles)
        singles.insert(QString::fromStdString(name),
                       QJsonArray{value.kind, QString::fromLatin1(QByteArray::fromStdString(value.bytes).toBase64())});
    QJsonObject vectors;
    for (const auto &[name, vector] : store.vectors) {
        // The kind goes first, so an empty vector survives as an array of one element.
        QJsonArray items{vector.first};
        for (const std::string &item : vector.second)
            items.append(QString::fromLatin1(QByteArray::fromStdString(item).toBase64()));
        vectors.insert(QString::fromStdString(name), items);
    }
    return QJsonObject{{QStringLiteral("singles"), singles}, {QStringLiteral("vectors"), vectors}};
}

// Missing or mistyped parts do not fail: an absent kind reads as 0 and absent bytes as empty.
PropertyStore storeFromJson(const QJsonObject &json)
{
    PropertyStore store;
    const QJsonObject singles = json.value(QStringLiteral("singles")).toObject();
    for (auto it = singles.begin(); it != singles.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        store.singles[it.key().toStdString()] = {
            pair.at(0).toInt(), QByteArray::fromBase64(pair.at(1).toString().toLatin1()).toStdString()};
    }
    const QJsonObject vectors = json.value(QStringLiteral("vectors")).toObject();
    for (auto it = vectors.begin(); it != vectors.end(); ++it) {
        const QJsonArray items = it.value().toArray();
        auto &vector = store.vectors[it.key().toStdString()];
        vector.first = items.at(0).toInt();
        for (qsizetype i = 1; i < items.size(); ++i)
            vector.second.push_back(QByteArray::fromBase64(items.at(i).toString().toLatin1()).toStdString());
    }
    return store;
}

} // namespace

QByteArray contextFileText(const PropertyStore &context, const std::vector<const PropertyStore *> &diagrams)
{
    QJsonArray stores;
    for (const PropertyStore *diagram : diagrams)
        stores.append(storeToJson(*diagram));
    const QJsonObject document{{QStringLiteral("context"), storeToJson(context)},
                               {QStringLiteral("diagrams"), stores}};
    return QJsonDocument(document).toJson();
}

bool readContextFile(const QByteArray &text, std::size_t diagramCount, PropertyStore &context,
                     std::vector<PropertyStore> &diagrams)
{
    if (text.size() > MaximumContextFileBytes)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return false;
    context = storeFromJson(document.object().value(QStringLiteral("context")).toObject());
    diagrams.clear();
    const QJsonArray stores = document.object().value(QStringLiteral("diagrams")).toArray();
    // A file with two stores read for five diagrams gives two, so the caller must go by the size
    // of diagrams.
    for (qsizetype i = 0; i < stores.size() && diagrams.size() < diagramCount; ++i)
        diagrams.push_back(storeFromJson(stores.at(i).toObject()));
    return true;
}

} // namespace meruimpl
