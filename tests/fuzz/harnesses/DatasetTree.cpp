// A document of a result opened as a tree of nodes, as the document editor
// shows a row whose cell holds JSON text: any cell text opens as nodes or as
// one value, every node answers, the row's JSON writes back into the row,
// and the text typed into the editor is written or refused with a reason.
#include "FuzzTarget.h"

#include "resultset/DatasetTree.h"
#include "resultset/FieldTypes.h"
#include "resultset/Datasets.h"
#include "resultset/ResultStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace korlib::resultset;

// More nodes than a cell of the largest input opens into are not walked.
constexpr int MaximumNodes = 100000;

void *documentDataset(std::string_view cell)
{
    std::vector<ResultColumn> columns(2);
    columns[0].name = columns[0].displayName = "_id";
    columns[1].name = columns[1].displayName = "doc";
    for (ResultColumn &column : columns) {
        column.fieldType = FieldType::String;
        column.editable = true;
    }
    auto store = std::make_shared<ResultStore>(std::move(columns), libkorInterface::ccMONGODB);
    const CellView cells[] = {CellView::ofText("1"), CellView::ofText(cell)};
    store->appendRow(cells);
    return registerDataset(std::move(store));
}

} // namespace

ZELMORA_FUZZ_TARGET(dataset_tree, 16384)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    void *dataset = documentDataset(text);
    ZELMORA_FUZZ_CHECK(dataset != nullptr, "no dataset is made");
    if (!dataset)
        return 0;
    if (void *tree = trees::construct(dataset, 0)) {
        std::vector<void *> open{tree};
        int walked = 0;
        while (!open.empty() && walked < MaximumNodes) {
            void *node = open.back();
            open.pop_back();
            ++walked;
            ZELMORA_FUZZ_CHECK(trees::key(node).has_value(), "a node of the tree has no key");
            (void)trees::displayValue(node);
            (void)trees::shellText(node);
            (void)trees::valueType(node);
            for (std::int32_t i = 0; i < trees::childCount(node); ++i) {
                void *child = trees::child(node, i);
                // The columns' nodes answer no parent: the root stands for
                // the row. A node's place is looked for among its siblings,
                // so only the last one's is asked (once per parent).
                ZELMORA_FUZZ_CHECK(child && trees::parent(child) == (node == tree ? nullptr : node) &&
                                       (i + 1 < trees::childCount(node) || trees::indexOf(child) == i),
                                   "a child does not know its place");
                if (child)
                    open.push_back(child);
            }
        }
        void *errorNode = nullptr;
        (void)trees::save(dataset, 0, tree, &errorNode);
        trees::release(tree);
    }
    std::string error;
    if (const std::optional<std::string> row = trees::rowJson(dataset, 0))
        ZELMORA_FUZZ_CHECK(trees::writeDocument(dataset, 0, *row, error), "a row's own JSON does not write back");
    error.clear();
    if (!trees::checkShellText(text, error))
        ZELMORA_FUZZ_CHECK(!error.empty(), "a refused shell text gives no reason");
    error.clear();
    if (!trees::writeDocument(dataset, -1, text, error))
        ZELMORA_FUZZ_CHECK(!error.empty(), "a refused document gives no reason");
    releaseDataset(dataset);
    return 0;
}
