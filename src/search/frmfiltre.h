#pragma once
// The result-type filter window: narrows the main window's result list to one kind of
// document.
#include "host/form.h"

class frmFiltre : public host::Form {
    Q_OBJECT
public:
    explicit frmFiltre(QWidget* parent = nullptr);
    ~frmFiltre() override;

    // The window of the run, created (not loaded) on first use.
    static frmFiltre* instance();
    // The window while it exists; asking never creates or loads it.
    static frmFiltre* existing();
};
