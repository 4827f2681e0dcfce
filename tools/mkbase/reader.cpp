/*
 * Turns the plain-text sources into a Model. A Reader walks a text line by line: a bracketed
 * header closes the open block and starts the next, "key: value" lines fill that block, and "---
 * name" lines inside a [doc] collect HTML sections. Each block is checked and committed when the
 * next header or the end of the text closes it, and every fault is thrown as a Failure naming
 * file, line and block. The model is shared by all texts read into it, so duplicate numbers,
 * criterion indices and event order span files in reading order. splitSource and readDocsPart let
 * one text be read in parts, each with a private Model.
 */
#include "reader.h"

#include "dictionary.h"
#include "outside/library/regularfile.h"
#include "outside/library/textfold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <future>
#include <utility>

namespace mkbase {

namespace {

// A relative '/'-separated path that cannot climb out of its folder, whatever the
// platform makes of it.
bool isConfinedRelative(const QString& path) {
    // Absolute paths, backslashes, colons and NUL fail before any segment is looked at: "/a",
    // "a\b" and "c:x" are all refused here.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return false;
    // Each '/'-separated segment must be a real name. An empty segment ("a//b", "a/") fails, and
    // so do "." and "..", so "img/../x" is refused even though it would land back inside the
    // folder.
    for (const QString& s : path.split(QLatin1Char('/')))
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return false;
    return true;
}

} // namespace

Failure::Failure(const SourcePos& pos, const QString& message)
    : std::runtime_error(std::string()), m_text([&] {
          QString where = pos.file;
          if (pos.line > 0)
              where += QLatin1Char(':') + QString::number(pos.line);
          if (!pos.entry.isEmpty())
              where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + pos.entry;
          return where.isEmpty() ? message : where + QStringLiteral(" : ") + message;
      }()) {}

// Takes an optional leading '-', then either "0x"/"0X" with hex digits or a decimal number.
// Anything else gives nullopt: a leading '+', an empty text, trailing letters. Example: " -0x1F "
// → -31, "12a" → nullopt.
std::optional<qint64> parseNumber(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.front().isDigit())
        v = t.toLongLong(&ok, 10);
    // ok stays false when the text starts with neither "0x" nor a digit; toLongLong also clears it
    // on stray characters or a value out of qint64 range.
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

// Builds the label used as an event's title. Example: {1789, 7, 14} → "14 juillet 1789"; day 1 →
// "1er"; {-44} → "44 av. J.-C.". A month outside 1..12, such as the 0 of a year-only date, leaves
// the year alone.
QString chronoLabel(const ChronoDate& date) {
    static const char* const months[] = {"janvier",   "février", "mars",     "avril",
                                         "mai",       "juin",    "juillet",  "août",
                                         "septembre", "octobre", "novembre", "décembre"};
    const QString year =
        date.year < 0 ? QStringLiteral("%1 av. J.-C.").arg(-date.year) : QString::number(date.year);
    if (date.month < 1 || date.month > 12)
        return year;
    const QString day = date.day == 1 ? QStringLiteral("1er") : QString::number(date.day);
    return QStringLiteral("%1 %2 %3").arg(day, QString::fromUtf8(months[date.month - 1]), year);
}

// Reads "disc:path". The disc must be a number 0..6 before the first colon (colon > 0, so ":x"
// fails), and the rest must be a non-empty confined path, which therefore holds no further colon.
// Example: "2:img/a.png" → {2, "img/a.png"}; "7:x" and "2:../x" fail.
MediaPath parseMediaPath(const QString& text, const SourcePos& pos) {
    const QString t = text.trimmed();
    const int colon = t.indexOf(QLatin1Char(':'));
    const auto disc = colon > 0 ? parseNumber(t.left(colon)) : std::nullopt;
    if (!disc || *disc < 0 || *disc > 6)
        throw Failure(pos, QStringLiteral("chemin de média « %1 » : il faut « disque:chemin », "
                                          "disque de 0 à 6")
                               .arg(t));
    const QString path = t.mid(colon + 1);
    if (path.isEmpty())
        throw Failure(pos, QStringLiteral("chemin de média « %1 » vide").arg(t));
    if (!isConfinedRelative(path))
        throw Failure(pos, QStringLiteral("le chemin de média « %1 » sort de son dossier").arg(t));
    return MediaPath{static_cast<int>(*disc), path};
}

namespace {

// Splits "a b=c title=\"x y\"" on blanks, keeping quoted values whole (quotes removed).
QStringList splitWords(const QString& text, const SourcePos& pos) {
    QStringList words;
    QString cur;
    bool inQuotes = false;
    bool any = false;
    for (const QChar c : text) {
        // A quote toggles quoting and is dropped. It also marks the word as present, so `""`
        // yields an empty word and `a"b c"d` yields "ab cd". Example: `a title="x y"` → ["a",
        // "title=x y"].
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            any = true;
        } else if (c.isSpace() && !inQuotes) {
            // Outside quotes a run of blanks ends the current word; `any` keeps repeated blanks
            // from adding empty words.
            if (any)
                words << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // An odd number of quotes is a fault, instead of letting the last word run to the end of the
    // text.
    if (inQuotes)
        throw Failure(pos, QStringLiteral("guillemet non refermé dans « %1 »").arg(text));
    if (any)
        words << cur;
    return words;
}

// "key=value" options after the leading words.
struct Options {
    // Words without '=' or with '=' as their first character, in the order written.
    QStringList plain;            // words without '='
    // A QMap, so callers walk the keys in sorted order, not the order written; of several bad
    // keys, the first in that order is reported.
    QMap<QString, QString> named; // key -> value
};

// A word is named only when '=' is not its first character: "kind=4" → kind → "4", while "=4" and
// "missing" stay plain. The value keeps everything after the first '=', so "cmd=a=b" gives "a=b".
// A repeated key fails.
Options splitOptions(const QString& text, const SourcePos& pos) {
    Options o;
    for (const QString& w : splitWords(text, pos)) {
        const int eq = w.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const QString key = w.left(eq);
            if (o.named.contains(key))
                throw Failure(pos, QStringLiteral("option « %1 » répétée").arg(key));
            o.named.insert(key, w.mid(eq + 1));
        } else {
            o.plain << w;
        }
    }
    return o;
}

// Holds one block in progress at a time: m_block says which kind, and the matching member (m_doc,
// m_image, ...) is reset by startBlock, filled by the *Key methods and committed by endBlock. read
// drives the three in that order. A header always ends the open section and block before starting
// a new one, and so does the end of the text, so nothing stays half read after read returns.
class Reader {
public:
    Reader(const QString& file, Model& model, const DocsRead& docsRead)
        : m_file(file), m_model(model), m_docsRead(docsRead) {}

    // firstLine numbers the first line of text; endLine, when not negative, is the line that
    // failures met at the end of the text report.
    void read(QStringView text, int firstLine = 1, int endLine = -1);

    // The document being read when a fault was met, when its number was read.
    const DocSource* docBeingRead() const {
        // Only a [doc] block whose number was parsed counts. An [event], or a header whose number
        // failed to parse (id still -1), gives null.
        return m_block == Block::Doc && m_doc.id >= 0 ? &m_doc : nullptr;
    }

private:
    // Which kind of block is open. None holds between blocks, where only blanks, comments and
    // headers may stand.
    enum class Block {
        None,
        Meta,
        Disc,
        Doc,
        Event,
        Image,
        Sound,
        Movie,
        Video,
        File,
        Quotes,
        Criteria
    };

    // Names the current line and the block's header text, so a fault found while reading a key
    // points at that key's own line.
    SourcePos pos() const { return SourcePos{m_file, m_line, m_entry}; }
    [[noreturn]] void fail(const QString& message) const { throw Failure(pos(), message); }

