/*
 * Keeps the run's history as a private vector of entries plus a current position, and after each
 * change to ids or contexts rebuilds a fresh ListData through publish so the inherited list view
 * reads them oldest first. Add, Back and Forward move the position, and Back and Forward rebuild
 * documents from the stored ids.
 */
#include "outside/library/history.h"

#include "outside/library/document.h"

namespace outside {

HistoryList::HistoryList(BasePtr base) : DocumentList(std::move(base), nullptr) {}

void HistoryList::publish() {
    auto data = std::make_shared<ListData>();
    data->entries.reserve(m_entries.size());
    for (const auto& e : m_entries)
        data->entries.append({e.id, e.context});
    setRoot(std::move(data));
}

void HistoryList::Add(const std::shared_ptr<Document>& doc, qint32 context) {
    if (!doc)
        return;
    if (m_position >= 0 && m_entries[m_position].id == doc->ID()) {
        m_entries[m_position].context = context;
    } else {
        // Drops the entries after the current one: with 5 entries at position 2, entries 0 to 2
        // stay, the new one lands at 3 and the position becomes 3.
        m_entries.resize(m_position + 1);
        m_entries.append({doc->ID(), context, std::nullopt});
        // Past 200 entries the oldest go, so the position ends at 199.
        if (m_entries.size() > kMaxEntries)
            m_entries.remove(0, m_entries.size() - kMaxEntries);
        m_position = static_cast<qint32>(m_entries.size()) - 1;
    }
    publish();
}

void HistoryList::SetContext(qint32 part) {
    if (m_position < 0)
        return;
    m_entries[m_position].context = part;
    publish();
}

// No publish here, because the list view never carries the movie state.
void HistoryList::SetMovieState(qint32 value) {
    if (m_position >= 0)
        m_entries[m_position].movieState = value;
}

std::shared_ptr<Document> HistoryList::documentAt(qint32 index) {
    const Entry& e = m_entries[index];
    auto doc = std::make_shared<Document>(m_base, m_base->row(e.id), e.context);
    // For types 0 and 33, a stored movie state replaces the entry's context.
    if ((doc->Type() == 0 || doc->Type() == 33) && e.movieState)
        doc->SetContext(*e.movieState);
    return doc;
}

bool HistoryList::Back(std::shared_ptr<Document>& doc) {
    if (!CanGoBack()) {
        doc.reset();
        return false;
    }
    doc = documentAt(m_position - 1);
    --m_position;
    return true;
}

bool HistoryList::Forward(std::shared_ptr<Document>& doc) {
    if (!CanGoForward()) {
        doc.reset();
        return false;
    }
    doc = documentAt(m_position + 1);
    ++m_position;
    return true;
}

} // namespace outside
