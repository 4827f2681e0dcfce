#include "contentfixture.h"
#include "controls/tlmsimplebutton.h"
#include "core/settings.h"
#include "host/error.h"
#include "host/form.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using core_test::userSettings;
using outside::kUserRoot;

namespace {

// The stored settings as the next run finds them.
QSettings stored() {
    return userSettings();
}

class Settings : public core_test::WithContentBase {};

// A control whose tool-tip switch fails.
class RefusingControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ShowTips READ ShowTips WRITE setShowTips)
public:
    using QWidget::QWidget;
    bool ShowTips() const { return false; }
    void setShowTips(bool) { throw host::Error(host::makeErrorNumber(438), "(438) refusé"); }
};

// A window with two of the program's buttons, a system text box and a refusing control.
struct TipsWindow : host::Form {
    TipsWindow() {
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new tlmSimpleButton(i == 0 ? static_cast<QWidget*>(this) : frame);
            host::setTag(buttons[i], QStringLiteral("Conseil %1").arg(i));
        }
        new RefusingControl(this);
        text = new QLineEdit(this);
        host::setToolTipText(text, QStringLiteral("texte"));
        load();
    }
    ~TipsWindow() override { unload(); }
    QWidget* frame = new QWidget(this); // a container: its controls switch too
    tlmSimpleButton* buttons[2] = {};
    QLineEdit* text = nullptr;
    QStringList tips() const {
        return {host::toolTipText(buttons[0]), host::toolTipText(buttons[1])};
    }
};

const QStringList kShown = {QStringLiteral("Conseil 0"), QStringLiteral("Conseil 1")};
const QStringList kHidden = {QString(), QString()};

} // namespace

TEST_F(Settings, DefaultsAreWrittenBackOnlyForValuesReadWithADefault) {
    // Absent: the default, stored.
    EXPECT_EQ(ReadSetting(kUserRoot, kSettingToolTips, "1"), "1");
    EXPECT_EQ(stored().value("ToolTips").toString(), "1");
    // Stored empty: counts as absent and is rewritten.
    g_ContentBase->SaveSetting(kUserRoot, kSettingAutoSave, "");
    EXPECT_EQ(ReadSetting(kUserRoot, kSettingAutoSave, "1"), "1");
    EXPECT_EQ(stored().value("AutoSave").toString(), "1");
    // A stored value wins and is left as it is.
    g_ContentBase->SaveSetting(kUserRoot, kSettingToolTips, "0");
    EXPECT_EQ(ReadSetting(kUserRoot, kSettingToolTips, "1"), "0");
    // Values read without a default are never written by reading.
    for (const char* name : {"File1", "Recent 3", "LargeFonts"}) {
        EXPECT_EQ(ReadSetting(kUserRoot, QString::fromLatin1(name)), "");
        EXPECT_FALSE(stored().contains(QString::fromLatin1(name))) << name;
    }
}

TEST_F(Settings, WithoutAContentBaseTheDefaultIsAnsweredAndNothingStored) {
    g_ContentBase.reset();
    EXPECT_EQ(ReadSetting(kUserRoot, kSettingToolTips, "1"), "1");
    EXPECT_FALSE(stored().contains("ToolTips"));
}

TEST_F(Settings, ToolTipsFollowTheStoredSwitch) {
    TipsWindow w;
    const struct {
        const char* stored; // nullptr: absent
        bool shown;
    } cases[] = {{nullptr, true}, {"0", false}, {"1", true}, {"oui", false}};
    for (const auto& c : cases) {
        if (c.stored)
            g_ContentBase->SaveSetting(kUserRoot, kSettingToolTips, QString::fromLatin1(c.stored));
        ApplyToolTips(&w);
        EXPECT_EQ(w.tips(), c.shown ? kShown : kHidden) << (c.stored ? c.stored : "absent");
        // A system control keeps its own tool tip.
        EXPECT_EQ(host::toolTipText(w.text), "texte");
        // Reading the absent value stored its default.
        if (!c.stored) {
            EXPECT_EQ(stored().value("ToolTips").toString(), "1");
        }
    }
}

TEST_F(Settings, AnExplicitChoiceSwitchesEveryLoadedWindow) {
    g_ContentBase->SaveSetting(kUserRoot, kSettingToolTips, "1");
    TipsWindow a, b;
    ApplyToolTips(nullptr, false);
    EXPECT_EQ(a.tips(), kHidden);
    EXPECT_EQ(b.tips(), kHidden);
    ApplyToolTips(nullptr, true);
    EXPECT_EQ(a.tips(), kShown);
    EXPECT_EQ(b.tips(), kShown);
    // The choice was not stored.
    EXPECT_EQ(stored().value("ToolTips").toString(), "1");
}

#include "test_settings.moc"
