// The file a context's properties are saved to: the context's named values
// and each diagram's, in the diagrams' order, as JSON with the values'
// bytes in base64.
#pragma once

#include "MeruObjects.h"

#include <QByteArray>

#include <vector>

namespace meruimpl {

// Larger than any context's properties come to; a larger file is refused
// before it is read.
inline constexpr qint64 MaximumContextFileBytes = 4 * 1024 * 1024;

QByteArray contextFileText(const PropertyStore &context, const std::vector<const PropertyStore *> &diagrams);

// The stores a file's text holds: the context's, and those of its first
// diagrams (at most diagramCount, in their order; the file's others belong to
// no diagram and are not read). False, with nothing read, for a text that is
// no such file.
bool readContextFile(const QByteArray &text, std::size_t diagramCount, PropertyStore &context,
                     std::vector<PropertyStore> &diagrams);

} // namespace meruimpl
