/*
 * Builds a help file from a folder of pages and resources. compileHelp sorts the folder's files by
 * suffix, reads each page, requires it to be UTF-8, checks its tags and addresses with checkPage,
 * and reads its context number from a meta tag. Faults are gathered as "file:line : message"
 * strings in the Result, so one run reports them all. Only when none was gathered are the pages
 * and resources written through HelpFileWriter and committed. A host::Error from writing adds one
 * more fault. LineIndex turns match offsets into line numbers for the messages.
 */
#include "helpcompiler.h"

#include "host/error.h"
#include "outside/help/helpfile.h"
#include "outside/library/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace mkhelp {

namespace {

// Suffixes are compared in lower case, so "INDEX.HTM" counts as a page.
const QStringList kPageSuffixes = {QStringLiteral("htm"), QStringLiteral("html")};
const QStringList kResourceSuffixes = {QStringLiteral("css"), QStringLiteral("png"),
                                       QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("gif"), QStringLiteral("svg")};

// The page a link names: "x", "x.htm" or "x.html" for the page x.
QString pageOfLink(const QString& path, const QStringList& pages) {
    // With the pages {"intro"}: "intro" and "intro.HTM" both give "intro", while "other.htm" gives
    // an empty string.
    if (pages.contains(path))
        return path;
    for (const QString& suffix : kPageSuffixes) {
        const QString dotted = QLatin1Char('.') + suffix;
        if (path.endsWith(dotted, Qt::CaseInsensitive) &&
            pages.contains(path.chopped(dotted.size())))
            return path.chopped(dotted.size());
    }
    return QString();
}

// Line numbers (from 1) of offsets in a page, for the fault messages.
class LineIndex {
public:
    explicit LineIndex(const QString& text) {
        // Records the offset of each line feed.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\n'))
                m_breaks.append(i);
    }
    qsizetype lineOf(qsizetype offset) const {
        return std::lower_bound(m_breaks.cbegin(), m_breaks.cend(), offset) - m_breaks.cbegin() + 1;
    }

private:
    QList<qsizetype> m_breaks;
};

// The first line of bytes that is not UTF-8, or 0 when every line is. A line feed is
// never part of a UTF-8 sequence, so each line can be decoded on its own.
qsizetype firstNonUtf8Line(const QByteArray& bytes) {
    qsizetype line = 1;
    // The loop also runs once when start equals the size. An empty or final segment then decodes
    // without error, and empty input returns 0.
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // A fresh decoder for each line keeps one line's state from reaching the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(start, end - start));
        if (decoder.hasError())
            return line;
        start = end + 1;
    }
    return 0;
}

