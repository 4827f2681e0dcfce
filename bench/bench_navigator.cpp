// Navigator figures on the synthetic base, over a result list of 100,000 entries (articles,
// every tenth a picture): the list applied without opening a document, the first switch
// to the picture view, a previous/next step, one drag step of the bar. Prints one line per
// figure, "name: median unit".
//
//   bench_navigator [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs
// (synthetic-N, N from TALMORA_BENCH_ARTICLES, default 50000). The run adds to it, once,
// two documents whose links are the lists measured.
#include "benchutil.h"
#include "windowbench.h"

#include "controls/tlmdragger.h"
#include "controls/tlmsimplebutton.h"
#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "listcontrols/tlmpiclist.h"
#include "listcontrols/tlmvirtuallist.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/navigator.h"
#include "outside/library/library.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kEntries = 100000;
constexpr qint32 kMixedHub = 524284; // articles, every tenth entry a picture
constexpr qint32 kSameHub = 524283;  // one article 100,000 times: showing it again costs nothing

// Adds the two list documents when the base lacks them.
void ensureHubs(const QString& dbPath) {
    benchutil::ensureListDocuments(
        dbPath, {kMixedHub, kSameHub}, kEntries,
        [](int hub, qint32 k, const QVector<qint32>& articles, const QVector<qint32>& pictures) {
            if (hub == 1)
                return articles.front();
            return k % 10 == 3 ? pictures[(k / 10) % pictures.size()]
                               : articles[k % articles.size()];
        });
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_navigator");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;

    try {
        ensureHubs(dir + QStringLiteral("/talmora.db"));
        frmMain* main = benchutil::openMainWindow(dir);
        // A section whose lists open nothing by themselves; the lists' frame where the mode
        // switch puts it.
        main->setNavMode(30);
        main->state().m_NavigTop = main->frmNavig[1]->y();
        main->state().m_NavigSplitOffset = 300;
        const auto hub = g_ContentBase->GetDocument(kMixedHub);
        const auto same = g_ContentBase->GetDocument(kSameHub);

        // The list applied: a new list each time (its types are read on its first apply),
        // then the same list again.
        std::vector<double> applyNew, applyAgain, firstPictures;
        for (int i = 0; i < benchutil::rounds(9); ++i) {
            main->SetDocList(nullptr, QString(), 0);
            const auto list = hub->Links();
            applyNew.push_back(timeMs([&] { main->SetDocList(list, QString(), 0); }));
            applyAgain.push_back(timeMs([&] { main->SetDocList(list, QString(), 0); }));
            // The picture view, built on its first showing after the list.
            main->cmdNavig->setValue(false);
            firstPictures.push_back(timeMs([&] { emit main->cmdNavig->Click(); }));
            main->cmdNavig->setValue(true);
            emit main->cmdNavig->Click();
        }
        if (main->DocList()->Count() != kEntries || main->DocumentID() == hub->Links()->ItemID(0)) {
            std::fprintf(stderr, "bench_navigator : la liste n'est pas celle attendue\n");
            return 1;
        }
        // The list read from the base (its entries' types come with it), and the type mask
        // of a new list.
        std::vector<double> types, reads;
        for (int i = 0; i < benchutil::rounds(9); ++i) {
            std::shared_ptr<outside::DocumentList> list;
            reads.push_back(timeMs([&] { list = hub->Links(); }));
            types.push_back(timeMs([&] { list->TypesPresent(); }));
        }
        std::printf("navigator_links_100000_read: %.2f ms\n", median(reads));
        std::printf("navigator_setdoclist_100000_new_list: %.2f ms\n", median(applyNew));
        std::printf("navigator_setdoclist_100000_new_list_library_types: %.2f ms\n", median(types));
        std::printf("navigator_setdoclist_100000_same_list: %.2f ms\n", median(applyAgain));
        std::printf("navigator_first_picture_view_100000: %.2f ms\n", median(firstPictures));

        // Previous/next. On the one-article list the display of the entry is the document
        // already shown, which costs nothing: the step alone. Then with the display.
        main->setNavMode(10);
        main->SetDocList(same->Links(), QString(), 0);
        std::vector<double> stepAlone;
        for (int i = 0; i < benchutil::rounds(201); ++i) {
            const qint32 from = (i * 7919) % kEntries;
            main->tltList->setListIndex(from);
            stepAlone.push_back(timeMs([&] { emit main->cmdNavList[i % 2]->Click(); }));
            if (main->tltList->ListIndex() != (from + (i % 2 ? 1 : -1) + kEntries) % kEntries) {
                std::fprintf(stderr, "bench_navigator : le pas n'a pas eu lieu\n");
                return 1;
            }
        }
        std::printf("navigator_previous_next_100000_without_display: %.4f ms\n", median(stepAlone));
        main->SetDocList(hub->Links(), QString(), 0);
        std::vector<double> stepShown;
        for (int i = 0; i < benchutil::rounds(41); ++i) {
            main->tltList->setListIndex((i * 7919) % kEntries);
            stepShown.push_back(timeMs([&] { emit main->cmdNavList[1]->Click(); }));
        }
        std::printf("navigator_previous_next_100000_with_display: %.3f ms\n", median(stepShown));

        // One drag step of the bar: the mouse moves the bar's corner, the bar resizes and
        // reports, the handler lays out the lists' frame and the lists. And one layout.
        tlmDragger* bar = main->drgNavig[0];
        const QPointF grab(bar->width() - 8, bar->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, grab, bar->mapToGlobal(grab), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        std::vector<double> dragStep;
        for (int i = 0; i < benchutil::rounds(201); ++i) {
            const QPointF to = grab + QPointF(i % 2 ? 0 : 60, 0);
            QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            const int before = bar->width();
            dragStep.push_back(timeMs([&] { QApplication::sendEvent(bar, &move); }));
            if (bar->width() == before) {
                std::fprintf(stderr, "bench_navigator : la barre n'a pas bougé\n");
                return 1;
            }
        }
        QMouseEvent release(QEvent::MouseButtonRelease, grab, bar->mapToGlobal(grab),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        std::printf("navigator_drag_step_100000: %.3f ms\n", median(dragStep));
        std::vector<double> layout;
        for (int i = 0; i < benchutil::rounds(201); ++i)
            layout.push_back(timeMs([&] { main->parts().navigator.LayoutNavigator(); }));
        std::printf("navigator_layout_100000: %.4f ms\n", median(layout));

        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
