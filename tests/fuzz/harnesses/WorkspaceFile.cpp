// A workspace file opened with File › Open: any bytes are read or refused
// with a message, and a workspace that reads is saved as a text that opens
// again and is saved the same.
#include "FuzzTarget.h"

#include "workspace/WorkspaceFile.h"

#include <optional>
#include <string>

ZELMORA_FUZZ_TARGET(workspace_file, 262144)
{
    namespace ws = korlib::workspace;
    const QString path = zelmora::fuzz::writeScratchFile(".zbi", data, size);
    std::string error;
    const std::optional<korlib::forms::ObjectCopy> charts = ws::readWorkspaceFile(path.toStdString(), error);
    if (!charts) {
        ZELMORA_FUZZ_CHECK(!error.empty(), "a refused workspace gives no reason");
        return 0;
    }
    const std::string saved = ws::writeWorkspace(*charts);
    std::string again;
    const std::optional<korlib::forms::ObjectCopy> reopened = ws::parseWorkspace(saved, again);
    ZELMORA_FUZZ_CHECK(reopened.has_value(), "a saved workspace does not open again");
    if (reopened)
        ZELMORA_FUZZ_CHECK(ws::writeWorkspace(*reopened) == saved, "a reopened workspace is saved differently");
    return 0;
}
