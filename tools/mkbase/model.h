#pragma once
// What the content sources describe, once read: documents, generated media, discs.
// The compiler checks this model as a whole before anything is written.
#include "outside/lexicon/lexiconwriter.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace mkbase {

// Where something was written in the sources: shown in every failure.
struct SourcePos {
    QString file;  // path as given to the tool (relative to the sources folder)
    int line = 0;  // 1-based, 0 when not known
    QString entry; // "[doc 2001]", "[image 1:vignettes/volcan.png]"
};

// A source that breaks a rule: the message names the file, the line and the entry.
class Failure : public std::runtime_error {
public:
    Failure(const SourcePos& pos, const QString& message);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A file under a disc root, written "N:relative/path" in the sources.
struct MediaPath {
    int disc = 0; // 0 = beside the base (the media/disc0 folder)
    QString path; // relative, '/'-separated, checked to stay inside its folder
    bool isSet() const { return !path.isEmpty(); }
    QString text() const { return QString::number(disc) + QLatin1Char(':') + path; }
    bool operator==(const MediaPath& o) const { return disc == o.disc && path == o.path; }
};

// One entry of a media item's list (article media and authors, map regions, movie targets).
struct HotspotEntry {
    int doc = -1;
    int localId = 0;
    int anchor = 0;
    int context = -1;
    QString title;
    bool hasRect = false;
    int l = 0, t = 0, r = 0, b = 0;
    SourcePos pos;
};

struct MediaSource {
    int role = 0;
    int kind = 0;
    MediaPath file;
    MediaPath picture;
    int listOfDoc = -1; // share the list of another document's item ...
    int listOfRole = 0; // ... of this role
    QList<HotspotEntry> entries;
    bool automatic = false; // made by the compiler (roles 1 and 2 follow the topics)
    bool missing = false;   // the file is deliberately left out of its disc
    SourcePos pos;
};

struct LinkSource {
    int target = -1;
    int context = -1;
    QString category;
};

// A reference found in a topic: a link command, a jump to a place, a picture.
struct TopicRef {
    enum class Kind { Command, Context, Image };
    Kind kind = Kind::Command;
    QString command; // Command: the whole "qz:..." text
    int doc = -1;    // Context: the document and part reached
    int part = 0;
    MediaPath image; // Image: the file shown
    int line = 0;
};

// One topic as written (kind 0 text, 1 summary, 2 notes) and as compiled.
struct TopicSource {
    QString heading; // HTML of the heading region, empty = none
    QString body;    // HTML as written
    int line = 0;    // first line of the body in its file
    // Filled by the compiler:
    QString storedHeading;
    QString storedBody;
    QString plain;
    QMap<int, int> anchors; // part -> offset in plain
    QList<TopicRef> refs;   // in body and heading
    // Compiled and handed to the base writer while the sources were read: the texts are
    // gone, the anchors and references stay for the checks.
    bool written = false;
    bool isSet() const { return written || !body.trimmed().isEmpty(); }
};

// A place name of the atlas: the document it opens and the region code it opens it with.
struct ToponymSource {
    QString name;
    int context = -1;
    SourcePos pos;
};

struct ChronoDate {
    int year = 0;
    int month = 0; // 0 = none
    int day = 0;   // 0 = none
    int seq = 0;
};

// A criterion of the library assistant: its index is its place in the [criteria] block.
struct CriterionSource {
    int index = 0;
    QString name;
    QString kind; // genre, action, monde, tonalite, univers, classique, decouverte
    SourcePos pos;
};

struct DocSource {
    int id = -1;
    bool indexed = true; // a type-30 document is a keyword of the index
    int type = -1;
    QString title;
    std::optional<QString> part0;
    std::optional<QString> part1;
    QString credit;
    std::optional<int> words;
    int value0 = 0;
    QString sortKey; // empty = from the title (or the author's name)
    QString group;   // empty = by type
    QList<int> children;
    int firstParent = -1; // rank 0 among the parents; -1 = lowest parent id
    QList<LinkSource> links;
    QMap<int, MediaSource> media; // by role
    QStringList forms;            // keyword variants (type 30)
    QList<int> rootKinds;         // RootDocumentId kinds this document answers
    QList<int> treeKinds;         // GetKindTree kinds whose root it is
    std::optional<ChronoDate> chrono;
    QList<ToponymSource> toponyms; // place names that open this document
    QStringList criteria;          // a work of the library assistant: its criteria's names
    int criteriaLine = 0;
    TopicSource topics[3];
    SourcePos pos;
};

// A picture drawn by the tool.
struct ImageRecipe {
    MediaPath out;
    QSize size{320, 240};
    QString motif = QStringLiteral("motif");
    QList<QColor> colors;
    QString text;
    int phase = 0;
    QString seed; // what the motif's randomness starts from; empty = the output path
    struct Thumb {
        MediaPath out;
        QSize size;
    };
    QList<Thumb> thumbs;
    struct Box {
        int l = 0, t = 0, r = 0, b = 0;
        QString text;
    };
    QList<Box> boxes; // labelled buttons drawn over the motif (a movie's hotspots)
    SourcePos pos;
};

// A sound synthesised by the tool: notes "C4/0.25", "R/0.5" (a rest), in seconds.
struct SoundSource {
    MediaPath out;
    QString wave = QStringLiteral("sine");
    QStringList notes;
    SourcePos pos;
};

// A movie in our own format (JSON), built from generated frame pictures.
struct MovieSource {
    MediaPath out;
    QSize size{640, 480};
    int rate = 12;
    bool loop = false;
    struct Frame {
        QString image; // relative to the movie's folder
        bool stop = false;
        QString label;
    };
    QList<Frame> frames;
    struct Hotspot {
        int id = 0;
        int l = 0, t = 0, r = 0, b = 0;
        QString command;
        int firstFrame = -1; // -1 = every frame
        int lastFrame = -1;
    };
    QList<Hotspot> hotspots;
    // A named target's picture, hidden until the target is set to frame 1.
    struct Sprite {
        QString name;
        int l = 0, t = 0, r = 0, b = 0;
        QString image; // relative to the movie's folder
    };
    QList<Sprite> sprites;
    QList<QPair<QString, QString>> variables; // initial values
    QList<QPair<QString, QString>> watches;   // name -> rule ("frame", "step", "year")
    QList<QPair<QString, QString>> actions;   // name -> rule ("step")
    SourcePos pos;
};

// A short video (Motion-JPEG in AVI) whose frames the tool draws.
struct VideoSource {
    MediaPath out;
    QSize size{160, 120};
    int frames = 24;
    int rate = 8;
    QString motif = QStringLiteral("motif");
    QList<QColor> colors;
    QString text;
    SourcePos pos;
};

// A file written by hand in the sources, copied as it is.
struct FileSource {
    MediaPath out;
    QString source; // relative to the sources folder
    SourcePos pos;
};

struct DiscSource {
    int number = 0;
    QString label;
    QString subdir;
    bool absent = false; // its folder is deliberately not written (a disc not at hand)
    SourcePos pos;
};

struct Model {
    QMap<int, DocSource> docs;
    QList<ImageRecipe> images;
    QList<SoundSource> sounds;
    QList<MovieSource> movies;
    QList<VideoSource> videos;
    QList<FileSource> files;
    QMap<int, DiscSource> discs;
    QMap<QString, QString> meta;
    QList<CriterionSource> criteria; // in index order
    SourcePos criteriaPos;           // the [criteria] block; file empty when there is none
    QStringList templates;           // relative to the sources folder, copied into templates/
    QList<outside::LexiconEntry> dictionary; // from dictionnaire/*.txt
};

} // namespace mkbase
