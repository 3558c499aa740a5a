// The decisions of the data viewer's editor panel that need no window: how
// high the panel may be, which language the text pane takes, which picture
// format a value holds, whether a picture fits at its own size, and the
// parts of an Oracle BFILE locator. Pure functions; any thread.
#pragma once

#include "OlmAbi.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

namespace dataeditrules {

// The editor panel's height kept between the splitter's minimum and the
// parent's height less that minimum and the splitter's own height.
int ClampEditorHeight(int height, int parentHeight, int minimumSize, int splitterHeight);

// The text pane's language. Without automatic choice it is `lexer`. With
// it, MongoDB data whose first 1000 bytes, trimmed, start with "{" or "["
// is MongoDB; everything else is what `detect` finds (a detected JSON is
// MongoDB for MongoDB data).
TEECodeLanguage ChooseLexer(bool autoLexer, TEECodeLanguage lexer, bool mongo, const QByteArray &text,
                            const std::function<TEECodeLanguage()> &detect);

enum class PictureFormat { None, Bitmap, Gif, Jpeg, Png };
// The picture format by the first two bytes: "BM", "GI", FF D8, 89 50.
PictureFormat PictureFormatOf(const QByteArray &bytes);

// The smaller of available width / picture width and available height /
// picture height; 0 without a picture.
double FitRatio(const QSize &available, const QSize &picture);
// A picture is shown at its own size when the ratio is above 1 (it fits
// with room to spare); exactly as large as the area it is scaled to fit.
inline bool ShowsAtActualSize(double ratio) { return ratio > 1.0; }

// "[BFILE](DIR, file.png)" gives DIR and file.png; a text without
// "[BFILE]" gives nothing.
void ParseBFileLocator(const QString &text, QString &directory, QString &fileName);

// The colour a record-view editor takes: a changed value wins over the
// focused editor of the current column, which wins over a search hit.
enum class RecordEditorColor { Changed, Focused, SearchHit, Normal };
RecordEditorColor RecordViewEditorColor(bool changed, bool currentAndFocused, bool searchHit);

// The parts of a timestamp text "2024-01-31 10:11:12.123456 +01:00": the
// digits after the "." of the second piece, and the third piece.
QString ExtractFractionalSeconds(const QString &text);
QString ExtractTimeZone(const QString &text);

} // namespace dataeditrules
