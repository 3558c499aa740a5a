// What a context keeps for the program's editors and long-running work: its
// running operations, its splitters and parser caches (each handed out as a
// handle: its address) and its identifier cache. Made on the first ask for a
// live context and gone with the context.
#pragma once

#include "IdentifierCache.h"
#include "Operations.h"
#include "SqlStatements.h"

#include <map>
#include <memory>
#include <mutex>

namespace korlib {

class OperationServices {
public:
    // The services of a live context; nullptr for anything else.
    static std::shared_ptr<OperationServices> of(const void *context);
    // Lets go of the services of a context that is going away.
    static void destroyAllOf(const void *context);

    OperationRegistry &operations() { return m_operations; }
    IdentifierCache &identifiers() { return m_identifiers; }

    // A handle for the splitter or parser cache, kept until it is removed.
    void *add(std::shared_ptr<SqlScript> splitter);
    void *add(std::shared_ptr<ParserCache> parser);
    // The splitter or parser cache behind a handle of this context, or
    // nullptr. What is returned stays usable while held, even if removed.
    std::shared_ptr<SqlScript> splitter(const void *handle) const;
    std::shared_ptr<ParserCache> parser(const void *handle) const;
    void removeSplitter(const void *handle);
    void removeParser(const void *handle);

private:
    OperationRegistry m_operations;
    IdentifierCache m_identifiers;

    mutable std::mutex m_handlesLock;
    std::map<const void *, std::shared_ptr<SqlScript>> m_splitters;
    std::map<const void *, std::shared_ptr<ParserCache>> m_parsers;
};

} // namespace korlib
