/*
 * Checks the path from raw topic markup through sanitizeTopicMarkup into a TopicDocument. Script,
 * style, frames, event attributes, remote or outside pictures and links must not survive, while
 * the formatting subset and the exact hotspot hrefs stay. hotspotKind and hotspotAddress classify
 * an href and read its address. Pictures load only through picturePath under the folder given to
 * setPictureFolder, and any picture that is refused resolves to a 1×1 image.
 */
#include "outside/textengine/markup.h"
#include "test_textengine_base.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace outside;

using textengine_test::imageNames;

// Each case pairs markup with text that must vanish. The check ignores case, so the text surviving
// in any letter case fails the test.
TEST(TextEngineMarkup, DropsWhatCouldRunOrLoad) {
    const struct {
        const char* markup;
        const char* mustNotContain;
    } cases[] = {
        {"<p>Avant<script>document.write('pirate')</script>Après</p>", "pirate"},
        {"<p>A<SCRIPT type=\"text/javascript\">x = '</p>pirate';</SCRIPT>B</p>", "pirate"},
        {"<p>A<style>p { color: red }</style>B</p>", "color"},
        {"<p>A<iframe src=\"http://exemple.invalid/\">pirate</iframe>B</p>", "pirate"},
        {"<p onclick=\"alert(1)\">Texte</p>", "onclick"},
        {"<p><a href=\"javascript:alert(1)\">lien</a></p>", "javascript"},
        {"<p><a href=\"http://exemple.invalid/\">lien</a></p>", "http"},
        {"<p><img src=\"http://exemple.invalid/a.png\"></p>", "img"},
        {"<p><img src=\"/etc/passwd.png\"></p>", "img"},
        {"<p><img src=\"../autre/a.png\"></p>", "img"},
        {"<p><img src=\"file:///tmp/a.png\"></p>", "img"},
        {"<p style=\"background-image: url(http://exemple.invalid/a.png)\">T</p>", "url"},
        {"<table background=\"http://exemple.invalid/a.png\"><tr><td>T</td></tr></table>",
         "background"},
        {"<link rel=\"stylesheet\" href=\"http://exemple.invalid/s.css\"><p>T</p>", "link"},
        {"<object data=\"x.swf\">pirate</object><p>T</p>", "pirate"},
        {"<!-- <script>pirate</script> --><p>T</p>", "pirate"},
    };
    for (const auto& c : cases) {
        const QString out = sanitizeTopicMarkup(QString::fromUtf8(c.markup));
        EXPECT_FALSE(out.contains(QString::fromUtf8(c.mustNotContain), Qt::CaseInsensitive))
            << c.markup << " -> " << out.toStdString();
    }
}

// The output goes through setHtml and is read back from the character formats, not from the markup
// string.
TEST(TextEngineMarkup, KeepsTheSubsetAndTheExactCommands) {
    const QString in =
        QStringLiteral("<h1>Titre</h1><p>Un <b>mot</b> et <i>un autre</i>.</p>"
                       "<ul><li>un</li><li>deux</li></ul>"
                       "<table border=\"1\"><tr><td>case</td></tr></table>"
                       "<p><a name=\"0x0000A001\"></a><a href=\"qz:lnk?doc=12&amp;x=1\">lien</a> "
                       "<a href=\"ctx:0x0000B103\">saut</a></p>");
    TopicDocument doc;
    doc.setHtml(sanitizeTopicMarkup(in));
    const QString plain = doc.toPlainText();
    for (const char* w : {"Titre", "mot", "un autre", "deux", "case", "lien", "saut"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(w))) << w;
    QStringList hrefs, names;
    // Walks every fragment of every block and collects its link target and its anchor names.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.anchorHref().isEmpty())
                hrefs << f.anchorHref();
            names << f.anchorNames();
        }
    // The encoded &amp; in the source reads back as a plain &, so a command receives its text
    // decoded.
    EXPECT_TRUE(hrefs.contains("qz:lnk?doc=12&x=1"));
    EXPECT_TRUE(hrefs.contains("ctx:0x0000B103"));
    EXPECT_TRUE(names.contains("0x0000A001"));
}

