/*
 * Tests the picture grid tlmPicList against a real content base written to disk. A Base writes
 * documents and generated thumbnails into a temporary folder, and a Grid shows the control sized
 * to a chosen number of whole cells. Each test binds the base's child list with setDocList, then
 * checks layout, selection, scrolling, painting and the thumbnail cache. Mouse and wheel events go
 * to the widget synchronously through sendEvent, and pixels are read back from grabImage or from
 * the control's cache image. Cache tests replace the allocator or the random source for one
 * binding and reset the allocator to empty straight after, so later bindings use the normal one.
 */
#include "listcontrols/tlmpiclist.h"

#include "controls/tlmscrollbar.h"
#include "host/colors.h"
#include "host/form.h"
#include "host/propertybag.h"
#include "host/services.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"
#include "support/testing.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testing_support::grabImage;

namespace {

// Colours are compared through the same host conversion the control uses, so a colour ref and a
// grabbed pixel meet as QColor.
QColor qc(host::ColorRef c) {
    return host::toQColor(c);
}

// One document of a test list: its title, its type and its thumbnail (none when empty).
struct Doc {
    QString title;
    // An empty size here means no picture file and no media record for the document.
    QSize thumb = QSize(50, 40);
    QColor color = Qt::red;
    int type = 11;
    bool stripes = false; // every other pixel column yellow
};

// Only id, type and title are set; every other field of the record keeps its default.
outside::DocumentRecord record(qint32 id, int type, const QString& title) {
    outside::DocumentRecord r;
    r.id = id;
    r.type = type;
    r.title = title;
    return r;
}

// A content base built in a temporary folder: document 1 holds the listed documents as its
// children (ids 100, 101, ...), each with its role-6 picture beside the base.
struct Base {
    // The folder lives as long as the Base, and QTemporaryDir removes it when the Base is
    // destroyed.
    QTemporaryDir dir;
    std::unique_ptr<outside::ContentBase> content;

    explicit Base(const std::vector<Doc>& docs) {
        using namespace outside;
        {
            // The writer lives only in this inner block, so it is finished and gone before
            // ContentBase opens the same folder below.
            BaseWriter w(dir.path() + "/talmora.db");
            w.addDocument(record(0, 0, QStringLiteral("Accueil")));
            // Document 1 is the parent whose Children() list() hands to the grid; both fixed
            // documents have type 0.
            w.addDocument(record(1, 0, QStringLiteral("Liste")));
            QDir(dir.path()).mkpath("thumbs");
            QHash<QString, QString> written;
            for (int i = 0; i < int(docs.size()); ++i) {
                const Doc& d = docs[i];
                // Ids start at 100, so the document at list index i has id 100 + i; the click
                // tests rely on this when they check PreviewClick.
                const qint32 id = 100 + i;
                w.addDocument(record(id, d.type, d.title));
                w.addChild(1, id);
                if (d.thumb.isEmpty())
                    continue;
                // The key names a picture by size, colour name without its '#' and stripes, so
                // equal thumbnails share one file: a plain 50 x 40 red one is "50x40-ff0000", and
                // a striped one gains "-s".
                const QString key = QStringLiteral("%1x%2-%3%4")
                                        .arg(d.thumb.width())
                                        .arg(d.thumb.height())
                                        .arg(d.color.name().mid(1))
                                        .arg(d.stripes ? "-s" : "");
                const QString rel = "thumbs/" + key + ".png";
                // Each distinct key is drawn and saved once; later documents with the same key
                // only point at the saved path.
                if (!written.contains(key)) {
                    QImage img(d.thumb, QImage::Format_RGB32);
                    img.fill(d.color);
                    // Odd columns 1, 3, 5, ... turn yellow while even columns keep the fill
                    // colour, so any blend of the two shows in a scaled copy.
                    for (int x = 1; d.stripes && x < img.width(); x += 2)
                        for (int y = 0; y < img.height(); ++y)
                            img.setPixelColor(x, y, Qt::yellow);
                    img.save(dir.path() + "/" + rel);
                    written.insert(key, rel);
                }
                outside::MediaRecord m;
                m.docId = id;
                m.role = 6;
                m.kind = 2;
                m.picture = rel;
                w.addMedia(m);
            }
            w.finish();
        }
        content = std::make_unique<outside::ContentBase>(dir.path());
    }
    // Each call asks the base again for document 1's children.
    tlmPicList::ListPtr list() const { return content->GetDocument(1)->Children(); }
};

// n documents titled "Image 0", "Image 1", ..., each with the default 50 x 40 red thumbnail.
std::vector<Doc> numbered(int n) {
    std::vector<Doc> docs;
    for (int i = 0; i < n; ++i)
        docs.push_back({QStringLiteral("Image %1").arg(i)});
    return docs;
}

// A shown grid of cols x rows whole cells (default cell 106 x 140, margins 14, 20, 20).
struct Grid {
    QWidget window;
    tlmPicList* grid;
    Grid(int cols, int rows, int extraHeight = 0) {
        // For Grid(4, 2) this is 34 + 424 + 10 = 468 by 20 + 280 = 300; extraHeight adds pixels
        // below the whole rows and the constructor still expects only rows full rows.
        const QSize size(34 + cols * 106 + 10, 20 + rows * 140 + extraHeight);
        // The window is 20 pixels larger each way so the grid at (0, 0) fits inside it.
        window.resize(size + QSize(20, 20));
        grid = new tlmPicList(&window);
        grid->setGeometry(0, 0, size.width(), size.height());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(grid->VisibleColumns(), cols);
        EXPECT_EQ(grid->VisibleRows(), rows);
    }
};

// sendEvent delivers the press at once, so its effects can be checked on the next line; button and
// buttons are both b.
void press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, b,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A vertical angle delta of 120 is one wheel notch; negative values move down the list in the
// tests below.
void wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The row (from the top of the shown window) of the selected cell.
int selectionRow(const tlmPicList* g) {
    // With FirstPic 8, selection 13 and 4 columns this gives (13 - 8) / 4 = 1, the second shown
    // row.
    return (g->ListIndex() - g->FirstPic()) / g->VisibleColumns();
}

} // namespace

