// Template pages: the parameter string read into fields, the template filled with each
// value escaped where it lands, the page written into the page folder and handed to the
// page opener; every failure raised, never passed off as a success.
#include "host/services.h"
#include "outside/library/contentbase.h"
#include "outside/library/htmlpage.h"
#include "smallbase.h"
#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Fields = QHash<QString, QString>;

// Turns the library's list of page parameter keys into a set, so a test can add keys of its own
// with + and pass the result where a set of known keys is wanted.
QSet<QString> sixKeys() {
    const QStringList& keys = outside::pageParameterKeys();
    return QSet<QString>(keys.begin(), keys.end());
}

// Parent folders are made first because templates and pages are written into folders the base may
// not have created yet. A failed open stops only this helper, with a fatal failure naming the
// path. The file closes when f leaves scope, so the bytes are on disk before any read.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as an empty string, so a missing page shows up as a failed
// comparison rather than a crash.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A small base open for the test, its page folder emptied of the pages tests write.
class PageFolderTest : public testing::Test {
protected:
    // Each test gets a freshly built base in its own temporary folder. Template and page folders
    // come from the open base and are joined to file names by plain concatenation, so they are
    // used as paths that already end in a separator.
    void SetUp() override {
        smallbase::build(data.path());
        base = std::make_unique<outside::ContentBase>(data.path());
        templates = base->TemplateFolder();
        pages = base->PageFolder();
    }
    // Pages go first because rmdir only removes an empty folder, and "sous" holds a page written
    // by OnlyAPageInsideThePageFolderIsWritten. The base is closed last.
    void TearDown() override {
        for (const QString& page : written)
            QFile::remove(page);
        QDir(pages).rmdir("sous");
        base.reset();
    }
    // A page name of this test's own: test programs run side by side share the folder.
    QString page(const QString& name) {
        // For example, "qzdoc.htm" becomes pages +
        // "TheFilledPageIsWrittenAndItsAddressHandedToTheOpener-qzdoc.htm". The path is recorded
        // for TearDown, and any leftover copy is removed so a read-back cannot pass on a stale
        // page.
        const QString path =
            pages + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
        written << path;
        QFile::remove(path);
        return path;
    }

    QTemporaryDir data;
    std::unique_ptr<outside::ContentBase> base;
    QString templates, pages;
    QStringList written;
    host::RecordingPageOpener opener;
    // Declared after the opener, so it is built after it and destroyed before it. Every address
    // FillTemplate hands on during the test ends up in opener.opened.
    host::ServiceOverride<host::PageOpener> useOpener{opener};
};

} // namespace

// A field starts only at the very beginning of the string or at a bar followed by a known key and
// an equals sign; any other bar stays in the current value. In "|docTitle=a|b=c|x|docID=1", b is
// not known, so docTitle runs on as "a|b=c|x" until "|docID=".
TEST(PageParameters, FieldsStartOnlyAtTheBeginningOrAtAKnownKey) {
    // theme is added here so the link case can show a key that is known only in this call ending
    // the url value.
    const QSet<QString> known = sixKeys() + QSet<QString>{QStringLiteral("theme")};
    const struct {
        const char* name;
        QString parameters;
        Fields fields;
    } cases[] = {
        {"links page",
         "|dataPath=/d/|docTitle=Volcan|docID=17",
         {{"dataPath", "/d/"}, {"docTitle", "Volcan"}, {"docID", "17"}}},
        {"a title holding a bar and an equals sign stays whole",
         "|dataPath=/d/|docTitle=Eau | feu = vie|docID=7",
         {{"dataPath", "/d/"}, {"docTitle", "Eau | feu = vie"}, {"docID", "7"}}},
        {"a bar before an unknown key stays in the value",
         "|docTitle=a|b=c|x|docID=1",
         {{"docTitle", "a|b=c|x"}, {"docID", "1"}}},
        {"keys are case-sensitive", "|docTitle=a|DOCID=2", {{"docTitle", "a|DOCID=2"}}},
        {"the search page begins without a bar and unescapes its quotes",
         "userText=Le \\\"Monde\\\" \\\\\" a\\b|dataPath=/d/",
         {{"userText", "Le \"Monde\" \\\" a\\b"}, {"dataPath", "/d/"}}},
        {"only userText loses its backslashes", "|docTitle=x\\\"y", {{"docTitle", "x\\\"y"}}},
        {"a link's own first key, unknown elsewhere, begins the string",
         "url=a|t=b|theme=c|docTitle=Atlas|dataPath=/d/",
         {{"url", "a|t=b"}, {"theme", "c"}, {"docTitle", "Atlas"}, {"dataPath", "/d/"}}},
        {"the program's own field, given last, wins",
         "userText=a|dataPath=/faux/|dataPath=/d/",
         {{"userText", "a"}, {"dataPath", "/d/"}}},
        {"empty values", "|docTitle=|docID=", {{"docTitle", ""}, {"docID", ""}}},
        {"text before the first field is dropped", "sans clé|docID=3", {{"docID", "3"}}},
        {"a key needs its equals sign", "|docTitle|docID", {}},
        {"a key begins with a letter", "|1docID=2", {}},
        {"nothing", "", {}},
        {"a lone bar", "|", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outside::splitPageParameters(c.parameters, known), c.fields);
    }
}