// Both the colon and the dot spelling count as commands. A context needs exactly eight hex digits
// after "0x", in either case, and the all-F form is refused. Anything that is not a context gives
// address -1.
TEST(TextEngineMarkup, HotspotKinds) {
    const struct {
        const char* href;
        HotspotKind kind;
        qint32 address;
    } cases[] = {
        {"qz:cmd?nav=3", HotspotKind::Command, -1},
        {"qz.cmd?help", HotspotKind::Command, -1},
        {"ctx:0x0000A103", HotspotKind::Context, 0xA103},
        {"ctx:0x0000a103", HotspotKind::Context, 0xA103},
        {"ctx:0xA103", HotspotKind::None, -1},
        {"ctx:0x0000A10399", HotspotKind::None, -1},
        {"ctx:0xFFFFFFFF", HotspotKind::None, -1},
        {"http://x", HotspotKind::None, -1},
        {"", HotspotKind::None, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotspotKind(QString::fromLatin1(c.href)), c.kind) << c.href;
        EXPECT_EQ(hotspotAddress(QString::fromLatin1(c.href)), c.address) << c.href;
    }
}

TEST(TextEngineMarkup, PicturesOnlyFromTheTitleFolder) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("title/media");
    QDir(root.path()).mkpath("ailleurs");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(root.filePath("title/media/fig.png")));
    ASSERT_TRUE(img.save(root.filePath("ailleurs/fig.png")));
    // A link inside the folder that leads out of it.
    QFile::link(root.filePath("ailleurs"), root.filePath("title/media/lien"));

    const QString folder = root.filePath("title");
    EXPECT_FALSE(TopicDocument::picturePath(folder, "media/fig.png").isEmpty());
    EXPECT_TRUE(TopicDocument::picturePath(folder, "media/absente.png").isEmpty());
    EXPECT_TRUE(TopicDocument::picturePath(folder, "media/lien/fig.png").isEmpty());
    // Neither a relative climb out of the folder nor an absolute path may resolve.
    EXPECT_TRUE(TopicDocument::picturePath(folder, "../ailleurs/fig.png").isEmpty());
    EXPECT_TRUE(TopicDocument::picturePath(folder, root.filePath("ailleurs/fig.png")).isEmpty());

    TopicDocument doc;
    doc.setPictureFolder(folder);
    doc.setHtml(
        sanitizeTopicMarkup("<p><img src=\"media/fig.png\"><img src=\"media/lien/fig.png\"></p>"));
    // Both relative sources pass the sanitizer. The one through the link is refused only when the
    // resource is looked up, so two names remain.
    const QStringList names = imageNames(doc);
    ASSERT_EQ(names.size(), 2);
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(8, 6));
    const QImage refused =
        doc.resource(QTextDocument::ImageResource, QUrl(names[1])).value<QImage>();
    // A 1×1 image is what a refused picture yields, as distinct from the 8×6 one that loaded.
    EXPECT_EQ(refused.size(), QSize(1, 1));
    // Nothing but the title's pictures: a local file named directly loads nothing.
    const QVariant direct = doc.resource(QTextDocument::ImageResource,
                                         QUrl::fromLocalFile(root.filePath("ailleurs/fig.png")));
    EXPECT_EQ(direct.value<QImage>().size(), QSize(1, 1));
}

// A "media:N/name" source resolves under media/discN of the picture folder. For example,
// media:2/carte.png becomes media/disc2/carte.png.
TEST(TextEngineMarkup, BasePictureReferencesLoadFromTheirDiscFolder) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("media/disc2");
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(root.filePath("media/disc2/carte.png")));

    TopicDocument doc;
    doc.setPictureFolder(root.path());
    // The second source climbs two levels from media/disc2 and so leaves its folder. It is removed
    // before lookup instead of becoming a 1×1 placeholder.
    doc.setHtml(sanitizeTopicMarkup(
        "<p><img src=\"media:2/carte.png\"><img src=\"media:2/../../x.png\"></p>"));
    const QStringList names = imageNames(doc);
    ASSERT_EQ(names.size(), 1); // the one leaving its folder is dropped
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(5, 4));
}
