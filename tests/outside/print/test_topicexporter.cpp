// The topic exporter on a real viewer showing topics of a small base: what goes into the
// file, in which order, and that a file is replaced only whole.
#include "outside/print/topicexporter.h"

#include "outside/library/smallbase.h"
#include "outside/print/rtf.h"
#include "outside/test_textengine_base.h"
#include "outside/textengine/medview.h"
#include "support/testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace outside;
using smallbase::descriptionOf;
using textengine_test::SmallBase;

namespace {

class Exporter : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    MvPane* pane() const { return view.ScrollingPane(); }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The exported file read back.
    static QStringList paragraphsOf(const QString& path, QTextDocument& doc) {
        readRtf(bytesOf(path), doc);
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    static QStringList paragraphsOf(const QString& path) {
        QTextDocument doc;
        return paragraphsOf(path, doc);
    }
    void select(const QString& text) {
        QTextCursor found = pane()->document()->find(text);
        ASSERT_FALSE(found.isNull());
        pane()->setTextCursor(found);
        ASSERT_TRUE(view.HasSelection());
    }

    SmallBase base;
    Medview view;
    QTemporaryDir dir;
};

} // namespace

// The title in bold, the heading of the non-scrolling pane, then the body; with the
// heading at the top of the scrolling pane, the heading still goes out once.
TEST_F(Exporter, WholeTopicUnderItsTitleWithItsHeading) {
    for (const bool headingInBody : {false, true}) {
        SCOPED_TRACE(headingInBody);
        view.setOption19(headingInBody);
        view.ShowContext("0x0000A000");
        const QString out = file(QStringLiteral("volcan-%1.rtf").arg(headingInBody));
        {
            TopicExporter exporter;
            exporter.Export(out, "Volcan", pane());
            exporter.Commit();
        }
        QTextDocument doc;
        const QStringList got = paragraphsOf(out, doc);
        ASSERT_GE(got.size(), 4);
        EXPECT_EQ(got[0], "Volcan");
        EXPECT_TRUE(doc.begin().begin().fragment().charFormat().font().bold());
        EXPECT_EQ(got[1], "Le volcan");
        EXPECT_EQ(got.count("Le volcan"), 1);
        EXPECT_TRUE(got[2].startsWith("Voir Sciences et la section trois")) << got[2].toStdString();
        EXPECT_TRUE(got.contains(textengine_test::sectionText(4)));
        EXPECT_EQ(got.last(), textengine_test::sectionText(4));
        EXPECT_EQ(bytesOf(out).count("\\page"), 0);
    }
}

// With a selection in the scrolling pane only the selected part goes out, under the
// title, and no heading.
TEST_F(Exporter, SelectionOnly) {
    view.ShowContext("0x0000A000");
    select("Figure du cratère");
    const QString out = file("selection.rtf");
    for (const QString& title : {QString("Volcan"), QString()}) {
        SCOPED_TRACE(title.toStdString());
        TopicExporter exporter;
        exporter.Export(out, title, pane());
        exporter.Commit();
        QStringList expected = {"Figure du cratère"};
        if (!title.isEmpty())
            expected.prepend(title);
        EXPECT_EQ(paragraphsOf(out), expected);
    }
}

// Every topic exported to one file by one exporter, in order, a page break before each
// but the first; another file of the same exporter holds only its own.
TEST_F(Exporter, TopicsOfOneFileFollowEachOtherOnNewPages) {
    const QString out = file("deux.rtf"), other = file("autre.rtf");
    TopicExporter exporter;
    view.ShowContext("0x0000A000");
    exporter.Export(out, "Volcan", pane());
    view.ShowContext("0x0000B000");
    exporter.Export(out, "Autre", pane());
    exporter.Export(other, QString(), pane());
    EXPECT_FALSE(QFile::exists(out)) << "nothing written before the commit";
    exporter.Commit();

    QTextDocument doc;
    const QStringList got = paragraphsOf(out, doc);
    const qsizetype second = got.indexOf("Autre");
    ASSERT_GT(second, 0);
    EXPECT_EQ(got.indexOf("Volcan"), 0);
    EXPECT_EQ(got.mid(second), QStringList({"Autre", "Un autre texte, sans sommaire."}));
    EXPECT_EQ(bytesOf(out).count("\\page"), 1);
    EXPECT_EQ(doc.findBlockByNumber(int(second)).blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(paragraphsOf(other), QStringList({"Un autre texte, sans sommaire."}));
}

// A note call takes its note along as a footnote: that note only, as its pop-up shows it;
// a link to another place takes nothing.
TEST_F(Exporter, ANoteCallTakesItsNoteAsAFootnote) {
    view.ShowContext("0x0000A000");
    const QString out = file("notes.rtf");
    {
        TopicExporter exporter;
        exporter.Export(out, "Volcan", pane());
        exporter.Commit();
    }
    const QByteArray rtf = bytesOf(out);
    EXPECT_EQ(rtf.count("{\\footnote"), 1) << rtf.toStdString();
    QTextDocument doc;
    QStringList footnotes;
    readRtf(rtf, doc, &footnotes);
    EXPECT_EQ(footnotes, QStringList({"Première note."}));
    const QTextCursor call = doc.find("une note");
    ASSERT_FALSE(call.isNull());
    EXPECT_FALSE(call.charFormat().fontUnderline());
}

// Texts of the content that look like RTF stay text, in the title as in the topic.
TEST_F(Exporter, ControlWordsInTextsStayLiteral) {
    const QString nasty = QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"x\"}} \\par }");
    textengine_test::OneTopicBase one("<p>" + nasty.toHtmlEscaped() + "</p>");
    view.setTitlePath(one.path());
    view.ShowContext("0x0000A000");
    ASSERT_EQ(pane()->document()->toPlainText(), nasty);
    const QString out = file("piege.rtf");
    TopicExporter exporter;
    exporter.Export(out, nasty, pane());
    exporter.Commit();
    EXPECT_EQ(paragraphsOf(out), QStringList({nasty, nasty}));
}

