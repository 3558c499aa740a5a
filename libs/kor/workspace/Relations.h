// Which objects of a workspace use which.
//
// A chart uses the data source it is bound to; a dashboard uses the charts
// on its pages; a data source, chart or dashboard uses every parameter that
// one of its texts (a query, a formula, a filter value, ...) refers to as
// {{name}}; names, its own or those it keeps of other objects, refer to
// nothing. Parameters use nothing. The uses form no cycle.
//
// The relation graph answers the windows' question "what does this object
// use, and what uses it" in the background: a node per top-level object,
// each with a handle vector of the nodes it uses and one of the nodes that
// use it. A node stays at its address for the life of the workspace and is
// brought up to date in place by every fetch, so a handle posted with
// "ChartsObjectRelationFetched" never dangles; its vectors are replaced by a
// fetch, which is why readers read only between lock() and unlock() and keep
// nothing of the graph after it.
#pragma once

#include "WorkspaceService.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korlib::workspace {

struct Use {
    KorObject *user = nullptr;
    KorObject *used = nullptr;
};

// Every use among the top-level objects of ws as the document stands.
std::vector<Use> usesOf(WorkspaceService &ws);

// Writes into each data source, chart and dashboard of ws the names of the
// top-level objects it uses and of those that use it (its UsingObjects and
// UsedByObjects text lists), in the order of the document. The service
// calls it after every change of the document, so that the lists always
// stand as the document does. The caller holds no lock of the store.
// Answers the objects whose lists it changed, each once, in the order of
// the document: those whose relations the edit changed.
std::vector<void *> writeUseNames(WorkspaceService &ws);

// How texts refer to the parameter named name.
std::string parameterReference(const std::string &name);
// Runs visit for every "{{" of text with what stands between it and the
// first "}}" after it (the name a reference there would have), in the
// order of the text; nothing after the last "}}". Takes time in proportion
// to the text, whatever its braces.
void forEachReference(std::string_view text, const std::function<void(std::string_view name)> &visit);

// What stands between each "{{" of the texts of object that may hold
// references (forEachReferenceText's) and the "}}" after it, each once, in
// the order of the texts: the names its references would have. The views
// point into the texts, so the caller holds the store's lock for as long as
// it keeps them.
std::vector<std::string_view> referencesIn(const KorObject &object);

// Runs visit for every text value of object and of the objects its lists
// hold, deep, in the order of their property numbers; empty texts are left
// out. The caller holds the store's lock.
void forEachText(const KorObject &object, const std::function<void(const std::string &)> &visit);
// forEachText without the names: the object's own, and those by which it
// keeps other objects (the names of what it uses and of what uses it, its
// connections, a node's connection, a page's name). What is left holds the
// texts a reference to a parameter may stand in: queries, formulas, filters,
// custom fields, titles, remarks, a page's drawing.
void forEachReferenceText(const KorObject &object, const std::function<void(const std::string &)> &visit);

class RelationGraph {
public:
    RelationGraph();
    ~RelationGraph();
    RelationGraph(const RelationGraph &) = delete;
    RelationGraph &operator=(const RelationGraph &) = delete;

    // The lock of the graph; the same thread may take it again. An unlock
    // by a thread that does not hold it is ignored.
    void lock();
    void unlock();

    // Brings every node up to date with the document; the node of object,
    // nil when it is not a top-level object of ws.
    void *update(WorkspaceService &ws, void *object);
    // The same for several objects: their nodes in their order.
    std::vector<void *> update(WorkspaceService &ws, const std::vector<void *> &objects);
    // The nodes that node uses and that use it (read under the lock).
    std::vector<void *> neighbours(void *node);

    // The getters of a node; they do not check their handle.
    static void *objectOf(void *node);
    static void *usingListOf(void *node);
    static void *usedByListOf(void *node);

private:
    struct Node {
        void *object = nullptr;
        void *usingList = nullptr;  // handle vector of nodes
        void *usedByList = nullptr; // handle vector of nodes
    };
    Node *nodeFor(void *object);

    std::mutex m_state;
    std::condition_variable m_released;
    std::thread::id m_owner;
    std::int32_t m_depth = 0;
    std::unordered_map<const void *, std::unique_ptr<Node>> m_nodes;
};

// Computes the relations of object on libkor's relation thread and posts
// "ChartsObjectRelationFetched" with its node as the information, once for
// the object as subject and once for the charts container; with postRelated
// the objects it uses and that use it are posted the same way.
void fetchRelations(const std::shared_ptr<WorkspaceService> &ws, void *object, bool postRelated);
// fetchRelations for each of objects (none with its related objects), the
// graph brought up to date once for all of them.
void fetchRelations(const std::shared_ptr<WorkspaceService> &ws, const std::vector<void *> &objects);

// ---- Foreign keys between tables of one connection

// A foreign key: the table whose columns refer, the table they refer to,
// and the column pairs in key order.
struct TableKey {
    std::string referencingTable;
    std::string referencedTable;
    std::vector<std::pair<std::string, std::string>> columns; // referencing, referenced
};

// Every foreign key of schema on the connection object server that table
// holds or that refers to table, read from the database's catalogue; a
// key that names no referenced column refers to the primary key. False with
// a message when the catalogue cannot be read.
bool foreignKeysOf(void *server, const std::string &schema, const std::string &table, std::vector<TableKey> &keys,
                   std::string &error);

} // namespace korlib::workspace
