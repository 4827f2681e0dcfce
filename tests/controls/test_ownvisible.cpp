// The keyboard shortcuts click buttons through CallClick, and the main window does so while
// the frame holding a button is hidden, or before the window is first shown: what counts is
// the control's own Visible setting.
#include "controls/tlmbmparrow.h"
#include "controls/tlmsimplebutton.h"
#include "host/services.h"

#include <QFrame>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

enum class Place {
    InAHiddenFrame,
    InAWindowNotYetShown,
    HiddenItself,
    AddedToAShownWindow, // never shown after: it does not appear
    AWindowNotYetShown,
};

struct Case {
    Place place;
    bool acts;
};

const Case kCases[] = {
    {Place::InAHiddenFrame, true},      {Place::InAWindowNotYetShown, true},
    {Place::HiddenItself, false},       {Place::AddedToAShownWindow, false},
    {Place::AWindowNotYetShown, false},
};

// Places a control of type C as the case says; window owns it unless it is a window itself.
template <class C> C* place(Place where, QWidget& window, std::unique_ptr<C>& alone) {
    window.resize(200, 100);
    auto* frame = new QFrame(&window);
    switch (where) {
    case Place::InAHiddenFrame: {
        auto* c = new C(frame);
        window.show();
        frame->hide();
        return c;
    }
    case Place::InAWindowNotYetShown:
        return new C(frame);
    case Place::HiddenItself: {
        auto* c = new C(frame);
        c->hide();
        window.show();
        return c;
    }
    case Place::AddedToAShownWindow:
        window.show();
        return new C(&window);
    case Place::AWindowNotYetShown:
        alone = std::make_unique<C>();
        return alone.get();
    }
    return nullptr;
}

template <class C> void expectCallClickFollowsOwnVisible() {
    host::ManualClock clock;
    host::ServiceOverride<host::Clock> useClock(clock);
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        QWidget window;
        std::unique_ptr<C> alone;
        C* control = place<C>(c.place, window, alone);
        QSignalSpy click(control, &tlmControl::Click);
        EXPECT_EQ(control->isOwnVisible(), c.acts);
        EXPECT_EQ(control->CallClick(), c.acts);
        EXPECT_EQ(click.count(), c.acts ? 1 : 0);
        EXPECT_EQ(control->State(), 0);
    }
}

} // namespace

TEST(OwnVisible, SimpleButtonCallClickFollowsTheButtonsOwnSetting) {
    expectCallClickFollowsOwnVisible<tlmSimpleButton>();
}

TEST(OwnVisible, BmpArrowCallClickFollowsTheArrowsOwnSetting) {
    expectCallClickFollowsOwnVisible<tlmBmpArrow>();
}
