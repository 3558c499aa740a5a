// The routines every run-time library's loader gives, declared once for all
// of them. A loader's header names its library (Libtarn) and gets:
//   LibtarnFileName      the file's name ("libtarn.so")
//   LoadLibtarn()        unloads, loads the file and binds every entry in list
//                        order; a failure is shown in one error box and the
//                        status byte tells what happened. Never throws.
//   UnloadLibtarn()      frees the library when loaded; the status becomes 0
//                        and the entry variables nil
//   LibtarnHandle()      the module handle, nil while not loaded
//   LibtarnLoadStatus()  0 not loaded, 1 the file failed to load, 2 an entry
//                        is missing (those before it stay bound), 3 loaded
//   LibtarnLibrary()     the loader itself
#pragma once

#include <QtGlobal>

namespace zplatform { class RuntimeLibrary; }

#define ZPLATFORM_DECLARE_LOADER(Name)    \
    extern const char *const Name##FileName; \
    void Load##Name();                       \
    void Unload##Name();                     \
    void *Name##Handle();                    \
    quint8 Name##LoadStatus();               \
    zplatform::RuntimeLibrary &Name##Library();
