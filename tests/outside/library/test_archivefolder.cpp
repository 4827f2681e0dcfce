// The personal archives: folders, moves, files.
#include "smallbase.h"

#include "outside/library/library.h"
#include "support/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>

using namespace outside;
using namespace smallbase;

namespace {

class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        build(m_dir.path());
        m_base = std::make_unique<ContentBase>(m_dir.path());
        m_root = m_base->NewArchiveFolder();
    }
    std::shared_ptr<Document> doc(qint32 id) { return m_base->GetDocument(id); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString ids(const DocumentList& l) {
        QStringList out;
        for (qint32 i = 0; i < l.Count(); ++i)
            out << QString::number(l.ItemID(i)) +
                       (l.ItemContext(i) >= 0 ? "@" + QString::number(l.ItemContext(i)) : "");
        return out.join(' ');
    }
    // The whole archive as text: documents, then each folder "[type name: ...]".
    static QString shape(const ArchiveFolder& f) {
        QString s = ids(f);
        for (qint32 i = 0; i < f.FolderCount(); ++i) {
            const auto sub = f.Folder(i);
            s += QString(" [%1 %2: %3]").arg(sub->FolderType()).arg(sub->Name(), shape(*sub));
        }
        return s.trimmed();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ContentBase> m_base;
    std::shared_ptr<ArchiveFolder> m_root;
};

} // namespace

TEST_F(Archives, FoldersAndDocumentsKeepTheirOrderAndContexts) {
    EXPECT_EQ(m_root->Title(), "");
    EXPECT_FALSE(m_root->Modified());
    m_root->AddDocument(doc(Volcano), 3);
    m_root->AddDocument(doc(Volcano), -1); // twice is allowed
    m_root->AppendDocument(doc(Water), 7);
    EXPECT_TRUE(m_root->Modified());
    m_root->AddFolder(6, "Volcan");
    m_root->AddFolder(6, "Volcan"); // the window decides about doubles, not the model
    m_root->Folder(0)->AddDocument(doc(Artwork), -1);
    EXPECT_EQ(shape(*m_root), "10@3 10 13@7 [6 Volcan: 12] [6 Volcan: ]");
    EXPECT_EQ(m_root->DocumentCount(), 3);
    EXPECT_EQ(m_root->FolderCount(), 2);
    // Each folder is the list of its own documents: Item carries the entry's context.
    EXPECT_EQ(m_root->Item(0)->Context(), 3);
    EXPECT_EQ(m_root->ItemTitle(2), "Eau");
    EXPECT_EQ(m_root->Folder(0)->ItemType(0), 11);
}

TEST_F(Archives, MovesTakeTheEntryOutThenPutItAtThePosition) {
    for (qint32 id : {Volcano, Eruption, Artwork, Water})
        m_root->AddDocument(doc(id), -1);
    struct Case {
        qint32 position, index;
        const char* after;
    } cases[] = {
        {0, 3, "13 10 11 12"}, // up
        {3, 0, "11 12 13 10"}, // down: to the end of what remains
        {1, 1, "10 11 12 13"}, // in place
        {2, 0, "11 12 10 13"}, // the drop's "before the third" going down
    };
    for (const auto& c : cases) {
        auto fresh = m_base->NewArchiveFolder();
        for (qint32 id : {Volcano, Eruption, Artwork, Water})
            fresh->AddDocument(doc(id), -1);
        fresh->MoveDocument(c.position, c.index);
        EXPECT_EQ(ids(*fresh), c.after) << c.position << "<-" << c.index;
    }
    for (const char* name : {"A", "B", "C"})
        m_root->AddFolder(0, name);
    m_root->MoveFolder(0, 2);
    EXPECT_EQ(m_root->Folder(0)->Name(), "C");
    m_root->RemoveFolder(1);
    EXPECT_EQ(m_root->Folder(1)->Name(), "B");
}

