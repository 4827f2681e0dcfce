// The help file, its window and the help compiler.
#include "helpcompiler.h"
#include "host/error.h"
#include "outside/help/helpfile.h"
#include "outside/help/helpviewer.h"
#include "outside/help/htmlhelp.h"
#include "outside/textengine/markup.h"
#include "support/testing.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>
#include <gtest/gtest.h>

using namespace outside;

namespace {

QByteArray pngOf(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

QString page(const QString& title, const QString& body) {
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
        .arg(title, body);
}

// A small help file of its own: a contents page, two pages with context ids, a picture.
struct SmallHelp {
    // The folder is declared before path, so it already exists when path is built from it, because
    // members are initialised in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tlm9.chm"));
    // Writes and commits the file at construction, so every test gets a finished help file.
    // "index" has no context id, "un" has 2000 and "deux" 2001. "index" links to "un.htm" and "un"
    // links to the bare name "deux", so both link forms are present.
    SmallHelp() {
        HelpFileWriter w(path);
        w.addTopic(QStringLiteral("index"), std::nullopt,
                   page(QStringLiteral("Sommaire"),
                        QStringLiteral("<p>Sommaire</p><a href=\"un.htm\">un</a>")));
        w.addTopic(
            QStringLiteral("un"), 2000,
            page(QStringLiteral("Un"), QStringLiteral("<p>Page un</p><a href=\"deux\">deux</a>"
                                                      "<a name=\"bas\"></a>")));
        w.addTopic(QStringLiteral("deux"), 2001,
                   page(QStringLiteral("Deux"), QStringLiteral("<p>Page deux</p>")));
        w.addResource(QStringLiteral("carre.png"), pngOf(300, 300));
        w.commit();
    }
};

// Its destructor closes every help window even when an ASSERT leaves the test early, so no viewer
// survives into the next test.
struct ViewerClosed {
    ~ViewerClosed() { htmlhelp::closeAll(); }
};

} // namespace

// A link name with an extension resolves to the bare topic name, whatever the extension's case
// ("deux.HTML" gives "deux"). An unknown name gives an empty string, and an unknown context id or
// resource name gives an empty result.
TEST(HelpFile, TopicsByNameLinkFormAndContextAndResources) {
    SmallHelp help;
    HelpFile f(help.path);
    ASSERT_TRUE(f.topic(QStringLiteral("un")));
    EXPECT_EQ(f.topic(QStringLiteral("un"))->ctx, 2000);
    EXPECT_EQ(f.resolveTopicName(QStringLiteral("un.htm")), QStringLiteral("un"));
    EXPECT_EQ(f.resolveTopicName(QStringLiteral("deux.HTML")), QStringLiteral("deux"));
    EXPECT_EQ(f.resolveTopicName(QStringLiteral("trois.htm")), QString());
    EXPECT_EQ(f.topicByContext(2001)->name, QStringLiteral("deux"));
    EXPECT_FALSE(f.topicByContext(2002));
    // "index" was added with std::nullopt, so it reports no context id.
    EXPECT_FALSE(f.topic(QStringLiteral("index"))->ctx);
    // The stored bytes must decode back to the 300 by 300 picture that SmallHelp wrote.
    EXPECT_EQ(QImage::fromData(*f.resource(QStringLiteral("carre.png"))).size(), QSize(300, 300));
    EXPECT_FALSE(f.resource(QStringLiteral("autre.png")));
}

// A missing path and a file with no help-file structure must both throw host::Error with code 108.
// The second message is checked only by its prefix, so more detail may follow it.
TEST(HelpFile, MissingOrForeignFileRaises108) {
    QTemporaryDir dir;
    try {
        HelpFile f(dir.filePath(QStringLiteral("absent.chm")));
        // Reached only if the constructor returned instead of throwing.
        FAIL() << "a missing file must raise";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), 108);
        EXPECT_EQ(e.description(), QStringLiteral("(108) Fichier d'aide introuvable"));
    }
    const QString junk = dir.filePath(QStringLiteral("junk.chm"));
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // 4096 filler bytes: a real, non-empty file that is not a help file.
    out.write(QByteArray(4096, 'x'));
    out.close();
    try {
        HelpFile f(junk);
        FAIL() << "a foreign file must raise";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), 108);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("(108) Fichier d'aide illisible")));
    }
}

