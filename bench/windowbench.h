#pragma once
// What the main window's benchmarks share: messages answered at once (one would wait for
// a click), and the window opened on a base and closed again as the program does.
#include "core/globals.h"
#include "core/library.h"
#include "host/error.h"
#include "host/form.h"
#include "host/services.h"
#include "mainwindow/frmmain.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"
#include "outside/library/sqlite.h"

#include <QCoreApplication>
#include <QVector>
#include <functional>
#include <memory>

namespace benchutil {

// Every message box or modal window answered with its first button, for its lifetime.
class MessagesAnswered {
public:
    MessagesAnswered() = default;
    MessagesAnswered(const MessagesAnswered&) = delete;
    MessagesAnswered& operator=(const MessagesAnswered&) = delete;

private:
    host::ScriptedModalRunner m_answer{[](QWidget*) { return 1; }};
    host::ServiceOverride<host::ModalRunner> m_use{m_answer};
};

// The content base of folder dir and its history, as the start routine makes them.
inline void openBase(const QString& dir) {
    g_ContentBase = std::make_shared<outside::ContentBase>(dir);
    g_History = ContentBaseHistory(g_ContentBase);
}

// The least a base needs for the main window to start on it: a home page with a text to
// show, and the world map every base has (document 8).
inline void addHomeAndWorldMap(outside::BaseWriter& w) {
    w.addDocument(outside::DocumentRecord::of(0, 0, QStringLiteral("Accueil")));
    w.addTopic(0, outside::TopicKind::Text, QString(), QStringLiteral("<p>Accueil</p>"));
    w.addMedia({0, 1, 1, 0, {}, {}, {}});
    w.addDocument(outside::DocumentRecord::of(8, 3, QStringLiteral("Les pays du monde")));
    w.setRootDocument(3, 8);
}

// The main window over the base of dir, initialised and shown as the start routine leaves it.
inline frmMain* openMainWindow(const QString& dir) {
    openBase(dir);
    auto* main = new frmMain;
    main->DoInitialize();
    main->show();
    QCoreApplication::processEvents();
    return main;
}

// The window's close: its shutdown releases the history and the base.
inline void closeMainWindow(frmMain* main) {
    main->unload(host::UnloadMode::Code);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Entry k of list document number hub (0 for the first of the call), chosen among the base's
// articles (types 17, 18, 20) and pictures (type 11), in id order.
using ListEntryOf = std::function<qint32(int hub, qint32 k, const QVector<qint32>& articles,
                                         const QVector<qint32>& pictures)>;

// Adds list documents (type 47) of `entries` links each to the base file dbPath, once: a base
// that holds the first of them already is left as it is.
inline void ensureListDocuments(const QString& dbPath, const QVector<qint32>& hubs, qint32 entries,
                                const ListEntryOf& entryOf) {
    outside::sql::Database db;
    db.open(dbPath, false, [](int code, const QString& m) { throw host::Error(code, m); });
    {
        auto st = db.prepare("SELECT 1 FROM document WHERE id = ?1");
        st.bind(1, hubs.value(0));
        if (st.step())
            return;
    }
    auto idsOf = [&](const char* sql) {
        QVector<qint32> ids;
        auto st = db.prepare(sql);
        while (st.step())
            ids.append(static_cast<qint32>(st.int64(0)));
        return ids;
    };
    const QVector<qint32> articles =
        idsOf("SELECT id FROM document WHERE type IN (17, 18, 20) ORDER BY id");
    const QVector<qint32> pictures = idsOf("SELECT id FROM document WHERE type = 11 ORDER BY id");
    if (articles.isEmpty() || pictures.isEmpty())
        throw host::Error(1, QStringLiteral("la base synthétique n'a ni articles ni images"));
    db.execScript("BEGIN");
    auto link = db.prepare("INSERT INTO link(from_id, pos, to_id) VALUES (?1, ?2, ?3)");
    for (int h = 0; h < hubs.size(); ++h) {
        db.prepare("INSERT INTO document(id, type, title, sort_key) VALUES (?1, 47, 'Liste', "
                   "'liste')")
            .bind(1, hubs[h])
            .exec();
        for (qint32 k = 0; k < entries; ++k)
            link.bind(1, hubs[h]).bind(2, k).bind(3, entryOf(h, k, articles, pictures)).exec();
    }
    db.execScript("COMMIT");
}

// The number of articles (types 17, 18 and 20) in the base file dbPath.
inline qint32 articleCount(const QString& dbPath) {
    outside::sql::Database db;
    db.open(dbPath, true, [](int code, const QString& m) { throw host::Error(code, m); });
    auto st = db.prepare("SELECT count(*) FROM document WHERE type IN (17, 18, 20)");
    return st.step() ? static_cast<qint32>(st.int64(0)) : 0;
}

} // namespace benchutil