TEST(PicList, ColumnsAndRowsFollowTheSize) {
    QWidget window;
    window.resize(600, 700);
    tlmPicList g(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(g.cellSize(), QSize(106, 140));
    struct Case {
        QSize size;
        int cols, rows;
    } cases[] = {{{322, 240}, 2, 1}, {{100, 30}, 1, 1},  {{460, 600}, 4, 4}, {{139, 159}, 1, 1},
                 {{140, 160}, 1, 1}, {{246, 300}, 2, 2}, {{245, 299}, 1, 1}};
    for (const Case& c : cases) {
        g.resize(c.size);
        EXPECT_EQ(g.VisibleColumns(), c.cols) << c.size.width();
        EXPECT_EQ(g.VisibleRows(), c.rows) << c.size.height();
    }
    g.resize(460, 600);
    EXPECT_EQ(g.CellOrigin(0), QPoint(14, 20));
    // Cell 5 in 4 columns is row 1, column 1: (14 + 106, 20 + 140); index -1 maps to column -1,
    // row -1, one cell up and left of cell 0.
    EXPECT_EQ(g.CellOrigin(5), QPoint(120, 160));
    EXPECT_EQ(g.CellOrigin(-1), QPoint(14 - 106, 20 - 140));
    // The 17-pixel bar runs the full height along the right edge.
    EXPECT_EQ(g.scrollBar()->geometry(), QRect(460 - 17, 0, 17, 600));
}

TEST(PicList, GeometrySettersRefuseZeroAndRoundTheCache) {
    tlmPicList g;
    g.setPicMaxWidth(0);
    g.setMarginTop(-3);
    g.setMarginHPic(0);
    // Zero and negative values are refused, so the defaults 98 and 20 remain.
    EXPECT_EQ(g.PicMaxWidth(), 98);
    EXPECT_EQ(g.MarginTop(), 20);
    g.setPicMaxWidth(170);
    g.setMarginVPic(10);
    // The cell width follows the picture width: 98 to 170 adds 72, taking 106 to 178.
    EXPECT_EQ(g.cellSize(), QSize(178, 142));
    // Values round up to a multiple of ten (15 to 20, 101 to 110); 0 and -5 leave the previous
    // value, here 100.
    const std::pair<int, int> cases[] = {{15, 20}, {101, 110}, {100, 100}, {0, 100}, {-5, 100}};
    for (auto [set, got] : cases) {
        g.setMaxPicLoaded(set);
        EXPECT_EQ(g.MaxPicLoaded(), got) << set;
    }
}

TEST(PicList, SelectionScrollsByWholeRowsAndTheBarFollows) {
    Base base(numbered(10));
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setDocList(base.list());
    EXPECT_EQ(g->ListCount(), 10);
    EXPECT_EQ(g->ListIndex(), -1);
    EXPECT_TRUE(g->scrollBar()->Enabled());
    g->setListIndex(9);
    // Ten documents in a 4 x 2 window: FirstPic 2 shows documents 2 to 9. The bar counts rows, so
    // 3 rows minus 2 shown gives Max 1.
    EXPECT_EQ(g->FirstPic(), 2); // the grid ends with the last document
    EXPECT_EQ(g->scrollBar()->Value(), 0);
    EXPECT_EQ(g->scrollBar()->Max(), 1);
    for (int bad : {-1, 10, 99})
        g->setListIndex(bad);
    EXPECT_EQ(g->ListIndex(), 9);

    Base eight(numbered(8)); // exactly fills the grid
    g->setDocList(eight.list());
    EXPECT_FALSE(g->scrollBar()->Enabled());
    EXPECT_EQ(g->FirstPic(), 0);
}

// The host moves the selection with the arrow keys: one cell, or one row (VisibleColumns).
TEST(PicList, RowOfTheSelectionAfterArrowKeys) {
    Base base(numbered(24));
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setDocList(base.list());
    g->setListIndex(0);
    struct Step {
        const char* key;
        int move;
        int index, first, row;
    } steps[] = {
        {"down", 4, 4, 0, 1},  {"down", 4, 8, 4, 1},  {"right", 1, 9, 4, 1},
        {"down", 4, 13, 8, 1}, {"up", -4, 9, 8, 0},   {"up", -4, 5, 4, 0},
        {"left", -1, 4, 4, 0}, {"left", -1, 3, 0, 0}, {"down", 4, 7, 0, 1},
    };
    // The window moves in whole rows of 4 and only when the selection leaves it: going down to 8
    // from window 0..7 gives FirstPic 4 with the selection on the bottom row, and going left to 3
    // from window 4..11 gives FirstPic 0.
    for (const Step& s : steps) {
        g->setListIndex(g->ListIndex() + s.move);
        SCOPED_TRACE(testing::Message() << s.key << " to " << s.index);
        EXPECT_EQ(g->ListIndex(), s.index);
        EXPECT_EQ(g->FirstPic(), s.first);
        EXPECT_EQ(selectionRow(g), s.row);
        // The bar value is the first shown row, FirstPic / 4.
        EXPECT_EQ(g->scrollBar()->Value(), s.first / 4);
    }
}

TEST(PicList, PressSelectsTheCellUnderThePointer) {
    Base base(numbered(24));
    Grid t(4, 2, 70); // a partly visible third row
    tlmPicList* g = t.grid;
    g->setDocList(base.list());
    std::vector<std::pair<qint32, int>> clicks, doubles;
    QObject::connect(g, &tlmPicList::PreviewClick, g,
                     [&](const tlmPicList::DocumentPtr& doc, int i) {
                         clicks.push_back({doc->ID(), i});
                     });
    QObject::connect(g, &tlmPicList::PreviewDblClick, g,
                     [&](const tlmPicList::DocumentPtr& doc, int i) {
                         doubles.push_back({doc->ID(), i});
                     });
    struct Case {
        QPoint at;
        int index; // -1: nothing selected by this press
    } cases[] = {
        {{5, 50}, -1},    {{50, 5}, -1},  {{14 + 4 * 106 + 2, 50}, -1},
        {{20, 30}, 0},    {{130, 30}, 1}, {{20, 170}, 4},
        {{340, 320}, 11}, // the partly visible row
    };
    int expectedClicks = 0;
    for (const Case& c : cases) {
        const int before = g->ListIndex();
        // The cell in the partly visible row is pressed with the right button; it still selects
        // and still raises PreviewClick.
        press(g, c.at, c.index == 11 ? Qt::RightButton : Qt::LeftButton);
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(g->ListIndex(), c.index < 0 ? before : c.index);
        if (c.index >= 0) {
            ++expectedClicks;
            ASSERT_EQ(int(clicks.size()), expectedClicks);
            EXPECT_EQ(clicks.back(), std::make_pair(qint32(100 + c.index), c.index));
        }
    }
    // Selecting the partly shown cell did not scroll the grid.
    EXPECT_EQ(g->FirstPic(), 0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 30), g->mapToGlobal(QPointF(20, 30)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g, &dbl);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0], std::make_pair(qint32(111), 11)); // the selection, not a hit test
}