// A second topic with the taken id 2000 and a second topic named "a" are both refused with
// host::Error. The writer is then destroyed without commit().
TEST(HelpFile, WriterRefusesATakenContextAndLeavesNoFileUncommitted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.chm"));
    {
        HelpFileWriter w(path);
        w.addTopic(QStringLiteral("a"), 2000, QStringLiteral("<p>a</p>"));
        EXPECT_THROW(w.addTopic(QStringLiteral("b"), 2000, QStringLiteral("<p>b</p>")),
                     host::Error);
        EXPECT_THROW(w.addTopic(QStringLiteral("a"), std::nullopt, QString()), host::Error);
    }
    // An uncommitted writer leaves neither the target nor its ".part" working file behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

// The pages of the program's own help file: every context id the program asks for opens
// its page, and the contents page links to each of them.
TEST(HelpFile, BuiltFileHasEveryContextPage) {
    // TALMORA_HELP_FILE names the program's own built help file.
    HelpFile f(QStringLiteral(TALMORA_HELP_FILE));
    // Each context id the program asks for, paired with the title its page must carry.
    const std::pair<qint32, const char*> expected[] = {
        {2000, "Encyclopédie"}, {2001, "Médiathèque"},      {2002, "Art"},
        {2003, "Musique"},      {2004, "Bibliothèque"},     {2005, "Sciences"},
        {2006, "Les pays"},     {2007, "Atlas historique"}, {2011, "Auteurs"},
        {2012, "Chronologie"}};
    const auto index = f.topic(kHelpContentsTopic);
    ASSERT_TRUE(index);
    for (const auto& [ctx, title] : expected) {
        const auto t = f.topicByContext(ctx);
        ASSERT_TRUE(t) << ctx;
        // The title is read back through QTextDocument, so the check matches what Qt parses from
        // the title element rather than a raw substring.
        QTextDocument doc;
        doc.setHtml(t->html);
        EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), QString::fromUtf8(title))
            << ctx;
        // The contents page must link to each page in the "name.htm" form.
        EXPECT_TRUE(index->html.contains(QStringLiteral("href=\"%1.htm\"").arg(t->name))) << ctx;
    }
}

// The program's own pages ask for nothing the help file does not hold (their style sheet
// included).
TEST(HelpViewer, BuiltPagesFindEverythingInTheFile) {
    ViewerClosed closed;
    const QString path = QStringLiteral(TALMORA_HELP_FILE);
    ASSERT_NE(htmlhelp::displayTopic(path), 0);
    HelpViewer* v = htmlhelp::viewer();
    // Cleared once after the contents page opens, so any refusal seen in the loop comes from the
    // pages opened there; the list must stay empty for every page.
    v->browser()->clearRefused();
    for (qint32 ctx : {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2011, 2012}) {
        ASSERT_NE(htmlhelp::helpContext(path, ctx), 0) << ctx;
        EXPECT_TRUE(v->browser()->refused().isEmpty())
            << ctx << ": " << v->browser()->refused().join(", ").toStdString();
        // The style sheet applies: headings take its colour.
        EXPECT_TRUE(v->browser()->toHtml().contains(QStringLiteral("#2d74b2"))) << ctx;
    }
}

// The first helpContext call opens a visible window on "deux". Its title is "Aide de CD-Talmora -
// " followed by the page's title. Later calls on the same file reuse that window and return the
// same nonzero handle.
TEST(HelpViewer, ContextAndContentsOpenTheirPagesInOneWindow) {
    ViewerClosed closed;
    SmallHelp help;
    const qint32 h1 = htmlhelp::helpContext(help.path, 2001);
    ASSERT_NE(h1, 0);
    HelpViewer* v = htmlhelp::viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->currentTopic(), QStringLiteral("deux"));
    EXPECT_TRUE(v->currentText().contains(QStringLiteral("Page deux")));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Aide de CD-Talmora - Deux"));

    // displayTopic takes no topic and shows the contents page "index".
    EXPECT_EQ(htmlhelp::displayTopic(help.path), h1); // the same window
    EXPECT_EQ(htmlhelp::viewer(), v);
    EXPECT_EQ(v->currentTopic(), QStringLiteral("index"));
    // SmallHelp holds only ids 2000 and 2001, so 2005 returns 0.
    EXPECT_EQ(htmlhelp::helpContext(help.path, 2005), 0); // no such page

    htmlhelp::closeAll();
    // After closeAll the viewer accessor is null again; ViewerClosed relies on this between tests.
    EXPECT_EQ(htmlhelp::viewer(), nullptr);
}

