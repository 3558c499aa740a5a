#include "ConnectivitySettings.h"

#include "KorInterface.h"
#include "access/AccessScopes.h"
#include "store/Context.h"
#include "store/ObjectKinds.h"
#include "store/ObjectStore.h"
#include "store/PropertyAccess.h"

#include <map>
#include <memory>
#include <mutex>

namespace korlib::aicenter {

namespace {

namespace P = ConnectivitySettingsProperty;
using K = PropertyKind;

// The settings objects handed out and not yet freed, by context.
std::mutex madeLock;
std::map<const void *, std::map<const void *, std::shared_ptr<KorObject>>> made;

// Lets go of every settings object of a context that is going away.
void freeAllOf(const void *context)
{
    std::map<const void *, std::shared_ptr<KorObject>> leaving;
    std::lock_guard locker(madeLock);
    const auto found = made.find(context);
    if (found == made.end())
        return;
    leaving = std::move(found->second);
    made.erase(found);
}

void ensureKind()
{
    static std::once_flag once;
    std::call_once(once, [] {
        kinds::define(libkorInterface::ZwsConnectivitySettings,
                      ObjectKind{{{P::UseProxy, K::Bool},
                                  {P::ProxyType, K::Int32},
                                  {P::ProxyHost, K::Text},
                                  {P::ProxyPort, K::UInt32},
                                  {P::ProxyUserName, K::Text},
                                  {P::ProxyPassword, K::Text},
                                  {P::VerifyCA, K::Bool}},
                                 {},
                                 nullptr});
        Context::addDestroyHook(&freeAllOf);
    });
}

// The settings object behind a handle handed out for context, kept alive
// for the caller; nil for any other handle.
std::shared_ptr<KorObject> keepMade(const void *context, const void *settings)
{
    std::lock_guard locker(madeLock);
    const auto found = made.find(context);
    if (found == made.end())
        return nullptr;
    const auto object = found->second.find(settings);
    return object == found->second.end() ? nullptr : object->second;
}

} // namespace

void *createConnectivitySettings(const void *context)
{
    if (!Context::find(context))
        return nullptr;
    ensureKind();
    std::shared_ptr<KorObject> settings = ObjectStore::create(libkorInterface::ZwsConnectivitySettings, nullptr);
    void *handle = settings.get();
    {
        // It starts as the saved settings, so that what the dialog leaves
        // out (a password it only shows masked) is the saved value.
        const NetworkSettings saved = networkSettingsOf(context);
        void *accessor = access::beginAccess(handle, access::ScopeKind::ReadWrite);
        properties::write<bool>(accessor, P::UseProxy, saved.useProxy, -1);
        properties::write<std::int32_t>(accessor, P::ProxyType, saved.proxyType, -1);
        properties::writeText(accessor, P::ProxyHost, saved.proxyHost, -1);
        properties::write<std::uint32_t>(accessor, P::ProxyPort, saved.proxyPort, -1);
        properties::writeText(accessor, P::ProxyUserName, saved.proxyUser, -1);
        if (!saved.proxyPassword.empty())
            properties::writeEncryptedText(context, accessor, P::ProxyPassword, saved.proxyPassword, -1);
        properties::write<bool>(accessor, P::VerifyCA, true, -1);
        access::endAccess(accessor);
    }
    std::lock_guard locker(madeLock);
    made[context][handle] = std::move(settings);
    return handle;
}

void freeConnectivitySettings(const void *context, void *settings)
{
    std::shared_ptr<KorObject> leaving;
    {
        std::lock_guard locker(madeLock);
        const auto found = made.find(context);
        if (found == made.end())
            return;
        const auto object = found->second.find(settings);
        if (object == found->second.end())
            return;
        leaving = std::move(object->second);
        found->second.erase(object);
        if (found->second.empty())
            made.erase(found);
    }
    // The object goes here, outside the lock.
}

std::optional<NetworkSettings> connectivityNetworkSettings(const void *context, void *settings)
{
    const std::shared_ptr<KorObject> kept = keepMade(context, settings);
    if (!kept)
        return std::nullopt;
    void *accessor = access::beginAccess(settings, access::ScopeKind::Read);
    if (!accessor)
        return std::nullopt;
    NetworkSettings network;
    network.useProxy = properties::read<bool>(accessor, P::UseProxy, -1);
    network.proxyType = properties::read<std::int32_t>(accessor, P::ProxyType, -1) == 1 ? 1 : 0;
    network.proxyHost = properties::readText(accessor, P::ProxyHost, -1).value_or(std::string());
    network.proxyPort = properties::read<std::uint32_t>(accessor, P::ProxyPort, -1);
    network.proxyUser = properties::readText(accessor, P::ProxyUserName, -1).value_or(std::string());
    network.proxyPassword = properties::readText(accessor, P::ProxyPassword, -1).value_or(std::string());
    access::endAccess(accessor);
    return network;
}

} // namespace korlib::aicenter
