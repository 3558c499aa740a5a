// The check every reply of a MongoDB server passes before the MongoDB
// client library reads it. The library trusts the lengths a frame declares
// (a document that claims more bytes than its frame is read past the
// frame's end), so a reply is read whole here first and handed on only
// when every length in it holds: the frame's own, each section's and each
// document's, down to the elements of every embedded document. Compressed
// frames are never asked for, so one that comes is refused like any other
// unexpected kind of frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korlib::drivers::mongoreply {

// The kinds of frame (opcodes) of the wire protocol that matter here.
inline constexpr std::int32_t OpReply = 1;      // the answer to OpQuery
inline constexpr std::int32_t OpQuery = 2004;   // the first handshake's request
inline constexpr std::int32_t OpCompressed = 2012;
inline constexpr std::int32_t OpMsg = 2013;     // requests and answers after it

inline constexpr std::size_t HeaderBytes = 16;
// A server's largest message (its maxMessageSizeBytes).
inline constexpr std::size_t MaxMessageBytes = 48'000'000;
// The largest reply a server sends: one document of at most 16 MiB, with
// the few fields the server wraps it in. A longer one is refused unread.
inline constexpr std::size_t MaxReplyBytes = (16u << 20) + (64u << 10);
// Documents nest at most this deep; a server stores them at most 100 deep,
// and its answers wrap them in a few levels of their own.
inline constexpr int MaxDepth = 200;

// Whether length, the first field of a frame's header, is one a reply can
// have (at most MaxReplyBytes).
bool plausibleLength(std::int64_t length);

// Whether data[0, size) is exactly one BSON document whose every element
// lies within it, embedded documents nested at most MaxDepth deep.
bool soundDocument(const std::uint8_t *data, std::size_t size);

// Whether data[0, size) is one whole reply frame (its header's length is
// size) of the kind expected (OpReply to an OpQuery, OpMsg to an OpMsg),
// with sound documents: an OpReply's as many as it says, an OpMsg's one
// body section and nothing else.
bool soundReply(const std::uint8_t *data, std::size_t size, std::int32_t expected);

} // namespace korlib::drivers::mongoreply
