#pragma once
// Reads the content sources (the format is described in sample/README.md).
#include "model.h"

#include <functional>
#include <optional>
#include <vector>

namespace mkbase {

// Called with the ids of documents just added to the model, a few hundred at a time, so
// that their texts are compiled and written while the reading goes on.
using DocsRead = std::function<void(const QList<int>& ids)>;

// Reads every "*.txt" of srcDir/content (sorted by name) into model, and lists the
// templates of srcDir/templates. Throws Failure on the first fault, naming the file,
// the line and the entry.
void readSources(const QString& srcDir, Model& model, const DocsRead& docsRead = {});

// The same, each content file's text handed to readFile (in name order, the next file
// read from disc meanwhile) instead of being read into the model.
using FileRead = std::function<void(const QString& fileName, QString text)>;
void streamSources(const QString& srcDir, Model& model, const FileRead& readFile);

// A source file's bytes as its text: UTF-8, a leading byte-order mark dropped; nullopt
// when they are not UTF-8.
std::optional<QString> decodeSource(QByteArray bytes);

// The text of the source file path, named rel in messages: a regular file in UTF-8.
// Throws Failure.
QString readSourceTextFile(const QString& path, const QString& rel);

// Reads one source text into model; fileName is only used in messages. A part of a file
// (SourcePart) is read with firstLine, the number of its first line in the file, and
// endLine, that of the line after it (the file's last line for its last part).
void readSourceText(const QString& fileName, QStringView text, Model& model,
                    const DocsRead& docsRead = {}, int firstLine = 1, int endLine = -1);

// A source file cut at its block headers, where one block ends and the next begins
// whatever came before: runs of up to docsPerPart [doc] blocks, which any thread may read
// on its own (readDocsPart), and the other blocks, read in order into the whole model.
struct SourcePart {
    qsizetype begin = 0, end = 0; // characters of the file's text, its newline excluded
    int firstLine = 1, endLine = 1;
    bool docsOnly = false;
};
QList<SourcePart> splitSource(QStringView text, int docsPerPart);

// What a part of [doc] blocks holds, read without the model: its documents in the order
// written and, when it has a fault, the first one, met after those documents.
struct DocsPart {
    std::vector<DocSource> docs;
    std::optional<Failure> failure;
    // The document being read at the fault, when its number was read.
    int failedDoc = -1;
    SourcePos failedDocPos;
};
DocsPart readDocsPart(const QString& fileName, QStringView text, const SourcePart& part);

// The refusal of a second document numbered id, written at pos, the first at other.
Failure duplicateDocument(const SourcePos& pos, int id, const SourcePos& other);

// "12", "-7", "0x1F" -> the number; nullopt when it is none.
std::optional<qint64> parseNumber(const QString& text);

// The label an entry of the chronology is titled with: "14 juillet 1789", "1er mai 1890",
// "1820", "52 av. J.-C.".
QString chronoLabel(const ChronoDate& date);

// "N:relative/path" -> a media path confined to its disc folder; throws on a path that
// is absolute, empty, or climbs out with "..".
MediaPath parseMediaPath(const QString& text, const SourcePos& pos);

// The file a [file] block copies: srcDir/source, which must be a regular file inside
// srcDir (a relative path without "..", and no link leading out). Returns its real path;
// throws Failure naming the block's "from:" line.
QString checkedSourceFile(const QString& srcDir, const FileSource& f);

// The bytes of that file, checked as above.
QByteArray readSourceFile(const QString& srcDir, const FileSource& f);

} // namespace mkbase
