// The product context and the option lists: the fixed ones and those that
// list objects of a connection's tree.
//
// The facts of tree objects (DDL, privileges, dependencies, file paths,
// settings keys, initial databases) are in ObjectFactEntries.cpp.
#include "KorEntryDecls.h"

#include "callbacks/Callbacks.h"
#include "cloud/CloudAccounts.h"

#include "context/OptionLists.h"
#include "context/ServerOptionLists.h"
#include "context/TreeOptionLists.h"
#include "KorMiscAIQueryLists.h"
#include "aiqueries/AIQueryLibrary.h"
#include "aiqueries/RequestSuggestions.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "store/Context.h"
#include "tree/LocalProject.h"

extern "C" void *kor_getZelmoraContext(void *context)
{
    const korlib::Context *found = korlib::Context::find(context);
    // The program reads the local project from the product context.
    korlib::dbtree::localProjectOf(context);
    // And the clouds from the cloud list.
    korlib::cloud::ensureClouds(context);
    return found ? found->productContext() : nullptr;
}

namespace {

using AddItem = void (*)(void *list, const char *text, void *object);

// Hands a list that was read to the caller, or its failure's message
// (unless muted) with false.
ZBool answerList(const korlib::drivers::Status &status, const korlib::context::OptionObjects &items, ZBool muteError,
                 void *list, AddItem addItem)
{
    if (!status) {
        if (!muteError)
            korlib::forms::showError(status.message);
        return 0;
    }
    for (const auto &[text, value] : items)
        addItem(list, text.c_str(), value);
    return 1;
}

// The database types SQL can be converted into, each with its pair of
// connection type and service provider; the pairs live for the whole run.
struct ServerTypePair {
    std::int32_t connType;
    std::int32_t serviceProvider;
};
constexpr ServerTypePair SqlServerTypes[] = {
    {libkorInterface::ccMYSQL, 0},  {libkorInterface::ccPGSQL, 0},     {libkorInterface::ccORA, 0},
    {libkorInterface::ccSQLITE, 0}, {libkorInterface::ccMSSQL, 0},     {libkorInterface::ccMARIADB, 0},
    {libkorInterface::ccSNOWFLAKE, 0}, {libkorInterface::ccDAMENG, 0},
};

ZBool answerServerTypes(void *list, AddItem addItem)
{
    for (const ServerTypePair &pair : SqlServerTypes) {
        const std::string caption =
            korlib::drivers::systemName(libkorInterface::TCCConnType(pair.connType));
        addItem(list, caption.c_str(), const_cast<ServerTypePair *>(&pair));
    }
    return 1;
}

ZBool answerAttachTypes(void *object, void *list, AddItem addItem)
{
    for (const auto &[caption, inputType] : korlib::aiqueries::attachTypesOf(object))
        addItem(list, korlib::uiText(caption).c_str(), reinterpret_cast<void *>(std::intptr_t(inputType)));
    return 1;
}

// The captions, or the full texts, of the query's request suggestions.
ZBool answerRequestSuggestions(void *object, const void *miscParams, bool texts, void *list, AddItem addItem)
{
    const auto *params = static_cast<const libkorInterface::STMiscAIAssistantQueryRequestSuggestionParams *>(miscParams);
    const bool isNewForm = params && params->IsNewForm;
    for (const auto &suggestion : korlib::aiqueries::requestSuggestionsOf(object, isNewForm))
        addItem(list, (texts ? suggestion.text : suggestion.caption).c_str(), nullptr);
    return 1;
}

} // namespace

// The lists that take a group: objects of a connection's tree (databases,
// schemas, tables, views, materialized views and their fields) and the
// values of an ENUM or SET column.
extern "C" ZBool kor_obtainMiscListForEnumGroup(void *context, void *object, std::uint32_t miscEnumGroup,
                                                void *miscParams, ZBool refresh, ZBool muteError, void *list,
                                                AddItem addItem)
{
    if (!korlib::Context::find(context) || !addItem)
        return 0;
    korlib::context::OptionObjects items;
    const korlib::drivers::Status status =
        miscEnumGroup == libkorInterface::MiscTableViewColumnEnumValues
            ? korlib::context::columnEnumValues(object, miscParams, items)
        : miscEnumGroup == libkorInterface::MiscTableField && korlib::context::isMongoObject(object)
            ? korlib::context::mongoFieldList(object, miscParams, items)
            : korlib::context::treeOptionList(context, object, miscEnumGroup, miscParams, refresh != 0, items);
    return answerList(status, items, muteError, list, addItem);
}

// A kind that needs what libkor cannot reach here answers false with its
// message (unless muted), never an empty list that looks like a real one.
extern "C" ZBool kor_obtainMiscList(void *context, void *object, std::uint32_t miscEnum, void *miscParams,
                                    ZBool /*refresh*/, ZBool muteError, void *list, AddItem addItem)
{
    if (!korlib::Context::find(context) || !addItem)
        return 0;
    if (miscEnum == libkorInterface::MiscTable_MONGODB || miscEnum == libkorInterface::MiscView_MONGODB) {
        korlib::context::OptionObjects collections;
        const korlib::drivers::Status status = korlib::context::mongoCollectionList(
            object, miscEnum == libkorInterface::MiscView_MONGODB, collections);
        return answerList(status, collections, muteError, list, addItem);
    }
    if (miscEnum == libkorInterface::MiscTableValidatorSampleDocument_MONGODB) {
        korlib::context::OptionObjects sample;
        const korlib::drivers::Status status = korlib::context::mongoSampleDocumentList(object, sample);
        return answerList(status, sample, muteError, list, addItem);
    }
    if (miscEnum == libkorInterface::MiscClusterServerNodeInfo_REDIS) {
        korlib::context::OptionObjects nodes;
        const korlib::drivers::Status status = korlib::context::clusterNodeList(object, nodes);
        return answerList(status, nodes, muteError, list, addItem);
    }
    if (korlib::context::isDatabaseNameList(miscEnum)) {
        korlib::context::OptionObjects databases;
        const korlib::drivers::Status status = korlib::context::databaseNameList(object, miscEnum, databases);
        return answerList(status, databases, muteError, list, addItem);
    }
    if (miscEnum == libkorInterface::MiscServerTypeList)
        return answerServerTypes(list, addItem);
    if (miscEnum == libkorInterface::MiscAIAssistantQueryAttachType)
        return answerAttachTypes(object, list, addItem);
    if (miscEnum == libkorInterface::MiscAIAssistantQueryRequestSuggestion ||
        miscEnum == libkorInterface::MiscAIAssistantQueryRequestSuggestionDescription)
        return answerRequestSuggestions(object, miscParams,
                                        miscEnum == libkorInterface::MiscAIAssistantQueryRequestSuggestionDescription,
                                        list, addItem);
    const auto items = korlib::fixedOptionList(miscEnum);
    if (!items) {
        if (!muteError)
            korlib::forms::showError("This list of choices is not available here.");
        return 0;
    }
    // The choices are captions the program shows as they come.
    for (const korlib::OptionItem &item : *items)
        addItem(list, korlib::uiText(item.text).c_str(), reinterpret_cast<void *>(item.value));
    return 1;
}