    // Parses with parseNumber and checks lo..hi inclusive; both kinds of fault name what the value
    // was for.
    qint64 number(const QString& text, qint64 lo, qint64 hi, const QString& what) const {
        const auto v = parseNumber(text);
        if (!v)
            fail(QStringLiteral("%1 : « %2 » n'est pas un nombre").arg(what, text.trimmed()));
        if (*v < lo || *v > hi)
            fail(QStringLiteral("%1 : %2 hors de %3..%4").arg(what).arg(*v).arg(lo).arg(hi));
        return *v;
    }
    // Only "WxH" in digits, with blanks allowed around it, and each side 1..4096. A side too large
    // for int becomes 0 through toInt and fails the lower bound. Example: " 640x480 " → 640×480,
    // while "640 x 480" fails.
    QSize size(const QString& text) const {
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)x(\\d+)\\s*$"));
        const auto m = re.match(text);
        if (!m.hasMatch())
            fail(QStringLiteral("taille « %1 » : il faut « largeurxhauteur »").arg(text.trimmed()));
        const QSize s(m.captured(1).toInt(), m.captured(2).toInt());
        if (s.width() < 1 || s.height() < 1 || s.width() > 4096 || s.height() > 4096)
            fail(QStringLiteral("taille « %1 » hors de 1..4096").arg(text.trimmed()));
        return s;
    }
    // Takes blank-separated colour words, each read by QColor::fromString. An empty text gives an
    // empty list; one bad word fails the whole list.
    QList<QColor> colors(const QString& text) const {
        QList<QColor> list;
        for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QColor c = QColor::fromString(w);
            if (!c.isValid())
                fail(QStringLiteral("couleur « %1 » invalide").arg(w));
            list << c;
        }
        return list;
    }
    // Case-insensitive: "Oui", "YES" and "1" are true, "non", "no" and "0" are false, and anything
    // else fails.
    bool flag(const QString& text) const {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("oui") || t == QLatin1String("yes") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("non") || t == QLatin1String("no") || t == QLatin1String("0"))
            return false;
        fail(QStringLiteral("« %1 » : il faut oui ou non").arg(text.trimmed()));
    }
    // Fills out with left, top, right, bottom from "l,t,r,b", each -32768..32767. r < l or b < t
    // fails, while equal edges (an empty rectangle) pass. Example: "10,20,110,60" → {10, 20, 110,
    // 60}; "10,20,5,60" fails.
    int rect(const QString& text, int out[4]) const {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 4)
            fail(QStringLiteral("rectangle « %1 » : il faut « g,h,d,b »").arg(text));
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<int>(number(parts[i], -32768, 32767, QStringLiteral("rectangle")));
        if (out[2] < out[0] || out[3] < out[1])
            fail(QStringLiteral("rectangle « %1 » à l'envers").arg(text));
        return 4;
    }

    void startBlock(const QString& kind, const QString& arg);
    void docKey(const QString& key, const QString& value);
    void eventKey(const QString& key, const QString& value);
    void imageKey(const QString& key, const QString& value);
    void soundKey(const QString& key, const QString& value);
    void movieKey(const QString& key, const QString& value);
    void videoKey(const QString& key, const QString& value);
    void criteriaKey(const QString& key, const QString& value);
    void checkMediaOutput(const MediaPath& p);
    void endSection();
    void finishEvent();
    void endBlock();

    // Hands the documents read so far over a few hundred at a time, and the rest at the end.
    void added(int id) {
        // With no callback set, ids are not collected at all.
        if (!m_docsRead)
            return;
        m_added << id;
        if (m_added.size() >= 256)
            flushAdded();
    }
    void flushAdded() {
        if (m_docsRead && !m_added.isEmpty()) {
            // std::exchange empties m_added before the callback runs, so the list handed over is
            // never the one being appended to.
            const QList<int> ids = std::exchange(m_added, {});
            m_docsRead(ids);
        }
    }

    QString m_file;
    Model& m_model;
    // Held by reference: the DocsRead object must outlive the Reader.
    const DocsRead& m_docsRead;
    // Ids committed since the last hand-over.
    QList<int> m_added;
    // The line being read; once read has looped over every line, the end line that closing faults
    // report.
    int m_line = 0;
    // The current block's header as written, such as "[doc 2001]"; endBlock clears it.
    QString m_entry;
    Block m_block = Block::None;
    // The [doc] or [event] being built. startBlock resets it and endBlock copies it into the
    // model.
    DocSource m_doc;
    bool m_eventDate = false; // an [event] gave its date ...
    bool m_eventSeq = false;  // ... and its own order in the day
    ImageRecipe m_image;
    SoundSource m_sound;
    MovieSource m_movie;
    VideoSource m_video;
    FileSource m_fileSource;
    DiscSource m_disc;
    // First id of the 366 quote documents.
    int m_quotesFirst = 0;
    SourcePos m_quotesPos;
    // Each quote line, trimmed, with its own line number for the document's position.
    QList<QPair<QString, int>> m_quotes;
    // The section being read ("text", "summary.heading", ...), its lines and first line.
    QString m_section;
    // Raw lines of the open section, blanks and '#' lines included, until endSection trims the
    // tail.
    QStringList m_sectionLines;
    // First line after the "---" marker; the marker itself is m_sectionLine - 1.
    int m_sectionLine = 0;
};

// A block's header: it ends the block before it wherever it stands, in a text or not.
const QRegularExpression& blockHeader() {
    // The whole line must be the header. It starts at column 0, takes only the listed kinds, needs
    // a blank before its argument, keeps that argument free of ']' and allows only trailing
    // blanks. Example: "[doc 12]" matches with "12" captured, while " [doc 12]", "[doc12]" and
    // "[doc 12] x" do not.
    static const QRegularExpression header(
        QStringLiteral("^\\[(meta|disc|doc|event|image|sound|movie|video|file|quotes|criteria)(?:"
                       "\\s+([^\\]]*))?\\]\\s*$"));
    return header;
}

