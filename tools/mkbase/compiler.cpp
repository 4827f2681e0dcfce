/*
 * Turns the model read from the sources into a base: each document's topics are compiled, the
 * Checker's rules run over the whole model, then media files, templates and the base's records are
 * written into a staged folder that is committed at the end. There are two ways in: writeOutput
 * takes a model already read whole, while buildFromSources reads the sources as a stream through
 * SourceStream. In the stream, parts are read and compiled on workers and handed to the writer in
 * reading order; only then are the text media added, the model checked and the rest written. A
 * broken rule throws a Failure carrying its source position, and the first one thrown ends the
 * build.
 */
#include "compiler.h"

#include "dictionary.h"

#include "mediagen.h"
#include "reader.h"
#include "staging.h"
#include "topic.h"

#include "outside/library/basewriter.h"
#include "outside/library/parallelfor.h"
#include "outside/library/regularfile.h"
#include "outside/library/textfold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mkbase {

namespace {

// Types the viewer shows as a document of their own: they need a picture or a text.
bool isShownInViewer(int type) {
    // Types 0, 1, 3 to 23 and 33 count as shown; rule 2 in checkDocument requires each of them to
    // carry a role-1 or a role-6 media.
    return type == 0 || type == 1 || (type >= 3 && type <= 23) || type == 33;
}
bool isMediaType(int type) {
    // Types 3 to 16 only: in an article's list, checkDocument requires these targets to sit at
    // anchors 0x200 to 0x3FF.
    return type >= 3 && type <= 16;
}
// Rubrics whose menu is made of their siblings.
bool isRubricMenuType(int type) {
    // Children of these types, taken within one parent, must carry consecutive ids in child order
    // (checkParents).
    return type == 34 || (type >= 37 && type <= 41) || type == 44 || type == 45;
}

// Copies the document's file position and replaces only its line, so a fault inside a topic points
// at the topic's line rather than at the document header.
SourcePos at(const DocSource& d, int line) {
    SourcePos p = d.pos;
    p.line = line;
    return p;
}

// Writes anchor and part numbers as upper-case hex padded to at least three digits: 5 gives 0x005
// and 0x102 gives 0x102. Longer values are not cut.
QString hex(int part) {
    return QStringLiteral("0x") +
           QString::number(part, 16).toUpper().rightJustified(3, QLatin1Char('0'));
}

// Keeps the trailing slash so that a bare name can be appended: "maps/m1.json" gives "maps/", and
// a path without a slash gives an empty folder.
QString folderOf(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Every file the sources make, by where it lands.
struct Produced {
    // The kind lets requireFile check that a reference names the right sort of file, for example
    // that a movie item points at a produced movie or at a plain copied file.
    enum class Kind { Image, Sound, Movie, Video, File };
    Kind kind;
    SourcePos pos;
};

// Keys are the landing paths as MediaPath::text gives them. When two sources name the same path,
// the later insert replaces the earlier one. Thumbnails are recorded as images, with their image's
// position.
QMap<QString, Produced> producedFiles(const Model& m) {
    QMap<QString, Produced> out;
    for (const auto& s : m.images) {
        out.insert(s.out.text(), {Produced::Kind::Image, s.pos});
        for (const auto& t : s.thumbs)
            out.insert(t.out.text(), {Produced::Kind::Image, s.pos});
    }
    for (const auto& s : m.sounds)
        out.insert(s.out.text(), {Produced::Kind::Sound, s.pos});
    for (const auto& s : m.movies)
        out.insert(s.out.text(), {Produced::Kind::Movie, s.pos});
    for (const auto& s : m.videos)
        out.insert(s.out.text(), {Produced::Kind::Video, s.pos});
    for (const auto& s : m.files)
        out.insert(s.out.text(), {Produced::Kind::File, s.pos});
    return out;
}

// Holds the model read-only and the landing-path tables built at construction; run applies every
// rule in a fixed order and stops at the first Failure thrown.
class Checker {
public:
    // m_movies stores pointers into the model's movie list, so the model must outlive the checker
    // and stay unchanged while it runs.
    explicit Checker(const Model& m) : m_model(m), m_produced(producedFiles(m)) {
        for (const MovieSource& movie : m.movies)
            m_movies.insert(movie.out.text(), &movie);
    }

    // The order matters: checkDocument requires every child, link and list entry to exist before
    // checkChildCycles, checkParents and checkMovies dereference doc() of those ids without a null
    // check.
    void run() {
        checkDiscsAndProducers();
        checkHomes();
        for (const DocSource& d : m_model.docs)
            checkDocument(d);
        checkChildCycles();
        checkParents();
        checkRoots();
        checkMovies();
        checkCriteria();
    }

private:
    // Gives a pointer into the model's documents, or nullptr for an unknown id.
    const DocSource* doc(int id) const {
        const auto it = m_model.docs.constFind(id);
        return it == m_model.docs.cend() ? nullptr : &*it;
    }

    // what names the kind of reference in the message; "lien" with id 12 reads "lien vers le
    // document 12, qui n'existe pas".
    void requireDoc(int id, const SourcePos& pos, const QString& what) const {
        if (!doc(id))
            throw Failure(
                pos, QStringLiteral("%1 vers le document %2, qui n'existe pas").arg(what).arg(id));
    }

    // An unknown disc counts as present here; requireFile refuses unknown discs before it asks.
    bool discAbsent(int disc) const {
        const auto it = m_model.discs.constFind(disc);
        return it != m_model.discs.cend() && it->absent;
    }

    // The file must be declared on a known disc and made by the sources (rule of the
    // relative media paths and of the referenced files).
    void requireFile(const MediaPath& p, const SourcePos& pos, bool missingAllowed,
                     std::initializer_list<Produced::Kind> kinds) const {
        // An undeclared disc fails first, whatever missingAllowed says.
        if (!m_model.discs.contains(p.disc))
            throw Failure(
                pos, QStringLiteral("le disque %1 de « %2 » n'est décrit par aucun bloc [disc]")
                         .arg(p.disc)
                         .arg(p.text()));
        const auto it = m_produced.constFind(p.text());
        // Two cases accept a file that nothing produces: a file declared missing, and any file on
        // a disc marked absent. A declared-missing file that some source does produce is a
        // contradiction and is refused. On an absent disc a produced file is accepted as well.
        if (missingAllowed || discAbsent(p.disc)) {
            if (missingAllowed && it != m_produced.cend())
                throw Failure(pos, QStringLiteral(
                                       "le fichier « %1 » est déclaré absent mais produit en %2:%3")
                                       .arg(p.text(), it->pos.file)
                                       .arg(it->pos.line));
            return;
        }
        if (it == m_produced.cend())
            throw Failure(
                pos,
                QStringLiteral("le fichier « %1 » n'est produit par aucune source").arg(p.text()));
        // An empty kinds list accepts any produced sort. Otherwise the producer's kind must be one
        // of those listed, so a movie reference met by a Sound producer fails.
        if (kinds.size() && std::find(kinds.begin(), kinds.end(), it->kind) == kinds.end())
            throw Failure(
                pos,
                QStringLiteral("le fichier « %1 » n'est pas de la sorte attendue").arg(p.text()));
    }

    // Checks the producers before any document is considered: each disc's folder name, and for
    // each producer that its disc is declared.
    void checkDiscsAndProducers() const {
        for (const auto& d : m_model.discs) {
            // The disc's folder becomes one path component under media/, so only letters, digits,
            // '-' and '_' pass: "cd-1" passes, while "cd 1" or "a/b" fail.
            static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
            if (!re.match(d.subdir).hasMatch())
                throw Failure(d.pos,
                              QStringLiteral("dossier de disque « %1 » : lettres, chiffres, - et _")
                                  .arg(d.subdir));
        }
        // Only the motifs knownMotifs lists may be named; an image naming another one is refused
        // with that list in the message.
        const QStringList motifs = knownMotifs();
        auto knownDisc = [&](const MediaPath& p, const SourcePos& pos) {
            if (!m_model.discs.contains(p.disc))
                throw Failure(
                    pos,
                    QStringLiteral("le disque %1 n'est décrit par aucun bloc [disc]").arg(p.disc));
        };
        for (const auto& s : m_model.images) {
            knownDisc(s.out, s.pos);
            if (!motifs.contains(s.motif))
                throw Failure(s.pos, QStringLiteral("motif « %1 » inconnu (%2)")
                                         .arg(s.motif, motifs.join(QStringLiteral(", "))));
            // Transparent motifs need a format that keeps transparency. writeImage saves anything
            // that does not end in .jpg or .jpeg as PNG, and the path must end in lower-case
            // ".png".
            if (isTransparentMotif(s.motif) && !s.out.path.endsWith(QLatin1String(".png")))
                throw Failure(s.pos, QStringLiteral("le motif « %1 » est transparent : une image "
                                                    "« .png »")
                                         .arg(s.motif));
            // Thumbnails are written under the same disc folder as their image.
            for (const auto& t : s.thumbs)
                if (t.out.disc != s.out.disc)
                    throw Failure(
                        s.pos,
                        QStringLiteral("la vignette « %1 » doit être sur le disque de son image")
                            .arg(t.out.text()));
        }
        for (const auto& s : m_model.sounds)
            knownDisc(s.out, s.pos);
        for (const auto& s : m_model.videos) {
            knownDisc(s.out, s.pos);
            if (!motifs.contains(s.motif))
                throw Failure(s.pos, QStringLiteral("motif « %1 » inconnu").arg(s.motif));
        }
        for (const auto& s : m_model.files)
            knownDisc(s.out, s.pos);
        for (const auto& s : m_model.movies) {
            knownDisc(s.out, s.pos);
            // Frames and sprites are named relative to the movie's own folder on its disc. A movie
            // landing at "maps/m1.json" with frame "f1.png" needs "maps/f1.png" produced as an
            // image or as a copied file.
            for (const auto& f : s.frames)
                requireFile(MediaPath{s.out.disc, folderOf(s.out.path) + f.image}, s.pos, false,
                            {Produced::Kind::Image, Produced::Kind::File});
            for (const auto& sp : s.sprites)
                requireFile(MediaPath{s.out.disc, folderOf(s.out.path) + sp.image}, s.pos, false,
                            {Produced::Kind::Image, Produced::Kind::File});
            for (const auto& h : s.hotspots) {
                // Frame indices are zero-based into the movie's frames: with 3 frames a hotspot
                // may cover 0 to 2, and a range of 2 to 1 is refused.
                if (h.firstFrame >= s.frames.size() || h.lastFrame >= s.frames.size() ||
                    h.lastFrame < h.firstFrame)
                    throw Failure(s.pos, QStringLiteral("zone %1 : images %2-%3 hors du film")
                                             .arg(h.id)
                                             .arg(h.firstFrame)
                                             .arg(h.lastFrame));
                // Movie hotspot commands are checked with inTopic false, so a bare last word is
                // allowed there.
                checkCommand(h.command, s.pos, false);
            }
        }
    }

    void checkHomes() const {
        for (int id = 0; id <= 11; ++id) {
            if (!doc(id))
                throw Failure(
                    SourcePos{QStringLiteral("content"), 0, {}},
                    QStringLiteral("la page d'accueil %1 manque (documents 0 à 11 obligatoires)")
                        .arg(id));
        }
    }

    // Rule 5 and the targets of the commands: at most 63 characters (the viewers hand a
    // command over in a 64-character buffer), and in a text the last item is never a bare
    // word, which the buffer's trailing NULs would spoil.
    void checkCommand(const QString& text, const SourcePos& pos, bool inTopic) const {
        // Counts QString characters; a command of 64 characters fails, with its size in the
        // message.
        if (text.size() > 63)
            throw Failure(pos, QStringLiteral("commande « %1 » : %2 caractères, 63 au plus")
                                   .arg(text)
                                   .arg(text.size()));
        const Command c = parseCommand(text);
        static const QStringList heads = {QStringLiteral("cmd"), QStringLiteral("per"),
                                          QStringLiteral("chi"), QStringLiteral("lnk"),
                                          QStringLiteral("web"), QStringLiteral("atl"),
                                          QStringLiteral("chr"), QStringLiteral("mus"),
                                          QStringLiteral("nav"), QStringLiteral("me")};
        // The head must be one of the ten names listed, and an empty head is refused as well.
        if (c.head.isEmpty() || !heads.contains(c.head))
            throw Failure(pos, QStringLiteral("commande « %1 » : tête inconnue").arg(text));
        if (c.args.isEmpty())
            throw Failure(pos, QStringLiteral("commande « %1 » sans paramètre").arg(text));
        // Only topic commands face this. The last argument with an empty value is the bare word,
        // and a trailing '&' or a web head lets it through.
        if (inTopic && c.args.last().second.isEmpty() && !text.endsWith(QLatin1Char('&')) &&
            c.head != QLatin1String("web"))
            throw Failure(pos,
                          QStringLiteral("commande « %1 » : un mot seul en dernier ne passe pas le "
                                         "tampon de 64 caractères ; ajouter « & » après lui")
                              .arg(text));
        // Only the first argument is checked further. number throws a Failure naming the value
        // when parseNumber gives nothing.
        const auto& [name, value] = c.args.first();
        auto number = [&](const QString& v) {
            const auto n = parseNumber(v);
            if (!n)
                throw Failure(
                    pos,
                    QStringLiteral("commande « %1 » : « %2 » n'est pas un nombre").arg(text, v));
            return *n;
        };
        // cmd nav addresses one of the sections 0 to 11, the same ids that checkHomes requires.
        if (c.head == QLatin1String("cmd") && name == QLatin1String("nav")) {
            const qint64 n = number(value);
            if (n < 0 || n > 11)
                throw Failure(pos,
                              QStringLiteral("commande « %1 » : section hors de 0..11").arg(text));
        }
        // cmd websci counts among the children of the document fixed for root kind 48: with 5
        // children, values 0 to 4 pass and 5 fails. When no document holds that root kind, every
        // value fails.
        if (c.head == QLatin1String("cmd") && name == QLatin1String("websci")) {
            const DocSource* page = rootDoc(48);
            if (!page || number(value) < 0 || number(value) >= page->children.size())
                throw Failure(
                    pos, QStringLiteral("commande « %1 » : pas de page de liens scientifiques n°%2")
                             .arg(text, value));
        }
        // A doc= first argument under any head, and the first argument of any lnk command, must
        // name an existing document.
        if (name == QLatin1String("doc") || c.head == QLatin1String("lnk"))
            requireDoc(static_cast<int>(number(value)), pos,
                       QStringLiteral("commande « %1 »").arg(text));
        // per and chi only need a number: the result is dropped, and the call is made for its
        // throw.
        if (c.head == QLatin1String("per") || c.head == QLatin1String("chi"))
            number(value);
    }

    // Returns the first document in model order that claims the root kind; checkRoots, run later,
    // refuses a kind claimed twice.
    const DocSource* rootDoc(int kind) const {
        for (const DocSource& d : m_model.docs)
            if (d.rootKinds.contains(kind))
                return &d;
        return nullptr;
    }

    // Rules that concern one document at a time. Documents are taken in model order, so the first
    // faulty document in that order is the one named.
    void checkDocument(const DocSource& d) const {
        // Links, children and list entries point at documents of the base.
        for (const LinkSource& l : d.links)
            requireDoc(l.target, d.pos, QStringLiteral("lien"));
        // seen catches a child listed twice by the same parent: children 4, 7, 4 fail at the
        // second 4.
        QSet<int> seen;
        for (int c : d.children) {
            requireDoc(c, d.pos, QStringLiteral("enfant"));
            if (seen.contains(c))
                throw Failure(d.pos, QStringLiteral("enfant %1 répété").arg(c));
            if (c == d.id)
                throw Failure(d.pos, QStringLiteral("un document n'est pas son propre enfant"));
            seen.insert(c);
        }
        // A declared first parent must really list this document among its children; a negative
        // value means none is declared.
        if (d.firstParent >= 0) {
            const DocSource* p = doc(d.firstParent);
            if (!p || !p->children.contains(d.id))
                throw Failure(
                    d.pos,
                    QStringLiteral("first-parent %1 ne compte pas ce document parmi ses enfants")
                        .arg(d.firstParent));
        }
        for (const MediaSource& m : d.media) {
            // A media item read without its own position reports its faults at its document's
            // position.
            const SourcePos mpos = m.pos.file.isEmpty() ? d.pos : m.pos;
            for (const HotspotEntry& e : m.entries)
                requireDoc(e.doc, e.pos, QStringLiteral("entrée"));
            // An automatic role-2 item is the summary's item made by addTextMedia, and it takes no
            // entries of its own.
            if (m.automatic && m.role == 2 && !m.entries.isEmpty())
                throw Failure(m.entries.first().pos, QStringLiteral("le résumé n'a pas d'entrées"));
            // Here the file may be any produced sort, or missing when the item says so; the kind
            // checks below narrow the sort.
            if (m.file.isSet())
                requireFile(m.file, mpos, m.missing, {});
            if (m.picture.isSet())
                requireFile(m.picture, mpos, false, {Produced::Kind::Image, Produced::Kind::File});
            // The writer records one disc per media item (the file's, else the picture's), so both
            // must be on the same disc.
            if (m.file.isSet() && m.picture.isSet() && m.file.disc != m.picture.disc)
                throw Failure(mpos,
                              QStringLiteral("fichier et image d'un média sur le même disque"));
            // Only automatic items, made by addTextMedia, may stand without a file or a picture.
            if (!m.automatic && !m.file.isSet() && !m.picture.isSet())
                throw Failure(
                    mpos,
                    QStringLiteral("média de rôle %1 sans « file= » ni « picture= »").arg(m.role));
            // Kinds 2 and 3 take an image, 4 a movie, 6 a video and 7 a sound, with a plain copied
            // file allowed each time. A file declared missing skips these checks, since
            // requireFile has already taken it.
            if ((m.kind == 2 || m.kind == 3) && m.file.isSet() && !m.missing)
                requireFile(m.file, mpos, false, {Produced::Kind::Image, Produced::Kind::File});
            if (m.kind == 4 && m.file.isSet() && !m.missing)
                requireFile(m.file, mpos, false, {Produced::Kind::Movie, Produced::Kind::File});
            if (m.kind == 6 && m.file.isSet() && !m.missing)
                requireFile(m.file, mpos, false, {Produced::Kind::Video, Produced::Kind::File});
            if (m.kind == 7 && m.file.isSet() && !m.missing)
                requireFile(m.file, mpos, false, {Produced::Kind::Sound, Produced::Kind::File});
            // An item sharing another item's list names that document and role, and it may not add
            // entries of its own. The shared item only has to exist, not to hold entries.
            if (m.listOfDoc >= 0) {
                const DocSource* other = doc(m.listOfDoc);
                if (!other || !other->media.contains(m.listOfRole))
                    throw Failure(mpos, QStringLiteral("list-of %1/%2 : ce média n'existe pas")
                                            .arg(m.listOfDoc)
                                            .arg(m.listOfRole));
                if (!m.entries.isEmpty())
                    throw Failure(
                        mpos, QStringLiteral(
                                  "un média qui partage la liste d'un autre n'a pas d'entrées"));
            }
        }

        // Rule 2: a document the viewer shows has a picture or a text.
        if (isShownInViewer(d.type) && !d.media.contains(1) && !d.media.contains(6))
            throw Failure(d.pos, QStringLiteral("un document de type %1 doit avoir une vignette "
                                                "(media 6) ou un texte (--- text)")
                                     .arg(d.type));

        // Topic references.
        for (int kind = 0; kind < 3; ++kind) {
            for (const TopicRef& r : d.topics[kind].refs) {
                const SourcePos pos = at(d, r.line);
                switch (r.kind) {
                case TopicRef::Kind::Command:
                    // Commands inside topics face the bare-word rule (inTopic true).
                    checkCommand(r.command, pos, true);
                    break;
                case TopicRef::Kind::Context:
                    checkContext(r.doc, r.part, pos);
                    break;
                case TopicRef::Kind::Image:
                    requireFile(r.image, pos, false, {Produced::Kind::Image, Produced::Kind::File});
                    break;
                }
            }
        }

        // Rule 3: sections 0..n without gap, a summary entry for each.
        const TopicSource& text = d.topics[0];
        // Anchors up to 0xFF are the text's sections; higher keys belong to other ranges, such as
        // the media anchors 0x200 to 0x3FF.
        QList<int> sections;
        for (auto it = text.anchors.cbegin(); it != text.anchors.cend(); ++it)
            if (it.key() <= 0xFF)
                sections << it.key();
        // Taken in the order the anchors give them, section i must be i: sections 0, 1, 3 fail at
        // index 2, with 0x002 named as missing. A text with no such anchor passes with no
        // sections.
        for (int i = 0; i < sections.size(); ++i)
            if (sections[i] != i)
                throw Failure(at(d, text.line),
                              QStringLiteral("sections du texte sans trou depuis 0x000 : %1 manque")
                                  .arg(hex(i)));
        const TopicSource& summary = d.topics[1];
        // A summary needs a text, and for each section i the summary must hold anchor 0x100 + i:
        // section 2 needs 0x102.
        if (summary.isSet()) {
            if (!text.isSet())
                throw Failure(at(d, summary.line), QStringLiteral("un résumé sans texte"));
            for (int i : sections)
                if (!summary.anchors.contains(0x100 + i))
                    throw Failure(at(d, summary.line),
                                  QStringLiteral("le résumé n'a pas l'ancre %1 de la section %2")
                                      .arg(hex(0x100 + i), hex(i)));
            // The reverse check: every summary anchor other than 0x100 must answer a section, so
            // 0x105 with only sections 0 to 3 fails.
            for (auto it = summary.anchors.cbegin(); it != summary.anchors.cend(); ++it)
                if (it.key() != 0x100 && !sections.contains(it.key() - 0x100))
                    throw Failure(
                        at(d, summary.line),
                        QStringLiteral("l'ancre %1 du résumé ne répond à aucune section du texte")
                            .arg(hex(it.key())));
        }
        // Notes, like a summary, need a text.
        if (d.topics[2].isSet() && !text.isSet())
            throw Failure(at(d, d.topics[2].line), QStringLiteral("des notes sans texte"));

        // Rule 4: an article's list follows its text, each media at an anchor of its own.
        if (d.media.contains(1)) {
            // The role-1 list is the article's list. Each entry's document exists here, because
            // requireDoc checked every entry above, so target is never null.
            const MediaSource& list = *d.media.constFind(1);
            int lastOffset = -1;
            for (const HotspotEntry& e : list.entries) {
                const DocSource* target = doc(e.doc);
                // Media-type targets must sit at anchors 0x200 to 0x3FF, and in turn that range is
                // kept for media types and type 25.
                if (isMediaType(target->type) && (e.anchor < 0x200 || e.anchor > 0x3FF))
                    throw Failure(
                        e.pos, QStringLiteral("le média %1 doit avoir une ancre de 0x200 à 0x3FF")
                                   .arg(e.doc));
                if (e.anchor >= 0x200 && e.anchor <= 0x3FF && isMediaType(target->type) == false &&
                    target->type != 25)
                    throw Failure(
                        e.pos, QStringLiteral("les ancres 0x200 à 0x3FF sont celles des médias"));
                // Anchor 0 means offset 0 unless the text defines an anchor 0, in which case its
                // offset is used like any other. Any other anchor must exist in the text.
                int offset = 0;
                if (e.anchor != 0 || text.anchors.contains(0)) {
                    if (!text.anchors.contains(e.anchor))
                        throw Failure(
                            e.pos,
                            QStringLiteral("l'ancre %1 de l'entrée %2 n'est pas dans le texte")
                                .arg(hex(e.anchor))
                                .arg(e.doc));
                    offset = text.anchors.value(e.anchor);
                }
                // Offsets may repeat but never go back: entries at offsets 40, 40, 120 pass, while
                // 40 then 12 fails at the second entry.
                if (offset < lastOffset)
                    throw Failure(e.pos, QStringLiteral("les entrées du texte suivent l'ordre de "
                                                        "leurs ancres : l'entrée %1 vient trop tôt")
                                             .arg(e.doc));
                lastOffset = offset;
            }
        }

        // Rule 8 (regions): a link, a list entry or a place name that opens a map names the
        // whole map or a region the map can highlight and zoom on.
        for (const LinkSource& l : d.links)
            checkMapContext(l.target, l.context, d.pos);
        // List entries are checked with their own context and position; toponyms are checked
        // against their own document.
        for (const MediaSource& m : d.media)
            for (const HotspotEntry& e : m.entries)
                checkMapContext(e.doc, e.context, e.pos);
        for (const ToponymSource& t : d.toponyms)
            checkMapContext(d.id, t.context, t.pos);

        // Type-specific keys.
        if (!d.forms.isEmpty() && d.type != 30)
            throw Failure(d.pos,
                          QStringLiteral("« forms » n'a de sens que pour un mot clé (type 30)"));
        // A date belongs to type 29 only. A type-29 document needs one unless it is the root of
        // kind 29.
        if (d.chrono && d.type != 29)
            throw Failure(d.pos,
                          QStringLiteral("« date » n'a de sens que pour la chronologie (type 29)"));
        if (d.type == 29 && !d.chrono && !d.rootKinds.contains(29))
            throw Failure(d.pos, QStringLiteral("une entrée de chronologie a une « date »"));
        // A dated entry's value0 is either left at 0 or equal to its year; writeStaged stores the
        // year in value0 whenever a date is given.
        if (d.chrono && d.value0 != 0 && d.value0 != d.chrono->year)
            throw Failure(d.pos,
                          QStringLiteral("la valeur d'une entrée de chronologie est son année"));
        // Type 25 needs both part0 and part1 set.
        if (d.type == 25 && (!d.part0 || !d.part1))
            throw Failure(d.pos, QStringLiteral("un auteur a un nom (part0) et un prénom (part1)"));
    }

    // topicKindOfPart maps the part to one of the three topics, which must be set in the target.
    // Parts 0 and 0x100 need no anchor of that number; any other part must be an anchor of that
    // topic.
    void checkContext(int target, int part, const SourcePos& pos) const {
        const DocSource* t = doc(target);
        if (!t)
            throw Failure(
                pos, QStringLiteral("renvoi vers le document %1, qui n'existe pas").arg(target));
        const int kind = topicKindOfPart(part);
        const TopicSource& topic = t->topics[kind];
        static const char* names[] = {"de texte", "de résumé", "de notes"};
        if (!topic.isSet())
            throw Failure(pos, QStringLiteral("renvoi vers %1 du document %2, qui n'a pas %3")
                                   .arg(hex(part))
                                   .arg(target)
                                   .arg(QLatin1String(names[kind])));
        const bool start = part == 0 || part == 0x100;
        if (!start && !topic.anchors.contains(part))
            throw Failure(pos,
                          QStringLiteral("renvoi vers l'ancre %1 du document %2, qui n'existe pas")
                              .arg(hex(part))
                              .arg(target));
    }

    // The map shows region r (context & 0x1FF) by zooming on entry r - 1 of its role-3 list
    // and lighting the movie's target "rH"; a context with a layer but no region would ask
    // for entry -1.
    void checkMapContext(int target, int context, const SourcePos& pos) const {
        // Only references to type-3 documents are checked; contexts -1 and 0 name the whole map
        // and pass.
        const DocSource* t = doc(target);
        if (!t || t->type != 3 || context == -1 || context == 0)
            return;
        // The low nine bits give the region. Context 0x205 gives region 5, which must be entry 5
        // (index 4) of the map's role-3 list, have a rectangle, and have a sprite named "5H" in
        // the movie the role-3 item plays. A context such as 0x200, with higher bits set but
        // region 0, is refused.
        const int region = context & 0x1FF;
        if (region == 0)
            throw Failure(pos, QStringLiteral("le contexte %1 de la carte %2 ne nomme aucune "
                                              "région (-1, 0, ou une région de 1 à 511)")
                                   .arg(hex(context))
                                   .arg(target));
        // The list may be shared: sharedList follows list-of to the other item, while the movie is
        // still looked up by this item's own file.
        const MediaSource* item = t->media.contains(3) ? &*t->media.constFind(3) : nullptr;
        const MediaSource* list = item ? sharedList(*item) : nullptr;
        if (!list || region > list->entries.size())
            throw Failure(pos, QStringLiteral("la région %1 de la carte %2 n'est pas une entrée "
                                              "de sa liste de rôle 3")
                                   .arg(region)
                                   .arg(target));
        if (!list->entries[region - 1].hasRect)
            throw Failure(pos, QStringLiteral("la région %1 de la carte %2 n'a pas de rectangle")
                                   .arg(region)
                                   .arg(target));
        const QString sprite = QString::number(region) + QLatin1Char('H');
        const MovieSource* movie = m_movies.value(item->file.text());
        const bool lit =
            movie && std::any_of(movie->sprites.cbegin(), movie->sprites.cend(),
                                 [&](const MovieSource::Sprite& sp) { return sp.name == sprite; });
        if (!lit)
            throw Failure(pos, QStringLiteral("la région %1 de la carte %2 n'a pas de cible « %3 » "
                                              "dans son film")
                                   .arg(region)
                                   .arg(target)
                                   .arg(sprite));
    }

    // The list a media item reads: its own, or the one it shares with another item.
    const MediaSource* sharedList(const MediaSource& m) const {
        // list-of is followed one step only; a missing target document or role gives nullptr.
        if (m.listOfDoc < 0)
            return &m;
        const DocSource* other = doc(m.listOfDoc);
        return other && other->media.contains(m.listOfRole) ? &*other->media.constFind(m.listOfRole)
                                                            : nullptr;
    }

    // A document may have several parents, but no document is its own descendant: the
    // reader walks parents and children (classification, rubrics) and would never stop.
    // Refused at the document whose children close the cycle, with the cycle named.
    void checkChildCycles() const {
        // An iterative depth-first walk with three states. Open marks the documents on the current
        // path, so meeting an Open child closes a cycle; the explicit stack avoids recursion on
        // long chains of children.
        enum class State { Unseen, Open, Done };
        QHash<int, State> state;
        struct Frame {
            const DocSource* doc;
            qsizetype next;
        };
        for (const DocSource& root : m_model.docs) {
            // state.value gives Unseen for ids never met, so each document starts a walk at most
            // once and Done ones are skipped.
            if (state.value(root.id) != State::Unseen)
                continue;
            QList<Frame> path{{&root, 0}};
            state[root.id] = State::Open;
            while (!path.isEmpty()) {
                Frame& f = path.last();
                // All children of the top frame have been taken: it is finished and leaves the
                // path.
                if (f.next == f.doc->children.size()) {
                    state[f.doc->id] = State::Done;
                    path.removeLast();
                    continue;
                }
                // f is a reference into path. It stays usable here because the append below comes
                // after its last use.
                const int c = f.doc->children[f.next++];
                const State cs = state.value(c);
                // The cycle is read back from where c sits on the path: with path 1, 2, 3 and
                // child 1, the message reads 1 → 2 → 3 → 1 and points at document 3.
                if (cs == State::Open) {
                    QStringList cycle;
                    qsizetype i = path.size() - 1;
                    while (path[i].doc->id != c)
                        --i;
                    for (; i < path.size(); ++i)
                        cycle << QString::number(path[i].doc->id);
                    cycle << QString::number(c);
                    throw Failure(f.doc->pos, QStringLiteral("les enfants forment un cycle : %1")
                                                  .arg(cycle.join(QStringLiteral(" → "))));
                }
                // A Done child was fully walked from elsewhere and cannot close a cycle through
                // this path. doc(c) is non-null, since checkDocument required every child.
                if (cs == State::Unseen) {
                    state[c] = State::Open;
                    path.append({doc(c), 0});
                }
            }
        }
    }

    // Rules 6, 7 and 8 (animated maps): what depends on a document's parents.
    void checkParents() const {
        // Built in model order; when no parent is declared, the first element serves as the first
        // parent.
        QMap<int, QList<int>> parents; // child -> parents, ascending ids
        for (const DocSource& d : m_model.docs) {
            for (int c : d.children)
                parents[c] << d.id;
            // The rubric children of one parent, in child order, must have ids one apart: 40, 41,
            // 42 pass, while 40, 42 fail naming 42 after 40.
            QList<int> rubrics;
            for (int c : d.children)
                if (isRubricMenuType(doc(c)->type))
                    rubrics << c;
            for (int i = 1; i < rubrics.size(); ++i)
                if (rubrics[i] != rubrics[i - 1] + 1)
                    throw Failure(d.pos,
                                  QStringLiteral("les rubriques sœurs ont des numéros qui se "
                                                 "suivent dans l'ordre des enfants : %1 après %2")
                                      .arg(rubrics[i])
                                      .arg(rubrics[i - 1]));
        }
        for (const DocSource& d : m_model.docs) {
            const QList<int> ps = parents.value(d.id);
            // The first parent is the declared one, else the first collected, else -1 for a
            // document with no parent.
            const int first = d.firstParent >= 0 ? d.firstParent : (ps.isEmpty() ? -1 : ps.first());
            // Parts (types 31 and 32) name in value0 a part of their first parent: an anchor of
            // any of its topics, or 0 when the parent has a text. A value0 of 0x102 needs anchor
            // 0x102 in one of the parent's topics.
            if (d.type == 31 || d.type == 32) {
                if (first < 0)
                    throw Failure(d.pos,
                                  QStringLiteral("une partie (type %1) a un parent").arg(d.type));
                // doc(first) exists: a declared first parent was checked in checkDocument, and a
                // collected parent is a document of the model.
                const DocSource* p = doc(first);
                bool found = false;
                for (const TopicSource& t : p->topics)
                    found = found || t.anchors.contains(d.value0) ||
                            (d.value0 == 0 && p->topics[0].isSet());
                if (!found)
                    throw Failure(d.pos,
                                  QStringLiteral("la valeur %1 n'est pas une partie du document %2")
                                      .arg(hex(d.value0))
                                      .arg(first));
            }
            // A type-4 document with a parent needs that parent to carry a role-3 media.
            if (d.type == 4 && first >= 0 && !doc(first)->media.contains(3))
                throw Failure(
                    d.pos,
                    QStringLiteral(
                        "une carte animée enfant a un parent avec un film de rôle 3 (document %1)")
                        .arg(first));
        }
    }

    // Fixed documents: one per kind, and rule 9 for the daily quotes.
    void checkRoots() const {
        // roots and trees map each kind to the first document that claims it; a second claim
        // fails, naming both documents.
        QMap<int, int> roots, trees;
        for (const DocSource& d : m_model.docs) {
            for (int k : d.rootKinds) {
                if (roots.contains(k))
                    throw Failure(d.pos,
                                  QStringLiteral("document fixe %1 déjà donné par le document %2")
                                      .arg(k)
                                      .arg(roots[k]));
                roots.insert(k, d.id);
            }
            for (int k : d.treeKinds) {
                if (trees.contains(k))
                    throw Failure(d.pos, QStringLiteral("arbre %1 déjà donné par le document %2")
                                             .arg(k)
                                             .arg(trees[k]));
                trees.insert(k, d.id);
            }
        }
        // Kind 52's root opens a run of 366 consecutive ids, itself included, all of type 52: a
        // root at 5000 needs 5000 to 5365.
        if (roots.contains(52)) {
            const DocSource& first = *doc(roots[52]);
            for (int i = 0; i < 366; ++i) {
                const DocSource* q = doc(roots[52] + i);
                if (!q || q->type != 52)
                    throw Failure(first.pos,
                                  QStringLiteral("les 366 citations se suivent depuis %1 : %2 "
                                                 "manque ou n'est pas de type 52")
                                      .arg(roots[52])
                                      .arg(roots[52] + i));
            }
        }
    }

    // A movie's "nav" targets and "atl" positions are entries of the list of the item that
    // plays it.
    void checkMovies() const {
        // Used when the playing item's list cannot be found, so that every position or entry
        // target then fails.
        static const QList<HotspotEntry> none;
        for (const DocSource& d : m_model.docs) {
            for (const MediaSource& item : d.media) {
                // Only kind-4 items in roles 3 or 5 that play a produced movie are checked.
                if (item.kind != 4 || !m_movies.contains(item.file.text()) ||
                    (item.role != 3 && item.role != 5))
                    continue;
                // The list is the document's role-3 item if it has one, else its role-5 item; one
                // of them exists, since item itself has role 3 or 5.
                const MediaSource& own = *d.media.constFind(d.media.contains(3) ? 3 : 5);
                const MediaSource* shared = sharedList(own);
                const QList<HotspotEntry>& entries = shared ? shared->entries : none;
                for (const auto& h : m_movies[item.file.text()]->hotspots) {
                    const Command c = parseCommand(h.command);
                    // atl with a first argument other than doc or chr targets a 1-based position:
                    // with 4 entries, 1 to 4 pass and 0 or 5 fail.
                    if (c.head == QLatin1String("atl") && !c.args.isEmpty() &&
                        c.args.first().first != QLatin1String("doc") &&
                        c.args.first().first != QLatin1String("chr")) {
                        const auto p = parseNumber(c.args.first().second);
                        if (!p || *p < 1 || *p > entries.size())
                            throw Failure(
                                item.pos.file.isEmpty() ? d.pos : item.pos,
                                QStringLiteral("la zone « %1 » du film %2 vise la "
                                               "position %3, hors de la liste du rôle "
                                               "%4 (1 à %5)")
                                    .arg(h.command, item.file.text(), c.args.first().second)
                                    .arg(own.role)
                                    .arg(entries.size()));
                        continue;
                    }
                    // With these heads, a first argument that is neither doc nor chr targets an
                    // entry by local id.
                    static const QStringList heads = {QStringLiteral("chr"), QStringLiteral("mus"),
                                                      QStringLiteral("nav"), QStringLiteral("me")};
                    if (!heads.contains(c.head) || c.args.isEmpty() ||
                        c.args.first().first == QLatin1String("doc") ||
                        c.args.first().first == QLatin1String("chr"))
                        continue;
                    const auto v = parseNumber(c.args.first().second);
                    // Only the low 16 bits are compared with the entries' local ids: 0x10007 looks
                    // for local id 7. An unreadable number becomes -1.
                    const int local = v ? static_cast<int>(*v & 0xFFFF) : -1;
                    bool found = false;
                    for (const HotspotEntry& e : entries)
                        found = found || e.localId == local;
                    if (!found)
                        throw Failure(item.pos.file.isEmpty() ? d.pos : item.pos,
                                      QStringLiteral("la zone « %1 » du film %2 vise l'entrée %3, "
                                                     "absente de la liste du rôle %4")
                                          .arg(h.command, item.file.text())
                                          .arg(local)
                                          .arg(own.role));
                }
            }
        }
    }

    // Rules 13 to 15: the library assistant finds every criterion its window names, each
    // work's criteria exist, and a univers name fits on its button.
    void checkCriteria() const {
        // Names are compared after outside::foldText, so two spellings that fold alike are one
        // name; a later criterion with the same folded name replaces the earlier one in byName.
        QHash<QString, const CriterionSource*> byName;
        for (const CriterionSource& c : m_model.criteria) {
            byName.insert(outside::foldText(c.name), &c);
            // The size counts QString characters, so a univers name of 25 fails.
            if (c.kind == QLatin1String("univers") && c.name.size() > 24)
                throw Failure(c.pos, QStringLiteral("univers « %1 » : %2 caractères, 24 au plus")
                                         .arg(c.name)
                                         .arg(c.name.size()));
        }
        // Window criteria are required only when the sources have a criteria block, marked by a
        // non-empty criteriaPos file.
        if (!m_model.criteriaPos.file.isEmpty()) {
            for (const auto& [kind, names] : windowCriteria()) {
                for (const QString& name : names) {
                    const CriterionSource* c = byName.value(outside::foldText(name));
                    if (!c)
                        throw Failure(m_model.criteriaPos,
                                      QStringLiteral("critère « %1 » (%2) manquant : la fenêtre "
                                                     "de l'assistant le demande")
                                          .arg(name, kind));
                    // A criterion found by name but in another class is reported at the criterion
                    // itself.
                    if (c->kind != kind)
                        throw Failure(c->pos, QStringLiteral("critère « %1 » de classe %2 : la "
                                                             "fenêtre de l'assistant le veut %3")
                                                  .arg(c->name, c->kind, kind));
                }
            }
        }
        // Each document's criteria must name a criterion of the block; a fault is reported at the
        // document's criteria line.
        for (const DocSource& d : m_model.docs)
            for (const QString& name : d.criteria)
                if (!byName.contains(outside::foldText(name)))
                    throw Failure(
                        at(d, d.criteriaLine),
                        QStringLiteral("critère « %1 » absent du bloc [criteria]").arg(name));
    }

    // Held by reference: the checker lives only for the length of checkModel's call.
    const Model& m_model;
    QMap<QString, Produced> m_produced;
    QMap<QString, const MovieSource*> m_movies; // by where they land
};

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw Failure(SourcePos{path, 0, {}}, QStringLiteral("écriture impossible"));
}

// .jpg and .jpeg in any case are saved as JPEG at quality 85; everything else is saved as PNG at
// the default compression.
void writeImage(const QString& path, const QImage& img) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool jpeg = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                      path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    if (!img.save(path, jpeg ? "JPEG" : "PNG", jpeg ? 85 : -1))
        throw Failure(SourcePos{path, 0, {}}, QStringLiteral("écriture de l'image impossible"));
}

} // namespace

