#include "VariantStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace korlib::variants {

namespace {

struct MapNode;
struct ListNode;

enum class NodeKind { Value, Map, List };

// Every node is registered under its id while it lives. The store's lock is
// held whenever a node is made or destroyed.
struct Node {
    explicit Node(NodeKind kind);
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    void *handle() const { return reinterpret_cast<void *>(id); }

    const NodeKind kind;
    const std::uintptr_t id;
    // The container that owns this node; nil for a root.
    Node *owner = nullptr;
};

struct WeakPointer {
    void *pointer;
};

using Value = std::variant<std::string, bool, std::int32_t, std::int64_t, float, double, WeakPointer,
                           std::unique_ptr<MapNode>, std::unique_ptr<ListNode>>;

struct ValueNode : Node {
    explicit ValueNode(Value initial);
    ~ValueNode() override;
    // Replaces the value; a map or list in it becomes this node's.
    void assign(Value newValue);

    Value value;
};

using Slot = std::unique_ptr<ValueNode>;

struct MapNode : Node {
    MapNode() : Node(NodeKind::Map) {}
    // The slot of key, or nullptr.
    Slot *find(std::string_view key)
    {
        const auto it = index.find(std::string(key));
        return it == index.end() ? nullptr : &items[it->second].second;
    }

    std::vector<std::pair<std::string, Slot>> items;
    std::unordered_map<std::string, std::size_t> index;
};

struct ListNode : Node {
    ListNode() : Node(NodeKind::List) {}
    std::vector<Slot> items;
};

// Ids carry a tag in their top byte, so that they never equal the address of
// an object or another kind of handle.
constexpr std::uintptr_t idTag = std::uintptr_t(0x5A) << (sizeof(std::uintptr_t) * CHAR_BIT - 8);

std::mutex storeLock;
std::uintptr_t lastId = 0;
std::unordered_map<std::uintptr_t, Node *> liveNodes;
std::unordered_map<const Node *, std::unique_ptr<Node>> roots;

Node::Node(NodeKind kind) : kind(kind), id(idTag | ++lastId) { liveNodes.emplace(id, this); }

Node::~Node() { liveNodes.erase(id); }

ValueNode::ValueNode(Value initial) : Node(NodeKind::Value) { assign(std::move(initial)); }

ValueNode::~ValueNode() = default;

void ValueNode::assign(Value newValue)
{
    value = std::move(newValue);
    if (auto *map = std::get_if<std::unique_ptr<MapNode>>(&value))
        (*map)->owner = this;
    else if (auto *list = std::get_if<std::unique_ptr<ListNode>>(&value))
        (*list)->owner = this;
}

template <class T> T *find(void *handle)
{
    constexpr NodeKind kind = std::is_same_v<T, ValueNode> ? NodeKind::Value
                              : std::is_same_v<T, MapNode> ? NodeKind::Map
                                                           : NodeKind::List;
    const auto it = liveNodes.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == liveNodes.end() || it->second->kind != kind)
        return nullptr;
    return static_cast<T *>(it->second);
}

void *makeRoot(std::unique_ptr<Node> node)
{
    void *handle = node->handle();
    const Node *key = node.get();
    roots.emplace(key, std::move(node));
    return handle;
}

template <class T> std::unique_ptr<T> takeRoot(T *node)
{
    const auto it = roots.find(node);
    std::unique_ptr<Node> owned = std::move(it->second);
    roots.erase(it);
    return std::unique_ptr<T>(static_cast<T *>(owned.release()));
}

void deleteRoot(const Node *node)
{
    if (node && !node->owner)
        roots.erase(node);
}

const Node *rootOf(const Node *node)
{
    while (node->owner)
        node = node->owner;
    return node;
}

Slot cloneSlot(const Slot &slot);

std::unique_ptr<MapNode> cloneMap(const MapNode &map)
{
    auto copy = std::make_unique<MapNode>();
    copy->items.reserve(map.items.size());
    for (const auto &[key, slot] : map.items) {
        copy->items.emplace_back(key, cloneSlot(slot));
        if (copy->items.back().second)
            copy->items.back().second->owner = copy.get();
    }
    copy->index = map.index;
    return copy;
}

std::unique_ptr<ListNode> cloneList(const ListNode &list)
{
    auto copy = std::make_unique<ListNode>();
    copy->items.reserve(list.items.size());
    for (const Slot &slot : list.items) {
        copy->items.push_back(cloneSlot(slot));
        if (copy->items.back())
            copy->items.back()->owner = copy.get();
    }
    return copy;
}

Value cloneValue(const Value &value)
{
    return std::visit(
        [](const auto &v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::unique_ptr<MapNode>>)
                return cloneMap(*v);
            else if constexpr (std::is_same_v<T, std::unique_ptr<ListNode>>)
                return cloneList(*v);
            else
                return v;
        },
        value);
}

Slot cloneSlot(const Slot &slot) { return slot ? std::make_unique<ValueNode>(cloneValue(slot->value)) : nullptr; }

