// The program file: the units start in order, the program block runs, and
// the units end in reverse order.
#include "CoreCallbacksRegistration.h"
#include "ZelmoraInitialization.h"
#include "ZelmoraProgram.h"
#include "cURL.h"
#include "libkor.h"
#include "libvask.h"

#include <QApplication>

#include <cstdio>
#include <dlfcn.h>
#include <exception>

// The TLS library and the MySQL client look these two names up in the main
// program; they are handed on to the in-house libraries that implement them.
extern "C" __attribute__((visibility("default"))) void *OPENSSL_Applink()
{
    using Fn = void *(*)();
    auto target = reinterpret_cast<Fn>(LibvaskHandle() ? dlsym(LibvaskHandle(), "OPENSSL_Applink") : nullptr);
    return target ? target() : nullptr;
}

extern "C" __attribute__((visibility("default"))) char *mysql_authentication_dialog_ask(void *mysql, int type,
                                                                                          const char *prompt,
                                                                                          char *buffer, int length)
{
    using Fn = char *(*)(void *, int, const char *, char *, int);
    auto target = reinterpret_cast<Fn>(LibkorHandle() ? dlsym(LibkorHandle(), "mysql_authentication_dialog_ask")
                                                      : nullptr);
    return target ? target(mysql, type, prompt, buffer, length) : nullptr;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int exitCode = 0;
    try {
        InitializeCurlUnit();
        StartUpApplication();
        RegisterCoreCallbacks();
        exitCode = ApplicationMain();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "Unhandled error: %s\n", error.what());
        exitCode = 217;
    } catch (...) {
        std::fprintf(stderr, "Unhandled error\n");
        exitCode = 217;
    }
    ShutDownApplication();
    FinalizeCurlUnit();
    return exitCode;
}