void Reader::read(QStringView text, int firstLine, int endLine) {
    const QRegularExpression& header = blockHeader();
    // Anything shaped like a header: '[' then a letter. A line matching this but not blockHeader
    // is a fault, so a misspelt header is never read as text or as a key.
    static const QRegularExpression anyHeader(QStringLiteral("^\\[[A-Za-z]"));
    // A section marker: "---", blanks, then one name.
    static const QRegularExpression section(QStringLiteral("^---\\s+(\\S+)\\s*$"));
    // A key is a name optionally followed by one blank and a number ("media 3", "entry 1"), then a
    // colon; the value may be empty.
    static const QRegularExpression keyLine(
        QStringLiteral("^([A-Za-z][A-Za-z0-9_-]*(?: \\d+)?)\\s*:(.*)$"));

    const QList<QStringView> lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Numbers follow the slice's place in its file, so a part read alone reports the same
        // lines as the whole file would.
        m_line = firstLine + i;
        QString line = lines[i].toString();
        // CRLF line endings read like LF ones.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

        const auto h = header.match(line);
        // The header test comes before the section test, so a header also ends an open text
        // section. The old block is committed while m_line is on the header line.
        if (h.hasMatch()) {
            endSection();
            endBlock();
            startBlock(h.captured(1), h.captured(2).trimmed());
            continue;
        }
        const auto s = section.match(line);
        // Sections exist only in a [doc]. In any other block a "---" line falls through to the
        // key-line test and fails.
        if (s.hasMatch() && m_block == Block::Doc) {
            endSection();
            m_section = s.captured(1);
            static const QStringList known = {
                QStringLiteral("text"),    QStringLiteral("text.heading"),
                QStringLiteral("summary"), QStringLiteral("summary.heading"),
                QStringLiteral("notes"),   QStringLiteral("notes.heading")};
            // Only these six names are accepted; endSection relies on that when it maps the part
            // before the dot to a topic.
            if (!known.contains(m_section))
                fail(QStringLiteral("section « %1 » inconnue (text, summary, notes, "
                                    "text.heading, summary.heading, notes.heading)")
                         .arg(m_section));
            // The body starts on the line after the marker.
            m_sectionLine = m_line + 1;
            continue;
        }
        // Inside a section every line is kept as written, blanks and '#' lines too; the only line
        // refused is one shaped like a header that is not a known header.
        if (!m_section.isEmpty()) {
            if (anyHeader.match(line).hasMatch() && !line.startsWith(QLatin1Char('<')))
                fail(QStringLiteral("en-tête de bloc inconnu « %1 »").arg(line.trimmed()));
            m_sectionLines << line;
            continue;
        }
        const QString trimmed = line.trimmed();
        // Outside sections, blank lines and '#' comments are skipped wherever they stand.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (anyHeader.match(line).hasMatch())
            fail(QStringLiteral("en-tête de bloc inconnu « %1 »").arg(trimmed));
        // Before a text's first header, only blanks and comments may appear.
        if (m_block == Block::None)
            fail(QStringLiteral("ligne hors de tout bloc : « %1 »").arg(trimmed));
        // Each non-blank, non-comment line of a [quotes] block is one quote, trimmed, with no key.
        if (m_block == Block::Quotes) {
            m_quotes << qMakePair(trimmed, m_line);
            continue;
        }
        const auto k = keyLine.match(line);
        if (!k.hasMatch())
            fail(QStringLiteral("ligne « %1 » : il faut « clé: valeur »").arg(trimmed));
        const QString key = k.captured(1);
        const QString value = k.captured(2).trimmed();
        switch (m_block) {
        case Block::Meta:
            // [meta] keys go straight into the shared model, so a key repeated in another [meta]
            // block or another file fails too.
            if (m_model.meta.contains(key))
                fail(QStringLiteral("clé « %1 » répétée dans [meta]").arg(key));
            m_model.meta.insert(key, value);
            break;
        case Block::Disc:
            if (key == QLatin1String("label"))
                m_disc.label = value;
            else if (key == QLatin1String("subdir"))
                m_disc.subdir = value;
            else if (key == QLatin1String("absent"))
                m_disc.absent = flag(value);
            else
                fail(QStringLiteral("clé « %1 » inconnue dans un disque").arg(key));
            break;
        case Block::Doc:
            docKey(key, value);
            break;
        case Block::Event:
            eventKey(key, value);
            break;
        case Block::Image:
            imageKey(key, value);
            break;
        case Block::Sound:
            soundKey(key, value);
            break;
        case Block::Movie:
            movieKey(key, value);
            break;
        case Block::Video:
            videoKey(key, value);
            break;
        case Block::Criteria:
            criteriaKey(key, value);
            break;
        case Block::File:
            // A [file] block takes only from:, a confined path relative to the sources folder.
            // m_fileSource.pos moves to this line, so later copy faults point here rather than at
            // the header.
            if (key != QLatin1String("from"))
                fail(QStringLiteral("clé « %1 » inconnue dans un fichier (from)").arg(key));
            if (!isConfinedRelative(value))
                fail(QStringLiteral("« from: %1 » sort du dossier des sources").arg(value));
            m_fileSource.source = value;
            m_fileSource.pos = pos(); // later faults of the copy name this line
            break;
        case Block::None:
        case Block::Quotes: // its lines were taken above
            break;
        }
    }
    m_line = endLine >= 0 ? endLine : firstLine - 1 + static_cast<int>(lines.size());
    endSection();
    endBlock();
    // The last batch of ids goes out only after the final block is committed.
    flushAdded();
}

void Reader::startBlock(const QString& kind, const QString& arg) {
    // The entry label keeps the argument as written: kind "doc" with arg "12" → "[doc 12]"; no
    // argument → "[meta]".
    m_entry =
        QStringLiteral("[%1%2%3]").arg(kind, arg.isEmpty() ? QString() : QStringLiteral(" "), arg);
    // Taken after m_entry is set, so the block's stored position names its own header.
    const SourcePos p = pos();
    // [meta] may appear any number of times; repeats are caught key by key.
    if (kind == QLatin1String("meta")) {
        m_block = Block::Meta;
    } else if (kind == QLatin1String("disc")) {
        m_block = Block::Disc;
        m_disc = DiscSource();
        // Disc numbers run 1..6, so disc 0 cannot be described by a block. Unless subdir: says
        // otherwise, disc 3 goes in "disc3".
        m_disc.number = static_cast<int>(number(arg, 1, 6, QStringLiteral("numéro de disque")));
        m_disc.subdir = QStringLiteral("disc%1").arg(m_disc.number);
        m_disc.pos = p;
        // Checked against every disc already in the model; the fault names the file that described
        // it first.
        if (m_model.discs.contains(m_disc.number))
            fail(QStringLiteral("disque %1 déjà décrit dans %2")
                     .arg(m_disc.number)
                     .arg(m_model.discs[m_disc.number].pos.file));
    } else if (kind == QLatin1String("criteria")) {
        m_block = Block::Criteria;
        if (!arg.isEmpty())
            fail(QStringLiteral("[criteria] ne prend pas d'argument"));
        // An empty file in criteriaPos means no [criteria] block has been seen yet. The model
        // takes one such block in all.
        if (!m_model.criteriaPos.file.isEmpty())
            fail(QStringLiteral("bloc [criteria] déjà donné en %1:%2")
                     .arg(m_model.criteriaPos.file)
                     .arg(m_model.criteriaPos.line));
        m_model.criteriaPos = p;
    } else if (kind == QLatin1String("quotes")) {
        m_block = Block::Quotes;
        // The 366 quote documents take ids m_quotesFirst..m_quotesFirst + 365, so this upper bound
        // keeps the last one within 0..524287.
        m_quotesFirst =
            static_cast<int>(number(arg, 0, 524287 - 365, QStringLiteral("numéro de document")));
        m_quotesPos = p;
        m_quotes.clear();
    } else if (kind == QLatin1String("doc") || kind == QLatin1String("event")) {
        // [event] shares m_doc with [doc]: it is a document written with other keys and finished
        // by finishEvent.
        m_block = kind == QLatin1String("doc") ? Block::Doc : Block::Event;
        m_doc = DocSource();
        // Both flags start false for each block, a [doc] included, where they go unused.
        m_eventDate = m_eventSeq = false;
        if (m_block == Block::Event)
            m_doc.type = 29;
        // If the number fails to parse, m_doc.id stays -1 and docBeingRead reports no document.
        m_doc.id = static_cast<int>(number(arg, 0, 524287, QStringLiteral("numéro de document")));
        m_doc.pos = p;
        // Duplicates are looked for only among documents already in this Reader's model; the
        // thrown failure names both places.
        if (const auto other = m_model.docs.constFind(m_doc.id); other != m_model.docs.cend())
            throw duplicateDocument(p, m_doc.id, other->pos);
    } else {
        // Every other kind produces a file whose argument is its output path. m_block is still
        // None here after endBlock, so only committed outputs are compared.
        const MediaPath out = parseMediaPath(arg, p);
        checkMediaOutput(out);
        if (kind == QLatin1String("image")) {
            m_block = Block::Image;
            m_image = ImageRecipe();
            m_image.out = out;
            m_image.pos = p;
        } else if (kind == QLatin1String("sound")) {
            m_block = Block::Sound;
            m_sound = SoundSource();
            m_sound.out = out;
            m_sound.pos = p;
        } else if (kind == QLatin1String("movie")) {
            m_block = Block::Movie;
            m_movie = MovieSource();
            m_movie.out = out;
            m_movie.pos = p;
        } else if (kind == QLatin1String("video")) {
            m_block = Block::Video;
            m_video = VideoSource();
            m_video.out = out;
            m_video.pos = p;
        } else {
            // blockHeader admits no other kind, so only [file] reaches this branch.
            m_block = Block::File;
            m_fileSource = FileSource();
            m_fileSource.out = out;
            m_fileSource.pos = p;
        }
    }
}

