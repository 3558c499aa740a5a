// Links carried out by the core library.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

bool TCCZelmora::handleURIForFeatures(const QString &URI, const QStringList *Features, void *UserInfo)
{
    const QString features = Features ? Features->join(QLatin1Char('\n')) : QString();
    return ccmarshal::callBool(kor::handleURIForFeatures, FCCHandle, ccmarshal::TextIn(URI),
                               ccmarshal::TextIn(features), UserInfo);
}

bool TCCZelmora::handleURI(const QString &URI, void *FilterFunc, const QString &ErrorCode, const QString &ErrorMessage,
                           void *UserInfo)
{
    return ccmarshal::callBool(kor::handleURI, FCCHandle, ccmarshal::TextIn(URI), FilterFunc,
                               ccmarshal::TextIn(ErrorCode), ccmarshal::TextIn(ErrorMessage), UserInfo);
}

QString TCCZelmora::generateURI(void *Info, const QString &ForAction, bool ShowHostInfo, bool ShowPassword,
                                const QString &Scheme)
{
    return ccmarshal::adoptText(ccmarshal::call(kor::generateURI, FCCHandle, Info, ccmarshal::TextIn(ForAction),
                                                ZBool(ShowHostInfo), ZBool(ShowPassword), ccmarshal::TextIn(Scheme)));
}

bool TCCZelmora::isSupportZelmoraURI(void *Info)
{
    return ccmarshal::callBool(kor::isSupportZelmoraURI, FCCHandle, Info);
}

void TCCZelmora::setHandleURIUIAction(KorHandleURIUIActionFn uiActionCallback)
{
    ccmarshal::call(kor::setHandleURIUIAction, FCCHandle, reinterpret_cast<void *>(uiActionCallback));
}

void TCCZelmora::obtainURIServerDisplayProperties(void *selectedServerRef, void *uriServerRef, void *icmProvideURIInfo,
                                                  StringListTarget &outKeys,
                                                  StringListTarget &outSelectedServerValues,
                                                  StringListTarget &outURIServerValues)
{
    using ccmarshal::OwnedVector;
    using ccmarshal::StringVectorKind;
    using ccmarshal::vectorText;
    // Freed when they go, also when a list's Add raises.
    const auto keys = OwnedVector<StringVectorKind>::created();
    const auto selectedValues = OwnedVector<StringVectorKind>::created();
    const auto uriValues = OwnedVector<StringVectorKind>::created();
    ccmarshal::call(kor::obtainURIServerDisplayProperties, FCCHandle, selectedServerRef, uriServerRef,
                    icmProvideURIInfo, keys.get(), selectedValues.get(), uriValues.get());
    // Row i is item i of each vector; the keys say how many rows there are.
    const std::int32_t rows = ccmarshal::parallelCount(false, keys, selectedValues, uriValues);
    for (std::int32_t i = 0; i < rows; ++i) {
        outKeys.AddObject(vectorText(keys.get(), i), nullptr);
        outSelectedServerValues.AddObject(vectorText(selectedValues.get(), i), nullptr);
        outURIServerValues.AddObject(vectorText(uriValues.get(), i), nullptr);
    }
}
