// A dashboard page, or objects copied from one, as the JSON text a
// workspace file or the clipboard gives: any text is read whole or refused,
// and what reads is written as a text that reads again and is written the
// same.
#include "FuzzTarget.h"

#include "DrawJson.h"

#include <vector>

namespace {

std::vector<zdraw::DrawObject *> pointersTo(const zdraw::ObjectList &objects)
{
    std::vector<zdraw::DrawObject *> pointers;
    for (const auto &object : objects)
        pointers.push_back(object.get());
    return pointers;
}

} // namespace

ZELMORA_FUZZ_TARGET(dashboard_page, 262144)
{
    const char *text = reinterpret_cast<const char *>(data);
    const auto length = std::int32_t(size);
    zdraw::ParsedPage page;
    zdraw::ObjectList pasted;
    for (const zdraw::ObjectList *objects : {zdraw::parsePage(text, length, page) ? &page.objects : nullptr,
                                             zdraw::parseObjects(text, length, pasted) ? &pasted : nullptr}) {
        if (!objects)
            continue;
        const QByteArray written = zdraw::objectsToJson(pointersTo(*objects));
        zdraw::ObjectList again;
        ZELMORA_FUZZ_CHECK(zdraw::parseObjects(written.constData(), std::int32_t(written.size()), again),
                           "objects that read do not read again once written");
        ZELMORA_FUZZ_CHECK(zdraw::objectsToJson(pointersTo(again)) == written,
                           "objects read back are written differently");
    }
    return 0;
}
