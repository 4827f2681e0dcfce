#pragma once
// The keyword search window: the keywords that match the search box's words, and the hit
// set of its last search.
#include "host/form.h"

#include <memory>

namespace outside {
class HiliteSet;
}

class frmThesaurus : public host::Form {
    Q_OBJECT
public:
    explicit frmThesaurus(QWidget* parent = nullptr);
    ~frmThesaurus() override;

    // The window of the run, created (not loaded) on first use.
    static frmThesaurus* instance();
    // The window while it exists; asking never creates or loads it.
    static frmThesaurus* existing();

    // The hit set of the last search, nullptr when none.
    std::shared_ptr<outside::HiliteSet> Hilites() const { return m_Hilites; }
    void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) { m_Hilites = hil; }

private:
    std::shared_ptr<outside::HiliteSet> m_Hilites;
};
