#pragma once
// Document and MediaItem: one document of the content base and one of its media items.
// Handles are cheap (the row is cached by id) and compared by ID only; Context belongs
// to the handle (-1 from GetDocument, Children, Parents and searches; the entry's
// context from Links, hotspot lists, keyword results and toponyms).
#include "outside/library/basedata.h"

#include <QImage>
#include <QString>
#include <memory>

namespace outside {

class DocumentList;
class HotspotList;

// A picture with its size in HIMETRIC (pixels × 15 / 0.567, rounded up, so the callers'
// HIMETRIC × 0.567 / 15 gives the pixels back).
struct MediaPicture {
    QImage image;
    qint32 width = 0;
    qint32 height = 0;
};

// Media roles: which of a document's items Media(role) gives (MediaItem::Category).
namespace mediarole {
inline constexpr int kText = 1;    // the text's media, an entry per place: the document has a text
inline constexpr int kSummary = 2; // the summary's: the document has a summary
inline constexpr int kMovie = 3;   // a movie; over a map, its list holds the regions
inline constexpr int kCommentary = 4; // the sound commentary
inline constexpr int kMain = 5;       // the main medium: the plain version of a piece
inline constexpr int kThumbnail = 6;
inline constexpr int kNavigationMovie = 7; // a country map's movie for moving about it
inline constexpr int kInteractive = 8;     // the interactive piece
inline constexpr int kLabPage = 9;
} // namespace mediarole

// Media kinds (MediaItem::Kind).
namespace mediakind {
inline constexpr int kList = 1; // a list holder
inline constexpr int kPicture = 2;
inline constexpr int kPictureJpeg = 3;
inline constexpr int kFlash = 4;
inline constexpr int kVideo = 6;
inline constexpr int kSound = 7;
inline constexpr int kOther = 8;
inline constexpr int kPiece = 9; // an interactive piece
inline constexpr int kLabPage = 10;
inline constexpr bool isPicture(int kind) {
    return kind == kPicture || kind == kPictureJpeg;
}
} // namespace mediakind

class MediaItem {
public:
    struct Row {
        qint64 mediaId = 0;
        qint32 docId = 0;
        int role = 0;
        int kind = 0;
        int disc = 0;
        QString file;
        QString picture;
        qint64 listId = 0; // media id whose hotspots form List
    };
    MediaItem(BasePtr base, Row row) : m_base(std::move(base)), m_row(std::move(row)) {}

    // 1 list holder, 2/3 picture, 4 Flash, 6 video, 7 sound, 8 other, 9 Shockwave, 10 lab page.
    qint32 Kind() const { return m_row.kind; }
    // The role the item was obtained by.
    void Category(qint32& value) const { value = m_row.role; }
    bool HasFile() const { return !m_row.file.isEmpty(); }
    // Full path of the file under its disc folder ("" without a file). A disc whose
    // folder is absent raises 1206 (&H800404B6); a path from the base that would leave
    // its folder raises 103. The file itself may be missing (the caller says so).
    QString FilePath() const;
    // The picture (kinds 2/3: the file; else the item's poster image); Nothing when
    // none can be read.
    std::shared_ptr<MediaPicture> Picture() const;
    // The item's list (its own hotspots or the shared list); an empty list when none.
    std::shared_ptr<HotspotList> List() const;

    const Row& row() const { return m_row; }

private:
    QString resolve(const QString& relative) const;

    BasePtr m_base;
    Row m_row;
};

class Document {
public:
    Document(BasePtr base, std::shared_ptr<const DocRow> row, qint32 context = -1)
        : m_base(std::move(base)), m_row(std::move(row)), m_context(context) {}

    QString Title() const { return m_row->title; }
    qint32 Type() const { return m_row->type; }
    qint32 ID() const { return m_row->id; }
    QString CreditLine() const { return m_row->credit; }

    // role 1..9, else 103; Nothing when the document has no item of that role.
    std::shared_ptr<MediaItem> Media(int role) const;
    bool HasMedia(int role) const;

    // Ordered lists; never Nothing (an empty list when there is none).
    std::shared_ptr<DocumentList> Children() const;
    std::shared_ptr<DocumentList> Parents() const;
    std::shared_ptr<DocumentList> Links() const;
    bool HasLinks() const;
    bool HasChildren() const;
    bool IsChild() const;

    qint32 Context() const { return m_context; }
    void SetContext(qint32 context) { m_context = context; }

    void WordCount(qint32& n) const { n = m_row->wordCount; }
    // index 0 only (else 103): year, position, count or layer flags, by type.
    qint32 Value(int index) const;
    // part 0 (default: the title) or 1 (default: ""), else 103.
    QString TextPart(int part) const;

    const DocRow& row() const { return *m_row; }

private:
    BasePtr m_base;
    std::shared_ptr<const DocRow> m_row;
    qint32 m_context = -1;
};

} // namespace outside
