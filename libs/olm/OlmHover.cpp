/*
 * Keeps its own copy of what a parse found and answers what lies at a text position. Taking a
 * parse result replaces the earlier issues and identifiers; the lookups then scan those lists by
 * range. For callers that need plain C records, the matches are copied into one heap block whose
 * pointers all stay inside it, apart from the path references. Such a record outlives later
 * changes to the facts and must be handed back to be freed.
 */
#include "OlmHover.h"

#include "KorStatementParser.h"

#include <cstring>
#include <deque>

namespace olm {

namespace {

// A std::string must not be built from a null pointer, so null becomes an empty text.
const char *textOf(const char *text) { return text ? text : ""; }

bool covers(std::int64_t start, std::int64_t length, std::int64_t position)
{
    // The end is exclusive: start 5 with length 3 covers 5, 6 and 7. An empty range still matches
    // at its own start.
    return length > 0 ? position >= start && position < start + length : position == start;
}

// One hovered-info record with everything its pointers reach; the record is
// its first member, so the record's address is the block's.
struct RecordBlock {
    TEEHoveredInfo info{};
    std::vector<TEEInfoVariant> variants;
    // Deques, because adding to their end does not move the elements, and the records point at
    // them and their texts. The variants may sit in a vector, as their address is taken once the
    // last is added.
    std::deque<TEEIssue> issues;
    std::deque<HoverFacts::IdentifierView> identifiers;
    std::deque<HoverFacts::Identifier> copies;
    std::deque<std::string> texts;
};

// The view borrows the identifier's strings and references, so the identifier must outlive it and
// stay unchanged. The arrays are filled before their addresses are taken, since growing could move
// them.
void fill(HoverFacts::IdentifierView &view, const HoverFacts::Identifier &identifier)
{
    for (std::size_t i = 0; i < identifier.pathNames.size(); ++i) {
        view.names.push_back(identifier.pathNames[i].c_str());
        view.types.push_back(identifier.pathTypes[i].c_str());
    }
    view.record = {identifier.start,
                   identifier.length,
                   identifier.name.c_str(),
                   identifier.type.c_str(),
                   identifier.comment.c_str(),
                   std::int64_t(view.names.size()),
                   view.names.data(),
                   view.types.data(),
                   identifier.pathRefs.data()};
}

} // namespace

void HoverFacts::take(const void *parseResult)
{
    // Cleared before any check, so a null or unrecognised result leaves no facts of the previous
    // text behind.
    clear();
    std::uint32_t tag = 0;
    if (!parseResult)
        return;
    // The tag is read before the type is known, so a non-null result must have at least these
    // bytes readable.
    std::memcpy(&tag, parseResult, sizeof tag);
    if (tag != KorParseFactsTag)
        return;
    const auto *facts = static_cast<const KorParseFacts *>(parseResult);
    for (std::int64_t i = 0; i < facts->issueCount && facts->issues; ++i) {
        const KorParseIssue &issue = facts->issues[i];
        m_issues.push_back({issue.level, issue.start, issue.length, issue.statementStart, issue.statementLength,
                            textOf(issue.message)});
    }
    for (std::int64_t i = 0; i < facts->identifierCount && facts->identifiers; ++i) {
        const KorParseIdentifier &source = facts->identifiers[i];
        Identifier identifier{source.start, source.length, textOf(source.name), textOf(source.type),
                              textOf(source.comment), {}, {}, {}};
        // The three lists grow together, with a filler for a missing array, so one index fits all
        // of them.
        for (std::int64_t k = 0; k < source.pathCount; ++k) {
            identifier.pathNames.emplace_back(textOf(source.pathNames ? source.pathNames[k] : nullptr));
            identifier.pathTypes.emplace_back(textOf(source.pathTypes ? source.pathTypes[k] : nullptr));
            identifier.pathRefs.push_back(source.pathRefs ? source.pathRefs[k] : nullptr);
        }
        m_identifiers.push_back(std::move(identifier));
    }
}

void HoverFacts::clear()
{
    m_issues.clear();
    m_identifiers.clear();
}

// The pointers lead into the stored list and hold until the facts are next taken or cleared.
std::vector<const HoverFacts::Issue *> HoverFacts::issuesAt(std::int64_t position) const
{
    std::vector<const Issue *> found;
    for (const Issue &issue : m_issues)
        if (covers(issue.start, issue.length, position))
            found.push_back(&issue);
    return found;
}

// Where identifiers overlap, the first in the parser's order is returned.
const HoverFacts::Identifier *HoverFacts::identifierAt(std::int64_t position) const
{
    for (const Identifier &identifier : m_identifiers)
        if (covers(identifier.start, identifier.length, position))
            return &identifier;
    return nullptr;
}

// Returns a record even when nothing is found or the position is negative; it then has no
// variants. Issues come first, followed by at most one identifier.
TEEHoveredInfo *HoverFacts::recordAt(std::int64_t position) const
{
    auto block = std::make_unique<RecordBlock>();
    if (position >= 0) {
        for (const Issue *issue : issuesAt(position)) {
            const std::string &message = block->texts.emplace_back(issue->message);
            TEEIssue &record = block->issues.emplace_back(TEEIssue{issue->level, issue->start, issue->length,
                                                                   issue->statementStart, issue->statementLength,
                                                                   message.c_str()});
            block->variants.push_back({eevtIssue, &record, nullptr});
        }
        if (const Identifier *identifier = identifierAt(position)) {
            // Copied into the block first, so the view points at strings the block owns.
            const Identifier &copy = block->copies.emplace_back(*identifier);
            IdentifierView &view = block->identifiers.emplace_back();
            fill(view, copy);
            block->variants.push_back({eevtIdentifier, nullptr, &view.record});
        }
    }
    block->info = {position, std::int64_t(block->variants.size()), block->variants.data()};
    // Ownership passes to the caller, who gives the record back through release.
    return &block.release()->info;
}

// The cast back works because info is the block's first member; moving it would free a wrong
// address. Null is accepted, as deleting null does nothing.
void HoverFacts::release(void *record) { delete reinterpret_cast<RecordBlock *>(record); }

// Unlike recordAt this copies no strings, so the view is good just as long as the identifier it
// was made from.
std::unique_ptr<HoverFacts::IdentifierView> HoverFacts::viewOf(const Identifier &identifier)
{
    auto view = std::make_unique<IdentifierView>();
    fill(*view, identifier);
    return view;
}

} // namespace olm
