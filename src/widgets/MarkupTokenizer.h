// The label markup: words and white space, the style tags <b> <i> <u> <s>,
// font colour <c:v> or <fc:v> ... </c> or </fc>, background <bc:v> ... </bc>,
// font size <fs:n> ... </fs>, links <a> ... </a>, <br>, tab stops <t>, <t:n>
// and <tf:n>, the digit space <dsp>, and entities inside words (&amp; &lt;
// &gt; &nbsp; &bull; &cent; &copy; &euro; &ndash; &reg; &trade;).
//
// NextToken splits a caption into tokens one at a time. It is exact for
// malformed input too, because captions written elsewhere rely on what a
// stray "<" or "&" does: malformed markup never raises, it is shown as text,
// dropped or ignored. Colour values are TColor values (0x00BBGGRR): "$"
// and up to 6 hexadecimal digits, up to 8 decimal digits (masked to 24
// bits), or a colour name such as clRed in any letter case.
#pragma once

#include "ColorTypes.h"

#include <QString>

// Token kinds.
enum : int {
    mdWord = 1,
    mdBoldOn = 2, mdBoldOff = 3,
    mdItalicOn = 4, mdItalicOff = 5,
    mdUnderlineOn = 6, mdUnderlineOff = 7,
    mdStrikeOn = 8, mdStrikeOff = 9,
    mdFontColor = 10, mdFontColorEnd = 11,
    mdLinkStart = 12, mdLinkEnd = 13,
    mdSpace = 14, mdLineBreak = 15,
    mdTab = 16, mdTabIndent = 17,
    mdDigitSpace = 18,
    mdFontSize = 19, mdFontSizeEnd = 20,
    mdBackColor = 21, mdBackColorEnd = 22,
};

struct TToken {
    int Kind = 0;
    QString Text;
    int Value = 0;
};

// Reads the token at Pos (1-based) and moves Pos past it; false when no
// token was found before the end of the text.
bool NextToken(const QString &Text, int &Pos, TToken &Token);

// Text to TColor; false (and Color unchanged) when it does not convert.
bool ColorNameToColor(const QString &Name, TColor &Color);
bool HexToColor(const QString &Digits, TColor &Color);
bool DecimalToColor(const QString &Digits, TColor &Color);

// A word's entities decoded.
QString DecodeEntities(const QString &Word);