// A missing file makes both entry points return 0 and creates no viewer at all.
TEST(HelpViewer, MissingFileOpensNoWindow) {
    ViewerClosed closed;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("tlm9.chm"));
    EXPECT_EQ(htmlhelp::displayTopic(missing), 0);
    EXPECT_EQ(htmlhelp::helpContext(missing, 2000), 0);
    EXPECT_EQ(htmlhelp::viewer(), nullptr);
}

TEST(HelpViewer, LinksFollowPagesOfTheFileOnlyAndTheWayBack) {
    ViewerClosed closed;
    SmallHelp help;
    ASSERT_NE(htmlhelp::displayTopic(help.path), 0);
    HelpViewer* v = htmlhelp::viewer();
    HelpBrowser* b = v->browser();

    // The test emits anchorClicked, the signal a click sends, so it needs no mouse events. Both
    // "un.htm" and the bare "deux" reach their topics.
    emit b->anchorClicked(QUrl(QStringLiteral("un.htm")));
    EXPECT_EQ(v->currentTopic(), QStringLiteral("un"));
    emit b->anchorClicked(QUrl(QStringLiteral("deux")));
    EXPECT_EQ(v->currentTopic(), QStringLiteral("deux"));
    // Nothing outside the file is followed.
    for (const char* away : {"http://example.org/", "file:///etc/hostname", "/etc/hostname",
                             "mailto:x@example.org", "absente.htm"}) {
        // Web, file: and absolute paths, mail addresses and names of pages the file lacks must all
        // leave the viewer on "deux".
        emit b->anchorClicked(QUrl(QString::fromLatin1(away)));
        EXPECT_EQ(v->currentTopic(), QStringLiteral("deux")) << away;
    }
    // The history holds index, un, deux. The refused links added no entries, so two steps back
    // reach "index" and a third step is impossible.
    v->goBack();
    EXPECT_EQ(v->currentTopic(), QStringLiteral("un"));
    v->goBack();
    EXPECT_EQ(v->currentTopic(), QStringLiteral("index"));
    EXPECT_FALSE(v->canGoBack());
    v->goForward();
    EXPECT_EQ(v->currentTopic(), QStringLiteral("un"));
    // Going forward reached "un"; goContents then opens a page anew, which drops the forward entry
    // "deux".
    v->goContents();
    EXPECT_EQ(v->currentTopic(), QStringLiteral("index"));
    EXPECT_FALSE(v->canGoForward()); // a new page cuts the way forward
}

// A page's pictures and style sheets come from the help file only: a name outside it is
// refused, and nothing is read from the disc in its place, whatever the current folder.
TEST(HelpViewer, ResourcesComeFromTheFileOnly) {
    ViewerClosed closed;
    QTemporaryDir dir;
    // A 400 by 400 picture on disc beside the help file. It must never appear in a page.
    const QString onDisc = dir.filePath(QStringLiteral("grand.png"));
    {
        QFile f(onDisc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngOf(400, 400));
    }
    const QString path = dir.filePath(QStringLiteral("tlm9.chm"));
    {
        HelpFileWriter w(path);
        w.addTopic(QStringLiteral("index"), std::nullopt, page("i", "<p>i</p>"));
        // "dedans" uses a picture held in the file. "dehors" names four things outside it: a file:
        // URL to the disc picture, its plain path, the bare name that exists on disc but not in
        // the help file, and a web address.
        w.addTopic(QStringLiteral("dedans"), 1, page("d", "<img src=\"carre.png\">"));
        w.addTopic(
            QStringLiteral("dehors"), 2,
            page("x", QStringLiteral("<img src=\"%1\"><img src=\"%2\"><img src=\"grand.png\">"
                                     "<img src=\"http://example.invalid/a.png\">")
                          .arg(QUrl::fromLocalFile(onDisc).toString(), onDisc)));
        w.addResource(QStringLiteral("carre.png"), pngOf(300, 300));
        w.commit();
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path()); // "grand.png" would be found here by a careless viewer
    // Puts the former current folder back at scope exit, also when an ASSERT leaves the test
    // early.
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{before};

    ASSERT_NE(htmlhelp::helpContext(path, 1), 0);
    HelpViewer* v = htmlhelp::viewer();
    // The held 300-pixel picture makes the page taller than 300.
    EXPECT_GT(v->browser()->document()->size().height(), 300);

    v->browser()->clearRefused();
    ASSERT_NE(htmlhelp::helpContext(path, 2), 0);
    // With every picture refused, the page stays under 200 high. The 400-pixel disc picture would
    // push it past that.
    EXPECT_LT(v->browser()->document()->size().height(), 200)
        << v->browser()->refused().join(", ").toStdString() << "\n"
        << v->browser()->toHtml().toStdString();
    // One refusal for each of the four outside names, and nothing else.
    EXPECT_EQ(v->browser()->refused().size(), 4)
        << v->browser()->refused().join(", ").toStdString();
}

