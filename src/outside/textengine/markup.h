#pragma once
// Topic markup: the HTML subset the content base stores for the viewer's topics,
// and the rich-text document it becomes. The markup is data from the content:
// whatever it holds, nothing in it runs, loads from the network or reads a file
// outside the title's folder.
//
// Kept: headings h1-h6, p, div, span, br, hr, blockquote, pre, emphasis (b, strong,
// i, em, u, s, sub, sup, small, big, tt, code, cite, font), lists (ul, ol, li, dl, dt,
// dd), tables (table, thead, tbody, tfoot, tr, td, th, caption), pictures and anchors:
//   <a name="0x0000A101">            a context anchor (document address, 12-bit part)
//   <a href="qz:cmd?nav=3">          a command hotspot (text handed over as is)
//   <a href="ctx:0x0000A103">        a context-jump hotspot (a document address)
//   <img src="media/disc1/fig.png">  a picture, path relative to the title's folder
//   <img src="media:1/fig.png">      a picture in the folder of disc 1 of the base
// Everything else is dropped: script, style, frames, objects, forms and their
// content; event attributes; links of any other scheme; remote or absolute pictures.
#include "outside/library/packedtext.h"

#include <QHash>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace outside {

// The scheme under which the sanitised markup names the title's pictures; only
// the topic document resolves it.
inline constexpr char kPictureScheme[] = "talmorapic";

// Bounds on what reaches the layout. Qt lays nested tables out in a time exponential in
// their depth, and any deep nesting in a time quadratic in it; huge numbers in styles and
// attributes overflow its layout. Real articles stay far inside every bound.
// Deeper levels are flattened into their parent (their text kept, a block or row ending its
// line); past a count, what follows is cut and kMarkupCutMarker stands in its place.
inline constexpr int kMaxTableDepth = 8;     // tables inside tables
inline constexpr int kMaxBlockDepth = 32;    // paragraphs, divisions, lists, quotations
inline constexpr int kMaxInlineDepth = 32;   // emphasis, fonts, links
inline constexpr int kMaxTableCells = 20000; // rows x columns of one table; then plain text
// Each level of table inside a table doubles the layout's work on what it holds: characters
// (and, for each element, kElementWork) count 2^(depth - 1). Past this sum, open tables end
// and the rest is text.
inline constexpr qint64 kMaxTableWork = 100000;
inline constexpr int kElementWork = 64;
inline constexpr int kMaxColumnSpan = 100;
inline constexpr int kMaxRowSpan = 1000;
inline constexpr int kMaxTopicElements = 200000; // then the rest of the topic without markup
// Characters of markup; then cut. The base holds no longer text (packedtext.h).
inline constexpr int kMaxTopicLength = static_cast<int>(kMaxTextChars);
inline constexpr char16_t kMarkupCutMarker[] = u" [\u2026] ";
// Qt lays a word too long for its line out in a time quadratic in the word's length (one
// word of a megabyte takes minutes). Past this many characters without a break, the text
// gets an invisible break opportunity (kWordBreak), so the layout stays linear; real words
// stay far below it.
inline constexpr int kMaxUnbrokenRun = 128;
inline constexpr char16_t kWordBreak = u'\u200B';

// The markup reduced to the kept subset, ready for QTextDocument::setHtml.
QString sanitizeTopicMarkup(const QString& markup);

// A help page under the same bounds. It keeps what a page of the help file has besides
// (title, style sheet link and rules, classes, and its links and picture names as
// written, which its browser looks up in the help file only).
QString sanitizeHelpMarkup(const QString& markup);
// A help style sheet's rules with the declarations a page's style may hold, numbers in
// range; at-rules dropped.
QString sanitizeStyleSheet(const QString& css);

// Kind of a hotspot link kept by the sanitiser.
enum class HotspotKind { None, Command, Context };
// "qz:..." and "qz...." are commands, "ctx:0x........" a context jump.
HotspotKind hotspotKind(const QString& href);
// The document address of a "ctx:" link, -1 when it is not one.
qint32 hotspotAddress(const QString& href);

// A document that loads nothing but the pictures of one folder (the title's).
class TopicDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit TopicDocument(QObject* parent = nullptr);

    // Folder pictures are read from; empty = no picture loads. discFolders: the folder of
    // each disc of the base ("" for one it may not use), where its "media:<disc>/..."
    // pictures are read from; without them, <folder>/media/disc<disc>/.
    void setPictureFolder(const QString& folder,
                          std::optional<QHash<int, QString>> discFolders = std::nullopt) {
        m_folder = folder;
        m_discFolders = std::move(discFolders);
    }
    const QString& pictureFolder() const { return m_folder; }

    // The file a picture name of the markup stands for, "" when refused
    // (outside the folder, absolute, not a picture, missing).
    static QString picturePath(const QString& folder, const QString& relative);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString m_folder;
    std::optional<QHash<int, QString>> m_discFolders;
};

} // namespace outside