// Every generated file has one producer.
void Reader::checkMediaOutput(const MediaPath& p) {
    // Two outputs clash when disc and path match exactly. The fault gives the earlier producer's
    // file and line; a thumb reports its image's line.
    auto clash = [&](const MediaPath& other, const SourcePos& where) {
        if (other == p)
            fail(QStringLiteral("le fichier %1 est déjà produit en %2:%3")
                     .arg(p.text(), where.file)
                     .arg(where.line));
    };
    // Thumbs are outputs of their own, so no file may be written where any image's thumb goes.
    for (const auto& s : m_model.images) {
        clash(s.out, s.pos);
        for (const auto& t : s.thumbs)
            clash(t.out, s.pos);
    }
    for (const auto& s : m_model.sounds)
        clash(s.out, s.pos);
    for (const auto& s : m_model.movies)
        clash(s.out, s.pos);
    for (const auto& s : m_model.videos)
        clash(s.out, s.pos);
    for (const auto& s : m_model.files)
        clash(s.out, s.pos);
    // The open image reaches m_model.images only at endBlock, so a thumb is also compared with its
    // own image and the thumbs before it: "[image 1:a.png]" with "thumb: 1:a.png 80x60" fails.
    if (m_block == Block::Image) {
        clash(m_image.out, m_image.pos);
        for (const auto& t : m_image.thumbs)
            clash(t.out, m_image.pos);
    }
}

void Reader::docKey(const QString& key, const QString& value) {
    DocSource& d = m_doc;
    // Takes comma-separated document numbers, each 0..524287, skipping empty items. The keys using
    // it append, so repeated lines add up in order.
    auto intList = [&](const QString& what) {
        QList<int> list;
        for (const QString& w : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            list << static_cast<int>(number(w, 0, 524287, what));
        return list;
    };
    if (key == QLatin1String("type")) {
        d.type = static_cast<int>(number(value, 0, 53, QStringLiteral("type")));
    } else if (key == QLatin1String("title")) {
        d.title = value;
    } else if (key == QLatin1String("part0")) {
        d.part0 = value;
    } else if (key == QLatin1String("part1")) {
        d.part1 = value;
    } else if (key == QLatin1String("credit")) {
        d.credit = value;
    } else if (key == QLatin1String("words")) {
        d.words = static_cast<int>(number(value, 0, 10000000, QStringLiteral("words")));
    } else if (key == QLatin1String("value")) {
        d.value0 = static_cast<int>(number(value, -32768, 32767, QStringLiteral("value")));
    } else if (key == QLatin1String("sort")) {
        d.sortKey = value;
    } else if (key == QLatin1String("group")) {
        static const QRegularExpression re(QStringLiteral("^[A-Z]$"));
        if (!re.match(value).hasMatch())
            fail(QStringLiteral("groupe « %1 » : une lettre majuscule").arg(value));
        d.group = value;
    } else if (key == QLatin1String("children")) {
        d.children += intList(QStringLiteral("enfant"));
    } else if (key == QLatin1String("first-parent")) {
        d.firstParent = static_cast<int>(number(value, 0, 524287, QStringLiteral("first-parent")));
    } else if (key == QLatin1String("links")) {
        // Each item is "target" or "target@context"; without '@' the context stays -1. Example:
        // "12, 40@3" → {12, -1}, {40, 3}.
        for (const QString& w : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            LinkSource l;
            const int at = w.indexOf(QLatin1Char('@'));
            l.target = static_cast<int>(
                number(at < 0 ? w : w.left(at), 0, 524287, QStringLiteral("lien")));
            if (at >= 0)
                l.context = static_cast<int>(
                    number(w.mid(at + 1), -1, 0x7FFFFFFF, QStringLiteral("contexte du lien")));
            d.links << l;
        }
    } else if (key == QLatin1String("toponym")) {
        // A toponym takes only named options: name= (trimmed, required) and ctx= (-1..0x7FFFFFFF,
        // -1 when absent). Example: `name="Mont Blanc" ctx=4`.
        const Options o = splitOptions(value, pos());
        if (!o.plain.isEmpty())
            fail(QStringLiteral("toponyme « %1 » : des options « name=\"…\" ctx=N »").arg(value));
        ToponymSource t;
        t.pos = pos();
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("name"))
                t.name = it.value().trimmed();
            else if (it.key() == QLatin1String("ctx"))
                t.context =
                    static_cast<int>(number(it.value(), -1, 0x7FFFFFFF, QStringLiteral("ctx")));
            else
                fail(QStringLiteral("option « %1 » inconnue dans un toponyme").arg(it.key()));
        }
        if (t.name.isEmpty())
            fail(QStringLiteral("toponyme sans « name= »"));
        d.toponyms << t;
    } else if (key == QLatin1String("criteria")) {
        // Names are split on ';' and trimmed. Repeated criteria: lines add up, and criteriaLine
        // keeps the line of the last one.
        for (const QString& w : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!w.trimmed().isEmpty())
                d.criteria << w.trimmed();
        d.criteriaLine = m_line;
    } else if (key == QLatin1String("indexed")) {
        d.indexed = flag(value);
    } else if (key == QLatin1String("forms")) {
        for (const QString& w : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
            d.forms << w.trimmed();
    } else if (key == QLatin1String("root")) {
        d.rootKinds += intList(QStringLiteral("root"));
    } else if (key == QLatin1String("tree")) {
        d.treeKinds += intList(QStringLiteral("tree"));
    } else if (key == QLatin1String("date")) {
        // Either a year of up to five digits with an optional '-', or year-month-day. The day
        // table gives February 29 days whatever the year. Example: "1914-08-03" → {1914, 8, 3};
        // "-44" → year -44; "1900-02-30" fails.
        static const QRegularExpression re(
            QStringLiteral("^(-?\\d{1,5})(?:-(\\d{1,2})-(\\d{1,2}))?$"));
        const auto m = re.match(value);
        if (!m.hasMatch())
            fail(QStringLiteral("date « %1 » : il faut « année » ou « année-mois-jour »")
                     .arg(value));
        // date and seq share one ChronoDate, so either may come first. A bare year written after a
        // full date keeps the earlier month and day.
        ChronoDate c = d.chrono.value_or(ChronoDate());
        c.year = m.captured(1).toInt();
        // Five digits allow 99999, so the year range is checked separately.
        if (c.year < -32768 || c.year > 32767)
            fail(QStringLiteral("année %1 hors de -32768..32767").arg(c.year));
        if (m.hasCaptured(2) && !m.captured(2).isEmpty()) {
            c.month = m.captured(2).toInt();
            c.day = m.captured(3).toInt();
            static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > days[c.month - 1])
                fail(QStringLiteral("date « %1 » impossible").arg(value));
        }
        d.chrono = c;
    } else if (key == QLatin1String("seq")) {
        ChronoDate c = d.chrono.value_or(ChronoDate());
        c.seq = static_cast<int>(number(value, 0, 32767, QStringLiteral("seq")));
        d.chrono = c;
    } else if (key.startsWith(QLatin1String("media "))) {
        // The key is "media N": the number after "media " is the role, 1..9.
        const int role = static_cast<int>(number(key.mid(6), 1, 9, QStringLiteral("rôle")));
        // Roles 1 and 2 are filled from the text and summary sections, so no media line may name
        // them.
        if (role == 1 || role == 2)
            fail(QStringLiteral("les rôles 1 et 2 suivent le texte et le résumé : "
                                "écrire « --- text » ou « --- summary »"));
        // An earlier entry line creates the role with kind 0, so a media line may follow its
        // entries; a second media line for the role fails.
        if (d.media.contains(role) && d.media[role].kind != 0)
            fail(QStringLiteral("média de rôle %1 déjà décrit").arg(role));
        // operator[] creates the role when needed and keeps any entries already read.
        MediaSource& m = d.media[role];
        m.role = role;
        m.pos = pos();
        const Options o = splitOptions(value, m.pos);
        // The only plain word allowed is "missing".
        for (const QString& w : o.plain) {
            if (w == QLatin1String("missing"))
                m.missing = true;
            else
                fail(QStringLiteral("mot « %1 » inconnu dans un média").arg(w));
        }
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("kind")) {
                m.kind = static_cast<int>(number(it.value(), 2, 10, QStringLiteral("kind")));
            } else if (it.key() == QLatin1String("file")) {
                m.file = parseMediaPath(it.value(), m.pos);
            } else if (it.key() == QLatin1String("picture")) {
                m.picture = parseMediaPath(it.value(), m.pos);
            } else if (it.key() == QLatin1String("list-of")) {
                const QStringList p = it.value().split(QLatin1Char('/'));
                if (p.size() != 2)
                    fail(QStringLiteral("list-of « %1 » : il faut « document/rôle »")
                             .arg(it.value()));
                m.listOfDoc = static_cast<int>(number(p[0], 0, 524287, QStringLiteral("list-of")));
                m.listOfRole = static_cast<int>(number(p[1], 1, 9, QStringLiteral("list-of")));
            } else {
                fail(QStringLiteral("option « %1 » inconnue dans un média").arg(it.key()));
            }
        }
        // kind= is required, and 5 is refused even though it lies in 2..10.
        if (m.kind == 0)
            fail(QStringLiteral("média de rôle %1 sans « kind= »").arg(role));
        if (m.kind == 5)
            fail(QStringLiteral("kind 5 inconnu (2, 3, 4, 6, 7, 8, 9, 10)"));
    } else if (key.startsWith(QLatin1String("entry "))) {
        // Entries may come before or after their role's media line and are kept in the order
        // written.
        const int role = static_cast<int>(number(key.mid(6), 1, 9, QStringLiteral("rôle")));
        MediaSource& m = d.media[role];
        m.role = role;
        HotspotEntry e;
        e.pos = pos();
        const Options o = splitOptions(value, e.pos);
        // Exactly one plain word, the document number; everything else must be key=value.
        if (o.plain.size() != 1)
            fail(QStringLiteral("entrée « %1 » : il faut le numéro du document puis des options")
                     .arg(value));
        e.doc = static_cast<int>(number(o.plain[0], 0, 524287, QStringLiteral("document")));
        // Tells an explicit local=0 apart from no local= at all.
        bool localSet = false;
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("anchor")) {
                e.anchor = static_cast<int>(number(it.value(), 0, 4095, QStringLiteral("anchor")));
            } else if (it.key() == QLatin1String("local")) {
                e.localId = static_cast<int>(number(it.value(), 0, 65535, QStringLiteral("local")));
                localSet = true;
            } else if (it.key() == QLatin1String("ctx")) {
                e.context =
                    static_cast<int>(number(it.value(), -1, 0x7FFFFFFF, QStringLiteral("ctx")));
            } else if (it.key() == QLatin1String("title")) {
                e.title = it.value();
            } else if (it.key() == QLatin1String("rect")) {
                int r[4];
                rect(it.value(), r);
                e.hasRect = true;
                e.l = r[0];
                e.t = r[1];
                e.r = r[2];
                e.b = r[3];
            } else {
                fail(QStringLiteral("option « %1 » inconnue dans une entrée").arg(it.key()));
            }
        }
        // In an article's list an entry is found by its anchor part.
        if (!localSet)
            e.localId = role == 1 ? e.anchor : static_cast<int>(m.entries.size()) + 1;
        // Example of the default number: three role-3 entries without local= get 1, 2, 3, since
        // each counts the entries appended before it; a role-1 entry with anchor=5 gets 5.
        m.entries << e;
    } else {
        fail(QStringLiteral("clé « %1 » inconnue dans un document").arg(key));
    }
}

