// Thumbnail grid figures over a list of 10,000 media documents: binding the list, one page
// of wheel scrolling (thumbnails read from disc and scaled), a page scrolled back (thumbnails
// from the cache), the thumbnails read per page and the cache's memory. Prints one line per
// figure, "name: median unit".
#include "benchutil.h"

#include "listcontrols/tlmpiclist.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/document.h"
#include "outside/library/documentlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr int kDocuments = 10000;
constexpr int kPictures = 16; // distinct picture files shared by the documents

void buildBase(const QString& dir) {
    using namespace outside;
    BaseWriter w(dir + "/talmora.db");
    DocumentRecord home;
    home.title = QStringLiteral("Accueil");
    w.addDocument(home);
    DocumentRecord holder;
    holder.id = 1;
    holder.title = QStringLiteral("Médiathèque");
    w.addDocument(holder);
    QDir(dir).mkpath(QStringLiteral("thumbs"));
    for (int p = 0; p < kPictures; ++p) {
        QImage img(320 + p * 8, 240, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(p * 22, 180, 200));
        img.save(QStringLiteral("%1/thumbs/p%2.jpg").arg(dir).arg(p));
    }
    for (int i = 0; i < kDocuments; ++i) {
        DocumentRecord d;
        d.id = 100 + i;
        d.type = 11;
        d.title = QStringLiteral("Image numéro %1 de la médiathèque").arg(i);
        w.addDocument(d);
        w.addChild(1, d.id);
        MediaRecord m;
        m.docId = d.id;
        m.role = 6;
        m.kind = 2;
        m.picture = QStringLiteral("thumbs/p%1.jpg").arg(i % kPictures);
        w.addMedia(m);
    }
    w.finish();
}

void wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    buildBase(dir.path());
    outside::ContentBase content(dir.path());
    const auto list = content.GetDocument(1)->Children();

    // The navigation list's size and values: 4 columns, 3 rows, 50 thumbnails kept.
    QWidget window;
    window.resize(520, 480);
    tlmPicList grid(&window);
    grid.setGeometry(0, 0, 34 + 4 * 106 + 10, 20 + 3 * 140 + 30);
    grid.setMaxPicLoaded(50);
    window.show();
    QApplication::processEvents();

    std::vector<double> bind;
    for (int i = 0; i < benchutil::rounds(5); ++i)
        bind.push_back(timeMs([&] { grid.setDocList(list); }));

    const int pages = 200;
    std::vector<double> down, up;
    const qint64 readBefore = grid.thumbnailsRead();
    for (int i = 0; i < pages; ++i)
        down.push_back(timeMs([&] { wheel(&grid, -120); }));
    const double readPerPage = double(grid.thumbnailsRead() - readBefore) / pages;
    // Back one page: its twelve thumbnails are still in the cache.
    const qint64 readBeforeUp = grid.thumbnailsRead();
    for (int i = 0; i < pages; ++i) {
        up.push_back(timeMs([&] { wheel(&grid, 120); }));
        wheel(&grid, -120);
    }
    const double readPerPageBack = double(grid.thumbnailsRead() - readBeforeUp) / (2 * pages);
    std::vector<double> last;
    for (int i = 0; i < benchutil::rounds(5); ++i)
        last.push_back(timeMs([&] { grid.setListIndex(i % 2 ? 0 : kDocuments - 1); }));

    std::printf("piclist_bind_10000: %.3f ms\n", median(bind));
    std::printf("piclist_page_down_new_thumbnails: %.3f ms\n", median(down));
    std::printf("piclist_page_from_cache: %.3f ms\n", median(up));
    std::printf("piclist_jump_to_end: %.3f ms\n", median(last));
    std::printf("piclist_thumbnails_read_per_new_page: %.1f count\n", readPerPage);
    std::printf("piclist_thumbnails_read_per_page_back_and_forth: %.1f count\n", readPerPageBack);
    std::printf("piclist_cache_memory: %.2f MiB\n", grid.cacheImage().sizeInBytes() / 1048576.0);
    return 0;
}
