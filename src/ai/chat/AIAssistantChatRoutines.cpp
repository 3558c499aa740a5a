/*
 * Answers small questions for the chat out of two constant tables, one list of identifiers and the
 * visible AI configurations. Provider pictures are found by index and code labels by a linear
 * search, and a value outside the tables gives a fallback instead of an error. A panel registers
 * itself for an identifier and takes it out again, and the test in between is a plain search of
 * the list. The memo's size builds on its line count, so both follow the same idea of a line.
 */
#include "AIAssistantChatRoutines.h"

#include "CMOptions.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHash>
#include <QList>
#include <QPlainTextEdit>

using namespace libkorInterface;

namespace {

// Unregistering does not turn the counter back, so late work that carries a closed panel's
// identifier cannot meet a newer panel under the same number, short of 32 bits running over.
quint32 SessionPanelIDCounter = 0;
QList<quint32> SessionPanelIDList;

struct TProviderPictures {
    const char *Small;
    const char *Large;
};

// In the order of TCMAIAssistantProvider.
constexpr TProviderPictures ProviderPictures[] = {
    {"OV_UNKNOWN_CIRCLE", "AI_PROFILE_UNKNOWN_32"},
    {"AI_PROFILE_CHATGPT", "AI_PROFILE_CHATGPT_32"},
    {"AI_PROFILE_GEMINI", "AI_PROFILE_GEMINI_32"},
    {"AI_PROFILE_DEEPSEEK", "AI_PROFILE_DEEPSEEK_32"},
    {"AI_PROFILE_OLLAMA", "AI_PROFILE_OLLAMA_32"},
    {"AI_PROFILE_GROK", "AI_PROFILE_GROK_32"},
    {"AI_PROFILE_CLAUDE", "AI_PROFILE_CLAUDE_32"},
    {"AI_PROFILE_QWEN", "AI_PROFILE_QWEN_32"},
    {"AI_PROFILE_DOUBAO", "AI_PROFILE_DOUBAO_32"},
    {"AI_PROFILE_KIMI", "AI_PROFILE_KIMI_32"},
    {"AI_PROFILE_OPENAI_COMPATIBLE", "AI_PROFILE_OPENAI_COMPATIBLE_32"},
    {"AI_PROFILE_LM_STUDIO", "AI_PROFILE_LM_STUDIO_32"},
};

const TProviderPictures &PicturesOf(qint32 AProvider)
{
    // The count comes from the table itself, so a new row widens the range by itself. With the
    // twelve rows here 11 is the last valid index, and -1 or 12 falls back to row 0.
    constexpr qint32 count = qint32(std::size(ProviderPictures));
    return ProviderPictures[AProvider >= 0 && AProvider < count ? AProvider : 0];
}

struct TCodeLabel {
    const char *Label;
    TEECodeLanguage Language;
    TCCConnType ConnType;
};

// Labels must stand here in lower case, because the search lowers the asked label and not these.
// Rows with ccUnknown name a language that belongs to no database.
constexpr TCodeLabel CodeLabels[] = {
    {"sql", CodeMYSQL, ccMYSQL},          {"mysql", CodeMYSQL, ccMYSQL},
    {"pgsql", CodePGSQL, ccPGSQL},        {"postgre", CodePGSQL, ccPGSQL},
    {"postgresql", CodePGSQL, ccPGSQL},   {"ora", CodeORA, ccORA},
    {"oracle", CodeORA, ccORA},           {"sqlite", CodeSQLITE, ccSQLITE},
    {"mssql", CodeMSSQL, ccMSSQL},        {"sqlserver", CodeMSSQL, ccMSSQL},
    {"mariadb", CodeMARIADB, ccMARIADB},  {"mongodb", CodeMONGODB, ccMONGODB},
    {"redis", CodeREDIS, ccREDIS},        {"garnet", CodeREDIS, ccREDIS},
    {"snowflake", CodeSNOWFLAKE, ccSNOWFLAKE}, {"dm", CodeDAMENG, ccDAMENG},
    {"dameng", CodeDAMENG, ccDAMENG},     {"css", CodeCSS, ccUnknown},
    {"html", CodeHTML, ccUnknown},        {"xml", CodeXML, ccUnknown},
    {"json", CodeJSON, ccUnknown},        {"java", CodeJAVA, ccUnknown},
    {"concat", CodeCONCAT, ccUnknown},
};

// The result points into the constant table, so it stays valid and nobody frees it. The label must
// match as a whole: spaces around it are not trimmed and give nullptr.
const TCodeLabel *FindCodeLabel(const QString &ALabel)
{
    const QString label = ALabel.toLower();
    for (const TCodeLabel &entry : CodeLabels) {
        if (label == QLatin1String(entry.Label))
            return &entry;
    }
    return nullptr;
}

} // namespace

QString ObtainAIAssistantRegistryKey()
{
    return QString::fromLatin1(OptionsKeyPath) + u'\\' + QString::fromLatin1(AIAssistantKeyName);
}

