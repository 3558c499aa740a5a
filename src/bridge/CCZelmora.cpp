/*
 * Defines the global facade pointer and carries the context set-up and loading into the core
 * library. FCCHandle goes along as it stands, so it must be set before either call. Two free
 * routines serve calls in the other direction: one encrypts for the side libraries, one receives
 * list items.
 */
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "StringListTarget.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QCoreApplication>

TCCZelmora *CoreFacade = nullptr;

namespace {

// The options hand the in-house libraries the proxy password encrypted by
// the facade, whenever there is one: whatever can set the facade links this
// unit, and so this set-up.
QByteArray encryptForSideLibraries(const QByteArray &plain)
{
    return CoreFacade ? CoreFacade->encryptStr(plain) : QByteArray();
}

// Runs during static initialisation for the comma's left side; CoreFacade is still nil then, so
// the hook tests it at each call.
[[maybe_unused]] const bool sideLibrariesEncryptHere = (SetSideLibraryEncryptHook(encryptForSideLibraries), true);

} // namespace

void CCStringListAddCallback(void *list, const char *text, void *object)
{
    if (!list)
        return;
    ccmarshal::deliverListItem(list, [&] {
        // The cast is right only if list was a StringListTarget pointer when it became void.
        static_cast<StringListTarget *>(list)->AddObject(ccmarshal::fromUtf8(text), object);
    });
}

TCCZelmora::TCCZelmora() = default;

TCCZelmora::~TCCZelmora() = default;

QStringList TCCZelmora::commandLineParameters()
{
    QStringList parameters = QCoreApplication::arguments();
    // The first argument is the program path: app, -uri, x becomes -uri, x. removeFirst needs a
    // non-empty list.
    if (!parameters.isEmpty())
        parameters.removeFirst();
    return parameters;
}

bool TCCZelmora::setupContext(bool isBackgroundCommand, bool isFirstInstance)
{
    return setupContextWithParameters(isBackgroundCommand, isFirstInstance, commandLineParameters());
}

bool TCCZelmora::setupContextWithParameters(bool isBackgroundCommand, bool isFirstInstance,
                                            const QStringList &parameters)
{
    return ccmarshal::callBool(kor::contextSetup, FCCHandle, isBackgroundCommand, isFirstInstance,
                               ccmarshal::StringVectorIn(parameters));
}

void TCCZelmora::fetchContext(bool isBackgroundCommand)
{
    ccmarshal::call(kor::contextFetch, FCCHandle, isBackgroundCommand);
}
