#include "contentfixture.h"
#include "controls/tlmarrow.h"
#include "controls/tlmsimplebutton.h"
#include "core/dpiscale.h"
#include "core/settings.h"
#include "host/form.h"
#include "host/units.h"
#include "listcontrols/tlmautocomplist.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace scaletest {
// Stand-ins named like the layouts' own control types, which have no class of their own.
class Image : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class Line : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double X1 MEMBER x1)
    Q_PROPERTY(double X2 MEMBER x2)
    Q_PROPERTY(double Y1 MEMBER y1)
    Q_PROPERTY(double Y2 MEMBER y2)
public:
    using QWidget::QWidget;
    double x1 = 150, x2 = 1500, y1 = 30, y2 = 30;
};
} // namespace scaletest

namespace {
// A layout value in twips placed at the screen's twips per pixel, as a form loads it.
int px(int twips) {
    return host::twipsToPixelsX(twips);
}

struct Form {
    QWidget form;
    tlmSimpleButton* button;
    scaletest::Image* image;
    scaletest::Line* line;
    QLabel* inFrame;
    Form() {
        form.setWindowFlags(Qt::FramelessWindowHint);
        form.resize(px(5895), px(4410));
        button = new tlmSimpleButton(&form);
        button->setGeometry(px(300), px(450), px(825), px(330));
        QFont f = button->Font();
        f.setPointSizeF(8.25);
        button->setFont(f);
        image = new scaletest::Image(&form);
        image->setGeometry(px(1725), px(600), 64, 48);
        line = new scaletest::Line(&form);
        auto* frame = new QWidget(&form);
        frame->setGeometry(px(1500), px(1500), px(3000), px(1500));
        inFrame = new QLabel(frame);
        inFrame->setGeometry(px(150), px(300), px(1200), px(300));
    }
};
} // namespace

TEST(ScaleFormForDpi, NothingChangesAtFifteen) {
    Form f;
    const QRect before = f.button->geometry();
    const QSize size = f.form.size();
    ScaleFormForDpi(&f.form, true);
    EXPECT_EQ(f.button->geometry(), before);
    EXPECT_EQ(f.form.size(), size);
    EXPECT_DOUBLE_EQ(f.button->Font().pointSizeF(), 8.25);
    EXPECT_DOUBLE_EQ(f.line->x2, 1500);
}

TEST(ScaleFormForDpi, AtTwelveEveryControlKeepsItsDesignedPixels) {
    host::TwipsPerPixelOverride tpp(12, 12);
    Form f;
    ASSERT_EQ(f.form.width(), 491); // 5895 twips at 12 twips a pixel, before scaling
    ScaleFormForDpi(&f.form, true);
    EXPECT_EQ(f.form.size(), QSize(393, 294)); // 4716 twips wide: the designed 393 pixels
    EXPECT_EQ(f.button->geometry(), QRect(20, 30, 55, 22));
    // The button's own font, the one it draws with in every state.
    EXPECT_NEAR(f.button->Font().pointSizeF(), 6.6, 1e-9);
    EXPECT_NEAR(f.button->font().pointSizeF(), 6.6, 1e-9);
    // A picture frame keeps its size but moves: left 1725 twips goes to 1380.
    EXPECT_EQ(f.image->geometry(), QRect(1725 / 15, 40, 64, 48));
    EXPECT_DOUBLE_EQ(f.line->x1, 120);
    EXPECT_DOUBLE_EQ(f.line->x2, 1200);
    EXPECT_DOUBLE_EQ(f.line->y1, 24);
    // Controls inside a plain container are the form's too; positions stay relative.
    EXPECT_EQ(f.inFrame->geometry(), QRect(10, 20, 80, 20));
}

TEST(ScaleFormForDpi, WithoutResizeTheFormKeepsItsSize) {
    host::TwipsPerPixelOverride tpp(12, 12);
    Form f;
    const QSize size = f.form.size();
    ScaleFormForDpi(&f.form, false);
    EXPECT_EQ(f.form.size(), size);
    EXPECT_EQ(f.button->width(), 55);
}

TEST(ScaleFormForDpi, TheButtonKeepsItsScaledFontWhenHovered) {
    host::TwipsPerPixelOverride tpp(12, 12);
    Form f;
    f.form.resize(400, 300);
    ScaleFormForDpi(&f.form, false);
    f.form.show();
    QApplication::setActiveWindow(&f.form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    QTest::mouseMove(f.form.windowHandle(), f.button->geometry().center());
    ASSERT_EQ(f.button->State(), tlmSimpleButton::StateHovered);
    EXPECT_NEAR(f.button->font().pointSizeF(), 6.6, 1e-9);
    QTest::mouseMove(f.form.windowHandle(), QPoint(390, 290));
    EXPECT_NEAR(f.button->font().pointSizeF(), 6.6, 1e-9);
}

namespace {

// A window with a control in a frame, an arrow placed inside a button, and a keyword box
// whose own button and arrow are its parts.
struct ControlsWindow : host::Form {
    ControlsWindow() {
        auto* frame = new QWidget(this);
        frame->setGeometry(px(150), px(150), px(3000), px(1500));
        inFrame = new tlmSimpleButton(frame);
        holder = new tlmSimpleButton(this);
        placed = new tlmArrow(holder);
        box = new tlmAutoCompList(this);
        partButton = box->findChild<tlmSimpleButton*>();
        partArrow = box->findChild<tlmArrow*>();
        for (tlmControl* c : std::initializer_list<tlmControl*>{inFrame, holder, placed})
            c->setGeometry(px(150), px(150), px(300), px(300));
        load();
    }
    ~ControlsWindow() override { unload(); }
    tlmSimpleButton* inFrame;
    tlmSimpleButton* holder;
    tlmArrow* placed;
    tlmAutoCompList* box;
    tlmSimpleButton* partButton;
    tlmArrow* partArrow;
};

class FormControlsOfAWindow : public core_test::WithContentBase {};

} // namespace

// Tool tips and layout scaling walk the same controls: those the window placed, in frames
// and inside a button, but not the parts a keyword box built for itself.
TEST_F(FormControlsOfAWindow, ToolTipsAndScalingReachTheSameControls) {
    host::TwipsPerPixelOverride tpp(12, 12);
    ControlsWindow w;
    ASSERT_NE(w.partButton, nullptr);
    ASSERT_NE(w.partArrow, nullptr);
    const QSize partArrowSize = w.partArrow->size();
    ApplyToolTips(&w, false);
    ScaleFormForDpi(&w, false);

    for (tlmControl* c : std::initializer_list<tlmControl*>{w.inFrame, w.holder, w.placed}) {
        EXPECT_FALSE(c->ShowTips()) << c->metaObject()->className();
        EXPECT_EQ(c->geometry(), QRect(10, 10, 20, 20)) << c->metaObject()->className();
    }
    EXPECT_TRUE(w.partButton->ShowTips());
    EXPECT_TRUE(w.partArrow->ShowTips());
    // The box lays out its parts itself; they keep the font and size it gave them.
    EXPECT_DOUBLE_EQ(w.partButton->Font().pointSizeF(), 8.25);
    EXPECT_EQ(w.partArrow->size(), partArrowSize);
}

#include "test_dpiscale.moc"
