// Loading a file into an editor and saving it back: the begin and end steps
// run on the main thread, the middle step (reading and decoding, or
// encoding and writing) on any thread.
#pragma once

#include "OlmEditor.h"

#include <QString>

namespace olm {

struct FileLoader {
    QString path;
    std::int64_t maxBytes = -1;
    QByteArray text; // UTF-8
    FileEncoding encoding = FileEncoding::Utf8;
    bool bom = false;
    int eolMode = QsciScintilla::EolUnix;
    bool loaded = false;
};

struct FileSaver {
    QString path;
    QByteArray text; // UTF-8, as the editor holds it
    FileEncoding encoding = FileEncoding::Utf8;
    bool bom = false;
};

// The text of a file's bytes as UTF-8, with how they were written: the
// byte-order mark decides; without one valid UTF-8 is taken as it is and
// anything else as Latin-1.
QByteArray DecodeFileBytes(const QByteArray &bytes, FileEncoding &encoding, bool &bom);
QByteArray EncodeFileText(const QByteArray &utf8, FileEncoding encoding, bool bom);
// The line-end mode of the first line end of a text (Unix when none).
int DetectEolMode(const QByteArray &text);

// The middle steps; false with a UTF-8 message on failure.
bool LoadFileBytes(FileLoader &loader, QByteArray &error);
bool SaveFileBytes(const FileSaver &saver, QByteArray &error);

} // namespace olm
