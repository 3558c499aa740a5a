// One query-builder engine: the model behind one builder window. It keeps the
// dialect, the current schema, the stack of layers being edited, the tree of
// identifier candidates and the program's providers, and raises the window's
// events.
#pragma once

#include "QueryModel.h"
#include "QueryParser.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wyse {

// The clauses an element-modified event names.
struct ElementSet {
    std::uint32_t bits = 0;
    void add(std::int32_t element) { bits |= 1u << element; }
    bool contains(std::int32_t element) const { return element >= 0 && element < 32 && (bits >> element & 1u); }
    static ElementSet all()
    {
        ElementSet set;
        for (std::int32_t e = QBClauseSELECT; e <= QBClauseLIMIT; ++e)
            set.add(e);
        return set;
    }
};

struct Candidate : Component {
    Candidate() : Component(KindCandidate) {}
    static constexpr std::int32_t KindCandidate = 107;
    Candidate *parent = nullptr;
    std::string name;
    std::int32_t type = IdentifierTypeUNDEF;
    void *data = nullptr;      // the core library's object
    void *reference = nullptr; // a subquery candidate's component
    ComponentVector children;  // Candidate pointers, owned
    bool childrenLoaded = false;
    ~Candidate() override;
};

// What the provider fills: the new children of one parent. The provider
// runs on a worker while the main thread may reload the parent's own parent
// and so delete the parent: what it asks of the parent and its ancestors is
// answered from copies made on the main thread before it started.
struct ProviderContext {
    struct Ancestor {
        Candidate *candidate; // compared, never read on the worker
        Candidate *parent;
        std::string name;
        std::int32_t type;
    };
    Candidate *parent = nullptr;
    std::vector<Ancestor> ancestors; // the parent first
    std::vector<Candidate *> children;
    explicit ProviderContext(Candidate *parent);
    // The copy of the candidate when it is the parent or one of its
    // ancestors; nil for the children the provider made.
    const Ancestor *ancestor(const void *candidate) const;
    ~ProviderContext();
};

struct ObjectIdentifier : Component {
    ObjectIdentifier() : Component(KindObjectIdentifierTag) {}
    static constexpr std::int32_t KindObjectIdentifierTag = 106;
    std::string schema;
    std::string objectName;
};

struct FieldReference {
    Component *source = nullptr; // a source or an object identifier
    std::string fieldName;
};

struct Relation {
    Component *newSource = nullptr;
    std::string newField;
    std::string otherSchema;
    std::string otherObject;
    Component *otherSource = nullptr;
    std::string otherField;
};

struct RelationList {
    std::vector<Relation> relations;
};

struct EventCallbacks {
    TQBDatabaseTypeChangedEvent databaseTypeChanged = nullptr;
    TQBCurrentSchemaChangedEvent currentSchemaChanged = nullptr;
    TQBCandidateChildrenEvent childrenUpdateBegun = nullptr;
    TQBCandidateChildrenEvent childrenUpdateEnded = nullptr;
    TQBElementModifiedEvent elementModified = nullptr;
    TQBLayerChangedEvent layerChanged = nullptr;
    TQBComponentIdentifierUpdatedEvent identifierUpdated = nullptr;
    TQBComponentFocusChangedEvent focusChanged = nullptr;
};

class Engine : public std::enable_shared_from_this<Engine> {
public:
    explicit Engine(void *context);
    ~Engine();

    // The engine behind a handle while it is alive; nil otherwise.
    static std::shared_ptr<Engine> fromHandle(void *handle);
    static void *create(void *context);
    static void destroy(void *handle);

    void *context() const { return m_context; }
    EventCallbacks events;
    std::recursive_mutex lock;

    std::int32_t databaseType() const { return m_databaseType; }
    std::int32_t databaseVersion() const { return m_databaseVersion; }
    void setDatabaseType(std::int32_t type, std::int32_t version);
    const std::string &currentSchema() const { return m_currentSchema; }
    void setCurrentSchema(const std::string &schema);

    // Loads the statement of the text; false (and the user told why) when it
    // cannot be taken over.
    ParseResult parse(const std::string &text);
    // An empty top-level statement, made when the builder starts from scratch.
    Statement *ensureStatement();

    std::int32_t depth() const { return m_layers.empty() ? 0 : static_cast<std::int32_t>(m_layers.size()) - 1; }
    Statement *layer(std::int32_t index) const;
    std::string layerName(std::int32_t index) const;
    Statement *currentLayer() const { return m_layers.empty() ? nullptr : m_layers.back().statement; }
    void enterLayer(Statement *statement, const std::string &name);
    void leaveLayer();

    // Raises the element-modified event for the current layer.
    void notifyModified(void *sender, const ElementSet &elements);

    // Candidates.
    Candidate *root() { return &m_root; }
    void setCandidateProvider(void *holder, bool showSystemItems, TQBCandidateProvider provider);
    void requestChildren(Candidate *candidate, bool reload);
    void flushRequests();

    // The table, view or materialized view candidate a source parsed from
    // text stands for, found by its schema (or the current schema, or the
    // only one there is) and name. Nil while the candidates are not loaded;
    // the schema's are asked for then, and its update's end tells the panes.
    Candidate *findObjectCandidate(const ObjectSource &source);

    // Relations.
    void setRelationProvider(void *holder, TQBRelationProvider provider);
    // Adds a source for a table, view or materialized view candidate to the
    // current layer, joined by the relations the provider proposes.
    Source *addSourceForCandidate(void *sender, Candidate *candidate);
    // Gives the source's join, when it has no condition yet, the ON
    // conditions of the relations the provider proposes between the source
    // and the others of its layer; a comma join found related becomes an
    // inner join. The panes hear of a change.
    // A source that is not one of the current layer's is left alone, unread.
    void makeAutoJoin(void *sender, void *source);

    std::string text; // qb_obtainQuery's answer, kept until the next call

private:
    // The relation part of makeAutoJoin, under the lock; true when a
    // condition was made.
    bool joinByRelations(Statement &statement, Source *source);

    struct Layer {
        Statement *statement;
        std::string name;
    };

    void *m_context;
    std::int32_t m_databaseType = 0;
    std::int32_t m_databaseVersion = 0;
    std::string m_currentSchema;
    std::unique_ptr<Statement> m_top;
    std::vector<Layer> m_layers;
    Candidate m_root;
    std::vector<Candidate *> m_pending;
    void *m_candidateHolder = nullptr;
    bool m_showSystemItems = false;
    TQBCandidateProvider m_candidateProvider = nullptr;
    void *m_relationHolder = nullptr;
    TQBRelationProvider m_relationProvider = nullptr;
};

} // namespace wyse