// The criteria the library assistant's window asks for, by class; checkCriteria requires each of
// them when a criteria block exists.
const QList<QPair<QString, QStringList>>& windowCriteria() {
    static const QList<QPair<QString, QStringList>> names = {
        {QStringLiteral("genre"),
         {QStringLiteral("Autobiographie et essai"), QStringLiteral("Poésie"),
          QStringLiteral("Roman et récit"), QStringLiteral("Théâtre")}},
        {QStringLiteral("action"),
         {QStringLiteral("Destin"), QStringLiteral("Érotisme"), QStringLiteral("Errance"),
          QStringLiteral("Mort"), QStringLiteral("Rencontre"), QStringLiteral("Séparation"),
          QStringLiteral("Violence")}},
        {QStringLiteral("monde"),
         {QStringLiteral("Amour"), QStringLiteral("Beauté"), QStringLiteral("Bonheur"),
          QStringLiteral("Désir"), QStringLiteral("Étrangeté"), QStringLiteral("Humour"),
          QStringLiteral("Imagination"), QStringLiteral("Mémoire"), QStringLiteral("Ruse")}},
        {QStringLiteral("tonalite"),
         {QStringLiteral("Angoisse"), QStringLiteral("Gaieté"), QStringLiteral("Ironie"),
          QStringLiteral("Nostalgie"), QStringLiteral("Optimisme"), QStringLiteral("Passion"),
          QStringLiteral("Rêverie"), QStringLiteral("Révolte"), QStringLiteral("Scepticisme")}},
        {QStringLiteral("classique"), {QStringLiteral("Un classique")}},
        {QStringLiteral("decouverte"), {QStringLiteral("À découvrir")}},
    };
    return names;
}

