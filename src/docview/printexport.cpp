#include "docview/printexport.h"

#include "mainwindow/frmmain.h"

namespace {

class MainTarget : public PrintExportTarget {
public:
    bool IsPrintable(qint32 what) override {
        frmMain* main = frmMain::instance();
        return main && main->IsPrintable(what);
    }
    void PrintExport(qint32 what, const QString& fileName) override {
        if (frmMain* main = frmMain::instance())
            main->PrintExport(what, fileName);
    }
};

} // namespace

PrintExportTarget* mainPrintExportTarget() {
    static MainTarget target;
    return frmMain::instance() ? &target : nullptr;
}

PrintExportCommands::PrintExportCommands(frmMain& window, MainState& state)
    : w(window), st(state) {}

PrintExportCommands::~PrintExportCommands() = default;

bool PrintExportCommands::IsPrintable(qint32) const {
    return false;
}

void PrintExportCommands::PrintExport(qint32, const QString&) {}

void PrintExportCommands::PrintArticle() {}
