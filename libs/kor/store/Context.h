// A context: the root of one object tree, made for one interface version.
#pragma once

#include "ObjectStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korlib {

class Context {
public:
    // A new context, or nullptr when version is not the interface's version.
    static Context *create(std::int32_t version);
    // The live context behind handle, or nullptr.
    static Context *find(const void *handle);
    static void destroy(Context *context);
    // Work of libkor's own threads that began on a live context holds it:
    // a context destroyed meanwhile is no longer found, but its objects are
    // deleted only when the last hold ends. An empty hold (false) when the
    // context was not live.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold &&other) noexcept : m_context(std::exchange(other.m_context, nullptr)) {}
        Hold &operator=(Hold &&) = delete;
        ~Hold();
        explicit operator bool() const { return m_context != nullptr; }

    private:
        friend class Context;
        explicit Hold(Context *context) : m_context(context) {}
        Context *m_context = nullptr;
    };
    static Hold hold(const void *handle);
    // Called with each context before it goes, while everything it uses is
    // still there (the parts above the store that keep things per context).
    using DestroyHook = void (*)(const void *context);
    static void addDestroyHook(DestroyHook hook);

    KorObject *root() const { return m_root.get(); }
    // The product context: the root of the database-client objects, beside
    // the context object. It lives as long as the context.
    KorObject *productContext() const { return m_productContext.get(); }

    // Set-up with the program's command line (its parameters in order, the
    // program path not included). A second set-up replaces the first.
    void setUp(bool isBackgroundCommand, bool isFirstInstance, std::vector<std::string> parameters);
    bool isSetUp() const;
    bool isBackgroundCommand() const;
    bool isFirstInstance() const;
    std::vector<std::string> commandLineParameters() const;

    // The context's content has been loaded, for a normal start or for a
    // background command job.
    void markContentLoaded(bool forBackgroundCommand);
    bool isContentLoaded() const;
    bool isContentLoadedForBackgroundCommand() const;

private:
    Context();
    ~Context();
    // What goes with the context once nothing holds it.
    static void release(Context *context);

    std::unique_ptr<KorObject> m_root;
    std::unique_ptr<KorObject> m_productContext;

    // Set-up runs on the program's main thread, the fetch of a background job
    // on a worker thread.
    mutable std::mutex m_stateLock;
    bool m_setUp = false;
    bool m_backgroundCommand = false;
    bool m_firstInstance = false;
    std::vector<std::string> m_parameters;
    bool m_contentLoaded = false;
    bool m_contentLoadedForBackgroundCommand = false;
};

} // namespace korlib
