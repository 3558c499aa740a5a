// The sample database the program offers as its embedded default
// connection: a small trading business (customers, products, orders and
// their lines over 2023 and 2024, with indexes, foreign keys, two views and
// a trigger), made here from a fixed seed so that every copy holds the same
// rows. It is written once, into a temporary file renamed into place, and
// then reused as the user left it.
#pragma once

#include "Driver.h"

#include <string>

namespace korlib::drivers {

class SampleDatabase {
public:
    // The file name the program gives it in the user's documents folder.
    static constexpr const char *FileName = "Zelmora Sample.db";

    // Makes the sample database at path (and the folders above it) unless a
    // file is there already. Answers success when the file is there
    // afterwards; created says whether it was made now.
    static Status ensure(const std::string &path, bool *created = nullptr);
};

} // namespace korlib::drivers