// An export that is not committed, or whose commit fails (a disk that fills up), leaves
// the old file byte for byte and no stray file beside it.
TEST_F(Exporter, OldFileStaysUnlessCommitted) {
    view.ShowContext("0x0000A000");
    const QString out = file("ancien.rtf");
    const QByteArray old = "{\\rtf1 ancien contenu}";
    writeFile(out, old);
    const auto before = testing_support::folderSnapshot(dir.path());
    {
        TopicExporter exporter;
        exporter.Export(out, "Volcan", pane());
    }
    EXPECT_EQ(testing_support::folderSnapshot(dir.path()), before);
    {
        TopicExporter exporter;
        exporter.Export(out, "Volcan", pane());
        testing_support::FileSizeLimit limit(static_cast<unsigned long long>(old.size()) + 64);
        EXPECT_EQ(descriptionOf([&] { exporter.Commit(); }),
                  "(105) Impossible d'écrire le fichier : " + out);
    }
    EXPECT_EQ(bytesOf(out), old);
    EXPECT_EQ(testing_support::folderSnapshot(dir.path()), before);
}

TEST_F(Exporter, Refusals) {
    view.ShowContext("0x0000A000");
    TopicExporter exporter;
    const QString absent = file("absent/dossier/x.rtf");
    // An unwritable place fails at the first export, before anything is gathered.
    EXPECT_EQ(descriptionOf([&] { exporter.Export(absent, "Volcan", pane()); }),
              "(105) Impossible d'écrire le fichier : " + absent);
    EXPECT_EQ(descriptionOf([&] { exporter.Export(QString(), "Volcan", pane()); }),
              "(105) Impossible d'écrire le fichier : ");
    EXPECT_TRUE(descriptionOf([&] {
                    exporter.Export(file("x.rtf"), "Volcan", nullptr);
                }).startsWith("(103) "));
    EXPECT_NO_THROW(exporter.Commit());
    EXPECT_FALSE(QFile::exists(file("x.rtf")));
}

// A paragraph the viewer cut into blocks for its layout goes out as the one paragraph it is,
// not as many.
TEST(ExportOfALongParagraph, GoesOutAsTheOneParagraphItIs) {
    const QString unit = QStringLiteral("lave coule ici. ");
    const int units = 3 * kParagraphPiece / 16; // three pieces
    const QString paragraph = unit.repeated(units).trimmed();
    textengine_test::OneTopicBase base(QStringLiteral("<p>Avant.</p><p>") + paragraph +
                                       QStringLiteral("</p><p>Après.</p>"));
    Medview view;
    view.resize(400, 300);
    view.show();
    view.setTitlePath(base.path());
    view.ShowContext(QStringLiteral("0x0000A000"));
    MvPane* pane = view.ScrollingPane();
    ASSERT_GT(pane->document()->blockCount(), 4) << "the paragraph was not cut";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString whole = dir.filePath(QStringLiteral("entier.rtf"));
    {
        TopicExporter exporter;
        exporter.Export(whole, QStringLiteral("Sujet"), pane);
        exporter.Commit();
    }
    QTextDocument read;
    readRtf(
        [&] {
            QFile f(whole);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }(),
        read);
    QStringList got;
    for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty())
            got << b.text().trimmed();
    EXPECT_EQ(got, (QStringList{QStringLiteral("Sujet"), QStringLiteral("Avant."), paragraph,
                                QStringLiteral("Après.")}));
}