TEST(PicList, WheelMovesOnePageAndStopsAtTheEnds) {
    Base base(numbered(100));
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setDocList(base.list());
    // 100 documents in 4 columns are 25 rows with 2 shown, so Max is 23, and one page is the 2
    // shown rows.
    EXPECT_EQ(g->scrollBar()->Max(), 23);
    EXPECT_EQ(g->scrollBar()->LargeChange(), 2);
    wheel(g, -120);
    EXPECT_EQ(g->FirstPic(), 8);
    // Deltas add up: -40 alone moves nothing, and with the next -80 they make a full notch.
    wheel(g, -40); // part of a notch: nothing yet
    EXPECT_EQ(g->FirstPic(), 8);
    wheel(g, -80);
    EXPECT_EQ(g->FirstPic(), 16);
    // Five notches up from row 4 stop at the top rather than going past it.
    for (int i = 0; i < 5; ++i)
        wheel(g, 120);
    EXPECT_EQ(g->FirstPic(), 0);
    for (int i = 0; i < 20; ++i)
        wheel(g, -120);
    EXPECT_EQ(g->scrollBar()->Value(), 23);
    // Twenty notches down stop at the last value; 23 rows times 4 gives FirstPic 92, showing
    // documents 92 to 99.
    EXPECT_EQ(g->FirstPic(), 92);
}

