// RTF as the dictionary's lexicon hands it over, or any other bytes: read into a document,
// written again and read back. The reader must finish on anything (its groups are counted,
// never recursed), and what it read must survive the writer: the same paragraphs, the
// same text and the same bold, italic, underline, size and colour.
#include "entries.h"

#include "outside/print/rtf.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace fuzz {

namespace {

struct Run {
    QString text;
    bool bold, italic, underline;
    int halfPoints;
    QRgb colour; // 0 without a colour of its own
    bool sameFormat(const Run& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               halfPoints == o.halfPoints && colour == o.colour;
    }
    bool operator==(const Run&) const = default;
};

// Each paragraph as runs of one format, neighbours of equal format joined (where a
// document cuts its fragments is its own business).
std::vector<std::vector<Run>> runsOf(const QTextDocument& doc) {
    std::vector<std::vector<Run>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        std::vector<Run> runs;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            const QFont font = cf.font();
            const QRgb colour = cf.foreground().style() == Qt::NoBrush
                                    ? 0
                                    : (cf.foreground().color().rgb() | 0xFF000000u);
            Run r{f.text(),           font.weight() > QFont::Medium, font.italic(),
                  cf.fontUnderline(), qRound(font.pointSizeF() * 2), colour};
            if (!runs.empty() && runs.back().sameFormat(r))
                runs.back().text += r.text;
            else
                runs.push_back(r);
        }
        out.push_back(runs);
    }
    return out;
}

} // namespace

void rtf(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument read;
    outside::readRtf(in, read);

    outside::RtfWriter writer;
    writer.addDocument(read);
    const QByteArray written = writer.toRtf();
    check(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"), "rtf", "no RTF header");
    for (const char c : written)
        check(uchar(c) < 0x80, "rtf", "the writer let a byte above 127 through");

    QTextDocument again;
    outside::readRtf(written, again);
    check(again.toPlainText() == read.toPlainText(), "rtf", "the text changed on the way");
    check(runsOf(again) == runsOf(read), "rtf", "the formatting changed on the way");
}

} // namespace fuzz
