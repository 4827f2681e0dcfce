// The main window's state and life cycle: what it holds after its load and after its
// second-stage start-up, the entry points other windows call, and the ordered shutdown.
#include "core/ctimer.h"
#include "core/domain.h"
#include "core/globals.h"
#include "core/library.h"
#include "docview/frmsecond.h"
#include "host/error.h"
#include "host/form.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainfixture.h"
#include "outside/library/basewriter.h"
#include "outside/library/library.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"
#include "outside/textengine/medview.h"
#include "panels/frmonglet.h"
#include "search/frmsearchin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace doctype = domain::doctype;
namespace navmode = domain::navmode;

namespace {

// Runs the pending deferred deletions now, so objects queued by deleteLater are destroyed and
// every QPointer to them reads null before the next check.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A base with its home page, four articles (ids 1 to 4) and a photo (5).
class MainOverBase : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The writer lives in its own block so the base file is finished and the writer
            // destroyed before ContentBase opens the same directory.
            outside::BaseWriter w(dir.filePath(QStringLiteral("talmora.db")));
            mainwindow_test::addHomeAndWorldMap(w);
            // Every article gets the second value 17, which articles() selects through bit 1<<17.
            // The photo's 11 pairs with bit 1<<11 in the filter test.
            for (int id = 1; id <= 4; ++id)
                w.addDocument(
                    outside::DocumentRecord::of(id, 17, QStringLiteral("Article %1").arg(id)));
            w.addDocument(outside::DocumentRecord::of(5, 11, QStringLiteral("Photo")));
            w.finish();
        }
        // Order matters: the base opens first, the history is built on it, and the window is
        // created last. The window is not loaded here; each test calls load() or DoInitialize()
        // itself.
        g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
        g_History = ContentBaseHistory(g_ContentBase);
        main = new frmMain;
    }
    // main may already be null when the shutdown test has deleted it. The unload is followed by
    // flushDeletes so the window is really gone before the globals are cleared for the next test's
    // SetUp.
    void TearDown() override {
        if (main)
            main->unload(host::UnloadMode::Code);
        flushDeletes();
        g_History.reset();
        g_ContentBase.reset();
    }
    // Sorted list of the documents whose type bit is 1<<17, which here are the four articles with
    // ids 1 to 4.
    std::shared_ptr<outside::DocumentList> articles() const {
        return g_ContentBase->SortedList(qint64(1) << 17);
    }

    QTemporaryDir dir;
    // QPointer nulls itself when the window is deleted, which lets TearDown skip an already closed
    // window and lets tests check deletion.
    QPointer<frmMain> main;
};

// A hit set with no query and no hits. Tests use it only for pointer identity and its visible
// flag.
std::shared_ptr<outside::HiliteSet> someHits() {
    return std::make_shared<outside::HiliteSet>(nullptr, outside::SearchQuery(), QVector<qint32>(),
                                                nullptr);
}

} // namespace

// load() alone leaves the home mode with no list or document (ids -1). The second stage
// DoInitialize then shows document 0 of the home type in the encyclopedia mode.
TEST_F(MainOverBase, StateAfterLoadAndAfterDoInitialize) {
    main->load();
    EXPECT_EQ(main->NavMode(), navmode::kHome);
    EXPECT_EQ(main->DocList(), nullptr);
    EXPECT_EQ(main->DocumentID(), -1);
    EXPECT_EQ(main->DocumentType(), -1);
    EXPECT_TRUE(main->lblResCount->text().isEmpty());
    EXPECT_EQ(main->SearchOrigin(), 0);
    EXPECT_EQ(main->state().m_LayoutType, -1);
    EXPECT_EQ(main->Hilites(), nullptr);
    EXPECT_EQ(main->state().m_Tlm, g_ContentBase);
    EXPECT_EQ(main->mvArticle->TitlePath(), g_ContentBase->TitlePath());
    EXPECT_EQ(main->size(), QSize(800, 600));
    // As wide as the menu row (it ends with "Mes archives" right after "Outils").
    EXPECT_EQ(main->minimumSize(), QSize(623 + 42 + 33 + 83, 400));

    main->DoInitialize();
    EXPECT_EQ(main->NavMode(), navmode::kEncyclopedia);
    EXPECT_EQ(main->DocumentID(), 0);
    EXPECT_EQ(main->DocumentType(), doctype::kHome);
    EXPECT_FALSE(main->Navigator());
    EXPECT_EQ(main->focusWidget(), main->txtSearch);
}

