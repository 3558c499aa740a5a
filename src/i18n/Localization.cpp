#include "Localization.h"
#include "UITextsMore.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QStringView>

#include <iterator>

// The entries are defined before the table, so that the table is released
// first when the program ends.
namespace Localization {
#define UI_TEXT(id, english) QString id = QStringLiteral(english);
#define UI_TEXT_KEYED(id, english, key) QString id = QStringLiteral(english);
#define UI_TEXT_UNREGISTERED(id, english) QString id = QStringLiteral(english);
#include "UITexts.inc"
#include "UITextsMore.inc"
#include "ImportWizardTexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
} // namespace Localization

namespace {

struct Registration {
    const char16_t *key; // nil for an entry that is not registered
    const QString *entry;
    const char *name;
};

// Every entry in catalogue order, with its identifier and, when it is
// registered, its key. The key of a plain entry is its English text as
// written in the catalogue, not the entry's current value. Kept as data and walked by loops: code written out
// once per entry (thousands of inlined hash insertions) takes the optimiser
// minutes.
const Registration Registrations[] = {
#define UI_TEXT(id, english) {u"" english, &Localization::id, #id},
#define UI_TEXT_KEYED(id, english, key) {u"" key, &Localization::id, #id},
#define UI_TEXT_UNREGISTERED(id, english) {nullptr, &Localization::id, #id},
#include "UITexts.inc"
#include "UITextsMore.inc"
#include "ImportWizardTexts.inc"
#undef UI_TEXT
#undef UI_TEXT_KEYED
#undef UI_TEXT_UNREGISTERED
};

TTranslationTable translationTable;

Q_LOGGING_CATEGORY(lcUITexts, "zelmora.i18n")

// Every entry by its identifier.
const QHash<QString, const QString *> &entriesByName()
{
    static const QHash<QString, const QString *> entries = [] {
        QHash<QString, const QString *> byName;
        byName.reserve(std::size(Registrations));
        for (const Registration &registration : Registrations)
            byName.insert(QString::fromLatin1(registration.name), registration.entry);
        return byName;
    }();
    return entries;
}

} // namespace

QString UIText(const QString &id)
{
    if (const QString *entry = entriesByName().value(id))
        return *entry;
    // A missing name is reported once, however often a window asks for it.
    static QMutex reportedLock;
    static QSet<QString> reported;
    bool first = false;
    {
        QMutexLocker locker(&reportedLock);
        if (!reported.contains(id)) {
            reported.insert(id);
            first = true;
        }
    }
    if (first)
        qCWarning(lcUITexts).noquote() << "The user-interface text" << id << "is not in the catalogue; its name is shown.";
    return id;
}

QString WithCount(const QString &text, qint64 number)
{
    return QString(text).replace(QStringLiteral("%d"), QString::number(number));
}

QString FormatUIText(const QString &text, const QStringList &values)
{
    QString result;
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        result.append(QStringView(text).mid(from, at - from)).append(value);
        from = at + 2;
    }
    return result.append(QStringView(text).mid(from));
}

void RegisterUITexts(TTranslationTable &table)
{
    for (const Registration &registration : Registrations)
        if (registration.key)
            table.add(QStringView(registration.key).toString(), *registration.entry);
}

const TTranslationTable &TranslationTable() { return translationTable; }

void BuildTranslationTable() { RegisterUITexts(translationTable); }

QString TranslateText(const QString &text) { return translationTable.translate(text); }
