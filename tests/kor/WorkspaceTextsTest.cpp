// The texts of a workspace file as they travel through open and save: a
// text spelled with escapes and the same text spelled plainly are the same
// text, in known members, in members this version does not know and in
// objects of kinds it does not know.
#include "ChartsWorkspaceTestSupport.h"

using namespace chartstest;

namespace {

QByteArray workspaceWith(const QByteArray &name, const QByteArray &note)
{
    return R"({
  "format": "Zelmora BI workspace",
  "formatVersion": 1,
  "id": "ws-1",
  "chartTheme": "dark",
  "objects": [
    {"kind": "dataSource", "id": "ds-1", "name": )" + name + R"(, "laterMember": )" + note + R"(,
     "nodes": [{"id": "n-1", "type": 1, "name": "Q", "connection": "Zelmora Sample",
                "sql": "SELECT customer_id FROM customers",
                "fields": [{"name": "customer_id", "type": 3}]}]},
    {"kind": "chart", "id": "ch-1", "name": )" + name + R"(, "chartType": 11, "dataSource": "ds-1"},
    {"kind": "laterKind", "name": )" + name + R"(, "payload": [)" + note + R"(, 1]}
  ]
}
)";
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ChartsWorkspaceTest, EscapedAndPlainTextsOpenAndSaveAsTheSameText)
{
    // Each pair: the same text, escaped and plain. Escapes stand at the start,
    // in the middle and at the end of a plain run, and alone.
    struct Spelling {
        const char *what;
        QByteArray escaped, plain;
    } const spellings[] = {
        {"plain only", R"("Customers")", R"("Customers")"},
        {"quote and backslash inside", R"("say \"hi\" C:\\temp")", R"("say \"hi\" C:\\temp")"},
        {"unicode escapes", R"("caf\u00e9 \ud83d\ude00")", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        {"escape first and last", R"("\tline\/two\n")", R"("\tline/two\n")"},
        {"escapes alone", R"("\u0041\u0042")", R"("AB")"},
    };
    for (const Spelling &spelling : spellings) {
        SCOPED_TRACE(spelling.what);
        QByteArray saved[2];
        for (int i = 0; i < 2; ++i) {
            const QByteArray text = i == 0 ? spelling.escaped : spelling.plain;
            const QString path = documents.filePath(QStringLiteral("texts %1.zbi").arg(i));
            writeFile(path, workspaceWith(text, text));
            void *service = newService();
            ASSERT_TRUE(openFile(service, path)) << errorsText();
            ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
            saved[i] = readBytes(path);
        }
        EXPECT_EQ(saved[0], saved[1]);
        // What was saved opens and saves to the same bytes again.
        const QString again = documents.filePath(QStringLiteral("again.zbi"));
        writeFile(again, saved[1]);
        void *service = newService();
        ASSERT_TRUE(openFile(service, again)) << errorsText();
        ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();
        EXPECT_EQ(readBytes(again), saved[1]);
    }
}

TEST_F(ChartsWorkspaceTest, ARawControlCharacterInATextIsRefused)
{
    const QString path = documents.filePath(QStringLiteral("control.zbi"));
    writeFile(path, workspaceWith("\"Cust\x01omers\"", R"("x")"));
    forgetErrors();
    EXPECT_FALSE(openFile(newService(), path));
    const std::vector<std::string> shown = errors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("not a JSON document"), std::string::npos) << shown[0];
}
