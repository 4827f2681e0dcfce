#pragma once
// Writing a dictionary: the definitions as RTF (from a light markup or piece by piece) and
// the two SQLite files the lexicon reads (lexicon.h). Used by the base builder, the tests
// and the fuzz target, so that every dictionary has the same schema and indexes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextCharFormat>
#include <memory>

class QTextDocument;

namespace outside {

// An RTF document of the lexicon's subset, built in order and written by the program's RTF
// writer: text is escaped, so nothing a caller passes becomes a control word or a group.
class LexiconRtf {
public:
    LexiconRtf();
    ~LexiconRtf();
    LexiconRtf(const LexiconRtf&) = delete;
    LexiconRtf& operator=(const LexiconRtf&) = delete;
    LexiconRtf& text(const QString& t);
    LexiconRtf& bold(bool on);
    LexiconRtf& italic(bool on);
    LexiconRtf& paragraph();
    // The document, closed.
    QByteArray finish() const;

private:
    std::unique_ptr<QTextDocument> m_doc;
    QTextCharFormat m_format;
};

// A definition written in the dictionary sources' markup as RTF: "**gras**", "*italique*",
// a line break starts a paragraph, "\*" is a star. A mark left open ends with the text.
QByteArray markupToRtf(QStringView markup);

struct LexiconEntry {
    QString headword;
    QString rtf;       // stored as it is
    QStringList forms; // inflected forms and spellings; the headword is added to them
};

// Writes (replacing) dicPath and refPath: entry ids count from 1 in the given order; forms
// and headwords are folded (foldText); duplicates are kept once. Throws host::Error (104)
// when a file cannot be written.
void writeLexicon(const QString& dicPath, const QString& refPath,
                  const QList<LexiconEntry>& entries);

} // namespace outside
