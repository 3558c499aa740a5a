// The answer of an AI server to the request for its models: any bytes give a
// list or the message that none is there.
#include "FuzzTarget.h"

#include "aicenter/AIAssistantCenter.h"

#include <string>

ZELMORA_FUZZ_TARGET(ai_model_list, 262144)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    const korlib::aicenter::ModelList list = korlib::aicenter::readModelList(body);
    ZELMORA_FUZZ_CHECK(list.ok == list.error.empty(), "a list came with a message, or none came without one");
    for (const std::string &model : list.models)
        ZELMORA_FUZZ_CHECK(!model.empty(), "an empty model name was listed");
    return 0;
}
