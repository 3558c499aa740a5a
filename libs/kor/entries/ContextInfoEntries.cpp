// The product context and the option lists that need no connection.
//
// The facts of tree objects (DDL, privileges, dependencies, file paths,
// settings keys, initial databases) are in ObjectFactEntries.cpp.
#include "KorEntryDecls.h"

#include "context/OptionLists.h"
#include "store/Context.h"
#include "tree/LocalProject.h"

extern "C" void *kor_getZelmoraContext(void *context)
{
    const korlib::Context *found = korlib::Context::find(context);
    // The program reads the local project from the product context.
    korlib::dbtree::localProjectOf(context);
    return found ? found->productContext() : nullptr;
}

// The kinds of option list that take a group (catalogues, schemas, tables,
// fields ...) all list objects of a database or lists whose content libkor
// does not define yet, so obtainMiscListForEnumGroup keeps its failure
// answer.
extern "C" ZBool kor_obtainMiscList(void *context, void * /*object*/, std::uint32_t miscEnum, void * /*miscParams*/,
                                    ZBool /*refresh*/, ZBool /*muteError*/, void *list,
                                    void (*addItem)(void *list, const char *text, void *object))
{
    if (!korlib::Context::find(context) || !addItem)
        return 0;
    const auto items = korlib::fixedOptionList(miscEnum);
    if (!items)
        return 0;
    for (const korlib::OptionItem &item : *items)
        addItem(list, item.text, reinterpret_cast<void *>(item.value));
    return 1;
}
