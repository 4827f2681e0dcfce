// Every media file of the sample base loads in the player that shows it: pictures,
// movies, the Motion-JPEG video and the WAV sounds, the interactive pieces, the lab page.
#include "host/error.h"
#include "host/services.h"
#include "mediatesting.h"
#include "outside/library/htmlpage.h"
#include "outside/library/sqlite.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaengine.h"
#include "outside/media/mediaplayer.h"
#include "outside/media/shockwaveplayer.h"
#include "support/testing.h"

#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One playable entry of the sample base: the document it belongs to, its title, its media object
// and the file path that media resolves to.
struct Item {
    qint32 doc;
    QString title;
    std::shared_ptr<outside::MediaItem> media;
    QString path;
};

class SampleMedia : public ::testing::Test {
protected:
    // Each media row with a non-empty file becomes an item only if its path resolves and the file
    // exists; otherwise the document's title must contain "absent". Rows come ordered by doc_id
    // then role, so ofKinds keeps that order. A database error goes through the callback and is
    // thrown as a host::Error, which aborts SetUp.
    void SetUp() override {
        outside::sql::Database db;
        db.open(qEnvironmentVariable("TALMORA_SAMPLE_DB"), true,
                [](int code, const QString& m) { throw host::Error(code, m); });
        auto st = db.prepare("SELECT doc_id, role FROM media WHERE file IS NOT NULL AND file <> '' "
                             "ORDER BY doc_id, role");
        while (st.step()) {
            const auto doc = base.GetDocument(static_cast<qint32>(st.int64(0)));
            Item item{doc->ID(), doc->Title(), doc->Media(st.integer(1)), {}};
            try {
                // A FilePath failure is accepted only with code 1206; the path then stays empty,
                // and the title check below decides the row.
                item.path = item.media->FilePath();
            } catch (const host::Error& e) {
                EXPECT_EQ(e.code(), 1206) << item.doc; // the disc left out on purpose
            }
            // The files left out on purpose say so in their titles.
            if (!item.path.isEmpty() && QFile::exists(item.path))
                items.append(item);
            else
                EXPECT_TRUE(item.title.contains(QStringLiteral("absent"))) << item.doc;
        }
    }
    // Keeps the items whose Kind is one of those given, in their original order; an empty list of
    // kinds yields no items.
    QList<Item> ofKinds(std::initializer_list<int> kinds) const {
        QList<Item> out;
        for (const Item& i : items)
            if (std::find(kinds.begin(), kinds.end(), i.media->Kind()) != kinds.end())
                out.append(i);
        return out;
    }

    // Declared before items, so the base exists before SetUp fills the list.
    outside::ContentBase base{samplemedia::folder()};
    QList<Item> items;
};

} // namespace

TEST_F(SampleMedia, PicturesDecode) {
    const auto pictures = ofKinds({2, 3});
    EXPECT_GE(pictures.size(), 40);
    for (const Item& i : pictures) {
        QImageReader reader(i.path);
        EXPECT_FALSE(reader.read().isNull()) << i.path.toStdString();
    }
}

// One player serves every file in turn. Reaching state 2 is awaited for up to 30 s, but Stop must
// reach state 0 before it returns.
TEST_F(SampleMedia, VideosAndSoundsStartPlaying) {
    const auto played = ofKinds({6, 7});
    EXPECT_GE(played.size(), 4); // the video and three sounds
    outside::MediaPlayer player;
    player.setAutoStart(false);
    for (const Item& i : played) {
        SCOPED_TRACE(i.path.toStdString());
        player.setFileName(i.path);
        EXPECT_FALSE(player.HasError());
        player.Play();
        EXPECT_EVENTUALLY_EQ(player.PlayState(), 2, 30000);
        player.Stop();
        EXPECT_EQ(player.PlayState(), 0);
    }
}

TEST_F(SampleMedia, PiecesOpenWithTheirSound) {
    // The override stays in force until the end of the test, so each ShockwavePlayer opened below
    // hands its sound to this engine, whose last() is checked after every Open.
    outside::ScriptedMediaEngine engine;
    host::ServiceOverride<outside::MediaEngine> useEngine(engine);
    const auto pieces = ofKinds({9});
    EXPECT_GE(pieces.size(), 2);
    for (const Item& i : pieces) {
        SCOPED_TRACE(i.path.toStdString());
        outside::ShockwavePlayer player;
        QString path = i.path;
        ASSERT_NO_THROW(player.Open(path, QString()));
        EXPECT_GE(player.frameCount(), 2);
        EXPECT_TRUE(player.isPlaying());
        ASSERT_TRUE(engine.last());
        EXPECT_TRUE(QFile::exists(engine.last()->source()));
        EXPECT_EQ(engine.last()->state(), 2);
    }
}

TEST_F(SampleMedia, LabPageOpensAsAPage) {
    // Every page must go through the recording opener, so the count opened equals the number of
    // lab pages.
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    const auto pages = ofKinds({10});
    ASSERT_GE(pages.size(), 1);
    for (const Item& i : pages)
        EXPECT_NO_THROW(outside::HtmlPage().OpenPage(i.path)) << i.path.toStdString();
    EXPECT_EQ(opener.opened.size(), pages.size());
}

// Loading is synchronous: the ready state 4 comes before the setter returns.
TEST_F(SampleMedia, MoviesLoadInTheMoviePlayer) {
    const auto movies = ofKinds({4});
    EXPECT_GE(movies.size(), 25);
    // Failures are collected rather than asserted one by one, so a single check names every movie
    // that did not load. A movie counts as loaded only if setMovie emitted its ready signal, the
    // last one carried 4 and the movie reports at least one frame.
    QStringList notLoaded;
    for (const Item& i : movies) {
        outside::FlashPlayer player;
        QSignalSpy ready(&player, &outside::FlashPlayer::OnReadyStateChange);
        player.setMovie(i.path);
        if (ready.isEmpty() || ready.last().at(0).toInt() != 4 || player.TotalFrames() <= 0)
            notLoaded << i.path;
    }
    EXPECT_EQ(notLoaded, QStringList());
}
