// The window layouts of the dialogs a workspace window opens (their bounds
// and the widths of their grids' columns), kept for as long as that window
// is open: a dialog opened again in the same workspace comes back as the
// user left it.
#pragma once

#include <QHash>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

class TChartsFormSessionInfoSaveLoadManager {
public:
    void SaveRect(const QString &FormName, const QRect &Bounds);
    std::optional<QRect> ObtainRect(const QString &FormName) const;
    // Gives Form the size kept for FormName; false when none is kept.
    bool LoadRect(const QString &FormName, QWidget *Form) const;
    void SaveGridColumnWidth(const QString &FormName, const QString &ColumnName, int Width);
    std::optional<int> ObtainGridColumnWidth(const QString &FormName, const QString &ColumnName) const;

private:
    QHash<QString, QRect> FRects;
    QHash<QString, int> FColumnWidths;
};
