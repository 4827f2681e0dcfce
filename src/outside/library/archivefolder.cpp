/*
 * Loads, edits and saves the personal archives as a tree of ArchiveFolder lists kept in a compact
 * JSON file. ReadFile and ReadBytes check the bytes into a ParsedFolder tree without touching the
 * base. OpenRead then asks the base, in one call, which ids it has, and ArchiveReader::fill builds
 * the folders, keeping each unknown id as a hidden entry at its place. Every folder of one archive
 * holds the same RootState: title, file, modified flag, total entry count and change handler.
 * Edits keep that count and the hidden positions in step and end with touch, and ArchiveWriter
 * walks the tree back into bytes with the hidden entries where they stood.
 */
#include "outside/library/archivefolder.h"

#include "outside/library/document.h"
#include "outside/library/errors.h"
#include "outside/library/regularfile.h"
#include "outside/library/savefile.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace outside {

namespace {

// Written into every file and required exactly on reading: a file with any other value, or with
// none, is refused.
const QString kFormat = QStringLiteral("talmora-archive/1");
// An id above this fails the parse, and so does a negative one.
constexpr qint32 kMaxDocumentId = 524287;

// A folder as the file gives it, before the ids are checked against the base.
struct ParsedFolder {
    qint32 type = 0;
    QString name;
    QVector<ListEntry> documents;
    QVector<ParsedFolder> folders;
};

// Thrown anywhere in the parse and caught once in ReadBytes, which then returns a content whose
// read flag stays false.
struct BadFile {};

// Accepts only a JSON number that is finite, whole and within [lo, hi]: 3.0 gives 3, while 3.5,
// "3" or 1e300 fail, so the later narrowing casts never lose anything.
bool integral(const QJsonValue& v, double lo, double hi, qint64& out) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

// A missing "documents" key gives an empty list, but a present one that is not an array, or any
// malformed entry in it, fails the whole file.
QVector<ListEntry> parseDocuments(const QJsonObject& o) {
    QVector<ListEntry> out;
    const QJsonValue v = o.value(QStringLiteral("documents"));
    if (v.isUndefined())
        return out;
    if (!v.isArray())
        throw BadFile{};
    const QJsonArray a = v.toArray();
    out.reserve(a.size());
    for (const QJsonValue& e : a) {
        if (!e.isObject())
            throw BadFile{};
        const QJsonObject d = e.toObject();
        qint64 id = 0;
        // An absent context reads as -1, the value the writer leaves out, so writing and reading
        // give back the same entry.
        qint64 context = -1;
        if (!integral(d.value(QStringLiteral("id")), 0, kMaxDocumentId, id))
            throw BadFile{};
        const QJsonValue c = d.value(QStringLiteral("context"));
        // The full qint32 range is allowed, so the cast when the entry is appended is exact.
        if (!c.isUndefined() && !integral(c, std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max(), context))
            throw BadFile{};
        out.append({static_cast<qint32>(id), static_cast<qint32>(context)});
    }
    return out;
}

// The root's folders are parsed at depth 1, and a non-empty array at depth 9 fails, so at most
// eight levels of folders lie below the root; an empty array is allowed at any depth.
QVector<ParsedFolder> parseFolders(const QJsonObject& o, int depth) {
    QVector<ParsedFolder> out;
    const QJsonValue v = o.value(QStringLiteral("folders"));
    if (v.isUndefined())
        return out;
    if (!v.isArray())
        throw BadFile{};
    const QJsonArray a = v.toArray();
    if (!a.isEmpty() && depth > ArchiveFolder::kMaxDepth)
        throw BadFile{};
    for (const QJsonValue& e : a) {
        if (!e.isObject())
            throw BadFile{};
        const QJsonObject f = e.toObject();
        ParsedFolder p;
        qint64 type = 0;
        if (!integral(f.value(QStringLiteral("type")), 0, ArchiveFolder::kMaxFolderType, type))
            throw BadFile{};
        const QJsonValue name = f.value(QStringLiteral("name"));
        // A name is required and must be a string; any text is taken as it is.
        if (!name.isString())
            throw BadFile{};
        p.type = static_cast<qint32>(type);
        p.name = name.toString();
        p.documents = parseDocuments(f);
        p.folders = parseFolders(f, depth + 1);
        out.append(std::move(p));
    }
    return out;
}

// Every id of the tree, each once however often it appears, marked false until the base has
// answered for it.
void collectIds(const ParsedFolder& f, QHash<qint32, bool>& ids) {
    for (const auto& e : f.documents)
        ids.insert(e.id, false);
    for (const auto& sub : f.folders)
        collectIds(sub, ids);
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void appendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

// Writes the archive compact: an entry is some 10 to 36 bytes, so that the largest
// archive taken stays far within what is read back.
struct ArchiveWriter {
    // Merges hidden entries back among the shown ones: hidden.before == i puts it just before
    // shown entry i, and the pass at i == n writes those that end the folder. Shown [A,B] with
    // hidden X before 0 and Y before 2 gives X,A,B,Y.
    static void documents(QByteArray& out, const ArchiveFolder& folder) {
        out += "\"documents\":[";
        const QVector<ArchiveFolder::HiddenEntry>& hidden = folder.m_hidden;
        qsizetype h = 0;
        bool first = true;
        auto entry = [&](const ListEntry& e) {
            if (!first)
                out += ',';
            first = false;
            out += "{\"id\":";
            out += QByteArray::number(e.id);
            // -1 is left out; the reader restores it when the key is absent.
            if (e.context != -1) {
                out += ",\"context\":";
                out += QByteArray::number(e.context);
            }
            out += '}';
        };
        const qint32 n = folder.Count();
        for (qint32 i = 0; i <= n; ++i) {
            for (; h < hidden.size() && hidden[h].before <= i; ++h)
                entry(hidden[h].entry);
            if (i < n)
                entry({folder.ItemID(i), folder.ItemContext(i)});
        }
        out += ']';
    }
    static void folders(QByteArray& out, const ArchiveFolder& folder) {
        out += "\"folders\":[";
        for (qint32 i = 0, n = folder.FolderCount(); i < n; ++i) {
            // Read straight from m_folders, which this friend may do, to skip the bounds check of
            // Folder.
            const auto& sub = folder.m_folders[i];
            if (i > 0)
                out += ',';
            out += "{\"type\":";
            out += QByteArray::number(sub->FolderType());
            out += ",\"name\":";
            appendJsonString(out, sub->Name());
            out += ',';
            documents(out, *sub);
            out += ',';
            folders(out, *sub);
            out += '}';
        }
        out += ']';
    }
    // The reserve is only an estimate of 16 bytes an entry; a longer output simply grows.
    static QByteArray file(const ArchiveFolder& root, const QString& title,
                           bool withSaved = false) {
        QByteArray out;
        out.reserve(64 + 16 * root.EntryCount());
        out += "{\"format\":";
        appendJsonString(out, kFormat);
        out += ",\"title\":";
        appendJsonString(out, title);
        out += ',';
        // The "saved" block names the root's own file and title, and is written only for a working
        // copy of an archive that has a file.
        if (withSaved && !root.FileName().isEmpty()) {
            out += "\"saved\":{\"file\":";
            appendJsonString(out, root.FileName());
            out += ",\"title\":";
            appendJsonString(out, root.Title());
            out += "},";
        }
        documents(out, root);
        out += ',';
        folders(out, root);
        out += "}\n";
        return out;
    }
};

namespace {

// Raises 102 unless index and position both fall in a list of n entries.
void checkMove(qint32 n, qint32 position, qint32 index, const char* what) {
    // Both values must lie in 0..n-1, so on an empty list every move raises, with "0 à -1" in its
    // message.
    if (index < 0 || index >= n || position < 0 || position >= n)
        raise(code::IndexOutOfRange,
              QStringLiteral("Déplacement du %1 %2 en position %3 impossible (0 à %4)")
                  .arg(QLatin1String(what))
                  .arg(index)
                  .arg(position)
                  .arg(n - 1));
}

// Takes entry index out, then puts it at position among what remains.
template <typename List> void moveWithin(List& list, qint32 position, qint32 index) {
    // position counts among the entries left after takeAt: [A,B,C] with index 0 and position 2
    // gives [B,C,A].
    auto entry = list.takeAt(index);
    list.insert(position, std::move(entry));
}

// "volcans.qz" -> "volcans"; another suffix stays.
QString titleOfFile(const QString& path) {
    // The suffix is matched without regard to case: "Volcans.QZ" gives "Volcans", and "a.qz.bak"
    // stays whole.
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QStringLiteral(".qz"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

} // namespace

// Builds the folders of a parsed file: the documents the base has are shown, the others
// kept hidden in their places.
struct ArchiveReader {
    // A hidden entry records how many entries were kept before it, so it stands before the next
    // shown one. Documents [X?, A, Y?] with X and Y unknown give shown [A] and hidden X before 0,
    // Y before 1.
    static void fill(ArchiveFolder& folder, const QVector<ListEntry>& documents,
                     const QVector<ParsedFolder>& folders, const QHash<qint32, bool>& known) {
        QVector<ListEntry> kept;
        kept.reserve(documents.size());
        for (const auto& e : documents) {
            if (known.value(e.id))
                kept.append(e);
            else
                folder.m_hidden.append({static_cast<qint32>(kept.size()), e});
        }
        // Counts hidden entries too, and adds up over the recursion from the zero that
        // clearContent left.
        folder.m_root->entries += static_cast<qint32>(documents.size());
        folder.setEntries(std::move(kept));
        for (const auto& p : folders) {
            // The constructor is private, so make_shared cannot reach it and the folder is made
            // with new.
            auto sub = std::shared_ptr<ArchiveFolder>(
                new ArchiveFolder(folder.m_base, folder.m_root, p.type, p.name));
            sub->m_isSub = true;
            fill(*sub, p.documents, p.folders, known);
            folder.m_folders.append(std::move(sub));
        }
    }
};

// A root gets its own RootState, type 0 and an empty, non-null name.
ArchiveFolder::ArchiveFolder(BasePtr base)
    : ArchiveFolder(std::move(base), std::make_shared<RootState>(), 0, QString("")) {}

ArchiveFolder::ArchiveFolder(BasePtr base, std::shared_ptr<RootState> root, qint32 type,
                             QString name)
    : DocumentList(base, nullptr), m_root(std::move(root)), m_data(std::make_shared<ListData>()),
      m_type(type), m_name(std::move(name)) {
    setRoot(m_data);
}

void ArchiveFolder::requireRoot(const char* operation) const {
    // Silent on the root; any sub-folder raises 103 naming the operation.
    if (!m_isSub)
        return;
    raise(code::InvalidArgument,
          QStringLiteral("%1 ne s'applique qu'au dossier racine des archives")
              .arg(QLatin1String(operation)));
}

// Copy on write: a count above the folder and its list means another list still reads these
// entries, and it keeps them unchanged.
QVector<ListEntry>& ArchiveFolder::entries() {
    // This folder and its list share m_data; a filtered copy made from the list shares it
    // too, and must keep what it was made from.
    if (m_data.use_count() > 2) {
        auto copy = std::make_shared<ListData>();
        copy->entries = m_data->entries;
        m_data = std::move(copy);
        setRoot(m_data);
    }
    // m_data->types is dropped before writable entries are handed out, so it is never kept beside
    // entries that have changed.
    m_data->types.reset();
    return m_data->entries;
}

// Always a fresh ListData, so any list still sharing the old one keeps it unchanged.
void ArchiveFolder::setEntries(QVector<ListEntry> list) {
    m_data = std::make_shared<ListData>();
    m_data->entries = std::move(list);
    setRoot(m_data);
}

void ArchiveFolder::AddDocument(const std::shared_ptr<Document>& doc, qint32 context) {
    AppendDocument(doc, context);
}

void ArchiveFolder::AppendDocument(const std::shared_ptr<Document>& doc, qint32 context) {
    if (!doc)
        raise(code::InvalidArgument, QStringLiteral("Aucun document à archiver"));
    // The limit counts the whole archive, hidden entries and every folder included, through the
    // shared root count.
    if (m_root->entries >= kMaxEntries)
        raise(code::ArchiveFile,
              QStringLiteral("Les archives sont pleines : %1 documents au plus").arg(kMaxEntries));
    // At the very end: after the hidden entries that end the folder too.
    entries().append({doc->ID(), context});
    ++m_root->entries;
    touch();
}

// A hidden entry standing before 3 moves to 2 when shown entry 1 goes; one standing before 1 stays
// at 1, now before the entry that took its place.
void ArchiveFolder::hiddenAfterRemoval(qint32 index) {
    // Those that stood before the entry now stand before the one that took its place.
    for (HiddenEntry& h : m_hidden)
        if (h.before > index)
            --h.before;
}

// A hidden entry standing before 1 moves to 2 when an entry comes in at 1, so the newcomer comes
// before it.
void ArchiveFolder::hiddenAfterInsertion(qint32 index) {
    // Those that stood before the entry that was at index still stand before it: the new
    // one comes before them, and those at the end stay at the end.
    for (HiddenEntry& h : m_hidden)
        if (h.before >= index)
            ++h.before;
}

// Used by RemoveFolder to take a whole subtree, hidden entries included, off the root count.
qint32 ArchiveFolder::entriesWithin() const {
    qint32 n = Count() + HiddenCount();
    for (const auto& sub : m_folders)
        n += sub->entriesWithin();
    return n;
}

// Only shown entries count: a tree holding only hidden entries gives false.
bool ArchiveFolder::HasDocuments() const {
    if (Count() > 0)
        return true;
    for (const auto& sub : m_folders)
        if (sub->HasDocuments())
            return true;
    return false;
}

// Sub-folders first, then this folder's own shown entries; hidden entries are never added.
void ArchiveFolder::appendAll(QVector<ListEntry>& out) const {
    for (const auto& sub : m_folders)
        sub->appendAll(out);
    out += m_data->entries;
}

// Built on a ListData of its own, filled here, apart from those of the folders.
std::shared_ptr<DocumentList> ArchiveFolder::AllDocuments() const {
    auto data = std::make_shared<ListData>();
    appendAll(data->entries);
    return std::make_shared<DocumentList>(m_base, std::move(data));
}

void ArchiveFolder::MoveDocument(qint32 position, qint32 index) {
    // Checked before entries() is called, so a refused move never copies the entries. The removal
    // and then the insertion keep the hidden entries in place: shown [A,B,C] with X before 0,
    // moving index 0 to 2, gives [B,C,A] with X still before B.
    checkMove(Count(), position, index, "document");
    moveWithin(entries(), position, index);
    hiddenAfterRemoval(index);
    hiddenAfterInsertion(position);
    touch();
}

void ArchiveFolder::RemoveDocument(qint32 index) {
    rootIndex(index); // 102 outside the list
    entries().removeAt(index);
    hiddenAfterRemoval(index);
    // The root count only changes once the removal has succeeded.
    --m_root->entries;
    touch();
}

void ArchiveFolder::AddFolder(qint32 type, const QString& name) {
    if (type < 0 || type > kMaxFolderType)
        raise(code::InvalidArgument,
              QStringLiteral("Type de dossier %1 invalide (0 à %2)").arg(type).arg(kMaxFolderType));
    auto sub = std::shared_ptr<ArchiveFolder>(
        new ArchiveFolder(m_base, m_root, type, name.isNull() ? QString("") : name));
    sub->m_isSub = true;
    m_folders.append(std::move(sub));
    touch();
}

std::shared_ptr<ArchiveFolder> ArchiveFolder::Folder(qint32 index) const {
    if (index < 0 || index >= FolderCount())
        raise(code::IndexOutOfRange, QStringLiteral("Dossier %1 hors de la liste (0 à %2)")
                                         .arg(index)
                                         .arg(FolderCount() - 1));
    return m_folders[index];
}

void ArchiveFolder::RemoveFolder(qint32 index) {
    // Folder checks the index, and the subtree is counted before it is dropped from the list.
    const qint32 within = Folder(index)->entriesWithin(); // 102
    m_folders.removeAt(index);
    m_root->entries -= within;
    touch();
}

void ArchiveFolder::MoveFolder(qint32 position, qint32 index) {
    checkMove(FolderCount(), position, index, "dossier");
    // Only the order of folders changes: hidden entries belong to documents, so they need nothing
    // here.
    moveWithin(m_folders, position, index);
    touch();
}

QString ArchiveFolder::Title() const {
    return m_root->title;
}

bool ArchiveFolder::Modified() const {
    return m_root->modified;
}

QString ArchiveFolder::FileName() const {
    return m_root->file;
}

qint32 ArchiveFolder::EntryCount() const {
    return m_root->entries;
}

// Resets the root's state and drops the sub-folders, but keeps the change handler and does not
// call touch.
void ArchiveFolder::clearContent() {
    setEntries({});
    m_folders.clear();
    m_hidden.clear();
    m_root->entries = 0;
    m_root->title = QString("");
    m_root->file = QString("");
    m_root->modified = false;
}

void ArchiveFolder::Clear() {
    requireRoot("Clear");
    clearContent();
}

// A default-made content is a failed one: read stays false until the whole file has passed.
struct ArchiveFolder::FileContent {
    bool read = false;
    QString title;
    // A working copy's: the archive's own file and title when it was written.
    QString savedFile;
    QString savedTitle;
    ParsedFolder root;
};

std::shared_ptr<const ArchiveFolder::FileContent> ArchiveFolder::ReadFile(const QString& path) {
    QFile file(path);
    // An empty path, a file that cannot be opened as a regular file, or one that is too large
    // gives a failed content without raising.
    if (path.isEmpty() || !openRegularFile(file, QIODevice::ReadOnly) ||
        file.size() > kMaxFileBytes)
        return std::make_shared<FileContent>();
    // At most one byte more than the limit is read, so a file that grew after its size was checked
    // still fails the size test in ReadBytes.
    return ReadBytes(file.read(kMaxFileBytes + 1));
}

std::shared_ptr<const ArchiveFolder::FileContent>
ArchiveFolder::ReadBytes(const QByteArray& bytes) {
    auto content = std::make_shared<FileContent>();
    if (bytes.size() > kMaxFileBytes)
        return content;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return content;
    const QJsonObject top = json.object();
    try {
        if (top.value(QStringLiteral("format")).toString() != kFormat)
            throw BadFile{};
        const QJsonValue t = top.value(QStringLiteral("title"));
        if (!t.isUndefined() && !t.isString())
            throw BadFile{};
        content->title = t.toString();
        const QJsonValue saved = top.value(QStringLiteral("saved"));
        if (!saved.isUndefined()) {
            // toObject on a value that is not an object gives an empty object, so these lookups
            // are harmless before isObject is checked.
            const QJsonValue file = saved.toObject().value(QStringLiteral("file"));
            const QJsonValue title = saved.toObject().value(QStringLiteral("title"));
            if (!saved.isObject() || !file.isString() || !title.isString())
                throw BadFile{};
            content->savedFile = file.toString();
            content->savedTitle = title.toString();
        }
        content->root.documents = parseDocuments(top);
        content->root.folders = parseFolders(top, 1);
    } catch (const BadFile&) {
        // Only the tree is emptied: a title or saved file read before the failure stays, and
        // FileOfCopy relies on savedFile even when the documents fail.
        content->root = {};
        return content;
    }
    content->read = true;
    return content;
}

void ArchiveFolder::Open(const QString& path) {
    requireRoot("Open");
    clearContent();
    OpenRead(path, ReadFile(path));
}

void ArchiveFolder::OpenRead(const QString& path,
                             const std::shared_ptr<const FileContent>& content) {
    requireRoot("Open");
    clearContent();
    const QString failure = QStringLiteral("Impossible d'ouvrir le dossier : ") + path;
    // The archive has just been cleared, so a failed content leaves it empty.
    if (!content || !content->read)
        raise(code::ArchiveFile, failure);
    const ParsedFolder& root = content->root;
    // Each id once, all in one bound statement: a document the base lacks is kept unseen.
    QHash<qint32, bool> known;
    collectIds(root, known);
    try {
        // The ids go to the base in one list, and typesOf answers by position, -1 for an id it
        // lacks: types[i] >= 0 means ids[i] is shown.
        const QVector<qint32> ids(known.keyBegin(), known.keyEnd());
        const QVector<qint8> types = m_base->typesOf(ids);
        for (qsizetype i = 0; i < ids.size(); ++i)
            known[ids[i]] = types[i] >= 0;
        ArchiveReader::fill(*this, root.documents, root.folders, known);
    } catch (const host::Error&) {
        clearContent();
        raise(code::ArchiveFile, failure);
    }
    // A file without a title leaves the title "", never null.
    m_root->title = content->title.isNull() ? QString("") : content->title;
    m_root->file = path;
    m_root->modified = false;
}

QByteArray ArchiveFolder::FileBytes(const QString& title) const {
    requireRoot("FileBytes");
    // No size check here, so the bytes may be larger than SaveAs would write.
    return ArchiveWriter::file(*this, title);
}

void ArchiveFolder::writeFile(const QString& path, const QString& title, bool withSaved) const {
    const QByteArray bytes = ArchiveWriter::file(*this, title, withSaved);
    // A file that would not open again is not written: the old one stays.
    if (bytes.size() > kMaxFileBytes)
        raise(code::ArchiveFile,
              QStringLiteral("Impossible d'enregistrer le dossier, trop grand pour être relu : ") +
                  path);
    if (!saveWhole(path, bytes))
        raise(code::ArchiveFile, QStringLiteral("Impossible d'enregistrer le dossier : ") + path);
}

void ArchiveFolder::SaveAs(const QString& path) {
    requireRoot("SaveAs");
    // The root's state changes only after writeFile returns; a failed write raises first and
    // leaves it as it was.
    const QString title = titleOfFile(path);
    writeFile(path, title);
    m_root->title = title;
    m_root->file = path;
    m_root->modified = false;
}

void ArchiveFolder::Save() {
    requireRoot("Save");
    // An archive that was never opened from a file nor saved as one has no file to save to.
    if (m_root->file.isEmpty())
        raise(code::ArchiveFile,
              QStringLiteral("Impossible d'enregistrer le dossier : aucun fichier choisi"));
    // The same file keeps its title: a title given elsewhere is not renamed after the file.
    writeFile(m_root->file, m_root->title);
    m_root->modified = false;
}

void ArchiveFolder::SaveCopy(const QString& path, const QString& title) const {
    requireRoot("SaveCopy");
    // const: the archive's file, title and modified flag stay as they were.
    writeFile(path, title, true);
}

QString ArchiveFolder::OpenCopy(const QString& path) {
    requireRoot("Open");
    clearContent();
    // The file is read once, and the same content gives both the tree and the saved file and
    // title.
    const auto content = ReadFile(path);
    OpenRead(path, content);
    // The title OpenRead took from the copy, kept to be returned before the archive's own title
    // replaces it.
    const QString title = m_root->title;
    m_root->title = content->savedTitle.isNull() ? QString("") : content->savedTitle;
    m_root->file = content->savedFile.isNull() ? QString("") : content->savedFile;
    // Marked modified without touch, so the change handler is not called.
    m_root->modified = true;
    return title;
}

QString ArchiveFolder::FileOfCopy(const QString& path) {
    // ReadFile never raises, so a missing or failed file gives "" or whatever saved file was read
    // before the failure.
    const QString file = ReadFile(path)->savedFile;
    return file.isNull() ? QString("") : file;
}

void ArchiveFolder::SetChangeHandler(std::function<void()> handler) {
    requireRoot("SetChangeHandler");
    // Stored in the shared RootState, so touch on any folder of the archive calls it.
    m_root->changed = std::move(handler);
}

} // namespace outside