// The origin is held while the list is applied (a display may nest inside the apply) and
// is 0 again after; a title becomes the caption only for a list.
TEST_F(MainOverBase, SetDocListHoldsTheOriginDuringTheApplyAndCaptionsOnlyWithATitle) {
    main->load();
    // Stays empty unless the text list received a non-null list, which is how the no-list cases
    // are told apart.
    std::optional<qint32> originInside;
    // The text list takes the list inside the apply.
    QObject::connect(main->tltList, &tlmVirtualList::propertyChanged, [&](const QString& name) {
        if (name == QLatin1String("DocList") && main->tltList->DocList())
            originInside = main->SearchOrigin();
    });
    struct Case {
        QString title;
        bool withList;
    };
    // All four pairs of empty or set title with and without a list.
    for (const Case& c : {Case{"", true}, Case{"T", true}, Case{"", false}, Case{"T", false}}) {
        SCOPED_TRACE(c.title.toStdString() + (c.withList ? " list" : " none"));
        // Cleared each round so a value caught in an earlier case cannot pass this one.
        originInside.reset();
        std::shared_ptr<outside::DocumentList> list = c.withList ? articles() : nullptr;
        // A caption set beforehand shows the title replaces it only when non-empty: {"", true}
        // keeps "Avant", {"T", true} gives "T".
        if (list)
            list->SetCaption(QStringLiteral("Avant"));
        // 110 is the origin expected inside the apply; after SetDocList returns it must be 0
        // again.
        main->SetDocList(list, c.title, 110);
        EXPECT_EQ(main->SearchOrigin(), 0);
        EXPECT_EQ(main->DocList(), list);
        if (list) {
            EXPECT_EQ(list->Caption(), c.title.isEmpty() ? QStringLiteral("Avant") : c.title);
            ASSERT_TRUE(originInside.has_value());
            EXPECT_EQ(*originInside, 110);
        } else {
            EXPECT_FALSE(originInside.has_value());
        }
    }
}

TEST_F(MainOverBase, DroppingOrReplacingTheHitSetSwitchesTheOldOneOff) {
    main->load();
    auto first = someHits();
    auto second = someHits();
    main->setHilites(first);
    EXPECT_EQ(main->Hilites(), first);
    // Made visible after the hand-over, so the false read below comes from the replacement
    // switching it off.
    first->SetVisible(true);
    main->setHilites(second);
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(main->Hilites(), second);
    second->SetVisible(true);
    main->setHilites(nullptr);
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(main->Hilites(), nullptr);
}

TEST_F(MainOverBase, ListFilterAppliesTheFilteredListUnderTheFilterOrigin) {
    main->load();
    // With no list the filter reads 0, and setting one then applies nothing.
    EXPECT_EQ(main->ListFilter(), 0);
    main->setListFilter(qint64(1) << 11);
    EXPECT_EQ(main->DocList(), nullptr);

    // Articles and photo together: (1<<17) | (1<<11) = 133120. ListFilter then reports this list's
    // TypeFilter.
    main->SetDocList(g_ContentBase->SortedList((qint64(1) << 17) | (qint64(1) << 11)), "", 0);
    const auto whole = main->DocList();
    EXPECT_EQ(main->ListFilter(), whole->TypeFilter());
    std::optional<qint32> originInside;
    QObject::connect(main->tltList, &tlmVirtualList::propertyChanged, [&](const QString& name) {
        if (name == QLatin1String("DocList") && main->tltList->DocList())
            originInside = main->SearchOrigin();
    });
    // Narrowing to 1<<11 keeps only the photo (Count 1). The new list is applied with origin 150
    // inside the apply, and the origin is 0 after.
    main->setListFilter(qint64(1) << 11);
    ASSERT_NE(main->DocList(), whole);
    EXPECT_EQ(main->ListFilter(), qint64(1) << 11);
    EXPECT_EQ(main->DocList()->Count(), 1);
    EXPECT_EQ(originInside, std::optional<qint32>(150));
    EXPECT_EQ(main->SearchOrigin(), 0);
}

TEST_F(MainOverBase, GetDocRoundsHalvesToEven) {
    main->load();
    struct Case {
        double asked;
        qint32 id;
    };
    // The returned id equals the asked value rounded half to even: 2.5 gives 2, 3.5 gives 4, 1.4
    // gives 1, 0.6 gives 1.
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{1.4, 1}, Case{0.6, 1}}) {
        auto doc = main->GetDoc(c.asked);
        ASSERT_NE(doc, nullptr) << c.asked;
        EXPECT_EQ(doc->ID(), c.id) << c.asked;
    }
}

