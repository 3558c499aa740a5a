// The product's name and version, as the program shows and reports them.
#pragma once

#include <QString>

// The application title, and the end of the workspace window's caption.
inline const QString ProductTitle = QStringLiteral("Zelmora BI");
inline const QString ProductLineName = QStringLiteral("BI");

constexpr int ProductVersionMajor = 3;
constexpr int ProductVersionMinor = 0;
constexpr int ProductVersionRelease = 8;

// "3.0.8"
inline QString ProductVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(ProductVersionMajor).arg(ProductVersionMinor).arg(ProductVersionRelease);
}
