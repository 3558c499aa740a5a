/*
 * Keeps the process-wide callbacks and texts, and wraps each callback in a helper that copes with
 * its absence. Work passed to RunOnWorker or RunOnMainThread is boxed in an Operation, handed to
 * the program, and comes back through wyse_qb_runOperation to be run and deleted. The text table
 * has its own mutex.
 */
#include "EngineGlobals.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace wyse {

namespace {

std::mutex textMutex;

std::map<std::string, std::string> &texts()
{
    // The table is filled on first use. Callers hold textMutex while they use the returned
    // reference.
    static std::map<std::string, std::string> map = {
        {"MsgQBUnsupportSyntax", "Query Builder does not support this syntax"},
        {"MsgQBUnsupportMultiStatement", "Query Builder does not support multi-statement"},
        {"MsgQBUnsupportStatementType", "Query Builder only supports select-statement"},
        {"MsgQBOffsetNeedsNewerServer",
         "This SQL Server cannot skip rows: OFFSET came with SQL Server 2012, and an older server can only number "
         "the rows of a statement without DISTINCT whose columns each have a name of their own and that is "
         "not ordered by a column's position. The statement is left as it is."},
        {"Subquery", "Subquery"},
        {"Expression", "Expression"},
        {"MainQuery", "Main Query"},
    };
    return map;
}

} // namespace

GlobalCallbacks &Callbacks()
{
    static GlobalCallbacks callbacks;
    return callbacks;
}

bool FormatIdentifierThroughProgram(const std::string &name, std::int32_t databaseType,
                                    std::int32_t databaseVersion, std::string &formatted)
{
    const TQBFormatIdentifierCallback format = Callbacks().formatIdentifier;
    if (!format)
        return false;
    const char *result = nullptr;
    format(name.c_str(), databaseType, databaseVersion, &result);
    // An empty answer counts as no answer, and the caller's string is left untouched whenever this
    // returns false.
    if (!result || !*result)
        return false;
    formatted = result; // copied before anything else can call the program
    return true;
}

std::string LocalizedText(const std::string &key)
{
    std::lock_guard lock(textMutex);
    const auto it = texts().find(key);
    // An unknown key is returned as its own text. The result is copied under the lock, so a later
    // SetLocalizedText cannot change it.
    return it == texts().end() ? key : it->second;
}

void SetLocalizedText(const std::string &key, const std::string &text)
{
    std::lock_guard lock(textMutex);
    texts()[key] = text;
}

void ShowError(const std::string &message)
{
    if (Callbacks().showError)
        Callbacks().showError(nullptr, message.c_str());
}

void RunOnWorker(std::function<void()> work)
{
    if (!Callbacks().threadOperation) {
        work();
        return;
    }
    // Ownership passes to the callback as a raw pointer; wyse_qb_runOperation deletes it after the
    // run.
    Callbacks().threadOperation(new Operation{std::move(work)});
}

void RunOnMainThread(std::function<void()> work)
{
    // Without the callback the work finishes before this returns, so callers cannot rely on it
    // being deferred.
    if (!Callbacks().mainThreadOperation) {
        work();
        return;
    }
    Callbacks().mainThreadOperation(new Operation{std::move(work)});
}

bool InvokeFunction(void *functionObject, void *argument)
{
    if (!functionObject || !Callbacks().invokeFunction)
        return false;
    // Any non-zero answer is true; false can also mean that nothing was called.
    return Callbacks().invokeFunction(functionObject, argument) != 0;
}

void InvokeProcedure(void *procedureObject, bool argument)
{
    if (procedureObject && Callbacks().invokeProcedure)
        Callbacks().invokeProcedure(procedureObject, argument ? 1 : 0);
}

char *NewString(const std::string &text)
{
    // The extra byte holds the terminator, so "abc" takes four bytes. The result is null when the
    // allocation fails.
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace wyse