TEST_F(Archives, BadIndexesAndTypesRaiseWithoutChangingAnything) {
    m_root->AddDocument(doc(Volcano), -1);
    m_root->AddFolder(1, "Un");
    const QString before = shape(*m_root);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"move past the end", [&] { m_root->MoveDocument(1, 0); }},
        {"move a missing one", [&] { m_root->MoveDocument(0, 1); }},
        {"remove -1", [&] { m_root->RemoveDocument(-1); }},
        {"remove past the end", [&] { m_root->RemoveDocument(1); }},
        {"folder 1", [&] { m_root->Folder(1); }},
        {"remove folder 1", [&] { m_root->RemoveFolder(1); }},
        {"move folder", [&] { m_root->MoveFolder(1, 0); }},
    };
    for (const auto& [name, call] : cases)
        EXPECT_EQ(codeOf(call), code::IndexOutOfRange) << name;
    for (qint32 type : {-1, 7, 9})
        EXPECT_EQ(codeOf([&] { m_root->AddFolder(type, "x"); }), code::InvalidArgument) << type;
    EXPECT_EQ(codeOf([&] { m_root->AddDocument(nullptr, -1); }), code::InvalidArgument);
    EXPECT_EQ(shape(*m_root), before);
}

TEST_F(Archives, AFilteredCopyKeepsWhatItWasMadeFrom) {
    m_root->AddDocument(doc(Volcano), -1);
    m_root->AddDocument(doc(Artwork), -1);
    const auto articles = m_root->Filter(typeBit(17));
    m_root->RemoveDocument(0);
    m_root->AddDocument(doc(Water), -1);
    EXPECT_EQ(ids(*articles), "10");
    EXPECT_EQ(ids(*m_root), "12 13");
    EXPECT_EQ(m_root->CountOfTypes(typeBit(20)), 1); // the types follow the change
}

TEST_F(Archives, SavedFileReadsBackTheSameArchive) {
    m_root->AddDocument(doc(Volcano), 0x200);
    m_root->AddDocument(doc(Volcano), -1);
    m_root->AddFolder(6, QString::fromUtf8("Éruption « 1902 »"));
    m_root->Folder(0)->AddDocument(doc(Artwork), -1);
    m_root->Folder(0)->AddFolder(2, "Dedans");
    m_root->Folder(0)->Folder(0)->AddDocument(doc(Water), 5);
    const QString file = path("volcans.qz");
    m_root->SaveAs(file);
    EXPECT_EQ(m_root->Title(), "volcans");
    EXPECT_EQ(m_root->FileName(), file);
    EXPECT_FALSE(m_root->Modified());

    auto back = m_base->NewArchiveFolder();
    back->Open(file);
    EXPECT_EQ(shape(*back), shape(*m_root));
    EXPECT_EQ(back->Title(), "volcans");
    EXPECT_FALSE(back->Modified());
    back->Folder(0)->Folder(0)->RemoveDocument(0); // a change deep down marks the root
    EXPECT_TRUE(back->Modified());
    back->Save();
    EXPECT_FALSE(back->Modified());
    auto third = m_base->NewArchiveFolder();
    third->Open(file);
    EXPECT_EQ(shape(*third), shape(*back));
    third->Clear();
    EXPECT_EQ(shape(*third), "");
    EXPECT_EQ(third->Title(), "");
    EXPECT_EQ(codeOf([&] { third->Save(); }), code::ArchiveFile); // no file after Clear
}

// A working copy of an archive never saved: writing it leaves the archive unsaved, and the
// copy reads back the same archive, still unsaved, without a file, under the title it was
// written with. Each change of the content, at any depth, is told; reading a file is not.
TEST_F(Archives, AWorkingCopyKeepsAnUnsavedArchiveUnsavedAndChangesAreTold) {
    int changes = 0;
    m_root->SetChangeHandler([&] { ++changes; });
    m_root->AddDocument(doc(Volcano), 0x200);
    m_root->AddFolder(6, "Volcan");
    m_root->Folder(0)->AddDocument(doc(Water), -1);
    m_root->Folder(0)->RemoveDocument(0);
    m_root->Folder(0)->AddDocument(doc(Artwork), 5);
    EXPECT_EQ(changes, 5);

    const QString copy = path("copie.qz");
    m_root->SaveCopy(copy, QString::fromUtf8("Dossier « à finir »"));
    EXPECT_TRUE(m_root->Modified());
    EXPECT_EQ(m_root->FileName(), "");
    EXPECT_EQ(m_root->Title(), "");
    EXPECT_EQ(changes, 5);

    auto back = m_base->NewArchiveFolder();
    int backChanges = 0;
    back->SetChangeHandler([&] { ++backChanges; });
    EXPECT_EQ(back->OpenCopy(copy), QString::fromUtf8("Dossier « à finir »"));
    EXPECT_EQ(shape(*back), shape(*m_root));
    EXPECT_TRUE(back->Modified());
    EXPECT_EQ(back->FileName(), "");
    EXPECT_EQ(back->Title(), "");
    EXPECT_EQ(backChanges, 0);
    EXPECT_EQ(codeOf([&] { back->Save(); }), code::ArchiveFile); // still no file of its own
    EXPECT_EQ(codeOf([&] { back->Folder(0)->SetChangeHandler({}); }), code::InvalidArgument);
}

