// A dictionary as the lexicon reads it, through Lexical_demande and the RTF reader the
// dictionary window shows definitions with. The first byte chooses what the rest is:
//   0  rows: a first line holding the word to look up, then "headword<TAB>rtf<TAB>forms"
//      lines (forms separated by ","), written by the dictionary writer: any text as RTF;
//   1  the bytes of dicotlm.dic, beside a sound dicotlm.ref;
//   2  the bytes of dicotlm.ref, beside a sound dicotlm.dic.
// Opening answers a handle or -1/-2; a lookup answers 0, 3 or 4 (a damaged file), and a
// success leaves a bounded lemma and a definition ended by the padding and one NUL.
#include "entries.h"

#include "dictionary.h"

#include "outside/lexicon/lexicon.h"
#include "outside/lexicon/lexiconwriter.h"
#include "outside/library/textfold.h"
#include "outside/print/rtf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace fuzz {

namespace {

const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    check(dir.isValid(), "lexicon", "no temporary folder");
    return dir;
}

// A sound pair from the first entries of the sample's dictionary, written once.
const QString& soundPair() {
    static const QString path = [] {
        const QString dir = folder().filePath(QStringLiteral("sound/"));
        QDir().mkpath(dir);
        QList<outside::LexiconEntry> entries;
        try {
            entries = mkbase::readDictionarySources(QStringLiteral(TALMORA_SOURCE_DIR "/sample"));
        } catch (const mkbase::Failure&) {
            fail("lexicon", "the sample dictionary does not read");
        }
        outside::writeLexicon(dir + outside::kLexiconDicName, dir + outside::kLexiconRefName,
                              entries.mid(0, 40));
        return dir;
    }();
    return path;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "lexicon", "no temporary file");
    f.write(bytes);
}

void lookUp(qint32 handle, const QString& word) {
    QString lemma = QStringLiteral("avant");
    QString def = QStringLiteral("avant");
    const qint16 rc = outside::Lexical_demande(word, 0, lemma, outside::kLexiconLemmaMax, def,
                                               outside::kLexiconDefinitionMax, handle);
    if (outside::foldText(word).isEmpty()) {
        check(rc == outside::kLexiconEmptyWord, "lexicon", "an empty word not refused with 3");
        return;
    }
    check(rc == outside::kLexiconOk || rc == outside::kLexiconUnreadable, "lexicon",
          "a lookup answered another code than 0 or 4");
    if (rc != outside::kLexiconOk) {
        check(lemma == QLatin1String("avant") && def == QLatin1String("avant"), "lexicon",
              "a failed lookup changed its buffers");
        return;
    }
    check(lemma.size() <= outside::kLexiconLemmaMax, "lexicon", "lemma longer than 31");
    check(lemma.isEmpty() || !lemma.back().isHighSurrogate(), "lexicon", "lemma cuts a pair");
    check(def.size() >= 2 && def.size() <= outside::kLexiconDefinitionMax + 2, "lexicon",
          "definition out of bounds");
    check(def.indexOf(QChar(0)) == def.size() - 1 && def.at(def.size() - 2) == QLatin1Char('\n'),
          "lexicon", "definition not ended by the padding and its only NUL");
    const QString rtf = def.left(def.size() - 2);
    check(rtf.isEmpty() || !rtf.back().isHighSurrogate(), "lexicon", "definition cuts a pair");
    QTextDocument doc;
    outside::readRtf(rtf.toUtf8(), doc);
}

} // namespace

void lexicon(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString dir = folder().filePath(QStringLiteral("case/"));
    QDir().mkpath(dir);
    const QString dic = dir + outside::kLexiconDicName;
    const QString ref = dir + outside::kLexiconRefName;
    QStringList words;
    switch (data[0] % 3) {
    case 0: {
        QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        words << lines.takeFirst();
        QList<outside::LexiconEntry> entries;
        for (const QString& line : lines) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            entries.append({cells.value(0), cells.value(1),
                            cells.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts)});
        }
        outside::writeLexicon(dic, ref, entries);
        break;
    }
    case 1:
        writeBytes(dic, bytes);
        QFile::remove(ref);
        QFile::copy(soundPair() + outside::kLexiconRefName, ref);
        break;
    default:
        QFile::remove(dic);
        QFile::copy(soundPair() + outside::kLexiconDicName, dic);
        writeBytes(ref, bytes);
        break;
    }
    words << QStringLiteral("volcans") << QStringLiteral("mont") << QStringLiteral("zzz")
          << QStringLiteral("a");
    const qint32 handle = outside::Lexical_init(outside::kLexiconFixed, dic, ref);
    check(handle >= 1 || handle == outside::kLexiconFileMissing ||
              handle == outside::kLexiconNotDictionary,
          "lexicon", "opening answered another code");
    if (handle < 1)
        return;
    for (const QString& w : words)
        lookUp(handle, w);
    outside::Lexical_fini(handle);
    QString lemma, def;
    check(outside::Lexical_demande(QStringLiteral("volcan"), 0, lemma, 31, def, 10239, handle) ==
              outside::kLexiconBadHandle,
          "lexicon", "a closed handle still answers");
}

} // namespace fuzz
