// Splits a server-sent event stream into the data of its events, whatever
// the pieces the network cuts it into. The work is linear in the stream: a
// byte is looked at once for a line end and copied at most twice, however
// long a line is or however small the pieces.
//
// Not thread-safe; one stream per answer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace korlib::aicenter {

class EventStream {
public:
    using DataHandler = std::function<void(const std::string &)>;

    // Hands onData the payload of each complete "data:" line in bytes.
    void feed(std::string_view bytes, const DataHandler &onData);
    // At the end of the stream: a last line that came without its line end
    // is a line all the same.
    void finish(const DataHandler &onData);
    bool sawEvent() const { return m_sawEvent; }

private:
    void takeLine(std::string_view line, const DataHandler &onData);

    std::string m_pending; // the start of a line whose end has not come
    bool m_sawEvent = false;
};

} // namespace korlib::aicenter
