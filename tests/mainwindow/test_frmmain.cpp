#include "core/globals.h"
#include "core/library.h"
#include "docview/frmsecond.h"
#include "host/form.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(frmMain, StateAfterLoadThenAfterDoInitializeThenShutdown) {
    QTemporaryDir dir;
    {
        outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
        outside::DocumentRecord home;
        home.title = QStringLiteral("Accueil");
        w.addDocument(home);
        w.finish();
    }
    g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
    g_History = ContentBaseHistory(g_ContentBase);

    QPointer<frmMain> main = new frmMain;
    EXPECT_EQ(frmMain::instance(), main);
    EXPECT_FALSE(main->isLoaded());
    main->load();
    EXPECT_EQ(main->NavMode(), 0);
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_EQ(main->DocumentID(), -1);
    EXPECT_EQ(main->DocumentType(), -1);
    EXPECT_EQ(main->m_secondWnd, nullptr);
    EXPECT_EQ(main->size(), QSize(800, 600));

    main->DoInitialize();
    EXPECT_EQ(main->NavMode(), 10);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(main->DocumentType(), 0);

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
