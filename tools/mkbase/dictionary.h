#pragma once
// The dictionary of a base: its sources (dictionnaire/*.txt, see sample/README.md) read
// into entries, and the two lexicon files written into the base's dictionary folder.
#include "model.h"

#include "outside/lexicon/lexicon.h"
#include "outside/lexicon/lexiconwriter.h"

#include <QList>
#include <QString>

namespace mkbase {

// One dictionary source: "[mot HEADWORD]" blocks, each with an optional "formes: a, b"
// line and its definition lines in the light markup. Throws Failure naming file and line.
QList<outside::LexiconEntry> readDictionaryText(const QString& rel, const QString& text);

// Every srcDir/dictionnaire/*.txt in name order; none when the folder is absent. A headword
// given twice is refused. Throws Failure.
QList<outside::LexiconEntry> readDictionarySources(const QString& srcDir);

// The dictionary folder of a base (its meta "dico_folder", confined to the base folder, or
// "" for the base folder itself) relative to it. Throws Failure for a folder that would leave the
// base.
QString dictionaryFolder(const QMap<QString, QString>& meta);

// Writes dicotlm.dic and dicotlm.ref into baseDir/folder. Throws host::Error.
void writeDictionary(const QString& baseDir, const QString& folder,
                     const QList<outside::LexiconEntry>& entries);

} // namespace mkbase
