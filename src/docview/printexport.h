#pragma once
// Printing and exporting what the reader has on screen: which parts are available
// (IsPrintable), printing or exporting one of them (PrintExport), and the summary, text
// and sources of the shown article as one print job (PrintArticle). The part is a
// selector, the index of the print or export dialog's option:
//   1 the result list, 2 the article's selection, 3 the whole article, 4 the shown
//   medium alone, 5 medium and text, 6 the archive list, 7 the archive texts, 8 their
//   media, 9 both, 10 the sources, 12 the summary, 13 summary, article and sources.
// An empty file name prints on the program's printer, any other exports to that file.
#include <QString>
#include <QtGlobal>

class frmMain;
struct MainState;

// What the print and export dialogs ask of the window they print from.
class PrintExportTarget {
public:
    virtual ~PrintExportTarget() = default;
    virtual bool IsPrintable(qint32 what) = 0;
    virtual void PrintExport(qint32 what, const QString& fileName) = 0;
};

// The main window as the dialogs' target; nullptr while there is none.
PrintExportTarget* mainPrintExportTarget();

class PrintExportCommands {
public:
    PrintExportCommands(frmMain& window, MainState& state);
    ~PrintExportCommands();

    // Never fails: anything that cannot be asked counts as not available.
    bool IsPrintable(qint32 what) const;
    // Errors are reported here, with the wait cursor for the whole call.
    void PrintExport(qint32 what, const QString& fileName);
    // Raises what fails: its caller reports.
    void PrintArticle();

private:
    frmMain& w;
    MainState& st;
};
