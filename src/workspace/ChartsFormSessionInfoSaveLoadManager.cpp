#include "ChartsFormSessionInfoSaveLoadManager.h"

#include <QWidget>

void TChartsFormSessionInfoSaveLoadManager::SaveRect(const QString &FormName, const QRect &Bounds)
{
    if (Bounds.isValid())
        FRects.insert(FormName, Bounds);
}

std::optional<QRect> TChartsFormSessionInfoSaveLoadManager::ObtainRect(const QString &FormName) const
{
    const auto found = FRects.constFind(FormName);
    return found == FRects.cend() ? std::nullopt : std::optional<QRect>(*found);
}

bool TChartsFormSessionInfoSaveLoadManager::LoadRect(const QString &FormName, QWidget *Form) const
{
    const std::optional<QRect> bounds = ObtainRect(FormName);
    if (!bounds || !Form)
        return false;
    // The size comes back; the dialog is placed over its owner as always.
    Form->resize(bounds->size().expandedTo(Form->minimumSize()));
    return true;
}

void TChartsFormSessionInfoSaveLoadManager::SaveGridColumnWidth(const QString &FormName, const QString &ColumnName,
                                                                int Width)
{
    if (Width > 0)
        FColumnWidths.insert(FormName + QLatin1Char('/') + ColumnName, Width);
}

std::optional<int> TChartsFormSessionInfoSaveLoadManager::ObtainGridColumnWidth(const QString &FormName,
                                                                               const QString &ColumnName) const
{
    const auto found = FColumnWidths.constFind(FormName + QLatin1Char('/') + ColumnName);
    return found == FColumnWidths.cend() ? std::nullopt : std::optional<int>(*found);
}
