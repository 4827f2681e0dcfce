#pragma once
// Topics: the HTML subset of the sources made into what the viewer reads (stored HTML,
// plain text, anchor offsets), with the references they hold.
#include "model.h"

namespace mkbase {

// Compiles topic kind (0 text, 1 summary, 2 notes) of document docId in place.
// Throws Failure (pos names the file and document) on a tag outside the subset, a bad
// link, an anchor outside the topic's part range, a duplicate anchor or one that no
// text follows.
void compileTopic(TopicSource& topic, int docId, int kind, const SourcePos& pos);

// "0x" followed by 8 upper-case hexadecimal digits of id × 4096 + part.
QString contextString(int docId, int part);

// Parts a topic of that kind may hold (4.V ranges): text 0x000-0x0FF, 0x200-0x3FF,
// 0x800-0xFFF; summary 0x100-0x1FF; notes 0x400-0x7FF.
bool partBelongsTo(int part, int kind);
// The topic kind that holds part.
int topicKindOfPart(int part);

// A link command ("qz:head?key=value&...") split into its head and arguments; empty
// head when it is not one.
struct Command {
    QString head;
    QList<QPair<QString, QString>> args;
};
Command parseCommand(const QString& text);

} // namespace mkbase
