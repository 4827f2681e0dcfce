#pragma once
// The library assistant: reading suggestions chosen by criteria.
#include "host/form.h"

class frmBiblio : public host::Form {
    Q_OBJECT
public:
    explicit frmBiblio(QWidget* parent = nullptr);
    ~frmBiblio() override;

    // The window of the run, created (not loaded) on first use.
    static frmBiblio* instance();
    // The window while it exists; asking never creates or loads it.
    static frmBiblio* existing();
    // Shows the window modeless, created on first use. The library assistant is not in this
    // version yet: raises 109 and creates nothing.
    static void showAssistant();
};
