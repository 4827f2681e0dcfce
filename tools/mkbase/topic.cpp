/*
 * Compiles a topic's HTML-subset source into what the viewer reads: rebuilt stored HTML for
 * heading and body, the body's plain text, the plain-text offsets of its anchors, and the
 * references its links and images hold. compileTopic runs one TopicCompiler. Its transform
 * rewrites each tag against an allowed set, checks each attribute and rewrites name, href and src
 * values, recording references and the stored-body positions of anchors as it goes. run then maps
 * those positions to plain-text offsets with marker characters. Any fault throws Failure with the
 * line of the offending tag.
 */
#include "topic.h"

#include "reader.h"

#include "outside/library/htmltext.h"
#include "outside/textengine/markup.h"

#include <QRegularExpression>
#include <QSet>

namespace mkbase {

// Masking the part to 12 bits keeps it from spilling into the document number. For example, docId
// 3 and part 5 give 3×4096+5 = 0x3005, which is returned as "0x00003005".
QString contextString(int docId, int part) {
    const quint32 address =
        static_cast<quint32>(docId) * 4096u + static_cast<quint32>(part & 0xFFF);
    return QStringLiteral("0x") +
           QString::number(address, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

bool partBelongsTo(int part, int kind) {
    return topicKindOfPart(part) == kind;
}

// Any part outside both ranges counts as text (0), including negative parts and parts above 0xFFF.
// For example, 0x150 gives 1, 0x500 gives 2 and 0x250 gives 0.
int topicKindOfPart(int part) {
    if (part >= 0x100 && part <= 0x1FF)
        return 1;
    if (part >= 0x400 && part <= 0x7FF)
        return 2;
    return 0;
}

// An empty head is returned when the text is shorter than 3 characters, lacks the prefix, has no
// "?", or has "?" right after the prefix. Keys are lower-cased and values are kept as written. For
// example, "qz:Find?A=1&b" gives head "find" and args (a,"1"), (b,"").
Command parseCommand(const QString& text) {
    Command c;
    if (text.size() < 3 || !(text.startsWith(QLatin1String("qz:"), Qt::CaseInsensitive) ||
                             text.startsWith(QLatin1String("qz."), Qt::CaseInsensitive)))
        return c;
    const QString rest = text.mid(3);
    // A "?" at index 0 would leave an empty head, so q <= 0 is refused like a missing "?".
    const int q = rest.indexOf(QLatin1Char('?'));
    if (q <= 0)
        return c;
    c.head = rest.left(q).toLower();
    // Items as the program's parameter reader takes them: "&" separates; only when no
    // "&" is left does the first blank separate.
    QString params = rest.mid(q + 1);
    while (!params.isEmpty()) {
        int sep = params.indexOf(QLatin1Char('&'));
        if (sep < 0)
            sep = params.indexOf(QLatin1Char(' '));
        QString item;
        // When no separator follows the first character, the whole remainder is the last item and
        // the loop ends.
        if (sep <= 0) {
            item = params;
            params.clear();
        } else {
            item = params.left(sep);
            // Trimming drops blanks after a separator, so "a=1 & b=2" yields the items "a=1 " and
            // "b=2".
            params = params.mid(sep + 1).trimmed();
        }
        const int eq = item.indexOf(QLatin1Char('='));
        // An item with no "=", or one that starts with "=", becomes a lower-cased key with an
        // empty value.
        if (eq >= 1)
            c.args << qMakePair(item.left(eq).toLower(), item.mid(eq + 1));
        else
            c.args << qMakePair(item.toLower(), QString());
    }
    return c;
}

namespace {

// Lower-case names of the only tags transform accepts; any other tag name fails the compile.
const QSet<QString>& allowedTags() {
    static const QSet<QString> tags = {
        QStringLiteral("p"),         QStringLiteral("div"),   QStringLiteral("br"),
        QStringLiteral("h1"),        QStringLiteral("h2"),    QStringLiteral("h3"),
        QStringLiteral("h4"),        QStringLiteral("b"),     QStringLiteral("strong"),
        QStringLiteral("i"),         QStringLiteral("em"),    QStringLiteral("u"),
        QStringLiteral("sup"),       QStringLiteral("sub"),   QStringLiteral("small"),
        QStringLiteral("big"),       QStringLiteral("ul"),    QStringLiteral("ol"),
        QStringLiteral("li"),        QStringLiteral("table"), QStringLiteral("thead"),
        QStringLiteral("tbody"),     QStringLiteral("tr"),    QStringLiteral("td"),
        QStringLiteral("th"),        QStringLiteral("a"),     QStringLiteral("img"),
        QStringLiteral("span"),      QStringLiteral("font"),  QStringLiteral("hr"),
        QStringLiteral("blockquote")};
    return tags;
}

// Attribute values as the browser reads them: the few entities an author writes there.
QString unescape(QString v) {
    v.replace(QLatin1String("&lt;"), QLatin1String("<"));
    v.replace(QLatin1String("&gt;"), QLatin1String(">"));
    v.replace(QLatin1String("&quot;"), QLatin1String("\""));
    v.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // "&amp;" is replaced last, so "&amp;lt;" becomes the text "&lt;" and not "<".
    v.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return v;
}

struct Attr {
    QString name;
    QString value;
    // Offset of the whole match, name and value included.
    int start = 0; // in the attribute text
    int length = 0;
};

// The value comes from whichever branch matched: double-quoted, single-quoted or bare. An
// attribute with no "=" gets an empty value. For example, `href='x' ALT=y checked` gives (href,x),
// (alt,y) and (checked,"").
QList<Attr> parseAttributes(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        "([A-Za-z][A-Za-z0-9-]*)\\s*(?:=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+)))?"));
    QList<Attr> list;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        Attr a;
        a.name = m.captured(1).toLower();
        a.value = m.hasCaptured(2) && m.capturedStart(2) >= 0   ? m.captured(2)
                  : m.hasCaptured(3) && m.capturedStart(3) >= 0 ? m.captured(3)
                                                                : m.captured(4);
        a.start = static_cast<int>(m.capturedStart(0));
        a.length = static_cast<int>(m.capturedLength(0));
        list << a;
    }
    return list;
}

// One instance serves one compile: m_anchorsAt and m_pendingAnchor build up across both transform
// calls.
class TopicCompiler {
public:
    TopicCompiler(TopicSource& t, int docId, int kind, const SourcePos& pos)
        : m_topic(t), m_docId(docId), m_kind(kind), m_pos(pos) {}

