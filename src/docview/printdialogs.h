#pragma once
// The print dialog ("Impression") and the export dialog ("Exportation"): option buttons
// grouped by source (the result list, the text shown, the media shown, the archives),
// each enabled when its source has something to give; the chosen one is handed to the
// target's PrintExport once the printer or the file is chosen. Both are shown modally
// over the main window.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QString>
#include <array>

class PrintExportTarget;
class QLabel;
class tlmRadio;
class tlmSimpleButton;

// The print dialog, loaded anew at each opening.
class frmPrint : public host::Form {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    // A new dialog shown modally: what the print button, the tool menu and Ctrl+P do.
    static void Open();

    // The window the dialog prints from; nullptr (the default) is the main window.
    void setTarget(PrintExportTarget* target) { m_target = target; }

    // optPrint(1..10, 12, 13); the other indexes are null.
    std::array<tlmRadio*, 14> optPrint{};
    std::array<QLabel*, 4> Lbl{};
    tlmSimpleButton* cmdPrint = nullptr;
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

private:
    PrintExportTarget* m_target = nullptr;
};

// The export dialog: one kept instance, which Ctrl+W only hides.
class frmExport : public host::Form {
    Q_OBJECT
public:
    explicit frmExport(QWidget* parent = nullptr);
    ~frmExport() override;

    static frmExport* instance();
    static frmExport* existing();
    // The kept dialog shown modally: what the tool menu and Ctrl+S do.
    static void Open();

    void setTarget(PrintExportTarget* target) { m_target = target; }

    // The save dialog for selector kind: the chosen path, or "" when there is none.
    QString GetSaveFile(qint32 kind);

    // optExport(1, 2, 3, 6, 7, 10); the other indexes are null.
    std::array<tlmRadio*, 11> optExport{};
    std::array<QLabel*, 3> Lbl{};
    tlmSimpleButton* cmdExport = nullptr;
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

private:
    PrintExportTarget* m_target = nullptr;
};
