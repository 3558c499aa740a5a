// The real core library with the sample workspace open in a workspace
// window, and the data-source designers a test opened, closed when it ends.
#pragma once

#include "../common/DesignerSampleFixture.h"
#include "../common/KorFacadeTest.h"

#include "ChartsDataSourceDesignForm.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace datasourcetest {

// Opens a connection of the source tree and its schema "main", waiting for
// each level to be listed; the schema's node, or null.
inline TSourceTreeNode *OpenMainSchema(TChartsDataSourceDesignForm *form, TSourceTreeNode *server)
{
    using designertest::waitUntil;
    if (!server)
        return nullptr;
    form->SourceTree()->setCurrentItem(server);
    form->SourceTreeDoubleClicked(server);
    if (!waitUntil([&] { return server->Data.FetchedChild && !form->IsNodeAnimating(server); }))
        return nullptr;
    TSourceTreeNode *schema = TChartsDataSourceDesignForm::FindChildNodeByNameAndType(server, "main", itSchema);
    if (!schema)
        return nullptr;
    form->ExpandTreeNode(schema);
    if (!waitUntil([&] { return schema->Data.FetchedChild && !form->IsNodeAnimating(schema); }))
        return nullptr;
    return schema;
}

// The errors the core library showed, collected from its error callback
// (any thread) for a test to read.
struct ShownCoreErrors {
    static void Capture(void *, std::intptr_t, const char *text)
    {
        std::lock_guard locker(lock());
        seen().emplace_back(text ? text : "");
    }
    static void Clear()
    {
        std::lock_guard locker(lock());
        seen().clear();
    }
    // One line per error; empty when there was none.
    static std::string Text()
    {
        std::lock_guard locker(lock());
        std::string text;
        for (const std::string &error : seen())
            text += error + "\n";
        return text;
    }

private:
    static std::mutex &lock()
    {
        static std::mutex held;
        return held;
    }
    static std::vector<std::string> &seen()
    {
        static std::vector<std::string> errors;
        return errors;
    }
};

// A new connection of connType in the local project, named name (also as
// shown); its settings object in settings. Null when it could not be made.
inline void *NewProjectConnection(TCCZelmora &facade, libkorInterface::TCCConnType connType, const std::string &name,
                                  void *&settings)
{
    constexpr qint32 ContextLocalProject = 3, ProjectConnections = 10, ServerName = 0, ServerDisplayName = 2,
                     ServerSettings = 10;
    ztest::KorTreeAccess tree{facade};
    void *project = tree.readObject(facade.getZelmoraContext(), ContextLocalProject);
    void *connection = kor::newServer(facade.FCCHandle, project, connType);
    settings = nullptr;
    if (!connection)
        return nullptr;
    void *accessor = facade.beginReadWriteAccess(project);
    kor::objectInsertObject(accessor, ProjectConnections, connection, -1);
    facade.endAccess(accessor);
    tree.writeString(connection, ServerName, name);
    tree.writeString(connection, ServerDisplayName, name);
    settings = tree.readObject(connection, ServerSettings);
    return connection;
}

// The connection of that name in a section of the designer's source tree;
// null while the designer prepares, or while no section lists it.
inline TSourceTreeNode *ConnectionNodeNamed(TChartsDataSourceDesignForm *form, const QString &name)
{
    if (form->IsPreparing())
        return nullptr;
    for (TSourceTreeNode *section :
         {form->ProjectSectionNode(), form->DanglingSectionNode(), form->WorkspaceSectionNode()})
        for (int i = 0; section && i < section->childCount(); ++i)
            if (auto *node = static_cast<TSourceTreeNode *>(section->child(i)); node->Data.Name == name)
                return node;
    return nullptr;
}

class DataSourceDesignersTest : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true, .objectFetcher = true}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
    }
    void TearDown() override
    {
        for (QPointer<TChartsDataSourceDesignForm> &form : forms)
            delete form.data();
        forms.clear();
        threads->WaitThreadsTerminate();
        stopCore();
    }

    QList<QPointer<TChartsDataSourceDesignForm>> forms;
};

} // namespace datasourcetest
