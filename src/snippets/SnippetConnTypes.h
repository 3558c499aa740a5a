// The database types a snippet can be written for, and the one rule of
// which snippets fit an editor: the snippet editor window offers exactly the
// types that the snippet panel lists and hands to auto-complete.
#pragma once

#include "EEMemo.h"
#include "KorInterface.h"

#include <QList>
#include <QString>

struct TSnippetConnTypeRow {
    // The combo's text; "General" is shown localized.
    QString Caption;
    libkorInterface::TCCConnType ConnType;
    TEECodeLanguage Language;
    // The type's preset picture in the 32x32 collection; the user picture
    // has the same name followed by "_User".
    QString Picture;
};

// The rows in the order the database-type combo lists them.
const QList<TSnippetConnTypeRow> &SnippetConnTypeRows();
// The row of a snippet type; nil for a type the list lacks.
const TSnippetConnTypeRow *SnippetConnTypeRowOf(libkorInterface::TCCConnType ConnType);

// The 32x32 picture of a snippet of this type: the preset picture for a
// preset, else the user picture; a type the list lacks shows as General.
QString SnippetPictureName(libkorInterface::TCCConnType ConnType, bool Preset);
// The cloud status mark drawn over a snippet's picture: only a user snippet
// kept in a cloud has one; empty otherwise.
QString SnippetCloudOverlayName(bool IsCloudObject, bool Preset, libkorInterface::TCMCloudSyncStatus Status);

// Whether a snippet of SnippetType fits an editor of EditorType: MongoDB and
// Redis editors take only their own snippets; any other editor takes
// General snippets and its own, and a MySQL editor also MariaDB ones.
bool SnippetConnTypeFits(libkorInterface::TCCConnType EditorType, libkorInterface::TCCConnType SnippetType);

// The four labels of preset snippets are stored in English and shown
// localized; any other label is shown as stored.
QString SnippetLabelShown(const QString &Stored);
// The stored form of a label as the user typed or picked it.
QString SnippetLabelStored(const QString &Shown);
