// The check the connection-string tests of the ODBC drivers share.
#pragma once

#include "drivers/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace odbctest {

// A connection string made from settings, as a case expects it: refused
// with a message that holds refusal, or holding each of holds and none of
// lacks.
inline void expectConnectionString(const char *what, const korlib::drivers::Status &status, const std::string &text,
                                   const std::vector<std::string> &holds, const std::vector<std::string> &lacks,
                                   const char *refusal)
{
    if (refusal) {
        EXPECT_FALSE(status.ok) << what << ": " << text;
        EXPECT_NE(status.message.find(refusal), std::string::npos) << what << ": " << status.message;
        return;
    }
    ASSERT_TRUE(status.ok) << what << ": " << status.message;
    for (const std::string &part : holds)
        EXPECT_NE(text.find(part), std::string::npos) << what << ": " << part << " in " << text;
    for (const std::string &part : lacks)
        EXPECT_EQ(text.find(part), std::string::npos) << what << ": " << part << " in " << text;
}

} // namespace odbctest
