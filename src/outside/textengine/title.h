#pragma once
// An open title (a content base file) and the conversion of context strings into viewer
// addresses. Parts, topics and addresses follow the topic store (topicstore.h): a viewer
// address is (topic kind << 28) Or the offset of the place in the topic's plain text,
// so inside one topic addresses grow with the position in the text.
#include "outside/library/topicstore.h"

#include <QString>
#include <memory>
#include <optional>

namespace outside {

inline constexpr int kNotesTopic = 2; // parts 0x400-0x7FF, shown in a pop-up

// Results of a conversion that fails (all negative).
inline constexpr qint32 kAddrMalformed = -1;
inline constexpr qint32 kAddrNoTitle = -2;
inline constexpr qint32 kAddrNoDocument = -3;
inline constexpr qint32 kAddrNoTopic = -4;
inline constexpr qint32 kAddrNoAnchor = -5;

// "0x" + 8 hexadecimal digits -> the document address; nothing when malformed.
std::optional<qint32> parseContextString(const QString& context);
// "0x" + 8 upper-case hexadecimal digits of a document address.
QString contextStringOf(qint32 address);
inline int topicKindOfAddress(qint32 address) {
    return (address >> 28) & 0x7;
}
inline qint32 offsetOfAddress(qint32 address) {
    return address & 0x0FFFFFFF;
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
    TopicStore& store() { return *m_store; }

    // The viewer address of a context string, or one of the negative kAddr values.
    qint32 convert(const QString& context);

private:
    Title(QString path, std::shared_ptr<TopicStore> store);
    QString m_path;
    std::shared_ptr<TopicStore> m_store;
    qint32 m_handle = 0;
};

} // namespace outside
