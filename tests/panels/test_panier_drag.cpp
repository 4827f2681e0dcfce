// The archives window rearranged by dragging its rows, and searched, on the real main window
// and tree over the sample base: the archive and the tree agree after every drop, a drag
// starts only past its threshold, and a search paints every row of a found document.
#include "core/domain.h"
#include "host/resources.h"
#include "mainwindow/mainfixture.h"
#include "panierfixture.h"
#include "search/frmsearchin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace scope = domain::scope;

using namespace panels_test;
using outside::TList;

namespace {

// The sample's articles: d1..d4 go into folders, r1 and r2 stay in the root.
constexpr qint32 D1 = 2001, D2 = 2002, D3 = 2003, D4 = 2004, R1 = 2005, R2 = 2006;

std::shared_ptr<outside::Document> sampleDoc(qint32 id) {
    return g_ContentBase->GetDocument(id);
}

// The archive in short: "F0(d1 d2) r1" for folder F0 holding d1 and d2, then root document r1.
std::string shape(const ArchiveFolder& f);
QString shapeOf(const ArchiveFolder& f) {
    static const QHash<qint32, QString> names{{D1, "d1"}, {D2, "d2"}, {D3, "d3"},
                                              {D4, "d4"}, {R1, "r1"}, {R2, "r2"}};
    QStringList parts;
    for (qint32 i = 0; i < f.FolderCount(); ++i)
        parts << f.Folder(i)->Name() + "(" + shapeOf(*f.Folder(i)) + ")";
    for (qint32 i = 0; i < f.Count(); ++i)
        parts << names.value(f.ItemID(i), QString::number(f.ItemID(i)));
    return parts.join(' ');
}
std::string shape(const ArchiveFolder& f) {
    return shapeOf(f).toStdString();
}

// A point of row's text (-1: the empty space below the rows) in the tree's coordinates,
// clear of the boxes that open and close folders.
QPoint rowPoint(const TList* t, int row) {
    constexpr int x = 80;
    if (row < 0)
        return QPoint(x, t->viewport()->height() - 2);
    const int k = t->rows().shownIndex(row) - t->verticalScrollBar()->value();
    return QPoint(x, t->headerHeight() + k * t->rowHeight() + t->rowHeight() / 2);
}

void sendMouse(TList* t, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent e(type, at, t->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &e);
}

// Presses the left button at `at`, then moves the pointer by `by` with the button held.
void pressAndMove(TList* t, QPoint at, QPoint by) {
    sendMouse(t, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(t, QEvent::MouseMove, at + by, Qt::NoButton, Qt::LeftButton);
}

class ArchiveOnTheSample : public mainwindow_test::WithSampleMainWindow {
protected:
    void SetUp() override {
        WithSampleMainWindow::SetUp();
        // Nothing to save when the program ends.
        g_ContentBase->SaveSetting(outside::kUserRoot, kSettingAutoSave, "0");
        p = frmPanier::instance();
        p->DefaultFolderLoad();
        p->Show();
        tree = p->tlist;
        // Every drag of the tree runs this instead of the platform's drag loop.
        tree->setDragStarter([this](TList* t) {
            ++drags;
            if (during)
                during(t);
        });
    }
    // Drops at row target (-1: below the rows) as the drag's end.
    void dropOn(int target) {
        during = [this, target](TList* t) {
            const QPoint at = rowPoint(t, target);
            emit t->dragOver(at.x(), at.y(), 2);
            emit t->dragDrop(at.x(), at.y());
        };
    }
    // Drags row s with the mouse.
    void drag(int s) { pressAndMove(tree, rowPoint(tree, s), QPoint(3, 3)); }

    // 0 F0  1 d1  2 d2  3 d3  4 F1  5 d4  6 r1  7 r2, every folder open.
    void fill() {
        const int f0 = p->AddFolder(0, "F0");
        for (qint32 id : {D1, D2, D3})
            p->AddDocument(sampleDoc(id), -1, f0);
        const int f1 = p->AddFolder(1, "F1");
        p->AddDocument(sampleDoc(D4), -1, f1);
        for (qint32 id : {R1, R2})
            p->AddDocument(sampleDoc(id), -1, -1);
        ASSERT_EQ(shape(*p->Folder()), "F0(d1 d2 d3) F1(d4) r1 r2");
        ASSERT_EQ(tree->listCount(), 8);
    }
    // The archive of the file: folders, a nested one among them, opened with "Ouvrir".
    void open(const std::shared_ptr<ArchiveFolder>& archive) {
        const QString file = dir.filePath("archive.qz");
        archive->SaveAs(file);
        files.openAnswer = file;
        p->cmdOuvrir->CallClick();
        for (int r = 0; r < tree->listCount(); ++r)
            tree->setExpanded(r, true);
    }
    QList<int> hitRows() const {
        QList<int> out;
        for (int r = 0; r < tree->listCount(); ++r)
            if (tree->itemBackColor(r) == frmPanier::kHitBack)
                out << r;
        return out;
    }

    QTemporaryDir dir;
    host::ScriptedFileDialogs files;
    host::ServiceOverride<host::FileDialogs> useFiles{files};
    QPointer<frmPanier> p;
    TList* tree = nullptr;
    int drags = 0;
    std::function<void(TList*)> during;
};

// ---- drops ----

struct Drop {
    const char* name;
    int s, t;
    const char* after;
};

void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.name;
}

class Drops : public ArchiveOnTheSample, public ::testing::WithParamInterface<Drop> {};

constexpr const char* kUnchanged = "F0(d1 d2 d3) F1(d4) r1 r2";

const Drop kDrops[] = {
    {"d1_on_d3", 1, 3, "F0(d2 d1 d3) F1(d4) r1 r2"},
    {"d3_on_d1", 3, 1, "F0(d3 d1 d2) F1(d4) r1 r2"},
    {"d2_on_F1", 2, 4, "F0(d1 d3) F1(d4 d2) r1 r2"},
    {"d2_on_its_own_folder", 2, 0, "F0(d1 d3 d2) F1(d4) r1 r2"},
    {"d4_on_empty_space", 5, -1, "F0(d1 d2 d3) F1() r1 r2 d4"},
    {"r2_on_r1", 7, 6, "F0(d1 d2 d3) F1(d4) r2 r1"},
    {"r1_into_a_folder_before_d2", 6, 2, "F0(d1 r1 d2 d3) F1(d4) r2"},
    {"d1_on_itself", 1, 1, kUnchanged},
    {"F1_on_F0", 4, 0, "F1(d4) F0(d1 d2 d3) r1 r2"},
    {"F0_on_F1", 0, 4, kUnchanged},
    {"F0_on_its_own_d2", 0, 2, kUnchanged},
    {"F0_on_r1", 0, 6, "F1(d4) F0(d1 d2 d3) r1 r2"},
    {"F0_on_the_last_root_document", 0, 7, "F1(d4) F0(d1 d2 d3) r1 r2"},
    {"F0_on_empty_space", 0, -1, "F1(d4) F0(d1 d2 d3) r1 r2"},
};

TEST_P(Drops, ModelAndTreeMoveTogether) {
    const Drop& d = GetParam();
    fill();
    tree->setItemBackColor(d.s, frmPanier::kHitBack);
    dropOn(d.t);
    drag(d.s);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(shape(*p->Folder()), std::string(d.after));
    EXPECT_TREE_IS_MODEL(*p);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(tree->redraw());
    // The dropped row has its colour by kind again wherever it went.
    EXPECT_TRUE(hitRows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ArchiveOnTheSample, Drops, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveOnTheSample, ANestedFolderNeverMovesAndStandsForItsTopFolder) {
    // 0 F0  1 N  2 d3  3 d1  4 F1  5 d4  6 r1
    auto archive = g_ContentBase->NewArchiveFolder();
    archive->AddFolder(0, "F0");
    archive->Folder(0)->AddFolder(2, "N");
    archive->Folder(0)->Folder(0)->AddDocument(sampleDoc(D3), -1);
    archive->Folder(0)->AddDocument(sampleDoc(D1), -1);
    archive->AddFolder(1, "F1");
    archive->Folder(1)->AddDocument(sampleDoc(D4), -1);
    archive->AddDocument(sampleDoc(R1), -1);
    open(archive);
    ASSERT_EQ(tree->listCount(), 7);
    const struct {
        const char* name;
        int s, t;
        const char* after;
    } cases[] = {
        {"nested folder on a folder", 1, 4, "F0(N(d3) d1) F1(d4) r1"},
        {"nested folder on a root document", 1, 6, "F0(N(d3) d1) F1(d4) r1"},
        {"folder on a nested folder", 4, 1, "F1(d4) F0(N(d3) d1) r1"},
        {"folder on a document in a nested folder", 4, 2, "F1(d4) F0(N(d3) d1) r1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the file's archive (emptied first: nothing to ask).
        p->Folder()->Clear();
        p->cmdOuvrir->CallClick();
        for (int r = 0; r < tree->listCount(); ++r)
            tree->setExpanded(r, true);
        dropOn(c.t);
        drag(c.s);
        EXPECT_EQ(shape(*p->Folder()), std::string(c.after));
        EXPECT_TREE_IS_MODEL(*p);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
}

// ---- the drag's start and end ----

TEST_F(ArchiveOnTheSample, ADragStartsPastOnePixelOncePerPressWithASelectedRow) {
    fill();
    const QPoint onD1 = rowPoint(tree, 1);
    const struct {
        const char* name;
        QPoint press, by;
        bool selectNothing;
        int drags;
    } cases[] = {
        {"press on the left edge", QPoint(0, onD1.y()), QPoint(5, 5), false, 0},
        {"press on the top edge", QPoint(10, 0), QPoint(5, 5), false, 0},
        {"no move", onD1, QPoint(0, 0), false, 0},
        {"one pixel", onD1, QPoint(1, 0), false, 1},
        {"one pixel down", onD1, QPoint(0, 1), false, 1},
        {"no selected row", rowPoint(tree, -1), QPoint(5, 5), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selectNothing)
            tree->setListIndex(-1);
        drags = 0;
        pressAndMove(tree, c.press, c.by);
        // Once started, the same press moved on further starts nothing more.
        if (c.drags > 0)
            sendMouse(tree, QEvent::MouseMove, c.press + c.by + QPoint(9, 9), Qt::NoButton,
                      Qt::LeftButton);
        sendMouse(tree, QEvent::MouseButtonRelease, c.press, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(drags, c.drags);
    }
    EXPECT_EQ(shape(*p->Folder()), kUnchanged);
    EXPECT_TREE_IS_MODEL(*p);
}

TEST_F(ArchiveOnTheSample, DuringADragNothingOpensAndADragEndedElsewhereBlocksNothing) {
    fill();
    const qint32 shown = main->DocumentID();
    ASSERT_NE(shown, D1);
    // Released outside the tree: the drag ends without a drop.
    during = [&](TList* t) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(t, key);
        EXPECT_EQ(main->DocumentID(), shown);
    };
    drag(1);
    ASSERT_EQ(drags, 1);
    EXPECT_EQ(shape(*p->Folder()), kUnchanged);
    EXPECT_TREE_IS_MODEL(*p);
    // A drop that is not this window's own drag moves nothing.
    tree->setListIndex(1);
    const QPoint onD3 = rowPoint(tree, 3);
    emit tree->dragDrop(onD3.x(), onD3.y());
    EXPECT_EQ(shape(*p->Folder()), kUnchanged);
    // The openings work again.
    tree->setListIndex(1);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(main->DocumentID(), D1);
}

// ---- search ----

TEST_F(ArchiveOnTheSample, ASearchPaintsEveryRowOfTheFoundDocumentsAndSelectsTheUpper) {
    // 0 F0  1 Océan  2 Volcan  3 Guerre de Cent Ans  4 Volcan
    const int f0 = p->AddFolder(0, "F0");
    p->AddDocument(sampleDoc(D2), -1, f0);
    p->AddDocument(sampleDoc(D1), -1, f0);
    p->AddDocument(sampleDoc(D3), -1, -1);
    p->AddDocument(sampleDoc(D1), -1, -1);
    tree->setItemBackColor(3, frmPanier::kHitBack); // an earlier search's
    // "Volcan" is painted in the folder and in the root.
    QString expr = "  volcan ";
    p->SearchIn(expr);
    EXPECT_EQ(expr, "volcan");
    EXPECT_EQ(hitRows(), (QList<int>{2, 4}));
    EXPECT_EQ(tree->listIndex(), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Blank: nothing changes.
    expr = "   ";
    p->SearchIn(expr);
    EXPECT_EQ(expr, "");
    EXPECT_EQ(hitRows(), (QList<int>{2, 4}));
    EXPECT_EQ(tree->listIndex(), 2);

    // No match: the library's words, the colours reset and nothing selected.
    expr = "zorglub";
    p->SearchIn(expr);
    EXPECT_EQ(messages, QStringList{"Aucun document ne contient : zorglub"});
    EXPECT_TRUE(hitRows().isEmpty());
    EXPECT_EQ(tree->listIndex(), -1);
    EXPECT_EQ(tree->itemBackColor(0), frmPanier::kFolderBack);
    EXPECT_EQ(tree->itemBackColor(1), frmPanier::kNestedDocumentBack);
    EXPECT_EQ(tree->itemBackColor(3), frmPanier::kTopDocumentBack);

    // Full-text syntax is plain words: never an error of the index.
    for (const char* text : {"a\" OR \"b", "NEAR(x y)", "title:x", "x*", "'; --"}) {
        SCOPED_TRACE(text);
        messages.clear();
        expr = QString::fromUtf8(text);
        p->SearchIn(expr);
        for (const QString& m : messages)
            EXPECT_TRUE(m.startsWith("Aucun document ne contient : ")) << m.toStdString();
    }
    EXPECT_TREE_IS_MODEL(*p);
}

// The link assistant and the media window file documents only into folders, and close them:
// those documents are searched too, at any depth, and their folders open to show the hits.
TEST_F(ArchiveOnTheSample, DocumentsFiledOnlyInFoldersAreSearchedAndTheirFoldersOpen) {
    // 0 F0 (closed)  1 A1 (closed)  2 Guerre de Cent Ans  3 Océan
    auto archive = g_ContentBase->NewArchiveFolder();
    archive->AddFolder(0, "F0");
    archive->Folder(0)->AddFolder(3, "A1");
    archive->Folder(0)->Folder(0)->AddDocument(sampleDoc(D3), -1);
    archive->Folder(0)->AddDocument(sampleDoc(D2), -1);
    const QString file = dir.filePath("dossiers.qz");
    archive->SaveAs(file);
    files.openAnswer = file;
    p->cmdOuvrir->CallClick();
    ASSERT_EQ(tree->listCount(), 4);
    ASSERT_FALSE(tree->expanded(0));
    ASSERT_FALSE(tree->expanded(1));
    ASSERT_EQ(tree->shownCount(), 1);

    QString expr = "guerre";
    p->SearchIn(expr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(hitRows(), QList<int>{2});
    EXPECT_EQ(tree->listIndex(), 2);
    EXPECT_TRUE(tree->expanded(0));
    EXPECT_TRUE(tree->expanded(1));
    EXPECT_EQ(tree->itemPicture(1, 1).toImage(), host::resBitmap(303).toImage());
    EXPECT_EQ(tree->shownCount(), 4);

    // Ctrl+F offers the search for it.
    frmSearchIn* dialog = frmSearchIn::instance();
    dialog->setWindowType(scope::kNone);
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialog->WindowType(), scope::kArchives);
    dialog->hide();
}

// An archive of empty folders holds nothing to search: Ctrl+F offers nothing, and a search
// asked all the same says that nothing was found rather than nothing at all.
TEST_F(ArchiveOnTheSample, AnArchiveOfEmptyFoldersIsNeverSearchedInSilence) {
    p->AddFolder(0, "F0");
    frmSearchIn* dialog = frmSearchIn::instance();
    dialog->setWindowType(scope::kNone);
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialog->WindowType(), scope::kNone);
    QString expr = "volcan";
    p->SearchIn(expr);
    EXPECT_EQ(messages, QStringList{"Aucun document ne contient : volcan"});
    EXPECT_TRUE(hitRows().isEmpty());
}

} // namespace
