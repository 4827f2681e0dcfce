#pragma once
// Help access: the program's four calls to the help service. The main window initialises
// help once while it sets itself up, opens the whole file or a page by its context id,
// and closes help when it unloads.
//
// Context ids of the pages: 2000 Encyclopédie, 2001 Médiathèque, 2002 Art, 2003 Musique,
// 2004 Bibliothèque, 2005 Sciences, 2006 Les pays, 2007 Atlas historique, 2011 auteurs,
// 2012 Chronologie.
#include <QString>
#include <QtGlobal>

// The help file's name, beside the program.
inline const QString kHelpFileName = QStringLiteral("tlm9.chm");

// The program's folder + "/tlm9.chm": what the main window passes to HtmlHelpInit.
QString defaultHelpFilePath();

// Stores value and path and starts the help session. The file is not looked at: a missing
// one is told when the reader opens help (HtmlHelpShow), not at every start.
void HtmlHelpInit(qint32 value, const QString& path);

// Shows the whole file (its contents page). Answers the help window's handle; when there
// is none, shows "Impossible de trouver le fichier d'aide "<path>"" and answers 0.
qint32 HtmlHelpShow();

// Shows the page of context id id; the help window's handle, 0 on failure (no message).
qint32 HtmlHelpContext(qint32 id);

// What a help key or button runs: the page of context id id, else the whole file, which says
// when the file is missing, so that asking for help is never met with silence.
qint32 HtmlHelpPage(qint32 id);

// Closes every help window and ends the help session.
void HtmlHelpClose();

// What HtmlHelpInit stored ("" and 0 before it ran).
QString HtmlHelpPath();
qint32 HtmlHelpValue();
