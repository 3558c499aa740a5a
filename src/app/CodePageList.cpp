#include "CodePageList.h"

#include "CodePage.h"
#include "Localization.h"

#include <QComboBox>

#include <algorithm>

namespace {

struct TCodePageRow {
    qint32 codePage;
    const char *description;
};

const TCodePageRow CodePageRows[] = {
    {37, "IBM EBCDIC - U.S./Canada"},
    {437, "OEM - United States"},
    {500, "IBM EBCDIC - International"},
    {708, "Arabic - ASMO"},
    {720, "Arabic - Transparent ASMO"},
    {737, "OEM - Greek 437G"},
    {775, "OEM - Baltic"},
    {850, "OEM - Multilingual Latin I"},
    {852, "OEM - Latin II"},
    {855, "OEM - Cyrillic"},
    {857, "OEM - Turkish"},
    {858, "OEM - Multilingual Latin I + Euro"},
    {860, "OEM - Portuguese"},
    {861, "OEM - Icelandic"},
    {862, "OEM - Hebrew"},
    {863, "OEM - Canadian French"},
    {864, "OEM - Arabic"},
    {865, "OEM - Nordic"},
    {866, "OEM - Russian"},
    {869, "OEM - Modern Greek"},
    {870, "IBM EBCDIC - Multilingual/ROECE (Latin-2)"},
    {874, "ANSI/OEM - Thai"},
    {875, "IBM EBCDIC - Modern Greek"},
    {932, "ANSI/OEM - Japanese Shift-JIS"},
    {936, "ANSI/OEM - Simplified Chinese GBK"},
    {949, "ANSI/OEM - Korean"},
    {950, "ANSI/OEM - Traditional Chinese Big5"},
    {1026, "IBM EBCDIC - Turkish (Latin-5)"},
    {1047, "IBM EBCDIC - Latin-1/Open System"},
    {1140, "IBM EBCDIC - U.S./Canada (37 + Euro)"},
    {1141, "IBM EBCDIC - Germany (20273 + Euro)"},
    {1142, "IBM EBCDIC - Denmark/Norway (20277 + Euro)"},
    {1143, "IBM EBCDIC - Finland/Sweden (20278 + Euro)"},
    {1144, "IBM EBCDIC - Italy (20280 + Euro)"},
    {1145, "IBM EBCDIC - Latin America/Spain (20284 + Euro)"},
    {1146, "IBM EBCDIC - United Kingdom (20285 + Euro)"},
    {1147, "IBM EBCDIC - France (20297 + Euro)"},
    {1148, "IBM EBCDIC - International (500 + Euro)"},
    {1149, "IBM EBCDIC - Icelandic (20871 + Euro)"},
    {1250, "ANSI - Central Europe"},
    {1251, "ANSI - Cyrillic"},
    {1252, "ANSI - Latin I"},
    {1253, "ANSI - Greek"},
    {1254, "ANSI - Turkish"},
    {1255, "ANSI - Hebrew"},
    {1256, "ANSI - Arabic"},
    {1257, "ANSI - Baltic"},
    {1258, "ANSI/OEM - Viet Nam"},
    {1361, "Korean - Johab"},
    {10000, "MAC - Roman"},
    {10001, "MAC - Japanese"},
    {10002, "MAC - Traditional Chinese Big5"},
    {10003, "MAC - Korean"},
    {10004, "MAC - Arabic"},
    {10005, "MAC - Hebrew"},
    {10006, "MAC - Greek I"},
    {10007, "MAC - Cyrillic"},
    {10008, "MAC - Simplified Chinese GB 2312"},
    {10010, "MAC - Romania"},
    {10017, "MAC - Ukraine"},
    {10021, "MAC - Thai"},
    {10029, "MAC - Latin II"},
    {10079, "MAC - Icelandic"},
    {10081, "MAC - Turkish"},
    {10082, "MAC - Croatia"},
    {20000, "CNS - Taiwan"},
    {20001, "TCA - Taiwan"},
    {20002, "Eten - Taiwan"},
    {20003, "IBM5550 - Taiwan"},
    {20004, "TeleText - Taiwan"},
    {20005, "Wang - Taiwan"},
    {20105, "IA5 IRV International Alphabet No.5"},
    {20106, "IA5 German"},
    {20107, "IA5 Swedish"},
    {20108, "IA5 Norwegian"},
    {20127, "US-ASCII"},
    {20261, "T.61"},
    {20269, "ISO 6937 Non-Spacing Accent"},
    {20273, "IBM EBCDIC - Germany"},
    {20277, "IBM EBCDIC - Denmark/Norway"},
    {20278, "IBM EBCDIC - Finland/Sweden"},
    {20280, "IBM EBCDIC - Italy"},
    {20284, "IBM EBCDIC - Latin America/Spain"},
    {20285, "IBM EBCDIC - United Kingdom"},
    {20290, "IBM EBCDIC - Japanese Katakana Extended"},
    {20297, "IBM EBCDIC - France"},
    {20420, "IBM EBCDIC - Arabic"},
    {20423, "IBM EBCDIC - Greek"},
    {20424, "IBM EBCDIC - Hebrew"},
    {20833, "IBM EBCDIC - Korean Extended"},
    {20838, "IBM EBCDIC - Thai"},
    {20866, "Russian - KOI8"},
    {20871, "IBM EBCDIC - Icelandic"},
    {20880, "IBM EBCDIC - Cyrillic (Russian)"},
    {20905, "IBM EBCDIC - Turkish"},
    {20924, "IBM EBCDIC - Latin-1/Open System (1047 + Euro)"},
    {20932, "Japanese EUC (JIS X 0208-1990 & 2012-1990)"},
    {20936, "Simplified Chinese GB2312"},
    {20949, ""},
    {21025, "IBM EBCDIC - Cyrillic (Serbian, Bulgarian)"},
    {21027, "Ext Alpha Lowercase"},
    {21866, "Ukrainian - KOI8-U"},
    {28591, "ISO 8859-1 Latin I"},
    {28592, "ISO 8859-2 Central Europe"},
    {28593, "ISO 8859-3 Latin 3"},
    {28594, "ISO 8859-4 Baltic"},
    {28595, "ISO 8859-5 Cyrillic"},
    {28596, "ISO 8859-6 Arabic"},
    {28597, "ISO 8859-7 Greek"},
    {28598, "ISO 8859-8 Hebrew: Visual Ordering"},
    {28599, "ISO 8859-9 Latin 5"},
    {28605, "ISO 8859-15 Latin 9"},
    {38598, "ISO 8859-8 Hebrew: Logical Ordering"},
    {50220, ""},
    {50221, ""},
    {50222, ""},
    {50225, ""},
    {50227, ""},
    {50229, ""},
    {51949, ""},
    {52936, ""},
    {57002, ""},
    {57003, ""},
    {57004, ""},
    {57005, ""},
    {57006, ""},
    {57007, ""},
    {57008, ""},
    {57009, ""},
    {57010, ""},
    {57011, ""},
    {65000, "UTF-7"},
    {65001, "UTF-8"},
};

// Code pages the converter may know beyond the named ones.
constexpr qint32 OtherCandidates[] = {1200, 1201, 12000, 12001, 51932, 54936};

int EnumerationCount = 0;

QList<qint32> &CodePageCache()
{
    static QList<qint32> cache;
    return cache;
}

bool IsInstalled(qint32 ACodePage)
{
    // A code page the converter does not know encodes to nothing.
    return !EncodeToCodePage(QStringLiteral("A"), ACodePage).isEmpty();
}

} // namespace

