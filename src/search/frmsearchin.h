#pragma once
// The search-in window: a search within the results, the article, its sources or
// the personal archives.
#include "host/form.h"

class frmSearchIn : public host::Form {
    Q_OBJECT
public:
    explicit frmSearchIn(QWidget* parent = nullptr);
    ~frmSearchIn() override;

    // The scope: 110 results, 120 document, 130 sources, 140 archives, 0 none.
    qint32 WindowType() const { return m_WindowType; }

private:
    qint32 m_WindowType = 0;
};
