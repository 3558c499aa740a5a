// The text of a rich-text (RTF) document, for a read-only view: paragraphs
// and line breaks become line feeds, tabs stay tabs, escaped and Unicode
// characters are decoded, and the document's tables of fonts, colours and
// styles, its pictures and every other ignorable part are left out.
// Formatting is dropped. Bytes that are no RTF document are read as UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

namespace zplatform {

QString RtfToPlainText(const QByteArray &document);

} // namespace zplatform
