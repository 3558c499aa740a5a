#include "QueryNodeEditorMemo.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "PasswordPrompt.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libolm.h"

#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

using namespace libkorInterface;

namespace {

// Editor messages of the completion list.
constexpr std::uint32_t SciAutoCShow = 2100;
constexpr std::uint32_t SciAutoCCancel = 2101;
constexpr std::uint32_t SciAutoCActive = 2102;
constexpr std::uint32_t SciAutoCSetSeparator = 2106;
constexpr std::uint32_t SciAutoCSetIgnoreCase = 2115;
constexpr std::uint32_t SciAutoCSetOrder = 2661;
constexpr std::uint64_t SciOrderPerformSort = 1;
// The list separator: a character no identifier holds.
constexpr char ListSeparator = '\n';
constexpr int AutomaticPrefixLength = 2;

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

void collectIdentifier(void *userCallbackInfo, qint32, const char *name, const char *)
{
    if (name && *name)
        static_cast<QStringList *>(userCallbackInfo)->append(QString::fromUtf8(name));
}

} // namespace

TQueryNodeEditorMemo::TQueryNodeEditorMemo() : TEEMemo(bsNone) {}

// The editor's language numbers.
std::int32_t EditorLanguageOfConnType(TCCConnType connType)
{
    switch (connType) {
    case ccMYSQL: return 1;
    case ccPGSQL: return 2;
    case ccORA: return 3;
    case ccSQLITE: return 4;
    case ccMSSQL: return 5;
    case ccMARIADB: return 6;
    case ccMONGODB: return 7;
    case ccREDIS: return 8;
    case ccSNOWFLAKE: return 9;
    case ccDAMENG: return 10;
    default: return 0;
    }
}

void TQueryNodeEditorMemo::SetLanguageWithConnType(TCCConnType connType)
{
    FConnType = connType;
    HandleNeeded();
    if (olm::eeSetLanguage && EEHandle())
        olm::eeSetLanguage(EEHandle(), EditorLanguageOfConnType(connType));
}

void TQueryNodeEditorMemo::AddAutoCompleteKeywords(qint32 listId, const QStringList &keywords)
{
    FKeywordLists.insert(listId, keywords);
}

void TQueryNodeEditorMemo::ClearIdentifiers()
{
    ++FFetchGeneration; // a fetch still running is dropped
    FIdentifiers.clear();
}

void TQueryNodeEditorMemo::SetIdentifiers(const QStringList &identifiers)
{
    FIdentifiers = identifiers;
}

void TQueryNodeEditorMemo::FetchIdentifiers_Async(void *holder, quint32 formID)
{
    if (!holder || !CoreFacade || !ThreadCenter || !ZelmoraOptions.UseCodeCompletion)
        return;
    const quint32 generation = ++FFetchGeneration;
    const bool fetchSystemObjects = ZelmoraOptions.IdCacheFetchSystemObjects;
    const bool autoUpdate = ZelmoraOptions.AutoUpdateCodeCompletionInfo;
    QPointer<TQueryNodeEditorMemo> memo(this);
    ThreadCenter->StartThread([memo, holder, formID, generation, fetchSystemObjects, autoUpdate] {
        if (!IsFormAlive(formID) || !CoreFacade)
            return;
        void *fetchHolder = CoreFacade->idCacheObtainFetchHolder(holder, false);
        void *scope = fetchHolder ? fetchHolder : holder;
        if (fetchHolder && autoUpdate && CoreFacade->idCacheObtainLastUpdateTime(fetchHolder) == -1 &&
            !CoreFacade->idCacheHolderHasTooManyIdentifiers(fetchHolder)) {
            void *server = kor::objectGetServer ? kor::objectGetServer(fetchHolder) : nullptr;
            if (CoreFacade->beginUseConnection(server, true, AskPasswordCallback)) {
                // The cache keeps the names of the objects loaded below the
                // holder: its tables and views, and their fields.
                if (CoreObjectFetcher) {
                    CoreObjectFetcher->fetchTablesComplete(fetchHolder, FetchScopeAtContainer);
                    CoreObjectFetcher->fetchViewsComplete(fetchHolder, FetchScopeAtContainer);
                    CoreObjectFetcher->fetchTableFieldsComplete(fetchHolder, FetchScopeUnderContainer);
                }
                CoreFacade->idCacheFetchCacheObjectIdentifiers(fetchHolder, fetchSystemObjects);
            }
            CoreFacade->endUseConnection(server);
        }
        QStringList names;
        CoreFacade->idCacheObtainIdentifiers(scope, 0, &collectIdentifier, &names);
        ThreadCenter->Queue([memo, formID, generation, names] {
            if (IsFormAlive(formID) && memo && memo->FFetchGeneration == generation)
                memo->SetIdentifiers(names);
        });
    });
}

