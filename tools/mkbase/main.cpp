// talmora-mkbase: builds a content base.
//   talmora-mkbase --src SAMPLE_DIR --out DIR     the sample base, from its sources
//   talmora-mkbase --synthetic N --out DIR        N articles shaped like an encyclopedia's
//                                                 (--small: short ones, for quick runs)
//   talmora-mkbase --synthetic N --write-sources DIR   the same articles as sources
#include "compiler.h"
#include "synthetic.h"

#include "host/error.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

int usage() {
    std::fputs("Usage : talmora-mkbase --src DOSSIER_DES_SOURCES --out DOSSIER\n"
               "        talmora-mkbase --synthetic N [--small] --out DOSSIER\n"
               "        talmora-mkbase --synthetic N --write-sources DOSSIER\n"
               "        (--threads N : fils de calcul, un par cœur sans cette option)\n",
               stderr);
    return 2;
}

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn with fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A build machine may have no session: give Qt a private runtime folder for this run.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString src, out, sources;
    bool small = false;
    int synthetic = -1;
    int threads = 0;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--small")) {
            small = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--src")) {
            src = args[++i];
        } else if (a == QLatin1String("--write-sources")) {
            sources = args[++i];
        } else if (a == QLatin1String("--out")) {
            out = args[++i];
        } else if (a == QLatin1String("--synthetic") || a == QLatin1String("--threads")) {
            const bool articles = a == QLatin1String("--synthetic");
            const int most = articles ? 400000 : 256;
            bool ok = false;
            const int n = args[++i].toInt(&ok);
            if (!ok || n < 1 || n > most) {
                say(QStringLiteral("talmora-mkbase : %1 attend un nombre de 1 à %2")
                        .arg(a)
                        .arg(most));
                return 2;
            }
            (articles ? synthetic : threads) = n;
        } else {
            return usage();
        }
    }
#if defined(__GLIBC__)
    // Each worker thread would otherwise get an allocation arena of its own, and the texts
    // freed in them stay held by the process: a third of the build's peak memory on an
    // encyclopedia-sized corpus, for no gain in speed. Two arenas for the dozen threads of
    // a build on every core made them wait on each other's allocations (a tenth of the
    // processor time); a third costs about 30 MB there, but 60 to 90 MB on one thread,
    // where the few threads hardly wait.
    mallopt(M_ARENA_MAX, threads == 1 ? 2 : 3);
#endif
    if (!sources.isEmpty() && (synthetic < 0 || small || !out.isEmpty() || !src.isEmpty()))
        return usage();
    if (sources.isEmpty() && (out.isEmpty() || (src.isEmpty() == (synthetic < 0))))
        return usage();
    QElapsedTimer timer;
    timer.start();
    try {
        if (synthetic > 0) {
            mkbase::SyntheticOptions options;
            options.articles = synthetic;
            options.threads = threads;
            options.encyclopedia = !small;
            const bool writeSources = !sources.isEmpty();
            const auto facts = writeSources ? mkbase::writeSyntheticSources(options, sources)
                                            : mkbase::buildSynthetic(options, out);
            say(QStringLiteral("talmora-mkbase : %1 de %2 articles dans %3 (%4 ms)")
                    .arg(writeSources ? QStringLiteral("sources synthétiques")
                                      : QStringLiteral("base synthétique"))
                    .arg(facts.articles)
                    .arg(writeSources ? sources : out)
                    .arg(timer.elapsed()));
            if (options.encyclopedia)
                say(QStringLiteral("talmora-mkbase : %1 mots, %2 Mo de HTML")
                        .arg(facts.words)
                        .arg(facts.markupBytes / 1e6, 0, 'f', 1));
        } else {
            mkbase::buildFromSources(src, out, threads);
            say(QStringLiteral("talmora-mkbase : base d'exemple écrite dans %1 (%2 ms)")
                    .arg(out)
                    .arg(timer.elapsed()));
        }
    } catch (const mkbase::Failure& f) {
        say(QStringLiteral("talmora-mkbase : ") + f.text());
        return 1;
    } catch (const host::Error& e) {
        say(QStringLiteral("talmora-mkbase : ") + e.description());
        return 1;
    }
    return 0;
}
