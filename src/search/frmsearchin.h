#pragma once
// The search-in window: a search within the results, the article, its sources or
// the personal archives.
#include "host/form.h"

class frmSearchIn : public host::Form {
    Q_OBJECT
public:
    explicit frmSearchIn(QWidget* parent = nullptr);
    ~frmSearchIn() override;
};