    // The heading is transformed before the body and with body false, so any anchor in a heading
    // fails before the body is read.
    void run() {
        // Clearing first means compiling the same topic again does not duplicate its references or
        // anchors.
        m_topic.refs.clear();
        m_topic.anchors.clear();
        m_topic.storedHeading =
            m_topic.heading.isEmpty() ? QString() : transform(m_topic.heading, m_pos.line, false);
        m_topic.storedBody = transform(m_topic.body, m_topic.line, true);
        m_topic.plain = outside::plainTextOfHtml(m_topic.storedBody);
        // An anchor stands where a marker put just after its tag lands in the plain text;
        // the marker must not change the text around it (an anchor followed by a blank or
        // a paragraph end would), or the viewer would find it elsewhere. All markers go in
        // at once: one plain text for the whole topic, whatever its number of anchors.
        const QChar marker(0xE000);
        QString marked;
        marked.reserve(m_topic.storedBody.size() + m_anchorsAt.size());
        int from = 0;
        // The positions ascend because each anchor is appended as the body's output grows, and
        // headings hold none. Each slice therefore starts where the previous one ended.
        for (const AnchorAt& a : std::as_const(m_anchorsAt)) {
            marked += QStringView(m_topic.storedBody).mid(from, a.position - from);
            marked += marker;
            from = a.position;
        }
        marked += QStringView(m_topic.storedBody).mid(from);
        const QString p = outside::plainTextOfHtml(marked);
        QList<int> found;
        for (qsizetype at = p.indexOf(marker); at >= 0; at = p.indexOf(marker, at + 1))
            found << static_cast<int>(at - found.size());
        QString unmarked = p;
        unmarked.remove(marker);
        // The shortcut holds only when every marker survived and removing them leaves exactly the
        // topic's plain text.
        if (found.size() == m_anchorsAt.size() && unmarked == m_topic.plain) {
            for (int i = 0; i < m_anchorsAt.size(); ++i)
                m_topic.anchors.insert(m_anchorsAt[i].part, found[i]);
            return;
        }
        // Some anchor moves the text: each one alone, to name it.
        for (const AnchorAt& a : std::as_const(m_anchorsAt)) {
            QString one = m_topic.storedBody;
            one.insert(a.position, marker);
            QString q = outside::plainTextOfHtml(one);
            const int at = static_cast<int>(q.indexOf(marker));
            if (at >= 0)
                q.remove(at, 1);
            if (at < 0 || q != m_topic.plain)
                fail(a.line, QStringLiteral("l'ancre %1 doit précéder directement le texte "
                                            "qu'elle désigne (ni blanc ni fin de paragraphe "
                                            "après elle)")
                                 .arg(anchorName(a.part)));
            m_topic.anchors.insert(a.part, at);
        }
    }

    // Three digits, zero-padded and upper-case: part 0x1A gives "0x01A".
    static QString anchorName(int part) {
        return QStringLiteral("0x") +
               QString::number(part, 16).toUpper().rightJustified(3, QLatin1Char('0'));
    }

private:
    // Keeps the file and document of m_pos and replaces only the line.
    [[noreturn]] void fail(int line, const QString& message) const {
        SourcePos p = m_pos;
        p.line = line;
        throw Failure(p, message);
    }

