// The table viewer's form object as the program reads and writes it: the
// page, the row limit and whether it applies, the page's dataset and
// whether the viewed object goes to the recent objects. A window sets the
// paging before the first fetch; the viewer takes it up when it is
// prepared and writes its own state back after every change.
#pragma once

#include <cstdint>
#include <optional>

namespace korlib::tableview::record {

enum : std::int32_t {
    Page = 0,
    Limit = 1,
    UseLimit = 4,
    Dataset = 8,
    AddToRecent = 27,
};

// Describes the form object of table viewers (before the first is made).
void ensureKind();

struct Paging {
    std::int32_t page = 1;
    std::int32_t limit = 0;
    bool useLimit = true;
};

// The paging of a live form object; nullopt for anything else.
std::optional<Paging> read(const void *formObject);
// Writes paging and dataset into a live form object; nothing for anything
// else. The caller holds no lock of the store.
void write(const void *formObject, const Paging &paging, void *dataset);

} // namespace korlib::tableview::record