// An entry written compactly: its label comes from its date, its line and its text are
// plain text; the rest reads as in a [doc].
void Reader::eventKey(const QString& key, const QString& value) {
    // line: may be given once and becomes part0.
    if (key == QLatin1String("line")) {
        if (m_doc.part0)
            fail(QStringLiteral("« line » répétée"));
        m_doc.part0 = value;
    } else if (key == QLatin1String("text")) {
        if (m_doc.topics[0].isSet())
            fail(QStringLiteral("« text » répété"));
        m_doc.topics[0].body =
            QStringLiteral("<p><a name=\"0x000\"></a>%1</p>").arg(value.toHtmlEscaped());
        m_doc.topics[0].line = m_line;
    } else if (key == QLatin1String("links")) {
        docKey(key, value);
    } else if (key == QLatin1String("date")) {
        docKey(key, value);
        m_eventDate = true;
    } else if (key == QLatin1String("seq")) {
        docKey(key, value);
        m_eventSeq = true;
    } else {
        fail(QStringLiteral("clé « %1 » inconnue dans une entrée de chronologie (date, seq, "
                            "line, links, text)")
                 .arg(key));
    }
}

// Runs before the [doc] checks in endBlock and makes the title those checks require, so an [event]
// takes no title: key.
void Reader::finishEvent() {
    DocSource& d = m_doc;
    // m_eventDate implies chrono is set, which the dereferences below need. A seq: line alone
    // creates chrono but does not count as a date.
    if (!m_eventDate)
        throw Failure(d.pos, QStringLiteral("entrée de chronologie sans « date: »"));
    // The almanac reads the year after the label's last blank.
    if (d.chrono->year < 0 && d.chrono->month)
        throw Failure(d.pos, QStringLiteral("une date avant notre ère s'écrit sans jour ni mois"));
    // part0 holds the line: value; an empty one is refused like a missing one.
    if (!d.part0 || d.part0->isEmpty())
        throw Failure(d.pos, QStringLiteral("entrée de chronologie sans « line: »"));
    if (!d.topics[0].isSet())
        throw Failure(d.pos, QStringLiteral("entrée de chronologie sans « text: »"));
    // Example: {1914, 8, 3} → "3 août 1914".
    d.title = chronoLabel(*d.chrono);
    // Entries of one date follow the order of the sources unless told otherwise.
    if (!m_eventSeq) {
        // The new entry gets one more than the highest seq among documents already in the model
        // with exactly the same year, month and day, or 0 if it is the first. The open event is
        // not in the model yet, so it never counts itself. Example: earlier entries with seq 0 and
        // 4 → 5.
        int seq = 0;
        for (const DocSource& o : m_model.docs)
            if (o.chrono && o.chrono->year == d.chrono->year &&
                o.chrono->month == d.chrono->month && o.chrono->day == d.chrono->day)
                seq = std::max(seq, o.chrono->seq + 1);
        d.chrono->seq = seq;
    }
}

void Reader::imageKey(const QString& key, const QString& value) {
    ImageRecipe& s = m_image;
    // Keys may repeat, each overriding the last, except box and thumb, which add.
    if (key == QLatin1String("size")) {
        s.size = size(value);
    } else if (key == QLatin1String("motif")) {
        s.motif = value;
    } else if (key == QLatin1String("colors")) {
        s.colors = colors(value);
    } else if (key == QLatin1String("text")) {
        s.text = value;
    } else if (key == QLatin1String("seed")) {
        s.seed = value;
    } else if (key == QLatin1String("phase")) {
        s.phase = static_cast<int>(number(value, 0, 1000, QStringLiteral("phase")));
    } else if (key == QLatin1String("box")) {
        // The rectangle is everything before the first blank and the label is the rest:
        // "10,10,90,40 Suite" → box {10, 10, 90, 40} labelled "Suite". With no blank the label is
        // empty.
        const int blank = value.indexOf(QLatin1Char(' '));
        int r[4];
        rect(blank < 0 ? value : value.left(blank), r);
        s.boxes << ImageRecipe::Box{r[0], r[1], r[2], r[3],
                                    blank < 0 ? QString() : value.mid(blank + 1).trimmed()};
    } else if (key == QLatin1String("thumb")) {
        // Exactly two blank-separated words, "disc:path" and "WxH". The thumb's output is checked
        // like any other produced file.
        const QStringList w = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() != 2)
            fail(QStringLiteral("vignette « %1 » : il faut « disque:chemin largeurxhauteur »")
                     .arg(value));
        ImageRecipe::Thumb t{parseMediaPath(w[0], pos()), size(w[1])};
        checkMediaOutput(t.out);
        s.thumbs << t;
    } else {
        fail(QStringLiteral("clé « %1 » inconnue dans une image").arg(key));
    }
}

