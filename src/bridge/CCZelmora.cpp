#include "CCZelmora.h"

#include "CCMarshal.h"
#include "StringListTarget.h"
#include "libkor.h"

#include <QCoreApplication>

TCCZelmora *CoreFacade = nullptr;

void CCStringListAddCallback(void *list, const char *text, void *object)
{
    if (!list)
        return;
    ccmarshal::deliverListItem(list, [&] {
        static_cast<StringListTarget *>(list)->AddObject(ccmarshal::fromUtf8(text), object);
    });
}

TCCZelmora::TCCZelmora() = default;

TCCZelmora::~TCCZelmora() = default;

QStringList TCCZelmora::commandLineParameters()
{
    QStringList parameters = QCoreApplication::arguments();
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