// What a container stores for value: the root itself, handed over, or a
// copy when value already belongs to a container or holds this container.
Slot storable(ValueNode *value, const Node *container)
{
    if (!value->owner && rootOf(container) != value)
        return takeRoot(value);
    return std::make_unique<ValueNode>(cloneValue(value->value));
}

// The node a handle given for storing stands for: nil stays nil (stored as
// a nil slot), an unknown handle stops the change.
bool resolveValue(void *handle, ValueNode *&value)
{
    value = handle ? find<ValueNode>(handle) : nullptr;
    return !handle || value;
}

// ---- Reading ----------------------------------------------------------------

template <class T> bool parseWhole(const std::string &text, T &out)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

template <class Int> Int clampToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (d >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(d);
}

std::int64_t integerOf(const Value &value)
{
    return std::visit(
        [](const auto &v) -> std::int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                std::int64_t i = 0;
                double d = 0;
                if (parseWhole(v, i))
                    return i;
                return parseWhole(v, d) ? clampToInt<std::int64_t>(d) : 0;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return clampToInt<std::int64_t>(v);
            } else if constexpr (std::is_arithmetic_v<T>) {
                return static_cast<std::int64_t>(v);
            } else {
                return 0;
            }
        },
        value);
}

double numberOf(const Value &value)
{
    return std::visit(
        [](const auto &v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                double d = 0;
                return parseWhole(v, d) ? d : 0.0;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return static_cast<double>(v);
            } else {
                return 0.0;
            }
        },
        value);
}

template <class Number> std::string numberText(Number n)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string textOf(const Value &value)
{
    return std::visit(
        [](const auto &v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_arithmetic_v<T>)
                return numberText(v);
            else
                return {};
        },
        value);
}

bool truthOf(const Value &value)
{
    if (const auto *text = std::get_if<std::string>(&value)) {
        std::string lower(*text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == "true" || numberOf(value) != 0.0;
    }
    if (std::holds_alternative<WeakPointer>(value) || std::holds_alternative<std::unique_ptr<MapNode>>(value) ||
        std::holds_alternative<std::unique_ptr<ListNode>>(value))
        return false;
    return numberOf(value) != 0.0;
}

// Runs read on the value behind handle, or gives fallback.
template <class R, class Read> R readValue(void *handle, R fallback, Read read)
{
    std::lock_guard locker(storeLock);
    const ValueNode *node = find<ValueNode>(handle);
    return node ? read(node->value) : fallback;
}

template <class... A> void *createRoot(A &&...value)
{
    std::lock_guard locker(storeLock);
    return makeRoot(std::make_unique<ValueNode>(Value(std::forward<A>(value)...)));
}

} // namespace

// ---- Creating and changing --------------------------------------------------

void *createString(std::string_view value) { return createRoot(std::in_place_type<std::string>, value); }
void *createBool(bool value) { return createRoot(std::in_place_type<bool>, value); }
void *createInt(std::int32_t value) { return createRoot(std::in_place_type<std::int32_t>, value); }
void *createInt64(std::int64_t value) { return createRoot(std::in_place_type<std::int64_t>, value); }
void *createFloat(float value) { return createRoot(std::in_place_type<float>, value); }
void *createDouble(double value) { return createRoot(std::in_place_type<double>, value); }
void *createWeakPointer(void *value) { return createRoot(std::in_place_type<WeakPointer>, WeakPointer{value}); }

void *createWithMap(void *map)
{
    std::lock_guard locker(storeLock);
    MapNode *node = find<MapNode>(map);
    if (!node)
        return nullptr;
    return makeRoot(std::make_unique<ValueNode>(node->owner ? cloneMap(*node) : takeRoot(node)));
}

void *createWithList(void *list)
{
    std::lock_guard locker(storeLock);
    ListNode *node = find<ListNode>(list);
    if (!node)
        return nullptr;
    return makeRoot(std::make_unique<ValueNode>(node->owner ? cloneList(*node) : takeRoot(node)));
}

void setValue(void *variant, void *newValue)
{
    std::lock_guard locker(storeLock);
    ValueNode *target = find<ValueNode>(variant);
    ValueNode *source = find<ValueNode>(newValue);
    if (!target || !source || target == source)
        return;
    target->assign(std::move(storable(source, target)->value));
}

void deleteVariant(void *variant)
{
    std::lock_guard locker(storeLock);
    deleteRoot(find<ValueNode>(variant));
}

// ---- Reading ----------------------------------------------------------------

std::optional<std::string> asString(void *variant)
{
    return readValue<std::optional<std::string>>(variant, std::nullopt, textOf);
}

std::int32_t asInt(void *variant)
{
    return readValue<std::int32_t>(variant, 0, [](const Value &v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(integerOf(v), INT32_MIN, INT32_MAX));
    });
}

bool asBool(void *variant) { return readValue<bool>(variant, false, truthOf); }

std::int64_t asInt64(void *variant) { return readValue<std::int64_t>(variant, 0, integerOf); }

