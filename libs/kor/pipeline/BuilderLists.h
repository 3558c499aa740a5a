// The sort and projection lists that the nested-list editors edit, and the
// MongoDB documents they stand for, both ways. A sort list holds the keys
// sorted by 1 or -1; a projection list names the fields it shows or those
// it hides ("_id" hidden beside shown fields is the one mix, a switch of its
// own). What a list cannot hold (a $meta sort, a projection expression, a
// mix of shown and hidden fields) comes back from filling as a document of
// its own, so that the caller keeps it or refuses the document.
//
// The functions take the store's lock themselves: call them without it.
// Documents are relaxed JSON; nothing in them is evaluated. Any thread.
#pragma once

#include "store/Properties.h"

#include <string>
#include <variant>

namespace korlib {
class KorObject;
}

namespace korlib::pipeline::lists {

// A property's value of type T, or empty when it holds another type.
template <class T> T valueOf(PropertySet &set, std::int32_t number, T empty)
{
    const StoredValue *stored = set.find(number);
    return stored && std::holds_alternative<T>(*stored) ? std::get<T>(*stored) : empty;
}
std::string textOf(PropertySet &set, std::int32_t number);

// Replaces the list's entries with the keys of a sort document (empty or
// {} for none); what the list cannot hold is answered, empty when nothing.
std::string fillSorts(KorObject &sorts, const std::string &json);
// The document of the list's enabled entries followed by rest; empty when
// there is neither.
std::string sortDocument(KorObject &sorts, const std::string &rest);

std::string fillProjections(KorObject &projections, const std::string &json);
std::string projectionDocument(KorObject &projections, const std::string &rest);

} // namespace korlib::pipeline::lists