    // Text between tags is copied verbatim. Comments are dropped. Closing tags keep only their
    // lower-cased name. Opening tags are rebuilt with their attributes double-quoted and escaped.
    // The regex lets ">" appear inside quoted attribute values. Its last alternative catches any
    // "<" that starts neither a tag nor a comment, so such a "<" is refused.
    QString transform(const QString& html, int firstLine, bool body) {
        static const QRegularExpression tag(
            QStringLiteral(
                "<(/?)([A-Za-z][A-Za-z0-9]*)((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>|<!--.*?-->|<"),
            QRegularExpression::DotMatchesEverythingOption);
        QString out;
        int last = 0;
        // Lines are counted on from the previous tag: a topic of many tags stays linear.
        int line = firstLine;
        int counted = 0;
        int elements = 0;
        auto it = tag.globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            const int start = static_cast<int>(m.capturedStart(0));
            // Only the newlines since the previous match start are counted, so each character is
            // scanned once.
            line += static_cast<int>(
                QStringView(html).mid(counted, start - counted).count(QLatin1Char('\n')));
            counted = start;
            out += html.mid(last, start - last);
            last = static_cast<int>(m.capturedEnd(0));
            const QString whole = m.captured(0);
            // last is already past the comment, so it is left out of the output.
            if (whole.startsWith(QLatin1String("<!--")))
                continue; // comments are the author's own
            if (whole == QLatin1String("<"))
                fail(line, QStringLiteral("« < » isolé : écrire « &lt; »"));
            const bool closing = !m.captured(1).isEmpty();
            const QString name = m.captured(2).toLower();
            if (!allowedTags().contains(name))
                fail(line,
                     QStringLiteral("balise <%1> hors du sous-ensemble des textes").arg(name));
            // Closing tags are not counted toward the element limit.
            if (closing) {
                out += QStringLiteral("</%1>").arg(name);
                continue;
            }
            // The viewer shows so many elements of a topic and drops the markup of the
            // rest: a source past that is refused rather than shown cut.
            if (++elements > outside::kMaxTopicElements)
                fail(line, QStringLiteral("plus de %1 balises dans un texte : le lecteur n'en "
                                          "montre pas davantage")
                               .arg(outside::kMaxTopicElements));
            QString attrs = m.captured(3);
            QString rebuilt;
            for (const Attr& a : parseAttributes(attrs)) {
                // Every attribute whose name begins with "on" is refused, whatever its tag.
                if (a.name.startsWith(QLatin1String("on")))
                    fail(line, QStringLiteral("attribut « %1 » refusé").arg(a.name));
                QString value = unescape(a.value);
                if (name == QLatin1String("a") && a.name == QLatin1String("name"))
                    value = anchor(value, line, body);
                else if (name == QLatin1String("a") && a.name == QLatin1String("href"))
                    value = href(value, line);
                else if (name == QLatin1String("img") && a.name == QLatin1String("src"))
                    value = image(value, line);
                else if (a.name == QLatin1String("href") || a.name == QLatin1String("src"))
                    fail(line, QStringLiteral("attribut « %1 » refusé sur <%2>").arg(a.name, name));
                // The value is unescaped, possibly rewritten, then escaped again. Each stored
                // attribute is therefore written the same way, whatever quoting the source used.
                rebuilt += QStringLiteral(" %1=\"%2\"").arg(a.name, value.toHtmlEscaped());
            }
            out += QStringLiteral("<%1%2>").arg(name, rebuilt);
            // anchor() set the pending part while this tag's attributes were rebuilt. Taking
            // out.size() now places the anchor just after the rebuilt tag's ">".
            if (m_pendingAnchor >= 0) {
                m_anchorsAt << AnchorAt{m_pendingAnchor, static_cast<int>(out.size()), line};
                m_pendingAnchor = -1;
            }
        }
        out += html.mid(last);
        // The limit applies to the rebuilt text, rewritten attributes included, and the fault is
        // reported at the topic's first line.
        if (out.size() > outside::kMaxTopicLength)
            fail(firstLine, QStringLiteral("texte de %1 caractères : le lecteur n'en montre que %2")
                                .arg(out.size())
                                .arg(outside::kMaxTopicLength));
        return out;
    }