// Plain {{key}} escapes &, <, >, " and ' as entities. :url percent-encodes reserved characters,
// including / and the UTF-8 bytes of é. :raw inserts the value unchanged except for userText,
// which is still escaped. An absent key fills with nothing.
TEST(PageTemplate, EachPlaceholderKindEscapesItsValue) {
    // dataPath holds a placeholder's text, which shows that filling is a single pass over the
    // template.
    const Fields values = {{"docTitle", "<b>Eau & \"feu\"</b> l'été"},
                           {"userText", "<i>x</i>"},
                           {"url", "a b/é?c=d&e"},
                           {"dataPath", "{{docTitle}}"}};
    const struct {
        QString templ;
        QString filled;
    } cases[] = {
        {"<h1>{{docTitle}}</h1>",
         "<h1>&lt;b&gt;Eau &amp; &quot;feu&quot;&lt;/b&gt; l&#39;été</h1>"},
        {"<a href=\"https://x/?q={{url:url}}\">",
         "<a href=\"https://x/?q=a%20b%2F%C3%A9%3Fc%3Dd%26e\">"},
        {"{{docTitle:raw}}", "<b>Eau & \"feu\"</b> l'été"},
        // What the reader typed is never taken as markup.
        {"{{userText:raw}}", "&lt;i&gt;x&lt;/i&gt;"},
        {"[{{absent}}][{{absent:url}}]", "[][]"},
        // A value is inserted once, never read again as a placeholder.
        {"{{dataPath}}", "{{docTitle}}"},
        {"{{docTitle}}{{userText}}",
         "&lt;b&gt;Eau &amp; &quot;feu&quot;&lt;/b&gt; l&#39;été&lt;i&gt;x&lt;/i&gt;"},
        // Not placeholders: left as the template has them.
        {"{{ docTitle }} {{docTitle:html}} {{1a}} {docTitle} {{docTitle",
         "{{ docTitle }} {{docTitle:html}} {{1a}} {docTitle} {{docTitle"},
        {"{{{docTitle}}}", "{&lt;b&gt;Eau &amp; &quot;feu&quot;&lt;/b&gt; l&#39;été}"},
        {"sans marque", "sans marque"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ.toStdString());
        EXPECT_EQ(outside::fillPageTemplate(c.templ, values), c.filled);
    }
    // Only well-formed names with no suffix, :url or :raw count as keys. "{{ d }}" and "{{e:x}}"
    // are dropped, just as such text is left untouched when a template is filled.
    EXPECT_EQ(outside::templateKeys("{{a}} {{b:url}} {{c:raw}} {{ d }} {{e:x}}"),
              (QSet<QString>{"a", "b", "c"}));
}

TEST_F(PageFolderTest, TheFilledPageIsWrittenAndItsAddressHandedToTheOpener) {
    // The parameters begin with theme and no bar, and t's value holds a bar and an equals sign.
    // Both still come out whole, as the expected page shows, because the template itself names
    // {{theme}} and {{t}}.
    write(templates + "qzdoc.htp",
          "<title>{{docTitle}}</title><p>{{theme}} {{t}}</p><p>{{dataPath}}</p>");
    const QString target = page("qzdoc.htm");
    outside::HtmlPage().FillTemplate(templates + "qzdoc.htp", target,
                                     "theme=volcans|t=Eau | feu = vie|docTitle=Atlas|dataPath=" +
                                         base->DataPath());
    EXPECT_EQ(read(target),
              "<title>Atlas</title><p>volcans Eau | feu = vie</p><p>" + base->DataPath() + "</p>");
    ASSERT_EQ(opener.opened.size(), 1);
    // The opener receives a file URL built from the canonical path, so links and dots in the
    // target are resolved first.
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QFileInfo(target).canonicalFilePath()));
    // The same name again replaces the page.
    outside::HtmlPage().FillTemplate(templates + "qzdoc.htp", target, "|docTitle=Autre");
    EXPECT_TRUE(read(target).startsWith("<title>Autre</title>"));
    EXPECT_EQ(opener.opened.size(), 2);
}

