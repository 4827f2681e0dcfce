// The article view's figures on the real main window, over a small base written here: the
// scroll tracking over anchor tables of 1,000 entries each (the viewer already scrolled, the
// index changing at every call), and the extras of an article with 200 media and 20 authors
// in its list and ten summary sections (anchor tables, author menu and button, the strip's
// list).
// Prints one line per figure, "name: median unit".
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "docview/articleextras.h"
#include "host/error.h"
#include "listcontrols/tlmdynmenu.h"
#include "listcontrols/tlmpiclist.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/htmltext.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

enum : qint32 { Article = 1000, FirstMedia = 2000, FirstAuthor = 3000 };
constexpr int kParagraphs = 400;
constexpr int kMedia = 200;
constexpr int kAuthors = 20;
constexpr int kSections = 10;
constexpr int kAnchors = 1000;
constexpr int kFirstMediaPart = 16;

QString bodyText() {
    QString body;
    for (int i = 0; i < kParagraphs; ++i)
        body += QStringLiteral("<p>Paragraphe %1 : le volcan gronde sous la plaine et la lave "
                               "descend lentement vers la mer.</p>")
                    .arg(i, 3, 10, QLatin1Char('0'));
    return body;
}

QVector<int> paragraphOffsets() {
    const QString plain = outside::plainTextOfHtml(bodyText());
    QVector<int> offsets;
    for (int i = 0; i < kParagraphs; ++i)
        offsets << plain.indexOf(QStringLiteral("Paragraphe %1").arg(i, 3, 10, QLatin1Char('0')));
    return offsets;
}

// The base of folder root/tlm: a home page, the world map and the article, its list holding
// the media (one per paragraph from the 16th on) and the authors.
bool writeBase(const QTemporaryDir& root) {
    const QVector<int> offsets = paragraphOffsets();
    outside::BaseWriter w(root.filePath(QStringLiteral("tlm/talmora.db")));
    benchutil::addHomeAndWorldMap(w);

    w.addDocument(outside::DocumentRecord::of(Article, 17, QStringLiteral("Volcans")));
    w.addTopic(Article, outside::TopicKind::Text, QString(), bodyText());
    const qint64 list = w.addMedia({Article, 1, 1, 0, {}, {}, {}});
    w.addMedia({Article, 2, 1, 0, {}, {}, {}});
    for (int s = 0; s < kSections; ++s)
        w.addAnchor(Article, s, offsets[s * 30]);
    int local = 1;
    for (int m = 0; m < kMedia; ++m) {
        const qint32 id = FirstMedia + m;
        w.addDocument(
            outside::DocumentRecord::of(id, 5 + m % 8, QStringLiteral("Média %1").arg(m)));
        const int part = kFirstMediaPart + m;
        w.addAnchor(Article, part, offsets[m + 16]);
        w.addHotspot(list, {id, local++, part});
        if (m % (kMedia / kAuthors) == 0) {
            const int a = m / (kMedia / kAuthors);
            auto r = outside::DocumentRecord::of(FirstAuthor + a, 25,
                                                 QStringLiteral("Auteur %1").arg(a));
            r.part0 = QStringLiteral("Nom%1").arg(a, 2, 10, QLatin1Char('0'));
            r.part1 = QStringLiteral("Prénom");
            w.addDocument(r);
            w.addHotspot(list, {FirstAuthor + a, local++, 0});
        }
    }
    w.finish();
    return true;
}

// The extras of the article, rebuilt again and again; the first rounds are left out.
double setDocExtras(frmMain* main) {
    const auto doc = g_ContentBase->GetDocument(Article);
    std::vector<double> times;
    for (int i = 0; i < benchutil::rounds(44); ++i) {
        const double t = timeMs([&] { main->parts().extras.SetDocExtras(doc); });
        if (i >= 4)
            times.push_back(t);
    }
    return median(times);
}

// Tables of 1,000 entries each over the article's length; the viewer is scrolled (not
// timed) to places that change both indexes, then the tracking is timed.
double docOnScroll(frmMain* main) {
    MainState& st = main->state();
    outside::Medview* mv = main->mvArticle;
    const qint32 length = mv->offsetOfPosition(mv->ScrollingPane()->document()->characterCount());
    st.m_SomAnchors.clear();
    st.m_MediaAnchors.clear();
    for (int i = 0; i < kAnchors; ++i) {
        const qint32 address = static_cast<qint32>(qint64(length) * i / kAnchors);
        st.m_SomAnchors.push_back({0x100 | (i & 0xFF), address, i});
        st.m_MediaAnchors.push_back({i, address, i});
    }
    const QVector<int> offsets = paragraphOffsets();
    std::vector<double> times;
    for (int i = 0; i < benchutil::rounds(204); ++i) {
        mv->scrollToAddress(mv->ScrollingPane(), offsets[(i * 37) % (kParagraphs - 40)]);
        const double t = timeMs([&] { main->parts().extras.Doc_OnScroll(); });
        if (i >= 4)
            times.push_back(t);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    benchutil::MessagesAnswered noBlocking;

    QTemporaryDir root;
    if (!writeBase(root)) {
        std::fprintf(stderr, "bench_article : impossible d'écrire la base dans %s\n",
                     qPrintable(root.path()));
        return 1;
    }

    try {
        frmMain* main = benchutil::openMainWindow(root.filePath(QStringLiteral("tlm")));
        main->showDocument(g_ContentBase->GetDocument(Article));
        QCoreApplication::processEvents();
        if (main->DocumentID() != Article) {
            std::fprintf(stderr, "bench_article : l'article n'a pas été montré\n");
            return 1;
        }

        const double extras = setDocExtras(main);
        if (main->state().m_MediaAnchors.size() != kMedia ||
            main->state().m_SomAnchors.size() != kSections || main->ppAuthor->count() != kAuthors ||
            !main->plMedia->DocList() || main->plMedia->DocList()->Count() != kMedia) {
            std::fprintf(stderr, "bench_article : l'article n'a pas ses ancres\n");
            return 1;
        }
        const double scroll = docOnScroll(main);
        benchutil::closeMainWindow(main);

        std::printf("doc_onscroll_1000_anchors: %.4f ms\n", scroll);
        std::printf("setdocextras_200_media: %.3f ms\n", extras);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