    QString anchor(const QString& value, int line, bool body) {
        if (!body)
            fail(line, QStringLiteral("pas d'ancre dans un en-tête"));
        const auto v = parseNumber(value);
        // The value must give a part from 0 to 4095 that lies in the range of this topic's kind.
        // For example, "0x250" in a summary (kind 1) falls in the text ranges and fails.
        if (!v || *v < 0 || *v > 4095)
            fail(line,
                 QStringLiteral("ancre « %1 » : un numéro de partie de 0 à 0xFFF").arg(value));
        const int part = static_cast<int>(*v);
        if (!partBelongsTo(part, m_kind)) {
            // Both tables are indexed by m_kind, in the order 0 text, 1 summary, 2 notes.
            static const char* ranges[] = {"0x000-0x0FF, 0x200-0x3FF ou 0x800-0xFFF", "0x100-0x1FF",
                                           "0x400-0x7FF"};
            static const char* names[] = {"du texte", "du résumé", "des notes"};
            fail(line, QStringLiteral("l'ancre %1 n'appartient pas aux parties %2 (%3)")
                           .arg(anchorName(part), QLatin1String(names[m_kind]),
                                QLatin1String(ranges[m_kind])));
        }
        // Only anchors already placed in this body are compared.
        for (const AnchorAt& a : std::as_const(m_anchorsAt))
            if (a.part == part)
                fail(line, QStringLiteral("ancre %1 en double").arg(anchorName(part)));
        m_pendingAnchor = part;
        // The stored name is canonical, so "0x5" and "5" are both stored as "0x005".
        return anchorName(part);
    }

    QString href(const QString& value, int line) {
        // "qz:" and "qz." links are kept as written and recorded unparsed.
        if (value.startsWith(QLatin1String("qz:"), Qt::CaseInsensitive) ||
            value.startsWith(QLatin1String("qz."), Qt::CaseInsensitive)) {
            TopicRef r;
            r.kind = TopicRef::Kind::Command;
            r.command = value;
            r.line = line;
            m_topic.refs << r;
            return value;
        }
        if (value.startsWith(QLatin1String("ctx:"))) {
            static const QRegularExpression full(QStringLiteral("^0x([0-9A-Fa-f]{8})$"));
            static const QRegularExpression shortForm(
                QStringLiteral("^(\\d+)(?:/(0x[0-9A-Fa-f]+|\\d+))?$"));
            const QString target = value.mid(4);
            TopicRef r;
            r.kind = TopicRef::Kind::Context;
            r.line = line;
            // The 8-digit form splits into document and part: "ctx:0x00003005" gives document 3,
            // part 5.
            if (const auto m = full.match(target); m.hasMatch()) {
                const quint32 address = m.captured(1).toUInt(nullptr, 16);
                r.doc = static_cast<int>(address / 4096u);
                r.part = static_cast<int>(address % 4096u);
            } else if (const auto s = shortForm.match(target); s.hasMatch()) {
                const auto doc = parseNumber(s.captured(1));
                const auto part =
                    s.captured(2).isEmpty() ? std::optional<qint64>(0) : parseNumber(s.captured(2));
                // The short form is "document" or "document/part", with the part in decimal or 0x
                // and defaulting to 0. Its bounds keep the largest address at 524287×4096+4095 =
                // 0x7FFFFFFF.
                if (!doc || *doc > 524287 || !part || *part > 4095)
                    fail(line, QStringLiteral("renvoi « %1 » hors des bornes").arg(value));
                r.doc = static_cast<int>(*doc);
                r.part = static_cast<int>(*part);
            } else {
                fail(line,
                     QStringLiteral("renvoi « %1 » : écrire « ctx:document/partie »").arg(value));
            }
            m_topic.refs << r;
            // Both forms are stored canonically: "ctx:3/0x5" becomes "ctx:0x00003005".
            return QStringLiteral("ctx:") + contextString(r.doc, r.part);
        }
        // Any other scheme, or a relative link, fails. fail never returns, so no value follows.
        fail(line,
             QStringLiteral("lien « %1 » : seuls « qz: » et « ctx: » sont permis").arg(value));
    }

    // The fault position is given the tag's line before parseMediaPath reads the value. The stored
    // value is rebuilt from the parsed disc and path.
    QString image(const QString& value, int line) {
        SourcePos p = m_pos;
        p.line = line;
        TopicRef r;
        r.kind = TopicRef::Kind::Image;
        r.image = parseMediaPath(value, p);
        r.line = line;
        m_topic.refs << r;
        return QStringLiteral("media:%1/%2").arg(r.image.disc).arg(r.image.path);
    }

    TopicSource& m_topic;
    int m_docId;
    int m_kind;
    SourcePos m_pos;
    struct AnchorAt {
        int part;
        // Position in the stored body, just after the anchor's tag, and the source line of that
        // tag.
        int position; // in the stored body, just after the anchor's tag
        int line;
    };
    QList<AnchorAt> m_anchorsAt;
    // -1 means no anchor is waiting to be placed.
    int m_pendingAnchor = -1;
};

} // namespace

void compileTopic(TopicSource& topic, int docId, int kind, const SourcePos& pos) {
    TopicCompiler(topic, docId, kind, pos).run();
}

} // namespace mkbase
