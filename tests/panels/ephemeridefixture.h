#pragma once
// The almanac panel over a small base of chronology entries, today 14 July, messages
// answered and recorded.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "core/contentfixture.h"
#include "core/globals.h"
#include "core/shownmessages.h"
#include "host/services.h"
#include "outside/library/basewriter.h"
#include "outside/library/contentbase.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ephem_test {

// Ids of the documents of the base.
enum : qint32 {
    NewYear = 101,     // 1 January 1801, single entry of its day, picture
    Feb28 = 102,       // 28 February 1848, no media
    Feb29 = 103,       // 29 February 1504, no media
    March1 = 104,      // 1 March 1896, a media with a long title
    March12a = 105,    // 12 March 1945, picture
    March12b = 106,    // 12 March 1960
    Bastille = 107,    // 14 July 1789: picture and an article
    Federation = 108,  // 14 July 1790: an article, no media
    July1880 = 109,    // 14 July 1880: a video without picture
    NewYearsEve = 110, // 31 December 1999, picture
    YearOnly = 111,    // 1900, no day
    NoText = 112,      // 20 August 1944: no text topic
    LongDate = 113,    // 14 December 2451 BC: a date longer than its cell at the design size
    Picture = 200,     // type 11, role-6 picture (red)
    Video = 201,       // type 5, no role-6 picture
    LongPicture = 202, // type 13, long title, role-6 picture (green)
    Revolution = 300,  // type 18
    QuoteRoot = 1000,  // the quote of 1 January; 1 March's is QuoteRoot + 60
};

inline const QString kLongTitle = QStringLiteral(
    "Vue générale de l'Exposition nationale du centenaire, prise depuis les hauteurs du "
    "Trocadéro au matin");

inline void addEntry(outside::BaseWriter& w, qint32 id, const QString& title, int year,
                     std::optional<int> month, std::optional<int> day, int seq = 0) {
    outside::DocumentRecord r = outside::DocumentRecord::of(id, 29, title);
    r.part0 = QStringLiteral("Ligne de ") + title;
    r.value0 = year;
    w.addDocument(r);
    w.addTopic(id, outside::TopicKind::Text, QString(),
               QStringLiteral("<p>Ce jour-là (%1), il se passa quelque chose.</p>").arg(title));
    w.addChronoEvent({.docId = id, .year = year, .month = month, .day = day, .seq = seq});
}

inline void savePicture(const QString& path, const QColor& colour) {
    QDir().mkpath(QFileInfo(path).path());
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(colour);
    img.save(path);
}

// The dated base: every day above with its entries.
inline void buildDatedBase(const QString& dir) {
    outside::BaseWriter w(dir + "/talmora.db");
    w.setMeta("title", "Éphéméride d'essai");
    w.addDisc(1, "Disque 1", "disc1");
    w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
    addEntry(w, NewYear, "1er janvier 1801", 1801, 1, 1);
    addEntry(w, Feb28, "28 février 1848", 1848, 2, 28);
    addEntry(w, Feb29, "29 février 1504", 1504, 2, 29);
    addEntry(w, March1, "1er mars 1896", 1896, 3, 1);
    addEntry(w, March12a, "12 mars 1945", 1945, 3, 12);
    addEntry(w, March12b, "12 mars 1960", 1960, 3, 12);
    addEntry(w, Bastille, "14 juillet 1789", 1789, 7, 14);
    addEntry(w, Federation, "14 juillet 1790", 1790, 7, 14);
    addEntry(w, July1880, "14 juillet 1880", 1880, 7, 14);
    addEntry(w, NewYearsEve, "31 décembre 1999", 1999, 12, 31);
    addEntry(w, YearOnly, "1900", 1900, std::nullopt, std::nullopt);
    addEntry(w, LongDate, "14 décembre 2451 av. J.-C.", -2450, 12, 14);
    {
        outside::DocumentRecord r = outside::DocumentRecord::of(NoText, 29, "20 août 1944");
        w.addDocument(r);
        w.addChronoEvent({.docId = NoText, .year = 1944, .month = 8, .day = 20});
    }
    w.addDocument(outside::DocumentRecord::of(Picture, 11, "Prise de la Bastille"));
    w.addDocument(outside::DocumentRecord::of(Video, 5, "Fête nationale (film)"));
    w.addDocument(outside::DocumentRecord::of(LongPicture, 13, kLongTitle));
    w.addDocument(outside::DocumentRecord::of(Revolution, 18, "Révolution française"));
    w.addTopic(Revolution, outside::TopicKind::Text, QString(), "<p>La Révolution.</p>");
    w.addDocument(outside::DocumentRecord::of(QuoteRoot, 52, "Premier jour#de l'an"));
    w.addDocument(outside::DocumentRecord::of(QuoteRoot + 58, 52, "Veille de mars"));
    w.addDocument(outside::DocumentRecord::of(QuoteRoot + 60, 52, "Première ligne#Seconde ligne"));
    w.setRootDocument(52, QuoteRoot);

    for (qint32 id : {NewYear, March12a, Bastille, NewYearsEve})
        w.addLink(id, Picture);
    w.addLink(Bastille, Revolution);
    w.addLink(Federation, Revolution);
    w.addLink(July1880, Video);
    w.addLink(March1, LongPicture);
    w.addLink(NoText, Picture);
    w.addMedia({.docId = Picture, .role = 6, .kind = 2, .disc = 1, .file = "img/bastille.png"});
    w.addMedia({.docId = Video, .role = 5, .kind = 6, .disc = 1, .file = "film.webm"});
    w.addMedia({.docId = LongPicture, .role = 6, .kind = 2, .disc = 1, .file = "img/expo.png"});
    w.finish();
    savePicture(dir + "/media/disc1/img/bastille.png", Qt::red);
    savePicture(dir + "/media/disc1/img/expo.png", Qt::green);
}

// A base whose only entry has a year and no day.
inline void buildUndatedBase(const QString& dir) {
    outside::BaseWriter w(dir + "/talmora.db");
    w.setMeta("title", "Sans éphéméride");
    w.addDocument(outside::DocumentRecord::of(0, 0, "Accueil"));
    addEntry(w, YearOnly, "1900", 1900, std::nullopt, std::nullopt);
    w.finish();
}

class EphemerideBase : public ::testing::Test {
protected:
    void SetUp() override {
        core_test::userSettings().clear();
        buildDatedBase(dated.path());
        g_ContentBase = std::make_shared<outside::ContentBase>(dated.path());
    }
    void TearDown() override {
        g_ContentBase.reset();
        core_test::userSettings().clear();
    }

    QTemporaryDir dated;
    host::ManualClock clock{1000, QDateTime(QDate(2001, 7, 14), QTime(10, 0))};
    host::ServiceOverride<host::Clock> useClock{clock};
    core_test::ShownMessages shown;
};

} // namespace ephem_test
