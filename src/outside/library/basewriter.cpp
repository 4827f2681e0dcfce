#include "outside/library/basewriter.h"

#include "host/error.h"
#include "outside/library/htmltext.h"
#include "outside/library/packedtext.h"
#include "outside/library/rankdata.h"
#include "outside/library/relpath.h"
#include "outside/library/textfold.h"
#include "schema_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

#include <sqlite3.h>

namespace outside {

namespace {

[[noreturn]] void writeFailure(int code, const QString& message) {
    throw host::Error(host::makeErrorNumber(104),
                      QStringLiteral("(104) Écriture de la base de contenu impossible (%1) : %2")
                          .arg(code)
                          .arg(message));
}

// The plain text of a topic row being written: its own when stored, else the body's.
QString storedPlain(const sql::Statement& st, int bodyColumn, int plainColumn) {
    const bool own = !st.isNull(plainColumn);
    const auto text = unpackText(st.blob(own ? plainColumn : bodyColumn));
    // The writer packed these blobs itself a moment ago.
    Q_ASSERT(text);
    return own ? text.value_or(QString()) : plainTextOfHtml(text.value_or(QString()));
}

QString docLabel(qint32 id) {
    return QStringLiteral("document %1").arg(id);
}

} // namespace

QChar BaseWriter::groupOfType(int type) {
    if (type >= 17 && type <= 20)
        return QLatin1Char('E');
    if (type >= 3 && type <= 16)
        return QLatin1Char('M');
    if (type == 1 || (type >= 21 && type <= 23))
        return QLatin1Char('P');
    if (type == 0 || (type >= 33 && type <= 50))
        return QLatin1Char('D');
    // Keywords (30) are found through the keyword index, not the full text: a keyword in a
    // search's list would open its own list in place of the search's as soon as the list
    // opens its first entry.
    if (type == 27 || type == 28)
        return QLatin1Char('T');
    if (type == 25)
        return QLatin1Char('V');
    if (type == 29)
        return QLatin1Char('C');
    if (type == 24)
        return QLatin1Char('S');
    return QLatin1Char('X');
}

BaseWriter::BaseWriter(const QString& path) : m_path(path), m_partPath(path + ".part") {
    if (!sql::hasFts5())
        writeFailure(0, QStringLiteral("SQLite sans recherche plein texte (FTS5)"));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        writeFailure(0, QStringLiteral("dossier impossible à créer : ") + info.absolutePath());
    QFile::remove(m_partPath);
    m_db.open(m_partPath, false,
              [](int code, const QString& message) { writeFailure(code, message); });
    m_db.execScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                    "PRAGMA foreign_keys = OFF; PRAGMA cache_size = -65536;");
    m_db.execScript(kSchemaSql);
    m_db.execScript("BEGIN");
    setMeta(QStringLiteral("format"), QStringLiteral("talmora-content/2"));
}

BaseWriter::~BaseWriter() {
    if (!m_finished) {
        m_db.close();
        QFile::remove(m_partPath);
    }
}

void BaseWriter::invalid(const QString& what) const {
    throw host::Error(host::makeErrorNumber(103), QStringLiteral("(103) ") + what);
}

void BaseWriter::ensureOpen() const {
    if (m_finished)
        invalid(QStringLiteral("La base de contenu est déjà terminée."));
}

QString BaseWriter::checkedRelativePath(const QString& path, const QString& what) {
    if (path.isEmpty())
        return path;
    const auto p = confinedRelativePath(path);
    if (!p)
        throw host::Error(
            host::makeErrorNumber(103),
            QStringLiteral("(103) %1 : le chemin « %2 » sort de son dossier.").arg(what, path));
    return *p;
}

void BaseWriter::setMeta(const QString& key, const QString& value) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)");
    st.bind(1, key).bind(2, value.isNull() ? QStringLiteral("") : value).exec();
}

void BaseWriter::addDisc(int number, const QString& label, const QString& subdir) {
    ensureOpen();
    if (number < 1 || number > 6)
        invalid(QStringLiteral("Numéro de disque hors de 1..6 : %1").arg(number));
    const QString dir = checkedRelativePath(subdir, QStringLiteral("disque %1").arg(number));
    auto st = m_db.prepare("INSERT INTO disc(number, label, subdir) VALUES (?1, ?2, ?3)");
    st.bind(1, number).bind(2, label).bind(3, dir).exec();
}