// A working copy of an archive that has a file, under a title typed over the file's: read
// back, the archive has that file and its title again, still to be saved, and the typed
// title is returned. Opened as a file, the copy is an archive under the typed title.
TEST_F(Archives, AWorkingCopyOfASavedArchiveNamesItsFileAndTitle) {
    m_root->AddDocument(doc(Volcano), 0x200);
    const QString file = path("mes volcans.qz");
    m_root->SaveAs(file);
    m_root->AddFolder(6, "Volcan");
    m_root->Folder(0)->AddDocument(doc(Water), -1);
    const QString copy = path("copie.qz");
    m_root->SaveCopy(copy, QString::fromUtf8("Mes laves"));
    EXPECT_EQ(m_root->FileName(), file);
    EXPECT_EQ(m_root->Title(), "mes volcans");

    auto back = m_base->NewArchiveFolder();
    EXPECT_EQ(back->OpenCopy(copy), QString::fromUtf8("Mes laves"));
    EXPECT_EQ(shape(*back), shape(*m_root));
    EXPECT_TRUE(back->Modified());
    EXPECT_EQ(back->FileName(), file);
    EXPECT_EQ(back->Title(), "mes volcans");
    back->Save();
    auto reread = m_base->NewArchiveFolder();
    reread->Open(file);
    EXPECT_EQ(shape(*reread), shape(*m_root));
    EXPECT_EQ(reread->Title(), "mes volcans");

    reread->Open(copy);
    EXPECT_EQ(reread->FileName(), copy);
    EXPECT_EQ(reread->Title(), QString::fromUtf8("Mes laves"));
}

