#pragma once
// The search-in window: a search within the results, the article, its sources or
// the personal archives.
#include "host/form.h"

class frmSearchIn : public host::Form {
    Q_OBJECT
public:
    explicit frmSearchIn(QWidget* parent = nullptr);
    ~frmSearchIn() override;

    // The shared dialog, for the windows that have none of their own.
    static frmSearchIn* instance();

    // The scope: 110 results, 120 document, 130 sources, 140 archives, 0 none.
    qint32 WindowType() const { return m_WindowType; }
    void setWindowType(qint32 type) { m_WindowType = type; }
    // Asks for the text to search in the scope (comes with the search-within dialog).
    void SearchIn() {}

private:
    qint32 m_WindowType = 0;
};