void Reader::soundKey(const QString& key, const QString& value) {
    if (key == QLatin1String("wave")) {
        static const QStringList waves = {QStringLiteral("sine"), QStringLiteral("organ"),
                                          QStringLiteral("bell"), QStringLiteral("pluck")};
        // Wave names match as written, case included.
        if (!waves.contains(value))
            fail(QStringLiteral("onde « %1 » inconnue (sine, organ, bell, pluck)").arg(value));
        m_sound.wave = value;
    } else if (key == QLatin1String("notes")) {
        // A note is R for a rest, or a letter A–G with an optional # or b and an octave 0–8; then
        // '/' and a duration in seconds. Example: "C#4/0.25" and "R/1" pass, "H4/1" and "C4" fail.
        // notes: lines add up.
        static const QRegularExpression re(
            QStringLiteral("^(?:R|[A-G](?:#|b)?[0-8])/\\d+(?:\\.\\d+)?$"));
        for (const QString& n : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!re.match(n).hasMatch())
                fail(QStringLiteral("note « %1 » : il faut « La4/0.5 » écrit « A4/0.5 », ou "
                                    "« R/0.5 » pour un silence")
                         .arg(n));
            m_sound.notes << n;
        }
    } else {
        fail(QStringLiteral("clé « %1 » inconnue dans un son").arg(key));
    }
}

void Reader::movieKey(const QString& key, const QString& value) {
    MovieSource& s = m_movie;
    // Splits at the first '=' and trims both sides; nothing before the '=' fails. Example: "score
    // = 0" → ("score", "0").
    auto pair = [&](const QString& what) {
        const int eq = value.indexOf(QLatin1Char('='));
        if (eq <= 0)
            fail(QStringLiteral("%1 « %2 » : il faut « nom=valeur »").arg(what, value));
        return qMakePair(value.left(eq).trimmed(), value.mid(eq + 1).trimmed());
    };
    if (key == QLatin1String("size")) {
        s.size = size(value);
    } else if (key == QLatin1String("rate")) {
        s.rate = static_cast<int>(number(value, 1, 60, QStringLiteral("rate")));
    } else if (key == QLatin1String("loop")) {
        s.loop = flag(value);
    } else if (key == QLatin1String("frame")) {
        // The first plain word is the frame's picture, relative to the movie's folder; any other
        // plain word must be "stop".
        const Options o = splitOptions(value, pos());
        if (o.plain.isEmpty())
            fail(QStringLiteral("image « %1 » : il faut le fichier de l'image").arg(value));
        MovieSource::Frame f;
        f.image = o.plain[0];
        for (int i = 1; i < o.plain.size(); ++i) {
            if (o.plain[i] == QLatin1String("stop"))
                f.stop = true;
            else
                fail(QStringLiteral("mot « %1 » inconnu dans une image du film").arg(o.plain[i]));
        }
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("label"))
                f.label = it.value();
            else
                fail(QStringLiteral("option « %1 » inconnue dans une image du film").arg(it.key()));
        }
        // Only the check matters here: the frame's path, put on the movie's own disc, must stay
        // confined. The returned path is dropped.
        parseMediaPath(QStringLiteral("%1:%2").arg(s.out.disc).arg(f.image), pos());
        s.frames << f;
    } else if (key == QLatin1String("hotspot")) {
        // A hotspot needs rect= and cmd=; id= defaults to 0.
        const Options o = splitOptions(value, pos());
        MovieSource::Hotspot h;
        if (!o.plain.isEmpty())
            fail(QStringLiteral("zone « %1 » : des options « clé=valeur »").arg(value));
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("id")) {
                h.id = static_cast<int>(number(it.value(), 0, 65535, QStringLiteral("id")));
            } else if (it.key() == QLatin1String("rect")) {
                int r[4];
                rect(it.value(), r);
                h.l = r[0];
                h.t = r[1];
                h.r = r[2];
                h.b = r[3];
            } else if (it.key() == QLatin1String("cmd")) {
                h.command = it.value();
            } else if (it.key() == QLatin1String("frames")) {
                // frames=A-B gives the first and last frame, and frames=A gives both. Example:
                // "3-7" → 3..7, "4" → 4..4; without frames= both stay -1.
                const QStringList p = it.value().split(QLatin1Char('-'));
                h.firstFrame = static_cast<int>(number(p[0], 0, 100000, QStringLiteral("frames")));
                h.lastFrame =
                    p.size() > 1
                        ? static_cast<int>(number(p[1], 0, 100000, QStringLiteral("frames")))
                        : h.firstFrame;
            } else {
                fail(QStringLiteral("option « %1 » inconnue dans une zone").arg(it.key()));
            }
        }
        // rect is tested by key because its default coordinates would pass as a rectangle.
        if (!o.named.contains(QStringLiteral("rect")) || h.command.isEmpty())
            fail(QStringLiteral("zone sans « rect= » ou sans « cmd= »"));
        s.hotspots << h;
    } else if (key == QLatin1String("sprite")) {
        const Options o = splitOptions(value, pos());
        if (o.plain.size() != 1)
            fail(QStringLiteral("cible « %1 » : il faut son nom puis « rect= » et « image= »")
                     .arg(value));
        MovieSource::Sprite sp;
        sp.name = o.plain[0];
        // Sprite names need only be unique within one movie.
        for (const auto& x : s.sprites)
            if (x.name == sp.name)
                fail(QStringLiteral("cible « %1 » en double").arg(sp.name));
        for (auto it = o.named.begin(); it != o.named.end(); ++it) {
            if (it.key() == QLatin1String("rect")) {
                int r[4];
                rect(it.value(), r);
                sp.l = r[0];
                sp.t = r[1];
                sp.r = r[2];
                sp.b = r[3];
            } else if (it.key() == QLatin1String("image")) {
                sp.image = it.value();
            } else {
                fail(QStringLiteral("option « %1 » inconnue dans une cible").arg(it.key()));
            }
        }
        // Both rect= and image= are required; the image path is then checked the same way as a
        // frame's.
        if (!o.named.contains(QStringLiteral("rect")) || sp.image.isEmpty())
            fail(QStringLiteral("cible sans « rect= » ou sans « image= »"));
        parseMediaPath(QStringLiteral("%1:%2").arg(s.out.disc).arg(sp.image), pos());
        s.sprites << sp;
    } else if (key == QLatin1String("variable")) {
        // Variables, watches and actions keep the order written.
        s.variables << pair(QStringLiteral("variable"));
    } else if (key == QLatin1String("watch")) {
        s.watches << pair(QStringLiteral("watch"));
    } else if (key == QLatin1String("action")) {
        s.actions << pair(QStringLiteral("action"));
    } else {
        fail(QStringLiteral("clé « %1 » inconnue dans un film").arg(key));
    }
}

void Reader::videoKey(const QString& key, const QString& value) {
    VideoSource& s = m_video;
    // frames 1..600 and rate 1..30 a second; motif is taken as written.
    if (key == QLatin1String("size"))
        s.size = size(value);
    else if (key == QLatin1String("frames"))
        s.frames = static_cast<int>(number(value, 1, 600, QStringLiteral("frames")));
    else if (key == QLatin1String("rate"))
        s.rate = static_cast<int>(number(value, 1, 30, QStringLiteral("rate")));
    else if (key == QLatin1String("motif"))
        s.motif = value;
    else if (key == QLatin1String("colors"))
        s.colors = colors(value);
    else if (key == QLatin1String("text"))
        s.text = value;
    else
        fail(QStringLiteral("clé « %1 » inconnue dans une vidéo").arg(key));
}

