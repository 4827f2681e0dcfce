#pragma once
// The help file: one SQLite file (it keeps the name tlm9.chm beside the program) that holds
// the help pages and what they show.
//
//     topic(name TEXT PRIMARY KEY, ctx INTEGER, html TEXT)   one page each; ctx is the
//                                                            numeric context id, or NULL
//     resource(name TEXT PRIMARY KEY, data BLOB)             pictures and style sheets
//
// The contents page is the topic "index". Pages name other pages and resources by their
// names only: nothing in a help file refers to anything outside it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace outside {

namespace sql {
class Database;
}

// The contents page of every help file.
inline const QString kHelpContentsTopic = QStringLiteral("index");

struct HelpTopic {
    QString name;
    std::optional<qint32> ctx;
    QString html;
};

// Reads a help file. Raises 108 when the file is missing ("(108) Fichier d'aide
// introuvable") or is not a help file ("(108) Fichier d'aide illisible : " + path).
class HelpFile {
public:
    explicit HelpFile(const QString& path);
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    const QString& path() const { return m_path; }

    // The topic of that name; a link may also write it with ".htm" or ".html" after it.
    std::optional<HelpTopic> topic(const QString& name) const;
    // The topic whose context id is ctx.
    std::optional<HelpTopic> topicByContext(qint32 ctx) const;
    // The bytes of a resource (picture, style sheet).
    std::optional<QByteArray> resource(const QString& name) const;

    // A link target written in a page as a topic name ("x", "x.htm", "x.html"): the
    // topic's own name, or "" when the file has no such topic.
    QString resolveTopicName(const QString& link) const;

private:
    std::optional<HelpTopic> exactTopic(const QString& name) const;

    QString m_path;
    std::unique_ptr<sql::Database> m_db;
};

// Writes a new help file: into path + ".part", renamed over path by commit(), so that a
// failed build never leaves half a file where the program looks. Raises 108 on a failure
// to write and 103 for a duplicate name or context id.
class HelpFileWriter {
public:
    explicit HelpFileWriter(const QString& path);
    ~HelpFileWriter();
    HelpFileWriter(const HelpFileWriter&) = delete;
    HelpFileWriter& operator=(const HelpFileWriter&) = delete;

    void addTopic(const QString& name, std::optional<qint32> ctx, const QString& html);
    void addResource(const QString& name, const QByteArray& data);
    void commit();

private:
    QString m_path, m_partPath;
    std::unique_ptr<sql::Database> m_db;
    bool m_done = false;
};

} // namespace outside
