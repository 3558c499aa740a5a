// What the workspace window and the charts designers share to show the
// workspace's objects alike: the icon of a data source, chart (by its type),
// dashboard or parameter, and the relation trees of an object (what it uses
// and what uses it), copied out of the core library's relation graph, their
// order and their release.
//
// The routines call the core library through the facade; without it an
// object has no icon (-1) and a relation has no object.
#pragma once

#include "libkorInterface.h"

#include <QtGlobal>

#include <memory>

class TCMObject;

// The icon of a workspace object in the 16 x 16 image list: three icons per
// kind, chosen by the object's display status (0 normal, 1 and 2 its two
// marked states); 496 for an object the core library cannot read in full.
// -1 for a nil handle and any other kind.
qint32 ObtainChartsObjectImageIndex(void *handle, void *formService);

// The icon of a data-source field by its type (TCMChartsFieldType) in the
// 16 x 16 image list: numbers, dates and times, anything else.
qint32 ObtainChartsFieldTypeImageIndex(quint32 fieldType);

// The TCMChartsFieldType of a custom field's values by its object type;
// changedToType is what a type-change field reads under
// ChangeTypeFieldTypeProperty.
inline constexpr qint32 ChangeTypeFieldTypeProperty = 5;
quint32 CustomFieldType(quint32 objectType, qint32 changedToType);
// The TCMChartsFieldType of a field as a data source lists it: a column's
// own field type, a custom field's by its kind. The caller holds a read
// bracket on the field.
quint32 ObtainListedFieldType(TCMObject &field);

// The icon of a field of a collection's data structure, by its value type
// (TCMDatasetValueType) and its field type. A Boolean reads as the text true
// or false in a data source, yet it shows as the Boolean fields of the other
// systems do (their bit type), not as text.
qint32 ObtainDataStructureFieldImageIndex(quint32 valueType, quint32 fieldType);

enum class TChartsRelationDirection { Using, UsedBy };

// The node of relation (a handle the relation notification gives) with the
// nodes it leads to in one direction, deep; the list of that direction is
// made even when empty. The caller holds the core library's relation lock
// while this reads, and releases the tree with
// ReleaseChartsObjectRelationTree.
libkorInterface::STChartsObjectRelationNode BuildChartsObjectRelationTree(void *relation,
                                                                          TChartsRelationDirection direction);
// Frees the two lists of node and of every node in them, and sets them to
// nil; cmObject is left as it is.
void ReleaseChartsObjectRelationTree(libkorInterface::STChartsObjectRelationNode &node);

// A relation tree that is released when its owner goes, unless it was
// handed over with Take. A tree read on a worker thread travels to its
// window in a queued step; a step dropped without running (the window gone,
// the program ending) frees the tree all the same. Shared, as the queue
// copies its steps.
class TChartsObjectRelationTree {
public:
    explicit TChartsObjectRelationTree(const libkorInterface::STChartsObjectRelationNode &node) : FNode(node) {}
    ~TChartsObjectRelationTree() { ReleaseChartsObjectRelationTree(FNode); }
    TChartsObjectRelationTree(const TChartsObjectRelationTree &) = delete;
    TChartsObjectRelationTree &operator=(const TChartsObjectRelationTree &) = delete;

    // The tree, now the caller's to release; the owner is left empty.
    libkorInterface::STChartsObjectRelationNode Take();

private:
    libkorInterface::STChartsObjectRelationNode FNode;
};

// BuildChartsObjectRelationTree into an owner of its own.
std::shared_ptr<TChartsObjectRelationTree> BuildOwnedChartsObjectRelationTree(void *relation,
                                                                              TChartsRelationDirection direction);

// The order of the relation trees: data sources, then charts, then
// dashboards; objects of one kind by the natural order of their names (a
// name ending in 2 before the same name ending in 10). Negative, zero or
// positive like a comparison; 0 for any other pair of kinds.
int CompareChartsRelationObjects(void *left, void *right);
