/*
 * Maps a snippet's database type to its caption, editor language and pictures, and translates the
 * preset labels between their stored and shown forms. The type table is built once and serves the
 * row lookup and, through it, the picture lookup. The fit rule does not consult the table but
 * compares the types directly. The two label functions walk one shared list in opposite directions
 * and pass unknown labels through unchanged.
 */
#include "SnippetConnTypes.h"

#include "Localization.h"

#include <array>

using namespace libkorInterface;

const QList<TSnippetConnTypeRow> &SnippetConnTypeRows()
{
    // General has to stay first, since SnippetPictureName falls back to the first row. The
    // captions are copied when the list is first built.
    static const QList<TSnippetConnTypeRow> rows = {
        {Localization::rsSnipGeneral, ccUnknown, CodeMYSQL, QStringLiteral("OV_32_Snippet_General")},
        {QStringLiteral("MySQL"), ccMYSQL, CodeMYSQL, QStringLiteral("OV_32_Snippet_MySQL")},
        {QStringLiteral("PostgreSQL"), ccPGSQL, CodePGSQL, QStringLiteral("OV_32_Snippet_PostgreSQL")},
        {QStringLiteral("SQL Server"), ccMSSQL, CodeMSSQL, QStringLiteral("OV_32_Snippet_SQLServer")},
        {QStringLiteral("Oracle"), ccORA, CodeORA, QStringLiteral("OV_32_Snippet_Oracle")},
        {QStringLiteral("SQLite"), ccSQLITE, CodeSQLITE, QStringLiteral("OV_32_Snippet_SQLite")},
        {QStringLiteral("MariaDB"), ccMARIADB, CodeMARIADB, QStringLiteral("OV_32_Snippet_MariaDB")},
        {QStringLiteral("MongoDB"), ccMONGODB, CodeMONGODB, QStringLiteral("OV_32_Snippet_MongoDB")},
        {QStringLiteral("Redis"), ccREDIS, CodeREDIS, QStringLiteral("OV_32_Snippet_Redis")},
        {QStringLiteral("Snowflake"), ccSNOWFLAKE, CodeSNOWFLAKE, QStringLiteral("OV_32_Snippet_Snowflake")},
        {QStringLiteral("Dameng"), ccDAMENG, CodeDAMENG, QStringLiteral("OV_32_Snippet_Dameng")},
    };
    return rows;
}

// The pointer leads into the static list, so it stays valid and must not be deleted.
const TSnippetConnTypeRow *SnippetConnTypeRowOf(TCCConnType ConnType)
{
    for (const TSnippetConnTypeRow &row : SnippetConnTypeRows())
        if (row.ConnType == ConnType)
            return &row;
    return nullptr;
}

// A user snippet of ccREDIS gives "OV_32_Snippet_Redis_User"; a preset of ccODBC, which has no
// row, gives "OV_32_Snippet_General".
QString SnippetPictureName(TCCConnType ConnType, bool Preset)
{
    const TSnippetConnTypeRow *row = SnippetConnTypeRowOf(ConnType);
    const QString &preset = (row ? row : &SnippetConnTypeRows().first())->Picture;
    return Preset ? preset : preset + QStringLiteral("_User");
}

QString SnippetCloudOverlayName(bool IsCloudObject, bool Preset, TCMCloudSyncStatus Status)
{
    if (!IsCloudObject || Preset)
        return {};
    switch (Status) {
    case CloudSyncStatusReady:
    case CloudSyncStatusOutdated: return QStringLiteral("OV_32_Snippet_Ready");
    case CloudSyncStatusPending: return QStringLiteral("OV_32_Snippet_Pending");
    case CloudSyncStatusConflict: return QStringLiteral("OV_32_Snippet_Conflict");
    }
    return {};
}

bool SnippetConnTypeFits(TCCConnType EditorType, TCCConnType SnippetType)
{
    // Has to come first, because the next test would let General snippets into these two editors.
    if (EditorType == ccMONGODB || EditorType == ccREDIS)
        return SnippetType == EditorType;
    if (SnippetType == ccUnknown || SnippetType == EditorType)
        return true;
    // This works one way: a MariaDB editor refuses MySQL snippets.
    return EditorType == ccMYSQL && SnippetType == ccMARIADB;
}

namespace {

// The shown text is pointed at, not copied, so each lookup reads the current string.
struct PresetLabel {
    const char *stored;
    const QString *shown;
};

const std::array<PresetLabel, 4> &presetLabels()
{
    static const std::array<PresetLabel, 4> labels = {{{"General", &Localization::rsSnipGeneral},
                                                       {"Comment", &Localization::rsSnipComment},
                                                       {"Collection Method", &Localization::rsSnipCollectionMethod},
                                                       {"Flow Control", &Localization::rsSnipFlowControl}}};
    return labels;
}

} // namespace

QString SnippetLabelShown(const QString &Stored)
{
    for (const PresetLabel &label : presetLabels())
        if (Stored == QLatin1String(label.stored))
            return *label.shown;
    return Stored;
}

QString SnippetLabelStored(const QString &Shown)
{
    // A typed label that equals a localized preset text is stored as the English one.
    for (const PresetLabel &label : presetLabels())
        if (Shown == *label.shown)
            return QString::fromLatin1(label.stored);
    return Shown;
}
