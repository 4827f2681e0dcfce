#pragma once
// The approximate-forms window ("Formes approchantes"): when a keyword search found
// nothing, the words of the content base close to the one typed, for the reader to take
// one instead.
//
// It lives for one GetForme call: loaded only when there are forms to show, shown
// modally, hidden by every way the reader closes it and unloaded when the call ends.
#include "core/ui/titlebar.h"
#include "host/form.h"
#include "host/keys.h"

#include <QString>
#include <functional>
#include <memory>

class tlmSimpleButton;
class tlmTitle;

namespace outside {
class EntryList;
class TList;
} // namespace outside

class frmPhon : public host::Form {
    Q_OBJECT
public:
    explicit frmPhon(QWidget* parent = nullptr);
    ~frmPhon() override;

    // Offers the forms close to expr in a fresh window. True when the reader took one:
    // expr then holds it as the list shows it. False when there is none, the reader
    // cancelled or an error ended the call (reported, except "no form" 304): expr is
    // unchanged.
    static bool GetForme(QString& expr);

    // Where the forms come from: the expression in, the list of its forms out (already
    // searched). By default the content base's approximate-form list; tests put a list of
    // their own while that list is not available. An empty function restores the default;
    // the previous source is returned.
    using FormSource = std::function<std::shared_ptr<const outside::EntryList>(const QString&)>;
    static FormSource setFormSource(FormSource source);

    tlmTitle* lblMot = nullptr;
    outside::TList* tlist = nullptr;
    tlmSimpleButton* cmdSearch = nullptr;
    tlmSimpleButton* cmdCancel = nullptr;
    tlmTitleBar titleBar;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel, host::UnloadMode mode) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool formKeyUp(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void cmdSearch_Click();
    void cmdCancel_Click();
    void layOut();

    host::KeyTracker m_keys;
};
