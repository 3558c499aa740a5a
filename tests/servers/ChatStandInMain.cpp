// chat-standin: the loopback chat endpoint as a program of its own, for
// walking through the program by hand. It answers with the key given
// (default "walk-key") and offers the model "walk-model"; it prints its
// address and serves until it is ended.
//
//   chat-standin [key]
#include "ChatStandIn.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray key = argc > 1 ? QByteArray(argv[1]) : QByteArrayLiteral("walk-key");
    ChatStandIn standIn(key, {QStringLiteral("walk-model")});
    std::printf("%s\n", qPrintable(standIn.base()));
    std::fflush(stdout);
    return app.exec();
}