// One line per class of criteria, names separated by ";": each name takes the next index.
void Reader::criteriaKey(const QString& key, const QString& value) {
    // The key names the class, and only these seven are accepted.
    static const QStringList kinds = {QStringLiteral("genre"),     QStringLiteral("action"),
                                      QStringLiteral("monde"),     QStringLiteral("tonalite"),
                                      QStringLiteral("univers"),   QStringLiteral("classique"),
                                      QStringLiteral("decouverte")};
    // A key such as "genre 2" passes the key-line pattern but fails here.
    if (!kinds.contains(key))
        fail(QStringLiteral("classe de critères « %1 » inconnue (%2)")
                 .arg(key, kinds.join(QStringLiteral(", "))));
    // Each name takes the next index over the whole model, across classes, lines and files, so
    // reading order sets the numbers. Example: "genre: aventure; policier" then "monde: mer" give
    // 0, 1, 2.
    for (const QString& w : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = w.trimmed();
        if (name.isEmpty())
            continue;
        // Names are compared after outside::foldText, so two names that fold to the same text
        // clash; the fault gives the first one's line.
        const QString folded = outside::foldText(name);
        for (const CriterionSource& c : m_model.criteria)
            if (outside::foldText(c.name) == folded)
                fail(QStringLiteral("critère « %1 » en double (déjà donné ligne %2)")
                         .arg(name)
                         .arg(c.pos.line));
        // Refused once 32768 criteria exist, which keeps every index within 0..32767.
        if (m_model.criteria.size() > 32767)
            fail(QStringLiteral("plus de 32 768 critères"));
        m_model.criteria << CriterionSource{static_cast<int>(m_model.criteria.size()), name, key,
                                            pos()};
    }
}

// Stores the collected lines as a heading or body of one of the three topics: "summary.heading" →
// topics[1].heading, "notes" → topics[2].body.
void Reader::endSection() {
    if (m_section.isEmpty())
        return;
    // Comment lines between a text and the next block introduce that block: they are not
    // part of the text.
    while (!m_sectionLines.isEmpty() && (m_sectionLines.last().trimmed().isEmpty() ||
                                         m_sectionLines.last().startsWith(QLatin1Char('#'))))
        m_sectionLines.removeLast();
    const QString body = m_sectionLines.join(QLatin1Char('\n'));
    const int dot = m_section.indexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? m_section : m_section.left(dot);
    // read already checked the name, so anything other than text or summary is notes.
    const int kind = name == QLatin1String("text") ? 0 : name == QLatin1String("summary") ? 1 : 2;
    TopicSource& t = m_doc.topics[kind];
    // For the repeat check, m_line points at the section's "---" line; it then goes back to the
    // line being read.
    const int saved = m_line;
    m_line = m_sectionLine - 1;
    if (dot >= 0) {
        if (!t.heading.isEmpty())
            fail(QStringLiteral("section « %1 » répétée").arg(m_section));
        t.heading = body;
    } else {
        if (!t.body.isEmpty())
            fail(QStringLiteral("section « %1 » répétée").arg(m_section));
        t.body = body;
        // A body's line is the first line after its marker.
        t.line = m_sectionLine;
    }
    m_line = saved;
    m_section.clear();
    m_sectionLines.clear();
}

// Checks the open block's required keys and commits it to the model. Most faults name the block's
// header through its stored pos rather than the current line.
void Reader::endBlock() {
    switch (m_block) {
    case Block::Disc:
        // A disc needs label:; its subdir was already defaulted in startBlock.
        if (m_disc.label.isEmpty())
            fail(QStringLiteral("disque sans « label: »"));
        m_model.discs.insert(m_disc.number, m_disc);
        break;
    case Block::Event:
        // An [event] gets its title and seq first, then goes through the same checks and commit as
        // a [doc].
        finishEvent();
        [[fallthrough]];
    case Block::Doc:
        if (m_doc.type < 0)
            throw Failure(m_doc.pos, QStringLiteral("document sans « type: »"));
        if (m_doc.title.isEmpty())
            throw Failure(m_doc.pos, QStringLiteral("document sans « title: »"));
        // A role above 2 with kind 0 can only come from entry lines, because a media line without
        // kind= fails at once; entries.first() therefore exists and names the fault.
        for (auto it = m_doc.media.begin(); it != m_doc.media.end(); ++it) {
            if (it.key() > 2 && it->kind == 0)
                throw Failure(
                    it->entries.first().pos,
                    QStringLiteral("entrées de rôle %1 sans « media %1: »").arg(it.key()));
        }
        // Committed only after every check, so a failing block never enters the model.
        m_model.docs.insert(m_doc.id, m_doc);
        added(m_doc.id);
        break;
    case Block::Image:
        m_model.images << m_image;
        break;
    case Block::Sound:
        if (m_sound.notes.isEmpty())
            throw Failure(m_sound.pos, QStringLiteral("son sans « notes: »"));
        m_model.sounds << m_sound;
        break;
    case Block::Movie:
        if (m_movie.frames.isEmpty())
            throw Failure(m_movie.pos, QStringLiteral("film sans « frame: »"));
        m_model.movies << m_movie;
        break;
    case Block::Video:
        m_model.videos << m_video;
        break;
    case Block::File:
        if (m_fileSource.source.isEmpty())
            throw Failure(m_fileSource.pos, QStringLiteral("fichier sans « from: »"));
        m_model.files << m_fileSource;
        break;
    case Block::Quotes: {
        // One quote a day of the leap year: the lines are taken again when there are fewer.
        if (m_quotes.isEmpty())
            throw Failure(m_quotesPos, QStringLiteral("aucune citation"));
        // Quote i is line i modulo the count. With 3 lines, ids first, first+1, first+2, first+3
        // take quotes 0, 1, 2, 0. Each document's position is its quote's own line, so repeated
        // quotes share a line.
        for (int i = 0; i < 366; ++i) {
            const auto& [text, line] = m_quotes[i % m_quotes.size()];
            DocSource q;
            q.id = m_quotesFirst + i;
            q.type = 52;
            q.title = text;
            q.pos = SourcePos{m_file, line, m_entry};
            // Only the first of the 366 carries root kind 52.
            if (i == 0)
                q.rootKinds << 52;
            if (const auto other = m_model.docs.constFind(q.id); other != m_model.docs.cend())
                throw duplicateDocument(q.pos, q.id, other->pos);
            m_model.docs.insert(q.id, q);
            added(q.id);
        }
        break;
    }
    case Block::Meta:
    case Block::Criteria:
    case Block::None:
        break;
    }
    // The block is closed even when nothing was committed, so any text after it lies outside every
    // block.
    m_block = Block::None;
    m_entry.clear();
}

} // namespace

