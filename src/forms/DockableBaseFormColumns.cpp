// Stored grid column widths of the dockable form: per column below the
// object's key, in units free of the grid's zoom and the form's DPI.
#include "DockableBaseForm.h"

#include "DBGrid.h"
#include "ObjectRegistryKeyPath.h"
#include "SettingsStore.h"

#include <QCryptographicHash>

#include <cmath>

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

const QString WidthValue = QStringLiteral("Width");

// A name of plain characters is its own key; any other name (a separator,
// "." or "..", an empty name, other characters) becomes a hash that cannot
// climb out of the columns key. The two forms never meet: a plain name
// cannot start with "~".
QString columnKeyName(const QString &fieldName)
{
    bool plain = !fieldName.isEmpty() && fieldName != QLatin1String(".") && fieldName != QLatin1String("..");
    for (const QChar c : fieldName)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ') ||
                          c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('$'));
    if (plain)
        return fieldName;
    return QLatin1Char('~') +
           QString::fromLatin1(QCryptographicHash::hash(fieldName.toUtf8(), QCryptographicHash::Sha1).toHex());
}

int scaledDown(int width, double zoom, double scale)
{
    return int(std::floor(width / (zoom > 0 ? zoom : 1.0) / (scale > 0 ? scale : 1.0)));
}

} // namespace

QString TDockableBaseForm::GridColumnWidthKey(const QString &AKey, const QString &AFieldName)
{
    return AKey + QStringLiteral("\\Columns\\") + columnKeyName(AFieldName);
}

QString TDockableBaseForm::ObtainGridColumnKey(void *AObjectHandle) const
{
    if (FIsDesignFormUnderModel)
        return QStringLiteral("dummyColResizeKey");
    return AObjectHandle ? ObtainObjectRegistryKeyPath(AObjectHandle) : QString();
}

void TDockableBaseForm::LoadGridColumnWidths(const QString &AKey, TCustomDBGrid *AGrid,
                                             TGridColumnWidthDictionary &ADictionary, double AZoomRatio)
{
    if (!AGrid)
        return;
    const double scale = ScalingFactor();
    TGridColumnWidths recorded;
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (TColumn *column = AGrid->Column(i))
            recorded.insert(column->FieldName, scaledDown(AGrid->ColWidths(i + AGrid->IndicatorOffset()), 1.0, scale));
    // A grid opened again (a new result on the same grid) starts afresh.
    ADictionary.insert(AGrid, recorded);
    if (AKey.isEmpty())
        return;
    for (int i = 0; i < AGrid->ColumnCount(); ++i) {
        TColumn *column = AGrid->Column(i);
        if (!column)
            continue;
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, GridColumnWidthKey(AKey, column->FieldName)))
            continue;
        if (const std::optional<quint32> width = key.readDWord(WidthValue); width && *width > 0 && *width < 100000)
            AGrid->SetColWidths(i + AGrid->IndicatorOffset(), int(std::ceil(*width * AZoomRatio * scale)));
    }
}

void TDockableBaseForm::SaveGridColumnWidths(const QString &AKey, TCustomDBGrid *AGrid,
                                             const TGridColumnWidthDictionary &ADictionary, double AZoomRatio)
{
    if (!AGrid || AKey.isEmpty() || !ADictionary.contains(AGrid))
        return;
    const TGridColumnWidths &recorded = ADictionary.value(AGrid);
    if (recorded.isEmpty())
        return;
    const double scale = ScalingFactor();
    for (int i = 0; i < AGrid->ColumnCount(); ++i) {
        TColumn *column = AGrid->Column(i);
        if (!column || !recorded.contains(column->FieldName))
            break;
        const int before = scaledDown(recorded.value(column->FieldName), 1.0, 1.0);
        const int now = scaledDown(AGrid->ColWidths(i + AGrid->IndicatorOffset()), AZoomRatio, scale);
        if (before == now || !column->Visible)
            continue;
        SettingsKey key;
        if (key.open(SettingsRoot::CurrentUser, GridColumnWidthKey(AKey, column->FieldName), true))
            key.writeDWord(WidthValue, quint32(now));
    }
}
