#include "SnippetConnTypes.h"

#include "Localization.h"

#include <array>

using namespace libkorInterface;

const QList<TSnippetConnTypeRow> &SnippetConnTypeRows()
{
    static const QList<TSnippetConnTypeRow> rows = {
        {Localization::rsSnipGeneral, ccUnknown, CodeMYSQL},  {QStringLiteral("MySQL"), ccMYSQL, CodeMYSQL},
        {QStringLiteral("PostgreSQL"), ccPGSQL, CodePGSQL},   {QStringLiteral("SQL Server"), ccMSSQL, CodeMSSQL},
        {QStringLiteral("Oracle"), ccORA, CodeORA},           {QStringLiteral("SQLite"), ccSQLITE, CodeSQLITE},
        {QStringLiteral("MariaDB"), ccMARIADB, CodeMARIADB},  {QStringLiteral("MongoDB"), ccMONGODB, CodeMONGODB},
        {QStringLiteral("Redis"), ccREDIS, CodeREDIS},        {QStringLiteral("Snowflake"), ccSNOWFLAKE, CodeSNOWFLAKE},
        {QStringLiteral("Dameng"), ccDAMENG, CodeDAMENG},
    };
    return rows;
}

const TSnippetConnTypeRow *SnippetConnTypeRowOf(TCCConnType ConnType)
{
    for (const TSnippetConnTypeRow &row : SnippetConnTypeRows())
        if (row.ConnType == ConnType)
            return &row;
    return nullptr;
}

bool SnippetConnTypeFits(TCCConnType EditorType, TCCConnType SnippetType)
{
    if (EditorType == ccMONGODB || EditorType == ccREDIS)
        return SnippetType == EditorType;
    if (SnippetType == ccUnknown || SnippetType == EditorType)
        return true;
    return EditorType == ccMYSQL && SnippetType == ccMARIADB;
}

namespace {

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
    for (const PresetLabel &label : presetLabels())
        if (Shown == *label.shown)
            return QString::fromLatin1(label.stored);
    return Shown;
}
