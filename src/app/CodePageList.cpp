#include "CodePageList.h"

#include "CodePage.h"

namespace {

struct KnownCodePage {
    qint32 codePage;
    const char *name;
};

constexpr KnownCodePage KnownCodePages[] = {
    {437, "OEM United States"},        {737, "OEM Greek"},
    {775, "OEM Baltic"},               {850, "OEM Multilingual Latin 1"},
    {852, "OEM Latin 2"},              {855, "OEM Cyrillic"},
    {857, "OEM Turkish"},              {860, "OEM Portuguese"},
    {861, "OEM Icelandic"},            {862, "OEM Hebrew"},
    {863, "OEM French Canadian"},      {864, "OEM Arabic"},
    {865, "OEM Nordic"},               {866, "OEM Russian"},
    {869, "OEM Modern Greek"},         {874, "Thai"},
    {932, "Japanese (Shift-JIS)"},     {936, "Simplified Chinese (GBK)"},
    {949, "Korean"},                   {950, "Traditional Chinese (Big5)"},
    {1200, "Unicode (UTF-16)"},        {1250, "Central European (Windows)"},
    {1251, "Cyrillic (Windows)"},      {1252, "Western European (Windows)"},
    {1253, "Greek (Windows)"},         {1254, "Turkish (Windows)"},
    {1255, "Hebrew (Windows)"},        {1256, "Arabic (Windows)"},
    {1257, "Baltic (Windows)"},        {1258, "Vietnamese (Windows)"},
    {20866, "Cyrillic (KOI8-R)"},      {21866, "Cyrillic (KOI8-U)"},
    {28591, "Western European (ISO)"}, {28592, "Central European (ISO)"},
    {28595, "Cyrillic (ISO)"},         {28597, "Greek (ISO)"},
    {28599, "Turkish (ISO)"},          {28605, "Latin 9 (ISO)"},
    {51932, "Japanese (EUC)"},         {51949, "Korean (EUC)"},
    {54936, "Simplified Chinese (GB18030)"}, {65001, "Unicode (UTF-8)"},
};

} // namespace

QList<TCodePageEntry> InstalledCodePages(bool AWithUnicode)
{
    QList<TCodePageEntry> pages;
    for (const KnownCodePage &known : KnownCodePages) {
        const bool unicode = known.codePage == CodePageUTF8 || known.codePage == CodePageUTF16LE;
        if (unicode && !AWithUnicode)
            continue;
        // A code page the converter does not know gives nothing.
        if (!unicode && EncodeToCodePage(QStringLiteral("A"), known.codePage).isEmpty())
            continue;
        pages.append({known.codePage,
                      QString::number(known.codePage) + QStringLiteral(" (") + QString::fromUtf8(known.name) +
                          QLatin1Char(')')});
    }
    return pages;
}
