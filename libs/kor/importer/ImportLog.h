// The import log: one line per event of a run (start, each refused row or
// failure, a stop, the end with its counts), appended to LogImport.txt in
// the program's log folder, so that a run can be looked into afterwards.
#pragma once

#include <string>

namespace korlib::importer {

class ImportLog {
public:
    // The log folder the program set in the options; empty when none is set
    // or the import should write no log.
    static std::string folderOf(const void *context);

    // folder empty: every line is dropped.
    explicit ImportLog(std::string folder);
    // Appends one line with the time before it; a log that cannot be
    // written loses the line, never the import.
    void line(const std::string &text) const;
    std::string path() const;

private:
    std::string m_folder;
};

} // namespace korlib::importer