namespace {

// Roles 1 and 2 say that the document has a text and a summary.
void addTextMedia(DocSource& d) {
    // Role 1 follows the text (topic 0) and role 2 the summary (topic 1). A set topic makes an
    // automatic item of kind 1, created if absent. Entries given for a role whose topic is missing
    // fail at the first of them.
    for (int role = 1; role <= 2; ++role) {
        const bool has = d.topics[role - 1].isSet();
        if (has) {
            MediaSource& m = d.media[role];
            m.role = role;
            m.kind = 1;
            m.automatic = true;
        } else if (d.media.contains(role)) {
            throw Failure(d.media[role].entries.first().pos,
                          QStringLiteral("des entrées de rôle %1 sans %2")
                              .arg(role)
                              .arg(role == 1 ? QStringLiteral("texte") : QStringLiteral("résumé")));
        }
    }
}

// A heading needs its topic's text; the check comes before compiling, so the fault names the
// document.
void refuseHeadingWithoutText(const DocSource& d, const TopicSource& t) {
    if (!t.isSet() && !t.heading.isEmpty())
        throw Failure(d.pos, QStringLiteral("un en-tête sans texte"));
}

} // namespace

// Compiles the topics of a model read whole, skipping topics already written, then adds the text
// media.
void compileModel(Model& model) {
    for (DocSource& d : model.docs) {
        for (int kind = 0; kind < 3; ++kind) {
            TopicSource& t = d.topics[kind];
            refuseHeadingWithoutText(d, t);
            if (t.isSet() && !t.written)
                compileTopic(t, d.id, kind, d.pos);
        }
        addTextMedia(d);
    }
}

