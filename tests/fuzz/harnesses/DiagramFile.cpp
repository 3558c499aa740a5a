// A diagram view's saved properties, as a context loads them from a file:
// any bytes are read or refused, and what reads is saved as a text that
// reads back to the same values and is saved the same.
#include "FuzzTarget.h"

#include "MeruFile.h"

#include <vector>

namespace {

// As many diagrams as a context of the designers holds at most.
constexpr std::size_t Diagrams = 4;

bool sameValues(const meruimpl::PropertyStore &a, const meruimpl::PropertyStore &b)
{
    return a.singles == b.singles && a.vectors == b.vectors;
}

std::vector<const meruimpl::PropertyStore *> pointersTo(const std::vector<meruimpl::PropertyStore> &stores)
{
    std::vector<const meruimpl::PropertyStore *> pointers;
    for (const meruimpl::PropertyStore &store : stores)
        pointers.push_back(&store);
    return pointers;
}

} // namespace

ZELMORA_FUZZ_TARGET(diagram_file, 262144)
{
    using namespace meruimpl;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    PropertyStore context;
    std::vector<PropertyStore> diagrams;
    if (!readContextFile(text, Diagrams, context, diagrams))
        return 0;
    ZELMORA_FUZZ_CHECK(diagrams.size() <= Diagrams, "more diagrams read than the context holds");
    const QByteArray saved = contextFileText(context, pointersTo(diagrams));
    PropertyStore contextAgain;
    std::vector<PropertyStore> diagramsAgain;
    ZELMORA_FUZZ_CHECK(readContextFile(saved, Diagrams, contextAgain, diagramsAgain), "a saved file does not read");
    ZELMORA_FUZZ_CHECK(sameValues(context, contextAgain), "the context's values read back differ");
    ZELMORA_FUZZ_CHECK(diagramsAgain.size() == diagrams.size(), "a saved file holds other diagrams");
    for (std::size_t i = 0; i < diagrams.size() && i < diagramsAgain.size(); ++i)
        ZELMORA_FUZZ_CHECK(sameValues(diagrams[i], diagramsAgain[i]), "a diagram's values read back differ");
    ZELMORA_FUZZ_CHECK(contextFileText(contextAgain, pointersTo(diagramsAgain)) == saved,
                       "a file read back is saved differently");
    return 0;
}