void BaseWriter::addDocument(const DocumentRecord& doc) {
    ensureOpen();
    if (doc.id < 0 || doc.id > 524287)
        invalid(docLabel(doc.id) + QStringLiteral(" : numéro hors de 0..524287"));
    if (doc.type < 0 || doc.type > 53)
        invalid(docLabel(doc.id) + QStringLiteral(" : type %1 hors de 0..53").arg(doc.type));
    if (doc.value0 < -32768 || doc.value0 > 32767)
        invalid(docLabel(doc.id) + QStringLiteral(" : valeur %1 hors de 16 bits").arg(doc.value0));
    if (doc.group.size() > 1)
        invalid(docLabel(doc.id) + QStringLiteral(" : groupe « %1 » invalide").arg(doc.group));
    const QString key = doc.sortKey.isEmpty()
                            ? sortKeyFor(doc.type, doc.title, doc.part0.value_or(QString()),
                                         doc.part1.value_or(QString()))
                            : foldText(doc.sortKey); // prefix search bisects folded keys
    static const char* sqlText =
        "INSERT INTO document(id, type, title, part0, part1, credit, word_count, value0, "
        "sort_key, grp) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    auto st = m_db.prepare(sqlText);
    st.bind(1, doc.id)
        .bind(2, doc.type)
        .bind(3, doc.title.isNull() ? QStringLiteral("") : doc.title)
        .bind(4, doc.part0)
        .bind(5, doc.part1)
        .bind(6, doc.credit.isNull() ? QStringLiteral("") : doc.credit)
        .bind(7, doc.wordCount)
        .bind(8, doc.value0)
        .bind(9, key)
        .bind(10, doc.group.isEmpty() ? QString() : doc.group.toUpper());
    try {
        st.exec();
    } catch (const host::Error& e) {
        if (sqlite3_errcode(m_db.handle()) == SQLITE_CONSTRAINT)
            invalid(docLabel(doc.id) + QStringLiteral(" : numéro déjà utilisé"));
        throw;
    }
}

void BaseWriter::addChild(qint32 parentId, qint32 childId, int pos, int rank) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextChildPos.value(parentId, 0);
    m_nextChildPos[parentId] = std::max(m_nextChildPos.value(parentId, 0), pos + 1);
    if (rank < 0)
        rank = m_nextParentRank.value(childId, 0);
    m_nextParentRank[childId] = std::max(m_nextParentRank.value(childId, 0), rank + 1);
    auto st =
        m_db.prepare("INSERT INTO child(parent_id, pos, child_id, rank) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, parentId).bind(2, pos).bind(3, childId).bind(4, rank);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(parentId) +
                QStringLiteral(" : enfant en position %1 déjà présent").arg(pos));
    }
}

void BaseWriter::addLink(qint32 fromId, qint32 toId, int context, const QString& category,
                         int pos) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextLinkPos.value(fromId, 0);
    m_nextLinkPos[fromId] = std::max(m_nextLinkPos.value(fromId, 0), pos + 1);
    auto st = m_db.prepare(
        "INSERT INTO link(from_id, pos, to_id, context, category) VALUES (?1, ?2, ?3, ?4, ?5)");
    st.bind(1, fromId)
        .bind(2, pos)
        .bind(3, toId)
        .bind(4, context)
        .bind(5, category.isEmpty() ? QString() : category);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(fromId) + QStringLiteral(" : lien en position %1 déjà présent").arg(pos));
    }
}

qint64 BaseWriter::addMedia(const MediaRecord& media) {
    ensureOpen();
    const QString what = docLabel(media.docId) + QStringLiteral(", rôle %1").arg(media.role);
    if (media.role < 1 || media.role > 9)
        invalid(what + QStringLiteral(" : rôle hors de 1..9"));
    if (media.disc < 0 || media.disc > 6)
        invalid(what + QStringLiteral(" : disque hors de 0..6"));
    const QString file = checkedRelativePath(media.file, what);
    const QString picture = checkedRelativePath(media.picture, what);
    auto st = m_db.prepare("INSERT INTO media(doc_id, role, kind, disc, file, picture, list_of) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    st.bind(1, media.docId)
        .bind(2, media.role)
        .bind(3, media.kind)
        .bind(4, media.disc)
        .bind(5, file.isEmpty() ? QString() : file)
        .bind(6, picture.isEmpty() ? QString() : picture)
        .bind(7, media.listOf);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(what + QStringLiteral(" : média déjà présent"));
    }
    return m_db.lastInsertId();
}

