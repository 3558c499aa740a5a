// mongo-standin: the loopback MongoDB stand-in as a program of its own, for
// walking through the program by hand. It loads the fixture given (the shop
// fixture by default), prints its port and serves until it is ended.
//
//   mongo-standin [fixture.json]
#include "MongoStandIn.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    zelmora_test::MongoStandIn server;
    const std::string fixture = argc > 1 ? argv[1] : ZELMORA_MONGO_FIXTURES "/mongo-shop.json";
    if (!server.port() || !server.loadFixtureFile(fixture)) {
        std::fprintf(stderr, "mongo-standin: cannot serve %s\n", fixture.c_str());
        return 1;
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
