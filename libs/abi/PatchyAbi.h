// Types shared by the program and libpatchy, the updater library.
#pragma once

#include "ZAbi.h"

#include <cstdint>

// The answer of a check or a download, one byte.
enum TUpdaterError : std::uint8_t {
    UpdaterNoError = 0,
    UpdaterUnknownError = 1,
    UpdaterConnectionError = 2,
    UpdaterFileError = 3,
    UpdaterHTTPInitializationError = 4,
    UpdaterHTTPStartError = 5,
    UpdaterServerError = 6,
    // The downloaded package's signature did not verify against the update
    // key; the package was deleted.
    UpdaterSignatureError = 7,
};