// Runs without the fixture, so no base is open and GetDoc has nothing to answer from.
TEST(frmMainWithoutBase, GetDocAnswersNothing) {
    QPointer<frmMain> main = new frmMain;
    main->load();
    EXPECT_EQ(main->GetDoc(0), nullptr);
    main->unload(host::UnloadMode::Code);
    flushDeletes();
}

namespace {

// A window loaded beside the main window, looking at what the shutdown has done when
// its turn to unload comes.
class Witness : public host::Form {
public:
    explicit Witness(bool raises) : m_raises(raises) {}
    bool ran = false;
    bool baseOpen = false;
    // Starts true so that a witness whose unload never ran fails the check.
    bool documentHeld = true;
    QString recent1;

protected:
    void onUnload(bool& cancel) override {
        Q_UNUSED(cancel);
        ran = true;
        // Records whether the base and history are still open when this window's turn comes. The
        // shutdown must keep them until the other windows have unloaded.
        baseOpen = g_ContentBase != nullptr && g_History != nullptr;
        frmMain* m = frmMain::instance();
        // The main window's document, list and hit set must already be released before the other
        // windows unload.
        documentHeld = m && (m->Document() || m->DocList() || m->Hilites());
        if (g_ContentBase)
            recent1 = g_ContentBase->GetSetting(outside::kUserRoot, QStringLiteral("Recent 1"));
        // A refusing window throws, and the shutdown must still finish.
        if (m_raises)
            throw host::Error(5, QStringLiteral("refus"));
    }

private:
    bool m_raises;
};

} // namespace

TEST_F(MainOverBase, ShutdownReleasesInOrderWhateverTheOtherWindowsDo) {
    // Each pair is whether the witness throws, and whether the secondary windows exist when the
    // shutdown runs.
    for (const auto& [raises, handedOver] : {std::pair{false, true}, std::pair{true, true},
                                             std::pair{false, false}, std::pair{true, false}}) {
        SCOPED_TRACE(std::string(raises ? "unload raises" : "unload succeeds") +
                     (handedOver ? ", windows handed over" : ", before the hand-over"));
        // After the first round the shutdown has cleared the globals and deleted the window, so
        // both are rebuilt.
        if (!g_ContentBase) {
            g_ContentBase = std::make_shared<outside::ContentBase>(dir.path());
            g_History = ContentBaseHistory(g_ContentBase);
            main = new frmMain;
        }
        main->DoInitialize();
        main->SetDocList(articles(), "", 0);
        main->setHilites(someHits());
        // Expected back as the setting "10 volcan" read by the witness.
        main->ppHistReq->AddItem(QStringLiteral("volcan"), 10);
        // Media playing and a running timer give the shutdown something to stop and release.
        main->swfAMP->setMovie(QStringLiteral("carte.qzm"));
        main->swfAMP->setPlaying(true);
        main->wmpAMP->setFileName(QStringLiteral("film.avi"));
        main->tmrSWF = std::make_unique<CTimer>();
        main->tmrSWF->setInterval(100);
        auto* witness = new Witness(raises);
        witness->load();
        if (handedOver) {
            main->m_searchWnd = new frmSearchIn(main, *main);
            main->m_secondWnd = main->adoptSecondWindow(new frmSecond(main));
            main->m_mediaWnd = main->adoptSecondWindow(new frmSecond(main));
            main->m_somWnd = main->adoptSecondWindow(new frmSecond(main));
            main->m_OngletWnd = new frmOnglet(main, *main);
            main->m_secondWnd->load();
        }

        // Closing from the control menu triggers the full ordered shutdown.
        main->unload(host::UnloadMode::ControlMenu);

        EXPECT_TRUE(witness->ran);
        EXPECT_TRUE(witness->baseOpen);
        EXPECT_FALSE(witness->documentHeld);
        EXPECT_EQ(witness->recent1, QStringLiteral("10 volcan"));
        // Deletion is deferred, so the window still exists until flushDeletes runs below.
        ASSERT_NE(main, nullptr); // deleted later
        EXPECT_EQ(main->swfAMP->Movie(), QStringLiteral("a"));
        EXPECT_FALSE(main->swfAMP->Playing());
        EXPECT_TRUE(main->wmpAMP->FileName().isEmpty());
        EXPECT_EQ(main->tmrSWF, nullptr);
        EXPECT_TRUE(main->mvArticle->TitlePath().isEmpty());
        EXPECT_EQ(g_History, nullptr);
        EXPECT_EQ(g_ContentBase, nullptr);
        EXPECT_EQ(main->state().m_Tlm, nullptr);
        // Every form, the throwing witness included, has been unloaded.
        EXPECT_TRUE(host::loadedForms().isEmpty());
        flushDeletes();
        EXPECT_EQ(main, nullptr);
    }
}
