// The program file: the exported names that other code looks up in the main
// program, and the run.
#include "ZelmoraProgram.h"
#include "libkor.h"
#include "libvask.h"

#include <QApplication>

#include <dlfcn.h>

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
    return RunZelmoraProgram();
}
