#pragma once
// The program-wide content base over a small base of the test's own, and the user's
// settings cleared around each test.
#include "core/globals.h"
#include "outside/library/contentbase.h"
#include "outside/test_textengine_base.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace core_test {

inline QSettings userSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Talmora"),
                     QStringLiteral("CD-Talmora"));
}

class WithContentBase : public ::testing::Test {
protected:
    void SetUp() override {
        userSettings().clear();
        g_ContentBase = std::make_shared<outside::ContentBase>(base.dir.path());
    }
    void TearDown() override {
        g_ContentBase.reset();
        userSettings().clear();
    }
    // Document 10 (an article with sections 0..4) and a few others.
    textengine_test::SmallBase base;
};

} // namespace core_test
