// The set-up of a target built for the fuzzer: the environment and one
// application object for the whole run, as the program has when it reads.
#include "FuzzRegistry.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zelmora::fuzz::prepareProcess();
    static int argc = 1;
    static char name[] = "zelmora-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return 0;
}
