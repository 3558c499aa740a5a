// mongo-standin: the loopback MongoDB stand-in as a program of its own, for
// walking through the program by hand. It loads the fixture given (the shop
// fixture by default), prints its port and serves until it is ended. A
// way of spoiling the replies to one command (drip, silent, huge, endless
// or long; see SpoiledReply) plays a hostile server.
//
//   mongo-standin [fixture.json [drip|silent|huge|endless|long command]]
#include "MongoStandIn.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    zelmora_test::MongoStandIn server;
    const std::string fixture = argc > 1 ? argv[1] : ZELMORA_MONGO_FIXTURES "/mongo-shop.json";
    if (!server.port() || !server.loadFixtureFile(fixture)) {
        std::fprintf(stderr, "mongo-standin: cannot serve %s\n", fixture.c_str());
        return 1;
    }
    if (argc > 3) {
        using zelmora_test::SpoiledReply;
        const std::map<std::string, SpoiledReply> ways = {{"drip", SpoiledReply::Drip},
                                                          {"silent", SpoiledReply::Silent},
                                                          {"huge", SpoiledReply::Huge},
                                                          {"endless", SpoiledReply::EndlessBatches},
                                                          {"long", SpoiledReply::LongValue}};
        const auto way = ways.find(argv[2]);
        if (way == ways.end()) {
            std::fprintf(stderr, "mongo-standin: no way of spoiling replies is called %s\n", argv[2]);
            return 1;
        }
        server.spoilReplies(way->second, argv[3]);
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
