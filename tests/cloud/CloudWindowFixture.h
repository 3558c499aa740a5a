// The client of CloudClientTest signed in as the stand-in's plain user, with
// the program's facade, notification centre and thread centre in place, the
// hosted cloud's wrapper read, and a host window whose identifier the
// cloud windows' queued steps check.
#pragma once

#include "CloudClientFixture.h"

#include <functional>

class TBaseForm;
class TCMCloud;

class CloudWindowTest : public CloudClientTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves the main thread's events until done answers true, at most
    // milliseconds; done's last answer.
    static bool waitUntil(const std::function<bool()> &done, int milliseconds = 10000);
    // The cloud wrapper's caches read again.
    void refetchCloud();

    TCMCloud *cloudObject = nullptr;
    TBaseForm *host = nullptr;
};

// The same, with the code editor's library loaded for the windows whose
// inputs are its editors (the members dialog's invite input).
class CloudEditorWindowTest : public CloudWindowTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};
