// What the tests over the real libkor share: the library loaded once per
// suite, the facade and the fetcher a fixture binds to its context, and
// readers and writers of the object tree through the facade's accessors.
// A derived fixture creates and destroys the context itself.
#pragma once

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "StringListTarget.h"
#include "libkor.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ztest {

// Reads and writes of the object tree through a facade's accessors, for
// fixtures that hold a facade of their own.
struct KorTreeAccess {
    TCCZelmora &facade;

    void *readObject(void *object, qint32 property, qint32 index = -1)
    {
        void *accessor = facade.beginReadAccess(object);
        void *value = kor::objectReadObject(accessor, property, index);
        facade.endAccess(accessor);
        return value;
    }
    std::vector<void *> list(void *object, qint32 property)
    {
        std::vector<void *> items;
        void *accessor = facade.beginReadAccess(object);
        const std::int32_t count = kor::objectReadListCount(accessor, property);
        for (std::int32_t i = 0; i < count; ++i)
            items.push_back(kor::objectReadObject(accessor, property, i));
        facade.endAccess(accessor);
        return items;
    }
    // The text of a string property, empty when there is none.
    std::string readString(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        char *text = nullptr;
        kor::objectReadString(accessor, property, -1, &text);
        facade.endAccess(accessor);
        std::string value = text ? text : "";
        kor::stringFree(text);
        return value;
    }
    void writeString(void *object, qint32 property, const std::string &value)
    {
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteString(accessor, property, value.c_str(), -1);
        facade.endAccess(accessor);
    }
};

class KorFacadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void *readObject(void *object, qint32 property, qint32 index = -1)
    {
        return KorTreeAccess{facade}.readObject(object, property, index);
    }
    std::vector<void *> list(void *object, qint32 property) { return KorTreeAccess{facade}.list(object, property); }
    // The text of a string property, empty when there is none.
    std::string readString(void *object, qint32 property) { return KorTreeAccess{facade}.readString(object, property); }
    std::int32_t readInt(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const std::int32_t value = kor::objectReadInt(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    qint64 readInt64(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const qint64 value = kor::objectReadInt64(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    void writeString(void *object, qint32 property, const std::string &value)
    {
        KorTreeAccess{facade}.writeString(object, property, value);
    }
    // Where a connection's settings object finds its server: the property
    // numbers of host, port, user, password and initial database (-1 for
    // none), and their values.
    struct ServerAddress {
        qint32 hostProperty, portProperty, userProperty, passwordProperty, initialDatabaseProperty;
        std::string host;
        int port;
        std::string user, password, database;
    };
    void writeServerAddress(void *settings, const ServerAddress &address)
    {
        writeString(settings, address.hostProperty, address.host);
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, address.portProperty, std::uint32_t(address.port), -1);
        facade.endAccess(accessor);
        writeString(settings, address.userProperty, address.user);
        writeString(settings, address.passwordProperty, address.password);
        if (address.initialDatabaseProperty >= 0)
            writeString(settings, address.initialDatabaseProperty, address.database);
    }
    // A new connection of connType in the context's local project, named
    // name and pointed at address.
    void *newConnection(libkorInterface::TCCConnType connType, const std::string &name, const ServerAddress &address)
    {
        constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10, ServerName = 0, ServerSettings = 10;
        void *project = readObject(facade.getZelmoraContext(), ContextLocalProject);
        void *connection = kor::newServer(facade.FCCHandle, project, connType);
        void *accessor = facade.beginReadWriteAccess(project);
        kor::objectInsertObject(accessor, ProjectConnections, connection, -1);
        facade.endAccess(accessor);
        writeString(connection, ServerName, name);
        writeServerAddress(readObject(connection, ServerSettings), address);
        return connection;
    }
    // The object named name in the core library's list group of object,
    // fetched anew; nil when there is none.
    void *listed(void *object, libkorInterface::TCMMiscInfoGroup group, const std::string &name)
    {
        StringObjectList items;
        EXPECT_TRUE(facade.obtainMiscListForEnumGroup(object, group, nullptr, true, false, &items));
        for (qsizetype i = 0; i < items.Count(); ++i)
            if (items.Strings(i) == QString::fromStdString(name))
                return items.Objects(i);
        return nullptr;
    }
    void writeInt(void *object, qint32 property, std::int32_t value)
    {
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteInt(accessor, property, value, -1);
        facade.endAccess(accessor);
    }
    void writeBool(void *object, qint32 property, bool value)
    {
        void *accessor = facade.beginReadWriteAccess(object);
        kor::objectWriteBool(accessor, property, value ? 1 : 0, -1);
        facade.endAccess(accessor);
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TCCZelmora facade;
    TCCZelmoraFetchObjects fetcher;
};

} // namespace ztest
