// The core library loaded once per test program with one context, and the
// facade over it for each test.
#pragma once

#include "CCZelmora.h"
#include "KorInterface.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <gtest/gtest.h>

class LibkorEnvironment {
public:
    static void *context()
    {
        static void *ctx = [] {
            LoadLibkor();
            return LibkorLoadStatus() == zplatform::LoadStatusLoaded ? kor::contextCreate(KorInterfaceVersion)
                                                                      : nullptr;
        }();
        return ctx;
    }
};

// Makes the facade for the test and frees it afterwards.
class FacadeScope {
public:
    FacadeScope()
    {
        if (LibkorEnvironment::context()) {
            CoreFacade = new TCCZelmora;
            CoreFacade->FCCHandle = LibkorEnvironment::context();
        }
    }
    ~FacadeScope()
    {
        delete CoreFacade;
        CoreFacade = nullptr;
    }
};