// An archive made on another or a larger base: the entries this base lacks are not shown,
// but they stay where they were through the changes and are written back as they were read;
// Save keeps the archive's own title.
TEST_F(Archives, DocumentsTheBaseLacksAreHiddenAndWrittenBackInTheirPlaces) {
    write("a.qz", R"({"format":"talmora-archive/1","title":"Mes volcans",
        "documents":[{"id":999,"context":4},{"id":10,"context":-1},{"id":998},{"id":13},
                     {"id":997}],
        "folders":[{"type":0,"name":"n","documents":[{"id":4242},{"id":12,"context":2}]}]})");
    m_root->Open(path("a.qz"));
    EXPECT_EQ(shape(*m_root), "10 13 [0 n: 12@2]");
    EXPECT_EQ(m_root->HiddenCount(), 3);
    EXPECT_EQ(m_root->EntryCount(), 7);
    EXPECT_EQ(m_root->Title(), "Mes volcans");
    EXPECT_FALSE(m_root->Modified());

    // 13 moves up, 10 goes, 11 comes: the hidden entries keep their places between the shown
    // ones (a place whose shown entry goes joins the next one), a new one comes after all.
    m_root->MoveDocument(0, 1);
    m_root->RemoveDocument(1);
    m_root->AppendDocument(doc(Eruption), 6);
    EXPECT_EQ(shape(*m_root), "13 11@6 [0 n: 12@2]");
    m_root->Save();
    QFile f(path("a.qz"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject top = QJsonDocument::fromJson(f.readAll()).object();
    auto entries = [](const QJsonValue& list) {
        QStringList out;
        for (const QJsonValue& e : list.toArray()) {
            const QJsonObject d = e.toObject();
            out << QString::number(d.value("id").toInt()) +
                       (d.contains("context") ? "@" + QString::number(d.value("context").toInt())
                                              : QString());
        }
        return out.join(' ');
    };
    EXPECT_EQ(top.value("title").toString(), "Mes volcans");
    EXPECT_EQ(entries(top.value("documents")), "13 999@4 998 997 11@6");
    const QJsonObject n = top.value("folders").toArray().at(0).toObject();
    EXPECT_EQ(entries(n.value("documents")), "4242 12@2");
    EXPECT_EQ(m_root->Title(), "Mes volcans");

    // Removing a folder takes its hidden entries with it; Clear forgets them all.
    m_root->RemoveFolder(0);
    EXPECT_EQ(m_root->EntryCount(), 5);
    m_root->Clear();
    EXPECT_EQ(m_root->HiddenCount(), 0);
    EXPECT_EQ(m_root->EntryCount(), 0);
}

// What a search of the whole archive reads: every shown document at any depth, in the
// order of the tree (sub-folders first, then a folder's own documents).
TEST_F(Archives, AllDocumentsGathersEveryFolderAtAnyDepth) {
    EXPECT_FALSE(m_root->HasDocuments());
    m_root->AddFolder(0, "vide");
    m_root->AddFolder(6, "plein");
    m_root->Folder(1)->AddFolder(2, "dedans");
    EXPECT_FALSE(m_root->HasDocuments()); // folders alone hold nothing
    m_root->Folder(1)->Folder(0)->AddDocument(doc(Water), 5);
    EXPECT_TRUE(m_root->HasDocuments());
    EXPECT_FALSE(m_root->Folder(0)->HasDocuments());
    m_root->Folder(1)->AddDocument(doc(Artwork), -1);
    m_root->AddDocument(doc(Volcano), -1);
    EXPECT_EQ(ids(*m_root->AllDocuments()), "13@5 12 10");
    EXPECT_EQ(ids(*m_root->Folder(1)->AllDocuments()), "13@5 12");
}

// The file is written compact, so that an archive of the most entries it takes, with the
// longest contexts, opens again; one entry more is refused with a message.
TEST_F(Archives, TheLargestArchiveTakenIsSavedInAFileThatOpensAgain) {
    const auto volcano = doc(Volcano);
    m_root->AddFolder(6, "Médias");
    const auto media = m_root->Folder(0);
    for (qint32 i = 0; i < ArchiveFolder::kMaxEntries; ++i)
        (i % 2 ? media : m_root)->AppendDocument(volcano, std::numeric_limits<qint32>::min());
    EXPECT_EQ(descriptionOf([&] { m_root->AppendDocument(volcano, -1); }),
              "(105) Les archives sont pleines : 250000 documents au plus");
    EXPECT_EQ(m_root->EntryCount(), ArchiveFolder::kMaxEntries);
    const QString file = path("grand.qz");
    m_root->SaveAs(file);
    EXPECT_LE(QFileInfo(file).size(), ArchiveFolder::kMaxFileBytes);
    auto back = m_base->NewArchiveFolder();
    ASSERT_NO_THROW(back->Open(file));
    EXPECT_EQ(back->DocumentCount() + back->Folder(0)->DocumentCount(), ArchiveFolder::kMaxEntries);
    EXPECT_EQ(back->Folder(0)->ItemContext(0), std::numeric_limits<qint32>::min());
    // A removal makes room again.
    back->RemoveDocument(0);
    EXPECT_NO_THROW(back->AppendDocument(volcano, -1));
}

// Hand-made files hold what the limit on entries does not cover (long names): a file that
// would be too large to be read again is not written, and the old one stays.
TEST_F(Archives, AnArchiveTooLargeToBeReadAgainIsNotWritten) {
    m_root->AddDocument(doc(Volcano), -1);
    const QString file = path("garde.qz");
    m_root->SaveAs(file);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_root->AddFolder(0, QString(ArchiveFolder::kMaxFileBytes / 2, QChar(0xE9))); // 2 bytes each
    EXPECT_EQ(codeOf([&] { m_root->Save(); }), code::ArchiveFile);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(m_root->Modified());
}

TEST_F(Archives, BadFilesRaise105AndLeaveTheArchiveCleared) {
    QByteArray deep = R"({"type":0,"name":"x"})";
    for (int i = 0; i < ArchiveFolder::kMaxDepth; ++i)
        deep = R"({"type":0,"name":"x","folders":[)" + deep + "]}";
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"not json", "hello"},
        {"truncated", R"({"format":"talmora-archive/1","documents":[{"id":10)"},
        {"array", "[]"},
        {"foreign format", R"({"format":"autre/1","documents":[]})"},
        {"no format", R"({"documents":[]})"},
        {"id not a number", R"({"format":"talmora-archive/1","documents":[{"id":"10"}]})"},
        {"id fraction", R"({"format":"talmora-archive/1","documents":[{"id":10.5}]})"},
        {"id negative", R"({"format":"talmora-archive/1","documents":[{"id":-1}]})"},
        {"id too large", R"({"format":"talmora-archive/1","documents":[{"id":524288}]})"},
        {"context too large",
         R"({"format":"talmora-archive/1","documents":[{"id":10,"context":4294967296}]})"},
        {"folder type 7", R"({"format":"talmora-archive/1","folders":[{"type":7,"name":"x"}]})"},
        {"folder without name", R"({"format":"talmora-archive/1","folders":[{"type":1}]})"},
        {"documents not a list", R"({"format":"talmora-archive/1","documents":{}})"},
        {"title not text", R"({"format":"talmora-archive/1","title":3})"},
        {"saved not an object", R"({"format":"talmora-archive/1","saved":"a.qz"})"},
        {"saved file not text", R"({"format":"talmora-archive/1","saved":{"file":1,"title":"t"}})"},
        {"saved without title", R"({"format":"talmora-archive/1","saved":{"file":"a.qz"}})"},
        {"too deep", R"({"format":"talmora-archive/1","folders":[)" + deep + "]}"},
        {"oversize", QByteArray(R"({"format":"talmora-archive/1","title":")") +
                         QByteArray(ArchiveFolder::kMaxFileBytes, 'a') + "\"}"},
    };
    for (const auto& [name, bytes] : cases) {
        m_root->AddDocument(doc(Volcano), -1);
        m_root->AddFolder(0, "avant");
        write("bad.qz", bytes);
        const QString d = descriptionOf([&] { m_root->Open(path("bad.qz")); });
        EXPECT_EQ(d, "(105) Impossible d'ouvrir le dossier : " + path("bad.qz")) << name;
        EXPECT_EQ(shape(*m_root), "") << name;
        EXPECT_EQ(m_root->Title(), "") << name;
        EXPECT_EQ(m_root->FileName(), "") << name;
        EXPECT_FALSE(m_root->Modified()) << name;
    }
    // Eight levels are read.
    write("deep.qz", R"({"format":"talmora-archive/1","folders":[)" +
                         deep.mid(deep.indexOf('[') + 1).chopped(2) + "]}");
    EXPECT_NO_THROW(m_root->Open(path("deep.qz")));
    EXPECT_EQ(codeOf([&] { m_root->Open(path("absent.qz")); }), code::ArchiveFile);
    EXPECT_EQ(codeOf([&] { m_root->Open(m_dir.path()); }), code::ArchiveFile); // a folder
}