// A missing template and an unwritable target both raise 106, and in neither case is anything
// opened.
TEST_F(PageFolderTest, FailuresRaise106AndAreNeverASuccess) {
    write(templates + "qzlinks.htp", "<h1>{{docTitle}}</h1>");
    const QString target = page("qzlinks.htm");

    // A missing template: no page, nothing opened.
    EXPECT_EQ(smallbase::codeOf([&] {
                  outside::HtmlPage().FillTemplate(templates + "absent.htp", target, "|docTitle=a");
              }),
              106);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(smallbase::descriptionOf([&] {
                    // The template folder itself, being a directory, is also reported as a
                    // template that cannot be found.
                    outside::HtmlPage().FillTemplate(templates, target, "");
                }).startsWith("(106) Modèle de page introuvable"));

    // A folder that cannot be written (here a file in its place, which stops even root).
    write(pages + "bloc", "x");
    // Recorded so TearDown removes the blocking file along with the pages.
    written << pages + "bloc";
    EXPECT_EQ(smallbase::codeOf([&] {
                  outside::HtmlPage().FillTemplate(templates + "qzlinks.htp",
                                                   pages + "bloc/qzlinks.htm", "|docTitle=a");
              }),
              106);
    EXPECT_TRUE(opener.opened.isEmpty());

    // An opener that refuses: said, and the page written stays.
    opener.answer = false;
    const QString refused = smallbase::descriptionOf([&] {
        outside::HtmlPage().FillTemplate(templates + "qzlinks.htp", target, "|docTitle=a");
    });
    // In the reader's words: what failed, what to do, no code and no path.
    EXPECT_TRUE(refused.startsWith("La page n'a pas pu s'afficher : aucun navigateur Internet"))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains("Installez un navigateur Internet")) << refused.toStdString();
    EXPECT_FALSE(refused.contains(pages)) << refused.toStdString();
    // When the opener refuses, the page already written stays in place, and the refusal still
    // counts as one call to the opener.
    EXPECT_EQ(read(target), "<h1>a</h1>");
    EXPECT_EQ(opener.opened.size(), 1);
}

