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
enum class PrintPart : qint32;
class QLabel;
class tlmRadio;
class tlmSimpleButton;

// What the two dialogs share: the window they print from, their keys (Esc cancels, Enter
// acts, Ctrl+W closes or hides) and their outline.
class PrintExportDialog : public host::Form {
    Q_OBJECT
public:
    // The window the dialog prints from, handed by who opens it; nullptr (the default): none,
    // and nothing is offered.
    void setTarget(PrintExportTarget* target) { m_target = target; }
    // Forgets target, going away, when it is the one set.
    void dropTarget(const PrintExportTarget* target) {
        if (m_target == target)
            m_target = nullptr;
    }

    QWidget* fraOptions = nullptr; // the borderless frame of the options and headings
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

protected:
    explicit PrintExportDialog(QWidget* parent);

    // The target set, nullptr while there is none.
    PrintExportTarget* target() const { return m_target; }
    // The action button ("Imprimer", "Exporter") and its click.
    virtual tlmSimpleButton* actionButton() const = 0;
    virtual void actionClick() = 0;
    // Ctrl+W.
    virtual void ctrlW() = 0;
    void cmdCancel_Click();
    // The options enabled by what the target can give now, the choice kept where it still
    // applies.
    virtual void offerOptions() = 0;
    // True when the target can still give kind; otherwise says so (the option by its caption,
    // then nothingDone), offers the options anew and returns false.
    bool stillOffered(PrintPart kind, const QString& caption, const QString& nothingDone);

    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    PrintExportTarget* m_target = nullptr;
    host::KeyTracker m_keys;
};

// The print dialog, loaded anew at each opening.
class frmPrint : public PrintExportDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    // A new dialog over target shown modally: what the print button, the tool menu and Ctrl+P
    // do.
    static void Open(PrintExportTarget* target);

    // Indexed by the PrintPart each option gives; the other indexes are null.
    std::array<tlmRadio*, 14> optPrint{};
    std::array<QLabel*, 4> Lbl{};
    tlmSimpleButton* cmdPrint = nullptr;

protected:
    void onLoad() override;
    tlmSimpleButton* actionButton() const override { return cmdPrint; }
    void actionClick() override { cmdPrint_Click(); }
    void ctrlW() override { cmdCancel_Click(); }
    void offerOptions() override;

private:
    void cmdPrint_Click();
    void DoPrint(PrintPart kind);
};

// The export dialog: one kept instance, which Ctrl+W only hides.
class frmExport : public PrintExportDialog {
    Q_OBJECT
public:
    explicit frmExport(QWidget* parent = nullptr);
    ~frmExport() override;

    static frmExport* instance();
    static frmExport* existing();
    // The kept dialog, over target, shown modally: what the tool menu and Ctrl+S do.
    static void Open(PrintExportTarget* target);

    // The save dialog for selector kind: the chosen path, or "" when there is none.
    QString GetSaveFile(PrintPart kind);

    // Indexed by the PrintPart each option gives; the other indexes are null.
    std::array<tlmRadio*, 11> optExport{};
    std::array<QLabel*, 3> Lbl{};
    tlmSimpleButton* cmdExport = nullptr;

protected:
    void onLoad() override;
    tlmSimpleButton* actionButton() const override { return cmdExport; }
    void actionClick() override { cmdExport_Click(); }
    // Stays loaded with its place and choice: the next opening shows it there, its options
    // offered anew.
    void ctrlW() override { hideForm(); }
    void offerOptions() override;

private:
    void cmdExport_Click();
    void DoExport(PrintPart kind);
};