// A folder that does not exist, or a disk that fills up during the write (the cut file must
// never take the old one's place): the old file, title, file name and flag stay.
TEST_F(Archives, AFailedSaveChangesNothing) {
    const QString file = path("garde.qz");
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull);
        m_root->Clear();
        m_root->AddDocument(doc(Volcano), -1);
        m_root->SaveAs(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        for (int i = 0; i < 50; ++i)
            m_root->AddDocument(doc(Water), i);
        const QString target = diskFull ? file : path("absent/dossier/x.qz");
        {
            testing_support::FileSizeLimit limit(
                diskFull ? static_cast<unsigned long long>(before.size()) + 8 : RLIM_INFINITY);
            EXPECT_EQ(descriptionOf([&] { m_root->SaveAs(target); }),
                      "(105) Impossible d'enregistrer le dossier : " + target);
        }
        EXPECT_EQ(m_root->FileName(), file);
        EXPECT_EQ(m_root->Title(), "garde");
        EXPECT_TRUE(m_root->Modified());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST_F(Archives, OnlyTheRootOpensAndSaves) {
    m_root->AddFolder(0, "sous");
    const auto sub = m_root->Folder(0);
    EXPECT_EQ(codeOf([&] { sub->SaveAs(path("x.qz")); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { sub->Open(path("x.qz")); }), code::InvalidArgument);
    EXPECT_EQ(codeOf([&] { sub->Clear(); }), code::InvalidArgument);
    EXPECT_FALSE(QFile::exists(path("x.qz")));
}