void BaseWriter::addHotspot(qint64 mediaId, const HotspotRecord& h, int pos) {
    ensureOpen();
    if (pos < 0)
        pos = m_nextHotspotPos.value(mediaId, 0);
    m_nextHotspotPos[mediaId] = std::max(m_nextHotspotPos.value(mediaId, 0), pos + 1);
    auto st = m_db.prepare(
        "INSERT INTO hotspot(media_id, pos, doc_id, local_id, anchor, context, title, l, t, r, b) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    st.bind(1, mediaId)
        .bind(2, pos)
        .bind(3, h.docId)
        .bind(4, h.localId)
        .bind(5, h.anchor)
        .bind(6, h.context)
        .bind(7, h.title.isEmpty() ? QString() : h.title);
    if (h.rect) {
        st.bind(8, h.rect->left())
            .bind(9, h.rect->top())
            .bind(10, h.rect->right())
            .bind(11, h.rect->bottom());
    }
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(
            QStringLiteral("média %1 : zone en position %2 déjà présente").arg(mediaId).arg(pos));
    }
}

void BaseWriter::addTopic(qint32 docId, TopicKind kind, const QString& heading, const QString& body,
                          const QString& plain) {
    ensureOpen();
    auto st = m_db.prepare(
        "INSERT INTO topic(doc_id, kind, heading, body, plain) VALUES (?1, ?2, ?3, ?4, ?5)");
    st.bind(1, docId).bind(2, static_cast<int>(kind));
    if (heading.isEmpty())
        st.bindNull(3);
    else
        st.bindBlob(3, packText(heading));
    st.bindBlob(4, packText(body));
    // The plain text is stored only when it is not the body's own.
    if (plain.isNull() || plain == plainTextOfHtml(body))
        st.bindNull(5);
    else
        st.bindBlob(5, packText(plain));
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(docId) +
                QStringLiteral(" : texte de sorte %1 déjà présent").arg(static_cast<int>(kind)));
    }
}

void BaseWriter::addAnchor(qint32 docId, int part, int offset) {
    ensureOpen();
    if (part < 0 || part > 4095)
        invalid(docLabel(docId) + QStringLiteral(" : ancre %1 hors de 0..4095").arg(part));
    if (offset < 0)
        invalid(docLabel(docId) + QStringLiteral(" : ancre %1 à une position négative").arg(part));
    auto st = m_db.prepare("INSERT INTO anchor(doc_id, part, offset) VALUES (?1, ?2, ?3)");
    st.bind(1, docId).bind(2, part).bind(3, offset);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(docId) + QStringLiteral(" : ancre 0x%1 déjà présente").arg(part, 0, 16));
    }
}

void BaseWriter::addKeyword(qint32 keywordId) {
    ensureOpen();
    auto st = m_db.prepare("SELECT title FROM document WHERE id = ?1");
    st.bind(1, keywordId);
    if (!st.step())
        invalid(docLabel(keywordId) + QStringLiteral(" : mot clé sans document"));
    const QString title = st.text(0);
    st.reset();
    addKeywordForm(keywordId, title, 1);
}

void BaseWriter::addKeywordForm(qint32 keywordId, const QString& form, int matchKind) {
    ensureOpen();
    const QString norm = foldKeyword(form);
    if (norm.isEmpty())
        invalid(docLabel(keywordId) + QStringLiteral(" : forme de mot clé vide"));
    auto st = m_db.prepare("INSERT OR IGNORE INTO keyword_form(norm, keyword_id, match_kind) "
                           "VALUES (?1, ?2, ?3)");
    st.bind(1, norm).bind(2, keywordId).bind(3, matchKind).exec();
}

void BaseWriter::setRootDocument(int kind, qint32 docId) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO root_document(kind, doc_id) VALUES (?1, ?2)");
    st.bind(1, kind).bind(2, docId).exec();
}

void BaseWriter::setKindTree(int kind, qint32 rootId) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR REPLACE INTO kind_tree(kind, root_id) VALUES (?1, ?2)");
    st.bind(1, kind).bind(2, rootId).exec();
}

