#pragma once
// Content bases for the list controls. A small one, built once per test program in a
// temporary folder: hub documents whose links are lists of 25, 150, 200, 201 and
// 1,000 entries of mixed types (authors, chronology entries, pictures, articles),
// every 7th with a context. A large one, shared by the test programs in the build
// folder: a hub linking 100,000 articles, whose sorted list also serves completion.
#include <QString>
#include <memory>

namespace outside {
class ContentBase;
class DocumentList;
} // namespace outside

namespace listbase {

// Hubs: the links of hub h are the list of that many entries.
enum Hub : qint32 {
    Words = 1, // 25 entries with plain French titles, some with signs
    Hub150 = 2,
    Hub200 = 3,
    Hub201 = 4,
    Hub1000 = 5,
    Hub100k = 6, // the 100,000 articles
};

// The small base.
outside::ContentBase& base();
std::shared_ptr<outside::DocumentList> links(Hub hub);
// The 100,000 articles of the large base by sort key, titles "Bal 00042".
std::shared_ptr<outside::DocumentList> articles();

// Titles of the Words list, in list order.
QStringList wordTitles();

} // namespace listbase