QString ObtainCodePageName(qint32 ACodePage)
{
    if (ACodePage == 0)
        return Localization::rsCodePageDefault;
    for (const TCodePageRow &row : CodePageRows)
        if (row.codePage == ACodePage)
            return QStringLiteral("%1 (%2)").arg(ACodePage).arg(QString::fromUtf8(row.description));
    return QString::number(ACodePage);
}

QList<qint32> InstalledCodePageNumbers()
{
    QList<qint32> &cache = CodePageCache();
    if (!cache.isEmpty())
        return cache;
    ++EnumerationCount;
    for (const TCodePageRow &row : CodePageRows)
        if (IsInstalled(row.codePage))
            cache.append(row.codePage);
    for (const qint32 codePage : OtherCandidates)
        if (IsInstalled(codePage))
            cache.append(codePage);
    if (!cache.contains(CodePageUTF8))
        cache.append(CodePageUTF8);
    std::sort(cache.begin(), cache.end());
    cache.erase(std::unique(cache.begin(), cache.end()), cache.end());
    return cache;
}

void FillCodePageList(QComboBox *ACombo, bool AIncludeUnicode)
{
    if (!ACombo)
        return;
    const QList<qint32> codePages = InstalledCodePageNumbers();
    ACombo->clear();
    for (const qint32 codePage : codePages)
        ACombo->addItem(ObtainCodePageName(codePage), codePage);
    if (AIncludeUnicode) {
        ACombo->addItem(QStringLiteral("Unicode"), 65535);
        ACombo->addItem(QStringLiteral("Unicode big endian"), 65534);
    }
}

int CodePageEnumerationCount() { return EnumerationCount; }
