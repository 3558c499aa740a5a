// The column settings of the object the viewer shows, kept for the user so
// that hidden columns, widths and order come back when the same object is
// opened again. They live under the options key, one value per object in
// "DataViewerColumns", named by the object's connection, database, schema
// and name; the value is a JSON array of {name, visible, width, index}. A
// stored value is read once, when the object's rows are first shown; a
// value that is too large or not such an array is ignored.
#include "DataEditFrame.h"

#include "CMBase.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zplatform;

namespace {

const QString ColumnsKey = QStringLiteral("DataViewerColumns");
// Far above any real column list; a larger value is not ours.
constexpr qsizetype MaxStoredBytes = 1 << 20;
constexpr qsizetype MaxStoredColumns = 4096;

QString columnsKeyPath() { return QLatin1String(OptionsKeyPath) + QLatin1Char('\\') + ColumnsKey; }

} // namespace

QString TDataEditFrame::ColumnsSettingsName() const
{
    // The cached names: reading them needs no access bracket.
    if (!CMBase || CMBase->FName_Cache.isEmpty())
        return {};
    QStringList parts;
    if (CMBase->FCCHandle)
        for (void *handle : {CMBase->CCServer(), CMBase->CCCatalog(), CMBase->CCSchema()})
            parts << GetCMBaseNameByHandle(handle);
    parts << CMBase->FName_Cache;
    return parts.join(QLatin1Char('/'));
}

void TDataEditFrame::SaveColumnsSettings()
{
    const QString name = ColumnsSettingsName();
    if (name.isEmpty() || !FCCDatasetForDisplay || FCCDatasetForDisplay != rootDataset())
        return;
    SaveColProps(NGrid, &FColProps);
    QJsonArray columns;
    for (int i = 0; i < FColProps.Count(); ++i) {
        const TColProp *prop = FColProps.Prop(i);
        columns.append(QJsonObject{{QStringLiteral("name"), FColProps.Name(i)},
                                   {QStringLiteral("visible"), prop->Visible},
                                   {QStringLiteral("width"), prop->Width},
                                   {QStringLiteral("index"), prop->ColIndex}});
    }
    SettingsKey key;
    if (key.open(SettingsRoot::CurrentUser, columnsKeyPath(), true))
        key.writeString(name, QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact)));
}

bool TDataEditFrame::LoadColumnsSettings()
{
    const QString name = ColumnsSettingsName();
    if (name.isEmpty())
        return false;
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, columnsKeyPath()))
        return false;
    const std::optional<QString> text = key.readString(name);
    if (!text || text->size() > MaxStoredBytes)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray() || document.array().size() > MaxStoredColumns)
        return false;
    TColPropList loaded;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject column = value.toObject();
        const QString field = column.value(QStringLiteral("name")).toString();
        if (field.isEmpty())
            continue;
        auto prop = std::make_unique<TColProp>();
        prop->Visible = column.value(QStringLiteral("visible")).toBool(true);
        prop->Width = column.value(QStringLiteral("width")).toInt(DefaultColumnWidth());
        prop->ColIndex = column.value(QStringLiteral("index")).toInt(-1);
        loaded.Add(field, std::move(prop));
    }
    if (loaded.Count() == 0)
        return false;
    FColProps.Clear();
    for (int i = 0; i < loaded.Count(); ++i) {
        auto prop = std::make_unique<TColProp>(*loaded.Prop(i));
        FColProps.Add(loaded.Name(i), std::move(prop));
    }
    return true;
}
