// The MongoDB client library runs in the program's process and trusts what
// a server sends: a reply whose lengths lie makes it read past its buffers.
// Every connection a client opens (to its host, to each host an SRV record
// names, to each member of a replica set it discovers) is therefore made
// through a stream of our own, which reads each reply whole, checks it
// (MongoReplyCheck.h) and only then lets the library read it. A refused
// reply fails the library's read like a broken connection, which the
// library then closes; the owner of the client learns of it from the state
// the streams share, and names it. The stream sits above the library's TLS,
// so what it checks is what the library would have read.
//
// The same stream bounds each call's wait for its reply: the reply must
// come whole within the call's limit (the socket timeout, or the connect
// timeout in a handshake) from the time the request went, however slowly
// it comes, and the wait is made in short steps so that a call ends when
// its owner cancels it. A reply declared past MaxReplyBytes is refused
// before any of it is kept, and a call whose reply was refused or did not
// come in time makes no new connection for the library to try again on.
// And it bounds the client's close: once the owner says the client is
// closing, every wait (for a reply, or for a request to go out) ends by the
// close's deadline, so that a server that went away cannot hold the close
// for the whole of the socket timeout.
#pragma once

#include <mongoc/mongoc.h>

#include <atomic>
#include <cstdint>

namespace korlib::drivers {

// What the connections of one client share with its owner.
struct MongoWireState {
    // Set when a reply was refused (tooLarge: for its declared length), or
    // did not come whole within timedOutAfterMs; the owner clears them when
    // a call begins. failedCall: either, and no connection is made then.
    std::atomic<bool> refused{false};
    std::atomic<bool> tooLarge{false};
    std::atomic<int> timedOutAfterMs{0};
    std::atomic<bool> failedCall{false};
    // The owner's cancel flag: while it is set, a wait for a reply ends and
    // no connection is made. None when null.
    const std::atomic<bool> *cancelled = nullptr;
    // Milliseconds a reply may take to arrive whole once it has begun,
    // when the library reads without waiting (after a poll of its own).
    int socketTimeoutMs = 30000;
    // Milliseconds a handshake's reply may take (the connect timeout).
    int connectTimeoutMs = 10000;
    mongoc_client_t *client = nullptr; // the client whose connections these are
    // Set once a connection of the client was made.
    std::atomic<bool> connected{false};
    // Milliseconds the close may wait for the server: the shorter of the
    // connect timeout and one second.
    int closeGraceMs = 1000;
    // Set by the owner as the client is let go; waits end by closeByMs (the
    // steady clock, in milliseconds).
    std::atomic<bool> closing{false};
    std::atomic<std::int64_t> closeByMs{0};

    // Marks the client as closing from now on.
    void beginClose();
    // A call begins: what the last one met is forgotten.
    void beginCall();
    // timeoutMs (negative: without end) shortened to what is left of the
    // close's grace once the client is closing.
    std::int32_t bounded(std::int32_t timeoutMs) const;
};

// A client for uri whose every connection passes its replies through the
// check; null with the reason in error when the library refuses the uri.
// state must outlive the client.
mongoc_client_t *guardedClient(const mongoc_uri_t *uri, MongoWireState &state, bson_error_t &error);

} // namespace korlib::drivers
