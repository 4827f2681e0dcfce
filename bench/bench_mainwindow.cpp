// Main window figures on the synthetic base: the window created, loaded and initialised;
// a 200 KB article shown through the document display; the same document asked again.
// Prints one line per figure, "name: median unit".
//
//   bench_mainwindow [--base DIR]
// Without --base, the synthetic base that scripts/bench makes beside the bench programs
// (synthetic-N, N from TALMORA_BENCH_ARTICLES, default 50000). The run adds to it, once, a
// 200 KB article of its own.
#include "benchutil.h"
#include "windowbench.h"

#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/checksum.h"
#include "outside/library/htmltext.h"
#include "outside/library/library.h"
#include "outside/library/packedrows.h"
#include "outside/library/packedtext.h"
#include "outside/library/sqlite.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchutil::median;
using benchutil::timeMs;

constexpr qint32 kBigArticle = 524286;
constexpr int kSections = 115;

// Adds the big article (text, anchors, article media list) when the base lacks it.
void ensureBigArticle(const QString& dbPath) {
    outside::sql::Database db;
    db.open(dbPath, false, [](int code, const QString& m) { throw host::Error(code, m); });
    {
        auto st = db.prepare("SELECT 1 FROM document WHERE id = ?1");
        st.bind(1, kBigArticle);
        if (st.step())
            return;
    }
    const QString body = benchutil::bigArticle(kBigArticle, kSections);
    const QString plain = outside::plainTextOfHtml(body);
    db.execScript("BEGIN");
    db.prepare("INSERT INTO document(id, type, title, sort_key) VALUES (?1, 17, 'Grand article', "
               "'grand article')")
        .bind(1, kBigArticle)
        .exec();
    db.prepare("INSERT INTO topic(doc_id, kind, heading, body) VALUES (?1, 0, ?2, ?3)")
        .bind(1, kBigArticle)
        .bindBlob(2, outside::packText(QStringLiteral("<h1>Grand article</h1>")))
        .bindBlob(3, outside::packText(body))
        .exec();
    // Its anchors join those of the documents packed with it, if any.
    struct At {
        qint32 doc;
        int part, offset;
    };
    std::vector<At> anchors;
    const qint64 block = kBigArticle / outside::kAnchorBlockDocs;
    {
        auto st = db.prepare("SELECT anchors FROM anchor WHERE block = ?1");
        st.bind(1, block);
        if (st.step())
            outside::readAnchors(st.blob(0), block, -1, [&](qint32 doc, int part, int offset) {
                anchors.push_back({doc, part, offset});
            });
    }
    int from = 0;
    for (int s = 0; s < kSections; ++s) {
        from = plain.indexOf(QStringLiteral("Section %1").arg(s), from);
        anchors.push_back({kBigArticle, s, from});
    }
    std::sort(anchors.begin(), anchors.end(), [](const At& a, const At& b) {
        return a.doc != b.doc ? a.doc < b.doc : a.part < b.part;
    });
    quint32 seed = 0;
    {
        auto st = db.prepare("SELECT value FROM meta WHERE key = ?1");
        st.bind(1, QString::fromLatin1(outside::kSumSeedKey));
        if (st.step())
            seed = st.text(0).toUInt();
    }
    outside::AnchorPacker packer([&db, seed](qint64 number, const QByteArray& packed) {
        db.prepare("INSERT OR REPLACE INTO anchor(block, anchors, sum) VALUES (?1, ?2, ?3)")
            .bind(1, number)
            .bindBlob(2, packed)
            .bind(3, outside::storedChecksum(outside::keyedChecksum(
                         seed, number, packed.constData(), static_cast<size_t>(packed.size()))))
            .exec();
    });
    for (const At& a : anchors)
        packer.add(a.doc, a.part, a.offset);
    packer.finish();
    // A media item's id is its document's times 16 plus its role.
    db.prepare("INSERT INTO media(id, doc_id, role, kind, disc) VALUES (?1 * 16 + 1, ?1, 1, 1, 0)")
        .bind(1, kBigArticle)
        .exec();
    db.execScript("COMMIT");
}

} // namespace

int main(int argc, char** argv) {
    benchutil::WindowBenchApplication app(argc, argv);
    const QString dir = benchutil::syntheticBaseFolder("bench_mainwindow");
    if (dir.isEmpty())
        return 1;
    benchutil::MessagesAnswered noBlocking;

    try {
        ensureBigArticle(dir + QStringLiteral("/talmora.db"));

        std::vector<double> start;
        for (int i = 0; i < benchutil::rounds(7); ++i) {
            benchutil::openBase(dir);
            frmMain* main = nullptr;
            start.push_back(timeMs([&] {
                main = new frmMain;
                main->DoInitialize();
            }));
            benchutil::closeMainWindow(main);
        }
        std::printf("mainwindow_create_load_initialise_first: %.1f ms\n", start.front());
        std::printf("mainwindow_create_load_initialise: %.1f ms\n", median(start));

        frmMain* main = benchutil::openMainWindow(dir);
        const auto big = g_ContentBase->GetDocument(kBigArticle);
        const auto other = g_ContentBase->GetDocument(1000); // the first synthetic article
        std::vector<double> show;
        for (int i = 0; i < benchutil::rounds(11); ++i) {
            main->showDocument(other);
            main->repaint();
            show.push_back(timeMs([&] {
                main->showDocument(big);
                main->repaint();
            }));
        }
        if (main->DocumentID() != kBigArticle) {
            std::fprintf(stderr, "bench_mainwindow : l'article n'a pas été montré\n");
            return 1;
        }
        std::printf("mainwindow_show_200k_article: %.2f ms\n", median(show));

        std::vector<double> again;
        for (int i = 0; i < benchutil::rounds(1000); ++i)
            again.push_back(timeMs([&] { main->showDocument(big); }));
        std::printf("mainwindow_same_document_again: %.4f ms\n", median(again));
        benchutil::closeMainWindow(main);
    } catch (const host::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
