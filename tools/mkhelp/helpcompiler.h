#pragma once
// Compiles the help pages (a folder of HTML pages, style sheets and pictures) into the
// help file the program opens as tlm9.chm.
//
// Every *.htm page becomes a topic named after the file without its extension; a page
// takes a context id from <meta name="context" content="2000">. Every other file of the
// folder (.css, .png, .jpg, .gif, .svg) becomes a resource under its file name.
//
// Pages are data for the help window, so the compiler refuses what would make them more:
// a script, an embedded object or frame, an event attribute, and any address that leaves
// the help file (a scheme such as http: or file:, a path from the root, "..", a page or
// resource the folder does not have). The contents page "index" must exist, no two pages
// may share a context id, and every page is UTF-8.
#include <QString>
#include <QStringList>

namespace mkhelp {

struct Result {
    int topics = 0;
    int resources = 0;
    // One line per fault, each naming its file and, for a fault in a page, its line
    // ("page.htm:12 : ..."); empty on success.
    QStringList errors;
};

// Checks every page of srcDir and, when nothing is wrong, writes outPath (atomically).
// Nothing is written when a check fails.
Result compileHelp(const QString& srcDir, const QString& outPath);

// The faults of one page's HTML (links checked against the given page and resource names),
// each as "fileName:line : what".
QStringList checkPage(const QString& fileName, const QString& html, const QStringList& pages,
                      const QStringList& resources);

} // namespace mkhelp