// Runs every check; the first broken rule throws.
void checkModel(const Model& model) {
    Checker(model).run();
}

namespace {

// Everything is built beside the output and moved in at the end: the media and templates
// folders are replaced whole (nothing stale stays), and a build that fails or is killed
// leaves the previous base as it was. The base's writer w writes in that folder too; the
// topics are already in it when topicsWritten. releaseDocs, when given, is called once the
// documents are handed to the writer: its indexing needs the memory more than they do.
void writeStaged(const Model& model, const QString& srcDir, StagedOutput& staged,
                 outside::BaseWriter& w, bool topicsWritten,
                 const std::function<void()>& releaseDocs = {}) {
    const QDir out(staged.path());
    // Gives the landing file for a media path, or an empty path for a disc marked absent, whose
    // files are never written. It dereferences the disc's entry, so the disc must be declared, as
    // requireFile and checkDiscsAndProducers demand.
    auto target = [&](const MediaPath& p) -> QString {
        const DiscSource& d = *model.discs.constFind(p.disc);
        if (d.absent)
            return QString();
        return out.filePath(QStringLiteral("media/%1/%2").arg(d.subdir, p.path));
    };
    QMap<QString, QImage> drawn; // frames of movies are read back from here
    // Each image is drawn once and written at its own size. Each thumbnail is the same picture
    // scaled to fit its size, keeping proportions: a 400x300 picture for a 100x100 thumbnail gives
    // 100x75.
    for (const ImageRecipe& s : model.images) {
        const QImage img = drawPicture(s);
        if (const QString path = target(s.out); !path.isEmpty())
            writeImage(path, img);
        for (const auto& t : s.thumbs)
            if (const QString path = target(t.out); !path.isEmpty())
                writeImage(path, img.scaled(t.size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    for (const SoundSource& s : model.sounds)
        if (const QString path = target(s.out); !path.isEmpty())
            writeFile(path, synthesizeSound(s.wave, s.notes));
    for (const MovieSource& s : model.movies)
        if (const QString path = target(s.out); !path.isEmpty())
            writeFile(path, movieJson(s));
    // A video is drawn frame by frame from its motif, with phase set to the frame index, then
    // packed as an MJPEG AVI at its rate.
    for (const VideoSource& s : model.videos) {
        const QString path = target(s.out);
        if (path.isEmpty())
            continue;
        QList<QImage> frames;
        for (int i = 0; i < s.frames; ++i) {
            ImageRecipe frame;
            frame.out = s.out;
            frame.size = s.size;
            frame.motif = s.motif;
            frame.colors = s.colors;
            frame.text = s.text;
            frame.phase = i;
            frames << drawPicture(frame);
        }
        writeFile(path, mjpegAvi(frames, s.rate));
    }
    for (const FileSource& s : model.files) {
        const QString path = target(s.out);
        if (path.isEmpty())
            continue;
        writeFile(path, readSourceFile(srcDir, s));
    }
    // Templates, and the idle picture of the video player beside them.
    bool blackGiven = false;
    // Templates are copied by bare file name into templates/, so of two templates with the same
    // name, the later one stays; a template that cannot be opened is reported at its path.
    for (const QString& t : model.templates) {
        QFile in(QDir(srcDir).filePath(t));
        if (!outside::openRegularFile(in))
            throw Failure(SourcePos{t, 0, {}}, QStringLiteral("lecture impossible"));
        const QString name = QFileInfo(t).fileName();
        blackGiven = blackGiven || name == QLatin1String("black.avi");
        writeFile(out.filePath(QStringLiteral("templates/") + name), in.readAll());
    }
    // Without a template named black.avi, a one-frame 160x120 black video at rate 1 is written
    // under that name.
    if (!blackGiven) {
        QImage black(160, 120, QImage::Format_RGB32);
        black.fill(Qt::black);
        writeFile(out.filePath(QStringLiteral("templates/black.avi")), mjpegAvi({black}, 1));
    }

    // The base itself.
    for (auto it = model.meta.cbegin(); it != model.meta.cend(); ++it)
        w.setMeta(it.key(), it.value());
    for (const DiscSource& d : model.discs)
        w.addDisc(d.number, d.label, d.subdir);
    for (const DocSource& d : model.docs) {
        // value0 carries the year for a dated document, whatever value0 was given; a missing word
        // count is stored as 0.
        w.addDocument({.id = d.id,
                       .type = d.type,
                       .title = d.title,
                       .part0 = d.part0,
                       .part1 = d.part1,
                       .credit = d.credit,
                       .wordCount = d.words.value_or(0),
                       .value0 = d.chrono ? d.chrono->year : d.value0,
                       .sortKey = d.sortKey,
                       .group = d.group});
    }
    // The library assistant: criteria by index, then the works.
    QHash<QString, int> criterionIndex;
    // Works refer to criteria by index, looked up by folded name just as checkCriteria matched
    // them.
    for (const CriterionSource& c : model.criteria) {
        w.addCriterion(c.index, c.name, c.kind);
        criterionIndex.insert(outside::foldText(c.name), c.index);
    }
    for (const DocSource& d : model.docs)
        for (const QString& name : d.criteria)
            w.addWork(d.id, criterionIndex.value(outside::foldText(name)));
    // Children in order; a child's parents ranked with its first parent first, then by id.
    QMap<int, QList<int>> parents;
    for (const DocSource& d : model.docs)
        for (int c : d.children)
            parents[c] << d.id;
    // The declared first parent is moved to the front and the others keep model order. Parents 2,
    // 5, 9 with first parent 9 become 9, 2, 5, so document 5 ranks 2 for this child.
    for (auto it = parents.begin(); it != parents.end(); ++it) {
        const int first = model.docs[it.key()].firstParent;
        if (first >= 0) {
            it->removeAll(first);
            it->prepend(first);
        }
    }
    // pos is the child's place among its parent's children; the last value is this parent's rank
    // among the child's parents.
    for (const DocSource& d : model.docs)
        for (int pos = 0; pos < d.children.size(); ++pos)
            w.addChild(d.id, d.children[pos], pos,
                       static_cast<int>(parents[d.children[pos]].indexOf(d.id)));
    for (const DocSource& d : model.docs)
        for (const LinkSource& l : d.links)
            w.addLink(d.id, l.target, l.context, l.category);
    // Writer ids of the media already added, by document and role, for list-of references.
    QMap<QPair<int, int>, qint64> mediaIds;
    auto addMedia = [&](const DocSource& d, const MediaSource& m) {
        outside::MediaRecord r;
        r.docId = d.id;
        r.role = m.role;
        r.kind = m.kind;
        r.disc = m.file.isSet() ? m.file.disc : m.picture.disc;
        r.file = m.file.path;
        r.picture = m.picture.path;
        // listOf takes the id of the shared item, which must already be in mediaIds; this is why
        // there are two passes below.
        if (m.listOfDoc >= 0)
            r.listOf = mediaIds.value({m.listOfDoc, m.listOfRole});
        const qint64 id = w.addMedia(r);
        mediaIds.insert({d.id, m.role}, id);
        for (const HotspotEntry& e : m.entries) {
            outside::HotspotRecord h{.docId = e.doc,
                                     .localId = e.localId,
                                     .anchor = e.anchor,
                                     .context = e.context,
                                     .title = e.title,
                                     .rect = {}};
            // QRect's two-point form takes both corners inclusive, from (l, t) to (r, b).
            if (e.hasRect)
                h.rect = QRect(QPoint(e.l, e.t), QPoint(e.r, e.b));
            w.addHotspot(id, h);
        }
    };
    // Items with their own list go first, so that each sharing item, added in the second pass,
    // finds its target's id.
    for (const DocSource& d : model.docs)
        for (const MediaSource& m : d.media)
            if (m.listOfDoc < 0)
                addMedia(d, m);
    for (const DocSource& d : model.docs)
        for (const MediaSource& m : d.media)
            if (m.listOfDoc >= 0)
                addMedia(d, m);
    for (const DocSource& d : model.docs) {
        for (int kind = 0; kind < 3; ++kind) {
            const TopicSource& t = d.topics[kind];
            if (!t.isSet())
                continue;
            // Topics go to the writer here only when the stream has not already sent them. Anchors
            // are written in either case, since the model keeps them.
            if (!topicsWritten)
                w.addTopic(d.id, static_cast<outside::TopicKind>(kind), t.storedHeading,
                           t.storedBody);
            for (auto it = t.anchors.cbegin(); it != t.anchors.cend(); ++it)
                w.addAnchor(d.id, it.key(), it.value());
        }
        // Only indexed type-30 documents become keywords, and each of their forms is added with
        // the fixed value 4.
        if (d.type == 30 && d.indexed) {
            w.addKeyword(d.id);
            for (const QString& f : d.forms)
                w.addKeywordForm(d.id, f, 4);
        }
        for (int k : d.rootKinds)
            w.setRootDocument(k, d.id);
        for (int k : d.treeKinds)
            w.setKindTree(k, d.id);
        for (const ToponymSource& t : d.toponyms)
            w.addToponym(t.name, d.id, t.context);
        if (d.chrono) {
            outside::ChronoRecord c;
            c.docId = d.id;
            c.year = d.chrono->year;
            // Month and day are copied only when a month is given; otherwise the record keeps its
            // defaults.
            if (d.chrono->month) {
                c.month = d.chrono->month;
                c.day = d.chrono->day;
            }
            c.seq = d.chrono->seq;
            w.addChronoEvent(c);
        }
    }
    // The local tables go first, then the caller's documents, so finish runs with that memory
    // freed; nothing after this point reads model.docs.
    if (releaseDocs) {
        parents.clear();
        mediaIds.clear();
        releaseDocs();
    }
    w.finish();
    // Always written, empty without sources: no dictionary of an earlier build stays.
    const QString dico = dictionaryFolder(model.meta);
    writeDictionary(staged.path(), dico, model.dictionary);
    // The staged entries to move in are the base's own, plus what the dictionary made: the two
    // lexicon files when no folder is named, else the folder's first path component ("dico" for
    // "dico/fr").
    QStringList entries = StagedOutput::baseEntries();
    const QStringList made = dico.isEmpty() ? QStringList{QLatin1String(outside::kLexiconDicName),
                                                          QLatin1String(outside::kLexiconRefName)}
                                            : QStringList{dico.section(QLatin1Char('/'), 0, 0)};
    for (const QString& e : made)
        if (!entries.contains(e))
            entries << e;
    // Moves the staged entries into the output; until then the previous base stays as it was.
    staged.commit(entries);
}

// A document's topics compiled in place, on whichever thread reads it. The source body
// stays until the stored texts are written (it says that the topic is set).
void compileDocument(DocSource& d) {
    // Topics already written are skipped, so a second call on the same document does no work
    // twice.
    for (int kind = 0; kind < 3; ++kind) {
        TopicSource& t = d.topics[kind];
        refuseHeadingWithoutText(d, t);
        if (!t.isSet() || t.written)
            continue;
        compileTopic(t, d.id, kind, d.pos);
        t.heading = t.plain = QString();
    }
}

// The sources read as a stream: each file is cut into parts of a few dozen documents,
// which the workers read and compile while this thread takes the parts done, in the order
// written, into the model and the writer. A fixed number of parts are in flight: the
// memory holds a file or two of text and those parts, whatever the corpus. The other
// blocks (discs, pictures, chronology...) are read here, in their turn, with the model as
// it stands then, so that the base and the first fault named are those of a reading in
// order, whatever the number of threads.
class SourceStream {
public:
    // Parts in flight are 2 × threads + 2, so 10 for 4 threads. With one thread no pool is made,
    // and every part is read on this thread when it is taken.
    SourceStream(Model& model, outside::BaseWriter& writer, int threads)
        : m_model(model), m_writer(writer), m_inFlight(static_cast<size_t>(2 * threads + 2)) {
        if (threads > 1)
            m_pool.emplace(threads);
    }

    // The parts and their tasks share the text, so it lives until the last part of the file has
    // been taken.
    void file(const QString& fileName, QString text) {
        auto shared = std::make_shared<const QString>(std::move(text));
        for (const SourcePart& part : splitSource(*shared, kDocsPerPart)) {
            // When the window is full, the oldest part is taken first, which may wait for its
            // worker; this keeps memory bounded.
            if (m_parts.size() >= m_inFlight)
                takeOldest();
            Part p{fileName, shared, part, {}};
            // Only parts made only of documents go to workers; other blocks are read later on this
            // thread, in order, with the model as it stands then.
            if (part.docsOnly && m_pool)
                p.read = m_pool->run(
                    [fileName, shared, part] { return readPart(fileName, *shared, part); });
            m_parts.push_back(std::move(p));
        }
    }

    void finish() {
        while (!m_parts.empty())
            takeOldest();
    }

private:
    // Enough documents to be worth a task, few enough to keep every thread busy.
    static constexpr int kDocsPerPart = 32;

    // A part of documents read and compiled; a document whose topics fail is its last.
    struct ReadPart {
        DocsPart read;
        std::optional<Failure> compileFault;
    };

    struct Part {
        QString fileName;
        std::shared_ptr<const QString> text;
        SourcePart part;
        std::future<ReadPart> read; // of a part of documents, on a worker
    };

    // Reads the part's documents and compiles each in turn. On the first compile fault the list is
    // cut after the faulty document, so earlier documents still reach the model and the fault is
    // thrown in reading order.
    static ReadPart readPart(const QString& fileName, const QString& text, const SourcePart& part) {
        ReadPart out{readDocsPart(fileName, text, part), {}};
        std::vector<DocSource>& docs = out.read.docs;
        for (size_t i = 0; i < docs.size(); ++i) {
            try {
                compileDocument(docs[i]);
            } catch (const Failure& f) {
                out.compileFault = f;
                docs.resize(i + 1);
                break;
            }
        }
        return out;
    }

    // Parts are taken oldest first, so writes and the first fault follow the reading order,
    // whichever worker finished first.
    void takeOldest() {
        Part p = std::move(m_parts.front());
        m_parts.pop_front();
        if (!p.part.docsOnly) {
            // A part holding other blocks is read here; the callback compiles and writes each
            // document id as readSourceText reports it.
            readSourceText(
                p.fileName, QStringView(*p.text).mid(p.part.begin, p.part.end - p.part.begin),
                m_model,
                [this](const QList<int>& ids) {
                    for (int id : ids) {
                        DocSource& d = m_model.docs[id];
                        compileDocument(d);
                        write(d);
                    }
                },
                p.part.firstLine, p.part.endLine);
            return;
        }
        // Waits for the worker's result, or reads the part here when no task was made. p is then
        // emptied, so its hold on the file text goes.
        ReadPart done = p.read.valid() ? p.read.get() : readPart(p.fileName, *p.text, p.part);
        p = Part{};
        std::vector<DocSource>& docs = done.read.docs;
        for (size_t i = 0; i < docs.size(); ++i) {
            DocSource& d = docs[i];
            // A number already in the model is refused before this document's compile fault is
            // thrown, so a duplicate is named first.
            if (const auto other = m_model.docs.constFind(d.id); other != m_model.docs.cend())
                throw duplicateDocument(d.pos, d.id, other->pos);
            if (done.compileFault && i + 1 == docs.size())
                throw *done.compileFault;
            const int id = d.id;
            // The document is moved into the model, then its topics go to the writer and are
            // cleared from the model's copy.
            write(*m_model.docs.insert(id, std::move(d)));
        }
        // A reading failure is thrown only after the documents read before it are in the model.
        if (const DocsPart& r = done.read; r.failure) {
            // A second document of a number is refused as soon as its header is read.
            if (const auto other = m_model.docs.constFind(r.failedDoc);
                r.failedDoc >= 0 && other != m_model.docs.cend())
                throw duplicateDocument(r.failedDocPos, r.failedDoc, other->pos);
            throw *r.failure;
        }
    }

    // The compiled topics go to the writer in the order read; the model keeps what the
    // checks need.
    void write(DocSource& d) {
        // Each topic is sent once: written marks it and the bodies are cleared, leaving the
        // anchors and references that the checks use.
        for (int kind = 0; kind < 3; ++kind) {
            TopicSource& t = d.topics[kind];
            if (!t.isSet() || t.written)
                continue;
            m_writer.addTopic(d.id, static_cast<outside::TopicKind>(kind), t.storedHeading,
                              t.storedBody);
            t.body = t.storedHeading = t.storedBody = QString();
            t.written = true;
        }
    }

    Model& m_model;
    outside::BaseWriter& m_writer;
    size_t m_inFlight;
    std::optional<outside::WorkerPool> m_pool;
    std::deque<Part> m_parts;
};

} // namespace

// Writes a model read whole. Its topics are still held, so writeStaged sends them (topicsWritten
// false). The writer's thread count is left as it is unless threads is positive.
void writeOutput(const Model& model, const QString& srcDir, const QString& outDir, int threads) {
    StagedOutput staged(outDir);
    outside::BaseWriter w(QDir(staged.path()).filePath(QStringLiteral("talmora.db")));
    if (threads > 0)
        w.setThreads(threads);
    writeStaged(model, srcDir, staged, w, false);
}

// Reads, compiles and writes the documents through the stream, then adds the text media and checks
// the whole model. The stream's scope ends first, so the stream and its pool are destroyed before
// the checks run.
void buildFromSources(const QString& srcDir, const QString& outDir, int threads) {
    const int workers = outside::workerCount(threads);
    StagedOutput staged(outDir);
    outside::BaseWriter w(QDir(staged.path()).filePath(QStringLiteral("talmora.db")));
    w.setThreads(workers);
    Model model;
    {
        SourceStream stream(model, w, workers);
        streamSources(srcDir, model, [&stream](const QString& fileName, QString text) {
            stream.file(fileName, std::move(text));
        });
        stream.finish();
    }
    // Text media are added only now, once every document is in the model, because the stream path
    // does not call compileModel.
    for (DocSource& d : model.docs)
        addTextMedia(d);
    checkModel(model);
    // The topics are already with the writer, and the documents are released before the writer
    // finishes.
    writeStaged(model, srcDir, staged, w, true, [&model] { model.docs.clear(); });
}

} // namespace mkbase
