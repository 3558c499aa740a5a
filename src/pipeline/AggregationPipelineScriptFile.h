// Pipeline script files as the pipeline window reads them: UTF-8, or UTF-16
// in either byte order when the file starts with its byte-order mark. The
// text is handed to the core library as data; nothing in it is run.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The largest script file read.
inline constexpr qint64 MaxPipelineScriptFileBytes = 4 * 1024 * 1024;

// 1 for FF FE, 2 for FE FF, 3 for EF BB BF, 0 for none.
int DetectBOM(const QByteArray &bytes);
// The text of a file's bytes, by its byte-order mark (UTF-8 without one),
// read through the code-page stream; nullopt when they are no valid text.
std::optional<QString> DecodeScriptBytes(const QByteArray &bytes);
// The file's text; nullopt with the reason when it cannot be read, is
// larger than the cap or holds bytes that are no text.
std::optional<QString> ReadPipelineScriptFile(const QString &path, QString &error);