// A help page is laid out within the viewer's bounds, its style sheet's numbers too; the
// page keeps its title, links and style.
TEST(HelpViewer, PagesAndStyleSheetsAreLaidOutWithinTheViewerBounds) {
    // The page is built to exceed every bound: 3000 nested tables, huge line heights both inline
    // and in the sheet, a huge heading font, and an import of a remote sheet.
    ViewerClosed closed;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tlm9.chm"));
    QString tables;
    // Each step opens a table, a row and a cell that are never closed, so the tables nest 3000
    // deep.
    for (int i = 0; i < 3000; ++i)
        tables += QStringLiteral("<table><tr><td>n%1 ").arg(i);
    {
        HelpFileWriter w(path);
        w.addTopic(QStringLiteral("index"), std::nullopt,
                   QStringLiteral(
                       "<html><head><title>Profonde</title>"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"aide.css\"></head><body>"
                       "<h1>Titre</h1><p class=\"haut\">Haut</p>"
                       "<p style=\"line-height: 99999999%\"><a href=\"deux.htm\">"
                       "deux</a></p>") +
                       tables + QStringLiteral("</body></html>"));
        w.addTopic(QStringLiteral("deux"), std::nullopt, page("Deux", "<p>Page deux</p>"));
        w.addResource(QStringLiteral("aide.css"),
                      "h1 { color: #2d74b2; font-size: 99999pt }\n"
                      "p.haut { line-height: 99999999%; margin-top: 18px }\n"
                      "@import url(http://example.invalid/x.css);\n");
        w.commit();
    }
    ASSERT_NE(htmlhelp::displayTopic(path), 0);
    HelpViewer* v = htmlhelp::viewer();
    QTextDocument* doc = v->browser()->document();
    doc->documentLayout()->documentSize();

    EXPECT_EQ(v->windowTitle(), QStringLiteral("Aide de CD-Talmora - Profonde"));
    // The last cell's text "n2999" is still shown, so deep nesting is cut without losing content.
    EXPECT_TRUE(v->currentText().contains(QStringLiteral("n2999")));
    int depth = 0;
    // Nested tables appear as nested frames. Following the first child at each level counts the
    // depth that was kept, which must equal kMaxTableDepth.
    for (QTextFrame* f = doc->rootFrame(); !f->childFrames().isEmpty();
         f = f->childFrames().constFirst())
        ++depth;
    EXPECT_EQ(depth, kMaxTableDepth);
    qreal lineHeight = 0;
    // The largest line height of any block. Both 99999999% values, inline and from the sheet, must
    // come out as 500.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lineHeight = std::max(lineHeight, b.blockFormat().lineHeight());
    EXPECT_EQ(lineHeight, 500);
    const QString html = doc->toHtml();
    // The sheet's colour and margin survive, and its 99999pt heading font is expected to come out
    // as 72pt.
    EXPECT_TRUE(html.contains(QStringLiteral("#2d74b2")));
    EXPECT_TRUE(html.contains(QStringLiteral("margin-top:18px")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:72pt")));

    // The link inside the bounded paragraph still leads to "deux" when its href is followed.
    const QTextCursor link = doc->find(QStringLiteral("deux"));
    ASSERT_FALSE(link.isNull());
    emit v->browser()->anchorClicked(QUrl(link.charFormat().anchorHref()));
    EXPECT_EQ(v->currentTopic(), QStringLiteral("deux"));
}

TEST(HelpCompiler, PageChecks) {
    // checkPage gets the page name, its HTML and the known topic and resource names; an empty
    // fault list accepts the page. Known topics with or without ".htm", fragments, and listed
    // style sheets and pictures pass. Scripts, event attributes, frames, web, file:, absolute,
    // parent or javascript: addresses, and unknown topics or resources fail.
    const QStringList pages = {QStringLiteral("index"), QStringLiteral("art")};
    const QStringList resources = {QStringLiteral("aide.css"), QStringLiteral("a.png")};
    struct Case {
        const char* html;
        bool ok;
    };
    const Case cases[] = {
        {"<a href=\"art.htm\">a</a><a href=\"index\">i</a><a href=\"#haut\">h</a>", true},
        {"<link rel=\"stylesheet\" type=\"text/css\" href=\"aide.css\"><img src='a.png'>", true},
        {"<a href=\"art.htm#bas\">a</a>", true},
        {"<script>alert(1)</script>", false},
        {"<p onclick=\"x()\">p</p>", false},
        {"<iframe src=\"art.htm\"></iframe>", false},
        {"<a href=\"http://example.org/\">web</a>", false},
        {"<img src=\"file:///etc/x.png\">", false},
        {"<img src=\"/usr/share/x.png\">", false},
        {"<img src=\"../a.png\">", false},
        {"<a href=\"absente.htm\">?</a>", false},
        {"<img src=\"b.png\">", false},
        {"<a href=\"javascript:x()\">j</a>", false},
    };
    for (const Case& c : cases) {
        const QStringList faults =
            mkhelp::checkPage(QStringLiteral("p.htm"), QString::fromUtf8(c.html), pages, resources);
        EXPECT_EQ(faults.isEmpty(), c.ok) << c.html << " : " << faults.join("; ").toStdString();
        // Every case is one line long, so each fault must begin with "p.htm:1 : ".
        for (const QString& f : faults)
            EXPECT_TRUE(f.startsWith(QStringLiteral("p.htm:1 : "))) << f.toStdString();
    }
}

// A fault names the line it stands on, also when a tag spans lines.
TEST(HelpCompiler, FaultsNameTheirLine) {
    const QStringList pages = {QStringLiteral("index")};
    struct Case {
        const char* html;
        const char* fault;
    } cases[] = {
        {"<p>a</p>\n<p>b</p>\n<script>x()</script>", "p.htm:3 : balise <script>"},
        {"<p>a</p>\n<p\n  onclick=\"x()\">b</p>", "p.htm:3 : attribut onclick"},
        {"\n\n\n<a\nhref=\"http://example.org/\">w</a>", "p.htm:5 : l'adresse"},
        {"<p>\n<img src=\"absente.png\"></p>", "p.htm:2 : ressource absente"},
    };
    for (const Case& c : cases) {
        const QStringList faults =
            mkhelp::checkPage(QStringLiteral("p.htm"), QString::fromUtf8(c.html), pages, {});
        // With no resources known, each case holds exactly one fault.
        ASSERT_EQ(faults.size(), 1) << c.html;
        EXPECT_TRUE(faults[0].startsWith(QString::fromUtf8(c.fault))) << faults[0].toStdString();
    }
}

namespace {

// A help folder with its contents page, compiled once: the file a later build must keep
// byte-identical unless it succeeds.
struct BuiltHelp {
    // src holds the page sources; out receives the compiled target.
    QTemporaryDir src;
    QTemporaryDir out;
    QString target = out.filePath(QStringLiteral("tlm9.chm"));
    QByteArray before;

    // Compiles a folder holding only index.htm and keeps the result's bytes in before, the
    // reference a failed later build must leave untouched.
    BuiltHelp() {
        write(QStringLiteral("index.htm"), page("Sommaire", "<p>Aide du lecteur</p>").toUtf8());
        EXPECT_TRUE(mkhelp::compileHelp(src.path(), target).errors.isEmpty());
        before = current();
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(src.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray current() const {
        QFile f(target);
        // A missing or unreadable target reads as an empty array. That is why the tests assert
        // before is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the output folder holds (a build left behind would show here).
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// A page that is not UTF-8 is refused with its line, and a refused build leaves the help
// file it would have replaced byte-identical.
TEST(HelpCompiler, NonUtf8PageIsRefusedAndTheOldFileKept) {
    BuiltHelp help;
    ASSERT_FALSE(help.before.isEmpty());
    // "é" in Latin-1 on the third line.
    help.write("latin.htm", "<html><body>\n<p>ok</p>\n<p>caf\xE9</p>\n</body></html>");
    const mkhelp::Result r = mkhelp::compileHelp(help.src.path(), help.target);
    ASSERT_EQ(r.errors.size(), 1) << r.errors.join("\n").toStdString();
    EXPECT_EQ(r.errors[0], QStringLiteral("latin.htm:3 : la page n'est pas en UTF-8"));
    EXPECT_EQ(help.current(), help.before);
    EXPECT_EQ(help.outFiles(), QStringList{"tlm9.chm"});
}

// First run: no index.htm and two pages sharing id 2000 give two errors, and no target is written.
// Removing b.htm and adding an index then gives a clean build of two topics, with 2000 leading to
// "a".
TEST(HelpCompiler, FolderWithoutContentsOrWithDuplicateContextWritesNothing) {
    QTemporaryDir src;
    auto write = [&](const char* name, const QString& text) {
        QFile f(src.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write("a.htm", page("A", "<meta name=\"context\" content=\"2000\"><p>a</p>"));
    write("b.htm", page("B", "<meta name=\"context\" content=\"2000\"><p>b</p>"));
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("tlm9.chm"));
    const mkhelp::Result r = mkhelp::compileHelp(src.path(), target);
    EXPECT_EQ(r.errors.size(), 2) << r.errors.join("\n").toStdString(); // no index, ctx taken
    EXPECT_FALSE(QFile::exists(target));

    QFile::remove(src.filePath(QStringLiteral("b.htm")));
    write("index.htm", page("S", "<a href=\"a.htm\">a</a>"));
    const mkhelp::Result ok = mkhelp::compileHelp(src.path(), target);
    EXPECT_TRUE(ok.errors.isEmpty()) << ok.errors.join("\n").toStdString();
    EXPECT_EQ(ok.topics, 2);
    EXPECT_EQ(HelpFile(target).topicByContext(2000)->name, QStringLiteral("a"));
}

// talmora-mkhelp killed while it writes leaves the help file it would have replaced
// byte-identical; the next build clears what the killed one left.
TEST(HelpCompiler, AKilledBuildLeavesTheOldFileByteIdentical) {
    BuiltHelp help;
    ASSERT_FALSE(help.before.isEmpty());
    // Enough pictures that writing them takes a while.
    QByteArray noise(1 << 20, '\0');
    // Sixty 1 MiB files. Every 64th byte is set from i and k, so each file differs from the
    // others.
    for (int i = 0; i < 60; ++i) {
        for (qsizetype k = 0; k < noise.size(); k += 64)
            noise[k] = static_cast<char>(i * 7 + k);
        help.write(QStringLiteral("image%1.png").arg(i), noise);
    }

    // Starts the built talmora-mkhelp on the same source and target, with leak detection off and
    // its error output forwarded, and reports whether it started.
    auto run = [&](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(testing_support::builtProgram("tools/mkhelp/talmora-mkhelp"),
                {"--src", help.src.path(), "--out", help.target});
        return p.waitForStarted();
    };
    QProcess killed;
    ASSERT_TRUE(run(killed));
    QDeadlineTimer deadline(60000);
    // Polls every 2 ms, for at most 60 s, until the ".part" file shows the build is writing or the
    // process has ended.
    while (!QFile::exists(help.target + ".part") && !deadline.hasExpired() &&
           killed.state() == QProcess::Running)
        QThread::msleep(2);
    // If the build finished before the kill, the check below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(killed.state(), QProcess::Running) << "the build ended before it could be killed";
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(60000));
    EXPECT_EQ(help.current(), help.before);

    // A full second build must succeed and leave only tlm9.chm in the folder. The killed run's
    // leftovers are gone, and image3.png is stored at its full 1 << 20 bytes.
    QProcess again;
    ASSERT_TRUE(run(again));
    ASSERT_TRUE(again.waitForFinished(600000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(help.outFiles(), QStringList{"tlm9.chm"});
    // value_or("") turns a missing resource into size 0, so the check fails instead of reading an
    // empty optional.
    EXPECT_EQ(HelpFile(help.target).resource(QStringLiteral("image3.png")).value_or("").size(),
              1 << 20);
}