void BaseWriter::addChronoEvent(const ChronoRecord& e) {
    ensureOpen();
    if (e.month && (*e.month < 1 || *e.month > 12))
        invalid(docLabel(e.docId) + QStringLiteral(" : mois %1 invalide").arg(*e.month));
    if (e.day && (*e.day < 1 || *e.day > 31))
        invalid(docLabel(e.docId) + QStringLiteral(" : jour %1 invalide").arg(*e.day));
    auto st = m_db.prepare(
        "INSERT INTO chrono_event(doc_id, year, month, day, seq) VALUES (?1, ?2, ?3, ?4, ?5)");
    st.bind(1, e.docId)
        .bind(2, e.year)
        .bind(3, e.month ? std::optional<qint64>(*e.month) : std::nullopt)
        .bind(4, e.day ? std::optional<qint64>(*e.day) : std::nullopt)
        .bind(5, e.seq);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(docLabel(e.docId) + QStringLiteral(" : évènement déjà présent"));
    }
}

void BaseWriter::addToponym(const QString& name, qint32 docId, int context) {
    ensureOpen();
    auto st = m_db.prepare(
        "INSERT INTO toponym(name, sort_key, doc_id, context) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, name).bind(2, foldText(name)).bind(3, docId).bind(4, context).exec();
}

void BaseWriter::addCriterion(int idx, const QString& name, const QString& criterionClass) {
    ensureOpen();
    auto st = m_db.prepare("INSERT INTO la_criterion(idx, name, class) VALUES (?1, ?2, ?3)");
    st.bind(1, idx).bind(2, name).bind(3, criterionClass);
    try {
        st.exec();
    } catch (const host::Error&) {
        invalid(QStringLiteral("critère %1 « %2 » invalide ou déjà présent").arg(idx).arg(name));
    }
}

void BaseWriter::addWork(qint32 docId, int criterionIdx) {
    ensureOpen();
    auto st = m_db.prepare("INSERT OR IGNORE INTO la_work(doc_id, idx) VALUES (?1, ?2)");
    st.bind(1, docId).bind(2, criterionIdx).exec();
}

void BaseWriter::finish() {
    ensureOpen();

    // Dangling references first: a base that points at nothing is refused whole.
    {
        static const char* checks[][2] = {
            {"SELECT 'lien', from_id, to_id FROM link WHERE to_id NOT IN (SELECT id FROM document) "
             "OR from_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'enfant', parent_id, child_id FROM child WHERE child_id NOT IN "
             "(SELECT id FROM document) OR parent_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'média', doc_id, doc_id FROM media WHERE doc_id NOT IN "
             "(SELECT id FROM document) OR (list_of IS NOT NULL AND list_of NOT IN "
             "(SELECT id FROM media)) LIMIT 1",
             ""},
            {"SELECT 'zone', m.doc_id, h.doc_id FROM hotspot h LEFT JOIN media m ON m.id = "
             "h.media_id WHERE m.id IS NULL OR h.doc_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'texte', doc_id, doc_id FROM topic WHERE doc_id NOT IN "
             "(SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'mot clé', keyword_id, keyword_id FROM keyword_form WHERE keyword_id NOT IN "
             "(SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'document fixe', kind, doc_id FROM root_document WHERE doc_id NOT IN "
             "(SELECT id FROM document) UNION ALL SELECT 'arbre', kind, root_id FROM kind_tree "
             "WHERE root_id NOT IN (SELECT id FROM document) LIMIT 1",
             ""},
            {"SELECT 'chronologie', doc_id, doc_id FROM chrono_event WHERE doc_id NOT IN "
             "(SELECT id FROM document) UNION ALL SELECT 'toponyme', id, doc_id FROM toponym "
             "WHERE doc_id NOT IN (SELECT id FROM document) UNION ALL SELECT 'œuvre', idx, doc_id "
             "FROM la_work WHERE doc_id NOT IN (SELECT id FROM document) OR idx NOT IN "
             "(SELECT idx FROM la_criterion) LIMIT 1",
             ""},
        };
        for (const auto& check : checks) {
            auto st = m_db.prepare(check[0]);
            if (st.step())
                invalid(QStringLiteral("Référence absente (%1) : %2 -> %3")
                            .arg(st.text(0))
                            .arg(st.int64(1))
                            .arg(st.int64(2)));
        }
    }

    // Word counts of the documents that were given none.
    {
        auto read = m_db.prepare("SELECT t.doc_id, t.body, t.plain FROM topic t JOIN document d "
                                 "ON d.id = t.doc_id WHERE t.kind = 0 AND d.word_count = 0");
        QVector<QPair<qint32, int>> counts;
        while (read.step())
            counts.append({static_cast<qint32>(read.int64(0)),
                           static_cast<int>(splitWords(storedPlain(read, 1, 2)).size())});
        auto write = m_db.prepare("UPDATE document SET word_count = ?2 WHERE id = ?1");
        for (const auto& [id, n] : counts) {
            write.bind(1, id).bind(2, n);
            write.exec();
        }
    }

    // Full text and vocabulary in one pass over the documents, in id order.
    {
        struct Vocab {
            qint64 freq = 0;
            QHash<QString, int> surfaces;
        };
        QHash<QString, Vocab> vocabulary;
        auto addWords = [&](const QString& text, QString& foldedOut) {
            const auto words = splitWords(text);
            for (const auto& w : words) {
                if (!foldedOut.isEmpty())
                    foldedOut += QLatin1Char(' ');
                foldedOut += w.folded;
                if (w.elision || w.folded.size() < 2 || w.folded[0].isDigit())
                    continue;
                Vocab& v = vocabulary[w.folded];
                ++v.freq;
                if (v.surfaces.size() < 8)
                    ++v.surfaces[text.mid(w.start, w.length).toLower()];
            }
        };
        auto docs = m_db.prepare("SELECT id, type, title, grp FROM document ORDER BY id");
        auto topics = m_db.prepare("SELECT doc_id, body, plain FROM topic ORDER BY doc_id, kind");
        auto insert =
            m_db.prepare("INSERT INTO text_fts(rowid, title, body, grp) VALUES (?1, ?2, ?3, ?4)");
        bool topicRow = topics.step();
        while (docs.step()) {
            const qint32 id = static_cast<qint32>(docs.int64(0));
            const int type = docs.integer(1);
            QString group = docs.text(3);
            if (group.isEmpty())
                group = groupOfType(type);
            QString title;
            addWords(docs.text(2), title);
            QString body;
            while (topicRow && topics.int64(0) < id)
                topicRow = topics.step();
            while (topicRow && topics.int64(0) == id) {
                addWords(storedPlain(topics, 1, 2), body);
                topicRow = topics.step();
            }
            insert.bind(1, id).bind(2, title).bind(3, body).bind(4, group.toLower());
            insert.exec();
        }
        auto voc = m_db.prepare(
            "INSERT INTO vocabulary(norm, surface, phon, freq) VALUES (?1, ?2, ?3, ?4)");
        for (auto it = vocabulary.cbegin(); it != vocabulary.cend(); ++it) {
            QString best;
            int bestCount = -1;
            for (auto s = it->surfaces.cbegin(); s != it->surfaces.cend(); ++s)
                if (s.value() > bestCount || (s.value() == bestCount && s.key() < best)) {
                    best = s.key();
                    bestCount = s.value();
                }
            voc.bind(1, it.key()).bind(2, best).bind(3, phoneticKey(best)).bind(4, it->freq);
            voc.exec();
        }
    }

    // Partial keyword matches search the keywords' folded titles, elisions cut.
    {
        auto read = m_db.prepare("SELECT id, title FROM document WHERE id IN "
                                 "(SELECT keyword_id FROM keyword_form) ORDER BY id");
        auto insert = m_db.prepare("INSERT INTO keyword_fts(norm, keyword_id) VALUES (?1, ?2)");
        QVector<QPair<qint32, QString>> rows;
        while (read.step())
            rows.append({static_cast<qint32>(read.int64(0)), foldKeyword(read.text(1))});
        for (const auto& [id, norm] : rows) {
            insert.bind(1, norm).bind(2, id);
            insert.exec();
        }
    }

    writeRankData(m_db);
    m_db.execScript("INSERT INTO text_fts(text_fts) VALUES ('optimize');"
                    "INSERT INTO keyword_fts(keyword_fts) VALUES ('optimize');"
                    "ANALYZE; COMMIT;");
    m_db.execScript("PRAGMA journal_mode = DELETE; VACUUM;");
    m_db.close();
    // rename(2) replaces an older base in one step: readers see the old file or the new one.
    if (std::rename(QFile::encodeName(m_partPath).constData(),
                    QFile::encodeName(m_path).constData()) != 0)
        writeFailure(0, QStringLiteral("impossible de placer ") + m_path);
    m_finished = true;
}

} // namespace outside
