// Lexicon figures on the synthetic base's dictionary (one headword per vocabulary word, with
// its plural as a form): Lexical_demande of a form, of a prefix and of an unknown word, each
// asked many times; the opening of the files once; a definition of 10,000 characters read
// into a rich text box as the dictionary window shows it. Prints "name: median unit".
#include "benchutil.h"

#include "outside/lexicon/lexicon.h"
#include "outside/lexicon/lexiconwriter.h"
#include "outside/print/rtf.h"

#include <QApplication>
#include <QTextEdit>
#include <cstdio>
#include <vector>

namespace {

const int kRuns = benchutil::rounds(2000);

double medianMs(const QString& word, qint32 handle, const QString& expectedLemma) {
    std::vector<double> ms;
    QString lemma, def;
    for (int k = 0; k < kRuns; ++k) {
        ms.push_back(benchutil::timeMs([&] {
            outside::Lexical_demande(word, 0, lemma, outside::kLexiconLemmaMax, def,
                                     outside::kLexiconDefinitionMax, handle);
        }));
    }
    if (lemma != expectedLemma)
        std::fprintf(stderr, "bench_lexicon : %s a donné « %s »\n", qPrintable(word),
                     qPrintable(lemma));
    return benchutil::median(ms);
}

} // namespace

int main(int argc, char** argv) {
    benchutil::useOffscreenByDefault();
    QApplication app(argc, argv); // the definition box is a widget
    const QString base = benchutil::syntheticBaseFolder("bench_lexicon");
    if (base.isEmpty())
        return 1;
    const QString dico = base + QStringLiteral("/dico/");
    qint32 handle = 0;
    const double open = benchutil::timeMs([&] {
        handle = outside::Lexical_init(outside::kLexiconFixed, dico + outside::kLexiconDicName,
                                       dico + outside::kLexiconRefName);
    });
    if (handle < 1) {
        std::fprintf(stderr, "bench_lexicon : pas de dictionnaire dans %s (%d)\n", qPrintable(dico),
                     handle);
        return 1;
    }
    std::printf("lexicon_init: %.3f ms\n", open);
    std::printf("lexicon_demande_form: %.4f ms\n",
                medianMs(QStringLiteral("talmorines"), handle, QStringLiteral("talmorine")));
    std::printf("lexicon_demande_prefix: %.4f ms\n",
                medianMs(QStringLiteral("zéphyrel"), handle, QStringLiteral("zéphyrelle")));
    std::printf("lexicon_demande_unknown: %.4f ms\n",
                medianMs(QStringLiteral("zzzqxw"), handle, QString()));
    outside::Lexical_fini(handle);

    // About 10,000 characters of definition in the lexicon's markup, some of it bold or
    // italic, as the window receives it from the lexicon.
    QString markup;
    for (int line = 0; markup.size() < 10000; ++line)
        markup += QStringLiteral("**Sens %1.** Une définition *assez longue* pour remplir la "
                                 "boîte, avec des accents : éèàçô.\n")
                      .arg(line);
    const QByteArray rtf = outside::markupToRtf(markup);
    QTextEdit box;
    box.setReadOnly(true);
    box.resize(355, 139);
    box.show();
    // Read into the shown box (the box lays out what it shows, the rest as it needs it),
    // then the whole text laid out, as a scroll to its end would need it.
    std::vector<double> read, whole;
    for (int k = 0; k < 50; ++k) {
        read.push_back(benchutil::timeMs([&] { outside::readRtf(rtf, *box.document()); }));
        whole.push_back(read.back() + benchutil::timeMs([&] { box.document()->size(); }));
    }
    std::printf("dico_definition_10000_into_box: %.3f ms (%lld RTF bytes)\n",
                benchutil::median(read), static_cast<long long>(rtf.size()));
    std::printf("dico_definition_10000_laid_out_whole: %.3f ms\n", benchutil::median(whole));
    return 0;
}