// Returns nullopt both when there is no meta tag and when the number is bad; error tells the two
// apart. at is set only on a match. The name must come before the content. For example, content="
// 12 " gives 12, while "0" or "abc" gives an error.
std::optional<qint32> contextOf(const QString& html, QString& error, qsizetype& at) {
    static const QRegularExpression meta(
        QStringLiteral(
            "<meta\\s+name\\s*=\\s*[\"']context[\"']\\s+content\\s*=\\s*[\"']([^\"']*)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = meta.match(html);
    if (!m.hasMatch())
        return std::nullopt;
    at = m.capturedStart(1);
    bool ok = false;
    const qint32 ctx = m.captured(1).trimmed().toInt(&ok);
    if (!ok || ctx <= 0) {
        error = QStringLiteral("numéro de contexte invalide « %1 »").arg(m.captured(1));
        return std::nullopt;
    }
    return ctx;
}

} // namespace

// Runs three independent scans and reports each fault at the line of the offending name.
QStringList checkPage(const QString& fileName, const QString& html, const QStringList& pages,
                      const QStringList& resources) {
    QStringList errors;
    const LineIndex lines(html);
    auto fault = [&](qsizetype at, const QString& what) {
        errors
            << QStringLiteral("%1:%2 : %3").arg(fileName, QString::number(lines.lineOf(at)), what);
    };

    static const QRegularExpression forbiddenTag(
        QStringLiteral("<\\s*(script|iframe|frame|frameset|object|embed|applet|form|base)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = forbiddenTag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        fault(m.capturedStart(1), QStringLiteral("balise <%1> interdite dans une page d'aide")
                                      .arg(m.captured(1).toLower()));
    }

    static const QRegularExpression eventAttr(QStringLiteral("<[^>]*\\s(on[a-z]+)\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    for (auto it = eventAttr.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        fault(m.capturedStart(1),
              QStringLiteral("attribut %1 interdit").arg(m.captured(1).toLower()));
    }

    static const QRegularExpression address(
        QStringLiteral(
            "<\\s*([a-z]+)[^>]*?\\s(href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = address.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString tag = m.captured(1).toLower();
        const QString attr = m.captured(2).toLower();
        QString value = m.captured(3);
        if (value.isEmpty())
            value = m.captured(4);
        if (value.isEmpty())
            value = m.captured(5);
        value = value.trimmed();
        const QUrl url(value);
        const qsizetype at = m.capturedStart(2);
        if (value.isEmpty()) {
            fault(at, QStringLiteral("adresse vide dans <%1 %2>").arg(tag, attr));
            continue;
        }
        // Refuses an address with a scheme or host, or one that starts with "/" or holds ".." or a
        // backslash.
        if (!url.isRelative() || !url.host().isEmpty() || value.startsWith(QLatin1Char('/')) ||
            value.contains(QLatin1String("..")) || value.contains(QLatin1Char('\\'))) {
            fault(at, QStringLiteral("l'adresse « %1 » sort du fichier d'aide").arg(value));
            continue;
        }
        // QUrl's path drops the query and fragment. "page.htm#s" is checked as "page.htm", and a
        // link of "#s" alone has an empty path and passes.
        const QString path = url.path();
        if (tag == QLatin1String("a") && attr == QLatin1String("href")) {
            if (!path.isEmpty() && pageOfLink(path, pages).isEmpty())
                fault(at, QStringLiteral("lien vers une page absente « %1 »").arg(value));
        } else if (!resources.contains(path)) {
            fault(at, QStringLiteral("ressource absente « %1 »").arg(value));
        }
    }
    return errors;
}

Result compileHelp(const QString& srcDir, const QString& outPath) {
    Result r;
    const QDir dir(srcDir);
    if (!dir.exists()) {
        r.errors << QStringLiteral("%1 : dossier des pages d'aide introuvable").arg(srcDir);
        return r;
    }
    QStringList pageFiles, resourceFiles, pages, resources;
    // Only plain files are listed, sorted by name, so topics are written in name order.
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : entries) {
        const QString suffix = f.suffix().toLower();
        if (kPageSuffixes.contains(suffix)) {
            pageFiles << f.fileName();
            // completeBaseName keeps inner dots: "a.b.htm" gives "a.b".
            pages << f.completeBaseName();
        } else if (kResourceSuffixes.contains(suffix)) {
            resourceFiles << f.fileName();
            resources << f.fileName();
        } else {
            r.errors << f.fileName() +
                            QStringLiteral(" : fichier inattendu parmi les pages d'aide");
        }
    }
    if (!pages.contains(outside::kHelpContentsTopic))
        r.errors << QStringLiteral("%1 : la page de sommaire « %2.htm » manque")
                        .arg(srcDir, outside::kHelpContentsTopic);
    // Two pages share a name when, for example, both "x.htm" and "x.html" exist.
    if (QSet<QString>(pages.begin(), pages.end()).size() != pages.size())
        r.errors << QStringLiteral("%1 : deux pages portent le même nom").arg(srcDir);

    struct Page {
        QString name;
        std::optional<qint32> ctx;
        QString html;
    };
    QList<Page> compiled;
    QHash<qint32, QString> contexts;
    for (const QString& fileName : pageFiles) {
        QFile f(dir.filePath(fileName));
        if (!outside::openRegularFile(f)) {
            r.errors << fileName + QStringLiteral(" : lecture impossible");
            continue;
        }
        const QByteArray bytes = f.readAll();
        // A page in another encoding would show garbled text in the help window.
        if (const qsizetype bad = firstNonUtf8Line(bytes)) {
            r.errors << QStringLiteral("%1:%2 : la page n'est pas en UTF-8")
                            .arg(fileName, QString::number(bad));
            continue;
        }
        const QString html = QString::fromUtf8(bytes);
        // pages holds every page of the folder, so a link to a page read later still resolves.
        r.errors << checkPage(fileName, html, pages, resources);
        QString ctxError;
        qsizetype ctxAt = 0;
        const auto ctx = contextOf(html, ctxError, ctxAt);
        const QString where =
            fileName + QLatin1Char(':') + QString::number(LineIndex(html).lineOf(ctxAt));
        if (!ctxError.isEmpty())
            r.errors << where + QStringLiteral(" : ") + ctxError;
        if (ctx) {
            if (contexts.contains(*ctx))
                r.errors << QStringLiteral("%1 : numéro de contexte %2 déjà pris par %3")
                                .arg(where)
                                .arg(*ctx)
                                .arg(contexts.value(*ctx));
            // The insert replaces the earlier owner, so a third page with the same number is
            // reported against the second.
            contexts.insert(*ctx, fileName);
        }
        compiled << Page{QFileInfo(fileName).completeBaseName(), ctx, html};
    }
    // Any fault stops the build before anything is written.
    if (!r.errors.isEmpty())
        return r;

    // Resources are opened again here. A failure returns before commit.
    try {
        outside::HelpFileWriter w(outPath);
        for (const Page& p : compiled)
            w.addTopic(p.name, p.ctx, p.html);
        for (const QString& fileName : resourceFiles) {
            QFile f(dir.filePath(fileName));
            if (!outside::openRegularFile(f)) {
                r.errors << fileName + QStringLiteral(" : lecture impossible");
                return r;
            }
            w.addResource(fileName, f.readAll());
        }
        w.commit();
    } catch (const host::Error& e) {
        r.errors << outPath + QStringLiteral(" : ") + e.description();
        return r;
    }
    // Counts are set only after a successful commit.
    r.topics = int(compiled.size());
    r.resources = int(resourceFiles.size());
    return r;
}

} // namespace mkhelp
