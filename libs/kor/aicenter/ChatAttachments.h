// What a chat session has attached (windows and database objects, with the
// three include flags) and the text that describes the attached objects to
// the AI: each table's and view's columns, with their types, the primary
// key and the foreign keys as the flags say, read from the database's own
// catalogue over the connection's session.
//
// describeAttachments opens connections and reads catalogues: it blocks,
// and is never called under the chat centre's lock. Any thread. A
// catalogue that cannot be read is named in the text with its reason.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korlib::aicenter {

struct ChatAttachments {
    std::vector<void *> forms;   // form services of attached windows
    std::vector<void *> objects; // schemas, tables, views
    bool includesType = true;
    bool includesPkey = true;
    bool includesFkey = true;
};

struct AttachmentDescription {
    std::string text;
    // "Schemas", "Tables", "Views", "Windows": the names attached, in the
    // order given.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};

AttachmentDescription describeAttachments(const void *context, const ChatAttachments &attachments);

} // namespace korlib::aicenter