// A UTF-8 byte-order mark is dropped first. Any invalid UTF-8 sequence fails the whole file
// instead of decoding with replacement characters.
std::optional<QString> decodeSource(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void readSourceText(const QString& fileName, QStringView text, Model& model,
                    const DocsRead& docsRead, int firstLine, int endLine) {
    // Each call makes its own Reader, so a block cannot continue from one text into the next; the
    // model and the callback are shared.
    Reader(fileName, model, docsRead).read(text, firstLine, endLine);
}

// Returned rather than thrown, so the caller throws it at the duplicate's position; the message
// gives the first definition's file:line.
Failure duplicateDocument(const SourcePos& pos, int id, const SourcePos& other) {
    return Failure(pos, QStringLiteral("document %1 en double (déjà défini en %2:%3)")
                            .arg(id)
                            .arg(other.file)
                            .arg(other.line));
}

// Cuts a text into consecutive parts at block headers. A part is either only [doc] blocks, at most
// docsPerPart of them, or other text: other blocks and anything before the first header.
QList<SourcePart> splitSource(QStringView text, int docsPerPart) {
    // Example with docsPerPart 2: [meta], [doc 1], [doc 2], [doc 3], [image …] give four parts:
    // [meta]; [doc 1] [doc 2]; [doc 3]; [image …].
    QList<SourcePart> parts;
    SourcePart part;
    int docs = 0;
    // Closes the part at the newline before `at`, the start of line `line`.
    auto close = [&](qsizetype at, int line) {
        // end stops before the newline. endLine is the header's own line, where a whole-file read
        // would close the previous block, so faults at a part's end name the same line.
        part.end = std::max(part.begin, at - 1);
        part.endLine = line;
        parts << part;
        part = SourcePart{at, at, line, line, false};
        docs = 0;
    };
    int line = 1;
    // at is the start of line `line`. The loop runs once more when at equals the size, so a text
    // ending in '\n' counts its empty last line, as read does.
    for (qsizetype at = 0; at <= text.size(); ++line) {
        qsizetype next = text.indexOf(QLatin1Char('\n'), at);
        if (next < 0)
            next = text.size();
        // Only a line that starts a block can change the part.
        if (at < text.size() && text[at] == QLatin1Char('[')) {
            QStringView l = text.mid(at, next - at);
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            const auto h = blockHeader().match(l);
            if (h.hasMatch()) {
                const bool isDoc = h.capturedView(1) == QLatin1String("doc");
                // True when nothing of this part precedes this header.
                const bool empty = part.begin == at;
                // A part of documents starts at the first [doc] after other text (the
                // lines before a file's first block belong to no block and are read in
                // order); anything else starts a part of its own kind.
                if (!empty && (isDoc != part.docsOnly || (isDoc && docs >= docsPerPart)))
                    close(at, line);
                // A part's kind is set by its first header, including the fresh part opened just
                // above.
                if (part.begin == at)
                    part.docsOnly = isDoc;
                // [event] and other blocks do not count toward docsPerPart.
                docs += isDoc;
            }
        }
        at = next + 1;
    }
    // The last part runs to the end of the text; line is one past the last line by now.
    part.end = text.size();
    part.endLine = line - 1;
    parts << part;
    return parts;
}

// Reads one part into a private Model, so its documents are checked only against each other. On a
// Failure the documents completed before it are still returned, with the failure and, for a [doc]
// whose number was read, its id and header position. Only model.docs is returned.
DocsPart readDocsPart(const QString& fileName, QStringView text, const SourcePart& part) {
    DocsPart out;
    Model model;
    const DocsRead none;
    Reader reader(fileName, model, none);
    try {
        reader.read(text.mid(part.begin, part.end - part.begin), part.firstLine, part.endLine);
    } catch (const Failure& f) {
        out.failure = f;
        if (const DocSource* d = reader.docBeingRead()) {
            out.failedDoc = d->id;
            out.failedDocPos = d->pos;
        }
    }
    // Read back in the order written: a part's documents need not be in the order of their
    // numbers.
    QList<QPair<int, int>> order; // line, id
    for (const DocSource& d : model.docs)
        order << qMakePair(d.pos.line, d.id);
    // Sorted by line, then by id for documents that share a line.
    std::sort(order.begin(), order.end());
    out.docs.reserve(static_cast<size_t>(order.size()));
    for (const auto& [line, id] : order)
        out.docs.push_back(model.docs.take(id));
    return out;
}

// Returns the canonical path of f.source inside srcDir, or throws. The path must be confined as
// written, exist, resolve inside the canonical source folder and be a regular file.
QString checkedSourceFile(const QString& srcDir, const FileSource& f) {
    if (!isConfinedRelative(f.source))
        throw Failure(f.pos,
                      QStringLiteral("« from: %1 » sort du dossier des sources").arg(f.source));
    const QFileInfo info(QDir(srcDir).filePath(f.source));
    if (!info.exists())
        throw Failure(f.pos, QStringLiteral("fichier source « %1 » introuvable").arg(f.source));
    // A link inside the folder may still lead out of it.
    const QString root = QFileInfo(srcDir).canonicalFilePath() + QLatin1Char('/');
    const QString real = info.canonicalFilePath();
    // The '/' added to root keeps a sibling folder out: with root "/src/", "/src2/a" does not
    // match.
    if (root.size() < 2 || !real.startsWith(root))
        throw Failure(f.pos,
                      QStringLiteral("« from: %1 » sort du dossier des sources").arg(f.source));
    // A pipe or a device would block the build or never end.
    if (!info.isFile())
        throw Failure(f.pos,
                      QStringLiteral("« from: %1 » n'est pas un fichier ordinaire").arg(f.source));
    return real;
}

QByteArray readSourceFile(const QString& srcDir, const FileSource& f) {
    // Opens the checked canonical path, not the path as written.
    QFile in(checkedSourceFile(srcDir, f));
    if (!outside::openRegularFile(in))
        throw Failure(f.pos, QStringLiteral("fichier source « %1 » illisible").arg(f.source));
    return in.readAll();
}

// rel names the file in failures, with no line.
QString readSourceTextFile(const QString& path, const QString& rel) {
    QFile f(path);
    if (!outside::openRegularFile(f))
        throw Failure(SourcePos{rel, 0, {}}, QStringLiteral("lecture impossible"));
    std::optional<QString> text = decodeSource(f.readAll());
    if (!text)
        throw Failure(SourcePos{rel, 0, {}}, QStringLiteral("le fichier n'est pas en UTF-8"));
    return *std::move(text);
}

// Reads each source file whole, with one Reader per file, into one shared model.
void readSources(const QString& srcDir, Model& model, const DocsRead& docsRead) {
    streamSources(srcDir, model, [&](const QString& fileName, const QString& text) {
        readSourceText(fileName, text, model, docsRead);
    });
}

void streamSources(const QString& srcDir, Model& model, const FileRead& readFile) {
    // Sources live in srcDir/content. Only *.txt files directly inside it are read, sorted by
    // name, so file names fix the order of criterion indices and default event seq values.
    const QDir dir(srcDir + QStringLiteral("/content"));
    if (!dir.exists())
        throw Failure(SourcePos{srcDir, 0, {}},
                      QStringLiteral("dossier des sources « content » introuvable"));
    const QStringList names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw Failure(SourcePos{dir.path(), 0, {}}, QStringLiteral("aucune source *.txt"));
    // The next file is read and decoded on a thread of its own while this one is parsed:
    // one file's text at a time beside the one being read.
    auto load = [&dir](const QString& name) {
        // The task captures its path and name by value. A Failure it throws is rethrown by get()
        // on the reading thread.
        return std::async(std::launch::async, [path = dir.filePath(name), name] {
            return readSourceTextFile(path, QStringLiteral("content/") + name);
        });
    };
    std::future<QString> next = load(names.first());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // get() waits for the file loaded in the background. The next load starts before this text
        // is parsed, so at most two texts are held at once.
        QString text = next.get();
        if (i + 1 < names.size())
            next = load(names[i + 1]);
        // If readFile throws, destroying the pending std::async future waits for the load in
        // flight before the failure propagates.
        readFile(QStringLiteral("content/") + names[i], std::move(text));
    }
    // A [file] block copies a regular file of the sources' folder, nothing else.
    for (const FileSource& f : model.files)
        checkedSourceFile(srcDir, f);
    // templates/ is optional, and its files are only listed here, not read.
    const QDir templates(srcDir + QStringLiteral("/templates"));
    if (templates.exists()) {
        for (const QString& name : templates.entryList(QDir::Files, QDir::Name))
            model.templates << QStringLiteral("templates/") + name;
    }
    model.dictionary = readDictionarySources(srcDir);
}

} // namespace mkbase