QStringList TQueryNodeEditorMemo::CompletionCandidates(const QString &prefix) const
{
    QStringList words;
    if (prefix.isEmpty())
        return words;
    QSet<QString> seen;
    const auto take = [&](const QStringList &list) {
        for (const QString &word : list) {
            if (word.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(word)) {
                seen.insert(word);
                words.append(word);
            }
        }
    };
    take(FIdentifiers);
    for (const QStringList &list : FKeywordLists)
        take(list);
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return words;
}

QString TQueryNodeEditorMemo::CurrentWordPrefix()
{
    const qint64 caret = GetCurrentPosition();
    const qint64 lineStart = GetLineStartPos(GetLineOfPos(caret));
    if (caret <= lineStart)
        return {};
    QByteArray buffer(caret - lineStart + 1, '\0');
    GetTextInRange(buffer.data(), lineStart, caret - lineStart);
    buffer.truncate(caret - lineStart);
    const QString line = QString::fromUtf8(buffer);
    qsizetype start = line.size();
    while (start > 0 && isIdentifierChar(line.at(start - 1)))
        --start;
    return line.mid(start);
}

bool TQueryNodeEditorMemo::ShowCompletion()
{
    const QString prefix = CurrentWordPrefix();
    const QStringList words = CompletionCandidates(prefix);
    void *scintilla = ScintillaHandle();
    if (!olm::eeSendMessage || !scintilla)
        return false;
    if (words.isEmpty() || (words.size() == 1 && words.front() == prefix)) {
        olm::eeSendMessage(scintilla, SciAutoCCancel, 0, 0);
        return false;
    }
    QByteArray list = words.join(QLatin1Char(ListSeparator)).toUtf8();
    olm::eeSendMessage(scintilla, SciAutoCSetSeparator, std::uint64_t(ListSeparator), 0);
    olm::eeSendMessage(scintilla, SciAutoCSetIgnoreCase, 1, 0);
    olm::eeSendMessage(scintilla, SciAutoCSetOrder, SciOrderPerformSort, 0);
    olm::eeSendMessage(scintilla, SciAutoCShow, std::uint64_t(prefix.toUtf8().size()),
                       std::int64_t(reinterpret_cast<std::intptr_t>(list.constData())));
    return IsCompletionShown();
}

bool TQueryNodeEditorMemo::IsCompletionShown()
{
    void *scintilla = ScintillaHandle();
    return olm::eeSendMessage && scintilla && olm::eeSendMessage(scintilla, SciAutoCActive, 0, 0) != 0;
}

bool TQueryNodeEditorMemo::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EditingWindow() && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            ShowCompletion();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && isIdentifierChar(text.front()) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // After the editor has taken the character in.
            QPointer<TQueryNodeEditorMemo> memo(this);
            QTimer::singleShot(0, this, [memo] {
                if (memo && !memo->IsCompletionShown() &&
                    memo->CurrentWordPrefix().size() >= AutomaticPrefixLength)
                    memo->ShowCompletion();
            });
        }
    }
    return TEEMemo::eventFilter(Watched, Event);
}
