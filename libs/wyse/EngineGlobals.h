// What the engine keeps for the whole process: the program's seven
// callbacks, the user-visible texts, and the operations it hands to threads.
#pragma once

#include "WyseAbi.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wyse {

struct GlobalCallbacks {
    TQBThreadOperationCallback threadOperation = nullptr;
    TQBMainThreadOperationCallback mainThreadOperation = nullptr;
    TQBFormatIdentifierCallback formatIdentifier = nullptr;
    TQBIsDarkThemeCallback isDarkTheme = nullptr;
    TQBShowErrorCallback showError = nullptr;
    TQBInvokeFunctionCallback invokeFunction = nullptr;
    TQBInvokeProcedureCallback invokeProcedure = nullptr;
};

GlobalCallbacks &Callbacks();

// The formatted identifier, copied at once; false when the program gave no
// rule or no text.
bool FormatIdentifierThroughProgram(const std::string &name, std::int32_t databaseType,
                                    std::int32_t databaseVersion, std::string &formatted);

// A user-visible text by key; the English text until the program sets one.
std::string LocalizedText(const std::string &key);
void SetLocalizedText(const std::string &key, const std::string &text);

// Shows the message through the program; nothing without the callback.
void ShowError(const std::string &message);

// One unit of work the engine hands to the program's thread callbacks. Runs
// once, through qb_runOperation, and frees itself.
struct Operation {
    std::function<void()> work;
};

// Runs work on a worker thread through the program, or at once when no
// callback is registered.
void RunOnWorker(std::function<void()> work);
// Runs work later on the main thread through the program, or at once.
void RunOnMainThread(std::function<void()> work);

// The program's function and procedure objects.
bool InvokeFunction(void *functionObject, void *argument);
void InvokeProcedure(void *procedureObject, bool argument);

// A copy of the text the caller frees with qb_freeString.
char *NewString(const std::string &text);

// A text the program handed over, owned; a missing one reads as empty.
inline std::string OwnedText(const char *value) { return value ? std::string(value) : std::string(); }

} // namespace wyse
