// Help access: the program's four help calls over the help file beside the program.
#include "core/ui/htmlhelp.h"
#include "host/services.h"
#include "outside/help/helpviewer.h"
#include "outside/help/htmlhelp.h"
#include "shownmessages.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Scope guard for each test: its destructor closes help, then runs the pending deferred deletions,
// so objects that the close scheduled with deleteLater are gone before the next test starts.
struct HelpClosed {
    ~HelpClosed() {
        HtmlHelpClose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// F1 asks for these pages by the navigation mode; each opens the page of its section.
TEST(HtmlHelp, EveryContextIdOpensItsPage) {
    // Declared first, so it is destroyed last and help is closed even when an ASSERT leaves the
    // test early.
    HelpClosed closed;
    core_test::ShownMessages messages;
    HtmlHelpInit(0, QStringLiteral(TALMORA_HELP_FILE));
    const std::pair<qint32, const char*> pages[] = {
        {2000, "encyclopedie"}, {2001, "mediatheque"}, {2002, "art"},  {2003, "musique"},
        {2004, "bibliotheque"}, {2005, "sciences"},    {2006, "pays"}, {2007, "atlas"},
        {2011, "auteurs"},      {2012, "chronologie"}};
    // Zero means no handle seen yet; a zero handle never reaches the assignment, because the
    // ASSERT_NE above stops the test first.
    qint32 firstHandle = 0;
    for (const auto& [id, name] : pages) {
        const qint32 handle = HtmlHelpContext(id);
        ASSERT_NE(handle, 0) << id;
        if (!firstHandle)
            firstHandle = handle;
        EXPECT_EQ(handle, firstHandle) << "one help window for the file";
        outside::HelpViewer* v = outside::htmlhelp::viewer();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->currentTopic(), QString::fromLatin1(name)) << id;
        EXPECT_TRUE(v->isVisible());
    }
    EXPECT_EQ(HtmlHelpContext(2009), 0); // no page: nothing, no message
    // Show reuses the one window from the context calls and switches it to the index topic.
    EXPECT_EQ(HtmlHelpShow(), firstHandle);
    EXPECT_EQ(outside::htmlhelp::viewer()->currentTopic(), QStringLiteral("index"));
    EXPECT_TRUE(messages.texts.isEmpty());

    // The guard's destructor calls HtmlHelpClose a second time at scope end, after this call has
    // already cleared the viewer.
    HtmlHelpClose();
    EXPECT_EQ(outside::htmlhelp::viewer(), nullptr);
}

TEST(HtmlHelp, MissingFileIsReportedOnlyByShow) {
    HelpClosed closed;
    core_test::ShownMessages messages;
    // The fresh temporary directory is empty, so this path names a help file that does not exist.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tlm9.chm"));
    EXPECT_NO_THROW(HtmlHelpInit(0, path)); // the start goes on without a word
    EXPECT_EQ(HtmlHelpPath(), path);
    EXPECT_TRUE(messages.texts.isEmpty());

    // A missing file makes context calls return 0 silently; only HtmlHelpShow shows the message.
    EXPECT_EQ(HtmlHelpContext(2000), 0);
    EXPECT_TRUE(messages.texts.isEmpty());

    EXPECT_EQ(HtmlHelpShow(), 0);
    EXPECT_EQ(
        messages.texts,
        QStringList{QStringLiteral("Impossible de trouver le fichier d'aide \"%1\"").arg(path)});
    EXPECT_EQ(outside::htmlhelp::viewer(), nullptr);
}
