#include "Localization.h"

#include <QStringView>

// The entries are defined before the table, so that the table is released
// first when the program ends.
namespace Localization {
#define UI_TEXT(id, english) QString id = QStringLiteral(english);
#define UI_TEXT_KEYED(id, english, key) QString id = QStringLiteral(english);
#include "UITexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
} // namespace Localization

namespace {

struct Registration {
    const char16_t *key;
    const QString *entry;
};

// The registered entries in catalogue order. The key of a plain entry is its
// English text as written in the catalogue, not the entry's current value.
const Registration Registrations[] = {
#define UI_TEXT(id, english) {u"" english, &Localization::id},
#define UI_TEXT_KEYED(id, english, key) {u"" key, &Localization::id},
#include "UITexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
};

TTranslationTable translationTable;

} // namespace

void RegisterUITexts(TTranslationTable &table)
{
    for (const Registration &registration : Registrations)
        table.add(QStringView(registration.key).toString(), *registration.entry);
}

const TTranslationTable &TranslationTable() { return translationTable; }

void BuildTranslationTable() { RegisterUITexts(translationTable); }

QString TranslateText(const QString &text) { return translationTable.translate(text); }
