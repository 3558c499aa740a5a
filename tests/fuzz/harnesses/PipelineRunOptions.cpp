// The run options of an aggregation pipeline, as a data source built on one
// keeps them in its workspace: any text reads as options or is refused with
// a reason, and options that read are written as a text that reads back to
// the same options.
#include "FuzzTarget.h"

#include "pipeline/AggregationPipelineForm.h"

#include <optional>
#include <string>

ZELMORA_FUZZ_TARGET(pipeline_run_options, 16384)
{
    using korlib::pipeline::RunOptions;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string message;
    const std::optional<RunOptions> options = RunOptions::fromJson(text, message);
    if (!options) {
        ZELMORA_FUZZ_CHECK(!message.empty(), "refused options give no reason");
        return 0;
    }
    const std::string written = options->json();
    if (written.empty()) {
        ZELMORA_FUZZ_CHECK(*options == RunOptions{}, "options that are set are written as none");
        return 0;
    }
    std::string again;
    const std::optional<RunOptions> reread = RunOptions::fromJson(written, again);
    ZELMORA_FUZZ_CHECK(reread.has_value(), "written options do not read again");
    if (reread)
        ZELMORA_FUZZ_CHECK(*reread == *options, "written options read back differently");
    return 0;
}
