// Pages and copied objects as JSON text, and the checked way back. What is
// read may come from the clipboard, so it is checked whole before anything
// is built, and anything unexpected refuses the whole text.
#pragma once

#include "DrawModel.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace zdraw {

QByteArray pageToJson(const DrawPage &page);
QByteArray objectsToJson(const std::vector<DrawObject *> &objects);

struct ParsedPage {
    double width = 0;
    double height = 0;
    ObjectList objects; // not registered: page and parent pointers are nil
};

// A whole page: names unique, at most one spotlighted object.
bool parsePage(const char *text, std::int32_t length, ParsedPage &page);
// A copied fragment: names need not be free (pasting renames).
bool parseObjects(const char *text, std::int32_t length, ObjectList &objects);

} // namespace zdraw
