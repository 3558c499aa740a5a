/*
 * Cuts arriving pieces into lines: feed first completes the line left over in m_pending, then
 * hands on the whole lines of the piece and stores its tail for the next call or for finish.
 */
#include "EventStream.h"

namespace korlib::aicenter {

void EventStream::feed(std::string_view bytes, const DataHandler &onData)
{
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        m_pending.append(bytes);
        return;
    }
    // The line begun in earlier pieces ends in this one.
    m_pending.append(bytes.substr(0, end));
    takeLine(m_pending, onData);
    m_pending.clear();
    std::size_t start = end + 1;
    while ((end = bytes.find('\n', start)) != std::string_view::npos) {
        takeLine(bytes.substr(start, end - start), onData);
        start = end + 1;
    }
    // After the pieces "data: a" and "b\nda" the handler has got "ab", and m_pending holds "da".
    m_pending.assign(bytes.substr(start));
}

void EventStream::finish(const DataHandler &onData)
{
    if (!m_pending.empty())
        takeLine(m_pending, onData);
    m_pending.clear();
}

void EventStream::takeLine(std::string_view line, const DataHandler &onData)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Blank lines and other fields, such as "event:" or "id:", end here and leave m_sawEvent
    // untouched.
    if (line.substr(0, 5) != "data:")
        return;
    m_sawEvent = true;
    line.remove_prefix(5);
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    onData(std::string(line));
}

} // namespace korlib::aicenter
