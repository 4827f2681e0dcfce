#pragma once
// The plain text of a topic's HTML, as the viewer shows it. Anchor offsets and search
// hits of the content base count UTF-16 code units in this text, so the base writer
// and the text engine both derive it through this one function.
#include <QString>
#include <QStringView>
#include <iterator>
#include <type_traits>
#include <utility>

namespace outside {

namespace htmltext_detail {
// Named entity's character, 0 when not one.
char16_t namedEntity(const QString& name);
// Calls f(args...): false when f returns false (the walk stops there), else true. Inlined
// with f: a reader calls it for every character of thousands of texts.
template <typename F, typename... Args>
__attribute__((always_inline)) inline bool goesOn(F& f, Args&&... args) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, Args...>>) {
        f(std::forward<Args>(args)...);
        return true;
    } else {
        return f(std::forward<Args>(args)...);
    }
}
// p, div, h1..h6, li, tr, table, ul, ol, blockquote, pre, hr, br: name in lower case.
bool isBlockTag(QStringView name);
} // namespace htmltext_detail

// Tags dropped (script and style with their content), entities decoded (named ones
// of HTML 4 Latin-1 and &#N; / &#xH;), runs of blanks collapsed to one space, a block
// element (p, div, h1..h6, li, tr, table, ul, ol, blockquote, pre, hr) or <br> ends
// the line with "\n"; a non-breaking space reads as a space; no blank at the start or
// the end of a line.
QString plainTextOfHtml(const QString& html);

// What plainTextOfHtml(html) is made from, as it comes, for a reader that wants the
// words of a topic and not its text (the phrases counted in the texts): text(c) for
// each character of the text, blanks as they stand and entities decoded; lineEnd(always)
// where an element ends the line (always: <br>, else a block that ends it only after
// some text). Either may return false: the walk stops there.
template <typename Text, typename LineEnd>
void walkHtmlText(const QString& html, Text&& text, LineEnd&& lineEnd) {
    const QStringView all(html);
    const qsizetype n = all.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = all[i];
        if (c == QLatin1Char('<')) {
            if (i + 3 < n && all[i + 1] == u'!' && all[i + 2] == u'-' && all[i + 3] == u'-') {
                const qsizetype end = all.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const qsizetype end = all.indexOf(QLatin1Char('>'), i + 1);
            if (end < 0)
                break;
            QStringView tag = all.sliced(i + 1, end - i - 1).trimmed();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            if (closing)
                tag = tag.sliced(1);
            qsizetype nameEnd = 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber())
                ++nameEnd;
            // A name of ASCII letters, lowered here; any other through QString's rules.
            char16_t lowered[12];
            QString other;
            QStringView name;
            bool ascii = nameEnd <= qsizetype(std::size(lowered));
            for (qsizetype k = 0; ascii && k < nameEnd; ++k) {
                const char16_t u = tag[k].unicode();
                ascii = u < 0x80;
                lowered[k] = u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
            }
            if (ascii) {
                name = QStringView(lowered, nameEnd);
            } else {
                other = tag.first(nameEnd).toString().toLower();
                name = other;
            }
            i = end + 1;
            static const QStringView script(u"script"), style(u"style");
            if (!closing && (name == script || name == style)) {
                const qsizetype close = html.indexOf(QString(QStringLiteral("</")).append(name), i,
                                                     Qt::CaseInsensitive);
                const qsizetype closeEnd = close < 0 ? -1 : html.indexOf(QLatin1Char('>'), close);
                i = closeEnd < 0 ? n : closeEnd + 1;
                continue;
            }
            if (name.size() == 2 && name[0] == u'b' && name[1] == u'r') {
                if (!htmltext_detail::goesOn(lineEnd, true))
                    return;
            } else if (htmltext_detail::isBlockTag(name)) {
                if (!htmltext_detail::goesOn(lineEnd, false))
                    return;
            }
            continue;
        }
        if (c == QLatin1Char('&')) {
            // An entity is at most ten characters long: the ';' is looked for no further,
            // so a text of lone '&' costs one pass, not one pass per '&'.
            qsizetype semi = -1;
            for (qsizetype k = i + 1; k < n && k - i <= 10; ++k)
                if (all[k] == QLatin1Char(';')) {
                    semi = k;
                    break;
                }
            if (semi > i + 1) {
                const QString ent = html.mid(i + 1, semi - i - 1);
                bool ok = false;
                uint code = 0;
                if (ent.startsWith(QLatin1String("#x")) || ent.startsWith(QLatin1String("#X"))) {
                    code = ent.mid(2).toUInt(&ok, 16);
                } else if (ent.startsWith(QLatin1Char('#'))) {
                    code = ent.mid(1).toUInt(&ok, 10);
                } else if (const char16_t named = htmltext_detail::namedEntity(ent)) {
                    code = named;
                    ok = true;
                }
                if (ok && code > 0 && code <= 0x10FFFF) {
                    if (code > 0xFFFF) {
                        const char32_t cp = code;
                        for (QChar part : QString::fromUcs4(&cp, 1))
                            if (!htmltext_detail::goesOn(text, part))
                                return;
                    } else if (!htmltext_detail::goesOn(text, QChar(static_cast<char16_t>(code)))) {
                        return;
                    }
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (!htmltext_detail::goesOn(text, c))
            return;
        ++i;
    }
}
// The usual heading of a topic: its document's title as a first-level heading. The base
// stores such a heading as '' (the title is in the document's row): the writer and the
// reader make it through this one function.
QString titleHeading(const QString& title);

} // namespace outside
