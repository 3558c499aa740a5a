// The code pages this machine can convert, with the names users know them
// by, for the lists that let a user choose one.
#pragma once

#include <QList>
#include <QString>

struct TCodePageEntry {
    qint32 codePage = 0;
    QString name;
};

// In code-page order; the two Unicode entries (UTF-8 and UTF-16) only when
// AWithUnicode is set.
QList<TCodePageEntry> InstalledCodePages(bool AWithUnicode);
