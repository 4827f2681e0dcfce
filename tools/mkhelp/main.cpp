// talmora-mkhelp: compiles the help pages into the help file.
//   talmora-mkhelp --src PAGES_DIR --out FILE
#include "helpcompiler.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Exit code 2 marks a bad command line, kept apart from 1, which main returns for faults in the
// pages.
int usage() {
    std::fputs("Usage : talmora-mkhelp --src DOSSIER_DES_PAGES --out FICHIER\n", stderr);
    return 2;
}

// Every message goes to stderr as one UTF-8 line, the success summary included.
void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString src, out;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Each option must be followed by its value: for "--src pages --out", the check at i = 3
        // finds no fourth argument and gives usage.
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--src"))
            src = args[++i];
        else if (a == QLatin1String("--out"))
            out = args[++i];
        else
            return usage();
    }
    // A repeated option keeps its last value.
    if (src.isEmpty() || out.isEmpty())
        return usage();
    const mkhelp::Result r = mkhelp::compileHelp(src, out);
    // On any fault no file is written; each fault gets its own prefixed line.
    if (!r.errors.isEmpty()) {
        for (const QString& e : r.errors)
            say(QStringLiteral("talmora-mkhelp : ") + e);
        return 1;
    }
    say(QStringLiteral("talmora-mkhelp : %1 pages, %2 ressources -> %3")
            .arg(r.topics)
            .arg(r.resources)
            .arg(out));
    return 0;
}
