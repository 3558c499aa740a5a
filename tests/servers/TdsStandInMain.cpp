// tds-standin: the loopback SQL Server stand-in as a program of its own, for
// walking through the program by hand. It loads the fixture given (the
// shop fixture by default), prints its port and serves until it is ended;
// with --encrypt every session goes through TLS (a self-signed
// certificate for "localhost").
//
// With --log each statement is printed to the standard error as it comes;
// with --drip-login the sign-in is answered one byte a second.
//
//   tds-standin [--encrypt] [--log] [--drip-login] [--port N] [fixture.json]
#include "TdsStandIn.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    std::string fixture = ZELMORA_TDS_FIXTURES "/tds-shop.json";
    bool encrypt = false, log = false, dripLogin = false;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--encrypt")
            encrypt = true;
        else if (argument == "--log")
            log = true;
        else if (argument == "--drip-login")
            dripLogin = true;
        else if (argument == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else
            fixture = argument;
    }
    zelmora_test::TdsStandIn server("16.0.4135", port);
    if (encrypt)
        server.setEncryption(zelmora_test::TdsEncryption::Required);
    server.setDripLogin(dripLogin);
    if (log)
        server.setStatementLog([](const zelmora_test::TdsReceived &statement) {
            std::string line = (statement.rpc ? "rpc: " : "sql: ") + statement.text;
            for (const auto &[name, value] : statement.parameters)
                line += "  " + name + "=" + value;
            std::fprintf(stderr, "%s\n", line.c_str());
        });
    if (!server.port() || !server.loadFixtureFile(fixture)) {
        std::fprintf(stderr, "tds-standin: cannot serve %s\n", fixture.c_str());
        return 1;
    }
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
