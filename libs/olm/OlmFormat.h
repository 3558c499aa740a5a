// Reformatting of a whole text for its language, and the text written as a
// string literal of a programming language. Texts are UTF-8.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace olm {

// One clause per line, clause bodies indented; JSON pretty-printed with
// arrays and objects shorter than shortBraceLength kept on one line. Other
// languages are re-indented only.
QByteArray BeautifyText(const QByteArray &text, std::int32_t language, int shortBraceLength,
                        bool uppercaseKeywords, int indentWidth);
// SQL without comments and with single spaces; JSON compact; other languages
// with their lines trimmed.
QByteArray MinifyText(const QByteArray &text, std::int32_t language, bool uppercaseKeywords);
// Every line indented by its bracket depth.
QByteArray AutoIndentText(const QByteArray &text, int indentWidth, bool useTabs);

// Copy-as-string languages.
enum : std::int32_t {
    CopyWithLanguageOBJC = 0,
    CopyWithLanguageJAVA = 1,
    CopyWithLanguagePHP = 2,
    CopyWithLanguageC = 3,
    CopyWithLanguageDELPHI = 4,
};
// The text as a string literal (one per line, joined as the language joins
// strings); empty for an unknown language.
QByteArray QuotedStringText(const QByteArray &text, std::int32_t language);

} // namespace olm