quint32 RegisterSessionPanelID()
{
    ++SessionPanelIDCounter;
    SessionPanelIDList << SessionPanelIDCounter;
    return SessionPanelIDCounter;
}

// An identifier stands in the list once, so one removal is enough, and removing an absent one does
// nothing.
void UnregisterSessionPanelID(quint32 AID) { SessionPanelIDList.removeOne(AID); }

bool IsSessionPanelIDRegistered(quint32 AID) { return SessionPanelIDList.contains(AID); }

QString ObtainAIProviderIconName(qint32 AProvider) { return QString::fromLatin1(PicturesOf(AProvider).Small); }

QString ObtainAIProviderLargeIconName(qint32 AProvider) { return QString::fromLatin1(PicturesOf(AProvider).Large); }

TCMAIAssistantProvider ObtainSessionConfigProvider(void *AConfigHandle)
{
    // Without this test a configuration whose own handle is still null would match a null argument
    // and lend its provider.
    if (!AConfigHandle)
        return AIAssistantProviderUnknown;
    for (const TCMAIAssistantConfig *config : std::as_const(VisibleAIAssistantConfigs)) {
        if (config && config->FCCHandle == AConfigHandle)
            return config->FProvider_Cache;
    }
    return AIAssistantProviderUnknown;
}

bool AIAssistantSupportsConnType(TCCConnType AConnType) { return AConnType != ccMONGODB && AConnType != ccREDIS; }

TEECodeLanguage ObtainCodeLanguage(const QString &ALabel)
{
    const TCodeLabel *entry = FindCodeLabel(ALabel);
    return entry ? entry->Language : CodeNone;
}

// ccUnknown has two meanings: the label is not in the table, or it is a language without a
// database, such as "json". ObtainCodeLanguage tells the two apart.
TCCConnType ObtainCodeConnType(const QString &ALabel)
{
    const TCodeLabel *entry = FindCodeLabel(ALabel);
    return entry ? entry->ConnType : ccUnknown;
}

quint32 ColorToGPColor(TColor AColor)
{
    const TColor rgb = ColorToRGB(AColor);
    // The low byte moves up to bits 16 to 23 and the third byte moves down, while green stays in
    // place: 0x00112233 becomes 0xFF332211.
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Counts line breaks in the text, not rows on the screen, so a long wrapped line is one line. "a",
// break, "b", break gives 3; an empty memo gives 0, not 1.
int ObtainMemoLineCount(const QPlainTextEdit *AMemo)
{
    if (!AMemo)
        return 0;
    const QString text = AMemo->toPlainText();
    if (text.isEmpty())
        return 0;
    // A final line break leaves an empty last line, which the block count
    // already holds.
    return int(text.count(u'\n')) + 1;
}

QRect CalcMemoContentRect(const QPlainTextEdit *AMemo, int AMinLines, int AMaxLines)
{
    if (!AMemo)
        return {};
    // The upper bound is applied last and wins if the two cross. With bounds 2 and 5, an empty
    // memo gets 2 lines and one of 9 lines gets 5.
    int lines = ObtainMemoLineCount(AMemo);
    if (AMinLines > 0)
        lines = qMax(lines, AMinLines);
    if (AMaxLines > 0)
        lines = qMin(lines, AMaxLines);
    const QFontMetrics metrics(AMemo->font());
    int width = 0;
    const QString text = AMemo->toPlainText();
    if (!text.isEmpty()) {
        for (const QString &line : text.split(u'\n'))
            width = qMax(width, metrics.horizontalAdvance(line));
    }
    // Just the top-left of this area goes into the result. The width is that of the text and may
    // exceed the memo.
    const QRect area = AMemo->viewport() ? AMemo->viewport()->geometry() : AMemo->rect();
    return QRect(area.left(), area.top(), width, lines * metrics.height());
}

// AAttach and ACancel are set here for the caller, but both buttons are children of ADialog and
// are deleted with it. The equal stretches on both sides keep the pair centred.
void AddAttachDialogFoot(QDialog *ADialog, QVBoxLayout *ALayout, QPushButton *&AAttach, QPushButton *&ACancel)
{
    // The dark family's kinds, so that the dialogs go dark with the theme.
    ALayout->addWidget(new TLabel(QStringLiteral("* ") + Localization::rsAIChatResultsMayVary, ADialog));
    auto *buttons = new QHBoxLayout();
    AAttach = new TButton(Localization::rsAIChatAttach, ADialog);
    ACancel = new TButton(Localization::rsAIChatCancel, ADialog);
    buttons->addStretch(1);
    buttons->addWidget(AAttach);
    buttons->addWidget(ACancel);
    buttons->addStretch(1);
    ALayout->addLayout(buttons);
    QObject::connect(ACancel, &QPushButton::clicked, ADialog, &QDialog::reject);
}
