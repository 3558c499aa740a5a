// The AI chat's reader of server-sent events, fed the stream in pieces whose
// sizes come from the input's first byte: the events read are the same as
// from the whole stream in one piece, wherever the cuts fall (inside a line
// end, a multibyte character or a "data:" prefix).
#include "FuzzTarget.h"

#include "aicenter/EventStream.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using korlib::aicenter::EventStream;

struct Events {
    std::vector<std::string> payloads;
    bool sawEvent = false;
};

template <class Feed>
Events readEvents(Feed feedPieces)
{
    EventStream stream;
    Events events;
    const EventStream::DataHandler take = [&](const std::string &payload) { events.payloads.push_back(payload); };
    feedPieces(stream, take);
    stream.finish(take);
    events.sawEvent = stream.sawEvent();
    return events;
}

} // namespace

ZELMORA_FUZZ_TARGET(ai_event_stream, 65536)
{
    if (size == 0)
        return 0;
    // The first byte seeds the cut points; pieces run from 1 to 16 bytes.
    std::uint32_t state = 0x9E3779B9u ^ data[0];
    const std::string_view stream(reinterpret_cast<const char *>(data + 1), size - 1);

    const Events whole = readEvents([&](EventStream &s, const EventStream::DataHandler &take) { s.feed(stream, take); });
    const Events pieces = readEvents([&](EventStream &s, const EventStream::DataHandler &take) {
        std::size_t at = 0;
        while (at < stream.size()) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const std::size_t length = 1 + state % 16;
            s.feed(stream.substr(at, length), take);
            at += length;
        }
    });
    ZELMORA_FUZZ_CHECK(pieces.payloads == whole.payloads, "the events differ with the stream cut into pieces");
    ZELMORA_FUZZ_CHECK(pieces.sawEvent == whole.sawEvent, "whether an event came differs with the stream cut");
    return 0;
}
