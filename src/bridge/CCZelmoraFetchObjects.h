// Asks the core library to fetch the child objects of one kind for a parent
// object. It holds the same context handle as the facade.
#pragma once

class TCCZelmoraFetchObjects {
public:
    TCCZelmoraFetchObjects() = default;
    virtual ~TCCZelmoraFetchObjects() = default;
    TCCZelmoraFetchObjects(const TCCZelmoraFetchObjects &) = delete;
    TCCZelmoraFetchObjects &operator=(const TCCZelmoraFetchObjects &) = delete;

    // Set by start-up right after construction.
    void *FCCHandle = nullptr;
};

extern TCCZelmoraFetchObjects *CoreObjectFetcher;
