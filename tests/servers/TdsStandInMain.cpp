// tds-standin: the loopback SQL Server stand-in as a program of its own, for
// walking through the program by hand. It loads the fixture given (the
// shop fixture by default), prints its port and serves until it is ended;
// with --encrypt every session goes through TLS (a self-signed
// certificate for "localhost").
//
//   tds-standin [--encrypt] [fixture.json]
#include "TdsStandIn.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    zelmora_test::TdsStandIn server;
    std::string fixture = ZELMORA_TDS_FIXTURES "/tds-shop.json";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--encrypt")
            server.setEncryption(zelmora_test::TdsEncryption::Required);
        else
            fixture = argv[i];
    }
    if (!server.port() || !server.loadFixtureFile(fixture)) {
        std::fprintf(stderr, "tds-standin: cannot serve %s\n", fixture.c_str());
        return 1;
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
