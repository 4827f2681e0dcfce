#pragma once
// The document history of one run: entries (document, context, home-movie state) with
// a current position, read as a list oldest first. At most 200 entries (the oldest
// dropped).
#include "outside/library/documentlist.h"

#include <optional>

namespace outside {

class HistoryList : public DocumentList {
public:
    static constexpr int kMaxEntries = 200;
    explicit HistoryList(BasePtr base);

    // The document just shown becomes the current entry. When the current entry is
    // that document already (reached through Back or Forward), only its context changes;
    // otherwise the entries after the current one are dropped and the new one appended.
    void Add(const std::shared_ptr<Document>& doc, qint32 context);
    // Writes the reading position / home-movie state of the current entry (none: nothing).
    void SetContext(qint32 part);
    void SetMovieState(qint32 value);
    // doc := the previous / next document (Context: the movie state for types 0 and 33
    // when one was stored, else the entry's context); false and Nothing at the ends.
    bool Back(std::shared_ptr<Document>& doc);
    bool Forward(std::shared_ptr<Document>& doc);
    bool CanGoBack() const { return m_position > 0; }
    bool CanGoForward() const { return m_position >= 0 && m_position < m_entries.size() - 1; }
    // Index of the current entry, -1 when empty.
    qint32 Position() const { return m_position; }

private:
    struct Entry {
        qint32 id = 0;
        qint32 context = -1;
        std::optional<qint32> movieState;
    };
    std::shared_ptr<Document> documentAt(qint32 index);
    void publish(); // the list view follows the entries

    QVector<Entry> m_entries;
    qint32 m_position = -1;
};

} // namespace outside
