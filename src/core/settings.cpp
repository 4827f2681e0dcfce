#include "core/settings.h"

#include "core/globals.h"
#include "host/controls.h"
#include "host/error.h"
#include "host/form.h"
#include "outside/library/contentbase.h"

#include <QWidget>

QString ReadSetting(qint32 root, const QString& name, const QString& def) {
    if (!g_ContentBase)
        return def;
    const QString value = g_ContentBase->GetSetting(root, name);
    if (!value.isEmpty())
        return value;
    // The default is the answer whether it could be stored or not: a settings file that
    // cannot be written must not change what the reader's own choices give (the archive
    // saved at the close, the tool tips).
    if (!def.isEmpty())
        host::ignoringErrors([&] { g_ContentBase->SaveSetting(root, name, def); });
    return def;
}

namespace {

void applyToControls(QWidget* form, bool show) {
    static const char kShowTips[] = "ShowTips";
    const auto controls = host::formControls(form);
    for (QWidget* c : controls) {
        // Only the program's own controls have the switch; the others are passed over.
        if (!host::hasNamedProperty(c, kShowTips))
            continue;
        try {
            host::setNamedProperty(c, kShowTips, show);
        } catch (...) {
            // One control refusing must not keep the others from switching.
        }
    }
}

} // namespace

void ApplyToolTips(QWidget* form, std::optional<bool> show) {
    if (!show) {
        show = true;
        try {
            show = ReadSetting(outside::kUserRoot, kSettingToolTips, QStringLiteral("1")) ==
                   QLatin1String("1");
        } catch (...) {
            // The setting could not be read: tool tips stay on.
        }
    }
    if (form) {
        applyToControls(form, *show);
        return;
    }
    for (host::Form* f : host::loadedForms())
        applyToControls(f, *show);
}
