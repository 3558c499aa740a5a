/*
 * Keeps the registered page maker in one function-local static; registering replaces it and
 * readers get a reference.
 */
#include "SQLPreviewPage.h"

namespace {

TSQLPreviewPageFactory &pageFactory()
{
    static TSQLPreviewPageFactory factory;
    return factory;
}

} // namespace

void SetSQLPreviewPageFactory(TSQLPreviewPageFactory AFactory)
{
    pageFactory() = std::move(AFactory);
}

const TSQLPreviewPageFactory &SQLPreviewPageFactory()
{
    return pageFactory();
}