TEST(PicList, CellShowsThumbnailFrameTitleAndSelection) {
    std::vector<Doc> docs = numbered(3);
    docs[1].thumb = QSize(); // no thumbnail
    docs[2].title = QStringLiteral("Une très longue légende d'œuvre sur deux lignes");
    Base base(docs);
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setCadreColor(0x123456);
    g->setCadreColorSelected(0xC29484);
    g->setDocList(base.list());
    QImage img = grabImage(g);
    // Cell 0 at (14, 20): a 50 x 40 thumbnail centred in the 98 x 98 box from (15, 21).
    EXPECT_EQ(img.pixelColor(15 + 24, 21 + 29), QColor(Qt::red));
    // (98 - 50) / 2 = 24 and (98 - 40) / 2 = 29, so red covers columns 24..73 and rows 29..68 of
    // the box, and column 23 is background.
    EXPECT_EQ(img.pixelColor(15 + 73, 21 + 68), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(15 + 23, 21 + 29), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(14, 20), qc(0x123456));
    // The frame runs from the cell origin (14, 20) to (112, 118).
    EXPECT_EQ(img.pixelColor(14 + 98, 20 + 98), qc(0x123456));
    auto inkIn = [&](const QImage& im, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += im.pixelColor(x, y) != QColor(Qt::white);
        return n;
    };
    // The title band starts just below the 98-pixel frame, at y 120.
    EXPECT_GT(inkIn(img, QRect(14, 20 + 100, 100, 18)), 0); // the title
    // Cell 1, without a thumbnail: frame and title on the background.
    EXPECT_EQ(img.pixelColor(120 + 49, 20 + 49), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(120, 20), qc(0x123456));
    EXPECT_GT(inkIn(img, QRect(120, 20 + 100, 100, 18)), 0);
    // Cell 2's title is cut to the box; the tool tip says it whole, ligature spelt out.
    const QString shown = g->titleShown(2);
    // The shown title ends in " ..." and keeps a leading part of the whole title.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" ...")));
    EXPECT_TRUE(docs[2].title.startsWith(shown.chopped(4)));
    // x 230 lies in cell 2, which starts at 14 + 2 * 106 = 226.
    QMouseEvent move(QEvent::MouseMove, QPointF(230, 60), g->mapToGlobal(QPointF(230, 60)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g, &move);
    EXPECT_EQ(host::toolTipText(g),
              QStringLiteral("Une très longue légende d'OEuvre sur deux lignes"));
    // Over the margin there is no cell, so the tool tip is cleared.
    QMouseEvent away(QEvent::MouseMove, QPointF(5, 5), g->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g, &away);
    EXPECT_EQ(host::toolTipText(g), QString());

    // Selecting cell 0 outlines it one pixel outside its frame on the right and bottom; moving
    // on turns its outline back to the frame colour.
    g->setListIndex(0);
    img = grabImage(g);
    EXPECT_EQ(img.pixelColor(14, 20), qc(0xC29484));
    // (113, 119) is one pixel beyond the frame's corner at (112, 118).
    EXPECT_EQ(img.pixelColor(14 + 99, 20 + 99), qc(0xC29484));
    g->setListIndex(1);
    img = grabImage(g);
    EXPECT_EQ(img.pixelColor(14, 20), qc(0x123456));
    EXPECT_EQ(img.pixelColor(120, 20), qc(0xC29484));
}

TEST(PicList, NonDisponibleWhenNoCacheCanBeHad) {
    std::vector<QSize> asked;
    // The allocator records each size asked for and refuses every one, so every size in the
    // halving sequence is tried.
    tlmPicList::setCacheAllocatorForTests([&](QSize s) {
        asked.push_back(s);
        return false;
    });
    Base base(numbered(2));
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setCadreColor(0x123456);
    g->setDocList(base.list());
    // Reset at once, so bindings in later tests use the normal allocator.
    tlmPicList::setCacheAllocatorForTests({});
    // 100 slots, then 50, 25, 12, 6, 3 and 1: 10, 5, 3, 2, 1, 1 and 1 rows of 98.
    const std::vector<QSize> expected = {{980, 980}, {980, 490}, {980, 294}, {980, 196},
                                         {980, 98},  {980, 98},  {980, 98}};
    EXPECT_EQ(asked, expected);
    // With no cache, MaxPicLoaded falls to 0 and each cell shows its frame and a text instead of a
    // thumbnail.
    EXPECT_EQ(g->MaxPicLoaded(), 0);
    EXPECT_TRUE(g->cacheImage().isNull());
    const QImage img = grabImage(g);
    EXPECT_EQ(img.pixelColor(14, 20), qc(0x123456));
    EXPECT_EQ(img.pixelColor(14 + 97, 20 + 97), qc(0x123456));
    int ink = 0;
    for (int x = 16; x < 110; ++x)
        for (int y = 21; y < 40; ++y)
            ink += img.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(ink, 0);                                              // "Non Disponible"
    EXPECT_EQ(img.pixelColor(15 + 24, 21 + 29), QColor(Qt::white)); // no thumbnail
}

TEST(PicList, CacheHalvesUntilItFits) {
    // This allocator accepts up to three rows of 98: 100 slots (980 high) and 50 (490) fail, and
    // 25 slots (294 high) fit.
    tlmPicList::setCacheAllocatorForTests([](QSize s) { return s.height() <= 3 * 98; });
    Base base(numbered(2));
    Grid t(4, 2);
    t.grid->setDocList(base.list());
    tlmPicList::setCacheAllocatorForTests({});
    EXPECT_EQ(t.grid->MaxPicLoaded(), 25);
    EXPECT_EQ(t.grid->cacheImage().size(), QSize(980, 294));
    // Two documents fill only two slots of the cache.
    EXPECT_EQ(t.grid->slotCount(), 2);
}

TEST(PicList, ThumbnailsAreFittedAndAlignedInTheirSlots) {
    struct Case {
        QSize source;
        int alignH;
        QRect placed; // within the slot
    } cases[] = {
        {{50, 40}, 2, {24, 29, 50, 40}},  {{196, 98}, 2, {0, 24, 98, 49}},
        {{100, 300}, 2, {32, 0, 33, 98}}, {{50, 40}, 1, {48, 29, 50, 40}},
        {{50, 40}, 0, {0, 29, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height());
        Base base({{QStringLiteral("Seule"), c.source, Qt::blue}});
        Grid t(2, 1);
        t.grid->setPicAlignH(c.alignH);
        t.grid->setBackPicColor(0x00FF00);
        t.grid->setDocList(base.list());
        // Slot 0 holds document 0, so the placed rectangle is read from the cache's top-left slot.
        ASSERT_EQ(t.grid->FindSlot(0), 0);
        const QImage& cache = t.grid->cacheImage();
        const QRect r = c.placed;
        EXPECT_EQ(cache.pixelColor(r.topLeft()), QColor(Qt::blue));
        EXPECT_EQ(cache.pixelColor(r.bottomRight()), QColor(Qt::blue));
        // A neighbour is checked only where the placed rectangle leaves room inside the 98 x 98
        // slot; there it must be the green slot background.
        if (r.left() > 0) {
            EXPECT_EQ(cache.pixelColor(r.left() - 1, r.top()), QColor(Qt::green));
        }
        if (r.bottom() < 97) {
            EXPECT_EQ(cache.pixelColor(r.left(), r.bottom() + 1), QColor(Qt::green));
        }
        if (r.right() < 97) {
            EXPECT_EQ(cache.pixelColor(r.right() + 1, r.top()), QColor(Qt::green));
        }
    }
}

// Scaling takes whole source pixels: a striped picture halved shows no blend of its stripes.
TEST(PicList, ThumbnailsAreScaledByNearestPixel) {
    // The 196 x 98 striped picture halves to 98 x 49 at y 24, which this loop scans for pixels
    // that are neither blue nor yellow.
    Base base({{QStringLiteral("Rayures"), QSize(196, 98), Qt::blue, 11, true}});
    Grid t(2, 1);
    t.grid->setDocList(base.list());
    ASSERT_EQ(t.grid->FindSlot(0), 0);
    const QImage& cache = t.grid->cacheImage();
    int foreign = 0;
    for (int y = 24; y < 24 + 49; ++y)
        for (int x = 0; x < 98; ++x) {
            const QColor c = cache.pixelColor(x, y);
            foreign += c != QColor(Qt::blue) && c != QColor(Qt::yellow);
        }
    EXPECT_EQ(foreign, 0);
}

TEST(PicList, CacheReusesSlotsOutsideTheShownWindowInOrder) {
    Base base(numbered(30));
    Grid t(4, 2);
    tlmPicList* g = t.grid;
    g->setMaxPicLoaded(10);
    g->setDocList(base.list());
    auto slotTable = [&] {
        std::vector<int> v;
        for (int s = 0; s < 10; ++s)
            v.push_back(g->slotDocument(s));
        return v;
    };
    // Ten slots for eight shown documents: documents 0 to 7 take slots 0 to 7 and two slots stay
    // empty.
    EXPECT_EQ(slotTable(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1, -1}));
    wheel(g, -120); // documents 8 to 15
    // Documents 8 and 9 take the empty slots, then 10 to 15 take slots 0 to 5, whose documents are
    // no longer shown.
    EXPECT_EQ(slotTable(), (std::vector<int>{10, 11, 12, 13, 14, 15, 6, 7, 8, 9}));
    EXPECT_EQ(g->lastSlot(), 5);
    wheel(g, 120); // back to 0 to 7; document 8 (= FirstPic + 8) still counts as shown
    // The search for a slot starts after lastSlot 5, skips slots 6, 7 and 8 whose documents count
    // as shown, gives slot 9 to document 0 and wraps to slots 0 to 4 for documents 1 to 5.
    EXPECT_EQ(slotTable(), (std::vector<int>{1, 2, 3, 4, 5, 15, 6, 7, 8, 0}));
    // 8 reads for the first window, 8 for documents 8 to 15 and 6 for documents 0 to 5 make 22.
    EXPECT_EQ(g->thumbnailsRead(), 22);
    g->update();
    QApplication::processEvents();
    EXPECT_EQ(g->thumbnailsRead(), 22); // a repaint reads nothing again
}

TEST(PicList, CacheSmallerThanTheScreenReusesARandomSlot) {
    host::SequenceRandom random({0.55, 0.15, 0.95});
    host::ServiceOverride<host::RandomSource> use(random);
    Base base(numbered(12));
    Grid t(4, 3);
    tlmPicList* g = t.grid;
    g->setMaxPicLoaded(10);
    // Each binding reseeds: the same list bound again makes the same choices, not the
    // sequence's next ones (0.95, then 0.55).
    for (int binding = 0; binding < 2; ++binding) {
        SCOPED_TRACE(binding);
        g->setDocList(base.list());
        // Documents 0..9 fill the slots; 10 takes slot 5 (0.55), 11 slot 1 (0.15).
        EXPECT_EQ(g->slotDocument(5), 10);
        EXPECT_EQ(g->slotDocument(1), 11);
        EXPECT_EQ(g->slotCount(), 10);
    }
}

TEST(PicList, ListBoundBeforeAnyLayoutIsSound) {
    Base base(numbered(40));
    tlmPicList g; // never shown nor resized by a host
    g.setDocList(base.list());
    // A control never laid out still reports at least one column and one row.
    EXPECT_GE(g.VisibleColumns(), 1);
    EXPECT_GE(g.VisibleRows(), 1);
    g.setListIndex(25);
    EXPECT_EQ(g.ListIndex(), 25);
    EXPECT_LE(g.FirstPic(), 25);
    // Unbinding empties the count and clears the selection; the grab then paints a grid with no
    // list.
    g.setDocList(nullptr);
    EXPECT_EQ(g.ListCount(), 0);
    EXPECT_EQ(g.ListIndex(), -1);
    grabImage(&g);
}

TEST(PicList, LayoutKeysAndTheNavigationListsValues) {
    tlmPicList g;
    host::PropertyBag bag;
    bag.write("maxpicloaded", 45);
    bag.write("cadrecolorselected", 0xC29484u);
    bag.write("nofocus", true);
    bag.write("margintop", 0); // a stored 0 stays
    g.ReadProperties(bag);
    // The stored 45 is rounded up like the setter does, to 50.
    EXPECT_EQ(g.MaxPicLoaded(), 50);
    EXPECT_EQ(g.CadreColorSelected(), 0xC29484u);
    EXPECT_TRUE(g.NoFocus());
    EXPECT_EQ(g.focusPolicy(), Qt::NoFocus);
    // setMarginTop refuses 0, but a 0 read from the bag is kept.
    EXPECT_EQ(g.MarginTop(), 0);
    host::PropertyBag out;
    g.WriteProperties(out);
    // Only the four keys read in come back; properties left at their defaults are not written.
    EXPECT_EQ(out.keys(),
              (QStringList{"cadrecolorselected", "margintop", "maxpicloaded", "nofocus"}));
}

// Scrolling through a long list reads only the thumbnails it shows, and the cache stays at
// MaxPicLoaded slots whatever the length of the list.
TEST(PicList, ScrollingTenThousandEntriesReadsOnlyWhatItShows) {
    std::vector<Doc> docs;
    for (int i = 0; i < 10000; ++i)
        docs.push_back({QStringLiteral("Document %1").arg(i), QSize(60, 45), Qt::darkCyan});
    Base base(docs);
    Grid t(4, 3);
    tlmPicList* g = t.grid;
    g->setMaxPicLoaded(50);
    g->setDocList(base.list());
    // The cache size is kept so the end of the test can show that scrolling never grows it.
    const QSize cacheSize = g->cacheImage().size();
    const int pages = 120;
    for (int i = 0; i < pages; ++i)
        wheel(g, -120);
    // In a 4 x 3 window each notch moves a page of 12 documents, so 120 notches give 1440.
    EXPECT_EQ(g->FirstPic(), pages * 12);
    // Each page reads at most its 12 shown thumbnails, plus 12 for the first window.
    EXPECT_LE(g->thumbnailsRead(), (pages + 1) * 12);
    EXPECT_EQ(g->slotCount(), 50);
    EXPECT_EQ(g->cacheImage().size(), cacheSize);
    g->setListIndex(9999);
    // Selecting the last document puts it at the end of the last window: 10000 - 12 = 9988.
    EXPECT_EQ(g->FirstPic(), 10000 - 12);
    EXPECT_LE(g->thumbnailsRead(), (pages + 2) * 12);
}
