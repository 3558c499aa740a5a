// MongoDB scripts as the find builder, the aggregation pipeline and the
// script editor's completion read them: any text is read or refused with a
// message; a find that reads is written as a script that reads back the
// same, and a pipeline taken over is written as a script that is taken
// over again and written the same.
#include "FuzzTarget.h"

#include "pipeline/AggregationPipelineForm.h"
#include "pipeline/FindScript.h"
#include "pipeline/ShellSyntax.h"
#include "statementparser/MongoScriptParser.h"

#include <string>

namespace {

bool sameFind(const korlib::pipeline::FindScript &a, const korlib::pipeline::FindScript &b)
{
    return a.collection == b.collection && a.filter == b.filter && a.projection == b.projection &&
           a.sort == b.sort && a.limit == b.limit && a.skip == b.skip;
}

} // namespace

ZELMORA_FUZZ_TARGET(mongo_script, 65536)
{
    namespace pipeline = korlib::pipeline;
    const std::string text(reinterpret_cast<const char *>(data), size);

    const pipeline::ReadFind find = pipeline::readFindScript(text);
    if (find.reading == pipeline::FindReading::Success) {
        const pipeline::ReadFind again = pipeline::readFindScript(pipeline::findScriptText(find.script));
        ZELMORA_FUZZ_CHECK(again.reading == pipeline::FindReading::Success, "a written find does not read again");
        ZELMORA_FUZZ_CHECK(sameFind(again.script, find.script), "a written find reads back differently");
    } else if (find.reading == pipeline::FindReading::Fail) {
        ZELMORA_FUZZ_CHECK(!find.message.empty(), "a refused find gives no reason");
    }

    std::string error;
    if (!pipeline::shellToExtendedJson(text, error))
        ZELMORA_FUZZ_CHECK(!error.empty(), "a refused shell text gives no reason");

    pipeline::AggregationPipelineForm form(nullptr);
    if (form.assignScript(text) == pipeline::AssignStatus::Success) {
        const std::string written = form.obtainMQL();
        pipeline::AggregationPipelineForm again(nullptr);
        ZELMORA_FUZZ_CHECK(again.assignScript(written) == pipeline::AssignStatus::Success,
                           "a written pipeline is not taken over again");
        ZELMORA_FUZZ_CHECK(again.obtainMQL() == written, "a pipeline taken over again is written differently");
    }

    const korlib::MongoScriptParser parser(text);
    (void)parser.variables();
    std::size_t asked = 0;
    for (std::size_t at = text.find('.'); at != std::string::npos && asked < 64; at = text.find('.', at + 1), ++asked)
        (void)parser.placeAt(std::int64_t(at + 1));
    (void)parser.placeAt(std::int64_t(size));
    return 0;
}
