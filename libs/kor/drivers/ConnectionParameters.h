// The extra parameters a user may give a connection in its "Connection
// Parameters" text. The text is never pasted into a connection string: it is
// split into key=value items, each key must be one of the keys the system
// allows (the ones that tune the connection without changing where it goes,
// who signs in or how the link is secured, which the editor's own rows
// set), and the driver hands the items to its client library one by one.
#pragma once

#include "Driver.h"

#include <string>
#include <string_view>
#include <vector>

namespace korlib::drivers {

struct ExtraParameter {
    std::string key; // spelled as the client library knows it
    std::string value;
};

// Splits text into items at ";" and line breaks (MongoDB also at "&", as in
// its own connection strings) and checks each against the allowed keys of
// connType; keys are matched without regard to case. Blank items are
// skipped. Fails, naming the item, for an item without "=", a key that is
// not allowed, a key given twice or a value holding a control character;
// out then holds nothing.
Status parseConnectionParameters(std::string_view text, libkorInterface::TCCConnType connType,
                                 std::vector<ExtraParameter> &out);

} // namespace korlib::drivers
