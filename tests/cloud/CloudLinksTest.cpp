// Which addresses from a server the cloud windows open.
#include "CloudLinks.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char *url;
    bool safe;
};

class CloudLinkSafety : public testing::TestWithParam<LinkCase> {};

TEST_P(CloudLinkSafety, OnlyHttpsOrLoopbackHttpIsOpened)
{
    EXPECT_EQ(IsSafeCloudURL(QString::fromLatin1(GetParam().url)), GetParam().safe) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, CloudLinkSafety,
    testing::Values(LinkCase{"https://cloud.example/account", true}, LinkCase{"HTTPS://cloud.example", true},
                    LinkCase{"http://127.0.0.1:5000/reset", true}, LinkCase{"http://localhost/x", true},
                    LinkCase{"http://[::1]:80/", true},
                    LinkCase{"http://cloud.example/account", false},   // plain, off this machine
                    LinkCase{"file:///etc/passwd", false},             // a local file
                    LinkCase{"javascript:alert(1)", false},            // no host
                    LinkCase{"/relative/path", false},                 // not absolute
                    LinkCase{"https://user:pw@cloud.example/", false}, // credentials in the address
                    LinkCase{"", false}));

} // namespace
