// Pages and documents shown unchanged: only files of the open base's folders, of the
// kinds a viewer shows, go to the desktop's page opener.
#include "host/services.h"
#include "outside/library/contentbase.h"
#include "outside/library/htmlpage.h"
#include "smallbase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders, then a one-byte file; the open result is not checked.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

TEST(OpenPage, OpensOnlyViewableFilesOfTheBasesFolders) {
    QTemporaryDir data, elsewhere, otherDisc;
    smallbase::build(data.path());
    outside::ContentBase base(data.path());
    // Disc 2's root points elsewhere, so files there count as files of the base.
    base.SetDiscRoot(2, otherDisc.path());
    const QString d = base.DataPath();
    const QString pages = base.PageFolder();
    const QString outside = elsewhere.path() + QStringLiteral("/");

    const struct {
        QString path;
        bool opens;
    } cases[] = {
        {d + "notes.txt", true},
        {base.TemplateFolder() + "serveur.htm", true},
        {base.DiscRoot(1) + "labo/experience.html", true},
        {otherDisc.path() + "/fiche.pdf", true}, // a disc pointed elsewhere
        {pages + "qzlinks-essai.htm", true},
        {d + "PHOTO.JPG", true},
        {d + "carte.svg", true},
        {d + "image.png", true},
        {outside + "page.htm", false}, // outside every folder
        {d + "outil.sh", false},       // a program
        {d + "lanceur.desktop", false},
        {d + "page", false},        // no extension
        {d + "absente.htm", false}, // missing
        {d + "dossier.htm", false}, // a folder
        {d + "lien.htm", false},    // a link that leads out
        {d + "../" + QDir(outside).dirName() + "/page.htm", false},
        {QStringLiteral("notes.txt"), false}, // relative
        {QString(), false},
    };
    // Only the cases that open are created, plus some refused files, so that those refusals come
    // from kind or place rather than absence.
    for (const auto& c : cases)
        if (c.opens)
            touch(c.path);
    for (const QString& other :
         {outside + "page.htm", d + "outil.sh", d + "lanceur.desktop", d + "page"})
        touch(other);
    QDir().mkpath(d + "dossier.htm");
    // lien.htm is a symbolic link inside the data folder that leads to a file outside it.
    QFile::link(outside + "page.htm", d + "lien.htm");

    host::RecordingPageOpener opener;
    // The recording opener takes the place of the desktop's for this scope.
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        opener.opened.clear();
        outside::HtmlPage page;
        if (c.opens) {
            EXPECT_NO_THROW(page.OpenPage(c.path));
            ASSERT_EQ(opener.opened.size(), 1);
            // The opener receives a URL built from the canonical path.
            EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QFileInfo(c.path).canonicalFilePath()));
        } else {
            // Each refusal throws 103 and opens nothing.
            EXPECT_EQ(smallbase::codeOf([&] { page.OpenPage(c.path); }), 103);
            EXPECT_TRUE(opener.opened.isEmpty());
        }
    }
    QFile::remove(pages + "qzlinks-essai.htm");

    // A page the desktop does not take is a failure, not a success.
    opener.answer = false;
    EXPECT_EQ(smallbase::codeOf([&] { outside::HtmlPage().OpenPage(d + "notes.txt"); }), 103);
}

// Once the base is destroyed, even a file in its folder is refused.
TEST(OpenPage, RefusesEverythingWithoutAnOpenBase) {
    QTemporaryDir data;
    smallbase::build(data.path());
    QString notes;
    {
        outside::ContentBase base(data.path());
        notes = base.DataPath() + "notes.txt";
        touch(notes);
    }
    host::RecordingPageOpener opener;
    host::ServiceOverride<host::PageOpener> useOpener(opener);
    EXPECT_EQ(smallbase::codeOf([&] { outside::HtmlPage().OpenPage(notes); }), 103);
    EXPECT_TRUE(opener.opened.isEmpty());
}
