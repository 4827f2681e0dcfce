#pragma once
// The link assistant: a document's links by category, in six tabs.
#include "host/form.h"

class frmOnglet : public host::Form {
    Q_OBJECT
public:
    explicit frmOnglet(QWidget* parent = nullptr);
    ~frmOnglet() override;
};
