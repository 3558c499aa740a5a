// Command manager and recovery of unsaved work.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

namespace {

bool needsQuotes(const QString &item)
{
    for (const QChar c : item)
        if (c == u'"' || c == u' ' || c.unicode() < 32)
            return true;
    return false;
}

} // namespace

QString TCCZelmora::CommandManagerText(const QStringList &parameters)
{
    if (parameters.size() == 1 && parameters.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList items;
    items.reserve(parameters.size());
    for (const QString &item : parameters) {
        if (needsQuotes(item))
            items << QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                         QLatin1Char('"');
        else
            items << item;
    }
    return items.join(QLatin1Char(' '));
}

namespace {

QString commandText(const QStringList *argsList)
{
    return TCCZelmora::CommandManagerText(argsList ? *argsList : TCCZelmora::commandLineParameters());
}

} // namespace

bool TCCZelmora::commandManagerIsValidCommand(const QStringList *argsList)
{
    return ccmarshal::callBool(kor::commandManagerIsValidCommand, FCCHandle, ccmarshal::TextIn(commandText(argsList)));
}

bool TCCZelmora::commandManagerShouldRunJobInBackground(const QStringList *argsList)
{
    return ccmarshal::callBool(kor::commandManagerShouldRunJobInBackground, FCCHandle,
                               ccmarshal::TextIn(commandText(argsList)));
}

bool TCCZelmora::commandManagerShouldRunJobWithNewInstance(const QStringList *argsList)
{
    return ccmarshal::callBool(kor::commandManagerShouldRunJobWithNewInstance, FCCHandle,
                               ccmarshal::TextIn(commandText(argsList)));
}

bool TCCZelmora::commandManagerShouldRunJobInSetupContext(const QStringList *argsList)
{
    return ccmarshal::callBool(kor::commandManagerShouldRunJobInSetupContext, FCCHandle,
                               ccmarshal::TextIn(commandText(argsList)));
}

bool TCCZelmora::commandManagerExecuteCommand(const QStringList *argsList)
{
    return ccmarshal::callBool(kor::commandManagerExecuteCommand, FCCHandle, ccmarshal::TextIn(commandText(argsList)));
}

QString TCCZelmora::commandManagerGenerateCommand(qint32 kind, void *handle)
{
    return ccmarshal::guardedText(kor::commandManagerGenerateCommand, FCCHandle, kind, handle, ccmarshal::result);
}

bool TCCZelmora::requireRecover() { return ccmarshal::callBool(kor::requireRecover, FCCHandle); }

void TCCZelmora::RecoverFormPrepare(void *hCMFormService) { ccmarshal::call(kor::recoverFormPrepare, FCCHandle, hCMFormService); }

void TCCZelmora::RecoverFormCancel(void *hCMFormService) { ccmarshal::call(kor::recoverFormCancel, FCCHandle, hCMFormService); }

void TCCZelmora::RecoverFormRecover(void *hCMFormService) { ccmarshal::call(kor::recoverFormRecover, FCCHandle, hCMFormService); }
