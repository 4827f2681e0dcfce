#include "core/domain.h"
#include "core/globals.h"
#include "core/library.h"
#include "core/ui/frmmessage.h"
#include "core/ui/htmlhelp.h"
#include "docview/frmsecond.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

namespace {

// A content base in dir that holds only its home document.
void writeHomeOnlyBase(const QTemporaryDir& dir) {
    outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
    mainwindow_test::addHomeAndWorldMap(w, QStringLiteral("Accueil"));
    w.finish();
}

} // namespace

TEST(frmMain, StateAfterLoadThenAfterDoInitializeThenShutdown) {
    QTemporaryDir dir;
    writeHomeOnlyBase(dir);
    g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
    g_History = ContentBaseHistory(g_ContentBase);

    QPointer<frmMain> main = new frmMain;
    EXPECT_EQ(frmMain::instance(), main);
    EXPECT_FALSE(main->isLoaded());
    main->load();
    EXPECT_EQ(main->NavMode(), navmode::kHome);
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_EQ(main->DocumentID(), -1);
    EXPECT_EQ(main->DocumentType(), -1);
    EXPECT_EQ(main->m_secondWnd, nullptr);
    EXPECT_EQ(main->size(), QSize(800, 600));

    main->DoInitialize();
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(main->DocumentType(), doctype::kHome);

    // Closed before the secondary windows were handed over: whatever is loaded goes,
    // and the history and the content base are released all the same.
    auto* other = new host::Form;
    other->load();
    main->unload(host::UnloadMode::Code);
    EXPECT_FALSE(other->isLoaded());
    EXPECT_EQ(g_History, nullptr);
    EXPECT_EQ(g_ContentBase, nullptr);
    EXPECT_TRUE(host::loadedForms().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main, nullptr);
    EXPECT_EQ(frmMain::instance(), nullptr);
}

TEST(frmMain, DoInitializeGoesOnSilentlyWithoutTheHelpFile) {
    QTemporaryDir dir;
    writeHomeOnlyBase(dir);
    // The help file is looked for beside the running program: none beside the tests.
    ASSERT_FALSE(QFile::exists(defaultHelpFilePath()));
    QStringList shown;
    host::ScriptedModalRunner runner([&](QWidget* w) {
        if (auto* m = qobject_cast<frmMessage*>(w))
            shown << m->lbl->text();
        return 1;
    });
    host::ServiceOverride<host::ModalRunner> use(runner);

    g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
    g_History = ContentBaseHistory(g_ContentBase);
    QPointer<frmMain> main = new frmMain;
    EXPECT_NO_THROW(main->DoInitialize());
    // Only opening help tells that the file is missing.
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(HtmlHelpPath(), defaultHelpFilePath());
    EXPECT_EQ(main->DocumentID(), 0);
    main->unload(host::UnloadMode::Code);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main, nullptr);
}
