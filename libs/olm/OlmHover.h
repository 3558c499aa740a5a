// Hover help of an editor: the flaws and the catalogue's names that the
// program's last parse result gave (copied, so the result may go), and the
// hovered-info records made of them for a position of the text. Main
// thread.
#pragma once

#include "OlmAbi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct KorParseFacts;

namespace olm {

class HoverFacts
{
public:
    struct Issue {
        std::int32_t level = 0;
        std::int64_t start = 0, length = 0, statementStart = 0, statementLength = 0;
        std::string message;
    };
    struct Identifier {
        std::int64_t start = 0, length = 0;
        std::string name, type, comment;
        std::vector<std::string> pathNames, pathTypes;
        std::vector<void *> pathRefs;
    };

    // Takes the facts of a parse result; anything that does not carry the
    // core library's tag (or nil) leaves none.
    void take(const void *parseResult);
    void clear();

    // Whether a flaw or name covers the position (a flaw of no length, the
    // position it stands at).
    std::vector<const Issue *> issuesAt(std::int64_t position) const;
    const Identifier *identifierAt(std::int64_t position) const;

    // A record of what covers the position, to be released with release();
    // its count is 0 when nothing does.
    TEEHoveredInfo *recordAt(std::int64_t position) const;
    static void release(void *record);

    // A record view of one name, valid as long as the name.
    struct IdentifierView {
        TEEIdentifier record{};
        std::vector<const char *> names, types;
    };
    static std::unique_ptr<IdentifierView> viewOf(const Identifier &identifier);

private:
    std::vector<Issue> m_issues;
    std::vector<Identifier> m_identifiers;
};

} // namespace olm
