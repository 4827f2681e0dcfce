// A window's controls and their properties by name.
#include "host/controls.h"
#include "host/error.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class Named : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool FontLarge MEMBER large)
    Q_PROPERTY(QFont Font MEMBER font)
    Q_PROPERTY(int Count READ Count)
public:
    using QWidget::QWidget;
    int Count() const { return 3; }
    bool large = false;
    QFont font;
};

// A control that builds widgets of its own: they are no controls of the window.
class Composite : public QWidget {
    Q_OBJECT
public:
    explicit Composite(QWidget* parent) : QWidget(parent) { inner = new QLabel(this); }
    QLabel* inner;
};

} // namespace

TEST(NamedProperty, OnlyDeclaredPropertiesAreWrittenAndRead) {
    Named o;
    host::setNamedProperty(&o, "FontLarge", true);
    EXPECT_TRUE(o.large);
    EXPECT_EQ(host::namedProperty(&o, "FontLarge"), QVariant(true));
    EXPECT_TRUE(host::hasNamedProperty(&o, "Count"));
    EXPECT_FALSE(host::hasNamedProperty(&o, "FontSmall"));

    const struct {
        const char* name;
        QVariant value;
        qint32 error;
    } refused[] = {
        {"FontSmall", true, host::kErrNoSuchProperty}, // not declared
        {"Count", 4, host::kErrNoSuchProperty},        // declared read-only
        {"Font", QVariant::fromValue(QSize(1, 2)), host::kErrTypeMismatch},
    };
    for (const auto& r : refused) {
        try {
            host::setNamedProperty(&o, r.name, r.value);
            ADD_FAILURE() << r.name << " was written";
        } catch (const host::Error& e) {
            EXPECT_EQ(e.number(), r.error) << r.name;
        }
    }
    // Nothing was created on the side for a later reader to find.
    EXPECT_TRUE(o.dynamicPropertyNames().isEmpty());
    EXPECT_THROW(host::namedProperty(&o, "FontSmall"), host::Error);
    EXPECT_EQ(o.Count(), 3);
}

TEST(FormControls, ContainersAreWalkedAndCompositesKeepTheirParts) {
    QWidget form;
    auto* frame = new QFrame(&form);
    auto* inFrame = new QLabel(frame);
    auto* holder = new Named(&form); // a control of its own...
    auto* inHolder = new QLabel(holder);
    auto* composite = new Composite(&form);
    auto* dialog = new QWidget(&form, Qt::Window); // another window
    new QLabel(dialog);
    EXPECT_EQ(host::formControls(&form), (QList<QWidget*>{frame, inFrame, holder, composite}));

    host::setControlContainer(holder, true); // ...that the window places controls in
    EXPECT_EQ(host::formControls(&form),
              (QList<QWidget*>{frame, inFrame, holder, inHolder, composite}));
    EXPECT_FALSE(host::isControlContainer(composite));
    EXPECT_TRUE(host::isControlOfType(composite, QLatin1String("QWidget")));
    EXPECT_EQ(host::controlTypeName(composite), QStringLiteral("Composite"));
}

#include "test_controls.moc"