float asFloat(void *variant)
{
    return readValue<float>(variant, 0.0f, [](const Value &v) {
        if (const auto *f = std::get_if<float>(&v))
            return *f;
        return static_cast<float>(numberOf(v));
    });
}

double asDouble(void *variant) { return readValue<double>(variant, 0.0, numberOf); }

void *asWeakPointer(void *variant)
{
    return readValue<void *>(variant, nullptr, [](const Value &v) -> void * {
        const auto *weak = std::get_if<WeakPointer>(&v);
        return weak ? weak->pointer : nullptr;
    });
}

void *asMap(void *variant)
{
    return readValue<void *>(variant, nullptr, [](const Value &v) -> void * {
        const auto *map = std::get_if<std::unique_ptr<MapNode>>(&v);
        return map ? (*map)->handle() : nullptr;
    });
}

void *asList(void *variant)
{
    return readValue<void *>(variant, nullptr, [](const Value &v) -> void * {
        const auto *list = std::get_if<std::unique_ptr<ListNode>>(&v);
        return list ? (*list)->handle() : nullptr;
    });
}

// ---- Maps -------------------------------------------------------------------

void *mapCreate()
{
    std::lock_guard locker(storeLock);
    return makeRoot(std::make_unique<MapNode>());
}

void mapDelete(void *map)
{
    std::lock_guard locker(storeLock);
    deleteRoot(find<MapNode>(map));
}

void mapSet(void *map, std::string_view key, void *value)
{
    std::lock_guard locker(storeLock);
    MapNode *node = find<MapNode>(map);
    ValueNode *item = nullptr;
    if (!node || !resolveValue(value, item))
        return;
    Slot *slot = node->find(key);
    if (slot && item && slot->get() == item)
        return;
    Slot stored = item ? storable(item, node) : nullptr;
    if (stored)
        stored->owner = node;
    if (slot) {
        *slot = std::move(stored);
        return;
    }
    node->index.emplace(std::string(key), node->items.size());
    node->items.emplace_back(std::string(key), std::move(stored));
}

void *mapGet(void *map, std::string_view key)
{
    std::lock_guard locker(storeLock);
    MapNode *node = find<MapNode>(map);
    Slot *slot = node ? node->find(key) : nullptr;
    return slot && *slot ? (*slot)->handle() : nullptr;
}

std::int64_t mapSize(void *map)
{
    std::lock_guard locker(storeLock);
    const MapNode *node = find<MapNode>(map);
    return node ? static_cast<std::int64_t>(node->items.size()) : 0;
}

std::optional<std::string> mapKey(void *map, std::int64_t index)
{
    std::lock_guard locker(storeLock);
    const MapNode *node = find<MapNode>(map);
    if (!node || index < 0 || static_cast<std::uint64_t>(index) >= node->items.size())
        return std::nullopt;
    return node->items[static_cast<std::size_t>(index)].first;
}

// ---- Lists ------------------------------------------------------------------

void *listCreate()
{
    std::lock_guard locker(storeLock);
    return makeRoot(std::make_unique<ListNode>());
}

void listDelete(void *list)
{
    std::lock_guard locker(storeLock);
    deleteRoot(find<ListNode>(list));
}

void listAdd(void *list, void *value, std::int64_t index)
{
    std::lock_guard locker(storeLock);
    ListNode *node = find<ListNode>(list);
    ValueNode *item = nullptr;
    if (!node || !resolveValue(value, item))
        return;
    Slot stored = item ? storable(item, node) : nullptr;
    if (stored)
        stored->owner = node;
    const bool inside = index >= 0 && static_cast<std::uint64_t>(index) <= node->items.size();
    node->items.insert(inside ? node->items.begin() + static_cast<std::ptrdiff_t>(index) : node->items.end(),
                       std::move(stored));
}

void listSet(void *list, void *value, std::int64_t index)
{
    std::lock_guard locker(storeLock);
    ListNode *node = find<ListNode>(list);
    ValueNode *item = nullptr;
    if (!node || !resolveValue(value, item) || index < 0 || static_cast<std::uint64_t>(index) >= node->items.size())
        return;
    Slot &slot = node->items[static_cast<std::size_t>(index)];
    if (item && slot.get() == item)
        return;
    Slot stored = item ? storable(item, node) : nullptr;
    if (stored)
        stored->owner = node;
    slot = std::move(stored);
}

void *listGet(void *list, std::int64_t index)
{
    std::lock_guard locker(storeLock);
    const ListNode *node = find<ListNode>(list);
    if (!node || index < 0 || static_cast<std::uint64_t>(index) >= node->items.size())
        return nullptr;
    const Slot &slot = node->items[static_cast<std::size_t>(index)];
    return slot ? slot->handle() : nullptr;
}

std::int64_t listSize(void *list)
{
    std::lock_guard locker(storeLock);
    const ListNode *node = find<ListNode>(list);
    return node ? static_cast<std::int64_t>(node->items.size()) : 0;
}

} // namespace korlib::variants
