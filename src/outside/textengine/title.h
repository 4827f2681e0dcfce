#pragma once
// An open title: the content base file a viewer reads its topics from, and the
// conversion of context strings into viewer addresses.
//
// Parts of a document (the low 12 bits of its address) belong to three topics:
//   0x000-0x0FF sections (0 = start), 0x200-0x3FF media anchors, 0x800-0xFFF other
//   anchors: the text topic (kind 0); 0x100-0x1FF the summary (kind 1, 0x100 = start);
//   0x400-0x7FF the notes (kind 2), which the viewer shows in a pop-up.
// A viewer address is (topic kind << 28) Or the character offset of the place in the
// topic's plain text, so that inside one topic addresses grow with the position.
#include "outside/library/titlereader.h"

#include <QString>
#include <memory>
#include <optional>

namespace outside {

// Topic kinds: 0 text, 1 summary, 2 notes (outside::TopicKind of the base writer).
inline constexpr int kTopicText = 0;
inline constexpr int kTopicSummary = 1;
inline constexpr int kTopicNotes = 2;

// Viewer codes (&H80040000 Or code); descriptions begin with "(code)".
inline constexpr int kErrNoTitle = 2001;      // no title open in the pane
inline constexpr int kErrNotATitle = 2002;    // the file is not a content base
inline constexpr int kErrTopicMissing = 2010; // the title lacks the topic
inline constexpr int kErrInvalidArgument = 103;
[[noreturn]] void raiseViewerError(int code, const QString& description);

// Results of a conversion that fails (all negative).
inline constexpr qint32 kAddrMalformed = -1;
inline constexpr qint32 kAddrNoTitle = -2;
inline constexpr qint32 kAddrNoDocument = -3;
inline constexpr qint32 kAddrNoTopic = -4;
inline constexpr qint32 kAddrNoAnchor = -5;

// "0x" + 8 hexadecimal digits -> the document address; nothing when malformed.
std::optional<qint32> parseContextString(const QString& context);
// The topic a part belongs to.
int topicKindOfPart(int part);
// The anchor a topic starts at when it has no anchor row of its own.
int startPartOfKind(int kind);
inline int topicKindOfAddress(qint32 address) {
    return (address >> 28) & 0x7;
}
inline qint32 offsetOfAddress(qint32 address) {
    return address & 0x0FFFFFFF;
}
inline qint32 makeViewerAddress(int kind, qint32 offset) {
    return (kind << 28) | (offset & 0x0FFFFFFF);
}

class Title {
public:
    // Opens a content base file read-only; nullptr when it is missing or foreign.
    static std::shared_ptr<Title> open(const QString& path);
    // The open title of a handle, nullptr when none.
    static std::shared_ptr<Title> fromHandle(qint32 handle);
    ~Title();

    const QString& path() const { return m_path; }
    QString folder() const;
    qint32 handle() const { return m_handle; }
    TitleReader& reader() { return *m_reader; }

    // The viewer address of a context string, or one of the negative kAddr values.
    qint32 convert(const QString& context);

private:
    Title(QString path, std::unique_ptr<TitleReader> reader);
    QString m_path;
    std::unique_ptr<TitleReader> m_reader;
    qint32 m_handle = 0;
};

} // namespace outside
