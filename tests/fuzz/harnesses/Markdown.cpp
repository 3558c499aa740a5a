// The Markdown of an AI answer as the chat shows it: the text turned into RTF
// and the RTF read into the chat's text document.
#include "FuzzTarget.h"

#include "ChatRtfReader.h"
#include "MarkdownHelper.h"

#include <QTextDocument>

ZELMORA_FUZZ_TARGET(markdown, 16384)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!TMarkdownHelper::TextIsMarkdown(text))
        return 0;
    QFont font(QStringLiteral("Sans Serif"), 10);
    QFont code(QStringLiteral("monospace"), 10);
    const TMarkdownFont textFont{font, 0x202020, 96};
    const TMarkdownFont codeFont{code, 0x800000, 96};
    const QString rtf = TMarkdownHelper::TextToRTF(text, textFont, codeFont, 0xF0F0F0);
    ZELMORA_FUZZ_CHECK(rtf.startsWith(QLatin1String("{\\rtf")), "the document is not RTF");
    QTextDocument document;
    TChatRtfReader::Read(&document, rtf.toUtf8(), 96);
    return 0;
}