// Case by case: a target is written only if it ends in .htm or .html and, once .. and symbolic
// links are followed, lies inside the page folder. Anything else, including a bare name or an
// empty path, raises 103 before the opener is called.
TEST_F(PageFolderTest, OnlyAPageInsideThePageFolderIsWritten) {
    write(templates + "qzlinks.htp", "<h1>{{docTitle}}</h1>");
    QTemporaryDir elsewhere;
    QDir().mkpath(pages + "sous");
    written << pages + "sous/qzlinks.htm";
    // The link points at a file that does not exist yet, so a write through it would create a file
    // in elsewhere; the check after the loop catches that.
    QFile::link(elsewhere.path() + "/vole.htm", pages + "lien.htm");
    written << pages + "lien.htm";
    QFile::link(elsewhere.path(), pages + "dehors");
    written << pages + "dehors";

    const struct {
        QString path;
        bool written;
    } cases[] = {
        {pages + "sous/qzlinks.htm", true},
        {pages + "essai-dedans.html", true},
        {elsewhere.path() + "/qzlinks.htm", false},
        {pages + "../qzlinks.htm", false},
        {pages + "sous/../../qzlinks.htm", false},
        {pages + "lien.htm", false},           // a link that leads out
        {pages + "dehors/qzlinks.htm", false}, // a folder that leads out
        {pages + "qzlinks.sh", false},
        {pages + "qzlinks.desktop", false},
        {pages + "qzlinks", false},
        {"qzlinks.htm", false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        opener.opened.clear();
        const int code = smallbase::codeOf([&] {
            outside::HtmlPage().FillTemplate(templates + "qzlinks.htp", c.path, "|docTitle=a");
        });
        if (c.written) {
            written << c.path;
            EXPECT_EQ(code, 0);
            EXPECT_EQ(read(c.path), "<h1>a</h1>");
            EXPECT_EQ(opener.opened.size(), 1);
        } else {
            EXPECT_EQ(code, 103);
            EXPECT_TRUE(opener.opened.isEmpty());
        }
    }
    // No rejected target left anything behind, neither in the folder the links lead to nor beside
    // the page folder.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(QFileInfo(pages + "../qzlinks.htm").absoluteFilePath()));
}

// The base is open only inside the block, which serves just to find the two paths and write the
// template. Once it is closed, the same call raises 103 and no page appears.
TEST(PageFolder, NoPageIsWrittenWithoutAnOpenBase) {
    QTemporaryDir data;
    smallbase::build(data.path());
    QString templ, target;
    {
        outside::ContentBase base(data.path());
        templ = base.TemplateFolder() + "qzlinks.htp";
        target = base.PageFolder() + "qzlinks-sans-base.htm";
        write(templ, "x");
    }
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    EXPECT_EQ(smallbase::codeOf([&] { outside::HtmlPage().FillTemplate(templ, target, ""); }), 103);
    EXPECT_FALSE(QFile::exists(target));
}

// Each field of each template given markup, quotes and ampersands: the page holds exactly
// the markup and quotes of the template itself, so none of it is live and no attribute is
// broken.
TEST_F(PageFolderTest, HostileValuesNeverBecomeMarkup) {
    const QString hostile = QStringLiteral("<script>alert(1)</script>\"'&</");
    // Counts the characters that could open a tag or close an attribute, so a filled page can be
    // compared with a reference filled from the same template.
    const auto count = [](const QString& s) {
        return QList<qsizetype>{s.count('<'), s.count('>'), s.count('"'), s.count('\'')};
    };
    QStringList names = QDir(testing_support::sourcePath("sample/templates"))
                            .entryList({"*.htp"}, QDir::Files, QDir::Name);
    // Requiring exactly four sample templates makes a missing or added sample fail here, instead
    // of silently leaving a template untested.
    ASSERT_EQ(names.size(), 4);
    // And one that puts its values in attributes quoted both ways and in an address.
    write(templates + "attributs.htp",
          "<a href=\"https://x/?q={{userText:url}}&t={{docTitle:url}}\" title=\"{{userText}}\" "
          "data-t='{{docTitle}}'>{{entryTitle}}</a><input value=\"{{theme}}\">");
    for (const QString& name : names)
        write(templates + name,
              read(testing_support::sourcePath("sample/templates/" + name)).toUtf8());
    names << "attributs.htp";

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString templ = read(templates + name);
        // Each template's own keys plus the standard ones, so every field a template uses receives
        // the hostile value.
        QSet<QString> keys = outside::templateKeys(templ) + sixKeys();
        // userText first without a bar, as the search page does, quotes escaped as it does.
        QString escaped = hostile;
        // Quotes are escaped with backslashes because only userText has its backslashes removed
        // when the string is split; without this, the value's quotes would not survive as written.
        escaped.replace("\"", "\\\"");
        // plain fills the same fields with "X", so any difference in counts can come only from the
        // hostile values.
        QString evil = "userText=" + escaped, plain = "userText=X";
        for (const QString& key : keys)
            if (key != "userText") {
                evil += "|" + key + "=" + hostile;
                plain += "|" + key + "=X";
            }
        const QString target = page("essai.htm");
        outside::HtmlPage().FillTemplate(templates + name, target, plain);
        const QString reference = read(target);
        outside::HtmlPage().FillTemplate(templates + name, target, evil);
        const QString filled = read(target);
        // Equal counts mean that no <, >, " or ' from a value reached the page unescaped.
        EXPECT_EQ(count(filled), count(reference));
        EXPECT_FALSE(filled.contains("<script", Qt::CaseInsensitive));
        EXPECT_FALSE(filled.contains("alert(1)</"));
        for (const QString& key : outside::templateKeys(templ))
            EXPECT_FALSE(filled.contains("{{" + key)) << key.toStdString();
    }
}

// The sample's links page names the document it stands for.
TEST_F(PageFolderTest, TheSampleLinksPageNamesItsDocument) {
    write(templates + "qzlinks.htp",
          read(testing_support::sourcePath("sample/templates/qzlinks.htp")).toUtf8());
    const QString target = page("qzlinks.htm");
    outside::HtmlPage().FillTemplate(
        templates + "qzlinks.htp", target,
        "|dataPath=" + base->DataPath() +
            "|docTitle=Actualités en ligne du parcours Volcan|docID=200017");
    const QString filled = read(target);
    EXPECT_TRUE(filled.contains("<h1>Actualités en ligne du parcours Volcan</h1>"))
        << filled.toStdString();
    EXPECT_TRUE(filled.contains("200017"));
}
