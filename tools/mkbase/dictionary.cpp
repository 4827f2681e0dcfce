/*
 * Turns dictionary sources into lexicon entries and writes them as the base's two lexicon files.
 * readDictionarySources walks the source folder and passes each file to readDictionaryText, which
 * parses "[mot ...]" blocks into entries with optional forms and an RTF definition. It also
 * refuses a headword that appears twice anywhere. dictionaryFolder turns the meta setting into a
 * folder relative to the base, and writeDictionary writes the entries there.
 */
#include "dictionary.h"

#include "reader.h"

#include "outside/lexicon/lexicon.h"
#include "outside/library/relpath.h"
#include "outside/library/textfold.h"

#include <QDir>
#include <QHash>

namespace mkbase {

namespace {

const QString kSourceFolder = QStringLiteral("dictionnaire");

} // namespace

QList<outside::LexiconEntry> readDictionaryText(const QString& rel, const QString& text) {
    QList<outside::LexiconEntry> entries;
    QStringList definition;
    int entryLine = 0;
    // Finishes the entry being built, if there is one. An entry with no definition lines is an
    // error reported at its opening line. The definition lines are joined with newlines and
    // converted once to RTF, then cleared for the next block.
    auto close = [&] {
        if (entries.isEmpty())
            return;
        if (definition.isEmpty())
            throw Failure(
                SourcePos{rel, entryLine, QStringLiteral("[mot %1]").arg(entries.last().headword)},
                QStringLiteral("définition manquante"));
        // The definition opens with its headword in bold, as every entry of the window does.
        QString markup = QStringLiteral("**") + entries.last().headword + QStringLiteral("** ");
        markup += definition.join(QLatin1Char('\n'));
        entries.last().rtf = QString::fromLatin1(outside::markupToRtf(markup));
        definition.clear();
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Lines are trimmed first, so blanks and "#" comment lines may be indented.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const SourcePos pos{rel, i + 1, {}};
        if (line.startsWith(QLatin1Char('['))) {
            close();
            if (!line.startsWith(QLatin1String("[mot ")) || !line.endsWith(QLatin1Char(']')))
                throw Failure(pos,
                              QStringLiteral("bloc inconnu : %1 (attendu : [mot ...])").arg(line));
            // For "[mot chat]" (10 characters), mid(5, 4) gives "chat".
            const QString headword = line.mid(5, line.size() - 6).trimmed();
            // A headword whose folded form is empty is refused.
            if (outside::foldText(headword).isEmpty())
                throw Failure(pos, QStringLiteral("mot vide"));
            entries.append({headword, QString(), {}});
            entryLine = i + 1;
            continue;
        }
        if (entries.isEmpty())
            throw Failure(pos, QStringLiteral("texte hors d'un bloc [mot ...]"));
        // A "formes:" line counts only before the first definition line. After that, it is kept as
        // definition text.
        if (definition.isEmpty() && line.startsWith(QLatin1String("formes:"))) {
            for (const QString& f : line.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!f.trimmed().isEmpty())
                    entries.last().forms << f.trimmed();
            continue;
        }
        definition << line;
    }
    // Closes the last block, which no later "[" line closes.
    close();
    return entries;
}

QList<outside::LexiconEntry> readDictionarySources(const QString& srcDir) {
    QList<outside::LexiconEntry> all;
    const QDir dir(QDir(srcDir).filePath(kSourceFolder));
    if (!dir.exists())
        return all;
    QHash<QString, QString> seen; // folded headword -> its file
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString rel = kSourceFolder + QLatin1Char('/') + name;
        const QString text = readSourceTextFile(dir.filePath(name), rel);
        // Files are read in name order, so the error names the earlier file in that order.
        for (outside::LexiconEntry& e : readDictionaryText(rel, text)) {
            const QString key = outside::foldText(e.headword);
            if (seen.contains(key))
                throw Failure(SourcePos{rel, 0, QStringLiteral("[mot %1]").arg(e.headword)},
                              QStringLiteral("mot déjà défini dans %1").arg(seen.value(key)));
            seen.insert(key, rel);
            all.append(std::move(e));
        }
    }
    return all;
}

QString dictionaryFolder(const QMap<QString, QString>& meta) {
    const QString given = meta.value(QStringLiteral("dico_folder"));
    const auto confined = outside::confinedRelativePath(given);
    // A setting that does not stay inside the base folder is refused.
    if (!confined)
        throw Failure(SourcePos{QStringLiteral("[meta]"), 0, {}},
                      QStringLiteral("dico_folder hors de la base : %1").arg(given));
    // Empty: the base folder itself, where the reader looks without the setting.
    const QString folder = QDir::cleanPath(*confined);
    // An empty or "." setting cleans to ".", which is returned as "".
    return folder == QLatin1String(".") ? QString() : folder;
}

void writeDictionary(const QString& baseDir, const QString& folder,
                     const QList<outside::LexiconEntry>& entries) {
    const QDir base(baseDir);
    // The base folder itself is not created.
    if (!folder.isEmpty())
        base.mkpath(folder);
    const QString dir = (folder.isEmpty() ? base.path() : base.filePath(folder)) + QLatin1Char('/');
    outside::writeLexicon(dir + QLatin1String(outside::kLexiconDicName),
                          dir + QLatin1String(outside::kLexiconRefName), entries);
}

} // namespace mkbase
